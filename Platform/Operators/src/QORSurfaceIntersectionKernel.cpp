// Kernel computation of the intersection of two grids of patches guided by points on it.
#include "QORSurfaceIntersectionKernel.h"

#include "QOROperator.h"

#include <BndLib_AddSurface.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomInt_IntSS.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace QORSurfaceIntersectionKernel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// The kernel intersects at this share of the resolution, so that its approximation error stays
/// well inside what the result check accepts.
constexpr double kKernelShare = 0.1;
/// A branch passes a guiding point when it comes within this many resolutions of it: the points
/// are given on the exact intersection while the patches stand for the supports only within the
/// resolution, and the two patches' intersection may move by a few resolutions where they cross
/// at a small angle.
constexpr double kGuideSlack = 10.0;
/// Pieces meet when their ends are this many resolutions apart (the container's join tolerance).
constexpr double kJoinSlack = 10.0;
/// Points at which each result piece is checked against both grids, and at which a boundary
/// iso-curve is tried against the other grid.
constexpr int kCheckSamples = 16;
constexpr int kIsoSamples = 8;

/// A curve the kernel found, over [first, last] of its parameter; a periodic one is walked
/// across its period (the guiding points decide where it starts and ends).
struct Candidate {
  Handle(Geom_Curve) curve;
  double first = 0.0, last = 0.0;
  bool periodic = false;
  double period = 0.0;
  bool used = false;

  gp_Pnt Value(double t) const { return curve->Value(t); }
};

/// A part of a candidate walked from a to b (a > b walks it backwards).
struct Segment {
  std::size_t candidate;
  double a, b;
};

bool IsFinite(const gp_Pnt& p) {
  return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

bool IsUsable(const std::vector<Patch>& grid) {
  if (grid.empty())
    return false;
  for (const Patch& patch : grid)
    if (patch.surface.IsNull() || !(patch.u1 < patch.u2) || !(patch.v1 < patch.v2) ||
        !std::isfinite(patch.u1) || !std::isfinite(patch.u2) || !std::isfinite(patch.v1) ||
        !std::isfinite(patch.v2))
      return false;
  return true;
}

Bnd_Box BoxOf(const Patch& patch, double gap) {
  Bnd_Box box;
  GeomAdaptor_Surface adaptor(patch.surface, patch.u1, patch.u2, patch.v1, patch.v2);
  BndLib_AddSurface::Add(adaptor, gap, box);
  return box;
}

Bnd_Box PointBox(const gp_Pnt& point) {
  Bnd_Box box;
  box.Add(point);
  return box;
}

/// Smallest distance from point to the curve on [first, last], ends included; the parameter of
/// the nearest point in parameter.
double DistanceToCurve(const gp_Pnt& point, const Handle(Geom_Curve) & curve, double first,
                       double last, double& parameter) {
  double best = point.Distance(curve->Value(first));
  parameter = first;
  const double atLast = point.Distance(curve->Value(last));
  if (atLast < best) {
    best = atLast;
    parameter = last;
  }
  GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
  if (projection.NbPoints() > 0 && projection.LowerDistance() < best) {
    best = projection.LowerDistance();
    parameter = projection.LowerDistanceParameter();
  }
  return best;
}

/// The distance from point to the boundary of the patch. Near a boundary the nearest point of a
/// patch may lie on it, where the surface projection finds no extremum.
double DistanceToBoundary(const gp_Pnt& point, const Patch& patch) {
  double best = kInfinity;
  const Handle(Geom_Curve)
      boundaries[4] = {patch.surface->UIso(patch.u1), patch.surface->UIso(patch.u2),
                       patch.surface->VIso(patch.v1), patch.surface->VIso(patch.v2)};
  for (int i = 0; i < 4; ++i) {
    const double first = i < 2 ? patch.v1 : patch.u1;
    const double last = i < 2 ? patch.v2 : patch.u2;
    double parameter = 0.0;
    best = std::min(best, DistanceToCurve(point, boundaries[i], first, last, parameter));
  }
  return best;
}

/// A grid with the boxes of its patches and a projector made once per patch (the projector's
/// set-up samples the surface, which costs more than one projection).
struct BoxedGrid {
  const std::vector<Patch>* patches = nullptr;
  std::vector<Bnd_Box> boxes;
  std::vector<std::unique_ptr<GeomAPI_ProjectPointOnSurf>> projectors;
  explicit BoxedGrid(const std::vector<Patch>& grid) : patches(&grid) {
    for (const Patch& patch : grid) {
      boxes.push_back(BoxOf(patch, 0.0));
      projectors.push_back(std::make_unique<GeomAPI_ProjectPointOnSurf>());
      projectors.back()->Init(patch.surface, patch.u1, patch.u2, patch.v1, patch.v2);
    }
  }
  /// Whether point lies within tolerance of a patch.
  bool IsNear(const gp_Pnt& point, double tolerance) const {
    Bnd_Box at = PointBox(point);
    at.Enlarge(tolerance);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].IsOut(at))
        continue;
      GeomAPI_ProjectPointOnSurf& projector = *projectors[i];
      projector.Perform(point);
      if (projector.NbPoints() > 0 && projector.LowerDistance() <= tolerance)
        return true;
      if (DistanceToBoundary(point, (*patches)[i]) <= tolerance)
        return true;
    }
    return false;
  }
};

