// XGM sphere.
#include "QORXGMSphere.h"

#include "QORMathConstants.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMSphere, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

namespace {
// Latitudes computed as +-pi/2 may round just past the poles.
constexpr double kPoleTolerance = 1e-12;

bool IsLatitude(double angle) { return std::fabs(angle) <= QORPIBY2 * (1.0 + kPoleTolerance); }
} // namespace

QORXGMSphere::QORXGMSphere() = default;
QORXGMSphere::~QORXGMSphere() = default;

int QORXGMSphere::GetType() const { return QORXGMKindSphere; }

HRESULT QORXGMSphere::SetData(const QORMathAxis& axis, double meridianStart, double meridianEnd,
                              double parallelStart, double parallelEnd, double radius) {
  if (!QORXGMIsUsable(axis) || !QORXGMIsUsableArc(meridianStart, meridianEnd) ||
      !QORXGMIsUsableRange(parallelStart, parallelEnd) || !IsLatitude(parallelStart) ||
      !IsLatitude(parallelEnd) || !std::isfinite(radius) || radius <= 0.0)
    return E_INVALIDARG;
  _axis = axis;
  _meridians[0] = meridianStart;
  _meridians[1] = meridianEnd;
  _parallels[0] = parallelStart;
  _parallels[1] = parallelEnd;
  _radius = radius;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMSphere::GetData(QORMathAxis& axis, double& meridianStart, double& meridianEnd,
                              double& parallelStart, double& parallelEnd, double& radius) const {
  if (!_filled)
    return E_FAIL;
  axis = _axis;
  meridianStart = _meridians[0];
  meridianEnd = _meridians[1];
  parallelStart = _parallels[0];
  parallelEnd = _parallels[1];
  radius = _radius;
  return S_OK;
}
