// XGM tabulated cylinder.
#include "QORXGMTabulatedCylinder.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORTabulatedCylinder.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

// Describes a surface swept by moving a directrix curve along a direction. SetData keeps the
// curve, the direction and a range, and CreateSurface makes the modeler curve first because the
// cylinder is built on it. A null directrix marks an object without data, for which GetData and
// CreateSurface both fail.
QOR_IMPLEMENT_CLASS(QORXGMTabulatedCylinder, QORClassPlain, QORXGMSurface, QORNullLateType,
                    "XGMModel")

QORXGMTabulatedCylinder::QORXGMTabulatedCylinder() = default;
QORXGMTabulatedCylinder::~QORXGMTabulatedCylinder() = default;

int QORXGMTabulatedCylinder::GetType() const { return QORXGMKindTabulatedCylinder; }

HRESULT QORXGMTabulatedCylinder::SetData(QORXGMCurve* directrix, const QORMathVector& direction,
                                         double start, double end) {
  // A zero direction would sweep no surface. Other lengths are accepted and the vector is stored
  // without normalizing it.
  if (!directrix || !QORXGMIsFinite(direction) || direction.Norm() == 0.0 ||
      !QORXGMIsUsableRange(start, end))
    return E_INVALIDARG;
  _directrix = directrix;
  _direction = direction;
  _range[0] = start;
  _range[1] = end;
  return S_OK;
}

HRESULT QORXGMTabulatedCylinder::GetData(QORXGMCurve_var& directrix, QORMathVector& direction,
                                         double& start, double& end) const {
  if (_directrix.IsNull())
    return E_FAIL;
  directrix = _directrix;
  direction = _direction;
  start = _range[0];
  end = _range[1];
  return S_OK;
}

HRESULT QORXGMTabulatedCylinder::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                               QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (_directrix.IsNull())
    return E_FAIL;
  QORCurve* directrix = nullptr;
  // The directrix's own error code is not passed on: both a failure and a missing curve are
  // reported as E_FAIL.
  if (FAILED(_directrix->CreateCurve(container, directrix)) || !directrix)
    return E_FAIL;
  surface = container->CreateTabulatedCylinder(directrix, _direction, _range[0], _range[1]);
  if (!surface)
    return E_FAIL;
  // Written after the cylinder exists, so a failed call leaves the caller's map unchanged.
  toModeler = QORMathTransformation2D();
  return S_OK;
}
