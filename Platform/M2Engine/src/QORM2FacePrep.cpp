// An M2 face made ready for the kernel: edge uses traced on the support, loop closure, domain and
// crossing checks, outer loop and orientation.
#include "QORM2FacePrep.h"

#include "QORDXM2Loop.h"
#include "QORMMMEdge.h"
#include "QORMMMError.h"
#include "QORMMMFace.h"

#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dInt_GInter.hxx>
#include <GeomProjLib.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

using QORM2Geometry::EdgeGeometry;

namespace {

// Points taken along each use for the domain check and the orientation of a loop.
constexpr int kSamplesPerUse = 16;
// Smallest parameter tolerance, for surfaces whose derivatives are huge.
constexpr double kMinParameterTolerance = 1e-12;

struct Candidate {
  int pcurve = -1;
  int dir = 1;
  Handle(Geom2d_BSplineCurve) trace;
};

gp_Pnt2d StartOf(const Handle(Geom2d_BSplineCurve) & c) { return c->Value(c->FirstParameter()); }
gp_Pnt2d EndOf(const Handle(Geom2d_BSplineCurve) & c) { return c->Value(c->LastParameter()); }

// The multiple of period nearest to value (0 for a direction that is not periodic).
double WholePeriods(double value, double period) {
  return period > 0.0 ? period * std::round(value / period) : 0.0;
}

double Wrapped(double value, double low, double period) {
  return period > 0.0 ? value - period * std::floor((value - low) / period) : value;
}

// The whole periods that bring value from outside [low, high] (beyond tolerance) into it; 0 when
// it is inside or no shift brings it in.
double PeriodShift(double value, double low, double high, double period, double tolerance) {
  if (period <= 0.0 || (value >= low - tolerance && value <= high + tolerance))
    return 0.0;
  for (const double shift :
       {Wrapped(value, low, period) - value, Wrapped(value, low, period) - value - period}) {
    const double moved = value + shift;
    if (moved >= low - tolerance && moved <= high + tolerance)
      return shift;
  }
  return 0.0;
}

double Area(const QORM2LoopPrep& loop) {
  double area = 0.0;
  gp_Pnt2d previous;
  bool first = true;
  for (const QORM2Use& use : loop.uses) {
    const double f = use.trace->FirstParameter(), l = use.trace->LastParameter();
    for (int k = 0; k <= kSamplesPerUse; ++k) {
      const gp_Pnt2d p = use.trace->Value(f + (l - f) * k / kSamplesPerUse);
      if (!first)
        area += previous.X() * p.Y() - p.X() * previous.Y();
      previous = p;
      first = false;
    }
  }
  const gp_Pnt2d start = StartOf(loop.uses.front().trace);
  area += previous.X() * start.Y() - start.X() * previous.Y();
  return 0.5 * area;
}

std::vector<gp_Pnt2d> Polygon(const QORM2LoopPrep& loop) {
  std::vector<gp_Pnt2d> points;
  for (const QORM2Use& use : loop.uses) {
    const double f = use.trace->FirstParameter(), l = use.trace->LastParameter();
    for (int k = 0; k < kSamplesPerUse; ++k)
      points.push_back(use.trace->Value(f + (l - f) * k / kSamplesPerUse));
  }
  return points;
}

// Whether p lies inside the polygon (even-odd rule).
bool Inside(const gp_Pnt2d& p, const std::vector<gp_Pnt2d>& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const gp_Pnt2d& a = polygon[i];
    const gp_Pnt2d& b = polygon[j];
    if ((a.Y() > p.Y()) != (b.Y() > p.Y()) &&
        p.X() < (b.X() - a.X()) * (p.Y() - a.Y()) / (b.Y() - a.Y()) + a.X())
      inside = !inside;
  }
  return inside;
}

double BoxArea(const QORM2LoopPrep& loop) {
  Bnd_Box2d box;
  for (const QORM2Use& use : loop.uses)
    BndLib_Add2dCurve::Add(Geom2dAdaptor_Curve(use.trace), 0.0, box);
  if (box.IsVoid())
    return 0.0;
  double u1, v1, u2, v2;
  box.Get(u1, v1, u2, v2);
  return (u2 - u1) * (v2 - v1);
}

