// NURBS fitting of a surface over a box of its (u, v) at a tolerance.
#include "QORSurFittingToNurbsSur.h"

#include "QORFrFNurbsBipar.h"

#include "QORGeoFactory.h"
#include "QORNurbsSurface.h"
#include "QOROperatorKernel.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"

#include <BSplCLib.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace QOROperatorKernel;

// Turns a box of a surface into a B-spline surface whose distance to the original, sampled in both
// directions, is within the tolerance. RunOperator tries an exact conversion where the surface
// type may allow one, and otherwise approximates, with a tighter tolerance at each retry. An
// accepted fit gets the (u, v) range of the input and becomes the result that GetNurbsSurface and
// GetResultBipar read. The setters only store options, so they must be called before the run to
// affect it.
QOR_IMPLEMENT_CLASS(QORSurFittingToNurbsSur, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

constexpr int kDefaultMaxDegree = 9;
constexpr int kCubicDegree = 3;
constexpr int kMinGrid = 10;
constexpr int kMaxGrid = 40;
constexpr int kGridPerArc = 4;
constexpr double kRetryFactor = 0.25;

GeomAbs_Shape ShapeOfOrder(int order) {
  return order <= 0 ? GeomAbs_C0 : order == 1 ? GeomAbs_C1 : GeomAbs_C2;
}

bool MayConvertExactly(const Handle(Geom_Surface) & surface) {
  // These types are only worth trying: the conversion may still throw, and RunOperator drops its
  // result when it breaks the limits on degree, arcs or rational form.
  return surface->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) ||
         surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
         surface->IsKind(STANDARD_TYPE(Geom_BezierSurface)) ||
         surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution)) ||
         surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion));
}

// Distinct knots bound the arcs, so 5 knots make 4 arcs.
int ArcsU(const Handle(Geom_BSplineSurface) & s) { return s->NbUKnots() - 1; }
int ArcsV(const Handle(Geom_BSplineSurface) & s) { return s->NbVKnots() - 1; }

// The largest distance from a grid of points of one surface box to the other surface (a
// bounded one: its bounds are the piece searched). Each projection starts from the previous
// one's solution and falls back to a global search when that lands farther than the tolerance,
// so a close solution is never missed.
double OneWay(const Handle(Geom_Surface) & from, double u1, double u2, double v1, double v2,
              const Handle(Geom_Surface) & to, int grid, double tolerance) {
  ShapeAnalysis_Surface projector(to);
  double worst = 0.0;
  gp_Pnt2d previous;
  bool started = false;
  for (int i = 0; i <= grid; ++i) {
    for (int j = 0; j <= grid; ++j) {
      // A serpentine walk keeps consecutive points neighbours.
      const int jj = i % 2 == 0 ? j : grid - j;
      // Both borders are included: a grid of 10 samples 11 by 11 points.
      const gp_Pnt p = from->Value(u1 + (u2 - u1) * i / grid, v1 + (v2 - v1) * jj / grid);
      previous = started ? projector.NextValueOfUV(previous, p, Precision::Confusion(), tolerance)
                         : projector.ValueOfUV(p, Precision::Confusion());
      started = true;
      worst = std::max(worst, p.Distance(to->Value(previous.X(), previous.Y())));
    }
  }
  return worst;
}

} // namespace

QORSurFittingToNurbsSur::QORSurFittingToNurbsSur(QORGeoFactory* container,
                                                 QORSoftwareConfiguration* configuration,
                                                 QORSurface* surface, const QORSurLimits& limits,
                                                 double tolerance, int rational, int skill)
    : QOROperator(container, configuration, nullptr, skill), _surface(surface), _limits(limits),
      _tolerance(tolerance), _rational(rational != 0), _deviation(kNaN) {}

QORSurFittingToNurbsSur::~QORSurFittingToNurbsSur() = default;

void QORSurFittingToNurbsSur::SetCubic() { _cubic = true; }
void QORSurFittingToNurbsSur::SetForceApproximation() { _forceApproximation = true; }
void QORSurFittingToNurbsSur::SetNonRational() { _rational = false; }

