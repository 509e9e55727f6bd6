// Kernel geometry of M2 edges and p-curves for the transfer.
#include "QORM2Geometry.h"

#include "QORCurveKernel.h"
#include "QORDXM2PCurve.h"
#include "QORMMMEdge.h"
#include "QORPCurve.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2dConvert_CompCurveToBSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

namespace QORM2Geometry {

namespace {

// Points sampled along each piece to tell a pole (a p-curve whose 3D trace is one point).
constexpr int kDegenerationSamples = 4;

gp_Pnt ToGp(const QORMathPoint& p) { return gp_Pnt(p.GetX(), p.GetY(), p.GetZ()); }

// Infinite coordinates fail as well as NaN. The test is needed before a distance is compared,
// because "distance > tolerance" is false for NaN and would let a bad point through.
bool IsFinite(const gp_Pnt& p) {
  return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

// Filter applied by OrientedPieces. A piece that passes has a kernel, a 2D curve, a support and
// non-empty limits, which is why PieceTrace can read the limits of a chain's piece without a null
// test.
bool HasGeometry(const QORPCurve* pcurve) {
  const QORPCurveKernel* kernel = QORKernelOf(pcurve);
  return kernel && !kernel->curve2d.IsNull() && kernel->GetSupport() && !kernel->limits.IsEmpty();
}

// The p-curve itself is not turned when a piece is reversed; the flag just swaps which of its two
// end points counts as the start.
gp_Pnt PieceStart(const Piece& piece) {
  return ToGp(piece.reversed ? piece.pcurve->GetEndPoint() : piece.pcurve->GetStartPoint());
}

gp_Pnt PieceEnd(const Piece& piece) {
  return ToGp(piece.reversed ? piece.pcurve->GetStartPoint() : piece.pcurve->GetEndPoint());
}

// The piece's trace in its own support's kernel (u, v), in the piece's walking direction.
Handle(Geom2d_BSplineCurve) PieceTrace(const Piece& piece) {
  Handle(Geom2d_Curve) trace = QORKernelTraceOf(piece.pcurve);
  if (trace.IsNull())
    return Handle(Geom2d_BSplineCurve)();
  Handle(Geom2d_BSplineCurve) bspline =
      ToBSpline(trace, trace->FirstParameter(), trace->LastParameter());
  if (bspline.IsNull())
    return bspline;
  // The trace runs from the low to the high limit; the piece from its start, then reversed.
  const QORCrvLimits& limits = QORKernelOf(piece.pcurve)->limits;
  // The limits may run downwards, so two flips can cancel out. Limits 0 to 1 unreversed: true
  // against false, kept. Limits 1 to 0 unreversed: false against false, reversed. Limits 1 to 0
  // and reversed: false against true, kept, since walking back from 0 to 1 is the trace's own
  // direction.
  const bool alongLimits = limits.GetStart() <= limits.GetEnd();
  if (alongLimits == piece.reversed)
    bspline->Reverse();
  return bspline;
}

// Whether every sampled 3D point of the chain lies within tolerance of its start.
bool CollapsesToPoint(const std::vector<Piece>& chain, double tolerance) {
  // Distances are taken from the start of the whole chain, not between neighbours, so a long chain
  // of tiny steps does not pass for a point. The chain must not be empty.
  const gp_Pnt origin = PieceStart(chain.front());
  for (const Piece& piece : chain) {
    const QORCrvLimits limits = piece.pcurve->GetLimits();
    // Five points per piece, at 0, 1/4, 1/2, 3/4 and 1 of its limits. The inner ones matter: a
    // closed p-curve has equal ends without being a point.
    for (int k = 0; k <= kDegenerationSamples; ++k) {
      const double t = limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * k /
                                               static_cast<double>(kDegenerationSamples);
      const gp_Pnt p = ToGp(piece.pcurve->EvalPoint(t));
      if (!IsFinite(p) || p.Distance(origin) > tolerance)
        return false;
    }
  }
  return true;
}

// Turns the curve and its range together. The old last parameter gives the new first one: on a
// line, where t becomes -t, the range [2, 5] becomes [-5, -2]. Reversed() returns a new curve, so
// a curve shared with the modeler's kernel object stays as it was.
void Reverse3d(Handle(Geom_Curve) & curve, double& first, double& last) {
  Handle(Geom_Curve) reversed = curve->Reversed();
  const double newFirst = curve->ReversedParameter(last);
  const double newLast = curve->ReversedParameter(first);
  curve = reversed;
  first = newFirst;
  last = newLast;
}

} // namespace

// Works by nearest ends in 3D and applies no tolerance: a gap between pieces is not refused here
// but when ChainTrace or ChainCurve joins them.
std::vector<Piece> OrientedPieces(const QORDXM2PCurve& pcurve) {
  std::vector<Piece> chain;
  for (int i = 1; i <= pcurve.GetNumberOfPieces(); ++i)
    if (HasGeometry(pcurve.GetPiece(i)))
      chain.push_back({pcurve.GetPiece(i), false});
  if (chain.size() < 2)
    return chain;
  // The first piece runs towards the second: flip it when its start is where the second is.
  const gp_Pnt s0 = PieceStart(chain[0]), e0 = PieceEnd(chain[0]);
  const gp_Pnt s1 = PieceStart(chain[1]), e1 = PieceEnd(chain[1]);
  // Both ends of the second piece are tried because its own direction is not known yet. With piece
  // 0 from x = 0 to 1 and piece 1 from 0 to -1, fromEnd is 1 and fromStart is 0, so piece 0 is
  // flipped.
  const double fromEnd = std::min(e0.Distance(s1), e0.Distance(e1));
  const double fromStart = std::min(s0.Distance(s1), s0.Distance(e1));
  // A tie keeps the piece as given, as when two pieces form a closed loop and both distances are
  // 0.
  chain[0].reversed = fromStart < fromEnd;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    // PieceEnd takes the flag just set on the previous piece into account, so the pieces have to
    // be settled in order.
    const gp_Pnt previous = PieceEnd(chain[k - 1]);
    chain[k].reversed =
        previous.Distance(PieceEnd(chain[k])) < previous.Distance(PieceStart(chain[k]));
  }
  return chain;
}

// The end points are written before they are checked, so on a false return they may hold
// non-finite values.
bool ChainEnds(const std::vector<Piece>& chain, gp_Pnt& start, gp_Pnt& end) {
  if (chain.empty())
    return false;
  start = PieceStart(chain.front());
  end = PieceEnd(chain.back());
  return IsFinite(start) && IsFinite(end);
}

Handle(Geom2d_BSplineCurve)
    ToBSpline(const Handle(Geom2d_Curve) & curve, double first, double last) {
  // Written as a negation so that a NaN bound is refused along with an empty or reversed range.
  if (curve.IsNull() || !(first < last))
    return Handle(Geom2d_BSplineCurve)();
  try {
    Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
    // A B-spline already on exactly this range is not converted, but it is copied: PieceTrace
    // reverses the result in place and ChainTrace translates it, which must not reach the kernel's
    // own trace.
    if (!bspline.IsNull() && bspline->FirstParameter() == first && bspline->LastParameter() == last)
      return Handle(Geom2d_BSplineCurve)::DownCast(bspline->Copy());
    return Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(curve, first, last));
  } catch (const Standard_Failure&) {
    return Handle(Geom2d_BSplineCurve)();
  }
}

