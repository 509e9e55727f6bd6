// The p-curve of an edge on a face's surface, made from the edge's 3D curve.
#include "QORHostPCurveMaker.h"

#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelLoop.h"
#include "QORHostTranslation.h"
#include "QORMathConstants.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// A coarse grid finds the sheet a first point lies on; Newton then converges quadratically.
constexpr int kGrid = 24;
constexpr int kFineGrid = 120;
constexpr int kNewtonSteps = 30;
// How far (relative to the size of the coordinates) a grid summed at once may place a point from
// where Evaluate places it: far above the rounding of either.
constexpr double kGridRounding = 1e-9;
// At the quick pace: a Newton system whose directions differ in size by more than this (squared,
// |Su|^2 against |Sv|^2, or |Su x Sv|^2 against both) is near a degenerate point, and the next
// step predicted below this share of the bound ends the solve.
constexpr double kDelicate = 1e-8;
constexpr double kQuickMargin = 0.1;
// A foot found from the predicted start is the curve's next one when it lies within this many
// of the last steps from the last foot; else Newton starts again from the last foot.
constexpr double kQuickReach = 3.0;
// A curve of the file may lie off its surface by the file's tolerance and more (files are
// written at their own resolution); beyond this the projection is taken as failed.
constexpr double kToleranceFactor = 100.0;
constexpr double kMinimumAccepted = 0.2; // mm

struct V3 {
  double x, y, z;
};
V3 Of(const QORMathVector& v) { return {v.GetX(), v.GetY(), v.GetZ()}; }
double Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The surface as the projection evaluates it, again and again over the same search grids. One
// evaluator serves one loop's projections; it is not shared.
class SurfaceEvaluator {
public:
  explicit SurfaceEvaluator(const QORExchangeModelSurface& surface) : _surface(surface) {}
  const QORExchangeModelSurface& Surface() const { return _surface; }
  void GetRange(double low[2], double high[2]) const { _surface.GetRange(low, high); }
  bool PointAt(double u, double v, QORMathPoint& point) const {
    QORMathVector d[1];
    if (!Evaluate(u, v, 0, d))
      return false;
    point.SetCoord(d[0].GetX(), d[0].GetY(), d[0].GetZ());
    return true;
  }
  // As QORExchangeModelSurface::Evaluate.
  bool Evaluate(double u, double v, int order, QORMathVector* d) const {
    return _surface.Evaluate(u, v, order, d);
  }

  // One point of the search grid over a (u, v) box: its parameters and its point, ok false
  // where the surface cannot be evaluated there.
  struct GridPoint {
    double u, v;
    V3 p;
    bool ok;
  };
  // The (grid + 1)^2 points over [low, high]: kept from the last call with the same grid and
  // box, since each loop's first sample (and any sample Newton loses) searches the same grid of
  // the same surface. exact receives whether the points are Evaluate's own (else they agree with
  // it to rounding: see QORExchangeModelSurface::EvaluateGrid).
  const std::vector<GridPoint>& Grid(int grid, const double low[2], const double high[2],
                                     bool& exact) const {
    GridCache& cache = _grids[grid == kGrid ? 0 : 1];
    if (cache.grid == grid && cache.low[0] == low[0] && cache.low[1] == low[1] &&
        cache.high[0] == high[0] && cache.high[1] == high[1]) {
      exact = cache.exact;
      return cache.points;
    }
    cache.grid = grid;
    cache.low[0] = low[0];
    cache.low[1] = low[1];
    cache.high[0] = high[0];
    cache.high[1] = high[1];
    std::vector<double> us, vs;
    for (int i = 0; i <= grid; ++i) {
      us.push_back(low[0] + (high[0] - low[0]) * i / grid);
      vs.push_back(low[1] + (high[1] - low[1]) * i / grid);
    }
    std::vector<QORMathVector> points;
    std::vector<bool> ok;
    cache.exact = _surface.EvaluateGrid(us, vs, points, ok);
    cache.points.clear();
    cache.points.reserve(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      GridPoint point;
      point.u = us[k / vs.size()];
      point.v = vs[k % vs.size()];
      point.ok = ok[k];
      point.p = point.ok ? Of(points[k]) : V3{0.0, 0.0, 0.0};
      cache.points.push_back(point);
    }
    MakeBlocks(grid + 1, cache);
    exact = cache.exact;
    return cache.points;
  }

