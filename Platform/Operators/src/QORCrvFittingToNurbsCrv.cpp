// NURBS fitting of a curve or a p-curve at a tolerance.
#include "QORCrvFittingToNurbsCrv.h"

#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORNurbsCurve.h"
#include "QOROperatorKernel.h"
#include "QORPCurve.h"
#include "QORPNurbs.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace QOROperatorKernel;

// Fits a B-spline to a 3D curve, or to a p-curve in the (u, v) of its support, and accepts it only
// when the sampled 3D deviation is within the tolerance. RunOperator picks the path by the curve's
// type. Both paths describe the input as Source entries on kernel parameters, convert exactly
// where the option, degree and arc limits permit, and approximate otherwise. A fit that deviates
// too much is tried again with a quarter of the approximation tolerance while retries remain. The
// setters must be called before the run, which reads them, and a result object is created only for
// an accepted fit.
QOR_IMPLEMENT_CLASS(QORCrvFittingToNurbsCrv, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

constexpr int kDefaultMaxDegree = 9;
constexpr int kCubicDegree = 3;
// This is the floor for the samples taken on a result, and also the number of steps SupportStretch
// takes along the trace.
constexpr int kMinSamples = 100;
// A result with 30 arcs is checked at 600 steps, while one with 3 arcs would get 60 and is raised
// to kMinSamples.
constexpr int kSamplesPerArc = 20;
// Each retry asks the approximation for this fraction of the previous tolerance.
constexpr double kRetryFactor = 0.25;

// One input piece on its kernel parameter [first, last], walked from first to last for sense +1.
struct Source {
  Handle(Adaptor3d_Curve) adaptor;
  // The interval stays in increasing kernel order even for a piece used backwards; only sense
  // records the direction, and the fitted B-spline is reversed to follow it.
  double first = 0.0, last = 0.0;
  int sense = 1;
};

// Whether the kernel converts the curve exactly (lines, conics, Bezier and B-spline curves).
bool HasExactConversion(const Handle(Geom_Curve) & curve) {
  // The test is on the curve's own type, so a trimmed or offset curve built over a line does not
  // count and is approximated.
  return curve->IsKind(STANDARD_TYPE(Geom_Line)) || curve->IsKind(STANDARD_TYPE(Geom_Conic)) ||
         curve->IsKind(STANDARD_TYPE(Geom_BezierCurve)) ||
         curve->IsKind(STANDARD_TYPE(Geom_BSplineCurve));
}
bool HasExactConversion(const Handle(Geom2d_Curve) & curve) {
  return curve->IsKind(STANDARD_TYPE(Geom2d_Line)) || curve->IsKind(STANDARD_TYPE(Geom2d_Conic)) ||
         curve->IsKind(STANDARD_TYPE(Geom2d_BezierCurve)) ||
         curve->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve));
}

// NbKnots counts distinct knots whatever their multiplicity, so knots 0, 1, 2 give 2 arcs.
int NbArcs(const Handle(Geom_BSplineCurve) & curve) { return curve->NbKnots() - 1; }
int NbArcs(const Handle(Geom2d_BSplineCurve) & curve) { return curve->NbKnots() - 1; }

// The length of the piece, or its chord when the chord already reaches bound (the length is then
// at least bound, which is all the degenerate test asks).
double LengthAtLeast(const Adaptor3d_Curve& curve, double first, double last, double bound) {
  // A chord is never longer than its arc, so a long enough chord saves the length integration. A
  // closed piece has a zero chord and is integrated.
  const double chord = curve.Value(first).Distance(curve.Value(last));
  return chord >= bound ? chord : GCPnts_AbscissaPoint::Length(curve, first, last);
}

