// Limits of a curve.
#include "QORCrvLimits.h"

#include <cmath>

// Holds a start and an end parameter with state bits for empty and reversed limits. The order
// given is kept, so a start above the end means a reversed direction, and UpdateState sets that
// bit again after each change of value. With verification equal to 1, a NaN bound gives empty
// limits at 0.
QORCrvLimits::QORCrvLimits(double start, double end, int verification)
    : _start(start), _end(end), _state(0) {
  if (verification == 1 && (std::isnan(start) || std::isnan(end))) {
    _start = _end = 0.0;
    _state = kStateEmpty;
    return;
  }
  UpdateState();
}

QORCrvLimits::QORCrvLimits(const QORCrvParam& start, const QORCrvParam& end)
    : QORCrvLimits(start.GetParam(), end.GetParam()) {
  // The empty state is set after the delegated constructor, which knows nothing of empty
  // parameters.
  if (start.IsEmpty() || end.IsEmpty())
    _state = kStateEmpty;
}

// Replaces the smaller bound, whichever end holds it: on limits 8 to 2, SetLow(3) gives 8 to 3. A
// value above the other bound reverses the direction.
void QORCrvLimits::SetLow(double t) {
  if (_start <= _end)
    _start = t;
  else
    _end = t;
  _state &= ~kStateEmpty;
  UpdateState();
}

void QORCrvLimits::SetHigh(double t) {
  if (_start <= _end)
    _end = t;
  else
    _start = t;
  _state &= ~kStateEmpty;
  UpdateState();
}

void QORCrvLimits::SetExtremities(double start, double end) {
  _start = start;
  _end = end;
  _state &= ~kStateEmpty;
  UpdateState();
}

// The tolerance widens the interval at both ends, and the direction does not matter.
bool QORCrvLimits::IsContaining(double t, double tolerance) const {
  if (IsEmpty() || std::isnan(t))
    return false;
  return t >= GetLowParam() - tolerance && t <= GetHighParam() + tolerance;
}

void QORCrvLimits::UpdateState() {
  if (_start > _end)
    _state |= kStateReversed;
  else
    _state &= ~kStateReversed;
}
