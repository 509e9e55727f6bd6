// A 3D polyline of the exchange model.
#include "QORExchangeModelPolyLine.h"

#include "QORExchangeInterfaceIds.h"

#include "QORExchangeModelLists.h"

#include <cmath>

// Evaluates a chain of straight 3D segments whose parameter is the point index, not a length: each
// segment spans one unit of t however long it is. SetPoints supplies the chain and resets its
// range, and the list queries hand the points out with three coordinates each.
QOR_IMPLEMENT_CLASS(QORExchangeModelPolyLine, QORClassPlain, QORExchangeModelCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelPolyLine::SetPoints(const std::vector<QORMathPoint>& points) {
  if (points.size() < 2)
    return false;
  // The whole input is checked before anything is stored, so a refused list leaves the current
  // points and range unchanged.
  for (const QORMathPoint& p : points)
    if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY()) || !std::isfinite(p.GetZ()))
      return false;
  _points = points;
  // A range set earlier refers to indices of the former list and could run past the end of the new
  // one.
  ClearRange();
  return true;
}

bool QORExchangeModelPolyLine::Evaluate(double t, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(t))
    return false;
  const int last = Count() - 1;
  // Outside [0, n - 1] the first or last segment is extended.
  int i = static_cast<int>(std::floor(t));
  // The upper bound is last - 1 because the segment also reads point i + 1. With 3 points, t = 2
  // uses segment 1 with fraction 1 and so reaches the last point.
  i = i < 0 ? 0 : (i > last - 1 ? last - 1 : i);
  const QORMathPoint& a = _points[static_cast<std::size_t>(i)];
  const QORMathVector step = _points[static_cast<std::size_t>(i + 1)] - a;
  d[0] = QORMathVector(a.GetX(), a.GetY(), a.GetZ()) + step * (t - i);
  // The whole segment vector is the derivative, since t grows by one along it; at an inner point
  // it is that of the segment starting there.
  if (order >= 1)
    d[1] = step;
  if (order >= 2)
    d[2] = QORMathVector();
  return true;
}

const IID& QORExchangeModelPolyLine::TypedInterface() const { return IID_QORIExchangePolyLine; }

bool QORExchangeModelPolyLine::NaturalRange(double& start, double& end) const {
  if (!IsValid())
    return false;
  start = 0.0;
  end = Count() - 1;
  return true;
}

HRESULT QORExchangeModelPolyLine::GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag,
                                                  double* vector) {
  return QORExchangeModelLists::WritePointListInfo(Count(), 3, count, firstFlag, secondFlag,
                                                   vector);
}

HRESULT QORExchangeModelPolyLine::GetPolyLineData(int count, double* points) {
  return QORExchangeModelLists::WritePoints(_points, 3, count, points);
}