/// Where a candidate passes nearest to point: its distance, and the parameter in parameter.
double Locate(const gp_Pnt& point, const Candidate& candidate, double& parameter) {
  return DistanceToCurve(point, candidate.curve, candidate.first, candidate.last, parameter);
}

/// A candidate on the curve the kernel answered. An unbounded curve (a line of two planes) is
/// bounded where the guiding points reach along it, a little beyond; a trimmed periodic curve
/// covering its period is walked as the periodic curve.
bool MakeCandidate(const Handle(Geom_Curve) & found, const std::vector<gp_Pnt>& points,
                   double margin, Candidate& candidate) {
  if (found.IsNull())
    return false;
  Handle(Geom_Curve) curve = found;
  double first = curve->FirstParameter(), last = curve->LastParameter();
  Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
  if (!trimmed.IsNull() && trimmed->BasisCurve()->IsPeriodic() &&
      std::fabs((last - first) - trimmed->BasisCurve()->Period()) < Precision::PConfusion())
    curve = trimmed->BasisCurve();
  if (Precision::IsInfinite(first) || Precision::IsInfinite(last)) {
    double low = kInfinity, high = -kInfinity;
    for (const gp_Pnt& point : points) {
      GeomAPI_ProjectPointOnCurve projection(point, curve);
      if (projection.NbPoints() < 1)
        continue;
      low = std::min(low, projection.LowerDistanceParameter());
      high = std::max(high, projection.LowerDistanceParameter());
    }
    if (!(low <= high))
      return false;
    const double reach = std::max(high - low, 1.0) * margin;
    if (Precision::IsInfinite(first))
      first = low - reach;
    if (Precision::IsInfinite(last))
      last = high + reach;
  }
  if (!(first < last))
    return false;
  candidate.curve = curve;
  candidate.first = first;
  candidate.last = last;
  candidate.periodic = curve->IsPeriodic();
  candidate.period = candidate.periodic ? curve->Period() : 0.0;
  if (candidate.periodic) {
    candidate.first = first;
    candidate.last = first + candidate.period;
  }
  return true;
}

/// The kernel's intersection curves of every pair of patches whose boxes meet near the guiding
/// points, started from a guiding point lying on both patches when there is one.
void IntersectPatches(const Request& request, const std::vector<gp_Pnt>& points, double selection,
                      std::vector<Candidate>& candidates) {
  Bnd_Box guideBox;
  double longest = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    guideBox.Add(points[i]);
    if (i > 0)
      longest = std::max(longest, points[i].Distance(points[i - 1]));
  }
  // The curve may bulge away from its polyline between two points.
  guideBox.Enlarge(longest + selection);
  const double kernelTolerance = kKernelShare * request.resolution;
  std::vector<Bnd_Box> boxes2;
  for (const Patch& q : request.second)
    boxes2.push_back(BoxOf(q, selection));
  for (const Patch& p : request.first) {
    const Bnd_Box box1 = BoxOf(p, selection);
    if (box1.IsOut(guideBox))
      continue;
    Handle(Geom_Surface) s1 = new Geom_RectangularTrimmedSurface(p.surface, p.u1, p.u2, p.v1, p.v2);
    for (std::size_t j = 0; j < request.second.size(); ++j) {
      const Patch& q = request.second[j];
      const Bnd_Box& box2 = boxes2[j];
      if (box2.IsOut(guideBox) || box1.IsOut(box2))
        continue;
      Handle(Geom_Surface) s2 =
          new Geom_RectangularTrimmedSurface(q.surface, q.u1, q.u2, q.v1, q.v2);
      GeomInt_IntSS intersection;
      bool done = false;
      for (const gp_Pnt& point : points) {
        if (box1.IsOut(point) || box2.IsOut(point))
          continue;
        GeomAPI_ProjectPointOnSurf on1(point, s1), on2(point, s2);
        if (on1.NbPoints() < 1 || on2.NbPoints() < 1 || on1.LowerDistance() > selection ||
            on2.LowerDistance() > selection)
          continue;
        double u1, v1, u2, v2;
        on1.LowerDistanceParameters(u1, v1);
        on2.LowerDistanceParameters(u2, v2);
        try {
          intersection.Perform(s1, s2, kernelTolerance, u1, v1, u2, v2);
          done = intersection.IsDone() && intersection.NbLines() > 0;
        } catch (const Standard_Failure&) {
          done = false;
        }
        break;
      }
      if (!done) {
        intersection.Perform(s1, s2, kernelTolerance);
        if (!intersection.IsDone())
          continue;
      }
      for (int i = 1; i <= intersection.NbLines(); ++i) {
        Candidate candidate;
        if (MakeCandidate(intersection.Line(i), points, 0.1, candidate))
          candidates.push_back(candidate);
      }
    }
  }
}