  // A block of the grid's points (rows i0 .. i1 - 1, columns j0 .. j1 - 1) and the box of those
  // that could be evaluated: no point of the block lies nearer a target than the box.
  struct Block {
    int i0, i1, j0, j1;
    bool any;
    double low[3], high[3];
  };
  // The blocks of the grid last built with this grid size.
  const std::vector<Block>& Blocks(int grid) const { return _grids[grid == kGrid ? 0 : 1].blocks; }

private:
  struct GridCache {
    int grid = 0;
    double low[2] = {0.0, 0.0}, high[2] = {0.0, 0.0};
    bool exact = true;
    std::vector<GridPoint> points;
    std::vector<Block> blocks;
  };
  // About the square root of the side's points per block side, so that a search looks at a few
  // boxes and the points of the nearest ones.
  static void MakeBlocks(int side, GridCache& cache) {
    const int span = std::max(1, static_cast<int>(std::lround(std::sqrt(side))));
    cache.blocks.clear();
    for (int i0 = 0; i0 < side; i0 += span)
      for (int j0 = 0; j0 < side; j0 += span) {
        Block block{i0, std::min(side, i0 + span), j0, std::min(side, j0 + span), false, {}, {}};
        for (int i = block.i0; i < block.i1; ++i)
          for (int j = block.j0; j < block.j1; ++j) {
            const GridPoint& at = cache.points[static_cast<std::size_t>(i) * side + j];
            if (!at.ok)
              continue;
            const double c[3] = {at.p.x, at.p.y, at.p.z};
            for (int n = 0; n < 3; ++n) {
              block.low[n] = block.any ? std::min(block.low[n], c[n]) : c[n];
              block.high[n] = block.any ? std::max(block.high[n], c[n]) : c[n];
            }
            block.any = true;
          }
        cache.blocks.push_back(block);
      }
  }
  const QORExchangeModelSurface& _surface;
  mutable GridCache _grids[2]; // the coarse and the fine grid
};

// How a loop's projection runs. The exact pace is the projection as defined: each Newton step
// starts from the last foot and stops once a step falls below the bound. The quick pace starts
// from where the feet are heading and stops once quadratic convergence puts the next step below
// the bound; its feet agree with the exact ones far below what the p-curves show, except where
// the projection is delicate (a degenerate point such as a pole, where the exact answer itself
// hangs on the last bit of its start, or any road other than the plain one), which it marks so
// that the loop is run again at the exact pace.
struct Pace {
  bool quick = false;
  bool delicate = false;
};

// One Gauss-Newton solve for the (u, v) nearest target from (u, v); false where the surface
// cannot be evaluated. distance receives the final distance. At a quick pace, anything but a
// well-conditioned solve that converges marks the pace delicate.
bool Newton(const SurfaceEvaluator& surface, const V3& target, double& u, double& v,
            double& distance, Pace* pace = nullptr) {
  const bool quick = pace && pace->quick;
  QORMathVector d[6];
  double lastStep = 0.0;
  for (int step = 0; step < kNewtonSteps; ++step) {
    if (!surface.Evaluate(u, v, 1, d)) {
      if (quick)
        pace->delicate = true;
      // No derivatives (a cone's apex): the point itself may still be the one sought.
      if (!surface.Evaluate(u, v, 0, d))
        return false;
      const V3 r = Sub(target, Of(d[0]));
      distance = std::sqrt(Dot(r, r));
      return true;
    }
    const V3 s = Of(d[0]), su = Of(d[1]), sv = Of(d[2]);
    const V3 r = Sub(target, s);
    distance = std::sqrt(Dot(r, r));
    const double a = Dot(su, su), b = Dot(su, sv), c = Dot(sv, sv);
    const double ru = Dot(su, r), rv = Dot(sv, r);
    // Regularised normal equations: at a pole or apex one direction vanishes and the other still
    // moves.
    const double eps = 1e-14 * (a + c) + 1e-300;
    const double det = (a + eps) * (c + eps) - b * b;
    if (quick && !(std::min(a, c) > kDelicate * std::max(a, c) && det > kDelicate * a * c)) {
      pace->delicate = true;
      return false;
    }
    if (!(std::fabs(det) > 0.0))
      return true;
    const double du = ((c + eps) * ru - b * rv) / det;
    const double dv = ((a + eps) * rv - b * ru) / det;
    if (!std::isfinite(du) || !std::isfinite(dv))
      return true;
    u += du;
    v += dv;
    // Converged: the step moved the point by less than the bound, so the distance just measured
    // stands for the final (u, v) too.
    const double moved = std::fabs(du) * std::sqrt(a) + std::fabs(dv) * std::sqrt(c);
    const double bound = 1e-12 * (1.0 + distance);
    if (moved < bound)
      return std::isfinite(u) && std::isfinite(v);
    // Quadratic convergence makes the next step about moved^3 / lastStep^2.
    if (quick && step > 0 && moved < lastStep &&
        moved * moved * moved < kQuickMargin * bound * lastStep * lastStep)
      return std::isfinite(u) && std::isfinite(v);
    lastStep = moved;
  }
  if (quick)
    pace->delicate = true;
  if (!surface.Evaluate(u, v, 0, d))
    return false;
  const V3 r = Sub(target, Of(d[0]));
  distance = std::sqrt(Dot(r, r));
  return std::isfinite(u) && std::isfinite(v);
}

