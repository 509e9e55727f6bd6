// A polygon of a cloud of points of the exchange model.
#include "QORExchangeModelCloudPolygon.h"

#include "QORExchangeModelLists.h"

#include <cmath>

// The polygon is an ordered list of points, stored whole by SetPoints and handed out through the
// shared list writers.
QOR_IMPLEMENT_CLASS(QORExchangeModelCloudPolygon, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

bool QORExchangeModelCloudPolygon::SetPoints(const std::vector<QORMathPoint>& points) {
  // Every coordinate is checked before the assignment, so one NaN or infinity leaves the previous
  // points in place. An empty list is accepted and clears the polygon.
  for (const QORMathPoint& p : points)
    if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY()) || !std::isfinite(p.GetZ()))
      return false;
  _points = points;
  return true;
}

HRESULT QORExchangeModelCloudPolygon::GetCloudPolygonInfo(int* count, short* firstFlag,
                                                          short* secondFlag, double* vector) {
  // The count comes from the stored points, and the 3 must stay equal to the one
  // GetCloudPolygonData passes.
  return QORExchangeModelLists::WritePointListInfo(Count(), 3, count, firstFlag, secondFlag,
                                                   vector);
}

HRESULT QORExchangeModelCloudPolygon::GetCloudPolygonData(int count, double* points) {
  return QORExchangeModelLists::WritePoints(_points, 3, count, points);
}