void QORSurFittingToNurbsSur::SetContinuity(int orderU, int orderV) {
  // The two orders are taken together: if one is out of range, neither changes.
  if (orderU < 0 || orderU > 2 || orderV < 0 || orderV > 2)
    return;
  _orderU = orderU;
  _orderV = orderV;
}

void QORSurFittingToNurbsSur::SetTolerance(double tolerance) {
  // An unusable value is ignored and the earlier tolerance stays in force.
  if (IsUsableTolerance(tolerance))
    _tolerance = tolerance;
}

void QORSurFittingToNurbsSur::SetMaxNbArcsU(int maxArcs) {
  if (maxArcs >= 1)
    _maxArcsU = maxArcs;
}

void QORSurFittingToNurbsSur::SetMaxNbArcsV(int maxArcs) {
  if (maxArcs >= 1)
    _maxArcsV = maxArcs;
}

void QORSurFittingToNurbsSur::SetRetry(int retries) {
  // This counts the attempts after the first, so 0 still allows one.
  if (retries >= 0)
    _retries = retries;
}

QORNurbsSurface* QORSurFittingToNurbsSur::GetNurbsSurface() const {
  // Null when there is no result or when it is not a NURBS surface.
  return dynamic_cast<QORNurbsSurface*>(_result.Ptr());
}

void QORSurFittingToNurbsSur::ClearResults() {
  _result = nullptr;
  _deviation = kNaN;
  _exact = false;
}