// Newton started at a degenerate point of a periodic surface (a pole of a sphere made by
// revolving a circle, where u is arbitrary) may converge whole turns away from where it started:
// each parameter in which the surface repeats after a full turn is brought to the turn nearest
// the seed, so that the p-curve does not wind round the period in (u, v) while it stays put in
// space.
void NearestTurn(const SurfaceEvaluator& surface, const QORHostPCurveMaker::Seed& guess, double& u,
                 double& v) {
  constexpr double kTurn = QOR2PI;
  if (!guess.set)
    return;
  // Only a parameter a whole turn or more from the seed needs the surface evaluated.
  if (std::round((guess.u - u) / kTurn) == 0.0 && std::round((guess.v - v) / kTurn) == 0.0)
    return;
  QORMathPoint at, shifted;
  if (!surface.PointAt(u, v, at))
    return;
  const double scale = 1.0 + (at - QORMathPoint()).Norm();
  for (int k = 0; k < 2; ++k) {
    double& value = k == 0 ? u : v;
    const double turns = std::round(((k == 0 ? guess.u : guess.v) - value) / kTurn);
    if (turns == 0.0 || !std::isfinite(turns))
      continue;
    const double moved = value + turns * kTurn;
    if (surface.PointAt(k == 0 ? moved : u, k == 0 ? v : moved, shifted) &&
        (shifted - at).Norm() <= 1e-9 * scale)
      value = moved;
  }
}

// True when (u, v) lies in the surface's range, or a whole turn away from it where the surface
// repeats after a full turn (a cylinder's u across its seam). Newton from a pole may walk over
// it onto parameters outside the range that still reach the point (a sphere's v beyond pi/2
// lands on the opposite meridian), which the loop's (u, v) cannot use.
bool InRange(const SurfaceEvaluator& surface, double u, double v) {
  double low[2], high[2];
  surface.GetRange(low, high);
  bool inside = true;
  for (int k = 0; k < 2 && inside; ++k) {
    const double value = k == 0 ? u : v;
    const double slack = 1e-6 * (high[k] - low[k]);
    inside = value >= low[k] - slack && value <= high[k] + slack;
  }
  if (inside)
    return true; // the common case needs no evaluation
  QORMathPoint at, shifted;
  if (!surface.PointAt(u, v, at))
    return false;
  const double scale = 1.0 + (at - QORMathPoint()).Norm();
  for (int k = 0; k < 2; ++k) {
    const double value = k == 0 ? u : v;
    const double slack = 1e-6 * (high[k] - low[k]);
    if (value >= low[k] - slack && value <= high[k] + slack)
      continue;
    const double moved = value - std::floor((value - low[k]) / QOR2PI) * QOR2PI;
    if (!(moved <= high[k] + slack) ||
        !surface.PointAt(k == 0 ? moved : u, k == 0 ? v : moved, shifted) ||
        (shifted - at).Norm() > 1e-9 * scale)
      return false;
  }
  return true;
}

// The square distance from target to block's box, a shade less (rounding) so that no point of
// the block is ever found nearer.
double BoxSquareDistance(const SurfaceEvaluator::Block& block, const V3& target) {
  const double t[3] = {target.x, target.y, target.z};
  double sum = 0.0;
  for (int n = 0; n < 3; ++n) {
    const double gap = std::max({block.low[n] - t[n], t[n] - block.high[n], 0.0});
    sum += gap * gap;
  }
  return sum * (1.0 - 1e-12);
}

// Calls visit(index, squareDistance) for the grid's points in blocks whose box lies within
// reach(), nearest boxes first; reach() may shrink as points are visited.
template <class Reach, class Visit>
void VisitNear(const std::vector<SurfaceEvaluator::GridPoint>& points,
               const std::vector<SurfaceEvaluator::Block>& blocks, int side, const V3& target,
               const Reach& reach, const Visit& visit) {
  std::vector<std::pair<double, std::size_t>> order;
  order.reserve(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b)
    if (blocks[b].any)
      order.emplace_back(BoxSquareDistance(blocks[b], target), b);
  std::sort(order.begin(), order.end());
  for (const auto& entry : order) {
    if (entry.first > reach())
      break;
    const SurfaceEvaluator::Block& block = blocks[entry.second];
    for (int i = block.i0; i < block.i1; ++i)
      for (int j = block.j0; j < block.j1; ++j) {
        const std::size_t k = static_cast<std::size_t>(i) * side + j;
        if (!points[k].ok)
          continue;
        const V3 r = Sub(target, points[k].p);
        visit(k, Dot(r, r));
      }
  }
}

// The grid point nearest target (the first in grid order of equals, as a scan of every point
// finds it), looking only into blocks that may hold it; false where no point was evaluated.
bool NearestGridPoint(const std::vector<SurfaceEvaluator::GridPoint>& points,
                      const std::vector<SurfaceEvaluator::Block>& blocks, int side,
                      const V3& target, double& best, std::size_t& index) {
  best = HUGE_VAL;
  index = points.size();
  VisitNear(
      points, blocks, side, target, [&]() { return best; },
      [&](std::size_t k, double dd) {
        if (dd < best || (dd == best && k < index)) {
          best = dd;
          index = k;
        }
      });
  return index < points.size();
}

