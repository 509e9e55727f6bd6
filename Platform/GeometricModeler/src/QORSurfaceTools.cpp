// Private helpers of the surface family.
#include "QORSurfaceTools.h"

#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORMathConstants.h"
#include "QORSurface.h"
#include "QORTolerance.h"

#include <BSplCLib.hxx>
#include <GeomConvert.hxx>
#include <GeomFill_Generator.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <vector>

namespace QORSurfaceTools {

// Checks modeler input and turns it into kernel frames, curve pieces and surfaces, and back.
// Unusable input gives false or a null handle, and where a kernel call is wrapped in Guard its
// failure gives the same result. Curves go through KernelPieceOf first: the piece it fills keeps
// the direction of the limits, and TrimmedCurveOf, IsPieceOnLine and MakeRuledSurface work from
// that piece. TrimmedCurveOf and SetLimitsToBounds have no guard of their own, so a kernel
// exception there reaches the caller. Kernel arrays count from 1 and the modeler's from 0, which
// explains the index shifts.
bool IsUsableRadius(double radius, const QORGeoFactory& container) {
  return std::isfinite(radius) && radius > container.GetResolution() &&
         radius <= container.GetModelSize();
}

// The frame is assigned only once every check has passed, so a caller's frame keeps its old value
// when the result is false.
bool FrameOfAxis(const QORMathAxis& axis, gp_Ax3& frame) {
  const QORMathVector& first = axis.GetFirstDirection();
  const QORMathVector& second = axis.GetSecondDirection();
  const QORMathVector& third = axis.GetThirdDirection();
  if (!IsFinite(axis.GetOrigin()) || !IsFinite(first) || !IsFinite(second) || !IsFinite(third))
    return false;
  const double firstNorm = first.Norm(), thirdNorm = third.Norm();
  // Guards the division below: a zero norm would make the sine NaN or infinite.
  if (!(firstNorm > 0) || !(thirdNorm > 0))
    return false;
  // The sine of the angle between X and Z: below the angular tolerance X gives no direction.
  const double sine = (first ^ third).Norm() / (firstNorm * thirdNorm);
  // X need not be orthogonal to Z. With X (1,0,1) and Z (0,0,1) the sine is 1 / 1.414 = 0.707,
  // which passes, and gp_Ax3 then straightens X to (1,0,0).
  if (!(sine > QORGetDefaultTolerance().GetAngularTolerance()))
    return false;
  return Guard(false, [&] {
    // Only the side of the second direction counts, not its length or exact angle. With Z (0,0,1)
    // and X (1,0,0), Y starts as (0,1,0); a second direction of (0,-3,0) gives a product of -3 and
    // flips it. A zero second direction gives 0 and stays right-handed.
    frame = gp_Ax3(ToGp(axis.GetOrigin()), gp_Dir(ToGp(third)), gp_Dir(ToGp(first)));
    // A second direction on the other side of Z ^ X names a left-handed system.
    if (ToGp(second).Dot(gp_Vec(frame.YDirection())) < 0)
      frame.YReverse();
    return true;
  });
}

QORMathAxis AxisOfFrame(const gp_Ax3& frame) {
  // Y is passed as it stands rather than recomputed as Z ^ X, which would turn a left-handed frame
  // into a right-handed one.
  return QORMathAxis(FromGp(frame.Location()), FromGp(frame.XDirection()),
                     FromGp(frame.YDirection()), FromGp(frame.Direction()));
}

bool SortAngles(double start, double end, double& low, double& high) {
  if (!std::isfinite(start) || !std::isfinite(end) || start == end)
    return false;
  // The direction from start to end is lost here: 3 to 1 and 1 to 3 both give low 1 and high 3.
  // For 0 to 7, longer than a turn, low stays 0 and high is cut to about 6.283.
  low = start < end ? start : end;
  high = start < end ? end : start;
  // Longer than a turn (rounding of a full turn included) is one turn.
  if (high - low > QOR2PI)
    high = low + QOR2PI;
  return true;
}

bool KernelPieceOf(QORCurve* curve, const QORGeoFactory& container, const QORCrvLimits* limits,
                   QORKernelPiece& piece) {
  // A piece is accepted only from the container that will own the result, so that a surface does
  // not end up depending on a curve held elsewhere.
  if (!curve || curve->GetContainer() != &container || curve->IsPCurve())
    return false;
  const QORCurveKernel* kernel = QORKernelOf(curve);
  const QORCrvLimits& used = limits ? *limits : kernel->limits;
  // Equal ends are refused because a piece of no length cannot be trimmed, swept or ruled.
  if (kernel->curve.IsNull() || used.IsEmpty() || !std::isfinite(used.GetStart()) ||
      !std::isfinite(used.GetEnd()) || used.GetStart() == used.GetEnd())
    return false;
  piece.curve = kernel->curve;
  piece.shift = kernel->parameterShift;
  // The ends are converted but not sorted. With a shift of 1, limits from 5 to 2 give first 6 and
  // last 3, and that order is how later functions know that the piece runs backwards.
  piece.first = kernel->ToKernel(used.GetStart());
  piece.last = kernel->ToKernel(used.GetEnd());
  return true;
}

Handle(Geom_Curve) TrimmedCurveOf(const QORKernelPiece& piece) {
  // The ends are sorted because a periodic curve reads an unsorted pair differently: on a circle,
  // 3 to 1 would mean the arc from 3 on through the full turn to 1, not the arc between them.
  const double low = std::min(piece.first, piece.last), high = std::max(piece.first, piece.last);
  Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(piece.curve, low, high);
  // Restores the direction that sorting removed. Geom_TrimmedCurve works on a copy of its basis
  // curve, so reversing it leaves the modeler's curve as it was.
  if (piece.first > piece.last)
    trimmed->Reverse();
  return trimmed;
}

bool IsPieceOnLine(const QORKernelPiece& piece, const gp_Pnt& origin, const gp_Dir& direction,
                   double tolerance) {
  // Enough samples to see a curve leave the line between its ends.
  constexpr int kSamples = 16;
  const gp_Lin line(origin, direction);
  return Guard(false, [&] {
    for (int i = 0; i <= kSamples; ++i) {
      // Both ends are included, which makes 17 points. A piece from 0 to 8 is tested every 0.5,
      // and a reversed piece gives the same points in the opposite order.
      const double t = piece.first + (piece.last - piece.first) * i / kSamples;
      if (line.Distance(piece.curve->Value(t)) > tolerance)
        return false;
    }
    return true;
  });
}

// Needs a kernel whose surface is set. For a cylinder and a model size of 1000, u keeps its bounds
// 0 to 2 pi, while v, unbounded in the kernel, becomes -1000 to 1000.
void SetLimitsToBounds(QORSurfaceKernel& kernel, double modelSize) {
  double u1, u2, v1, v2;
  kernel.surface->Bounds(u1, u2, v1, v2);
  kernel.uFirst = Precision::IsInfinite(u1) ? -modelSize : u1;
  kernel.uLast = Precision::IsInfinite(u2) ? modelSize : u2;
  kernel.vFirst = Precision::IsInfinite(v1) ? -modelSize : v1;
  kernel.vLast = Precision::IsInfinite(v2) ? modelSize : v2;
}

namespace {
// The piece as a B-spline curve on [0, 1], from its start to its end.
Handle(Geom_BSplineCurve) UnitBSplineOf(const QORKernelPiece& piece) {
  // The curve is trimmed before conversion because an unbounded curve such as a line has no
  // B-spline form.
  const double low = std::min(piece.first, piece.last), high = std::max(piece.first, piece.last);
  Handle(Geom_BSplineCurve) bspline =
      GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(piece.curve, low, high));
  if (bspline.IsNull())
    return bspline;
  if (piece.first > piece.last)
    bspline->Reverse();
  // The knots are mapped linearly, which changes the parameter but not the shape: 2, 3, 6 become
  // 0, 0.25, 1. MakeRuledSurface depends on this range when it compares two curves at equal
  // parameters.
  TColStd_Array1OfReal knots(1, bspline->NbKnots());
  bspline->Knots(knots);
  BSplCLib::Reparametrize(0.0, 1.0, knots);
  bspline->SetKnots(knots);
  return bspline;
}

// Gives both directions the range [0, 1] that callers of MakeRuledSurface are promised, whatever
// range the generator chose.
void SetUnitKnots(const Handle(Geom_BSplineSurface) & surface) {
  TColStd_Array1OfReal knotsU(1, surface->NbUKnots()), knotsV(1, surface->NbVKnots());
  surface->UKnots(knotsU);
  surface->VKnots(knotsV);
  BSplCLib::Reparametrize(0.0, 1.0, knotsU);
  BSplCLib::Reparametrize(0.0, 1.0, knotsV);
  surface->SetUKnots(knotsU);
  surface->SetVKnots(knotsV);
}
} // namespace

