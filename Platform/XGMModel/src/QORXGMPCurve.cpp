// P-curve view of the exchange geometry model.
#include "QORXGMPCurve.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"

QOR_IMPLEMENT_CLASS(QORXGMPCurve, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMPCurve::QORXGMPCurve() = default;
QORXGMPCurve::~QORXGMPCurve() = default;

HRESULT QORXGMPCurve::SetSupportSurface(QORXGMSurface* support) {
  if (!support)
    return E_INVALIDARG;
  _support = support;
  return S_OK;
}

HRESULT QORXGMPCurve::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!IsFilled() || _support.IsNull())
    return E_FAIL;
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  HRESULT rc = _support->CreateSurface(container, surface, toModeler);
  if (FAILED(rc))
    return rc;
  rc = CreatePCurve(container, surface, toModeler, curve);
  if (SUCCEEDED(rc) && curve)
    return S_OK;
  // A support made for a p-curve the container refused is of no use to anyone.
  container->Remove(surface);
  curve = nullptr;
  return FAILED(rc) ? rc : E_FAIL;
}
