// A circular cylinder of the exchange model.
#include "QORExchangeModelCylinder.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelRevolvedSurface.h"
#include "QORMathConstants.h"

#include <cmath>

// Holds a cylinder as a frame and a radius, and evaluates it with the same routine as the cone.
// SetCylinder checks its input before storing it, and evaluation and the data getters depend on
// IsValid. The interface getters report the frame's origin, z axis and x axis directly.
QOR_IMPLEMENT_CLASS(QORExchangeModelCylinder, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

bool QORExchangeModelCylinder::SetCylinder(const QORMathPoint& origin, const QORMathVector& axis,
                                           const QORMathVector& reference, double radius) {
  // Unlike a cone, a cylinder may not have radius 0. Writing the test negated also rejects NaN,
  // and the second test rejects infinity.
  if (!(radius > 0.0) || !std::isfinite(radius))
    return false;
  QORExchangeModelFrame frame;
  if (!frame.Set(origin, axis, reference))
    return false;
  // The frame is built in a local first, so a rejected axis or reference leaves the existing
  // cylinder unchanged.
  _frame = frame;
  _radius = radius;
  return true;
}

bool QORExchangeModelCylinder::Evaluate(double u, double v, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(u) || std::isnan(v))
    return false;
  // The cone of slope 0.
  QORExchangeModelRevolvedSurface::EvaluateCone(_frame, _radius, 0.0, u, v, order, d);
  return true;
}

const IID& QORExchangeModelCylinder::TypedInterface() const { return IID_QORIExchangeCylinder; }

void QORExchangeModelCylinder::NaturalRange(double low[2], double high[2]) const {
  // The base fills in both directions first; only u is then narrowed to one full turn, and v keeps
  // the base limits because a cylinder has no apex to stop at.
  QORExchangeModelSurface::NaturalRange(low, high);
  low[0] = 0.0;
  high[0] = QOR2PI;
}

HRESULT QORExchangeModelCylinder::GetCylinderData(double* origin, double* axis, double* radius,
                                                  QORBaseUnknown_var) {
  if (!origin || !axis || !radius)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(origin);
  _frame.z.GetCoord(axis);
  *radius = _radius;
  return S_OK;
}

HRESULT QORExchangeModelCylinder::GetReferenceDirection(double* direction) {
  if (!direction)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.x.GetCoord(direction);
  return S_OK;
}
