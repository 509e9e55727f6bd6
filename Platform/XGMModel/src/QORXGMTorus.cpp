// XGM torus.
#include "QORXGMTorus.h"

#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMTorus, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMTorus::QORXGMTorus() = default;
QORXGMTorus::~QORXGMTorus() = default;

int QORXGMTorus::GetType() const { return QORXGMKindTorus; }

HRESULT QORXGMTorus::SetData(QORGeoFactory* container, const QORMathPlane& plane,
                             double majorRadius, double minorRadius, double uStart, double uEnd,
                             double vStart, double vEnd) {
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
