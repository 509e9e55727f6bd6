// An ellipse of the exchange model.
#include "QORExchangeModelEllipse.h"

#include "QORExchangeInterfaceIds.h"
#include "QORMathConstants.h"

#include <cmath>

// Keeps an ellipse as a local frame with two radii and evaluates it as centre + major cos t along
// x + minor sin t along y, with t in radians over one turn. SetEllipse stores nothing until its
// checks have passed, and both Evaluate and GetEllipseData refuse to answer while IsValid is
// false.
QOR_IMPLEMENT_CLASS(QORExchangeModelEllipse, QORClassPlain, QORExchangeModelCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelEllipse::SetEllipse(const QORMathPoint& centre, const QORMathVector& normal,
                                         const QORMathVector& majorDirection, double majorRadius,
                                         double minorRadius) {
  // A finite major radius bounds the minor one too, and the negated comparisons also reject NaN.
  // Equal radii pass, so a circle is accepted.
  if (!std::isfinite(majorRadius) || !(minorRadius > 0.0) || !(majorRadius >= minorRadius))
    return false;
  // Built aside, so that a refused frame leaves the earlier ellipse whole.
  QORExchangeModelFrame frame;
  if (!frame.Set(centre, normal, majorDirection))
    return false;
  _frame = frame;
  _major = majorRadius;
  _minor = minorRadius;
  return true;
}

bool QORExchangeModelEllipse::Evaluate(double t, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(t))
    return false;
  const double c = std::cos(t), s = std::sin(t);
  d[0] = _frame.At(_major * c, _minor * s, 0.0);
  // With radii 2 and 1 at t = pi/2, d[1] is -2 along x and d[2] is -1 along y.
  if (order >= 1)
    d[1] = _frame.x * (-_major * s) + _frame.y * (_minor * c);
  if (order >= 2)
    d[2] = _frame.x * (-_major * c) + _frame.y * (-_minor * s);
  return true;
}

const IID& QORExchangeModelEllipse::TypedInterface() const { return IID_QORIExchangeEllipse; }

bool QORExchangeModelEllipse::NaturalRange(double& start, double& end) const {
  start = 0.0;
  end = QOR2PI;
  return true;
}

HRESULT QORExchangeModelEllipse::GetEllipseData(double* centre, double* majorDirection,
                                                double* minorDirection, double* majorRadius,
                                                double* minorRadius) {
  if (!centre || !majorDirection || !minorDirection || !majorRadius || !minorRadius)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(centre);
  _frame.x.GetCoord(majorDirection);
  _frame.y.GetCoord(minorDirection);
  *majorRadius = _major;
  *minorRadius = _minor;
  return S_OK;
}

HRESULT QORExchangeModelEllipse::GetEllipseSecondData(double*, double*) { return E_NOINTERFACE; }
