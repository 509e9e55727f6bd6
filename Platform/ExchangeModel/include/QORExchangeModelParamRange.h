// The parameter interval a curve or p-curve element is limited to.
#pragma once

#include <cmath>

/// An interval [start, end] with start < end, or none.
class QORExchangeModelParamRange {
public:
  /// True when both are finite and start < end.
  static bool IsInterval(double start, double end) {
    return std::isfinite(start) && std::isfinite(end) && start < end;
  }
  /// Keeps [start, end] (the caller checked it with IsInterval).
  void Set(double start, double end) {
    _start = start;
    _end = end;
    _set = true;
  }
  void Clear() { _set = false; }
  /// Writes the interval; false, nothing written, when none is set.
  bool Get(double& start, double& end) const {
    if (!_set)
      return false;
    start = _start;
    end = _end;
    return true;
  }

private:
  bool _set = false;
  double _start = 0.0;
  double _end = 0.0;
};
