// A polyline in (u, v) of the exchange model.
#include "QORExchangeModelPPolyline.h"

#include "QORExchangeInterfaceIds.h"

#include "QORExchangeModelLists.h"

#include <cmath>

// Evaluates a chain of straight segments in (u, v) with the point index as parameter: whole values
// fall on the points and fractions run linearly between them. SetPoints replaces the whole chain,
// and at least two points are needed for a segment to exist.
QOR_IMPLEMENT_CLASS(QORExchangeModelPPolyline, QORClassPlain, QORExchangeModelPCurve,
                    QORNullLateType, "ExchangeModel")

bool QORExchangeModelPPolyline::SetPoints(const std::vector<QORMathPoint2D>& points) {
  if (points.size() < 2)
    return false;
  // All points are checked before the assignment, so a bad one leaves the former chain intact.
  for (const QORMathPoint2D& p : points)
    if (!std::isfinite(p.GetU()) || !std::isfinite(p.GetV()))
      return false;
  _points = points;
  // A range set for the former points may not fit the new count, so the natural range applies
  // again.
  ClearRange();
  return true;
}

bool QORExchangeModelPPolyline::Evaluate(double t, int order, QORMathVector2D* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(t))
    return false;
  const int last = Count() - 1;
  int i = static_cast<int>(std::floor(t));
  // The segment index is held within [0, last - 1], so that i + 1 is a valid point. With 4 points,
  // t = 3 gives i = 2 and t - i = 1, which is the last point; values outside the range extend the
  // first or last segment.
  i = i < 0 ? 0 : (i > last - 1 ? last - 1 : i);
  const QORMathPoint2D& a = _points[static_cast<std::size_t>(i)];
  const QORMathVector2D step = _points[static_cast<std::size_t>(i + 1)] - a;
  d[0] = QORMathVector2D(a.GetU(), a.GetV()) + step * (t - i);
  // The derivative jumps at inner points, where the segment that starts there supplies it.
  if (order >= 1)
    d[1] = step;
  if (order >= 2)
    d[2] = QORMathVector2D();
  return true;
}

const IID& QORExchangeModelPPolyline::TypedInterface() const { return IID_QORIExchangePPolyline; }

bool QORExchangeModelPPolyline::NaturalRange(double& start, double& end) const {
  if (!IsValid())
    return false;
  start = 0.0;
  end = Count() - 1;
  return true;
}

HRESULT QORExchangeModelPPolyline::GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag,
                                                   double* vector) {
  return QORExchangeModelLists::WritePointListInfo(Count(), 2, count, firstFlag, secondFlag,
                                                   vector);
}

HRESULT QORExchangeModelPPolyline::GetPolyLineData(int count, double* points) {
  return QORExchangeModelLists::WritePoints(_points, 2, count, points);
}