Handle(Geom2d_BSplineCurve) Reversed(const Handle(Geom2d_BSplineCurve) & curve) {
  Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
  copy->Reverse();
  return copy;
}

Handle(Geom2d_BSplineCurve) Reparametrised(const Handle(Geom2d_BSplineCurve) & curve, bool reverse,
                                           double first, double last) {
  // Poles keep their places and the knots are mapped linearly, so the shape is unchanged: knots 0,
  // 1, 4 sent to [0, 1] become 0, 0.25, 1. The reversal comes first because it changes the knot
  // spacing too. first must be less than last, as knots have to increase.
  Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
  if (reverse)
    copy->Reverse();
  TColStd_Array1OfReal knots(1, copy->NbKnots());
  copy->Knots(knots);
  BSplCLib::Reparametrize(first, last, knots);
  copy->SetKnots(knots);
  return copy;
}

Handle(Geom2d_BSplineCurve) ChainTrace(const std::vector<Piece>& chain, const QORM2Support& support,
                                       double tolerance2d, bool& onSupport, std::string& why) {
  // An empty chain ends with onSupport false and a null trace, the same answer as a chain lying on
  // another face's patches.
  onSupport = !chain.empty();
  std::vector<Handle(Geom2d_BSplineCurve)> traces;
  for (const Piece& piece : chain) {
    // A piece on a foreign patch is an answer rather than a failure, so why is left untouched and
    // the caller can tell the two cases apart.
    const int index = support.Locate(piece.pcurve->GetSupport());
    if (index < 0) {
      onSupport = false;
      return Handle(Geom2d_BSplineCurve)();
    }
    Handle(Geom2d_BSplineCurve) trace = PieceTrace(piece);
    if (trace.IsNull()) {
      why = "a p-curve piece has no trace on its patch";
      return trace;
    }
    // Moves the piece from its patch's own parameters to the patch's place in the grid. If two
    // patches both run over [0, 1] in u, the second has offset 1 and its u = 0.5 becomes 1.5.
    trace->Translate(support.offsets[static_cast<std::size_t>(index)]);
    traces.push_back(trace);
  }
  if (traces.empty())
    return Handle(Geom2d_BSplineCurve)();
  if (traces.size() == 1)
    return traces.front();
  try {
    // The join is judged in (u, v), not in 3D: pieces that meet in space across a seam, one ending
    // at u = 2π and the next starting at 0, are a whole period apart here and fail.
    Geom2dConvert_CompCurveToBSplineCurve joined(traces.front());
    for (std::size_t k = 1; k < traces.size(); ++k)
      if (!joined.Add(traces[k], tolerance2d)) {
        why = "the pieces of a p-curve do not join on the face's surface";
        return Handle(Geom2d_BSplineCurve)();
      }
    return joined.BSplineCurve();
  } catch (const Standard_Failure& failure) {
    why = std::string("the pieces of a p-curve cannot be joined: ") + failure.GetMessageString();
    return Handle(Geom2d_BSplineCurve)();
  }
}

