// Positional continuity of a chain of curves: gaps measured at the pieces' ends, small ones closed
// at their midpoints on the pieces themselves.
#include "QORCurveGContinuity.h"

#include "QORConvertCrvToNurbsCrv.h"
#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QOROperatorKernel.h"

#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <limits>
#include <optional>

using namespace QOROperatorKernel;

// Measures the gaps between consecutive pieces of a curve chain and closes the small ones by
// moving both neighbours to the midpoint. Evaluate only measures. RunOperator first collects the
// targets of all the gaps, then moves each affected piece once through MoveEnds, and finally
// measures again with Evaluate. The curves, limits and orientations are parallel vectors, and an
// orientation of -1 walks a piece from its limits' end to its start. A piece may be replaced by a
// NURBS curve, so the curves have to be read back after a run.
QOR_IMPLEMENT_CLASS(QORCurveGContinuity, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORCurveGContinuity::QORCurveGContinuity(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration, int count,
                                         QORCurve* const* curves, const short* orientations,
                                         const QORCrvLimits* limits)
    : QOROperator(container, configuration),
      _tolerance(container->GetTolerance()->GetJoinTolerance()),
      _moveTolerance(std::numeric_limits<double>::infinity()), _largestGap(kNaN) {
  // Missing orientations mean +1 and missing limits mean the curve's own. Each curve is
  // dereferenced when limits are missing, so the input has to be checked before construction, as
  // the factory function does.
  for (int i = 0; i < count; ++i) {
    _curves.emplace_back(curves[i]);
    _orientations.push_back(orientations ? orientations[i] : 1);
    _limits.push_back(limits ? limits[i] : curves[i]->GetLimits());
  }
}

QORCurveGContinuity::~QORCurveGContinuity() = default;

void QORCurveGContinuity::SetTolerance(double tolerance) {
  if (IsUsableTolerance(tolerance))
    _tolerance = tolerance;
}

// Until a usable value is set the limit is infinite, and only the gap tolerance decides which ends
// move.
void QORCurveGContinuity::SetMoveTolerance(double tolerance) {
  if (IsUsableTolerance(tolerance))
    _moveTolerance = tolerance;
}

// Indices run from 1, unlike the vectors; anything out of range gives null.
QORCurve* QORCurveGContinuity::GetCurve(int i) const {
  if (i < 1 || i > GetNumberOfCurves())
    return nullptr;
  return _curves[i - 1].Ptr();
}

QORCrvLimits QORCurveGContinuity::GetLimits(int i) const {
  if (i < 1 || i > GetNumberOfCurves())
    return QORCrvLimits();
  return _limits[i - 1];
}

void QORCurveGContinuity::ClearResults() { _largestGap = kNaN; }

// Checks that every piece has finite limits, an orientation of exactly 1 or -1, and a finite point
// at its start. A point that is not finite at the other end shows up later as a gap that is not
// finite.
bool QORCurveGContinuity::IsUsable() const {
  for (std::size_t i = 0; i < _curves.size(); ++i) {
    const QORCrvLimits& limits = _limits[i];
    if (limits.IsEmpty() || !std::isfinite(limits.GetStart()) || !std::isfinite(limits.GetEnd()))
      return false;
    if (_orientations[i] != 1 && _orientations[i] != -1)
      return false;
    if (!IsFinite(_curves[i]->EvalPoint(limits.GetStart())))
      return false;
  }
  return true;
}

namespace {

// The points where a piece's walk begins and finishes.
struct Walk {
  QORMathPoint begin, finish;
};

// With limits from 0 to 5 and orientation -1, the walk begins at the point of parameter 5 and
// finishes at that of 0.
Walk WalkOf(const QORCurve* curve, const QORCrvLimits& limits, short orientation) {
  const QORMathPoint atStart = curve->EvalPoint(limits.GetStart());
  const QORMathPoint atEnd = curve->EvalPoint(limits.GetEnd());
  return orientation > 0 ? Walk{atStart, atEnd} : Walk{atEnd, atStart};
}

QORMathPoint Midpoint(const QORMathPoint& a, const QORMathPoint& b) {
  return QORMathPoint(0.5 * (a.GetX() + b.GetX()), 0.5 * (a.GetY() + b.GetY()),
                      0.5 * (a.GetZ() + b.GetZ()));
}

// Moves the end poles of a clamped B-spline at kernel parameters low and high (the piece).
Handle(Geom_BSplineCurve)
    MovedSpline(const Handle(Geom_BSplineCurve) & original, double low, double high,
                const QORMathPoint* atLow, const QORMathPoint* atHigh) {
  // The poles are changed on a copy, so the spline passed in keeps its shape.
  Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(original->Copy());
  // The first and last poles lie on the curve's ends only when the spline is clamped, so a
  // periodic one is opened before its poles are set.
  if (spline->IsPeriodic())
    spline->SetNotPeriodic();
  const double span = spline->LastParameter() - spline->FirstParameter();
  // The margin grows with the parameter span: a span of 50 allows 50 times the parametric
  // confusion, and a span below 1 still gets the full value.
  const double eps = Precision::PConfusion() * std::max(1.0, span);
  // Cutting to the piece brings its ends onto the end poles. It is skipped when the piece already
  // covers the whole spline.
  if (std::abs(low - spline->FirstParameter()) > eps ||
      std::abs(high - spline->LastParameter()) > eps)
    spline->Segment(low, high);
  if (atLow)
    spline->SetPole(1, ToGp(*atLow));
  if (atHigh)
    spline->SetPole(spline->NbPoles(), ToGp(*atHigh));
  return spline;
}

} // namespace

// Leaves NaN in _largestGap when the chain is unusable or a gap is not finite, so a number there
// means every gap was measured.
double QORCurveGContinuity::Evaluate() {
  _largestGap = kNaN;
  if (!IsUsable())
    return _largestGap;
  const std::size_t n = _curves.size();
  double largest = 0.0;
  // A closed chain has one more gap, from the last piece back to the first: three pieces have 3
  // gaps when closed and 2 when open.
  const std::size_t gaps = _openChain ? n - 1 : n;
  for (std::size_t i = 0; i < gaps; ++i) {
    const Walk current = WalkOf(_curves[i], _limits[i], _orientations[i]);
    const std::size_t j = (i + 1) % n;
    const Walk next = WalkOf(_curves[j], _limits[j], _orientations[j]);
    const double gap = current.finish.DistanceTo(next.begin);
    if (!std::isfinite(gap))
      return _largestGap;
    largest = std::max(largest, gap);
  }
  _largestGap = largest;
  return _largestGap;
}

// Moves one or both ends of piece i; a null target keeps that end. The targets refer to the start
// and end of the limits, not to the direction of the walk. False means the piece was not moved.
bool QORCurveGContinuity::MoveEnds(std::size_t i, const QORMathPoint* atStart,
                                   const QORMathPoint* atEnd) {
  QORCurve* curve = _curves[i];
  const QORCrvLimits limits = _limits[i];
  const double resolution = ResolutionOf(GetContainer());
  const QORMathPoint start = atStart ? *atStart : curve->EvalPoint(limits.GetStart());
  const QORMathPoint end = atEnd ? *atEnd : curve->EvalPoint(limits.GetEnd());
  // A move that would bring the two ends within the resolution is refused before anything is
  // changed.
  if (!(start.DistanceTo(end) > resolution))
    return false;

  if (auto* line = dynamic_cast<QORLine*>(curve)) {
    // The walk keeps its order: the new limits start at the point the old ones started at.
    if (!line->SetPoints(start, end))
      return false;
    _limits[i] = line->GetLimits();
    return true;
  }

  QOR_var<QORCurve> nurbs;
  if (dynamic_cast<QORNurbsCurve*>(curve)) {
    nurbs = curve;
  } else {
    // Other kinds cannot take moved ends as they are: a NURBS curve of the piece stands for them.
    const QORCrvLimits saved = curve->GetLimits();
    // The limits are set on the curve only for the conversion, so that just this piece is
    // converted. They are put back afterwards whether or not it succeeded.
    curve->SetLimits(limits);
    QORConvertCrvToNurbsCrv* convert = CreateConvertCrvToNurbsCrv(curve);
    const int code = convert ? convert->Run() : QORRunInvalidInput;
    // The result is taken before the conversion operator is removed below.
    if (code == QORRunOk)
      nurbs = convert->GetNurbsCurve();
    if (convert)
      convert->Remove();
    curve->SetLimits(saved);
    if (!nurbs)
      return false;
  }
  QORCurveKernel* kernel = QORKernelOf(nurbs.Ptr());
  Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(kernel->curve);
  if (spline.IsNull())
    return false;
  // The spline is edited in increasing parameter order. With limits running from 5 down to 2, the
  // start target belongs to the high end.
  const bool forward = limits.GetStart() < limits.GetEnd();
  const QORMathPoint* atLow = forward ? atStart : atEnd;
  const QORMathPoint* atHigh = forward ? atEnd : atStart;
  kernel->curve = MovedSpline(spline, kernel->ToKernel(limits.GetLowParam()),
                              kernel->ToKernel(limits.GetHighParam()), atLow, atHigh);
  // The list now refers to the converted curve; the input curve keeps its shape.
  if (nurbs.Ptr() != curve)
    _curves[i] = nurbs;
  return true;
}

int QORCurveGContinuity::RunOperator() {
  if (!IsUsable())
    return QORRunInvalidInput;
  const std::size_t n = _curves.size();
  // An empty entry means that the end stays where it is.
  std::vector<std::optional<QORMathPoint>> atStart(n), atEnd(n);
  // Targets at the limits' start and end of each piece, from the walk's begin and finish.
  auto setTarget = [&](std::size_t i, bool finish, const QORMathPoint& target) {
    // For a reversed piece the walk finishes at the start of the limits: orientation -1 with
    // finish true gives false, which selects atStart.
    const bool atLimitsEnd = (_orientations[i] > 0) == finish;
    (atLimitsEnd ? atEnd : atStart)[i] = target;
  };
  const std::size_t gaps = _openChain ? n - 1 : n;
  // All gaps are measured before any end moves, so no target depends on an earlier move and a
  // piece with two gaps is changed in one step.
  for (std::size_t i = 0; i < gaps; ++i) {
    const std::size_t j = (i + 1) % n;
    const Walk current = WalkOf(_curves[i], _limits[i], _orientations[i]);
    const Walk next = WalkOf(_curves[j], _limits[j], _orientations[j]);
    const double gap = current.finish.DistanceTo(next.begin);
    // Each side moves by half the gap. A gap of 0.08 under a tolerance of 0.1 still stays open if
    // the move tolerance is 0.03, because 0.04 is too far.
    if (!(gap > 0.0) || !(gap < _tolerance) || 0.5 * gap > _moveTolerance)
      continue;
    const QORMathPoint middle = Midpoint(current.finish, next.begin);
    setTarget(i, true, middle);
    setTarget(j, false, middle);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!atStart[i] && !atEnd[i])
      continue;
    // A piece that refuses the move keeps its ends, and the remaining gap is included in the
    // measurement below.
    MoveEnds(i, atStart[i] ? &*atStart[i] : nullptr, atEnd[i] ? &*atEnd[i] : nullptr);
  }
  // Success means that the chain could be measured, not that every gap was closed; the remaining
  // gap is in _largestGap.
  return std::isfinite(Evaluate()) ? QORRunOk : QORRunKernelFailure;
}

QORCurveGContinuity* QORCreateCurveGContinuity(QORGeoFactory* container, int count,
                                               QORCurve* const* curves, const short* orientations,
                                               const QORCrvLimits* limits,
                                               QORSoftwareConfiguration* configuration) {
  if (!IsUsableWireInput(container, count, curves))
    return nullptr;
  return new QORCurveGContinuity(container, configuration, count, curves, orientations, limits);
}
