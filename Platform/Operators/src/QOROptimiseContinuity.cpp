// The new optimiser of continuity.
#include "QOROptimiseContinuity.h"

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsKernel.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORMathVector.h"
#include "QORSurParam.h"
#include "QORSurface.h"

#include <algorithm>
#include <cmath>

// Raises the continuity of a set of NURBS curves or of a NURBS surface while holding the change
// within a tolerance. Two factory functions check the input, copy it into the optimiser and so fix
// which kind of run takes place; support, segmentation and strategy are set between creation and
// the run. RunOperator works on fresh copies, measures them against the untouched input and stores
// a result only when the deviation is acceptable. The getters then hand out copies of that result.
QOR_IMPLEMENT_CLASS(QOROptimiseContinuity, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

// Samples of a p-curve's trace in space, and of a surface's parameter grid for the sliding test.
constexpr int kTraceSamples = 64;
// Intervals per direction, so the grid test visits 13 x 13 points, borders included.
constexpr int kGridSamples = 12;
// Tightenings of the (u, v) tolerance of a p-curve, each by kTightening.
constexpr int kTightenings = 3;
// With three tightenings a p-curve gets up to four attempts, at the starting (u, v) tolerance
// divided by 1, 4, 16 and 64.
constexpr double kTightening = 4.0;

// The support's point at the (u, v) of a 2D form's curve at t.
QORMathPoint OnSupport(const QORSurface& support, const Handle(Geom_BSplineCurve) & curve,
                       double t) {
  // A 2D form is held in 3D B-splines whose x and y are the support's u and v; z is not used.
  const gp_Pnt uv = curve->Value(t);
  return support.EvalPoint(QORSurParam(uv.X(), uv.Y()));
}

// The largest distance in space, at the same parameter, between the traces of two (u, v) forms.
double TraceDeviation(const QORSurface& support, const QORFrFNurbsCurves& before,
                      const QORFrFNurbsCurves& after) {
  double largest = 0.0;
  // Curves are paired by index and compared over the range of the one before, so both forms need
  // the same number of curves with matching parameters.
  for (std::size_t c = 0; c < before.size(); ++c) {
    const double first = before[c]->FirstParameter(), last = before[c]->LastParameter();
    for (int s = 0; s <= kTraceSamples; ++s) {
      const double t = first + (last - first) * s / kTraceSamples;
      largest = std::max(largest, OnSupport(support, before[c], t)
                                      .DistanceTo(OnSupport(support, after[c], t)));
    }
  }
  return largest;
}

// The support's largest speed (the norms of its first derivatives) along a (u, v) form.
double LargestSpeed(const QORSurface& support, const QORFrFNurbsCurves& curves) {
  double largest = 0.0;
  for (const Handle(Geom_BSplineCurve) & curve : curves) {
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    for (int s = 0; s <= kTraceSamples; ++s) {
      const gp_Pnt uv = curve->Value(first + (last - first) * s / kTraceSamples);
      QORMathVector du, dv;
      // Points where the support yields no derivatives are skipped. If that happens everywhere the
      // result stays 0, which RunOnCurve rejects.
      if (support.EvalFirstDerivs(QORSurParam(uv.X(), uv.Y()), du, dv))
        largest = std::max({largest, du.Norm(), dv.Norm()});
    }
  }
  return largest;
}

} // namespace

QOROptimiseContinuity::QOROptimiseContinuity(double tolerance)
    : QOROperator(nullptr, nullptr), _tolerance(tolerance) {}

QOROptimiseContinuity::~QOROptimiseContinuity() = default;

// Any other strategy is refused and leaves the current one in place.
bool QOROptimiseContinuity::Configure(int strategy) {
  if (strategy != kRemovalThenRefit)
    return false;
  _strategy = strategy;
  return true;
}

void QOROptimiseContinuity::SetSupportSurface(QORSurface* support) { _support = support; }

