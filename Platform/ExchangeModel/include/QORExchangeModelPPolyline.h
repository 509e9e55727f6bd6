// A polyline in (u, v) of the exchange model.
#pragma once

#include "QORExchangeModelPCurve.h"

#include <vector>

/// A p-polyline through n >= 2 (u, v) points Q_0 .. Q_{n-1}: on [i, i + 1],
/// p(t) = Q_i + (t - i)(Q_{i+1} - Q_i); natural range [0, n - 1]. Answers QORIExchangePCurve and
/// QORIExchangePPolyline.
class QORExchangeModelPPolyline : public QORExchangeModelPCurve {
  QOR_DECLARE_CLASS(QORExchangeModelPPolyline)
public:
  /// false, unchanged, for fewer than two points or a coordinate that is not finite.
  bool SetPoints(const std::vector<QORMathPoint2D>& points);
  int Count() const { return static_cast<int>(_points.size()); }

  bool Evaluate(double t, int order, QORMathVector2D* derivatives) const override;
  bool IsValid() const override { return _points.size() >= 2; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the number of points; the flags 0 and the vector (0, 0) where given (they may be
  /// null). S_OK; E_INVALIDARG for a null count.
  HRESULT GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag, double* vector);
  /// Writes the (u, v) points: S_OK; E_INVALIDARG, nothing written, when count is not the number
  /// of points or points is null.
  HRESULT GetPolyLineData(int count, double* points);

private:
  std::vector<QORMathPoint2D> _points;
};
