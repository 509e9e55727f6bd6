// XGM offset surface.
#include "QORXGMOffsetSurface.h"

#include "QORGeoFactory.h"
#include "QORProcOffsetSurface.h"
#include "QORXGMKinds.h"

#include <cmath>

// Describes a surface at a constant distance from another exchange surface. CreateSurface first
// has the basis make its own modeler surface, then builds the offset on top of it. The basis
// pointer also tells whether SetOffsetData has succeeded, so there is no separate flag.
QOR_IMPLEMENT_CLASS(QORXGMOffsetSurface, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMOffsetSurface::QORXGMOffsetSurface() = default;
QORXGMOffsetSurface::~QORXGMOffsetSurface() = default;

int QORXGMOffsetSurface::GetType() const { return QORXGMKindOffsetSurface; }

HRESULT QORXGMOffsetSurface::SetOffsetData(QORXGMSurface* basis, double offset) {
  // The offset may be zero or negative; just infinities and NaN are refused.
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

HRESULT QORXGMOffsetSurface::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                           QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (_basis.IsNull())
    return E_FAIL;
  QORSurface* basis = nullptr;
  // The basis fills toModeler, and the offset surface passes that map on unchanged. It may
  // therefore be written even when the offset fails afterwards, so callers should read it only on
  // success.
  const HRESULT made = _basis->CreateSurface(container, basis, toModeler);
  // An error code of the basis is handed on; success without a surface becomes E_FAIL.
  if (FAILED(made) || !basis)
    return FAILED(made) ? made : E_FAIL;
  surface = container->CreateProcOffsetSurface(basis, _offset);
  if (surface)
    return S_OK;
  // Without an offset the basis made for it goes again.
  container->Remove(basis);
  return E_FAIL;
}