// The grid point Newton starts from is the nearest one as Evaluate places it (the first of
// equals, as at a pole where a row of points meets): from a grid summed to rounding, the points
// that may be it (within twice the rounding of the nearest) are evaluated again and the nearest
// of them taken. false where none of them can be evaluated.
bool NearestOfEvaluated(const SurfaceEvaluator& surface,
                        const std::vector<SurfaceEvaluator::GridPoint>& points,
                        const std::vector<SurfaceEvaluator::Block>& blocks, int side,
                        const V3& target, double best, double& bestU, double& bestV) {
  const double reach =
      std::sqrt(best) +
      2.0 * kGridRounding * (1.0 + std::sqrt(Dot(target, target)) + std::sqrt(best));
  // The candidates in grid order, so that the first of equals wins as in a scan.
  std::vector<std::size_t> candidates;
  VisitNear(
      points, blocks, side, target, [&]() { return reach * reach; },
      [&](std::size_t k, double dd) {
        if (dd <= reach * reach)
          candidates.push_back(k);
      });
  std::sort(candidates.begin(), candidates.end());
  double exactBest = HUGE_VAL;
  QORMathVector d[1];
  for (std::size_t k : candidates) {
    const SurfaceEvaluator::GridPoint& at = points[k];
    if (!surface.Evaluate(at.u, at.v, 0, d))
      continue;
    const V3 exactR = Sub(target, Of(d[0]));
    const double dd = Dot(exactR, exactR);
    if (dd < exactBest) {
      exactBest = dd;
      bestU = at.u;
      bestV = at.v;
    }
  }
  return exactBest < HUGE_VAL;
}

// The (u, v) of point on surface: Newton from guess (the last foot) when set, else from the
// nearest point of a search grid. At a quick pace Newton starts from predicted when set (where
// the feet are heading), then from guess where that foot lies too far (it may be on another
// sheet); a start from guess that fails marks the pace delicate, as does the fine grid.
bool InvertOn(const SurfaceEvaluator& surface, const QORMathPoint& point, double tolerance,
              const QORHostPCurveMaker::Seed& guess, double& u, double& v, Pace* pace = nullptr,
              const QORHostPCurveMaker::Seed* predicted = nullptr) {
  const V3 target{point.GetX(), point.GetY(), point.GetZ()};
  const double accepted = std::max(kToleranceFactor * tolerance, kMinimumAccepted);
  double distance = 0.0;
  const bool quick = pace && pace->quick;
  if (quick && guess.set) {
    if (predicted && predicted->set) {
      const double step = std::hypot(predicted->u - guess.u, predicted->v - guess.v);
      u = predicted->u;
      v = predicted->v;
      if (Newton(surface, target, u, v, distance, pace) && !pace->delicate &&
          distance <= accepted && std::hypot(u - guess.u, v - guess.v) <= kQuickReach * step)
        return true;
      if (pace->delicate)
        return false;
    }
    u = guess.u;
    v = guess.v;
    if (Newton(surface, target, u, v, distance, pace) && !pace->delicate && distance <= accepted)
      return true;
    pace->delicate = true;
    return false;
  }
  if (guess.set) {
    u = guess.u;
    v = guess.v;
    if (Newton(surface, target, u, v, distance) && distance <= accepted)
      return true;
  }
  double low[2], high[2];
  surface.GetRange(low, high);
  // A direction in which the surface is unbounded (a plane, a cylinder's or cone's axis) is
  // searched around its parameter 0 as far as the point is from there, both ways: a cone's face
  // may lie on the nappe beyond the apex.
  for (int k = 0; k < 2; ++k) {
    if (high[k] - low[k] < QORExchangeModelUnboundedExtent)
      continue;
    const double centre = std::min(std::max(0.0, low[k]), high[k]);
    QORMathPoint origin;
    const double other = k == 0 ? 0.5 * (low[1] + high[1]) : 0.5 * (low[0] + high[0]);
    if (!surface.PointAt(k == 0 ? centre : other, k == 0 ? other : centre, origin))
      continue;
    const double reach = 3.0 * (point - origin).Norm() + 1.0;
    low[k] = centre - reach;
    high[k] = centre + reach;
  }
  // A coarse grid, then a fine one where Newton from the coarse best stalls (near a degenerate
  // region such as a lemon torus' tip, the coarse best may lie in the wrong valley).
  for (int grid : {kGrid, kFineGrid}) {
    bool exact = true;
    const std::vector<SurfaceEvaluator::GridPoint>& points = surface.Grid(grid, low, high, exact);
    const std::vector<SurfaceEvaluator::Block>& blocks = surface.Blocks(grid);
    double best = HUGE_VAL;
    std::size_t nearest = 0;
    if (!NearestGridPoint(points, blocks, grid + 1, target, best, nearest) || !(best < HUGE_VAL))
      return false;
    double bestU = points[nearest].u, bestV = points[nearest].v;
    if (!exact &&
        !NearestOfEvaluated(surface, points, blocks, grid + 1, target, best, bestU, bestV))
      return false;
    u = bestU;
    v = bestV;
    if (Newton(surface, target, u, v, distance, pace) && distance <= accepted &&
        !(quick && pace->delicate))
      return true;
    if (quick) {
      pace->delicate = true; // the fine grid is left to the exact pace
      return false;
    }
  }
  return false;
}
} // namespace

