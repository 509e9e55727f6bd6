// A straight line of the exchange model.
#include "QORExchangeModelLine.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"

#include <cmath>

// Holds a line as an origin and a normalized direction, so the parameter t is the signed distance
// from the origin. SetLine must succeed before evaluation, projection or GetLineData give an
// answer; SetFromPoints goes through it and then sets the range that Project clamps to.
QOR_IMPLEMENT_CLASS(QORExchangeModelLine, QORClassPlain, QORExchangeModelCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelLine::SetLine(const QORMathPoint& origin, const QORMathVector& direction) {
  const QORMathVector o(origin.GetX(), origin.GetY(), origin.GetZ());
  QORMathVector d = direction;
  if (!QORExchangeModelNumerics::IsFinite(o) || !QORExchangeModelNumerics::IsFinite(d) ||
      !d.Normalize())
    return false;
  _origin = origin;
  _direction = d;
  _valid = true;
  return true;
}

bool QORExchangeModelLine::SetFromPoints(const QORMathPoint& a, const QORMathPoint& b) {
  const double length = a.DistanceTo(b);
  // Written as !(length > 0.0) so that a NaN length is refused along with coincident points, which
  // give no direction.
  if (!(length > 0.0) || !std::isfinite(length) || !SetLine(a, b - a))
    return false;
  return SetRange(0.0, length);
}

bool QORExchangeModelLine::Evaluate(double t, int order, QORMathVector* d) const {
  if (!_valid || !d || order < 0 || order > 2 || std::isnan(t))
    return false;
  d[0] = QORMathVector(_origin.GetX(), _origin.GetY(), _origin.GetZ()) + _direction * t;
  if (order >= 1)
    d[1] = _direction;
  if (order >= 2)
    d[2] = QORMathVector();
  return true;
}

const IID& QORExchangeModelLine::TypedInterface() const { return IID_QORIExchangeLine; }

bool QORExchangeModelLine::Project(const QORMathPoint& point, double& t) const {
  double start = 0.0, end = 0.0;
  if (!_valid || !GetRange(start, end))
    return false;
  // With a unit direction the dot product is the parameter of the perpendicular's foot: for origin
  // (0, 0, 0), direction x and range 0 to 5, the point (7, 2, 0) gives s = 7, clamped to 5.
  const double s = (point - _origin) * _direction;
  if (std::isnan(s))
    return false;
  t = s < start ? start : (s > end ? end : s);
  return true;
}

HRESULT QORExchangeModelLine::GetLineData(double* origin, double* direction) {
  if (!origin || !direction)
    return E_INVALIDARG;
  if (!_valid)
    return E_FAIL;
  _origin.GetCoord(origin);
  _direction.GetCoord(direction);
  return S_OK;
}
