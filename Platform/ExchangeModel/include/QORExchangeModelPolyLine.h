// A 3D polyline of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"

#include <vector>

/// A polyline through n >= 2 points P_0 .. P_{n-1}: on [i, i + 1], C(t) = P_i + (t - i)
/// (P_{i+1} - P_i); natural range [0, n - 1]. Answers QORIExchangeCurve and QORIExchangePolyLine.
class QORExchangeModelPolyLine : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelPolyLine)
public:
  /// false, unchanged, for fewer than two points or a coordinate that is not finite.
  bool SetPoints(const std::vector<QORMathPoint>& points);
  int Count() const { return static_cast<int>(_points.size()); }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _points.size() >= 2; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the number of points; the two flags 0 and the vector (0, 0, 0) where given (they may
  /// be null). S_OK; E_INVALIDARG for a null count.
  HRESULT GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag, double* vector);
  /// Writes the points: S_OK; E_INVALIDARG, nothing written, when count is not the number of
  /// points or points is null.
  HRESULT GetPolyLineData(int count, double* points);

private:
  std::vector<QORMathPoint> _points;
};
