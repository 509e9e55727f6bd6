// XGM cylinder.
#include "QORXGMCylinder.h"

#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMCylinder, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMCylinder::QORXGMCylinder() = default;
QORXGMCylinder::~QORXGMCylinder() = default;

int QORXGMCylinder::GetType() const { return QORXGMKindCylinder; }

HRESULT QORXGMCylinder::SetData(const QORMathPlane& plane, double height, double angleStart,
                                double angleEnd, double radius) {
  if (!QORXGMIsUsable(plane) || !std::isfinite(height) || height <= 0.0 ||
      !QORXGMIsUsableArc(angleStart, angleEnd) || !std::isfinite(radius) || radius <= 0.0)
    return E_INVALIDARG;
  _plane = plane;
  _height = height;
  _angleStart = angleStart;
  _angleEnd = angleEnd;
  _radius = radius;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMCylinder::GetData(QORMathPlane& plane, double& height, double& angleStart,
                                double& angleEnd, double& radius) const {
  if (!_filled)
    return E_FAIL;
  plane = _plane;
  height = _height;
  angleStart = _angleStart;
  angleEnd = _angleEnd;
  radius = _radius;
  return S_OK;
}
