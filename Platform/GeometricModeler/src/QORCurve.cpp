// Base of the modeler's curves.
#include "QORCurve.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>

#include <cmath>

using namespace QORCurveConversions;

// Evaluates and bounds curves held as Open CASCADE Geom_Curve objects. The kernel owned by each
// curve holds the geometry, the current limits and the conversion between modeler and Open CASCADE
// parameters; ToKernel is applied before a curve is evaluated. SetLimits is the gate through which
// new limits are checked against GetMaxLimits, and the end points, derivatives and length are then
// taken at those limits. Missing geometry or empty limits give NaN, empty or zero results.
QOR_IMPLEMENT_CLASS(QORCurve, QORClassPlain, QORGeometry, QORNullLateType, "GeometricModeler")

namespace {
// Relative accuracy asked of the arc-length integration.
constexpr double kLengthAccuracy = 1e-9;
// Limits beyond the maximal ones by less than this share of the maximal interval are taken as
// on them (rounding in a caller's arithmetic), without the clamped state.
constexpr double kRelativeParameterTolerance = 1e-9;
} // namespace

QORCurve::QORCurve() : QORCurve(std::make_unique<QORCurveKernel>()) {}

// Takes ownership of the kernel, which lets a derived class supply one of its own.
QORCurve::QORCurve(std::unique_ptr<QORCurveKernel> kernel) : _kernel(std::move(kernel)) {}

QORCurve::~QORCurve() = default;

QORCurveKernel* QORKernelOf(const QORCurve* curve) {
  return curve ? curve->_kernel.get() : nullptr;
}

QORCrvLimits QORCurve::GetLimits() const { return _kernel->limits; }

void QORCurve::GetLimits(QORCrvLimits& limits) const { limits = _kernel->limits; }

// Returns false and leaves the current limits unchanged when the request is empty, not finite, of
// zero length or made on a curve without geometry. A request that is too large is reduced, marked
// as clamped and still accepted.
bool QORCurve::SetLimits(const QORCrvLimits& limits) {
  if (limits.IsEmpty())
    return false;
  double start = limits.GetStart(), end = limits.GetEnd();
  if (!std::isfinite(start) || !std::isfinite(end) || start == end)
    return false;
  QORCrvLimits largest = GetMaxLimits();
  if (largest.IsEmpty())
    return false;
  const double low = largest.GetLowParam(), high = largest.GetHighParam();
  // The floor of 1 keeps the tolerance from vanishing on a very short interval. For a range of 0
  // to 10 it is 1e-8.
  const double tolerance = kRelativeParameterTolerance * std::fmax(1.0, high - low);
  bool clamped = false;
  if (IsPeriodic()) {
    const double period = GetPeriod();
    // On a periodic curve the limits may lie anywhere, and just their span is restricted to one
    // period. copysign keeps the direction: with a period of 2 pi, 0 to -7 becomes 0 to -2 pi.
    if (std::fabs(end - start) > period + tolerance) {
      end = start + std::copysign(period, end - start);
      clamped = true;
    }
  } else {
    // Brings a bound into the maximal interval: on 0 to 10, -1 becomes 0 and sets the clamped
    // state, while a bound off by less than the tolerance is moved silently.
    auto bring = [&](double& t) {
      if (t < low - tolerance || t > high + tolerance)
        clamped = true;
      t = std::fmin(std::fmax(t, low), high);
    };
    bring(start);
    bring(end);
    // Two bounds beyond the same end fall on one value, for example 12 and 15 on 0 to 10, and
    // leave no interval.
    if (start == end)
      return false;
  }
  QORCrvLimits result(start, end);
  // The state bit is added to the existing state, so a reversed direction remains marked.
  if (clamped)
    result.SetState(result.GetState() | QORCrvLimits::kStateClamped);
  _kernel->limits = result;
  return true;
}

QORCrvLimits QORCurve::GetMaxLimits() const {
  const Handle(Geom_Curve)& curve = _kernel->curve;
  if (curve.IsNull())
    return QORCrvLimits();
  const double modelSize = ModelSizeOf(this);
  double first = curve->FirstParameter(), last = curve->LastParameter();
  // An unbounded kind (a line) stops at the model size: its parameter is a length.
  double low = Precision::IsInfinite(first) ? -modelSize : _kernel->FromKernel(first);
  double high = Precision::IsInfinite(last) ? modelSize : _kernel->FromKernel(last);
  return QORCrvLimits(low, high);
}

