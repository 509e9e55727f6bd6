// A (u, v) segment across a grid of patches.
#include "QORPLineOnMultiSurface.h"

#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORMultiSurface.h"
#include "QORPLine.h"
#include "QORSurParam.h"
#include "QORSurface.h"

#include <algorithm>
#include <cmath>

// Cuts a straight (u, v) segment at the patch boundaries of a grid and makes one p-line per piece,
// on the patch that holds the piece. The creation function checks the arguments and raises on bad
// ones, so RunOperator uses the grid without testing it again. RunOperator gathers the cuts in the
// segment's own parameter, sorts them and builds a p-line between each neighbouring pair.
// GetResult then hands the p-lines out in order from start to end.
QOR_IMPLEMENT_CLASS(QORPLineOnMultiSurface, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

constexpr unsigned int kInvalidInputError = 131300;

[[noreturn]] void RaiseInvalid(const char* cause) {
  auto* error = new QORError(kInvalidInputError, "QOROperators", cause);
  error->Throw("QORPLineOnMultiSurface", __LINE__);
}

// The index of the interval of bounds (increasing, n + 1 values for n intervals) holding value;
// the first or last one beyond them.
int IntervalOf(const std::vector<double>& bounds, double value) {
  const int n = static_cast<int>(bounds.size()) - 1;
  // The comparison is strict, so a value on an inner bound belongs to the interval after it. With
  // bounds 0, 1, 3 the value 1 gives index 1, -2 gives 0 and 5 gives 1.
  for (int i = 0; i < n; ++i)
    if (value < bounds[i + 1])
      return i;
  return n - 1;
}

// value brought into [bounds.front(), bounds.back()) by whole periods, when closed.
double Wrapped(double value, const std::vector<double>& bounds, bool closed) {
  const double low = bounds.front(), period = bounds.back() - low;
  // A value equal to the last bound gets no shift, so a piece ending there is not thrown back to
  // the first patch.
  if (!closed || !(period > 0) || (value >= low && value <= bounds.back()))
    return 0.0;
  // This is the shift to add, not the shifted value, so that the caller can move both ends of a
  // piece alike. With bounds from 0 to 4, the value 9 gives -8 (landing on 1) and -1 gives +4
  // (landing on 3).
  return -std::floor((value - low) / period) * period;
}

} // namespace

QORPLineOnMultiSurface::QORPLineOnMultiSurface(QORGeoFactory* container,
                                               QORSoftwareConfiguration* configuration,
                                               QORMultiSurface* grid, const QORMathPoint2D& start,
                                               const QORMathPoint2D& end)
    : QOROperator(container, configuration), _grid(grid), _start(start), _end(end) {}

QORPLineOnMultiSurface::~QORPLineOnMultiSurface() = default;

void QORPLineOnMultiSurface::ClearResults() { _result.clear(); }

void QORPLineOnMultiSurface::GetResult(QORListPtrQORPCurve& plines) const {
  // The p-lines are appended; what the caller's list already holds stays in it.
  for (const QOR_var<QORPCurve>& pline : _result)
    plines.Append(pline.Ptr());
}