// A trace that is one straight segment (a p-line, or a 3D line projected onto a plane).
bool IsStraight(const Handle(Geom2d_BSplineCurve) & c) {
  return c->Degree() == 1 && c->NbPoles() == 2;
}

bool NearAnEnd(const gp_Pnt2d& p, const Handle(Geom2d_BSplineCurve) & c, double confusion2d) {
  return p.Distance(StartOf(c)) <= confusion2d || p.Distance(EndOf(c)) <= confusion2d;
}

// Two straight segments: whether they meet elsewhere than at a point that ends both.
bool SegmentsMeetAwayFromEnds(const Handle(Geom2d_BSplineCurve) & a,
                              const Handle(Geom2d_BSplineCurve) & b, double tolerance2d,
                              double confusion2d) {
  const gp_XY p = a->Pole(1).XY(), r = a->Pole(2).XY() - p;
  const gp_XY q = b->Pole(1).XY(), s = b->Pole(2).XY() - q;
  const double lengthA = r.Modulus(), lengthB = s.Modulus();
  if (lengthA <= tolerance2d || lengthB <= tolerance2d)
    return false;
  const double cross = r.Crossed(s);
  if (std::abs(cross) <= tolerance2d * std::max(lengthA, lengthB)) {
    // Parallel: they meet only when on one line, and cross when they overlap there.
    if (std::abs(r.Crossed(q - p)) / lengthA > tolerance2d)
      return false;
    const double t0 = r.Dot(q - p) / lengthA, t1 = r.Dot(q + s - p) / lengthA;
    const double overlap = std::min(lengthA, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1));
    return overlap > confusion2d;
  }
  // Parameters of the meeting point along each segment, in length.
  const double t = (q - p).Crossed(s) / cross * lengthA;
  const double u = (q - p).Crossed(r) / cross * lengthB;
  if (t < -tolerance2d || t > lengthA + tolerance2d || u < -tolerance2d ||
      u > lengthB + tolerance2d)
    return false;
  const gp_Pnt2d meeting(p + r * (t / lengthA));
  return !(NearAnEnd(meeting, a, confusion2d) && NearAnEnd(meeting, b, confusion2d));
}

// Whether two traces meet elsewhere than at a point that ends both (their shared vertex).
bool MeetAwayFromEnds(const Handle(Geom2d_BSplineCurve) & a, const Handle(Geom2d_BSplineCurve) & b,
                      double tolerance2d, double confusion2d) {
  if (IsStraight(a) && IsStraight(b))
    return SegmentsMeetAwayFromEnds(a, b, tolerance2d, confusion2d);
  Geom2dAPI_InterCurveCurve meeting(a, b, tolerance2d);
  for (int i = 1; i <= meeting.NbPoints(); ++i)
    if (!(NearAnEnd(meeting.Point(i), a, confusion2d) &&
          NearAnEnd(meeting.Point(i), b, confusion2d)))
      return true;
  // A stretch along which they run together: only a tangent touching at the shared vertex.
  const Geom2dInt_GInter& intersector = meeting.Intersector();
  for (int i = 1; i <= intersector.NbSegments(); ++i) {
    const IntRes2d_IntersectionSegment& segment = intersector.Segment(i);
    if (!segment.HasFirstPoint() || !segment.HasLastPoint())
      return true;
    for (const gp_Pnt2d& p : {segment.FirstPoint().Value(), segment.LastPoint().Value()})
      if (!(NearAnEnd(p, a, confusion2d) && NearAnEnd(p, b, confusion2d)))
        return true;
  }
  return false;
}