Handle(Geom_Curve) ChainCurve(const std::vector<Piece>& chain, double tolerance, double& first,
                              double& last, std::string& why) {
  std::vector<Handle(Geom_BSplineCurve)> pieces;
  Handle(Geom_Curve) single;
  try {
    for (const Piece& piece : chain) {
      Handle(Geom2d_BSplineCurve) trace = PieceTrace(piece);
      // The patch's own surface is used instead of a face's support, so no grid offset is applied
      // to the trace.
      const QORSurfaceKernel* surface = QORKernelOf(piece.pcurve->GetSupport());
      if (trace.IsNull() || !surface || surface->surface.IsNull()) {
        why = "a p-curve piece has no trace on its patch";
        return Handle(Geom_Curve)();
      }
      BRepBuilderAPI_MakeEdge make(trace, surface->surface, trace->FirstParameter(),
                                   trace->LastParameter());
      if (!make.IsDone()) {
        why = "the kernel cannot make an edge on a p-curve piece";
        return Handle(Geom_Curve)();
      }
      TopoDS_Edge edge = make.Edge();
      // The edge made above has just a 2D curve on a surface; this step gives it a 3D one. Its
      // result is judged by the null test on the curve read back.
      BRepLib::BuildCurve3d(edge, tolerance);
      double f = 0.0, l = 0.0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
      if (curve.IsNull()) {
        why = "the kernel cannot make the 3D curve of a p-curve piece";
        return curve;
      }
      // A lone piece keeps the kind of curve and the range the kernel chose; conversion to a
      // B-spline is needed just for joining.
      if (chain.size() == 1) {
        first = f;
        last = l;
        return curve;
      }
      // Trimmed first because the curve may extend beyond [f, l], and the join has to meet at the
      // piece's ends.
      pieces.push_back(GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, f, l)));
    }
    GeomConvert_CompCurveToBSplineCurve joined(pieces.front());
    for (std::size_t k = 1; k < pieces.size(); ++k)
      if (!joined.Add(pieces[k], tolerance)) {
        why = "the 3D curves of the pieces of a p-curve do not join";
        return Handle(Geom_Curve)();
      }
    single = joined.BSplineCurve();
    first = single->FirstParameter();
    last = single->LastParameter();
    return single;
  } catch (const Standard_Failure& failure) {
    why = std::string("the kernel failed on a p-curve: ") + failure.GetMessageString();
    return Handle(Geom_Curve)();
  }
}

