// Kernel work shared by the free-form NURBS definitions and the free-form operators.
#include "QORFrFNurbsKernel.h"

#include "QORFrFNurbsTools.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Samples per knot span of the deviation measures, and the most samples along a direction.
constexpr int kSamplesPerSpan = 6;
constexpr int kMostSamples = 60;
// The re-approximation at C2: the highest degree and the most segments it may use.
constexpr int kApproxMaxDegree = 8;
constexpr int kApproxMaxSegments = 200;
// The refit of a curve: points per arc of the input, and the most points.
constexpr int kFitPointsPerArc = 40;
constexpr int kFitMostPoints = 2000;

const double kInfinite = std::numeric_limits<double>::infinity();

// Parameters at the knots and between them, at most kMostSamples + 1 in all.
template <class KnotAt>
std::vector<double> Samples(int nbKnots, KnotAt knot) {
  std::vector<double> samples;
  const int perSpan = std::max(1, std::min(kSamplesPerSpan, kMostSamples / std::max(1, nbKnots - 1)));
  for (int i = 1; i < nbKnots; ++i)
    for (int s = 0; s < perSpan; ++s)
      samples.push_back(knot(i) + (knot(i + 1) - knot(i)) * s / perSpan);
  samples.push_back(knot(nbKnots));
  return samples;
}

bool IsC2Everywhere(const Handle(Geom_BSplineCurve) & curve) {
  for (int i = 2; i < curve->NbKnots(); ++i)
    if (curve->Degree() - curve->Multiplicity(i) < 2)
      return false;
  return true;
}

bool IsC2Everywhere(const Handle(Geom_BSplineSurface) & surface) {
  for (int i = 2; i < surface->NbUKnots(); ++i)
    if (surface->UDegree() - surface->UMultiplicity(i) < 2)
      return false;
  for (int j = 2; j < surface->NbVKnots(); ++j)
    if (surface->VDegree() - surface->VMultiplicity(j) < 2)
      return false;
  return true;
}

// Lowers knot index of a direction of surface (1-based) to the lowest multiplicity from lowest up
// that stays within tolerance; the surface is left as it was when none does.
void LowerSurfaceKnot(Handle(Geom_BSplineSurface) & surface, bool alongU, int index, int lowest,
                      double tolerance) {
  const int current = alongU ? surface->UMultiplicity(index) : surface->VMultiplicity(index);
  for (int multiplicity = std::max(lowest, 0); multiplicity < current; ++multiplicity) {
    Handle(Geom_BSplineSurface) trial = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
    const bool done = alongU ? trial->RemoveUKnot(index, multiplicity, tolerance)
                             : trial->RemoveVKnot(index, multiplicity, tolerance);
    if (done) {
      surface = trial;
      return;
    }
  }
}

} // namespace

double QORFrFNurbsKernel::Deviation(const QORFrFNurbsCurves& before,
                                    const QORFrFNurbsCurves& after) {
  if (before.size() != after.size())
    return kInfinite;
  double largest = 0.0;
  try {
    for (std::size_t c = 0; c < before.size(); ++c) {
      const Handle(Geom_BSplineCurve)& source = before[c];
      GeomAPI_ProjectPointOnCurve projector;
      projector.Init(after[c], after[c]->FirstParameter(), after[c]->LastParameter());
      for (double t : Samples(source->NbKnots(), [&](int i) { return source->Knot(i); })) {
        const gp_Pnt point = source->Value(t);
        // The parameter is kept by the edits measured here: the same parameter bounds the
        // distance, the projection gives it.
        double distance = point.Distance(after[c]->Value(t));
        projector.Perform(point);
        if (projector.NbPoints() > 0)
          distance = std::min(distance, projector.LowerDistance());
        largest = std::max(largest, distance);
      }
    }
  } catch (const Standard_Failure&) {
    return kInfinite;
  }
  return largest;
}

double QORFrFNurbsKernel::Deviation(const Handle(Geom_BSplineSurface) & before,
                                    const Handle(Geom_BSplineSurface) & after) {
  if (before.IsNull() || after.IsNull())
    return kInfinite;
  double largest = 0.0;
  try {
    double u0, u1, v0, v1;
    after->Bounds(u0, u1, v0, v1);
    const std::vector<double> us =
        Samples(before->NbUKnots(), [&](int i) { return before->UKnot(i); });
    const std::vector<double> vs =
        Samples(before->NbVKnots(), [&](int j) { return before->VKnot(j); });
    GeomAPI_ProjectPointOnSurf projector;
    projector.Init(after, u0, u1, v0, v1);
    for (double u : us)
      for (double v : vs) {
        const gp_Pnt point = before->Value(u, v);
        double distance = point.Distance(after->Value(u, v));
        if (distance > 0.0) {
          projector.Perform(point);
          if (projector.NbPoints() > 0)
            distance = std::min(distance, projector.LowerDistance());
        }
        largest = std::max(largest, distance);
      }
  } catch (const Standard_Failure&) {
    return kInfinite;
  }
  return largest;
}