/// The boundary iso-curves of grid `bound` lying on the other grid within the resolution.
void BoundaryIsoCurves(const Request& request, std::vector<Candidate>& candidates) {
  const std::vector<Patch>& grid = request.boundGrid == 0 ? request.first : request.second;
  const BoxedGrid otherGrid(request.boundGrid == 0 ? request.second : request.first);
  for (const Patch& patch : grid) {
    for (int i = 0; i < 4; ++i) {
      Candidate candidate;
      candidate.curve = i == 0   ? patch.surface->UIso(patch.u1)
                        : i == 1 ? patch.surface->UIso(patch.u2)
                        : i == 2 ? patch.surface->VIso(patch.v1)
                                 : patch.surface->VIso(patch.v2);
      candidate.first = i < 2 ? patch.v1 : patch.u1;
      candidate.last = i < 2 ? patch.v2 : patch.u2;
      bool onOther = !candidate.curve.IsNull();
      for (int k = 0; onOther && k <= kIsoSamples; ++k) {
        const double t =
            candidate.first + (candidate.last - candidate.first) * k / double(kIsoSamples);
        onOther = otherGrid.IsNear(candidate.curve->Value(t), request.resolution);
      }
      if (onOther)
        candidates.push_back(candidate);
    }
  }
}

/// Keeps the candidates passing through a guiding point, then those that continue them (a
/// branch crossing a patch pair between two guiding points).
void SelectBranch(std::vector<Candidate>& candidates, const std::vector<gp_Pnt>& points,
                  double selection, double join) {
  std::vector<bool> keep(candidates.size(), false);
  for (std::size_t i = 0; i < candidates.size(); ++i)
    for (const gp_Pnt& point : points) {
      double t = 0.0;
      if (Locate(point, candidates[i], t) <= selection) {
        keep[i] = true;
        break;
      }
    }
  auto ends = [](const Candidate& c) {
    return std::vector<gp_Pnt>{c.Value(c.first), c.Value(c.last)};
  };
  for (bool grown = true; grown;) {
    grown = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (keep[i] || candidates[i].periodic)
        continue;
      for (std::size_t j = 0; j < candidates.size() && !keep[i]; ++j) {
        if (!keep[j])
          continue;
        for (const gp_Pnt& a : ends(candidates[i]))
          for (const gp_Pnt& b : ends(candidates[j]))
            if (a.Distance(b) <= join)
              keep[i] = true;
      }
      grown = grown || keep[i];
    }
  }
  // A branch running along a seam comes from the patches on both sides: keep it once.
  auto covered = [&](const Candidate& c, const std::vector<Candidate>& by) {
    for (const Candidate& other : by) {
      bool all = true;
      for (int k = 0; all && k <= 4; ++k) {
        double t = 0.0;
        all = Locate(c.Value(c.first + (c.last - c.first) * k / 4.0), other, t) <= join;
      }
      if (all)
        return true;
    }
    return false;
  };
  std::vector<Candidate> kept;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (keep[i] && !covered(candidates[i], kept))
      kept.push_back(candidates[i]);
  candidates.swap(kept);
}

/// t brought into [from, from + period) in the sense dir (dir -1: into (from - period, from]).
double Ahead(const Candidate& c, double from, double t, int dir) {
  if (!c.periodic)
    return t;
  double d = std::fmod(dir * (t - from), c.period);
  if (d < 0.0)
    d += c.period;
  return from + dir * d;
}

