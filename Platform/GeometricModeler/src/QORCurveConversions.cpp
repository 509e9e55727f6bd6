// Private helpers of the curve family.
#include "QORCurveConversions.h"

#include "QORGeoFactory.h"
#include "QORMathConstants.h"
#include "QORTolerance.h"

#include <gp_Dir.hxx>
#include <gp_Dir2d.hxx>

#include <vector>

namespace QORCurveConversions {

namespace {
// A free object answers as if it were in a container of the default resolution; the model size
// is the same multiple of the resolution as a container's (see QORGeoFactory::GetModelSize).
constexpr double kModelSizeInResolutions = 1e8;
// An arc up to this share of a turn beyond a full turn is a full turn given with rounding.
constexpr double kTurnTolerance = 1e-12;
} // namespace

double ResolutionOf(const QORIHRXObject* object) {
  const QORGeoFactory* container = object ? object->GetContainer() : nullptr;
  return container ? container->GetResolution() : QORGetDefaultTolerance().GetResolution();
}

double ModelSizeOf(const QORIHRXObject* object) {
  const QORGeoFactory* container = object ? object->GetContainer() : nullptr;
  return container ? container->GetModelSize()
                   : kModelSizeInResolutions * QORGetDefaultTolerance().GetResolution();
}

bool FrameOfPlane(const QORMathPlane& plane, gp_Ax2& frame) {
  const QORMathPoint& origin = plane.GetOrigin();
  QORMathVector first = plane.GetFirstDirection();
  QORMathVector second = plane.GetSecondDirection();
  if (!IsFinite(origin) || !IsFinite(first) || !IsFinite(second))
    return false;
  QORMathVector normal = first ^ second;
  // The directions are unit vectors, so the cross product's length is the sine of their angle.
  if (normal.Norm() <= QORGetDefaultTolerance().GetAngularTolerance())
    return false;
  return Guard(false, [&] {
    frame = gp_Ax2(ToGp(origin), gp_Dir(ToGp(normal)), gp_Dir(ToGp(first)));
    return true;
  });
}

bool FrameOfAxis2D(const QORMathAxis2D& axis, gp_Ax22d& frame) {
  const QORMathPoint2D& origin = axis.GetOrigin();
  const QORMathVector2D& first = axis.GetFirstDirection();
  const QORMathVector2D& second = axis.GetSecondDirection();
  if (!IsFinite(origin) || !IsFinite(first) || !IsFinite(second))
    return false;
  double firstNorm = first.Norm(), secondNorm = second.Norm();
  if (firstNorm <= 0 || secondNorm <= 0)
    return false;
  double sine = (first ^ second) / (firstNorm * secondNorm);
  if (std::fabs(sine) <= QORGetDefaultTolerance().GetAngularTolerance())
    return false;
  return Guard(false, [&] {
    // gp_Ax22d takes the second direction only for its side of the first.
    frame = gp_Ax22d(ToGp(origin), gp_Dir2d(ToGp(first)), gp_Dir2d(ToGp(second)));
    return true;
  });
}

bool IsUsableRadius(double radius, double resolution, double modelSize) {
  return std::isfinite(radius) && radius > resolution && radius <= modelSize;
}

bool IsAcceptableArc(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end) || start == end)
    return false;
  return std::fabs(end - start) <= QOR2PI * (1.0 + kTurnTolerance);
}

namespace {
template <class Curve>
QORKnotVector KnotVectorOfCurve(const Handle(Curve) & curve) {
  if (curve.IsNull())
    return QORKnotVector();
  const int nbKnots = curve->NbKnots();
  std::vector<double> knots(nbKnots);
  std::vector<int> multiplicities(nbKnots);
  for (int i = 1; i <= nbKnots; ++i) {
    knots[i - 1] = curve->Knot(i);
    multiplicities[i - 1] = curve->Multiplicity(i);
  }
  return QORKnotVector(curve->Degree(), curve->IsPeriodic() == Standard_True, nbKnots, knots.data(),
                       multiplicities.data());
}
} // namespace

QORKnotVector KnotVectorOf(const Handle(Geom_BSplineCurve) & curve) {
  return KnotVectorOfCurve(curve);
}

QORKnotVector KnotVectorOf(const Handle(Geom2d_BSplineCurve) & curve) {
  return KnotVectorOfCurve(curve);
}

bool IsUsableBSplineData(const QORKnotVector& knots, int nbPoles, const double* weights) {
  if (!knots.IsValid() || nbPoles != knots.GetNumberOfControlPoints())
    return false;
  if (weights)
    for (int i = 0; i < nbPoles; ++i)
      if (!std::isfinite(weights[i]) || weights[i] <= 0)
        return false;
  return true;
}

} // namespace QORCurveConversions
