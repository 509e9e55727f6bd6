// XGM curve on a surface.
#include "QORXGMSPCurve.h"

#include "QORXGMKinds.h"

// Wraps a p-curve as a curve on a surface: SetPCurve keeps it, and CreateCurve leaves the work to
// it, so the outcome is the p-curve's trace in space.
QOR_IMPLEMENT_CLASS(QORXGMSPCurve, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMSPCurve::QORXGMSPCurve() = default;
QORXGMSPCurve::~QORXGMSPCurve() = default;

int QORXGMSPCurve::GetType() const { return QORXGMKindSPCurve; }

HRESULT QORXGMSPCurve::SetPCurve(QORXGMPCurve* pcurve) {
  if (!pcurve)
    return E_INVALIDARG;
  _pcurve = pcurve;
  return S_OK;
}

HRESULT QORXGMSPCurve::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (_pcurve.IsNull())
    return E_FAIL;
  return _pcurve->CreateCurve(container, curve);
}