/// The sense in which the branch leaves the start point on candidate c at parameter t0: towards
/// the first later guiding point lying on it, else towards its end that leads on to another
/// candidate (or that lies nearer the next guiding point).
int DirectionOn(const std::vector<Candidate>& candidates, std::size_t c, double t0,
                const std::vector<gp_Pnt>& ahead, const gp_Pnt& start, double selection,
                double join) {
  const Candidate& candidate = candidates[c];
  const gp_Pnt* next = nullptr;
  for (const gp_Pnt& point : ahead) {
    if (point.Distance(start) <= join)
      continue;
    if (!next)
      next = &point;
    double t = 0.0;
    if (Locate(point, candidate, t) > selection)
      break;
    if (!candidate.periodic)
      return t >= t0 ? 1 : -1;
    // On a closed curve the first guiding point lies less than half a turn ahead.
    return Ahead(candidate, t0, t, 1) - t0 <= candidate.period / 2.0 ? 1 : -1;
  }
  if (!next || candidate.periodic)
    return 1;
  const gp_Pnt atFirst = candidate.Value(candidate.first);
  const gp_Pnt atLast = candidate.Value(candidate.last);
  bool firstLeads = false, lastLeads = false;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (k == c)
      continue;
    for (double t : {candidates[k].first, candidates[k].last}) {
      const gp_Pnt p = candidates[k].Value(t);
      firstLeads = firstLeads || p.Distance(atFirst) <= join;
      lastLeads = lastLeads || p.Distance(atLast) <= join;
    }
  }
  if (firstLeads != lastLeads)
    return lastLeads ? 1 : -1;
  return next->Distance(atLast) <= next->Distance(atFirst) ? 1 : -1;
}

/// The unused candidate with an end within join of point: its index and the parameter of that
/// end; false when there is none.
bool FindContinuation(const std::vector<Candidate>& candidates, const gp_Pnt& point, double join,
                      std::size_t& index, double& entry) {
  double best = join;
  bool found = false;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (candidates[k].used || candidates[k].periodic)
      continue;
    for (double t : {candidates[k].first, candidates[k].last}) {
      const double d = candidates[k].Value(t).Distance(point);
      if (d <= best) {
        best = d;
        index = k;
        entry = t;
        found = true;
      }
    }
  }
  return found;
}

/// Walks the kept candidates from the start point to the end point, as chains of segments.
int Walk(const Request& request, std::vector<Candidate>& candidates, double selection, double join,
         std::vector<std::vector<Segment>>& chains) {
  std::size_t c = 0;
  double t0 = 0.0, nearest = kInfinity;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    double t = 0.0;
    const double d = Locate(request.start, candidates[k], t);
    if (d < nearest) {
      nearest = d;
      c = k;
      t0 = t;
    }
  }
  if (request.startFlag && nearest > request.startTolerance)
    return QORRunToleranceNotReached;
  std::vector<gp_Pnt> ahead = request.guides;
  ahead.push_back(request.end);
  int dir = DirectionOn(candidates, c, t0, ahead, request.start, selection, join);
  const std::size_t firstCandidate = c;
  const double startParameter = t0;
  const int startDir = dir;
  chains.emplace_back();
  double endDistance = kInfinity;
  gp_Pnt reached = request.start;
  for (std::size_t step = 0; step <= 2 * candidates.size() + 1; ++step) {
    Candidate& current = candidates[c];
    current.used = true;
    double te = 0.0;
    const double de = Locate(request.end, current, te);
    if (current.periodic) {
      // A closed branch: the end lies ahead of the entry, a whole turn ahead when it is the entry.
      double to = Ahead(current, t0, te, dir);
      if (std::fabs(to - t0) < Precision::PConfusion() ||
          current.Value(to).Distance(current.Value(t0)) <= join)
        to = t0 + dir * current.period;
      chains.back().push_back({c, t0, to});
      endDistance = de;
      break;
    }
    const double exit = dir > 0 ? current.last : current.first;
    const bool endAhead = de <= selection && (te - t0) * dir > 0.0 &&
                          current.Value(te).Distance(current.Value(t0)) > join;
    if (endAhead) {
      chains.back().push_back({c, t0, te});
      endDistance = de;
      break;
    }
    chains.back().push_back({c, t0, exit});
    reached = current.Value(exit);
    endDistance = reached.Distance(request.end);
    std::size_t next = 0;
    double entry = 0.0;
    if (FindContinuation(candidates, reached, join, next, entry)) {
      c = next;
      t0 = entry;
      dir = entry == candidates[next].first ? 1 : -1;
      continue;
    }
    // A closed branch made of pieces comes back onto the first one, behind the start.
    const Candidate& origin = candidates[firstCandidate];
    const double reentry = startDir > 0 ? origin.first : origin.last;
    double back = 0.0;
    if (!origin.periodic && origin.Value(reentry).Distance(reached) <= join &&
        Locate(request.end, origin, back) <= selection && (back - reentry) * startDir >= 0.0 &&
        (startParameter - back) * startDir >= 0.0) {
      chains.back().push_back({firstCandidate, reentry, back});
      endDistance = origin.Value(back).Distance(request.end);
      break;
    }
    // A gap: the branch goes on from the nearest unused candidate, in a new chain.
    double gap = kInfinity;
    bool found = false;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      if (candidates[k].used)
        continue;
      for (double t : {candidates[k].first, candidates[k].last}) {
        const double d = candidates[k].Value(t).Distance(reached);
        if (d < gap) {
          gap = d;
          next = k;
          entry = t;
          found = true;
        }
      }
    }
    if (!found || gap >= endDistance)
      break;
    c = next;
    t0 = entry;
    dir = entry == candidates[next].first ? 1 : -1;
    chains.emplace_back();
  }
  if (request.endFlag && endDistance > request.endTolerance)
    return QORRunToleranceNotReached;
  return QORRunOk;
}

