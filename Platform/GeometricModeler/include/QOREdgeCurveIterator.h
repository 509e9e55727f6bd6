// Walk over the components of an edge curve, in order.
#pragma once

#include "QOREdgeCurve.h"

/// Walks the components of an edge curve from the first. The iterator holds a reference on the
/// edge curve, so the curves it answers stay alive while it lives.
class QOREdgeCurveIterator {
public:
  /// An iterator on edgeCurve (null gives an iterator that is at its end at once).
  explicit QOREdgeCurveIterator(const QOREdgeCurve* edgeCurve);

  /// The next component's reference curve (no reference added), or null after the last. When
  /// given, limits receives the part of it the edge curve's current limits use
  /// (QOREdgeCurve::MapLimitsOnComponent with orientation) and sense its sense (+1 or -1).
  QORCurve* Next(QORCrvLimits* limits = nullptr, int* sense = nullptr, int orientation = 1);
  /// Starts again from the first component.
  void Restart() { _next = 1; }

private:
  QOREdgeCurve_var _edgeCurve;
  int _next = 1;
};
