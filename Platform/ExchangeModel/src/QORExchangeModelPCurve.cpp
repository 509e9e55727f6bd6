// Base of the p-curve kinds of the exchange model: a curve in the (u, v) space of a surface.
#include "QORExchangeModelPCurve.h"

#include "QORExchangeModelNumerics.h"
#include "QORExchangeModelSurface.h"
#include "QORIExchangeSurface.h"

#include <algorithm>
#include <cmath>

// Supplies what the curve kinds in (u, v) share: range handling, end points, bounding boxes,
// nearest parameters and the lift to 3D through the support surface. Everything geometric goes
// through the virtual Evaluate of the derived kind, mostly by way of UVAt. A range that was set
// takes precedence over the natural one, and a separate limits report decides how the two limit
// queries answer.
QOR_IMPLEMENT_CLASS(QORExchangeModelPCurve, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

namespace {
// Samples of the default parameter box (the ends are always included).
constexpr int kBoxSamples = 64;

using QORExchangeModelNumerics::SquareDistanceAt;
} // namespace

QORExchangeModelPCurve::QORExchangeModelPCurve() = default;

// The support is a raw pointer with a counted reference, so the reference taken in SetSupport is
// given back here.
QORExchangeModelPCurve::~QORExchangeModelPCurve() {
  if (_support)
    _support->Release();
}

void QORExchangeModelPCurve::SetSupport(QORExchangeModelSurface* surface) {
  // The new surface is referenced before the old one is released: when both are the same object,
  // releasing first could drop its last reference. Null detaches the support.
  if (surface)
    surface->AddRef();
  if (_support)
    _support->Release();
  _support = surface;
}

// By default a curve has no range of its own, so GetRange fails until SetRange succeeds; bounded
// kinds override this.
bool QORExchangeModelPCurve::NaturalRange(double&, double&) const { return false; }

// Hook for kinds that must restrict the ranges SetRange may store; the default adds no limit to
// the interval test.
bool QORExchangeModelPCurve::AcceptsRange(double, double) const { return true; }

bool QORExchangeModelPCurve::SetRange(double start, double end) {
  if (!QORExchangeModelParamRange::IsInterval(start, end) || !AcceptsRange(start, end))
    return false;
  _range.Set(start, end);
  return true;
}

bool QORExchangeModelPCurve::GetRange(double& start, double& end) const {
  return _range.Get(start, end) || NaturalRange(start, end);
}

bool QORExchangeModelPCurve::UVAt(double t, QORMathPoint2D& uv) const {
  QORMathVector2D d[1];
  if (!Evaluate(t, 0, d))
    return false;
  uv.SetCoord(d[0].GetX(), d[0].GetY());
  return true;
}

// Maps t to (u, v) and then asks the support for the 3D point, so it fails without a support even
// when the curve itself evaluates.
bool QORExchangeModelPCurve::PointAt(double t, QORMathPoint& point) const {
  QORMathPoint2D uv;
  if (!_support || !UVAt(t, uv))
    return false;
  return _support->PointAt(uv.GetU(), uv.GetV(), point);
}

bool QORExchangeModelPCurve::ParamBox(double start, double end, double low[2],
                                      double high[2]) const {
  if (!low || !high)
    return false;
  // Takes 65 evenly spaced samples, both ends included, so the box encloses the samples and an
  // extremum between two of them can lie slightly outside. Kinds with an exact answer override
  // this.
  for (int i = 0; i <= kBoxSamples; ++i) {
    QORMathPoint2D uv;
    if (!UVAt(start + (end - start) * i / kBoxSamples, uv))
      return false;
    const double c[2] = {uv.GetU(), uv.GetV()};
    for (int k = 0; k < 2; ++k) {
      // The first sample initializes both corners, so the caller need not preset them.
      low[k] = i == 0 ? c[k] : std::min(low[k], c[k]);
      high[k] = i == 0 ? c[k] : std::max(high[k], c[k]);
    }
  }
  return true;
}

bool QORExchangeModelPCurve::SetReportedExtents(double start, double end) {
  return _reported.SetExtents(start, end);
}

bool QORExchangeModelPCurve::SetReportedEndPoints(const QORMathPoint2D& start,
                                                  const QORMathPoint2D& end) {
  const double a[2] = {start.GetX(), start.GetY()}, b[2] = {end.GetX(), end.GetY()};
  return _reported.SetEndPoints(a, b, 2);
}

HRESULT QORExchangeModelPCurve::GetEndPoints(double* start, double* end) {
  if (!start || !end)
    return E_INVALIDARG;
  double t0 = 0.0, t1 = 0.0;
  // The report chooses the source: stored end points are returned as they are, reported extents
  // are evaluated on the curve even if they differ from its range, and otherwise the range is
  // evaluated.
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
  QORMathPoint2D a, b;
  if (!UVAt(t0, a) || !UVAt(t1, b))
    return E_FAIL;
  a.GetCoord(start);
  b.GetCoord(end);
  return S_OK;
}

HRESULT QORExchangeModelPCurve::GetPParamExtents(double* start, double* end) {
  if (!start || !end)
    return E_INVALIDARG;
  double t0 = 0.0, t1 = 0.0;
  switch (_reported.GetReport()) {
  case QORExchangeModelLimitsReport::None:
    return E_FAIL;
  case QORExchangeModelLimitsReport::EndPoints:
    // When end points alone are reported there are no parameters to give, and this code differs
    // from the E_FAIL of a curve without limits.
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

HRESULT QORExchangeModelPCurve::GetPParamAtPoint(int count, const double* uv, double* params) {
  // The coordinates are read as u, v pairs, so uv holds 2 * count values. A count of zero succeeds
  // even with null arrays and without a range.
  if (count < 0 || (count > 0 && (!uv || !params)))
    return E_INVALIDARG;
  double start = 0.0, end = 0.0;
  if (count > 0 && !GetRange(start, end))
    return E_FAIL;
  for (int i = 0; i < count; ++i) {
    const QORMathVector2D p(uv[2 * i], uv[2 * i + 1]);
    if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY()))
      return E_FAIL;
    double t = 0.0;
    // Searches the squared distance within the curve's range, so a point beyond an end is matched
    // inside that range. A failure at one point ends the call, with the parameters of earlier
    // points already written.
    if (!QORExchangeModelNumerics::NearestParameter(
            [&](double x, bool& ok) { return SquareDistanceAt(*this, x, p, ok); }, start, end, t))
      return E_FAIL;
    params[i] = t;
  }
  return S_OK;
}

HRESULT QORExchangeModelPCurve::GetPCurveType(IID* type) {
  if (!type)
    return E_INVALIDARG;
  *type = TypedInterface();
  return S_OK;
}

QORIExchangeSurface_var QORExchangeModelPCurve::GetSupport() {
  return QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_support));
}
