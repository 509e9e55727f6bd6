// A parameter on a curve.
#pragma once

/// A parameter value on a curve, or the empty parameter (no value).
class QORCrvParam {
public:
  /// The empty parameter.
  QORCrvParam() = default;
  explicit QORCrvParam(double value) : _value(value), _set(true) {}
  double GetParam() const { return _value; }
  void SetParam(double value) {
    _value = value;
    _set = true;
  }
  bool IsEmpty() const { return !_set; }
  bool operator<(const QORCrvParam& o) const { return _value < o._value; }
  bool operator>(const QORCrvParam& o) const { return _value > o._value; }
  /// Difference of the two values.
  double operator-(const QORCrvParam& o) const { return _value - o._value; }

private:
  double _value = 0.0;
  bool _set = false;
};
