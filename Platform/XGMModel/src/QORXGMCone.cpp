// XGM cone.
#include "QORXGMCone.h"

#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMCone, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMCone::QORXGMCone() = default;
QORXGMCone::~QORXGMCone() = default;

int QORXGMCone::GetType() const { return QORXGMKindCone; }

HRESULT QORXGMCone::SetData(const QORMathPlane& plane, double coneAngle, double ruleStart,
                            double ruleEnd, double angleStart, double angleEnd, double radius) {
  if (!QORXGMIsUsable(plane) || !std::isfinite(coneAngle) || coneAngle == 0.0 ||
      !QORXGMIsUsableRange(ruleStart, ruleEnd) || !QORXGMIsUsableArc(angleStart, angleEnd) ||
      !std::isfinite(radius) || radius < 0.0)
    return E_INVALIDARG;
  _plane = plane;
  _coneAngle = coneAngle;
  _rule[0] = ruleStart;
  _rule[1] = ruleEnd;
  _angles[0] = angleStart;
  _angles[1] = angleEnd;
  _radius = radius;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMCone::GetData(QORMathPlane& plane, double& coneAngle, double& ruleStart,
                            double& ruleEnd, double& angleStart, double& angleEnd,
                            double& radius) const {
  if (!_filled)
    return E_FAIL;
  plane = _plane;
  coneAngle = _coneAngle;
  ruleStart = _rule[0];
  ruleEnd = _rule[1];
  angleStart = _angles[0];
  angleEnd = _angles[1];
  radius = _radius;
  return S_OK;
}
