// XGM torus.
#include "QORXGMTorus.h"

#include "QORGeoFactory.h"
#include "QORMath2x2Matrix.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathVector2D.h"
#include "QORTorus.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

// Describes a patch of a torus by a plane, two radii and two angle ranges, and makes the modeler
// torus from it. The major radius may be negative; CreateSurface then rewrites the patch for a
// positive radius and puts the same change into the parameter map. Depending on the radii, it
// creates a regular or a degenerated torus. SetData has to succeed first.
QOR_IMPLEMENT_CLASS(QORXGMTorus, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMTorus::QORXGMTorus() = default;
QORXGMTorus::~QORXGMTorus() = default;

int QORXGMTorus::GetType() const { return QORXGMKindTorus; }

HRESULT QORXGMTorus::SetData(QORGeoFactory* container, const QORMathPlane& plane,
                             double majorRadius, double minorRadius, double uStart, double uEnd,
                             double vStart, double vEnd) {
  // The minor radius must be positive, while the major one needs only to be finite, since its sign
  // has a meaning in CreateSurface.
  if (!QORXGMIsUsable(plane) || !std::isfinite(majorRadius) || !std::isfinite(minorRadius) ||
      minorRadius <= 0.0 || !QORXGMIsUsableArc(uStart, uEnd) || !QORXGMIsUsableArc(vStart, vEnd))
    return E_INVALIDARG;
  _dataContainer = container;
  _plane = plane;
  _majorRadius = majorRadius;
  _minorRadius = minorRadius;
  _u[0] = uStart;
  _u[1] = uEnd;
  _v[0] = vStart;
  _v[1] = vEnd;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMTorus::GetData(QORMathPlane& plane, double& majorRadius, double& minorRadius,
                             double& uStart, double& uEnd, double& vStart, double& vEnd) const {
  if (!_filled)
    return E_FAIL;
  plane = _plane;
  majorRadius = _majorRadius;
  minorRadius = _minorRadius;
  uStart = _u[0];
  uEnd = _u[1];
  vStart = _v[0];
  vEnd = _v[1];
  return S_OK;
}

HRESULT QORXGMTorus::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                   QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  QORMathVector normal = _plane.GetNormal();
  normal.Normalize();
  QORMathVector x = _plane.GetFirstDirection();
  // Takes out the part of the first direction along the normal, so that the frame is orthogonal.
  // The cross product normal ^ x then completes a right-handed frame.
  x = x - normal * (x * normal);
  x.Normalize();
  const QORMathAxis frame(_plane.GetOrigin(), x, normal ^ x, normal);
  double uRange[2] = {_u[0], _u[1]};
  double vRange[2] = {_v[0], _v[1]};
  // The extents are in the exchange's angles like the stored ones, so they have to be chosen
  // before the ranges are turned below.
  if (FAILED(GetParamExtents(uRange, vRange))) {
    uRange[0] = _u[0];
    uRange[1] = _u[1];
    vRange[0] = _v[0];
    vRange[1] = _v[1];
  }
  // A negative major radius is the torus of |R| at (u + pi, pi - v).
  const bool turned = _majorRadius < 0.0;
  const double major = std::fabs(_majorRadius);
  if (turned) {
    // The start of v is saved because the next lines overwrite it. Since pi - v runs backwards,
    // the two ends also trade places: v from 0 to pi/2 becomes pi/2 to pi, and u from 0 to 1
    // becomes pi to pi + 1.
    const double v0 = vRange[0];
    uRange[0] += QORPI;
    uRange[1] += QORPI;
    vRange[0] = QORPI - vRange[1];
    vRange[1] = QORPI - v0;
  }
  // Radii 3 and 1 leave a hole of radius 2 and give a regular torus. With 1 and 3 the tube crosses
  // the axis, and the sign of the major radius picks the part: apple for 1, lemon for -1.
  if (major - _minorRadius > container->GetResolution())
    surface = container->CreateTorus(frame, major, uRange[0], uRange[1], _minorRadius, vRange[0],
                                     vRange[1]);
  else
    surface = container->CreateDegeneratedTorus(frame, major, uRange[0], uRange[1], _minorRadius,
                                                turned ? QORTorusLemon : QORTorusApple);
  if (!surface)
    return E_FAIL;
  // The map scales angles to arc lengths and includes the turn. For radii -5 and 2 it takes (u, v)
  // to (5 (u + pi), 2 (pi - v)), so (0, 0) lands at about (15.71, 6.28).
  toModeler = turned ? QORMathTransformation2D(QORMath2x2Matrix(major, -_minorRadius),
                                               QORMathVector2D(QORPI * major, QORPI * _minorRadius))
                     : QORMathTransformation2D(QORMath2x2Matrix(major, _minorRadius),
                                               QORMathVector2D(0.0, 0.0));
  return S_OK;
}
