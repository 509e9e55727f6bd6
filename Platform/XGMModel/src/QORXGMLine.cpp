// XGM line.
#include "QORXGMLine.h"

#include "QORLine.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

// Checks and keeps a line segment of the exchange model and makes a modeler line from it; until
// SetLine succeeds, GetLine and CreateCurve have nothing to give.
QOR_IMPLEMENT_CLASS(QORXGMLine, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMLine::QORXGMLine() = default;
QORXGMLine::~QORXGMLine() = default;

int QORXGMLine::GetType() const { return QORXGMKindLine; }

HRESULT QORXGMLine::SetLine(const QORMathPoint& point, const QORMathPoint& start,
                            const QORMathPoint& end) {
  if (!QORXGMIsFinite(point) || !QORXGMIsFinite(start) || !QORXGMIsFinite(end))
    return E_INVALIDARG;
  // Ends within the resolution of each other give no usable line. A refused call leaves the
  // earlier line in place.
  if (start == end || start.DistanceTo(end) <= GetResolution())
    return E_INVALIDARG;
  _point = point;
  _start = start;
  _end = end;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMLine::GetLine(QORMathPoint& point, QORMathPoint& start, QORMathPoint& end) const {
  if (!_filled)
    return E_FAIL;
  point = _point;
  start = _start;
  end = _end;
  return S_OK;
}

HRESULT QORXGMLine::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  // The modeler line runs from start to end; the separate point plays no part in it.
  curve = container->CreateLine(_start, _end);
  return curve ? S_OK : E_FAIL;
}