// Whether one trace crosses itself; a closed trace meets itself at its ends, which is no crossing.
bool CrossesItself(const Handle(Geom2d_BSplineCurve) & c, double tolerance2d, double confusion2d) {
  if (IsStraight(c))
    return false;
  const double first = c->FirstParameter(), last = c->LastParameter();
  // The parameter step that covers confusion2d, from the trace's length.
  double length = 0.0;
  for (int k = 1; k <= kSamplesPerUse; ++k)
    length += c->Value(first + (last - first) * (k - 1) / kSamplesPerUse)
                  .Distance(c->Value(first + (last - first) * k / kSamplesPerUse));
  const double step = length > 0.0 ? (last - first) * confusion2d / length : last - first;
  Geom2dAPI_InterCurveCurve self(c, tolerance2d);
  const Geom2dInt_GInter& intersector = self.Intersector();
  if (intersector.NbSegments() > 0)
    return true;
  for (int i = 1; i <= intersector.NbPoints(); ++i) {
    const double t1 = intersector.Point(i).ParamOnFirst();
    const double t2 = intersector.Point(i).ParamOnSecond();
    const bool closure =
        (t1 - first <= step && last - t2 <= step) || (t2 - first <= step && last - t1 <= step);
    if (!closure)
      return true;
  }
  return false;
}

void ReverseLoop(QORM2LoopPrep& loop) {
  std::reverse(loop.uses.begin(), loop.uses.end());
  for (QORM2Use& use : loop.uses) {
    use.dir = -use.dir;
    use.trace = QORM2Geometry::Reversed(use.trace);
  }
}

QORMMMError* Fail(QORMMMErrorCode code, const std::string& text) {
  return new QORMMMError(code, text.c_str());
}

// The candidates of one use: each p-curve of the edge lying on the support, or the projection of
// the edge's 3D curve when there is none.
QORMMMError* CandidatesOf(const QORM2FacePrep& prep, const QORM2LoopPrep& loop,
                          QORM2EdgeTable& edges, int index, short sense, double tolerance2d,
                          const QORM2PrepSettings& settings, std::vector<Candidate>& out) {
  const QORMMMEdge& edge = *edges.Edge(index);
  const EdgeGeometry& g = edges.Geometry(index);
  const QORM2Support& support = *prep.support;
  for (std::size_t i = 0; i < g.chains.size(); ++i) {
    bool onSupport = false;
    std::string why;
    Handle(Geom2d_BSplineCurve) trace =
        QORM2Geometry::ChainTrace(g.chains[i], support, tolerance2d, onSupport, why);
    if (!onSupport)
      continue;
    if (trace.IsNull())
      return Fail(QORMMMErrorInvalidDomain,
                  QORM2Format("face %u, loop %d: edge %u: %s", prep.face->GetId(), loop.position,
                              edge.GetId(), why.c_str()));
    Candidate candidate;
    candidate.pcurve = static_cast<int>(i);
    const int along = g.senses[i];
    candidate.dir = sense == QORDXM2LoopAlongCurves ? along : sense;
    candidate.trace = candidate.dir * along > 0 ? trace : QORM2Geometry::Reversed(trace);
    out.push_back(candidate);
  }
  if (!out.empty())
    return nullptr;
  if (!edges.EnsureCurve(index))
    return Fail(QORMMMErrorEdgeGeometry,
                QORM2Format("face %u, loop %d: edge %u has no p-curve on the face's surface and "
                            "no 3D curve to project (%s)",
                            prep.face->GetId(), loop.position, edge.GetId(), g.why.c_str()));
  // The projection keeps the 3D curve's parameter (its range may be unbounded, as a line's).
  double reached = settings.geometric;
  Handle(Geom2d_Curve) projected =
      GeomProjLib::Curve2d(g.curve, g.first, g.last, support.surface, support.u1, support.u2,
                           support.v1, support.v2, reached);
  Handle(Geom2d_BSplineCurve) trace = projected.IsNull()
                                          ? Handle(Geom2d_BSplineCurve)()
                                          : QORM2Geometry::ToBSpline(projected, g.first, g.last);
  if (trace.IsNull())
    return Fail(QORMMMErrorEdgeGeometry,
                QORM2Format("face %u, loop %d: the 3D curve of edge %u cannot be projected onto "
                            "the face's surface",
                            prep.face->GetId(), loop.position, edge.GetId()));
  Candidate candidate;
  candidate.dir = sense == QORDXM2LoopAlongCurves ? 1 : sense;
  candidate.trace = candidate.dir > 0 ? trace : QORM2Geometry::Reversed(trace);
  out.push_back(candidate);
  return nullptr;
}

