// Private helpers of the curve tools' sources: an operator removed at scope end, lengths and the
// container's tolerance.
#pragma once

class QORCurve;
class QORGeoFactory;

namespace QORPartCurveToolsSupport {

/// Holds an operator made by a factory and removes it when the scope ends, on every road out
/// (rethrows included). Null when the factory made none.
template <class Operator>
class ScopedOperator {
public:
  explicit ScopedOperator(Operator* op) : _op(op) {}
  ~ScopedOperator() { Reset(); }
  ScopedOperator(const ScopedOperator&) = delete;
  ScopedOperator& operator=(const ScopedOperator&) = delete;

  Operator* operator->() const { return _op; }
  Operator* Get() const { return _op; }
  explicit operator bool() const { return _op != nullptr; }
  /// Removes the operator now.
  void Reset() {
    if (_op)
      _op->Remove();
    _op = nullptr;
  }

private:
  Operator* _op;
};

/// Length of curve on its current limits (1D mass properties on a fresh software
/// configuration); 0.0 for null, NaN when it cannot be measured.
double LengthOf(QORCurve* curve);
/// The container's tolerance: the length tolerance of its tolerance object (its resolution).
double ToleranceOf(const QORGeoFactory* container);

} // namespace QORPartCurveToolsSupport
