// XGM p-line.
#include "QORXGMPLineCurve.h"

#include "QORGeoFactory.h"
#include "QORPLine.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

// Keeps a straight line in the parameter plane of a surface and makes a modeler p-line from it.
// SetLineData stores an origin, a direction and a range. CreatePCurve relies on the base class's
// CreateCurve to have checked the container and the data before the call.
QOR_IMPLEMENT_CLASS(QORXGMPLineCurve, QORClassPlain, QORXGMPCurve, QORNullLateType, "XGMModel")

QORXGMPLineCurve::QORXGMPLineCurve() = default;
QORXGMPLineCurve::~QORXGMPLineCurve() = default;

int QORXGMPLineCurve::GetType() const { return QORXGMKindPLineCurve; }

HRESULT QORXGMPLineCurve::SetLineData(const QORMathPoint2D& origin,
                                      const QORMathDirection2D& direction, double t0, double t1) {
  if (!QORXGMIsFinite(origin) || !QORXGMIsFinite(direction) || !QORXGMIsUsableRange(t0, t1))
    return E_INVALIDARG;
  _origin = origin;
  _direction = direction;
  _t0 = t0;
  _t1 = t1;
  _filled = true;
  return S_OK;
}

HRESULT QORXGMPLineCurve::CreatePCurve(QORGeoFactory* container, QORSurface* support,
                                       const QORMathTransformation2D& toModeler, QORCurve*& curve) {
  // An affine map keeps lines straight, so mapping the two ends is enough. Origin (1, 0),
  // direction (1, 0) and range 0 to 3 give (1, 0) and (4, 0); on a sphere of radius 10 these
  // become (10, 0) and (40, 0).
  const QORMathPoint2D start = toModeler * (_origin + _direction * _t0);
  const QORMathPoint2D end = toModeler * (_origin + _direction * _t1);
  curve = container->CreatePLine(QORSurParam(start.GetU(), start.GetV()),
                                 QORSurParam(end.GetU(), end.GetV()), support);
  return curve ? S_OK : E_FAIL;
}
