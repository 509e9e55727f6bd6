// XGM circle.
#include "QORXGMCircle.h"

#include "QORCircle.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

// Keeps a circular arc as a plane, two angles and a radius, and turns it into a modeler curve on
// request. SetCircle checks all its arguments before it stores one, so a refused call leaves an
// earlier arc intact; the getter and CreateCurve answer E_FAIL until a fill has succeeded.
QOR_IMPLEMENT_CLASS(QORXGMCircle, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMCircle::QORXGMCircle() = default;
QORXGMCircle::~QORXGMCircle() = default;

int QORXGMCircle::GetType() const { return QORXGMKindCircle; }

HRESULT QORXGMCircle::SetCircle(const QORMathPlane& plane, double startAngle, double endAngle,
                                double radius) {
  // The finiteness test is needed beside the sign test: a NaN radius compares false with <= 0.0
  // and would pass it.
  if (!QORXGMIsUsable(plane) || !QORXGMIsUsableArc(startAngle, endAngle) ||
      !std::isfinite(radius) || radius <= 0.0)
    return E_INVALIDARG;
  _plane = plane;
  _startAngle = startAngle;
  _endAngle = endAngle;
  _radius = radius;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMCircle::GetCircle(QORMathPlane& plane, double& startAngle, double& endAngle,
                                double& radius) const {
  if (!_filled)
    return E_FAIL;
  plane = _plane;
  startAngle = _startAngle;
  endAngle = _endAngle;
  radius = _radius;
  return S_OK;
}

HRESULT QORXGMCircle::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  // The container raises its refusal of an arc (a radius below its resolution, say).
  curve = QORXGMNullOnRefusal<QORCurve>(
      [&] { return container->CreateCircle(_radius, _plane, _startAngle, _endAngle); });
  return curve ? S_OK : E_FAIL;
}
