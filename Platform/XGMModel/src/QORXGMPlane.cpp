// XGM plane.
#include "QORXGMPlane.h"

#include "QORMath2x2Matrix.h"
#include "QORMathPlane.h"
#include "QORPlane.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

QOR_IMPLEMENT_CLASS(QORXGMPlane, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

namespace {
// Directions whose angle has a sine below this are parallel: the second one made orthogonal to
// the first would be rounding noise.
constexpr double kParallelSine = 1e-12;
} // namespace

QORXGMPlane::QORXGMPlane() = default;
QORXGMPlane::~QORXGMPlane() = default;

int QORXGMPlane::GetType() const { return QORXGMKindPlane; }

HRESULT QORXGMPlane::SetDataFromNormal(const QORMathPoint& origin, const QORMathVector& normal) {
  if (!QORXGMIsFinite(origin) || !QORXGMIsFinite(normal) || normal.Norm() == 0.0)
    return E_INVALIDARG;
  const QORMathPlane plane(origin, normal);
  _origin = origin;
  _t1 = plane.GetFirstDirection();
  _t2 = plane.GetSecondDirection();
  _filled = true;
  return S_OK;
}

HRESULT QORXGMPlane::SetData(const QORMathPoint& origin, const QORMathVector& t1,
                             const QORMathVector& t2) {
  if (!QORXGMIsFinite(origin) || !QORXGMIsFinite(t1) || !QORXGMIsFinite(t2))
    return E_INVALIDARG;
  const double n1 = t1.Norm();
  const double n2 = t2.Norm();
  if (n1 == 0.0 || n2 == 0.0 || (t1 ^ t2).Norm() <= kParallelSine * n1 * n2)
    return E_INVALIDARG;
  _origin = origin;
  _t1 = t1;
  _t2 = t2;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMPlane::GetData(QORMathPoint& origin, QORMathVector& t1, QORMathVector& t2) const {
  if (!_filled)
    return E_FAIL;
  origin = _origin;
  t1 = _t1;
  t2 = _t2;
  return S_OK;
}

HRESULT QORXGMPlane::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                   QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  QORMathVector x = _t1;
  x.Normalize();
  QORMathVector y = _t2 - x * (_t2 * x);
  y.Normalize();
  surface = container->CreatePlane(QORMathPlane(_origin, x, y));
  if (!surface)
    return E_FAIL;
  // origin + u T1 + v T2 = origin + u' X + v' Y with u' = (u T1 + v T2).X, v' = (u T1 + v T2).Y.
  toModeler = QORMathTransformation2D(QORMath2x2Matrix(_t1 * x, _t2 * x, _t1 * y, _t2 * y),
                                      QORMathVector2D(0.0, 0.0));
  return S_OK;
}
