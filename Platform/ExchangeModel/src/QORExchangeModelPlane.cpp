// A plane of the exchange model.
#include "QORExchangeModelPlane.h"

#include "QORExchangeInterfaceIds.h"

#include <cmath>

// Evaluates a plane from a frame, with u and v as distances along its x and y axes and z as its
// normal. SetPlane must have succeeded once before evaluation or GetPlaneData works.
QOR_IMPLEMENT_CLASS(QORExchangeModelPlane, QORClassPlain, QORExchangeModelSurface, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelPlane::SetPlane(const QORMathPoint& origin, const QORMathVector& normal,
                                     const QORMathVector& reference) {
  if (!_frame.Set(origin, normal, reference))
    return false;
  _valid = true;
  return true;
}

bool QORExchangeModelPlane::Evaluate(double u, double v, int order, QORMathVector* d) const {
  if (!_valid || !d || order < 0 || order > 2 || std::isnan(u) || std::isnan(v))
    return false;
  d[0] = _frame.At(u, v, 0.0);
  // Results follow the surface layout: the point, the two first derivatives, then the three second
  // ones, so an order of 2 needs room for six vectors.
  if (order >= 1) {
    d[1] = _frame.x;
    d[2] = _frame.y;
  }
  if (order >= 2)
    d[3] = d[4] = d[5] = QORMathVector();
  return true;
}

const IID& QORExchangeModelPlane::TypedInterface() const { return IID_QORIExchangePlane; }

// The last argument is not read; the answer comes from the stored frame alone.
HRESULT QORExchangeModelPlane::GetPlaneData(double* origin, double* normal, QORBaseUnknown_var) {
  if (!origin || !normal)
    return E_INVALIDARG;
  if (!_valid)
    return E_FAIL;
  _frame.origin.GetCoord(origin);
  _frame.z.GetCoord(normal);
  return S_OK;
}
