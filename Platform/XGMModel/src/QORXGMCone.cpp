// XGM cone.
#include "QORXGMCone.h"

#include "QORCone.h"
#include "QORGeoFactory.h"
#include "QORMath2x2Matrix.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathVector2D.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

// Keeps a cone as exchange data and builds the modeler cone from it, with the linear map between
// the two parametrisations. SetData must succeed first; CreateSurface then prefers the parameter
// box kept by the base class to the cone's own ranges.
QOR_IMPLEMENT_CLASS(QORXGMCone, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMCone::QORXGMCone() = default;
QORXGMCone::~QORXGMCone() = default;

int QORXGMCone::GetType() const { return QORXGMKindCone; }

HRESULT QORXGMCone::SetData(const QORMathPlane& plane, double coneAngle, double ruleStart,
                            double ruleEnd, double angleStart, double angleEnd, double radius) {
  // A radius of 0 is accepted, a zero cone angle is not. The upper bound on the angle is tested
  // only in CreateSurface, which can therefore still fail after S_OK here.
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

HRESULT QORXGMCone::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                  QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  const double cosAngle = std::cos(_coneAngle);
  // Keeps cosAngle above 0, as it is a divisor below.
  if (!(std::fabs(_coneAngle) < QORPIBY2) || !(cosAngle > 0.0))
    return E_FAIL;
  QORMathVector normal = _plane.GetNormal();
  normal.Normalize();
  QORMathVector x = _plane.GetFirstDirection();
  // Works only with a unit normal: normal (0, 0, 1) and first direction (1, 0, 1) leave (1, 0, 0).
  x = x - normal * (x * normal);
  x.Normalize();
  const QORMathAxis frame(_plane.GetOrigin(), x, normal ^ x, normal);
  double uRange[2] = {_angles[0], _angles[1]};
  double rules[2] = {_rule[0], _rule[1]};
  double heights[2] = {0.0, 0.0};
  // The box gives v as a height along the axis, while the cone takes lengths along its rule: with
  // cosAngle 0.5, heights 0 to 10 become rules 0 to 20.
  if (SUCCEEDED(GetParamExtents(uRange, heights))) {
    rules[0] = heights[0] / cosAngle;
    rules[1] = heights[1] / cosAngle;
  } else {
    uRange[0] = _angles[0];
    uRange[1] = _angles[1];
  }
  QORCone* cone = container->CreateCone(frame, _radius, QORPIBY2 - _coneAngle, uRange[0],
                                        uRange[1], rules[0], rules[1]);
  if (!cone)
    return E_FAIL;
  surface = cone;
  // Read from the finished cone, so the map follows its creation; v gets the same 1 / cosAngle
  // factor as the limits.
  toModeler = QORMathTransformation2D(QORMath2x2Matrix(cone->GetMediumRadius(), 1.0 / cosAngle),
                                      QORMathVector2D(0.0, 0.0));
  return S_OK;
}