// Matters for surface runs only; RunOnCurve passes fixed flags to the kernel.
void QOROptimiseContinuity::SetKeepSegmentation(int keep) { _keepSegmentation = keep != 0; }

// Each call allocates a new copy that the caller must delete; null while there is no result.
QORFrFNurbsMultiForm* QOROptimiseContinuity::GetResult() const {
  return _resultForm ? new QORFrFNurbsMultiForm(*_resultForm) : nullptr;
}

QORFrFNurbsBipar* QOROptimiseContinuity::GetResultBipar() const {
  return _resultBipar ? new QORFrFNurbsBipar(*_resultBipar) : nullptr;
}

// Gives the deviation as a fraction of the tolerance: 0.005 under a tolerance of 0.01 returns 0.5.
// It is -1 while nothing has been measured, and despite its name it also serves curve runs.
double QOROptimiseContinuity::GetBiparDeviation() const {
  return _deviation < 0.0 ? -1.0 : _deviation / _tolerance;
}

void QOROptimiseContinuity::ClearResults() {
  _resultForm.reset();
  _resultBipar.reset();
  _deviation = -1.0;
  _slid = false;
}

int QOROptimiseContinuity::RunOperator() { return _form ? RunOnCurve() : RunOnSurface(); }

int QOROptimiseContinuity::RunOnCurve() {
  if (!_form || !_form->IsValid())
    return QORRunInvalidInput;
  const QORFrFNurbsCurves& input = QORFrFNurbsKernel::CurvesOf(*_form);
  const QORTolerance& kept = QORFrFNurbsKernel::ToleranceOf(*_form);
  // Only a 2D form with a support is measured in space. Without a support its tolerance applies
  // directly to the form's own coordinates.
  const bool inSpace = _form->GetDimension() == 2 && !_support.IsNull();
  double tolerance = _tolerance;
  int tries = 1;
  if (inSpace) {
    const double speed = LargestSpeed(*_support, input);
    // Written as a negation so that NaN is refused along with zero; the speed is about to be a
    // divisor.
    if (!(speed > 0.0) || !std::isfinite(speed))
      return QORRunInvalidInput;
    // Converts the tolerance in space into one in (u, v): 0.01 at a speed of 50 gives 0.0002. This
    // is a first-order estimate from sampled points, so each attempt is measured again on the
    // support and a tighter value tried if it misses.
    tolerance = _tolerance / speed;
    tries += kTightenings;
  }
  for (int attempt = 0; attempt < tries; ++attempt, tolerance /= kTightening) {
    QORFrFNurbsCurves curves;
    // Every attempt starts again from deep copies of the input, so changes made under a looser
    // tolerance do not carry over and input stays intact for the comparison.
    for (const Handle(Geom_BSplineCurve) & curve : input)
      curves.push_back(Handle(Geom_BSplineCurve)::DownCast(curve->Copy()));
    if (!QORFrFNurbsKernel::RaiseContinuity(curves, tolerance, false, true))
      continue;
    const double deviation = inSpace ? TraceDeviation(*_support, input, curves)
                                     : QORFrFNurbsKernel::Deviation(input, curves);
    // The measure is held against the original tolerance, not the tightened one; the negated form
    // also turns away NaN.
    if (!(deviation <= _tolerance))
      continue;
    _resultForm.reset(QORFrFNurbsKernel::NewMultiForm(_form->GetDimension(), curves, kept));
    if (!_resultForm || !_resultForm->IsValid())
      return QORRunKernelFailure;
    _deviation = deviation;
    return QORRunOk;
  }
  return QORRunToleranceNotReached;
}

