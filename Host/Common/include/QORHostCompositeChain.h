// The transitions and senses of a composite curve's segments, from where their curves meet.
#pragma once

#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORVar.h"

#include <vector>

/// The segments of one composite curve, in the file's order, settled before they are added to
/// their composite: where a segment does not continue into the next one, the importer must not
/// join them, so the translators hand the transition 0 there whatever the file says.
class QORHostCompositeChain {
public:
  /// Writes, for every segment but the last, transition 0 when the end of its walk is farther
  /// than tolerance from the start of the next segment's walk (the transition it holds is kept
  /// otherwise); the last segment gets 0, as nothing follows it. With orientBySenses, a segment
  /// whose curve is written the other way round (its end, not its start, is where the walk has
  /// got to) is reversed first, and so is the first one when only its start meets the second.
  /// A segment whose curve cannot be evaluated at its ends breaks the chain on both sides.
  static void Settle(std::vector<QOR_var<QORExchangeModelCompositeCurveSegment>>& segments,
                     double tolerance, bool orientBySenses);
};
