// A parabola of the exchange model.
#include "QORExchangeModelParabola.h"

#include "QORExchangeInterfaceIds.h"

#include <cmath>

// Evaluates a parabola in a local frame: the parameter is the coordinate along the frame's y, and
// the curve opens along x from the vertex.
QOR_IMPLEMENT_CLASS(QORExchangeModelParabola, QORClassPlain, QORExchangeModelCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelParabola::SetParabola(const QORMathPoint& vertex, const QORMathVector& normal,
                                           const QORMathVector& axis, double focal) {
  if (!(focal > 0.0) || !std::isfinite(focal))
    return false;
  // The frame is built in a local, so a refused normal or axis keeps the former parabola.
  QORExchangeModelFrame frame;
  if (!frame.Set(vertex, normal, axis))
    return false;
  _frame = frame;
  _focal = focal;
  return true;
}

bool QORExchangeModelParabola::Evaluate(double t, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(t))
    return false;
  // From y * y = 4 * focal * x, hence x = k * t * t. With a focal length of 1, t = 2 gives x = 1
  // and y = 2, and the tangent there is x + y.
  const double k = 1.0 / (4.0 * _focal);
  d[0] = _frame.At(k * t * t, t, 0.0);
  if (order >= 1)
    d[1] = _frame.x * (2.0 * k * t) + _frame.y;
  if (order >= 2)
    d[2] = _frame.x * (2.0 * k);
  return true;
}

const IID& QORExchangeModelParabola::TypedInterface() const { return IID_QORIExchangeParabola; }

// The focal length is not returned on its own: it is the length of the axis vector.
HRESULT QORExchangeModelParabola::GetParabolaData(double* origin, double* normal, double* axis) {
  if (!origin || !normal || !axis)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(origin);
  _frame.z.GetCoord(normal);
  (_frame.x * _focal).GetCoord(axis);
  return S_OK;
}
