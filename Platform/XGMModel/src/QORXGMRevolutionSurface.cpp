// XGM surface of revolution.
#include "QORXGMRevolutionSurface.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORRevolutionSurface.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <algorithm>
#include <cmath>

// Describes a surface swept by turning a generatrix curve about an axis. SetData keeps the curve,
// the frame and the angles, and CreateSurface makes the profile curve before the surface that uses
// it. Optional limit points and parameters of the generatrix are kept beside these and handed back
// by their getters. A null generatrix marks an object whose data have not been set.
QOR_IMPLEMENT_CLASS(QORXGMRevolutionSurface, QORClassPlain, QORXGMSurface, QORNullLateType,
                    "XGMModel")

QORXGMRevolutionSurface::QORXGMRevolutionSurface() = default;
QORXGMRevolutionSurface::~QORXGMRevolutionSurface() = default;

int QORXGMRevolutionSurface::GetType() const { return QORXGMKindRevolutionSurface; }

HRESULT QORXGMRevolutionSurface::SetData(QORXGMCurve* generatrix, const QORMathAxis& frame,
                                         double startAngle, double endAngle) {
  if (!generatrix || !QORXGMIsUsable(frame) || !QORXGMIsUsableRange(startAngle, endAngle))
    return E_INVALIDARG;
  _generatrix = generatrix;
  _frame = frame;
  _angles[0] = startAngle;
  _angles[1] = endAngle;
  return S_OK;
}

HRESULT QORXGMRevolutionSurface::GetData(QORXGMCurve_var& generatrix, QORMathAxis& frame,
                                         double& startAngle, double& endAngle) const {
  if (_generatrix.IsNull())
    return E_FAIL;
  generatrix = _generatrix;
  frame = _frame;
  startAngle = _angles[0];
  endAngle = _angles[1];
  return S_OK;
}

HRESULT QORXGMRevolutionSurface::SetGeneratrixLimitPoints(const double* startPoint,
                                                          const double* endPoint) {
  const double* points[2] = {startPoint, endPoint};
  // Both points are checked before either is stored, so a bad end point cannot leave a new start
  // point beside an old end.
  for (const double* point : points)
    if (point && !QORXGMAreFinite(point, 3))
      return E_INVALIDARG;
  for (int i = 0; i < 2; ++i) {
    // A null pointer clears that end: the flag drops and the getter then fails for it. Each call
    // thus replaces both ends, and passing one point alone forgets the other.
    _hasLimitPoint[i] = points[i] != nullptr;
    if (points[i])
      _limitPoints[i] = QORMathPoint(points[i][0], points[i][1], points[i][2]);
  }
  return S_OK;
}

HRESULT QORXGMRevolutionSurface::SetGeneratrixLimitParams(const double* startParam,
                                                          const double* endParam) {
  // Same rules as for the limit points: null means no limit at that end, and a value that is not
  // finite refuses the whole call.
  const double* params[2] = {startParam, endParam};
  for (const double* param : params)
    if (param && !std::isfinite(*param))
      return E_INVALIDARG;
  for (int i = 0; i < 2; ++i) {
    _hasLimitParam[i] = params[i] != nullptr;
    if (params[i])
      _limitParams[i] = *params[i];
  }
  return S_OK;
}

HRESULT QORXGMRevolutionSurface::GetGeneratrixLimitPoint(int which, QORMathPoint& point) const {
  // The ends are numbered 1 and 2 and stored at 0 and 1. The range test comes first, so that which
  // - 1 is a valid index when the flag is read.
  if ((which != 1 && which != 2) || !_hasLimitPoint[which - 1])
    return E_FAIL;
  point = _limitPoints[which - 1];
  return S_OK;
}

HRESULT QORXGMRevolutionSurface::GetGeneratrixLimitParam(int which, double& param) const {
  if ((which != 1 && which != 2) || !_hasLimitParam[which - 1])
    return E_FAIL;
  param = _limitParams[which - 1];
  return S_OK;
}

HRESULT QORXGMRevolutionSurface::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                               QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (_generatrix.IsNull())
    return E_FAIL;
  QORCurve* profile = nullptr;
  // Whatever error the generatrix reports, the caller sees E_FAIL; success without a curve counts
  // as a failure too.
  if (FAILED(_generatrix->CreateCurve(container, profile)) || !profile)
    return E_FAIL;
  // The modeler surface turns at most once; the exchange's angles beyond a turn repeat it.
  const double twoPi = 6.283185307179586;
  // The start is kept and the end is cut to one turn after it. Angles 1 to 10 become 1 to about
  // 7.283, while 1 to 3 stay as they are.
  const double end = std::min(_angles[1], _angles[0] + twoPi);
  surface = container->CreateRevolutionSurface(profile, _frame, _angles[0], end);
  if (!surface)
    return E_FAIL;
  toModeler = QORMathTransformation2D();
  return S_OK;
}