Handle(Geom_BSplineSurface)
    MakeRuledSurface(const QORKernelPiece& first, const QORKernelPiece& second, double tolerance) {
  return Guard(Handle(Geom_BSplineSurface)(), [&]() -> Handle(Geom_BSplineSurface) {
    Handle(Geom_BSplineCurve) curve1 = UnitBSplineOf(first), curve2 = UnitBSplineOf(second);
    if (curve1.IsNull() || curve2.IsNull())
      return nullptr;
    // Enough samples to see two curves part between their ends.
    constexpr int kSamples = 16;
    bool apart = false;
    // Stops at the first pair of points farther apart than the tolerance. Curves that share an end
    // still pass: two segments leaving one point are together at sample 0 and may part at sample
    // 1.
    for (int i = 0; i <= kSamples && !apart; ++i)
      apart = curve1->Value(double(i) / kSamples).Distance(curve2->Value(double(i) / kSamples)) >
              tolerance;
    if (!apart)
      return nullptr;
    GeomFill_Generator generator;
    // The order of the two calls sets the direction of v, from the first curve to the second.
    generator.AddCurve(curve1);
    generator.AddCurve(curve2);
    generator.Perform(Precision::PConfusion());
    Handle(Geom_BSplineSurface) surface =
        Handle(Geom_BSplineSurface)::DownCast(generator.Surface());
    if (surface.IsNull())
      return nullptr;
    SetUnitKnots(surface);
    return surface;
  });
}