// Chooses one candidate per use: a use with one takes it; a use with several (a seam) takes the
// one that starts where the use before it ends.
void Choose(QORM2LoopPrep& loop, std::vector<std::vector<Candidate>>& candidates) {
  const std::size_t n = loop.uses.size();
  std::vector<bool> chosen(n, false);
  auto take = [&](std::size_t k, std::size_t c) {
    loop.uses[k].dir = candidates[k][c].dir;
    loop.uses[k].trace = candidates[k][c].trace;
    loop.uses[k].pcurve = candidates[k][c].pcurve;
    chosen[k] = true;
  };
  for (std::size_t k = 0; k < n; ++k)
    if (candidates[k].size() == 1)
      take(k, 0);
  if (std::find(chosen.begin(), chosen.end(), true) == chosen.end())
    take(0, 0);
  for (std::size_t round = 0; round < 2; ++round)
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t before = (k + n - 1) % n;
      if (chosen[k] || !chosen[before])
        continue;
      // Plainly in (u, v): both sides of a seam are one point up to a period.
      const gp_Pnt2d end = EndOf(loop.uses[before].trace);
      std::size_t best = 0;
      double nearest = end.Distance(StartOf(candidates[k][0].trace));
      for (std::size_t c = 1; c < candidates[k].size(); ++c) {
        const double d = end.Distance(StartOf(candidates[k][c].trace));
        if (d < nearest) {
          nearest = d;
          best = c;
        }
      }
      take(k, best);
    }
}

// Moves each use by whole periods so that it starts where the one before ends, the first one
// into the domain. Returns whether the loop closes in (u, v) too (not when it goes round a
// periodic direction, or has a gap at a pole).
bool Align(QORM2LoopPrep& loop, const QORM2Support& support, double tolerance2d) {
  const gp_Pnt2d start = StartOf(loop.uses.front().trace);
  const double shiftU =
      PeriodShift(start.X(), support.u1, support.u2, support.periodU, tolerance2d);
  const double shiftV =
      PeriodShift(start.Y(), support.v1, support.v2, support.periodV, tolerance2d);
  if (shiftU != 0.0 || shiftV != 0.0)
    loop.uses.front().trace->Translate(gp_Vec2d(shiftU, shiftV));
  bool closed = true;
  for (std::size_t k = 1; k < loop.uses.size(); ++k) {
    const gp_Pnt2d end = EndOf(loop.uses[k - 1].trace);
    const gp_Pnt2d next = StartOf(loop.uses[k].trace);
    const double du = WholePeriods(next.X() - end.X(), support.periodU);
    const double dv = WholePeriods(next.Y() - end.Y(), support.periodV);
    if (du != 0.0 || dv != 0.0)
      loop.uses[k].trace->Translate(gp_Vec2d(-du, -dv));
    if (end.Distance(StartOf(loop.uses[k].trace)) > tolerance2d)
      closed = false;
  }
  const gp_Pnt2d last = EndOf(loop.uses.back().trace);
  const gp_Pnt2d first = StartOf(loop.uses.front().trace);
  if (last.Distance(first) > tolerance2d)
    closed = false;
  return closed;
}

} // namespace