// The deviation between the sources and the result (see the header): both ways, by sampling.
double Deviation(const std::vector<Source>& sources, const Adaptor3d_Curve& result, int arcs) {
  // With 30 arcs and 4 sources this gives 600 samples on the result and 150 on each source. With
  // 100 sources the share would be 6, so the floor of 20 applies.
  const int samples = std::max(kMinSamples, kSamplesPerArc * arcs);
  const int perSource = std::max(
      kSamplesPerArc, samples / static_cast<int>(std::max<std::size_t>(1, sources.size())));
  const double rFirst = result.FirstParameter(), rLast = result.LastParameter();
  double deviation = 0.0;
  double ignored = 0.0;
  // Measuring from the sources finds stretches of the input that the result misses or cuts short.
  for (const Source& source : sources) {
    for (int i = 0; i <= perSource; ++i) {
      const double k = source.first + (source.last - source.first) * i / perSource;
      const gp_Pnt p = source.adaptor->Value(k);
      deviation = std::max(deviation, DistanceToCurve(p, result, rFirst, rLast, ignored));
    }
  }
  // Measuring from the result finds bulges away from the input. Each point has to be near one
  // source only, hence the minimum over the sources before the maximum over the points.
  for (int i = 0; i <= samples; ++i) {
    const gp_Pnt p = result.Value(rFirst + (rLast - rFirst) * i / samples);
    double nearest = std::numeric_limits<double>::infinity();
    for (const Source& source : sources)
      nearest = std::min(nearest,
                         DistanceToCurve(p, *source.adaptor, source.first, source.last, ignored));
    deviation = std::max(deviation, nearest);
  }
  return deviation;
}

template <class TheCurve>
void ScaleKnots(const TheCurve& curve, double low, double high) {
  // The knots are mapped linearly onto [low, high] while poles and multiplicities stay, so the
  // shape is unchanged. Knots 0, 1, 4 sent to [10, 18] become 10, 12, 18.
  TColStd_Array1OfReal knots(1, curve->NbKnots());
  curve->Knots(knots);
  BSplCLib::Reparametrize(low, high, knots);
  curve->SetKnots(knots);
}

// The largest first derivative of the support, in the modeler's (u, v), along the sampled trace:
// how far a step in (u, v) moves in space, to turn the 3D tolerance into a 2D one.
double SupportStretch(const QORPCurve* pcurve, double low, double high) {
  const QORSurface* support = pcurve->GetSupport();
  double stretch = 0.0;
  for (int i = 0; i <= kMinSamples; ++i) {
    const QORSurParam uv = pcurve->EvalSurParam(low + (high - low) * i / kMinSamples);
    QORMathVector du, dv;
    // A point where the derivatives cannot be evaluated is skipped. If that happens at every
    // sample the stretch stays 0, which FitPCurve answers with invalid input.
    if (!support->EvalFirstDerivs(uv, du, dv))
      continue;
    stretch = std::max({stretch, du.Norm(), dv.Norm()});
  }
  return stretch;
}

} // namespace

QORCrvFittingToNurbsCrv::QORCrvFittingToNurbsCrv(QORGeoFactory* container,
                                                 QORSoftwareConfiguration* configuration,
                                                 QORCurve* curve, const QORCrvLimits& limits,
                                                 double tolerance, int option, int skill)
    : QOROperator(container, configuration, nullptr, skill), _curve(curve), _limits(limits),
      _tolerance(tolerance),
      _option(option == QORCrvFittingApproximate ? option : QORCrvFittingExactWherePossible),
      _deviation(kNaN) {}

QORCrvFittingToNurbsCrv::~QORCrvFittingToNurbsCrv() = default;

// The request has no effect when SetCubic is also called: both fitting paths then ask for C1.
void QORCrvFittingToNurbsCrv::SetContinuityC2() { _c2 = true; }
void QORCrvFittingToNurbsCrv::SetCubic() { _cubic = true; }
void QORCrvFittingToNurbsCrv::SetKeepRange() { _keepRange = true; }

// An unusable value is ignored and the previous tolerance stays in force.
void QORCrvFittingToNurbsCrv::SetTolerance(double tolerance) {
  if (IsUsableTolerance(tolerance))
    _tolerance = tolerance;
}

void QORCrvFittingToNurbsCrv::SetMaxNbArcs(int maxArcs) {
  if (maxArcs >= 1)
    _maxArcs = maxArcs;
}

// Zero is allowed and means a single attempt, since the fitting loops run once more than this
// count.
void QORCrvFittingToNurbsCrv::SetRetry(int retries) {
  if (retries >= 0)
    _retries = retries;
}

// The cast gives null both for a missing result and for a result of another type, so the caller
// can tell which kind the run produced.
QORNurbsCurve* QORCrvFittingToNurbsCrv::GetNurbsCurve() const {
  return dynamic_cast<QORNurbsCurve*>(_result.Ptr());
}