Handle(Geom_Surface)
    MakeOffsetSurface(const QORSurface* basis, const QORGeoFactory& container, double distance) {
  const QORSurfaceKernel* kernel = QORKernelOf(basis);
  // The kernel pointer is tested before basis is dereferenced. The size limit applies to the
  // absolute distance, so offsets to either side are allowed.
  if (!kernel || basis->GetContainer() != &container || kernel->surface.IsNull() ||
      !std::isfinite(distance) || std::fabs(distance) > container.GetModelSize())
    return nullptr;
  return Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    // The distance is measured along the modeler's normal, which can oppose the kernel's. Where
    // the sign is -1, a distance of 5 becomes a kernel offset of -5.
    return new Geom_OffsetSurface(kernel->surface, distance * kernel->NormalSign());
  });
}

namespace {
// Both arrays must be sized from 1 to the number of knots before the call, since the function
// fills them and does not resize them.
void KernelKnots(const QORKnotVector& knots, TColStd_Array1OfReal& values,
                 TColStd_Array1OfInteger& multiplicities) {
  for (int i = 1; i <= knots.GetNumberOfKnots(); ++i) {
    values(i) = knots.GetKnotValue(i);
    multiplicities(i) = knots.GetKnotMultiplicity(i);
  }
}
} // namespace

Handle(Geom_BSplineSurface)
    MakeBSplineSurface(const QORKnotVector& knotsU, const QORKnotVector& knotsV,
                       const QORMathPoint* poles, const double* weights, int nbPolesU,
                       int nbPolesV) {
  // The counts are compared with the knot vectors before the poles are read, because they set how
  // far the loops go into the caller's arrays.
  if (!poles || !knotsU.IsValid() || !knotsV.IsValid() ||
      nbPolesU != knotsU.GetNumberOfControlPoints() ||
      nbPolesV != knotsV.GetNumberOfControlPoints())
    return nullptr;
  TColgp_Array2OfPnt kernelPoles(1, nbPolesU, 1, nbPolesV);
  TColStd_Array2OfReal kernelWeights(1, nbPolesU, 1, nbPolesV);
  for (int i = 1; i <= nbPolesU; ++i)
    for (int j = 1; j <= nbPolesV; ++j) {
      // With 4 poles along v, pole (2, 3) is at 1 * 4 + 2 = 6.
      const int index = (i - 1) * nbPolesV + (j - 1);
      if (!IsFinite(poles[index]))
        return nullptr;
      kernelPoles(i, j) = ToGp(poles[index]);
      // Without weights each pole gets 1. The kernel treats equal weights as non-rational, so one
      // constructor serves both cases.
      const double weight = weights ? weights[index] : 1.0;
      if (!std::isfinite(weight) || !(weight > 0))
        return nullptr;
      kernelWeights(i, j) = weight;
    }
  TColStd_Array1OfReal valuesU(1, knotsU.GetNumberOfKnots()), valuesV(1, knotsV.GetNumberOfKnots());
  TColStd_Array1OfInteger multsU(1, knotsU.GetNumberOfKnots()),
      multsV(1, knotsV.GetNumberOfKnots());
  KernelKnots(knotsU, valuesU, multsU);
  KernelKnots(knotsV, valuesV, multsV);
  // The kernel constructor makes its own checks of knots, multiplicities and degrees and throws
  // when they disagree; Guard turns that into a null handle.
  return Guard(Handle(Geom_BSplineSurface)(), [&] {
    return Handle(Geom_BSplineSurface)(new Geom_BSplineSurface(
        kernelPoles, kernelWeights, valuesU, valuesV, multsU, multsV, knotsU.GetDegree(),
        knotsV.GetDegree(), knotsU.IsPeriodic(), knotsV.IsPeriodic()));
  });
}

QORKnotVector KnotVectorOf(const Handle(Geom_BSplineSurface) & surface, bool alongU) {
  if (surface.IsNull())
    return QORKnotVector();
  const int nbKnots = alongU ? surface->NbUKnots() : surface->NbVKnots();
  std::vector<double> knots(nbKnots);
  std::vector<int> multiplicities(nbKnots);
  // Each distinct knot is stored once with its multiplicity. A cubic surface with a single span
  // and clamped ends gives knots 0, 1 and multiplicities 4, 4, not eight repeated values.
  for (int i = 1; i <= nbKnots; ++i) {
    knots[i - 1] = alongU ? surface->UKnot(i) : surface->VKnot(i);
    multiplicities[i - 1] = alongU ? surface->UMultiplicity(i) : surface->VMultiplicity(i);
  }
  const int degree = alongU ? surface->UDegree() : surface->VDegree();
  const bool periodic = (alongU ? surface->IsUPeriodic() : surface->IsVPeriodic()) == Standard_True;
  return QORKnotVector(degree, periodic, nbKnots, knots.data(), multiplicities.data());
}

} // namespace QORSurfaceTools
