// A free point of the exchange model.
#include "QORExchangeModelPoint.h"

#include <cmath>

// Holds one 3D point, which SetPoint replaces only when all three coordinates are finite, so a
// refused call keeps the former position.
QOR_IMPLEMENT_CLASS(QORExchangeModelPoint, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelPoint::SetPoint(const QORMathPoint& point) {
  if (!std::isfinite(point.GetX()) || !std::isfinite(point.GetY()) || !std::isfinite(point.GetZ()))
    return false;
  _point = point;
  return true;
}

HRESULT QORExchangeModelPoint::GetPointData(double* point) {
  if (!point)
    return E_INVALIDARG;
  _point.GetCoord(point);
  return S_OK;
}
