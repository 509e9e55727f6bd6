// A p-ellipse of the exchange model: an ellipse in (u, v).
#include "QORExchangeModelPEllipse.h"

#include "QORExchangeInterfaceIds.h"
#include "QORMathConstants.h"

#include <cmath>

// Evaluates an ellipse in (u, v) from a centre, a unit major direction and two radii, over one
// full turn. SetEllipse normalizes the direction and checks the radii; the minor direction is not
// stored but derived at each evaluation.
QOR_IMPLEMENT_CLASS(QORExchangeModelPEllipse, QORClassPlain, QORExchangeModelPCurve,
                    QORNullLateType, "ExchangeModel")

bool QORExchangeModelPEllipse::SetEllipse(const QORMathPoint2D& centre,
                                          const QORMathVector2D& majorDirection, double majorRadius,
                                          double minorRadius) {
  QORMathVector2D e = majorDirection;
  // A minor radius above zero and no larger than a finite major radius is itself finite and makes
  // the major one positive, so no further tests are needed. Equal radii are accepted. The
  // direction is normalized in a local copy, so a refused call changes nothing.
  if (!std::isfinite(centre.GetU()) || !std::isfinite(centre.GetV()) ||
      !std::isfinite(e.SquareNorm()) || !e.Normalize() || !std::isfinite(majorRadius) ||
      !(minorRadius > 0.0) || !(majorRadius >= minorRadius))
    return false;
  _centre = centre;
  _major = e;
  _a = majorRadius;
  _minor = minorRadius;
  return true;
}

bool QORExchangeModelPEllipse::Evaluate(double t, int order, QORMathVector2D* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(t))
    return false;
  // The major direction turned a quarter anticlockwise, for instance (1, 0) to (0, 1); this fixes
  // the sense in which t runs.
  const QORMathVector2D e2(-_major.GetY(), _major.GetX());
  const double c = std::cos(t), s = std::sin(t);
  // The parameter is the eccentric angle, not the polar one: with radii 4 and 2 along the axes, t
  // = pi/4 gives about (2.83, 1.41) from the centre, whose polar angle is near 27 degrees.
  d[0] = QORMathVector2D(_centre.GetU(), _centre.GetV()) + _major * (_a * c) + e2 * (_minor * s);
  if (order >= 1)
    d[1] = _major * (-_a * s) + e2 * (_minor * c);
  if (order >= 2)
    d[2] = _major * (-_a * c) + e2 * (-_minor * s);
  return true;
}

const IID& QORExchangeModelPEllipse::TypedInterface() const { return IID_QORIExchangePEllipse; }

bool QORExchangeModelPEllipse::NaturalRange(double& start, double& end) const {
  start = 0.0;
  end = QOR2PI;
  return true;
}

HRESULT QORExchangeModelPEllipse::GetPEllipseData(double* centre, double* majorDirection,
                                                  double* majorRadius, double* minorRadius) {
  if (!centre || !majorDirection || !majorRadius || !minorRadius)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _centre.GetCoord(centre);
  _major.GetCoord(majorDirection);
  *majorRadius = _a;
  *minorRadius = _minor;
  return S_OK;
}

HRESULT QORExchangeModelPEllipse::GetPEllipseSecondData(double*, double*) { return E_NOINTERFACE; }