int QORPLineOnMultiSurface::RunOperator() {
  const int nbU = _grid->GetNbU(), nbV = _grid->GetNbV();
  // Column bounds from row 0, row bounds from column 0.
  std::vector<double> us{_grid->GetPatchLimits(1, 1).GetLowU()};
  // Only high bounds are added after the first low one, which gives nbU + 1 increasing values and
  // takes neighbouring patches to share their boundary.
  for (int i = 1; i <= nbU; ++i)
    us.push_back(_grid->GetPatchLimits(i, 1).GetHighU());
  std::vector<double> vs{_grid->GetPatchLimits(1, 1).GetLowV()};
  for (int j = 1; j <= nbV; ++j)
    vs.push_back(_grid->GetPatchLimits(1, j).GetHighV());
  // The given ends are offsets from the low corner of the grid: with a first bound of 2, a start
  // at 0.5 means u = 2.5.
  const double u0 = us.front() + _start.GetX(), v0 = vs.front() + _start.GetY();
  const double u1 = us.front() + _end.GetX(), v1 = vs.front() + _end.GetY();
  const double du = u1 - u0, dv = v1 - v0;
  // Where the segment crosses the boundaries, in its own parameter s on [0, 1]: the inner ones,
  // and along a closed direction every boundary shifted by whole periods.
  // Each cut keeps the boundary it lies on (axis 0: u, 1: v, -1: an end), so that the pieces
  // meeting there take that value exactly.
  struct Cut {
    double s;
    int axis;
    double value;
  };
  std::vector<Cut> cuts{{0.0, -1, 0.0}, {1.0, -1, 0.0}};
  auto crossings = [&](const std::vector<double>& bounds, bool closed, double a, double d,
                       int axis) {
    // A segment that does not move along this axis crosses none of its boundaries, and the
    // division by d below would fail.
    if (d == 0.0)
      return;
    const double period = bounds.back() - bounds.front();
    long first = 0, last = 0;
    if (closed && period > 0) {
      const double low = std::min(a, a + d), high = std::max(a, a + d);
      // The range of turns may be too wide, as the test on s drops the excess. With bounds from 0
      // to 4 and a segment from 3 to 9, the turns run from -1 to 3 and the period boundaries kept
      // are 4 and 8.
      first = static_cast<long>(std::floor((low - bounds.back()) / period));
      last = static_cast<long>(std::ceil((high - bounds.front()) / period));
    }
    // In an open direction the outer bounds are skipped, so a part beyond the grid stays with the
    // first or last patch. In a closed one the last bound of a turn equals the first of the next,
    // and the cut found twice is merged below.
    for (long turn = first; turn <= last; ++turn)
      for (std::size_t i = closed ? 0 : 1; i < (closed ? bounds.size() : bounds.size() - 1); ++i) {
        const double value = bounds[i] + turn * period;
        const double s = (value - a) / d;
        if (s > 0.0 && s < 1.0)
          cuts.push_back({s, axis, value});
      }
  };
  crossings(us, _grid->IsClosedU(), u0, du, 0);
  crossings(vs, _grid->IsClosedV(), v0, dv, 1);
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.s < b.s; });
  // std::unique compares neighbours only, so the sort must come first. Without this step a
  // repeated cut would give a piece of zero length.
  cuts.erase(std::unique(cuts.begin(), cuts.end(),
                         [](const Cut& a, const Cut& b) { return a.s == b.s; }),
             cuts.end());
  auto at = [&](const Cut& cut, double& u, double& v) {
    // The ends exactly as given, a cut exactly on its boundary.
    u = cut.s == 0.0 ? u0 : (cut.s == 1.0 ? u1 : u0 + cut.s * du);
    v = cut.s == 0.0 ? v0 : (cut.s == 1.0 ? v1 : v0 + cut.s * dv);
    if (cut.axis == 0)
      u = cut.value;
    else if (cut.axis == 1)
      v = cut.value;
  };
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    double ua, va, ub, vb;
    at(cuts[k], ua, va);
    at(cuts[k + 1], ub, vb);
    // The midpoint chooses the patch because the ends usually lie on boundaries, where two patches
    // would qualify.
    const double um = 0.5 * (ua + ub), vm = 0.5 * (va + vb);
    // With bounds from 0 to 4, a piece from 4 to 8 has its middle at 6 and gets the shift -4, so
    // it becomes 0 to 4. Wrapping each end by itself could tear the piece apart.
    const double shiftU = Wrapped(um, us, _grid->IsClosedU());
    const double shiftV = Wrapped(vm, vs, _grid->IsClosedV());
    const int i = IntervalOf(us, um + shiftU), j = IntervalOf(vs, vm + shiftV);
    QORSurface* patch = _grid->GetPatch(i + 1, j + 1);
    QORPLine* pline = GetContainer()->CreatePLine(QORSurParam(ua + shiftU, va + shiftV),
                                                  QORSurParam(ub + shiftU, vb + shiftV), patch);
    // A piece without a p-line is left out, and the run reports no solution only when no piece
    // gave one.
    if (pline)
      _result.emplace_back(pline);
  }
  return _result.empty() ? QORRunNoSolution : QORRunOk;
}

QORPLineOnMultiSurface* QORPGMCreatePLineOnMultiSurface(QORGeoFactory* container,
                                                        QORSoftwareConfiguration* configuration,
                                                        QORMultiSurface* grid,
                                                        const QORMathPoint2D& start,
                                                        const QORMathPoint2D& end) {
  if (!container)
    RaiseInvalid("p-line on a multi-surface: no container");
  if (!grid || !grid->IsValid())
    RaiseInvalid("p-line on a multi-surface: no grid of patches");
  // The p-lines are created in the operator's container on these patches, so each patch must
  // belong to it.
  for (int i = 1; i <= grid->GetNbU(); ++i)
    for (int j = 1; j <= grid->GetNbV(); ++j)
      if (grid->GetPatch(i, j)->GetContainer() != container)
        RaiseInvalid("p-line on a multi-surface: a patch of another container");
  // RunOperator casts turn counts computed from these coordinates to long, which has no defined
  // result for NaN or infinity.
  if (!std::isfinite(start.GetX()) || !std::isfinite(start.GetY()) ||
      !std::isfinite(end.GetX()) || !std::isfinite(end.GetY()))
    RaiseInvalid("p-line on a multi-surface: a coordinate not finite");
  return new QORPLineOnMultiSurface(container, configuration, grid, start, end);
}
