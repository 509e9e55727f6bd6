// The transitions and senses of a composite curve's segments, from where their curves meet.
#include "QORHostCompositeChain.h"

#include "QORExchangeModelCurve.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"

#include <cstddef>
#include <optional>

namespace {

struct Ends {
  QORMathPoint start, end;
};

// The points of a curve at the ends of its range, in the curve's own sense.
std::optional<Ends> EndsOf(const QORExchangeModelCurve* curve) {
  double low = 0.0, high = 0.0;
  if (!curve || !curve->GetRange(low, high))
    return std::nullopt;
  QORMathVector d[1];
  Ends ends;
  if (!curve->Evaluate(low, 0, d))
    return std::nullopt;
  ends.start = QORMathPoint(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  if (!curve->Evaluate(high, 0, d))
    return std::nullopt;
  ends.end = QORMathPoint(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  return ends;
}

bool Near(const QORMathPoint& a, const QORMathPoint& b, double tolerance) {
  return a.DistanceTo(b) <= tolerance;
}

} // namespace

void QORHostCompositeChain::Settle(
    std::vector<QOR_var<QORExchangeModelCompositeCurveSegment>>& segments, double tolerance,
    bool orientBySenses) {
  const std::size_t n = segments.size();
  std::vector<std::optional<Ends>> ends(n);
  for (std::size_t k = 0; k < n; ++k)
    ends[k] = segments[k] ? EndsOf(segments[k]->Curve()) : std::nullopt;
  // Where the walk of segment k begins and finishes, in its present sense.
  auto begin = [&](std::size_t k) {
    return segments[k]->IsReversed() ? ends[k]->end : ends[k]->start;
  };
  auto finish = [&](std::size_t k) {
    return segments[k]->IsReversed() ? ends[k]->start : ends[k]->end;
  };

  if (orientBySenses && n > 1 && ends[0] && ends[1]) {
    // The first curve runs the wrong way when only its start meets the second one.
    const bool endMeets = Near(ends[0]->end, ends[1]->start, tolerance) ||
                          Near(ends[0]->end, ends[1]->end, tolerance);
    const bool startMeets = Near(ends[0]->start, ends[1]->start, tolerance) ||
                            Near(ends[0]->start, ends[1]->end, tolerance);
    if (!endMeets && startMeets)
      segments[0]->SetReversed(!segments[0]->IsReversed());
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (!segments[k])
      continue;
    const std::size_t next = k + 1;
    if (next == n || !ends[k] || !segments[next] || !ends[next]) {
      segments[k]->SetTransition(0);
      continue;
    }
    const QORMathPoint reached = finish(k);
    if (orientBySenses && !Near(begin(next), reached, tolerance) &&
        Near(finish(next), reached, tolerance))
      segments[next]->SetReversed(!segments[next]->IsReversed());
    if (!Near(begin(next), reached, tolerance))
      segments[k]->SetTransition(0);
  }
}
