// A circular cone of the exchange model.
#include "QORExchangeModelCone.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelRevolvedSurface.h"
#include "QORMathConstants.h"

#include <cmath>

// Holds a cone as a frame, a radius at v = 0 and a half angle, and evaluates it on demand. SetCone
// checks its input before storing it, and Evaluate and the data getters refuse to work until
// IsValid holds. Evaluate finds the radius at parameter v and leaves the rest to EvaluateCone. The
// getters read the same frame, so the reported data match the evaluated surface.
QOR_IMPLEMENT_CLASS(QORExchangeModelCone, QORClassPlain, QORExchangeModelSurface, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelCone::SetCone(const QORMathPoint& origin, const QORMathVector& axis,
                                   const QORMathVector& reference, double radius,
                                   double halfAngle) {
  // The tests are negated so that NaN fails them too. A half angle strictly between 0 and a
  // quarter turn keeps its tangent positive and finite, which NaturalRange needs for its division.
  // Radius 0 is allowed and puts the apex at v = 0.
  if (!(radius >= 0.0) || !std::isfinite(radius) || !(halfAngle > 0.0) || !(halfAngle < QORPIBY2))
    return false;
  QORExchangeModelFrame frame;
  if (!frame.Set(origin, axis, reference))
    return false;
  // Members are written only once the frame has been accepted, so a failed call leaves the
  // previous cone intact.
  _frame = frame;
  _radius = radius;
  _halfAngle = halfAngle;
  return true;
}

bool QORExchangeModelCone::Evaluate(double u, double v, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(u) || std::isnan(v))
    return false;
  const double k = std::tan(_halfAngle);
  const double rho = _radius + v * k;
  // At the apex the derivative along u vanishes, so derivatives are refused there, while order 0
  // still yields the point.
  if (order >= 1 && rho == 0.0)
    return false;
  QORExchangeModelRevolvedSurface::EvaluateCone(_frame, rho, k, u, v, order, d);
  return true;
}

const IID& QORExchangeModelCone::TypedInterface() const { return IID_QORIExchangeCone; }

void QORExchangeModelCone::NaturalRange(double low[2], double high[2]) const {
  QORExchangeModelSurface::NaturalRange(low, high);
  low[0] = 0.0;
  high[0] = QOR2PI;
  // The lower v limit is the apex, where the radius reaches 0: radius 10 with a half angle of 45
  // degrees gives -10, since 10 + (-10) * 1 = 0.
  if (IsValid())
    low[1] = -_radius / std::tan(_halfAngle);
}

HRESULT QORExchangeModelCone::GetConeData(double* origin, double* axis, double* radius,
                                          double* halfAngle, int* expanding, double* startAngle,
                                          double* endAngle, QORBaseUnknown_var) {
  if (!origin || !axis || !radius || !halfAngle || !expanding || !startAngle || !endAngle)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(origin);
  _frame.z.GetCoord(axis);
  *radius = _radius;
  *halfAngle = _halfAngle;
  *expanding = 1;
  double low[2], high[2];
  // Index 0 is the angular parameter u; the v limits are fetched as well but not reported.
  GetRange(low, high);
  *startAngle = low[0];
  *endAngle = high[0];
  return S_OK;
}

HRESULT QORExchangeModelCone::IsAxisDirect(int* direct) {
  if (!direct)
    return E_INVALIDARG;
  *direct = 1;
  return S_OK;
}

HRESULT QORExchangeModelCone::GetAllConeData(double* origin, double* axis, double* radius,
                                             double* halfAngle, int* expanding, double* startAngle,
                                             double* endAngle, QORBaseUnknown_var face,
                                             double* referenceDirection) {
  if (!referenceDirection)
    return E_INVALIDARG;
  HRESULT hr = GetConeData(origin, axis, radius, halfAngle, expanding, startAngle, endAngle, face);
  if (FAILED(hr))
    return hr;
  // A withheld reference comes back as a zero vector with S_OK here, whereas GetReferenceDirection
  // fails for it.
  if (GetWithheld() & QORExchangeModelWithholdReference)
    referenceDirection[0] = referenceDirection[1] = referenceDirection[2] = 0.0;
  else
    _frame.x.GetCoord(referenceDirection);
  return S_OK;
}

HRESULT QORExchangeModelCone::GetReferenceDirection(double* direction) {
  if (!direction)
    return E_INVALIDARG;
  if (!IsValid() || (GetWithheld() & QORExchangeModelWithholdReference))
    return E_FAIL;
  _frame.x.GetCoord(direction);
  return S_OK;
}