bool QORHostPCurveMaker::Invert(const QORExchangeModelSurface& surface, const QORMathPoint& point,
                                double tolerance, const Seed& guess, double& u, double& v) {
  return InvertOn(SurfaceEvaluator(surface), point, tolerance, guess, u, v);
}

namespace {
// The kernel's cubic interpolation of n points at given parameters is linear in the points, and
// the same for parameters moved and scaled alike: its knots are some of the parameters and its
// poles a fixed matrix times the points. The samples of every curve are evenly spaced, so
// the kernel is asked once, with the parameters 0 .. n - 1, for that matrix (a column per unit
// point) and its choice of knots; each curve's fit is then a product.
struct EvenFit {
  bool ok = false;
  int degree = 0;
  int poles = 0;
  std::vector<int> knotSample; // the sample each written-out knot is taken at
  std::vector<double> matrix;  // pole j = sum over i of matrix[j n + i] point i
};

EvenFit MakeEvenFit(int n) {
  EvenFit fit;
  try {
    Handle(TColStd_HArray1OfReal) parameters = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; ++i)
      parameters->SetValue(i + 1, i);
    for (int column = 0; column < n; ++column) {
      // The unit point in u, and v increasing so that no two points coincide.
      Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n);
      for (int i = 0; i < n; ++i)
        points->SetValue(i + 1, gp_Pnt2d(i == column ? 1.0 : 0.0, i));
      Geom2dAPI_Interpolate interpolate(points, parameters, Standard_False, 1e-12);
      interpolate.Perform();
      if (!interpolate.IsDone())
        return EvenFit();
      Handle(Geom2d_BSplineCurve) curve = interpolate.Curve();
      if (column == 0) {
        fit.poles = curve->NbPoles();
        fit.matrix.assign(static_cast<std::size_t>(fit.poles) * n, 0.0);
      }
      if (curve->NbPoles() != fit.poles)
        return EvenFit();
      for (int j = 0; j < fit.poles; ++j)
        fit.matrix[static_cast<std::size_t>(j) * n + column] = curve->Pole(j + 1).X();
      if (column > 0)
        continue;
      fit.degree = curve->Degree();
      for (int k = 1; k <= curve->NbKnots(); ++k) {
        const double knot = curve->Knot(k);
        const double sample = std::round(knot);
        if (std::fabs(knot - sample) > 1e-9 || sample < 0.0 || sample > n - 1)
          return EvenFit(); // a knot between the parameters: no product gives it
        for (int m = 0; m < curve->Multiplicity(k); ++m)
          fit.knotSample.push_back(static_cast<int>(sample));
      }
    }
  } catch (const Standard_Failure&) {
    return EvenFit();
  }
  fit.ok = true;
  return fit;
}

const EvenFit& EvenFitOfSamples() {
  static const EvenFit fit = MakeEvenFit(QORHostPCurveMaker::kSamples + 1);
  return fit;
}

// The even fit where the parameters are evenly spaced (to rounding) and every two points lie
// apart by more than the kernel's interpolation asks; false where the kernel is to decide.
bool FitEvenly(const std::vector<double>& params, const std::vector<QORMathPoint2D>& uv,
               int& degree, std::vector<QORMathPoint2D>& poles, std::vector<double>& knots) {
  const EvenFit& fit = EvenFitOfSamples();
  const std::size_t n = params.size();
  if (!fit.ok || n != static_cast<std::size_t>(QORHostPCurveMaker::kSamples + 1))
    return false;
  const double spacing = (params.back() - params.front()) / static_cast<double>(n - 1);
  constexpr double kApart = 2e-12; // twice the tolerance the interpolation is given
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double step = params[i + 1] - params[i];
    if (!(std::fabs(step - spacing) <= 1e-9 * spacing) ||
        !(std::hypot(uv[i + 1].GetU() - uv[i].GetU(), uv[i + 1].GetV() - uv[i].GetV()) > kApart))
      return false;
  }
  degree = fit.degree;
  poles.assign(static_cast<std::size_t>(fit.poles), QORMathPoint2D());
  for (std::size_t j = 0; j < poles.size(); ++j) {
    double pu = 0.0, pv = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double a = fit.matrix[j * n + i];
      pu += a * uv[i].GetU();
      pv += a * uv[i].GetV();
    }
    poles[j] = QORMathPoint2D(pu, pv);
  }
  knots.clear();
  for (int sample : fit.knotSample)
    knots.push_back(params[static_cast<std::size_t>(sample)]);
  return true;
}
} // namespace

