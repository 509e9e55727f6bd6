// A polygon of a cloud of points of the exchange model.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORMathPoint.h"

#include <vector>

/// A polygon of a cloud: its points in order. Answers QORIExchangeCloudPolygon.
class QORExchangeModelCloudPolygon : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelCloudPolygon)
public:
  /// false, unchanged, for a coordinate that is not finite.
  bool SetPoints(const std::vector<QORMathPoint>& points);
  int Count() const { return static_cast<int>(_points.size()); }

  /// Writes the number of points; the flags 0 and the vector (0, 0, 0) where given (they may be
  /// null). S_OK; E_INVALIDARG for a null count.
  HRESULT GetCloudPolygonInfo(int* count, short* firstFlag, short* secondFlag, double* vector);
  /// Writes the points: S_OK; E_INVALIDARG, nothing written, when count is not the number of
  /// points or points is null.
  HRESULT GetCloudPolygonData(int count, double* points);

private:
  std::vector<QORMathPoint> _points;
};