Handle(Geom_Curve) CurveOf(const QORCurve* curve, int sense, double& first, double& last) {
  const QORCurveKernel* kernel = QORKernelOf(curve);
  if (!kernel || kernel->curve.IsNull() || kernel->limits.IsEmpty() || curve->IsPCurve())
    return Handle(Geom_Curve)();
  // The limits are in the modeler's parameters and are converted to the kernel's. The conversion
  // may turn their order round, so k1 can be greater than k2.
  const double k1 = kernel->ToKernel(kernel->limits.GetStart());
  const double k2 = kernel->ToKernel(kernel->limits.GetEnd());
  if (!std::isfinite(k1) || !std::isfinite(k2) || k1 == k2)
    return Handle(Geom_Curve)();
  Handle(Geom_Curve) result = kernel->curve;
  first = std::min(k1, k2);
  last = std::max(k1, k2);
  // Example: k1 = 5, k2 = 2. For sense 1 the walk from start to end goes down, so the curve is
  // reversed; for sense -1 it goes from 2 up to 5 and the curve is used as it is. In that case the
  // kernel's own curve is returned, shared, and must not be changed in place.
  const bool forward = (k1 < k2) == (sense > 0);
  if (!forward)
    Reverse3d(result, first, last);
  return result;
}

// First settles the edge's direction and ends, from its 3D curve or else from a reference p-curve,
// then measures the other p-curves against them. ok stays false, with why set, on each early
// return.
EdgeGeometry ComputeEdgeGeometry(const QORMMMEdge& edge, double tolerance) {
  EdgeGeometry g;
  const int count = edge.GetNumberOfPCurves();
  std::vector<int> given(static_cast<std::size_t>(count), 0);
  for (int i = 1; i <= count; ++i) {
    int sense = 0;
    const QORDXM2PCurve* pcurve = edge.GetPCurve(i, &sense);
    // A missing p-curve still gets an empty chain, so that chains, senses and given keep the same
    // index.
    g.chains.push_back(pcurve ? OrientedPieces(*pcurve) : std::vector<Piece>());
    given[static_cast<std::size_t>(i - 1)] = sense;
  }
  g.senses.assign(static_cast<std::size_t>(count), 1);

  int curveSense = 1;
  int reference = -1;
  try {
    if (const QORCurve* curve = edge.Get3DCurve(&curveSense)) {
      g.curve = CurveOf(curve, curveSense, g.first, g.last);
      // A 3D curve that is present but unusable fails the edge; its p-curves are not tried
      // instead.
      if (g.curve.IsNull()) {
        g.why = "its 3D curve has no geometry or empty limits";
        return g;
      }
    } else {
      for (int i = 0; i < count && reference < 0; ++i)
        if (!g.chains[static_cast<std::size_t>(i)].empty())
          reference = i;
      if (reference < 0) {
        g.why = "it has neither a 3D curve nor a p-curve with geometry";
        return g;
      }
      const std::vector<Piece>& chain = g.chains[static_cast<std::size_t>(reference)];
      // A sense of 0 means not given. For the reference it counts as +1, so the p-curve's
      // direction becomes the edge's.
      const int sense = given[static_cast<std::size_t>(reference)] < 0 ? -1 : 1;
      g.reference = reference;
      g.senses[static_cast<std::size_t>(reference)] = sense;
      if (!ChainEnds(chain, g.start, g.end)) {
        g.why = "its first p-curve has no end points";
        return g;
      }
      if (sense < 0)
        std::swap(g.start, g.end);
      g.first = 0.0;
      g.last = 1.0;
      // No 3D curve is made for an edge that shrinks to a point. Its end is set equal to its start
      // so that the two agree exactly, not just within tolerance.
      if (CollapsesToPoint(chain, tolerance)) {
        g.degenerated = true;
        g.end = g.start;
      }
    }
    if (!g.curve.IsNull()) {
      g.start = g.curve->Value(g.first);
      g.end = g.curve->Value(g.last);
    }
  } catch (const Standard_Failure& failure) {
    g.why = std::string("the kernel failed on its geometry: ") + failure.GetMessageString();
    // The failure may come after the curve was set; it is cleared so that no caller finds a curve
    // on a failed edge.
    g.curve.Nullify();
    return g;
  }

  for (int i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (i == reference)
      continue;
    gp_Pnt start, end;
    // A given sense is trusted over the geometry. With neither a sense nor end points to measure,
    // the p-curve is taken as running along the edge.
    if (given[k] != 0 || !ChainEnds(g.chains[k], start, end)) {
      g.senses[k] = given[k] < 0 ? -1 : 1;
      continue;
    }
    // Not given: the p-curve runs along the edge when its ends are nearer the edge's own.
    const double along = start.Distance(g.start) + end.Distance(g.end);
    // Edge from x = 0 to 10, p-curve from 10 to 0: along is 20, against is 0, so the sense is -1.
    // On a closed edge the two sums are equal, the ends cannot tell, and the tie gives +1.
    const double against = start.Distance(g.end) + end.Distance(g.start);
    g.senses[k] = against < along ? -1 : 1;
  }
  g.ok = true;
  return g;
}

