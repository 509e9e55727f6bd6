// A vertex of the exchange model.
#include "QORExchangeModelVertex.h"

#include <cmath>

// Holds one finite point, which GetPoint refuses to give until SetPoint has succeeded.
QOR_IMPLEMENT_CLASS(QORExchangeModelVertex, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelVertex::SetPoint(const QORMathPoint& point) {
  // A refused point leaves the previous one, and its flag, as they were.
  if (!std::isfinite(point.GetX()) || !std::isfinite(point.GetY()) || !std::isfinite(point.GetZ()))
    return false;
  _point = point;
  _hasPoint = true;
  return true;
}

HRESULT QORExchangeModelVertex::GetPoint(double* point) {
  if (!point || !_hasPoint)
    return E_FAIL;
  _point.GetCoord(point);
  return S_OK;
}
