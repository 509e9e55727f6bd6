// XGM intersection curve.
#include "QORXGMIntersectionCurve.h"

#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORXGMIntersectionCurve, QORClassPlain, QORXGMCurve, QORNullLateType,
                    "XGMModel")

namespace {
bool AreUsablePoints(const QORListVal<QORMathPoint>& points) {
  if (points.Size() < 2)
    return false;
  for (int i = 1; i <= points.Size(); ++i)
    if (!QORXGMIsFinite(points[i]))
      return false;
  return true;
}
} // namespace

QORXGMIntersectionCurve::QORXGMIntersectionCurve() = default;
QORXGMIntersectionCurve::~QORXGMIntersectionCurve() = default;

int QORXGMIntersectionCurve::GetType() const { return QORXGMKindIntersectionCurve; }

HRESULT QORXGMIntersectionCurve::Initialize(QORGeoFactory* container, QORXGMSurface* surface1,
                                            QORXGMSurface* surface2,
                                            const QORListVal<QORMathPoint>& points, double value1,
                                            double value2, int flagCode) {
  if (!std::isfinite(value1) || !std::isfinite(value2))
    return E_INVALIDARG;
  HRESULT rc = Keep(container, surface1, surface2, points);
  if (FAILED(rc))
    return rc;
  _parameters.RemoveAll();
  _value1 = value1;
  _value2 = value2;
  _flagCode = flagCode;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::InitializeWithParameters(QORGeoFactory* container,
                                                          QORXGMSurface* surface1,
                                                          QORXGMSurface* surface2,
                                                          const QORListVal<QORMathPoint>& points,
                                                          const QORListVal<double>& parameters) {
  if (parameters.Size() < 1)
    return E_INVALIDARG;
  for (int i = 1; i <= parameters.Size(); ++i)
    if (!std::isfinite(parameters[i]))
      return E_INVALIDARG;
  HRESULT rc = Keep(container, surface1, surface2, points);
  if (FAILED(rc))
    return rc;
  _parameters = parameters;
  _value1 = 0.0;
  _value2 = 0.0;
  _flagCode = 0;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::Keep(QORGeoFactory* container, QORXGMSurface* surface1,
                                      QORXGMSurface* surface2,
                                      const QORListVal<QORMathPoint>& points) {
  if (!container || !surface1 || !surface2 || !AreUsablePoints(points))
    return E_INVALIDARG;
  _container = container;
  _surfaces[0] = surface1;
  _surfaces[1] = surface2;
  _points = points;
  _filled = true;
  return S_OK;
}

QORXGMSurface* QORXGMIntersectionCurve::GetSurface(int which) const {
  if (which != 1 && which != 2)
    return nullptr;
  return _surfaces[which - 1].Ptr();
}

HRESULT QORXGMIntersectionCurve::SetVertexTolerance(int which, double tolerance) {
  if ((which != 1 && which != 2) || !std::isfinite(tolerance) || tolerance < 0.0)
    return E_INVALIDARG;
  _tolerances[which - 1] = tolerance;
  _hasTolerance[which - 1] = true;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::GetVertexTolerance(int which, double& tolerance) const {
  if (which != 1 && which != 2)
    return E_INVALIDARG;
  if (!_hasTolerance[which - 1])
    return E_FAIL;
  tolerance = _tolerances[which - 1];
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::GetBlendBoundIndex(int& index) const {
  index = _blendBoundIndex;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::SetBlendBoundIndex(int index) {
  _blendBoundIndex = index;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::CreateCurve(QORGeoFactory*, QORCurve*& curve) {
  curve = nullptr;
  return E_NOTIMPL;
}

HRESULT QORXGMIntersectionCurve::CreateCurves(QORListPtr<QORCurve>&, int, int) { return E_NOTIMPL; }
