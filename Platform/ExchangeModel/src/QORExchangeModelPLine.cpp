// A p-line of the exchange model: a straight line in (u, v).
#include "QORExchangeModelPLine.h"

#include "QORExchangeInterfaceIds.h"

#include <algorithm>
#include <cmath>

// Evaluates a straight line in (u, v) whose direction is kept at unit length, so the parameter
// measures distance from the stored point. SetLine gives the line without setting a range, while
// SetFromPoints also limits it to the segment between its two points.
QOR_IMPLEMENT_CLASS(QORExchangeModelPLine, QORClassPlain, QORExchangeModelPCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelPLine::SetLine(const QORMathPoint2D& point, const QORMathVector2D& direction) {
  QORMathVector2D d = direction;
  // Normalizing fails for a direction without length; the finiteness of the squared norm also
  // rejects components so large that squaring them overflows.
  if (!std::isfinite(point.GetU()) || !std::isfinite(point.GetV()) ||
      !std::isfinite(d.SquareNorm()) || !d.Normalize())
    return false;
  _point = point;
  _direction = d;
  _valid = true;
  return true;
}

bool QORExchangeModelPLine::SetFromPoints(const QORMathPoint2D& a, const QORMathPoint2D& b) {
  // The distance becomes the end of the range because the direction is a unit vector: from (1, 1)
  // to (4, 5) the length is 5, the direction (0.6, 0.8), and t = 5 lands on the second point.
  // Coincident points are refused.
  const double length = (b - a).Norm();
  if (!(length > 0.0) || !std::isfinite(length) || !SetLine(a, b - a))
    return false;
  return SetRange(0.0, length);
}

bool QORExchangeModelPLine::Evaluate(double t, int order, QORMathVector2D* d) const {
  if (!_valid || !d || order < 0 || order > 2 || std::isnan(t))
    return false;
  d[0] = QORMathVector2D(_point.GetU(), _point.GetV()) + _direction * t;
  if (order >= 1)
    d[1] = _direction;
  if (order >= 2)
    d[2] = QORMathVector2D();
  return true;
}

const IID& QORExchangeModelPLine::TypedInterface() const { return IID_QORIExchangePLine; }

// A line has its extremes at its ends, so two evaluations give the exact box in place of the
// sampled one, in either order of start and end.
bool QORExchangeModelPLine::ParamBox(double start, double end, double low[2],
                                     double high[2]) const {
  QORMathPoint2D a, b;
  if (!low || !high || !UVAt(start, a) || !UVAt(end, b))
    return false;
  low[0] = std::min(a.GetU(), b.GetU());
  low[1] = std::min(a.GetV(), b.GetV());
  high[0] = std::max(a.GetU(), b.GetU());
  high[1] = std::max(a.GetV(), b.GetV());
  return true;
}

HRESULT QORExchangeModelPLine::GetLineData(double* point, double* direction) {
  if (!point || !direction)
    return E_INVALIDARG;
  if (!_valid)
    return E_FAIL;
  _point.GetCoord(point);
  _direction.GetCoord(direction);
  return S_OK;
}
