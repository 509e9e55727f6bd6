// XGM blend surface.
#include "QORXGMBlendSurface.h"

#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMBlendSurface, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMBlendSurface::QORXGMBlendSurface() = default;
QORXGMBlendSurface::~QORXGMBlendSurface() = default;

int QORXGMBlendSurface::GetType() const { return QORXGMKindBlendSurface; }

HRESULT QORXGMBlendSurface::SetSupportsAndSpine(QORXGMCurve* spine, QORXGMSurface* support1,
                                                QORXGMSurface* support2) {
  if (!spine || !support1 || !support2)
    return E_INVALIDARG;
  _spine = spine;
  _supports[0] = support1;
  _supports[1] = support2;
  return S_OK;
}

HRESULT QORXGMBlendSurface::SetOrientations(int orientation1, int orientation2) {
  _orientations[0] = orientation1;
  _orientations[1] = orientation2;
  _hasOrientations = true;
  return S_OK;
}

HRESULT QORXGMBlendSurface::SetRadius(double radius) {
  if (!std::isfinite(radius) || radius < 0.0)
    return E_INVALIDARG;
  _radius = radius;
  _hasRadius = true;
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetSupports(QORXGMSurface_var& support1,
                                        QORXGMSurface_var& support2) const {
  if (_supports[0].IsNull())
    return E_FAIL;
  support1 = _supports[0];
  support2 = _supports[1];
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetSpine(QORXGMCurve_var& spine) const {
  if (_spine.IsNull())
    return E_FAIL;
  spine = _spine;
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetOrientations(int& orientation1, int& orientation2) const {
  if (!_hasOrientations)
    return E_FAIL;
  orientation1 = _orientations[0];
  orientation2 = _orientations[1];
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetRadius(double& radius) const {
  if (!_hasRadius)
    return E_FAIL;
  radius = _radius;
  return S_OK;
}

HRESULT QORXGMBlendSurface::ComputeC2Surfaces(QORListPtrQORSurface&, int& nbU, int& nbV, int,
                                              void*) {
  nbU = 0;
  nbV = 0;
  return E_NOTIMPL;
}

int QORXGMBlendSurface::IsClosedU() const { return 0; }
