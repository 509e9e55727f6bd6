// Curve view of the exchange geometry model.
#include "QORXGMCurve.h"

#include "QORCurve.h"
#include "QORXGMData.h"

// Keeps an optional pair of end points for a curve element and builds the list-returning
// CreateCurves on top of the CreateCurve of the concrete kind.
QOR_IMPLEMENT_CLASS(QORXGMCurve, QORClassPlain, QORXGMElement, QORNullLateType, "XGMModel")

QORXGMCurve::QORXGMCurve() = default;
QORXGMCurve::~QORXGMCurve() = default;

// Both points are checked before either is stored, so a refused call leaves the earlier pair as it
// was.
HRESULT QORXGMCurve::SetEndPoints(const QORMathPoint& start, const QORMathPoint& end) {
  if (!QORXGMIsFinite(start) || !QORXGMIsFinite(end))
    return E_INVALIDARG;
  _start = start;
  _end = end;
  _hasEndPoints = true;
  return S_OK;
}

HRESULT QORXGMCurve::GetEndPoints(QORMathPoint& start, QORMathPoint& end) const {
  if (!_hasEndPoints)
    return E_FAIL;
  start = _start;
  end = _end;
  return S_OK;
}

HRESULT QORXGMCurve::CreateCurves(QORListPtr<QORCurve>& curves, int, int) {
  if (!GetGeoFactory())
    return E_FAIL;
  QORCurve* curve = nullptr;
  HRESULT rc = CreateCurve(GetGeoFactory(), curve);
  if (FAILED(rc))
    return rc;
  // Reached only on success, so a failed creation leaves the caller's list unchanged.
  curves.Append(curve);
  return S_OK;
}