bool QORFrFNurbsKernel::RaiseContinuity(QORFrFNurbsCurves& curves, double tolerance,
                                        bool keepKnots, bool reapproximate) {
  if (curves.empty())
    return false;
  const int degree = curves.front()->Degree();
  // From the last knot down, so that a removed knot does not move the ones still to be lowered.
  for (int i = curves.front()->NbKnots() - 1; i >= 2; --i) {
    if (keepKnots) {
      if (degree - curves.front()->Multiplicity(i) < 2 && degree >= 3)
        QORFrFNurbsTools::LowerKnot(curves, i, degree - 2, tolerance);
    } else {
      QORFrFNurbsTools::LowerKnot(curves, i, 0, tolerance);
    }
  }
  bool smooth = true;
  for (const Handle(Geom_BSplineCurve) & curve : curves)
    smooth = smooth && IsC2Everywhere(curve);
  if (smooth || !reapproximate || curves.size() != 1)
    return smooth;
  const Handle(Geom_BSplineCurve) source = curves.front();
  try {
    // The kernel's curve approximation keeps the input's own C2 breaks as cuts of its result, so
    // the refit is a C2 least-squares fit of points of the curve at their own parameters.
    const int nbSamples = std::min(kFitMostPoints, kFitPointsPerArc * (source->NbKnots() - 1) + 1);
    TColgp_Array1OfPnt points(1, nbSamples);
    TColStd_Array1OfReal parameters(1, nbSamples);
    const double first = source->FirstParameter(), last = source->LastParameter();
    for (int i = 1; i <= nbSamples; ++i) {
      parameters(i) = i == nbSamples ? last : first + (last - first) * (i - 1) / (nbSamples - 1);
      points(i) = source->Value(parameters(i));
    }
    GeomAPI_PointsToBSpline fit(points, parameters, 3, std::max(kApproxMaxDegree, degree),
                                GeomAbs_C2, tolerance / 2);
    if (!fit.IsDone())
      return false;
    Handle(Geom_BSplineCurve) made = fit.Curve();
    QORFrFNurbsTools::Clamp(made);
    // Measured against the curve as it is, not as the approximation believes it did.
    if (!IsC2Everywhere(made) || Deviation({source}, {made}) > tolerance)
      return false;
    curves.front() = made;
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool QORFrFNurbsKernel::RaiseContinuity(Handle(Geom_BSplineSurface) & surface, double tolerance,
                                        bool keepKnots, bool reapproximate) {
  if (surface.IsNull())
    return false;
  try {
    for (int pass = 0; pass < 2; ++pass) {
      const bool alongU = pass == 0;
      const int degree = alongU ? surface->UDegree() : surface->VDegree();
      const int nbKnots = alongU ? surface->NbUKnots() : surface->NbVKnots();
      for (int i = nbKnots - 1; i >= 2; --i) {
        const int multiplicity = alongU ? surface->UMultiplicity(i) : surface->VMultiplicity(i);
        if (keepKnots) {
          if (degree - multiplicity < 2 && degree >= 3)
            LowerSurfaceKnot(surface, alongU, i, degree - 2, tolerance);
        } else {
          LowerSurfaceKnot(surface, alongU, i, 0, tolerance);
        }
      }
    }
    if (IsC2Everywhere(surface) || !reapproximate)
      return IsC2Everywhere(surface);
    const int degree = std::max({kApproxMaxDegree / 2 + 1, surface->UDegree(), surface->VDegree()});
    GeomConvert_ApproxSurface approx(surface, tolerance, GeomAbs_C2, GeomAbs_C2, degree, degree,
                                     kApproxMaxSegments, 0);
    if (!approx.HasResult())
      return false;
    Handle(Geom_BSplineSurface) made = approx.Surface();
    if (!IsC2Everywhere(made) || Deviation(surface, made) > tolerance)
      return false;
    surface = made;
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}