// The cubic through the samples with their parameters for knots (so parametrised like the
// curve at every sample); the degree-1 polygon through them where interpolation fails (a curve
// that stays at one (u, v), as at a pole).
static bool FitSamples(const std::vector<double>& params, const std::vector<QORMathPoint2D>& uv,
                       int& degree, std::vector<QORMathPoint2D>& poles,
                       std::vector<double>& knots) {
  if (FitEvenly(params, uv, degree, poles, knots))
    return true;
  const int n = static_cast<int>(params.size());
  try {
    Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n);
    Handle(TColStd_HArray1OfReal) parameters = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; ++i) {
      points->SetValue(i + 1, gp_Pnt2d(uv[i].GetU(), uv[i].GetV()));
      parameters->SetValue(i + 1, params[i]);
    }
    Geom2dAPI_Interpolate interpolate(points, parameters, Standard_False, 1e-12);
    interpolate.Perform();
    if (interpolate.IsDone()) {
      Handle(Geom2d_BSplineCurve) fitted = interpolate.Curve();
      degree = fitted->Degree();
      poles.clear();
      knots.clear();
      for (int i = 1; i <= fitted->NbPoles(); ++i)
        poles.emplace_back(fitted->Pole(i).X(), fitted->Pole(i).Y());
      for (int i = 1; i <= fitted->NbKnots(); ++i)
        for (int m = 0; m < fitted->Multiplicity(i); ++m)
          knots.push_back(fitted->Knot(i));
      return true;
    }
  } catch (const Standard_Failure&) {
    // Coincident samples: the polygon below.
  }
  degree = 1;
  poles = uv;
  knots = params;
  knots.insert(knots.begin(), params.front());
  knots.push_back(params.back());
  return true;
}

namespace {
// The cubic a p-curve is made of.
struct PCurveFit {
  int degree = 1;
  std::vector<QORMathPoint2D> poles;
  std::vector<double> knots;
};

// The samples of curve over [start, end] projected onto the surface (from seed, which receives
// the last foot) and the cubic through them; false where a sample cannot be projected or, at a
// quick pace, where the pace turns delicate.
bool FitCurve(const QORExchangeModelCurve& curve, double start, double end,
              const SurfaceEvaluator& evaluator, double tolerance, QORHostPCurveMaker::Seed* seed,
              bool backwards, Pace* pace, PCurveFit& fit) {
  using Seed = QORHostPCurveMaker::Seed;
  constexpr int kSamples = QORHostPCurveMaker::kSamples;
  const QORExchangeModelSurface& surface = evaluator.Surface();
  if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) || !curve.IsValid() ||
      !surface.IsValid())
    return false;
  const bool quick = pace && pace->quick;
  std::vector<QORMathPoint2D> uv(kSamples + 1);
  std::vector<double> params(kSamples + 1);
  Seed guess = seed ? *seed : Seed();
  // The foot before guess on this curve: with guess it predicts the next one at a quick pace
  // (the samples are evenly spaced along the curve).
  Seed before;
  QORMathVector d[3];
  // A use against its edge starts at the curve's end: project from there, so the seed of the
  // previous use in the loop is near the first sample.
  for (int k = 0; k <= kSamples; ++k) {
    const int i = backwards ? kSamples - k : k;
    const double t = i == kSamples ? end : start + (end - start) * i / kSamples;
    if (!curve.Evaluate(t, 0, d))
      return false;
    double u = 0.0, v = 0.0;
    const QORMathPoint point(d[0].GetX(), d[0].GetY(), d[0].GetZ());
    Seed predicted;
    if (quick && before.set) {
      predicted.set = true;
      predicted.u = 2.0 * guess.u - before.u;
      predicted.v = 2.0 * guess.v - before.v;
    }
    if (!InvertOn(evaluator, point, tolerance, guess, u, v, pace, &predicted))
      return false;
    if (guess.set && !InRange(evaluator, u, v) &&
        !InvertOn(evaluator, point, tolerance, Seed(), u, v, pace))
      return false;
    if (quick && guess.set &&
        (std::round((guess.u - u) / QOR2PI) != 0.0 || std::round((guess.v - v) / QOR2PI) != 0.0)) {
      pace->delicate = true; // a whole turn from the seed
      return false;
    }
    NearestTurn(evaluator, guess, u, v);
    before = k > 0 ? guess : Seed();
    guess.set = true;
    guess.u = u;
    guess.v = v;
    uv[i] = QORMathPoint2D(u, v);
    params[i] = t;
  }
  if (quick) {
    if (!FitEvenly(params, uv, fit.degree, fit.poles, fit.knots)) {
      pace->delicate = true; // samples that meet, as at a pole
      return false;
    }
  } else {
    FitSamples(params, uv, fit.degree, fit.poles, fit.knots);
  }
  if (seed)
    *seed = guess;
  return true;
}

// The p-curve of fit on surface, a further element of the edge's entity: it takes no entity
// number of its own. Null where the kernel refuses the fit.
QOR_var<QORExchangeModelPCurve> MakePCurve(QORHostTranslation& translation,
                                           const QORHostEntity& entity, const PCurveFit& fit,
                                           const QORExchangeModelSurface& surface) {
  QORHostEntity part = entity;
  part.number = 0;
  QOR_var<QORExchangeModelBSplinePCurve> pcurve =
      translation.Make<QORExchangeModelBSplinePCurve>(part);
  if (!pcurve || !pcurve->SetBSpline(fit.degree, fit.poles, fit.knots))
    return QOR_var<QORExchangeModelPCurve>();
  pcurve->SetSupport(const_cast<QORExchangeModelSurface*>(&surface));
  return QOR_var<QORExchangeModelPCurve>(pcurve.Ptr());
}