/// The B-spline of a segment, running from a to b.
Handle(Geom_BSplineCurve) PieceOf(const Candidate& candidate, const Segment& segment) {
  const double low = std::min(segment.a, segment.b), high = std::max(segment.a, segment.b);
  Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(candidate.curve, low, high);
  Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(trimmed);
  if (!piece.IsNull() && segment.a > segment.b)
    piece->Reverse();
  return piece;
}

bool LiesOnBoth(const BoxedGrid& first, const BoxedGrid& second, double tolerance,
                const Handle(Geom_BSplineCurve) & piece) {
  const double low = piece->FirstParameter(), high = piece->LastParameter();
  for (int k = 0; k <= kCheckSamples; ++k) {
    const gp_Pnt point = piece->Value(low + (high - low) * k / double(kCheckSamples));
    if (!first.IsNear(point, tolerance) || !second.IsNear(point, tolerance))
      return false;
  }
  return true;
}

} // namespace

int Compute(const Request& request, std::vector<Chain>& chains) {
  chains.clear();
  if (!IsUsable(request.first) || !IsUsable(request.second) || !IsFinite(request.start) ||
      !IsFinite(request.end) || !(request.resolution > 0.0) || !std::isfinite(request.resolution) ||
      !(request.startTolerance >= 0.0) || !(request.endTolerance >= 0.0) ||
      !std::isfinite(request.startTolerance) || !std::isfinite(request.endTolerance) ||
      request.boundGrid < -1 || request.boundGrid > 1)
    return QORRunInvalidInput;
  for (const gp_Pnt& point : request.guides)
    if (!IsFinite(point))
      return QORRunInvalidInput;

  std::vector<gp_Pnt> points{request.start};
  points.insert(points.end(), request.guides.begin(), request.guides.end());
  points.push_back(request.end);
  const double selection =
      kGuideSlack * std::max({request.resolution, request.startTolerance, request.endTolerance});
  const double join = kJoinSlack * request.resolution;

  std::vector<Candidate> candidates;
  if (request.boundGrid >= 0)
    BoundaryIsoCurves(request, candidates);
  else
    IntersectPatches(request, points, selection, candidates);
  SelectBranch(candidates, points, selection, join);
  if (candidates.empty())
    return QORRunNoSolution;

  const BoxedGrid grids[2] = {BoxedGrid(request.first), BoxedGrid(request.second)};
  std::vector<std::vector<Segment>> walked;
  const int code = Walk(request, candidates, selection, join, walked);
  if (code != QORRunOk)
    return code;
  for (const std::vector<Segment>& segments : walked) {
    Chain chain;
    for (const Segment& segment : segments) {
      const Candidate& candidate = candidates[segment.candidate];
      // Pieces shorter than the resolution are points where two patches meet.
      if (candidate.Value(segment.a).Distance(candidate.Value(segment.b)) < request.resolution &&
          candidate.Value((segment.a + segment.b) / 2.0).Distance(candidate.Value(segment.a)) <
              request.resolution)
        continue;
      Handle(Geom_BSplineCurve) piece = PieceOf(candidate, segment);
      if (piece.IsNull())
        continue;
      if (!LiesOnBoth(grids[0], grids[1], request.resolution, piece))
        return QORRunToleranceNotReached;
      chain.push_back(piece);
    }
    if (!chain.empty())
      chains.push_back(chain);
  }
  return chains.empty() ? QORRunNoSolution : QORRunOk;
}

} // namespace QORSurfaceIntersectionKernel