// The null test runs before the Guard call, so the lambda can use the curve directly.
bool QORCurve::IsPeriodic() const {
  const Handle(Geom_Curve)& curve = _kernel->curve;
  return !curve.IsNull() && Guard(false, [&] { return curve->IsPeriodic() == Standard_True; });
}

double QORCurve::GetPeriod() const {
  if (!IsPeriodic())
    return 0.0;
  return Guard(0.0, [&] { return _kernel->curve->Period(); });
}

// Does not compare t with the limits, so a curve can be evaluated outside its current bounds.
QORMathPoint QORCurve::EvalPoint(double t) const {
  const Handle(Geom_Curve)& curve = _kernel->curve;
  if (curve.IsNull() || !std::isfinite(t))
    return NaNPoint();
  return Guard(NaNPoint(), [&] { return FromGp(curve->Value(_kernel->ToKernel(t))); });
}

QORMathPoint QORCurve::EvalPoint(const QORCrvParam& t) const {
  return t.IsEmpty() ? NaNPoint() : EvalPoint(t.GetParam());
}

QORMathPoint QORCurve::GetStartPoint() const {
  const QORCrvLimits& limits = _kernel->limits;
  return limits.IsEmpty() ? NaNPoint() : EvalPoint(limits.GetStart());
}

QORMathPoint QORCurve::GetEndPoint() const {
  const QORCrvLimits& limits = _kernel->limits;
  return limits.IsEmpty() ? NaNPoint() : EvalPoint(limits.GetEnd());
}

// The derivative is taken with respect to the Open CASCADE parameter and returned without
// rescaling.
QORMathVector QORCurve::EvalFirstDeriv(double t) const {
  const Handle(Geom_Curve)& curve = _kernel->curve;
  if (curve.IsNull() || !std::isfinite(t))
    return NaNVector();
  return Guard(NaNVector(), [&] { return FromGp(curve->DN(_kernel->ToKernel(t), 1)); });
}

QORMathVector QORCurve::GetStartFirstDeriv() const {
  const QORCrvLimits& limits = _kernel->limits;
  return limits.IsEmpty() ? NaNVector() : EvalFirstDeriv(limits.GetStart());
}

QORMathVector QORCurve::GetEndFirstDeriv() const {
  const QORCrvLimits& limits = _kernel->limits;
  return limits.IsEmpty() ? NaNVector() : EvalFirstDeriv(limits.GetEnd());
}

// Ratio 0 is the start and 1 the end, also on reversed limits: 0.25 on 10 to 2 gives 8. A ratio
// outside 0 to 1 extrapolates.
QORCrvParam QORCurve::InterpolateParam(double ratio) const {
  const QORCrvLimits& limits = _kernel->limits;
  if (limits.IsEmpty() || std::isnan(ratio))
    return QORCrvParam();
  return QORCrvParam(limits.GetStart() + ratio * (limits.GetEnd() - limits.GetStart()));
}

// Compares the end points at the current limits, so an arc of a circle is open even though its
// curve is periodic. Without limits the points are NaN and the answer is false.
bool QORCurve::IsClosed() const {
  QORMathPoint start = GetStartPoint(), end = GetEndPoint();
  if (!IsFinite(start) || !IsFinite(end))
    return false;
  return start.DistanceTo(end) <= ResolutionOf(this);
}

double QORCurve::GetLength() const { return ComputeLength(_kernel->limits); }

double QORCurve::ComputeLength(const QORCrvLimits& limits) const {
  const Handle(Geom_Curve)& curve = _kernel->curve;
  if (curve.IsNull() || limits.IsEmpty() || !std::isfinite(limits.GetStart()) ||
      !std::isfinite(limits.GetEnd()))
    return kNaN;
  // Low comes before high whatever the direction, because GeomAdaptor_Curve refuses a first
  // parameter above the last. Reversed limits therefore give the same positive length.
  const double first = _kernel->ToKernel(limits.GetLowParam());
  const double last = _kernel->ToKernel(limits.GetHighParam());
  if (first == last)
    return 0.0;
  return Guard(kNaN, [&] {
    GeomAdaptor_Curve adaptor(curve, first, last);
    return GCPnts_AbscissaPoint::Length(adaptor, first, last, kLengthAccuracy);
  });
}

bool QORCurve::IsPCurve() const { return false; }

QORKnotVector QORCurve::GetKnotVector() const { return QORKnotVector(); }

// A curve with limits but no valid knot vector counts as a single arc; empty limits give 0.
int QORCurve::GetNumberOfArcs() const {
  if (_kernel->limits.IsEmpty())
    return 0;
  QORKnotVector knots = GetKnotVector();
  return knots.IsValid() ? knots.GetNumberOfArcs() : 1;
}
