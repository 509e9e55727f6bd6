// XGM sphere.
#include "QORXGMSphere.h"

#include "QORGeoFactory.h"
#include "QORMath2x2Matrix.h"
#include "QORMathConstants.h"
#include "QORMathVector2D.h"
#include "QORSphere.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

// Describes a patch of a sphere by an axis, a radius and ranges of longitude and latitude. SetData
// checks and keeps them in radians. CreateSurface uses these ranges, or the extents held by the
// base class when they were set, and returns the map from angles to the modeler's parameters.
// SetData has to succeed before GetData or CreateSurface.
QOR_IMPLEMENT_CLASS(QORXGMSphere, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

namespace {
// Latitudes computed as +-pi/2 may round just past the poles.
constexpr double kPoleTolerance = 1e-12;

// The tolerance is relative, so an angle may pass a pole by about 1.57e-12 radians.
bool IsLatitude(double angle) { return std::fabs(angle) <= QORPIBY2 * (1.0 + kPoleTolerance); }
} // namespace

QORXGMSphere::QORXGMSphere() = default;
QORXGMSphere::~QORXGMSphere() = default;

int QORXGMSphere::GetType() const { return QORXGMKindSphere; }

HRESULT QORXGMSphere::SetData(const QORMathAxis& axis, double meridianStart, double meridianEnd,
                              double parallelStart, double parallelEnd, double radius) {
  // The meridian angles are tested as an arc, the parallels as a range that must also lie between
  // the poles. Testing that the radius is finite also keeps out NaN, which radius <= 0.0 would let
  // pass.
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

HRESULT QORXGMSphere::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                    QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  double uRange[2] = {_meridians[0], _meridians[1]};
  double vRange[2] = {_parallels[0], _parallels[1]};
  // Extents from SetParamExtents take the place of the stored angles. When there are none, the
  // angles of SetData are used.
  if (FAILED(GetParamExtents(uRange, vRange))) {
    uRange[0] = _meridians[0];
    uRange[1] = _meridians[1];
    vRange[0] = _parallels[0];
    vRange[1] = _parallels[1];
  }
  surface = container->CreateSphere(_axis, _radius, uRange[0], uRange[1], vRange[0], vRange[1]);
  if (!surface)
    return E_FAIL;
  // The modeler's parameters are the arc lengths of both angles.
  toModeler =
      QORMathTransformation2D(QORMath2x2Matrix(_radius, _radius), QORMathVector2D(0.0, 0.0));
  return S_OK;
}