// QORHostPCurveMaker::Make with the surface's evaluator, which the uses of one loop share.
QOR_var<QORExchangeModelPCurve> Project(QORHostTranslation& translation,
                                        const QORHostEntity& entity,
                                        const QORExchangeModelCurve& curve, double start,
                                        double end, const SurfaceEvaluator& evaluator,
                                        double tolerance, QORHostPCurveMaker::Seed* seed,
                                        bool backwards) {
  QORHostPCurveMaker::Seed last = seed ? *seed : QORHostPCurveMaker::Seed();
  PCurveFit fit;
  if (!FitCurve(curve, start, end, evaluator, tolerance, &last, backwards, nullptr, fit))
    return QOR_var<QORExchangeModelPCurve>();
  QOR_var<QORExchangeModelPCurve> pcurve =
      MakePCurve(translation, entity, fit, evaluator.Surface());
  if (pcurve && seed)
    *seed = last;
  return pcurve;
}

enum class QuickOutcome { Done, Refused, Delicate };

// The uses of loop projected at a quick pace, each from where the last ended. Delicate, loop
// untouched and no element made, when a use cannot be projected or the pace turned delicate (the
// exact pace then decides); otherwise the p-curves are made and set in loop order as the exact
// pace makes them, Refused where the kernel refuses one (the uses before it keep theirs).
QuickOutcome ProjectLoopQuickly(QORHostTranslation& translation, QORExchangeModelLoop& loop,
                                const SurfaceEvaluator& evaluator, const QORHostEntity& owner) {
  QORHostPCurveMaker::Seed seed;
  Pace pace;
  pace.quick = true;
  std::vector<PCurveFit> fits(static_cast<std::size_t>(loop.Count()));
  for (int i = 1; i <= loop.Count(); ++i) {
    QORExchangeModelEdgeUse* use = loop.Use(i);
    QORExchangeModelEdge* edge = use ? use->Edge() : nullptr;
    double low = 0.0, high = 0.0;
    if (!edge || !edge->Curve() || !edge->Limits(low, high) ||
        !FitCurve(*edge->Curve(), low, high, evaluator, translation.Units().Tolerance(), &seed,
                  use->IsReversed() != (edge->IsParamReversed() == 1), &pace,
                  fits[static_cast<std::size_t>(i - 1)]) ||
        pace.delicate)
      return QuickOutcome::Delicate;
  }
  for (int i = 1; i <= loop.Count(); ++i) {
    QOR_var<QORExchangeModelPCurve> pcurve =
        MakePCurve(translation, owner, fits[static_cast<std::size_t>(i - 1)], evaluator.Surface());
    if (!pcurve)
      return QuickOutcome::Refused;
    loop.Use(i)->SetPCurve(pcurve.Ptr());
  }
  return QuickOutcome::Done;
}
} // namespace

QOR_var<QORExchangeModelPCurve>
QORHostPCurveMaker::Make(QORHostTranslation& translation, const QORHostEntity& entity,
                         const QORExchangeModelCurve& curve, double start, double end,
                         const QORExchangeModelSurface& surface, double tolerance, Seed* seed,
                         bool backwards) {
  return Project(translation, entity, curve, start, end, SurfaceEvaluator(surface), tolerance, seed,
                 backwards);
}

bool QORHostPCurveMaker::ProjectLoop(QORHostTranslation& translation, QORExchangeModelLoop& loop,
                                     QORExchangeModelSurface& surface, const QORHostEntity& owner) {
  const SurfaceEvaluator evaluator(surface);
  const QuickOutcome quickly = ProjectLoopQuickly(translation, loop, evaluator, owner);
  if (quickly != QuickOutcome::Delicate)
    return quickly == QuickOutcome::Done;
  Seed seed;
  for (int i = 1; i <= loop.Count(); ++i) {
    QORExchangeModelEdgeUse* use = loop.Use(i);
    QORExchangeModelEdge* edge = use->Edge();
    double low = 0.0, high = 0.0;
    if (!edge || !edge->Curve() || !edge->Limits(low, high))
      return false;
    QOR_var<QORExchangeModelPCurve> pcurve = Project(
        translation, owner, *edge->Curve(), low, high, evaluator, translation.Units().Tolerance(),
        &seed, use->IsReversed() != (edge->IsParamReversed() == 1));
    if (!pcurve)
      return false;
    use->SetPCurve(pcurve.Ptr());
  }
  return true;
}

