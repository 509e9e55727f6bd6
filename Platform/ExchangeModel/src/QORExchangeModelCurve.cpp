// Base of the 3D curve kinds of the exchange model: evaluation, range and QORIExchangeCurve.
#include "QORExchangeModelCurve.h"

#include "QORExchangeModelNumerics.h"

#include <cmath>

// Gives the curve kinds their common services on top of two things a kind supplies, Evaluate and
// optionally NaturalRange. GetRange settles the parameter interval, and Project searches that
// interval for the parameter nearest to a point. What the interface reports about the ends is
// steered separately by the _reported state, which can replace the range with other extents, with
// bare end points or with nothing. That state does not influence evaluation or projection.
QOR_IMPLEMENT_CLASS(QORExchangeModelCurve, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

namespace {
// Newton steps that polish the nearest-parameter search on (C - P) . C' = 0.
constexpr int kNewtonSteps = 6;

using QORExchangeModelNumerics::SquareDistanceAt;
} // namespace

// By default a kind has no range of its own, so GetRange fails until SetRange has succeeded.
bool QORExchangeModelCurve::NaturalRange(double&, double&) const { return false; }

bool QORExchangeModelCurve::AcceptsRange(double, double) const { return true; }

bool QORExchangeModelCurve::SetRange(double start, double end) {
  // AcceptsRange lets a curve kind turn down an interval that is well formed but unsuitable for
  // it; a refused interval leaves the old range in place.
  if (!QORExchangeModelParamRange::IsInterval(start, end) || !AcceptsRange(start, end))
    return false;
  _range.Set(start, end);
  return true;
}

bool QORExchangeModelCurve::GetRange(double& start, double& end) const {
  // A range that was set wins; the natural one is asked for only when there is none.
  return _range.Get(start, end) || NaturalRange(start, end);
}

bool QORExchangeModelCurve::PointAt(double t, QORMathPoint& point) const {
  QORMathVector d[1];
  if (!Evaluate(t, 0, d))
    return false;
  point.SetCoord(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  return true;
}

bool QORExchangeModelCurve::Project(const QORMathPoint& point, double& t) const {
  double start = 0.0, end = 0.0;
  if (!GetRange(start, end))
    return false;
  const QORMathVector p(point.GetX(), point.GetY(), point.GetZ());
  if (!QORExchangeModelNumerics::IsFinite(p))
    return false;
  double x = 0.0;
  // This search supplies the starting value for Newton, which by itself could settle on a farther
  // stationary point. The ok flag carries evaluation failures out of the distance function.
  if (!QORExchangeModelNumerics::NearestParameter(
          [&](double s, bool& ok) { return SquareDistanceAt(*this, s, p, ok); }, start, end, x))
    return false;
  // Newton on g(t) = (C(t) - P) . C'(t), kept inside the range; a step that does not bring the
  // point nearer is dropped.
  for (int i = 0; i < kNewtonSteps; ++i) {
    QORMathVector d[3];
    if (!Evaluate(x, 2, d))
      break;
    const QORMathVector r = d[0] - p;
    const double g = r * d[1];
    // This is the derivative of g, C' . C' + (C - P) . C''. For the line C(t) = (t, 0, 0), P = (3,
    // 4, 0) and x = 1, g is -2 and dg is 1, so the step lands on 3, the exact foot point.
    const double dg = d[1] * d[1] + r * d[2];
    // A zero or NaN slope would make the division useless, so the best parameter so far is kept.
    if (!(std::fabs(dg) > 0.0))
      break;
    double next = x - g / dg;
    // The step is clamped to the range, so the nearest point may be an end of the curve.
    next = next < start ? start : (next > end ? end : next);
    bool okNext = true, okCur = true;
    if (SquareDistanceAt(*this, next, p, okNext) > SquareDistanceAt(*this, x, p, okCur) ||
        !okNext || !okCur)
      break;
    x = next;
  }
  t = x;
  return true;
}

bool QORExchangeModelCurve::SetReportedExtents(double start, double end) {
  return _reported.SetExtents(start, end);
}

bool QORExchangeModelCurve::SetReportedEndPoints(const QORMathPoint& start,
                                                 const QORMathPoint& end) {
  const double a[3] = {start.GetX(), start.GetY(), start.GetZ()};
  const double b[3] = {end.GetX(), end.GetY(), end.GetZ()};
  return _reported.SetEndPoints(a, b, 3);
}

HRESULT QORExchangeModelCurve::GetEndPoints(double* start, double* end) {
  if (!start || !end)
    return E_INVALIDARG;
  double t0 = 0.0, t1 = 0.0;
  // Stored end points are returned without evaluating the curve; the other two reporting cases
  // only choose the parameters t0 and t1, which are evaluated below.
  switch (_reported.GetReport()) {
  case QORExchangeModelLimitsReport::None:
    return E_FAIL;
  case QORExchangeModelLimitsReport::EndPoints:
    _reported.GetEndPoints(start, end);
    return S_OK;
  case QORExchangeModelLimitsReport::Extents:
    _reported.GetExtents(t0, t1);
    break;
  case QORExchangeModelLimitsReport::Range:
    if (!GetRange(t0, t1))
      return E_FAIL;
    break;
  }
  QORMathVector a[1], b[1];
  // Both ends are evaluated before either is written, so a failure leaves the caller's arrays
  // untouched.
  if (!Evaluate(t0, 0, a) || !Evaluate(t1, 0, b))
    return E_FAIL;
  QORExchangeModelNumerics::Write(a[0], start);
  QORExchangeModelNumerics::Write(b[0], end);
  return S_OK;
}

HRESULT QORExchangeModelCurve::GetParamExtents(double* start, double* end) {
  if (!start || !end)
    return E_INVALIDARG;
  double t0 = 0.0, t1 = 0.0;
  switch (_reported.GetReport()) {
  case QORExchangeModelLimitsReport::None:
    return E_FAIL;
  case QORExchangeModelLimitsReport::EndPoints:
    // End points alone carry no parameters, and this code differs from E_FAIL so that a caller can
    // tell the two cases apart.
    return E_NOINTERFACE;
  case QORExchangeModelLimitsReport::Extents:
    _reported.GetExtents(*start, *end);
    return S_OK;
  case QORExchangeModelLimitsReport::Range:
    break;
  }
  if (!GetRange(t0, t1))
    return E_FAIL;
  *start = t0;
  *end = t1;
  return S_OK;
}

HRESULT QORExchangeModelCurve::GetParamAtPoint(int count, const double* points, double* params) {
  if (count < 0 || (count > 0 && (!points || !params)))
    return E_INVALIDARG;
  for (int i = 0; i < count; ++i) {
    double t = 0.0;
    // A point that cannot be projected ends the call, with the parameters of the earlier points
    // already written.
    if (!Project(QORMathPoint(points[3 * i], points[3 * i + 1], points[3 * i + 2]), t))
      return E_FAIL;
    params[i] = t;
  }
  return S_OK;
}

HRESULT QORExchangeModelCurve::GetCurveType(IID* type) {
  if (!type)
    return E_INVALIDARG;
  *type = TypedInterface();
  return S_OK;
}
