// XGM cylinder.
#include "QORXGMCylinder.h"

#include "QORCylinder.h"
#include "QORGeoFactory.h"
#include "QORMathAxis.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

// Holds a cylinder as a plane, a height, an angle range and a radius, and makes a modeler cylinder
// from them. SetData must succeed once before GetData or CreateSurface, which both give E_FAIL
// until then. CreateSurface derives an orthonormal frame from the plane and returns a parameter
// transformation along with the surface.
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

HRESULT QORXGMCylinder::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                      QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  QORMathVector normal = _plane.GetNormal();
  normal.Normalize();
  QORMathVector x = _plane.GetFirstDirection();
  // Taking out the part along the normal makes x perpendicular to it even if the plane's direction
  // is not. With normal (0,0,1) and x (1,0,0), y below becomes (0,1,0), a right-handed frame.
  x = x - normal * (x * normal);
  x.Normalize();
  const QORMathVector y = normal ^ x;
  double uRange[2] = {_angleStart, _angleEnd}, vRange[2] = {0.0, _height};
  // The extents may have been partly overwritten by a failed call, so all four go back to the
  // element's own range.
  if (FAILED(GetParamExtents(uRange, vRange))) {
    uRange[0] = _angleStart;
    uRange[1] = _angleEnd;
    vRange[0] = 0.0;
    vRange[1] = _height;
  }
  // The height range (v) goes in before the angle range (u).
  surface = container->CreateCylinder(QORMathAxis(_plane.GetOrigin(), x, y, normal), _radius,
                                      vRange[0], vRange[1], uRange[0], uRange[1]);
  if (!surface)
    return E_FAIL;
  // The angle is paired with the radius, giving arc length, and the height with 1: for radius 5,
  // an angle of 2 corresponds to 10.
  toModeler = QORMathTransformation2D(QORMath2x2Matrix(_radius, 1.0), QORMathVector2D(0.0, 0.0));
  return S_OK;
}
