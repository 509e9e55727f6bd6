// XGM offset surface.
#include "QORXGMOffsetSurface.h"

#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMOffsetSurface, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMOffsetSurface::QORXGMOffsetSurface() = default;
QORXGMOffsetSurface::~QORXGMOffsetSurface() = default;

int QORXGMOffsetSurface::GetType() const { return QORXGMKindOffsetSurface; }

HRESULT QORXGMOffsetSurface::SetOffsetData(QORXGMSurface* basis, double offset) {
  if (!basis || !std::isfinite(offset))
    return E_INVALIDARG;
  _basis = basis;
  _offset = offset;
  return S_OK;
}

HRESULT QORXGMOffsetSurface::GetOffsetData(QORXGMSurface_var& basis, double& offset) const {
  if (_basis.IsNull())
    return E_FAIL;
  basis = _basis;
  offset = _offset;
  return S_OK;
}