bool PointAt(const EdgeGeometry& g, double fraction, gp_Pnt& point) {
  if (!g.ok)
    return false;
  if (!g.curve.IsNull()) {
    point = g.curve->Value(g.first + (g.last - g.first) * fraction);
    return IsFinite(point);
  }
  if (g.reference < 0)
    return false;
  const std::vector<Piece>& chain = g.chains[static_cast<std::size_t>(g.reference)];
  if (chain.empty())
    return false;
  // The fraction is counted along the edge, while the chain runs in the p-curve's direction, so it
  // is mirrored when the reference runs against the edge.
  const double along =
      g.senses[static_cast<std::size_t>(g.reference)] < 0 ? 1.0 - fraction : fraction;
  // With 3 pieces, fraction 0.5 scales to 1.5: piece 1, halfway. Fraction 1 scales to 3, which is
  // held to piece 2 with local 1, the end of the last piece.
  const double scaled = along * static_cast<double>(chain.size());
  const std::size_t index =
      std::min(chain.size() - 1, static_cast<std::size_t>(std::max(0.0, std::floor(scaled))));
  const double local = scaled - static_cast<double>(index);
  const Piece& piece = chain[index];
  const QORCrvLimits limits = piece.pcurve->GetLimits();
  const double from = piece.reversed ? limits.GetEnd() : limits.GetStart();
  const double to = piece.reversed ? limits.GetStart() : limits.GetEnd();
  point = ToGp(piece.pcurve->EvalPoint(from + (to - from) * local));
  return IsFinite(point);
}

bool Coincide(const EdgeGeometry& a, const EdgeGeometry& b, bool reversed, double tolerance) {
  // The end points are not compared here. Points are matched by parameter, so two edges of one
  // shape but different parameter speed can fail the test.
  for (const double fraction : {0.25, 0.5, 0.75}) {
    gp_Pnt pa, pb;
    if (!PointAt(a, fraction, pa) || !PointAt(b, reversed ? 1.0 - fraction : fraction, pb) ||
        pa.Distance(pb) > tolerance)
      return false;
  }
  return true;
}

bool EnsureCurve(EdgeGeometry& g, double tolerance) {
  if (!g.curve.IsNull())
    return true;
  if (g.degenerated || g.reference < 0) {
    g.why = "it has no 3D curve";
    return false;
  }
  double first = 0.0, last = 0.0;
  Handle(Geom_Curve) curve =
      ChainCurve(g.chains[static_cast<std::size_t>(g.reference)], tolerance, first, last, g.why);
  if (curve.IsNull())
    return false;
  // The chain was walked in the p-curve's direction; g.curve has to follow the edge's.
  if (g.senses[static_cast<std::size_t>(g.reference)] < 0)
    Reverse3d(curve, first, last);
  // Stored just once all has succeeded. From here the range is the new curve's instead of [0, 1],
  // and PointAt uses this curve, so a fraction may give another point than it did on the chain.
  g.curve = curve;
  g.first = first;
  g.last = last;
  return true;
}

} // namespace QORM2Geometry
