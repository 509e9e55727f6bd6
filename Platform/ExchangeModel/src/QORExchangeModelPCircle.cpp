// A p-circle of the exchange model: a circle in (u, v).
#include "QORExchangeModelPCircle.h"

#include "QORExchangeInterfaceIds.h"
#include "QORMathConstants.h"

#include <cmath>

// Evaluates a circle in the parameter plane of a surface, with the angle in radians as its
// parameter and one anticlockwise turn from the +u side as its natural range. SetCircle has to
// succeed before Evaluate or GetCircleData gives a result.
QOR_IMPLEMENT_CLASS(QORExchangeModelPCircle, QORClassPlain, QORExchangeModelPCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelPCircle::SetCircle(const QORMathPoint2D& centre, double radius) {
  // A NaN radius fails the negated comparison, while an infinite one passes it and needs the
  // separate finiteness test. Nothing is stored until all tests have passed.
  if (!std::isfinite(centre.GetU()) || !std::isfinite(centre.GetV()) || !(radius > 0.0) ||
      !std::isfinite(radius))
    return false;
  _centre = centre;
  _radius = radius;
  return true;
}

bool QORExchangeModelPCircle::Evaluate(double t, int order, QORMathVector2D* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(t))
    return false;
  const double c = std::cos(t), s = std::sin(t);
  d[0] = QORMathVector2D(_centre.GetU() + _radius * c, _centre.GetV() + _radius * s);
  // Each derivative turns the radius vector by a quarter: at t = 0 with radius 2 the point is
  // centre + (2, 0), d[1] is (0, 2) and d[2] is (-2, 0).
  if (order >= 1)
    d[1] = QORMathVector2D(-_radius * s, _radius * c);
  if (order >= 2)
    d[2] = QORMathVector2D(-_radius * c, -_radius * s);
  return true;
}

const IID& QORExchangeModelPCircle::TypedInterface() const { return IID_QORIExchangePCircle; }

bool QORExchangeModelPCircle::NaturalRange(double& start, double& end) const {
  start = 0.0;
  end = QOR2PI;
  return true;
}

HRESULT QORExchangeModelPCircle::GetCircleData(double* centre, double* radius) {
  if (!centre || !radius)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _centre.GetCoord(centre);
  *radius = _radius;
  return S_OK;
}
