// How a translator reports the limits of a curve or p-curve element, beside the range the model
// evaluates on.
#pragma once

#include <cmath>

/// The roads by which translators report limits: the range itself (the model's default), the
/// extents as the file gives them (equal or decreasing values included), end points only, or
/// nothing at all.
enum class QORExchangeModelLimitsReport {
  Range,     ///< the extents are the element's range, the end points its points at the range's ends
  Extents,   ///< the extents as read; the end points are the points at them
  EndPoints, ///< no extents (E_NOINTERFACE); the end points as read
  None,      ///< neither extents nor end points (E_FAIL for both)
};

/// The reported limits of one element: the road and its values (extents, or end points of up to
/// three coordinates). Only the element's exchange answers read it; evaluation keeps the range.
class QORExchangeModelReportedLimits {
public:
  QORExchangeModelLimitsReport GetReport() const { return _report; }
  /// Back to the range's answers.
  void Clear() { _report = QORExchangeModelLimitsReport::Range; }
  /// Extents as read: false, unchanged, for a NaN or infinite value.
  bool SetExtents(double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end))
      return false;
    _report = QORExchangeModelLimitsReport::Extents;
    _start = start;
    _end = end;
    return true;
  }
  void GetExtents(double& start, double& end) const {
    start = _start;
    end = _end;
  }
  /// End points as read (dimension coordinates each, 2 or 3): false, unchanged, for a null array
  /// or a NaN or infinite coordinate.
  bool SetEndPoints(const double* start, const double* end, int dimension) {
    if (!start || !end || dimension < 2 || dimension > 3)
      return false;
    for (int i = 0; i < dimension; ++i)
      if (!std::isfinite(start[i]) || !std::isfinite(end[i]))
        return false;
    _report = QORExchangeModelLimitsReport::EndPoints;
    _dimension = dimension;
    for (int i = 0; i < dimension; ++i) {
      _points[0][i] = start[i];
      _points[1][i] = end[i];
    }
    return true;
  }
  void GetEndPoints(double* start, double* end) const {
    for (int i = 0; i < _dimension; ++i) {
      start[i] = _points[0][i];
      end[i] = _points[1][i];
    }
  }
  /// Neither extents nor end points.
  void SetNone() { _report = QORExchangeModelLimitsReport::None; }

private:
  QORExchangeModelLimitsReport _report = QORExchangeModelLimitsReport::Range;
  double _start = 0.0;
  double _end = 0.0;
  int _dimension = 3;
  double _points[2][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
};