int QOROptimiseContinuity::RunOnSurface() {
  if (!_bipar || !_bipar->IsValid())
    return QORRunInvalidInput;
  const Handle(Geom_BSplineSurface)& input = QORFrFNurbsKernel::SurfaceOf(*_bipar);
  Handle(Geom_BSplineSurface) surface = Handle(Geom_BSplineSurface)::DownCast(input->Copy());
  if (!QORFrFNurbsKernel::RaiseContinuity(surface, _tolerance, _keepSegmentation,
                                          !_keepSegmentation))
    return QORRunToleranceNotReached;
  // The minimum can only raise a degree: a 3 x 5 surface with a minimum of 4 becomes 4 x 5.
  // Elevation does not change the shape, and it comes after the continuity step, which therefore
  // works on the original degrees.
  const int degreeU = std::max(surface->UDegree(), _minimumDegree);
  const int degreeV = std::max(surface->VDegree(), _minimumDegree);
  if (degreeU != surface->UDegree() || degreeV != surface->VDegree())
    surface->IncreaseDegree(degreeU, degreeV);
  const double deviation = QORFrFNurbsKernel::Deviation(input, surface);
  if (!(deviation <= _tolerance))
    return QORRunToleranceNotReached;
  double u0, u1, v0, v1;
  input->Bounds(u0, u1, v0, v1);
  // Sliding means that points at the same (u, v) have moved apart by more than the tolerance, even
  // though the deviation measured above was accepted. One such grid point settles it and ends both
  // loops.
  bool slid = false;
  for (int i = 0; i <= kGridSamples && !slid; ++i)
    for (int j = 0; j <= kGridSamples && !slid; ++j) {
      const double u = u0 + (u1 - u0) * i / kGridSamples, v = v0 + (v1 - v0) * j / kGridSamples;
      slid = input->Value(u, v).Distance(surface->Value(u, v)) > _tolerance;
    }
  // Without permission to slide, such a surface is treated as out of tolerance and no result is
  // stored.
  if (slid && !_sliding)
    return QORRunToleranceNotReached;
  _resultBipar.reset(
      QORFrFNurbsKernel::NewBipar(surface, QORFrFNurbsKernel::ToleranceOf(*_bipar)));
  if (!_resultBipar || !_resultBipar->IsValid())
    return QORRunKernelFailure;
  _deviation = deviation;
  _slid = slid;
  return QORRunOk;
}

QOROptimiseContinuity* CreateGlobalMultiFormOptimiseContinuity(const QORFrFNurbsMultiForm* form,
                                                               double tolerance, int level) {
  // !(tolerance > 0) refuses zero, negative and NaN values, and isfinite refuses infinity.
  // GetBiparDeviation relies on this when it divides by the tolerance.
  if (!form || !form->IsValid() || !(tolerance > 0) || !std::isfinite(tolerance))
    return nullptr;
  auto* optimiser = new QOROptimiseContinuity(tolerance);
  // The optimiser owns its copy, so the caller may change or delete form afterwards. A set _form
  // is also what sends RunOperator to the curve branch.
  optimiser->_form = std::make_unique<QORFrFNurbsMultiForm>(*form);
  optimiser->_level = level;
  return optimiser;
}

QOROptimiseContinuity* CreateSlidingBiparOptimiseContinuity(const QORFrFNurbsBipar* bipar,
                                                            int sliding, double tolerance,
                                                            int minimumDegree) {
  // sliding is a strict 0 or 1 switch; any other value gives null instead of counting as true.
  if (!bipar || !bipar->IsValid() || (sliding != 0 && sliding != 1) || !(tolerance > 0) ||
      !std::isfinite(tolerance))
    return nullptr;
  auto* optimiser = new QOROptimiseContinuity(tolerance);
  optimiser->_bipar = std::make_unique<QORFrFNurbsBipar>(*bipar);
  optimiser->_sliding = sliding == 1;
  // Capped at the highest degree the kernel's B-spline surfaces allow, since RunOnSurface passes
  // it on to IncreaseDegree. Small or negative values need no check: the maximum taken there
  // leaves the degrees as they are.
  optimiser->_minimumDegree = std::min(minimumDegree, Geom_BSplineSurface::MaxDegree());
  return optimiser;
}