QORPNurbs* QORCrvFittingToNurbsCrv::GetPNurbs() const {
  return dynamic_cast<QORPNurbs*>(_result.Ptr());
}

void QORCrvFittingToNurbsCrv::ClearResults() {
  _result = nullptr;
  // NaN marks a deviation that was not measured, as distinct from the 0 reported for an exact
  // conversion.
  _deviation = kNaN;
  _exact = false;
}

int QORCrvFittingToNurbsCrv::RunOperator() {
  // The p-curve test decides the kind of result: a p-curve stays a curve on its support, while
  // everything else becomes a 3D curve.
  if (dynamic_cast<const QORPCurve*>(_curve.Ptr()))
    return FitPCurve();
  return FitCurve();
}

// Splits the curve into pieces, fits one B-spline to each, chains them in walk order and measures
// the chain against all the pieces.
int QORCrvFittingToNurbsCrv::FitCurve() {
  const QORCrvLimits limits = _limits.IsEmpty() ? _curve->GetLimits() : _limits;
  std::vector<CurvePiece> pieces;
  if (!CollectPieces(_curve, limits, pieces))
    return QORRunInvalidInput;
  std::vector<Source> sources;
  double length = 0.0;
  for (const CurvePiece& piece : pieces) {
    Source source;
    source.adaptor = AdaptorOf(piece);
    if (source.adaptor.IsNull())
      return QORRunInvalidInput;
    // Piece limits are in the modeler's parameters and the adaptor works in the kernel's, so both
    // ends get the same shift.
    const double shift = ShiftOf(piece.curve);
    source.first = piece.low + shift;
    source.last = piece.high + shift;
    source.sense = piece.sense;
    // The sum may mix chords and lengths. That is enough here, because a chord is only returned
    // once it reaches _tolerance by itself.
    length += LengthAtLeast(*source.adaptor, source.first, source.last, _tolerance);
    sources.push_back(source);
  }
  // Only a piece shorter than the fitting tolerance is degenerate: a fit tighter than the
  // resolution may be asked of a curve shorter than it.
  if (!(length >= _tolerance))
    return QORRunInvalidInput;

  const int maxDegree = _cubic ? kCubicDegree : kDefaultMaxDegree;
  // A cubic approximation cannot hold C2 at its joins (that needs degree 5).
  const GeomAbs_Shape continuity = _c2 && !_cubic ? GeomAbs_C2 : GeomAbs_C1;

  // One B-spline per piece at a given approximation tolerance; exact where allowed.
  auto fitPiece = [&](std::size_t i, double tolerance, bool& exact) -> Handle(Geom_BSplineCurve) {
    const Source& source = sources[i];
    const QORCurveKernel* kernel = QORKernelOf(pieces[i].curve);
    Handle(Geom_BSplineCurve) bspline;
    exact = false;
    // A piece lying on a surface is approximated through its adaptor, and the kernel's 3D curve is
    // not consulted for it.
    const bool onSupport = dynamic_cast<const QORPCurve*>(pieces[i].curve) != nullptr;
    if (_option == QORCrvFittingExactWherePossible && !onSupport && !kernel->curve.IsNull() &&
        HasExactConversion(kernel->curve)) {
      // The curve is trimmed first so that only the range of the piece is converted, not the whole
      // basis curve.
      bspline = GeomConvert::CurveToBSplineCurve(
          new Geom_TrimmedCurve(kernel->curve, source.first, source.last));
      // An exact form that breaks a limit is dropped and the piece is approximated instead. With
      // SetCubic, a Bezier curve of degree 5 fails the test 5 <= 3.
      exact = !bspline.IsNull() && bspline->Degree() <= maxDegree && NbArcs(bspline) <= _maxArcs;
      if (!exact)
        bspline.Nullify();
    }
    if (bspline.IsNull()) {
      // HasResult can be true for an approximation that missed its tolerance, which is why the
      // finished chain is measured again below.
      GeomConvert_ApproxCurve approx(source.adaptor, tolerance, continuity, _maxArcs, maxDegree);
      if (!approx.HasResult())
        return Handle(Geom_BSplineCurve)();
      bspline = approx.Curve();
    }
    // Reversing puts the start of the B-spline where the walk enters the piece, so that it can be
    // appended to the end of the chain.
    if (source.sense < 0)
      bspline->Reverse();
    return bspline;
  };

  const double join = GetContainer()->GetTolerance()->GetJoinTolerance();
  // Infinity means that no attempt has been measured yet, and it decides the return code when a
  // later attempt fails.
  double best = std::numeric_limits<double>::infinity();
  double tolerance = _tolerance;
  // Only the tolerance given to the approximation shrinks; acceptance is still tested against
  // _tolerance. From 0.01 with two retries the attempts use 0.01, 0.0025 and 0.000625.
  for (int attempt = 0; attempt <= _retries; ++attempt, tolerance *= kRetryFactor) {
    bool exact = true;
    GeomConvert_CompCurveToBSplineCurve chain;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      bool pieceExact = false;
      Handle(Geom_BSplineCurve) bspline = fitPiece(i, tolerance, pieceExact);
      // If an earlier attempt was measured, a fit exists but is too coarse, so the code is
      // tolerance not reached rather than kernel failure.
      if (bspline.IsNull())
        return best < std::numeric_limits<double>::infinity() ? QORRunToleranceNotReached
                                                              : QORRunKernelFailure;
      exact = exact && pieceExact;
      if (!chain.Add(bspline, join, /*After=*/Standard_True))
        return QORRunKernelFailure;
    }
    Handle(Geom_BSplineCurve) result = chain.BSplineCurve();
    // The arc limit is tested again on the chain because it was only applied to single pieces so
    // far. With a limit of 10, two pieces of 6 arcs each pass alone but make 12 together.
    if (result.IsNull() || NbArcs(result) > _maxArcs)
      return QORRunToleranceNotReached;
    // An exact conversion of a single piece is the piece itself: nothing to measure.
    const double deviation = exact && sources.size() == 1
                                 ? 0.0
                                 : Deviation(sources, GeomAdaptor_Curve(result), NbArcs(result));
    best = std::min(best, deviation);
    if (deviation <= _tolerance) {
      if (_keepRange)
        ScaleKnots(result, limits.GetLowParam(), limits.GetHighParam());
      QORNurbsCurveHRX* nurbs = new QORNurbsCurveHRX;
      QORCurveKernel* out = QORKernelOf(nurbs);
      out->curve = result;
      // The limits are read from the knots after ScaleKnots, so they match the curve whether or
      // not the original range was asked for.
      out->limits = QORCrvLimits(result->FirstParameter(), result->LastParameter());
      GetContainer()->AdoptRoot(nurbs);
      _result = nurbs;
      _deviation = deviation;
      _exact = exact;
      return QORRunOk;
    }
    if (exact)
      break; // an exact conversion does not improve with a tighter tolerance
  }
  _deviation = best;
  return QORRunToleranceNotReached;
}