int QORSurFittingToNurbsSur::RunOperator() {
  const QORSurfaceKernel* kernel = SurfaceKernelOf(_surface);
  if (!kernel)
    return QORRunInvalidInput;
  // Empty limits stand for the whole surface.
  const QORSurLimits limits = _limits.IsEmpty() ? _surface->GetLimits() : _limits;
  double u1, u2, v1, v2;
  if (!KernelBoxOf(*kernel, limits, u1, u2, v1, v2))
    return QORRunInvalidInput;
  // Conversion and approximation work on this trimmed surface, so they cover the box and nothing
  // beyond it.
  Handle(Geom_Surface) trimmed =
      new Geom_RectangularTrimmedSurface(kernel->surface, u1, u2, v1, v2);

  // Cubic mode caps the degree at 3 instead of 9, and a requested continuity of 2 then falls to 1.
  const int maxDegree = _cubic ? kCubicDegree : kDefaultMaxDegree;
  // Continuity 2 needs degree 5 in an approximation.
  const GeomAbs_Shape continuityU = ShapeOfOrder(_cubic ? std::min(_orderU, 1) : _orderU);
  const GeomAbs_Shape continuityV = ShapeOfOrder(_cubic ? std::min(_orderV, 1) : _orderV);

  Handle(Geom_BSplineSurface) exact;
  if (!_forceApproximation && MayConvertExactly(kernel->surface)) {
    try {
      exact = GeomConvert::SurfaceToBSplineSurface(trimmed);
    } catch (const Standard_Failure&) {
      exact.Nullify(); // no exact form: approximated below
    }
    // An exact form must respect the same options as an approximation. That of a cylinder is
    // rational, for example, so it is dropped when rational results are not allowed.
    if (!exact.IsNull() && (((exact->IsURational() || exact->IsVRational()) && !_rational) ||
                            std::max(exact->UDegree(), exact->VDegree()) > maxDegree ||
                            ArcsU(exact) > _maxArcsU || ArcsV(exact) > _maxArcsV))
      exact.Nullify();
  }

  double best = std::numeric_limits<double>::infinity();
  double tolerance = _tolerance;
  // Only the tolerance asked of the approximation shrinks; the fit is still judged against
  // _tolerance. Starting from 0.01, the attempts ask for 0.01, 0.0025 and 0.000625.
  for (int attempt = 0; attempt <= _retries; ++attempt, tolerance *= kRetryFactor) {
    Handle(Geom_BSplineSurface) fitted = exact;
    if (fitted.IsNull()) {
      // The approximation takes a single limit on arcs, so it gets the larger one and each
      // direction is checked against its own limit afterwards.
      GeomConvert_ApproxSurface approx(trimmed, tolerance, continuityU, continuityV, maxDegree,
                                       maxDegree, std::max(_maxArcsU, _maxArcsV), 0);
      // Without a result the retries end, as they do after a fit with too many arcs.
      if (!approx.HasResult())
        break;
      fitted = approx.Surface();
      if (ArcsU(fitted) > _maxArcsU || ArcsV(fitted) > _maxArcsV)
        break;
    }
    // The sampling follows the finer direction, within bounds: 2 arcs give 8, raised to 10; 6 arcs
    // give 24; 15 arcs give 60, cut to 40.
    const int grid = std::min(
        kMaxGrid, std::max(kMinGrid, kGridPerArc * std::max(ArcsU(fitted), ArcsV(fitted))));
    double fu1, fu2, fv1, fv2;
    fitted->Bounds(fu1, fu2, fv1, fv2);
    // Both directions are needed, since a fit covering only part of the box could lie close to the
    // surface everywhere and still miss the rest. The way back searches the trimmed surface, so a
    // fit straying outside the box is measured too.
    const double deviation =
        std::max(OneWay(kernel->surface, u1, u2, v1, v2, fitted, grid, _tolerance),
                 OneWay(fitted, fu1, fu2, fv1, fv2, trimmed, grid, _tolerance));
    best = std::min(best, deviation);
    if (deviation <= _tolerance) {
      // The result's parameters are the input's modeler (u, v) over the box.
      if (kernel->swapUV)
        fitted->ExchangeUV();
      // The knots are read after any exchange of u and v, because the limits applied to them are
      // in the modeler's order.
      TColStd_Array1OfReal knotsU(1, fitted->NbUKnots()), knotsV(1, fitted->NbVKnots());
      fitted->UKnots(knotsU);
      fitted->VKnots(knotsV);
      // The knots are rescaled linearly, which leaves the shape unchanged: 0, 0.5, 1 over the
      // limits 2 to 6 become 2, 4, 6.
      BSplCLib::Reparametrize(limits.GetLowU(), limits.GetHighU(), knotsU);
      BSplCLib::Reparametrize(limits.GetLowV(), limits.GetHighV(), knotsV);
      fitted->SetUKnots(knotsU);
      fitted->SetVKnots(knotsV);
      _result = QORCreateSurfaceOnKernel(GetContainer(), QORKindNurbsSurface, fitted);
      if (!_result)
        return QORRunKernelFailure;
      _deviation = deviation;
      _exact = !exact.IsNull();
      return QORRunOk;
    }
    // The rejected exact form has used one attempt, so an approximation follows only if a retry is
    // left.
    if (!exact.IsNull())
      exact.Nullify(); // an exact form off the tolerance: approximate instead
  }
  // After a failed run the deviation tells how close the best fit came; best is still infinite
  // when no fit was measured, and _deviation is then left alone.
  if (std::isfinite(best))
    _deviation = best;
  return QORRunToleranceNotReached;
}

QORSurFittingToNurbsSur* QORCreateSurFittingToNurbsSur(QORGeoFactory* container,
                                                       QORSoftwareConfiguration* configuration,
                                                       QORSurface* surface,
                                                       const QORSurLimits& limits, double tolerance,
                                                       int rational, int skill) {
  if (!container || !surface || !IsUsableTolerance(tolerance))
    return nullptr;
  return new QORSurFittingToNurbsSur(container, configuration, surface, limits, tolerance, rational,
                                     skill);
}

QORFrFNurbsBipar* QORSurFittingToNurbsSur::GetResultBipar() const {
  if (_result.IsNull())
    return nullptr;
  // Each call builds a new object that the operator does not keep.
  auto* bipar = new QORFrFNurbsBipar(GetSoftwareConfiguration(), _result.Ptr(), nullptr,
                                     *GetContainer()->GetTolerance());
  // An invalid object is deleted here, so the caller receives either a valid one or null.
  if (!bipar->IsValid()) {
    delete bipar;
    return nullptr;
  }
  return bipar;
}
