// Chaining of modeler curves into wire order.
#include "QORMMMTools.h"

#include "QORMathPoint.h"

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace {
// Tolerance used when the caller gives none that can be used.
constexpr double kDefaultTolerance = 0.001;

struct Candidate {
  QORCurve* curve;
  QORMathPoint start;
  QORMathPoint end;
};

struct Link {
  std::size_t index;
  short orientation;
};

bool IsFinite(const QORMathPoint& p) {
  return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

double Distance(const QORMathPoint& a, const QORMathPoint& b) {
  const double dx = a.GetX() - b.GetX(), dy = a.GetY() - b.GetY(), dz = a.GetZ() - b.GetZ();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A curve that can go in a wire: geometry, limits, finite ends and a length above tolerance.
bool IsUsable(QORCurve* curve, double tolerance, Candidate& out) {
  if (!curve || curve->GetLimits().IsEmpty())
    return false;
  const double length = curve->GetLength();
  if (!std::isfinite(length) || length <= tolerance)
    return false;
  out = {curve, curve->GetStartPoint(), curve->GetEndPoint()};
  return IsFinite(out.start) && IsFinite(out.end);
}

// The free end of a link on the side it continues the run: its end when it is walked forwards.
const QORMathPoint& Tail(const Candidate& c, short orientation) {
  return orientation > 0 ? c.end : c.start;
}
const QORMathPoint& Head(const Candidate& c, short orientation) {
  return orientation > 0 ? c.start : c.end;
}

// The unused candidate nearest to point within tolerance, with the orientation that makes it
// start there (atHead false) or end there (atHead true); false when none is within tolerance.
bool Nearest(const std::vector<Candidate>& candidates, const std::vector<bool>& used,
             const QORMathPoint& point, double tolerance, bool atHead, Link& found) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (used[i])
      continue;
    const double toStart = Distance(point, candidates[i].start);
    const double toEnd = Distance(point, candidates[i].end);
    // Growing at the tail the next curve starts at point; growing at the head it ends there.
    const double forward = atHead ? toEnd : toStart;
    const double backward = atHead ? toStart : toEnd;
    if (forward <= tolerance && forward < best) {
      best = forward;
      found = {i, 1};
    }
    if (backward <= tolerance && backward < best) {
      best = backward;
      found = {i, -1};
    }
  }
  return std::isfinite(best);
}
} // namespace

int QORMMMTools::GetValidCurvesWithOri(const QORListPtr<QORCurve>& curves, int n, double tolerance,
                                       QORCurve** outCurves, int& count, QORCrvLimits* outLimits,
                                       short* outOrientations) {
  count = 0;
  if (n < 1 || n != curves.Size() || !outCurves || !outLimits || !outOrientations)
    return QORMMMChainNoWire;
  if (!std::isfinite(tolerance) || tolerance <= 0.0)
    tolerance = kDefaultTolerance;

  std::vector<Candidate> candidates;
  for (int i = 1; i <= n; ++i) {
    Candidate candidate{};
    if (IsUsable(curves[i], tolerance, candidate))
      candidates.push_back(candidate);
  }
  if (candidates.empty())
    return QORMMMChainAllDegenerate;

  std::vector<bool> used(candidates.size(), false);
  int runs = 0;
  for (std::size_t first = 0; first < candidates.size(); ++first) {
    if (used[first])
      continue;
    ++runs;
    std::deque<Link> run{{first, 1}};
    used[first] = true;
    Link next{};
    while (Nearest(candidates, used, Tail(candidates[run.back().index], run.back().orientation),
                   tolerance, false, next)) {
      used[next.index] = true;
      run.push_back(next);
    }
    while (Nearest(candidates, used, Head(candidates[run.front().index], run.front().orientation),
                   tolerance, true, next)) {
      used[next.index] = true;
      run.push_front(next);
    }
    for (const Link& link : run) {
      outCurves[count] = candidates[link.index].curve;
      outLimits[count] = candidates[link.index].curve->GetLimits();
      outOrientations[count] = link.orientation;
      ++count;
    }
  }
  return runs == 1 ? QORMMMChainOneWire : QORMMMChainSeveralWires;
}
