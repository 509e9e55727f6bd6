// Surface view of the exchange geometry model.
#include "QORXGMSurface.h"

#include "QORXGMData.h"

// Holds what the exchange surfaces share: the modeler surfaces stored as their result, a
// description of that result, and optional parameter extents. The result list and its description
// are tied together, so SetResultInfo belongs after the surfaces are stored. The extents are read
// back by derived classes such as the sphere, the torus and the NURBS surface when they create
// their geometry.
QOR_IMPLEMENT_CLASS(QORXGMSurface, QORClassPlain, QORXGMElement, QORNullLateType, "XGMModel")

QORXGMSurface::QORXGMSurface() = default;
QORXGMSurface::~QORXGMSurface() = default;

HRESULT QORXGMSurface::ResultSurfaces(int mode, QORListPtrQORSurface& surfaces) {
  if (mode == QORXGMReadResults) {
    // Reading appends to the caller's list and does not empty it first.
    for (const QORSurface_var& result : _results)
      surfaces.Append(result.Ptr());
    return S_OK;
  }
  if (mode != QORXGMStoreResults)
    return E_INVALIDARG;
  std::vector<QORSurface_var> kept;
  kept.reserve(static_cast<std::size_t>(surfaces.Size()));
  for (int i = 1; i <= surfaces.Size(); ++i) {
    // The list counts from 1. One null entry refuses the whole list, and as the entries gather in
    // a local vector, the results stored before remain.
    if (!surfaces[i])
      return E_INVALIDARG;
    kept.emplace_back(surfaces[i]);
  }
  // The new list replaces the old one, so storing an empty list clears the results.
  _results.swap(kept);
  // Counts given for the surfaces stored before must not vouch for these.
  _hasResultInfo = false;
  return S_OK;
}

HRESULT QORXGMSurface::SetResultInfo(int nbU, int nbV, QORBoolean closedU, QORBoolean closedV) {
  if (nbU < 1 || nbV < 1)
    return E_INVALIDARG;
  _nbU = nbU;
  _nbV = nbV;
  _closedU = closedU;
  _closedV = closedV;
  _hasResultInfo = true;
  return S_OK;
}

HRESULT QORXGMSurface::GetResultInfo(int& nbU, int& nbV, QORBoolean& closedU,
                                     QORBoolean& closedV) const {
  if (!_hasResultInfo)
    return E_FAIL;
  nbU = _nbU;
  nbV = _nbV;
  closedU = _closedU;
  closedV = _closedV;
  return S_OK;
}

HRESULT QORXGMSurface::SetParamExtents(const double uRange[2], const double vRange[2]) {
  // Array parameters are plain pointers in C++, so null has to be tested before the ends are read.
  if (!uRange || !vRange || !QORXGMIsUsableRange(uRange[0], uRange[1]) ||
      !QORXGMIsUsableRange(vRange[0], vRange[1]))
    return E_INVALIDARG;
  for (int i = 0; i < 2; ++i) {
    _uRange[i] = uRange[i];
    _vRange[i] = vRange[i];
  }
  _hasExtents = true;
  return S_OK;
}

HRESULT QORXGMSurface::GetParamExtents(double uRange[2], double vRange[2]) const {
  if (!uRange || !vRange)
    return E_INVALIDARG;
  // On failure the caller's arrays are left as they were.
  if (!_hasExtents)
    return E_FAIL;
  for (int i = 0; i < 2; ++i) {
    uRange[i] = _uRange[i];
    vRange[i] = _vRange[i];
  }
  return S_OK;
}

HRESULT QORXGMSurface::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                     QORMathTransformation2D&) {
  surface = nullptr;
  // A fallback for surfaces that do not override this: a valid container gives E_NOTIMPL, and
  // toModeler is not touched.
  return container ? E_NOTIMPL : E_INVALIDARG;
}