bool QORHostPCurveMaker::LoopArea(const QORExchangeModelLoop& loop, double& signedArea,
                                  bool& closed) {
  // The polygon's box gives its size.
  signedArea = 0.0;
  QORMathPoint2D first, last;
  bool started = false;
  double boxLow[2] = {0.0, 0.0}, boxHigh[2] = {0.0, 0.0};
  for (int i = 1; i <= loop.Count(); ++i) {
    QORExchangeModelEdgeUse* use = loop.Use(i);
    const QORExchangeModelPCurve* pcurve = use->PCurve();
    double a = 0.0, b = 0.0;
    if (!pcurve || !use->Extents(a, b))
      return false;
    constexpr int kSteps = 8;
    for (int k = 0; k <= kSteps; ++k) {
      QORMathVector2D p[1];
      if (!pcurve->Evaluate(a + (b - a) * k / kSteps, 0, p))
        return false;
      const QORMathPoint2D point(p[0].GetX(), p[0].GetY());
      const double c[2] = {point.GetU(), point.GetV()};
      for (int n = 0; n < 2; ++n) {
        boxLow[n] = started ? std::min(boxLow[n], c[n]) : c[n];
        boxHigh[n] = started ? std::max(boxHigh[n], c[n]) : c[n];
      }
      if (started)
        signedArea += last.GetU() * point.GetV() - point.GetU() * last.GetV();
      else
        first = point;
      started = true;
      last = point;
    }
  }
  if (!started)
    return false;
  signedArea = 0.5 * (signedArea + last.GetU() * first.GetV() - first.GetU() * last.GetV());
  const double size = std::max(boxHigh[0] - boxLow[0], boxHigh[1] - boxLow[1]);
  closed = std::hypot(last.GetU() - first.GetU(), last.GetV() - first.GetV()) <=
           1e-3 * std::max(size, 1e-9);
  return true;
}

QOR_var<QORExchangeModelLoop> QORHostPCurveMaker::Orient(QORHostTranslation& translation,
                                                         QORExchangeModelLoop& loop,
                                                         const QORHostEntity& owner, bool outer) {
  double signedArea = 0.0;
  bool closedInUV = false;
  if (!LoopArea(loop, signedArea, closedInUV))
    return QOR_var<QORExchangeModelLoop>();
  loop.SetOuter(outer);
  if (!closedInUV || (signedArea > 0.0) == outer)
    return QOR_var<QORExchangeModelLoop>(&loop);
  // The wrong sense: run the loop the other way (each use against its former sense, in reverse
  // order); the p-curves, parametrised like their edges, stay as they are.
  QORHostEntity part = owner;
  part.number = 0;
  std::vector<QOR_var<QORExchangeModelEdgeUse>> uses;
  for (int i = 1; i <= loop.Count(); ++i)
    uses.push_back(loop.Use(i));
  QOR_var<QORExchangeModelLoop> turned = translation.Make<QORExchangeModelLoop>(part);
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
    QOR_var<QORExchangeModelEdgeUse> use = translation.Make<QORExchangeModelEdgeUse>(part);
    use->SetEdge((*it)->Edge());
    use->SetReversed(!(*it)->IsReversed());
    use->SetPCurve((*it)->PCurve());
    turned->AddEdgeUse(use.Ptr());
  }
  turned->SetOuter(outer);
  return turned;
}

QOR_var<QORExchangeModelLoop> QORHostPCurveMaker::FinishLoop(QORHostTranslation& translation,
                                                             QORExchangeModelLoop& loop,
                                                             QORExchangeModelSurface& surface,
                                                             const QORHostEntity& owner,
                                                             bool outer) {
  if (!ProjectLoop(translation, loop, surface, owner))
    return QOR_var<QORExchangeModelLoop>();
  return Orient(translation, loop, owner, outer);
}

std::vector<QOR_var<QORExchangeModelLoop>>
QORHostPCurveMaker::FinishBounds(QORHostTranslation& translation,
                                 std::vector<QOR_var<QORExchangeModelLoop>> loops,
                                 QORExchangeModelSurface& surface, const QORHostEntity& owner) {
  std::vector<QOR_var<QORExchangeModelLoop>> finished;
  std::vector<double> areas(loops.size(), 0.0);
  std::size_t outer = 0;
  double largest = -1.0;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    bool closed = false;
    if (!ProjectLoop(translation, *loops[i], surface, owner) ||
        !LoopArea(*loops[i], areas[i], closed))
      return finished;
    // The loop round the largest region holds the others; a loop open in (u, v) (once round a
    // periodic surface) encloses no region of its own and leaves the first loop outer.
    if (closed && std::fabs(areas[i]) > largest) {
      largest = std::fabs(areas[i]);
      outer = i;
    }
  }
  for (std::size_t i = 0; i < loops.size(); ++i) {
    QOR_var<QORExchangeModelLoop> loop = Orient(translation, *loops[i], owner, i == outer);
    if (!loop)
      return std::vector<QOR_var<QORExchangeModelLoop>>();
    finished.push_back(loop);
  }
  // The outer loop first, as faces list them.
  if (outer != 0)
    std::rotate(finished.begin(), finished.begin() + static_cast<std::ptrdiff_t>(outer),
                finished.begin() + static_cast<std::ptrdiff_t>(outer) + 1);
  return finished;
}