// Fits the 2D curve in the parameter plane of the support and returns a p-curve on that same
// support. The deviation is still judged in space.
int QORCrvFittingToNurbsCrv::FitPCurve() {
  const QORPCurve* pcurve = static_cast<const QORPCurve*>(_curve.Ptr());
  const QORPCurveKernel* kernel = QORKernelOf(pcurve);
  QORSurface* support = pcurve->GetSupport();
  const QORCrvLimits limits = _limits.IsEmpty() ? _curve->GetLimits() : _limits;
  if (kernel->curve2d.IsNull() || !SurfaceKernelOf(support) || limits.IsEmpty() ||
      !std::isfinite(limits.GetStart()) || !std::isfinite(limits.GetEnd()) ||
      !(limits.GetLowParam() < limits.GetHighParam()))
    return QORRunInvalidInput;
  Source source;
  // Both ends are converted from low to high, so first and last keep that order while sense keeps
  // the direction of the limits.
  source.first = kernel->ToKernel(limits.GetLowParam());
  source.last = kernel->ToKernel(limits.GetHighParam());
  source.adaptor = AdaptorOf(pcurve, source.first, source.last);
  source.sense = limits.GetStart() <= limits.GetEnd() ? 1 : -1;
  if (source.adaptor.IsNull())
    return QORRunInvalidInput;
  const double length = LengthAtLeast(*source.adaptor, source.first, source.last, _tolerance);
  // The comparison is negated so that a NaN length is refused as well.
  if (!(length >= _tolerance))
    return QORRunInvalidInput;
  const std::vector<Source> sources{source};

  const int maxDegree = _cubic ? kCubicDegree : kDefaultMaxDegree;
  const GeomAbs_Shape continuity = _c2 && !_cubic ? GeomAbs_C2 : GeomAbs_C1;
  // An approximation is made in the support's (u, v): a 2D tolerance that the support stretches
  // to at most the 3D one. The stretch is measured only when an approximation needs it.
  double stretch = 0.0;

  double best = std::numeric_limits<double>::infinity();
  // The share of the tolerance used by each attempt runs 1, 0.25, 0.0625 and so on.
  double share = 1.0;
  for (int attempt = 0; attempt <= _retries; ++attempt, share *= kRetryFactor) {
    Handle(Geom2d_BSplineCurve) bspline;
    bool exact = false;
    if (_option == QORCrvFittingExactWherePossible && HasExactConversion(kernel->curve2d)) {
      bspline = Geom2dConvert::CurveToBSplineCurve(
          new Geom2d_TrimmedCurve(kernel->curve2d, source.first, source.last));
      exact = !bspline.IsNull() && bspline->Degree() <= maxDegree && NbArcs(bspline) <= _maxArcs;
      if (!exact)
        bspline.Nullify();
    }
    if (bspline.IsNull()) {
      // The stretch depends only on the trace and the support, so it is measured once and kept for
      // the retries.
      if (!(stretch > 0.0)) {
        stretch = SupportStretch(pcurve, limits.GetLowParam(), limits.GetHighParam());
        if (!(stretch > 0.0))
          return QORRunInvalidInput;
      }
      // A (u, v) error of length e moves the point by at most about stretch * sqrt(2) * e, because
      // both directions can add up. For a tolerance of 0.01 and a stretch of 5 the 2D tolerance is
      // about 0.0014.
      const double tolerance = share * _tolerance / (stretch * std::sqrt(2.0));
      Handle(Adaptor2d_Curve2d) trimmed = ModelerTraceAdaptorOf(pcurve, source.first, source.last);
      Geom2dConvert_ApproxCurve approx(trimmed, tolerance, continuity, _maxArcs, maxDegree);
      // Leaving the loop rather than returning lets the code after it tell a first failure from
      // one that follows a measured attempt.
      if (!approx.HasResult())
        break;
      bspline = approx.Curve();
    }
    if (source.sense < 0)
      bspline->Reverse();
    // An exact conversion of the 2D curve has the same trace on the support.
    const double deviation =
        exact ? 0.0
              : Deviation(sources, *OnSurfaceAdaptor(new Geom2dAdaptor_Curve(bspline), support),
                          NbArcs(bspline));
    // For an approximation this is a 3D distance, since the 2D result was laid on the support
    // before sampling.
    best = std::min(best, deviation);
    if (deviation <= _tolerance) {
      if (_keepRange)
        ScaleKnots(bspline, limits.GetLowParam(), limits.GetHighParam());
      QORPNurbsHRX* pnurbs = new QORPNurbsHRX;
      QORPCurveKernel* out = QORKernelOf(pnurbs);
      out->curve2d = bspline;
      out->limits = QORCrvLimits(bspline->FirstParameter(), bspline->LastParameter());
      out->SetSupport(support);
      GetContainer()->AdoptRoot(pnurbs);
      _result = pnurbs;
      _deviation = deviation;
      _exact = exact;
      return QORRunOk;
    }
    if (exact)
      break;
  }
  // An infinite best means that no attempt reached the measurement, so there is no deviation to
  // report.
  if (!std::isfinite(best))
    return QORRunKernelFailure;
  _deviation = best;
  return QORRunToleranceNotReached;
}

QORCrvFittingToNurbsCrv* QORCreateCrvFittingToNurbsCrv(QORGeoFactory* container,
                                                       QORSoftwareConfiguration* configuration,
                                                       QORCurve* curve, const QORCrvLimits& limits,
                                                       double tolerance, int option, int skill) {
  if (!container || !curve || !IsUsableTolerance(tolerance))
    return nullptr;
  // The support must belong to the container that will own the result, because the new p-curve is
  // set on that same support.
  if (const QORPCurve* pcurve = dynamic_cast<const QORPCurve*>(curve))
    if (pcurve->GetSupport() && pcurve->GetSupport()->GetContainer() != container)
      return nullptr;
  return new QORCrvFittingToNurbsCrv(container, configuration, curve, limits, tolerance, option,
                                     skill);
}
