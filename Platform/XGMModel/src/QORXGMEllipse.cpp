// XGM ellipse.
#include "QORXGMEllipse.h"

#include "QOREllipse.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <cmath>

// Holds an elliptical arc as a plane, an angle range and two radii, and makes a modeler ellipse
// from it. SetEllipse must succeed before GetEllipse or CreateCurve can.
QOR_IMPLEMENT_CLASS(QORXGMEllipse, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMEllipse::QORXGMEllipse() = default;
QORXGMEllipse::~QORXGMEllipse() = default;

int QORXGMEllipse::GetType() const { return QORXGMKindEllipse; }

HRESULT QORXGMEllipse::SetEllipse(const QORMathPlane& plane, double start, double end, double r1,
                                  double r2) {
  // All values are checked before the first is stored, so a refusal keeps the old ellipse. No
  // order is demanded of the radii: r1 = 2 with r2 = 5 is accepted.
  if (!QORXGMIsUsable(plane) || !QORXGMIsUsableArc(start, end) || !std::isfinite(r1) ||
      !std::isfinite(r2) || r1 <= 0.0 || r2 <= 0.0)
    return E_INVALIDARG;
  _plane = plane;
  _start = start;
  _end = end;
  _r1 = r1;
  _r2 = r2;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMEllipse::GetEllipse(QORMathPlane& plane, double& start, double& end, double& r1,
                                  double& r2) const {
  if (!_filled)
    return E_FAIL;
  plane = _plane;
  start = _start;
  end = _end;
  r1 = _r1;
  r2 = _r2;
  return S_OK;
}

HRESULT QORXGMEllipse::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  // A platform error raised by the container becomes a null curve and so E_FAIL; other exceptions
  // still reach the caller.
  curve = QORXGMNullOnRefusal<QORCurve>(
      [&] { return container->CreateEllipse(_r1, _r2, _plane, _start, _end); });
  return curve ? S_OK : E_FAIL;
}