std::string QORM2Format(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (written < 0)
    return std::string();
  return std::string(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
}

int QORM2EdgeTable::IndexOf(QORMMMEdge* edge) {
  auto it = _index.find(edge);
  if (it != _index.end())
    return it->second;
  const int index = static_cast<int>(_edges.size());
  _edges.push_back(edge);
  _geometry.push_back(QORM2Geometry::ComputeEdgeGeometry(*edge, _tolerance));
  _index.emplace(edge, index);
  return index;
}

QORMMMError* QORM2PrepareFace(QORM2FacePrep& prep, QORM2EdgeTable& edges,
                              const QORM2PrepSettings& settings) {
  const QORM2Support& support = *prep.support;
  const unsigned int faceId = prep.face->GetId();

  // Parameter tolerances: the 3D tolerances seen through the support's first derivatives.
  gp_Pnt middle;
  gp_Vec du, dv;
  support.surface->D1(0.5 * (support.u1 + support.u2), 0.5 * (support.v1 + support.v2), middle, du,
                      dv);
  const double speed = std::max(du.Magnitude(), dv.Magnitude());
  const double tolerance2d =
      std::max(settings.geometric / std::max(speed, 1e-12), kMinParameterTolerance);
  const double confusion2d =
      std::max(settings.confusion / std::max(speed, 1e-12), kMinParameterTolerance);

  for (int l = 1; l <= prep.face->GetNumberOfLoops(); ++l) {
    const QORDXM2Loop* loop = prep.face->GetLoop(l);
    QORM2LoopPrep loopPrep;
    loopPrep.loop = loop;
    loopPrep.position = l;
    if (loop->GetNumberOfEdges() == 0)
      return Fail(QORMMMErrorEmptyLoop, QORM2Format("face %u: loop %d (M2 loop %u) has no edge",
                                                    faceId, l, loop->GetId()));
    std::vector<std::vector<Candidate>> candidates;
    for (int e = 1; e <= loop->GetNumberOfEdges(); ++e) {
      short sense = 0;
      QORMMMEdge* edge = loop->GetEdge(e, &sense);
      const int index = edges.IndexOf(edge);
      const EdgeGeometry& g = edges.Geometry(index);
      if (!g.ok)
        return Fail(QORMMMErrorEdgeGeometry,
                    QORM2Format("face %u, loop %d: edge %u cannot be made: %s", faceId, l,
                                edge->GetId(), g.why.c_str()));
      candidates.emplace_back();
      if (QORMMMError* error = CandidatesOf(prep, loopPrep, edges, index, sense, tolerance2d,
                                            settings, candidates.back()))
        return error;
      QORM2Use use;
      use.edge = index;
      loopPrep.uses.push_back(use);
    }
    Choose(loopPrep, candidates);

    // Closure in 3D: each use ends where the next starts.
    const std::size_t n = loopPrep.uses.size();
    for (std::size_t k = 0; k < n; ++k) {
      const QORM2Use& use = loopPrep.uses[k];
      const QORM2Use& next = loopPrep.uses[(k + 1) % n];
      const gp_Pnt2d a = EndOf(use.trace), b = StartOf(next.trace);
      const double gap =
          support.surface->Value(a.X(), a.Y()).Distance(support.surface->Value(b.X(), b.Y()));
      if (gap > settings.confusion)
        return Fail(QORMMMErrorInvalidDomain,
                    QORM2Format("face %u: loop %d is not closed: edges %u and %u are %g apart "
                                "(confusion tolerance %g)",
                                faceId, l, edges.Edge(use.edge)->GetId(),
                                edges.Edge(next.edge)->GetId(), gap, settings.confusion));
    }
    if (!Align(loopPrep, support, confusion2d))
      prep.needsFix = true;

    // Domain: every sampled point within the support's domain, up to the confusion tolerance.
    for (const QORM2Use& use : loopPrep.uses) {
      const double f = use.trace->FirstParameter(), t = use.trace->LastParameter();
      for (int k = 0; k <= kSamplesPerUse; ++k) {
        const gp_Pnt2d p = use.trace->Value(f + (t - f) * k / kSamplesPerUse);
        const double u = Wrapped(p.X(), support.u1, support.periodU);
        const double v = Wrapped(p.Y(), support.v1, support.periodV);
        const double cu = std::clamp(u, support.u1, support.u2);
        const double cv = std::clamp(v, support.v1, support.v2);
        if (cu == u && cv == v)
          continue;
        const double out = support.surface->Value(u, v).Distance(support.surface->Value(cu, cv));
        if (out > settings.confusion)
          return Fail(QORMMMErrorInvalidDomain,
                      QORM2Format("face %u: loop %d leaves the surface's domain: edge %u runs "
                                  "%g outside it (confusion tolerance %g)",
                                  faceId, l, edges.Edge(use.edge)->GetId(), out,
                                  settings.confusion));
      }
    }
    prep.loops.push_back(std::move(loopPrep));
  }

  // Outer loop: the first, or with bounded surfaces of unknown outer boundary the largest.
  if (settings.iges143 && prep.loops.size() > 1) {
    std::size_t largest = 0;
    double area = BoxArea(prep.loops[0]);
    for (std::size_t k = 1; k < prep.loops.size(); ++k)
      if (BoxArea(prep.loops[k]) > area) {
        area = BoxArea(prep.loops[k]);
        largest = k;
      }
    std::rotate(prep.loops.begin(), prep.loops.begin() + static_cast<long>(largest),
                prep.loops.begin() + static_cast<long>(largest) + 1);
  }

  // Crossing loops: two uses of one loop, or of different loops, meeting elsewhere than at a
  // shared vertex, or a use crossing itself.
  std::vector<std::vector<Bnd_Box2d>> boxes(prep.loops.size());
  for (std::size_t a = 0; a < prep.loops.size(); ++a)
    for (const QORM2Use& use : prep.loops[a].uses) {
      boxes[a].emplace_back();
      BndLib_Add2dCurve::Add(Geom2dAdaptor_Curve(use.trace), tolerance2d, boxes[a].back());
    }
  for (std::size_t a = 0; a < prep.loops.size(); ++a) {
    const std::vector<QORM2Use>& uses = prep.loops[a].uses;
    for (std::size_t i = 0; i < uses.size(); ++i) {
      if (CrossesItself(uses[i].trace, tolerance2d, confusion2d))
        return Fail(QORMMMErrorIntersectingLoops,
                    QORM2Format("face %u: loop %d crosses itself (edge %u)", faceId,
                                prep.loops[a].position, edges.Edge(uses[i].edge)->GetId()));
      for (std::size_t j = i + 1; j < uses.size(); ++j)
        if (!boxes[a][i].IsOut(boxes[a][j]) &&
            MeetAwayFromEnds(uses[i].trace, uses[j].trace, tolerance2d, confusion2d))
          return Fail(QORMMMErrorIntersectingLoops,
                      QORM2Format("face %u: loop %d crosses itself (edges %u and %u)", faceId,
                                  prep.loops[a].position, edges.Edge(uses[i].edge)->GetId(),
                                  edges.Edge(uses[j].edge)->GetId()));
    }
    for (std::size_t b = a + 1; b < prep.loops.size(); ++b)
      for (std::size_t i = 0; i < uses.size(); ++i)
        for (std::size_t j = 0; j < prep.loops[b].uses.size(); ++j) {
          const QORM2Use& other = prep.loops[b].uses[j];
          if (!boxes[a][i].IsOut(boxes[b][j]) &&
              MeetAwayFromEnds(uses[i].trace, other.trace, tolerance2d, confusion2d))
            return Fail(QORMMMErrorIntersectingLoops,
                        QORM2Format("face %u: loops %d and %d cross (edges %u and %u)", faceId,
                                    prep.loops[a].position, prep.loops[b].position,
                                    edges.Edge(uses[i].edge)->GetId(),
                                    edges.Edge(other.edge)->GetId()));
        }
  }

  // Orientation: the outer loop counter-clockwise, the others clockwise, each inside the outer
  // one; loops that do not close in (u, v) are left to the kernel's face fixing.
  if (prep.needsFix)
    return nullptr;
  for (std::size_t k = 0; k < prep.loops.size(); ++k) {
    const double area = Area(prep.loops[k]);
    if ((k == 0 && area < 0.0) || (k > 0 && area > 0.0))
      ReverseLoop(prep.loops[k]);
  }
  if (prep.loops.size() < 2)
    return nullptr;
  const std::vector<gp_Pnt2d> outer = Polygon(prep.loops.front());
  for (std::size_t k = 1; k < prep.loops.size(); ++k) {
    const Handle(Geom2d_BSplineCurve)& trace = prep.loops[k].uses.front().trace;
    const gp_Pnt2d probe = trace->Value(0.5 * (trace->FirstParameter() + trace->LastParameter()));
    if (!Inside(probe, outer))
      return Fail(QORMMMErrorHoleOutside,
                  QORM2Format("face %u: loop %d lies outside the outer loop %d", faceId,
                              prep.loops[k].position, prep.loops.front().position));
  }
  return nullptr;
}
