// Limits of a curve: a start and an end parameter, and the modeler's 32-bit state word.
#pragma once

#include "QORCrvParam.h"
#include "QORListPtr.h"
#include "QORSystemTypes.h"

/// Start and end parameters of a curve piece. Low and high are the smaller and larger of the two.
/// The state word is 0 for ordinary limits; bits are set by the modeler for limits it had to
/// adjust (kState* below).
class QORCrvLimits {
public:
  /// Bits of the state word.
  static constexpr QORULONG32 kStateEmpty = 0x1;    ///< no limits set
  static constexpr QORULONG32 kStateReversed = 0x2; ///< start > end
  static constexpr QORULONG32 kStateClamped = 0x4;  ///< adjusted to the curve's maximal limits

  /// Empty limits.
  QORCrvLimits() : _state(kStateEmpty) {}
  /// Limits from start to end. With verification mode 1, NaN values give empty limits.
  QORCrvLimits(double start, double end, int verification = 1);
  QORCrvLimits(const QORCrvParam& start, const QORCrvParam& end);

  QORCrvParam GetStartParam() const { return QORCrvParam(_start); }
  QORCrvParam GetEndParam() const { return QORCrvParam(_end); }
  double GetStart() const { return _start; }
  double GetEnd() const { return _end; }
  double GetLowParam() const { return _start < _end ? _start : _end; }
  double GetHighParam() const { return _start < _end ? _end : _start; }
  void SetLow(double t);
  void SetHigh(double t);
  void SetExtremities(double start, double end);
  bool IsEmpty() const { return (_state & kStateEmpty) != 0; }
  QORULONG32 GetState() const { return _state; }
  void SetState(QORULONG32 state) { _state = state; }
  /// Length of the parameter interval (0 for empty limits).
  double GetLength() const { return IsEmpty() ? 0.0 : GetHighParam() - GetLowParam(); }
  bool IsContaining(double t, double tolerance = 0.0) const;

private:
  void UpdateState();
  double _start = 0.0;
  double _end = 0.0;
  QORULONG32 _state;
};

/// A non-owning list of limits, numbered from 1 (the limits stay alive while listed).
using QORListPtrQORCrvLimits = QORListPtr<QORCrvLimits>;
