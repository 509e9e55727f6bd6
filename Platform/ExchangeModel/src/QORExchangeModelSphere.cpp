// A sphere of the exchange model.
#include "QORExchangeModelSphere.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelRevolvedSurface.h"
#include "QORMathConstants.h"

#include <cmath>

// Evaluates a sphere as a torus of major radius 0, with u as the angle about the frame's z axis
// and v as the latitude. SetSphere stores a checked frame and radius; evaluation and the data
// getters fail while IsValid does not hold.
QOR_IMPLEMENT_CLASS(QORExchangeModelSphere, QORClassPlain, QORExchangeModelSurface, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelSphere::SetSphere(const QORMathPoint& centre, const QORMathVector& axis,
                                       const QORMathVector& reference, double radius) {
  if (!(radius > 0.0) || !std::isfinite(radius))
    return false;
  // Built in a local frame first, so a failed Set leaves the stored sphere unchanged.
  QORExchangeModelFrame frame;
  if (!frame.Set(centre, axis, reference))
    return false;
  _frame = frame;
  _radius = radius;
  return true;
}

bool QORExchangeModelSphere::Evaluate(double u, double v, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(u) || std::isnan(v))
    return false;
  // The torus of major radius 0.
  QORExchangeModelRevolvedSurface::EvaluateTorus(_frame, 0.0, _radius, u, v, order, d);
  return true;
}

const IID& QORExchangeModelSphere::TypedInterface() const { return IID_QORIExchangeSphere; }

void QORExchangeModelSphere::NaturalRange(double low[2], double high[2]) const {
  low[0] = 0.0;
  high[0] = QOR2PI;
  // The latitude stops at the poles, where the radius r cos v falls to 0 and all u give one point;
  // going further would cover the sphere a second time.
  low[1] = -QORPIBY2;
  high[1] = QORPIBY2;
}

HRESULT QORExchangeModelSphere::GetSphereData(double* centre, double* radius, double* axis,
                                              QORBaseUnknown_var) {
  if (!centre || !radius || !axis)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(centre);
  *radius = _radius;
  _frame.z.GetCoord(axis);
  return S_OK;
}

HRESULT QORExchangeModelSphere::GetSphereInfo(double* referenceDirection) {
  if (!referenceDirection)
    return E_INVALIDARG;
  // The withheld flag makes this query fail even on a valid sphere, while GetSphereData still
  // answers.
  if (!IsValid() || (GetWithheld() & QORExchangeModelWithholdReference))
    return E_FAIL;
  _frame.x.GetCoord(referenceDirection);
  return S_OK;
}
