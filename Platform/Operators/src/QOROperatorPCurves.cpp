// Private helpers of the operators that put curves onto surfaces.
#include "QOROperatorPCurves.h"

#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORPCurve.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

namespace QOROperatorPCurves {

namespace {

// Relative slack for (u, v) comparisons, used as margin = 1e-9 * (1 + size): a box side of 1 gives
// 2e-9 and one of 100 gives 1.01e-7. The added 1 keeps the margin from vanishing on tiny sizes.
constexpr double kRelativeMargin = 1e-9;
constexpr int kMinSamples = 20;
constexpr int kSamplesPerArc = 10;
// The approximation of a p-curve's 3D image: C2, at most this many segments of this degree.
constexpr int kApproxSegments = 200;
constexpr int kApproxDegree = 9;

// Converts a kernel (u, v) into the modeler's (u, v). Traces and patch boxes stay in kernel
// parameters throughout; only the p-curves handed out by MakePCurve go through this map.
gp_Pnt2d ToModeler(const QORSurfaceKernel& kernel, const gp_Pnt2d& p) {
  double u = 0.0, v = 0.0;
  kernel.FromKernel(p.X(), p.Y(), u, v);
  return gp_Pnt2d(u, v);
}

} // namespace

bool KernelPatch::Contains(double u, double v) const {
  const double mu = kRelativeMargin * (1.0 + std::fabs(u2 - u1));
  const double mv = kRelativeMargin * (1.0 + std::fabs(v2 - v1));
  return u >= u1 - mu && u <= u2 + mu && v >= v1 - mv && v <= v2 + mv;
}

// The box is converted last, so on a false return patch may already hold the surface and its
// geometry; its contents count only when the result is true.
bool KernelPatchOf(QORSurface* surface, const QORSurLimits& limits, KernelPatch& patch) {
  const QORSurfaceKernel* kernel = SurfaceKernelOf(surface);
  if (!kernel || kernel->surface.IsNull())
    return false;
  const QORSurLimits box = limits.IsEmpty() ? surface->GetLimits() : limits;
  patch.surface = surface;
  patch.kernel = kernel;
  patch.geometry = kernel->surface;
  return KernelBoxOf(*kernel, box, patch.u1, patch.u2, patch.v1, patch.v2);
}

Handle(Geom_Curve) Curve3dOf(const KernelPiece& piece, double tolerance) {
  const QORCurve* curve = piece.piece.curve;
  if (!curve)
    return nullptr;
  // A p-curve's own geometry is 2D, so it skips this branch and is approximated from its adaptor.
  // The handle returned here is the curve's own, not a copy and not trimmed to the piece, so
  // callers must not modify it.
  if (!curve->IsPCurve()) {
    const QORCurveKernel* kernel = QORKernelOf(curve);
    if (kernel && !kernel->curve.IsNull())
      return kernel->curve;
  }
  if (piece.adaptor.IsNull())
    return nullptr;
  GeomConvert_ApproxCurve approx(piece.adaptor, tolerance, GeomAbs_C2, kApproxSegments,
                                 kApproxDegree);
  if (!approx.HasResult())
    return nullptr;
  return approx.Curve();
}

Handle(Geom2d_Curve) IntoPeriodOf(const KernelPatch& patch, const Handle(Geom2d_Curve) & trace,
                                  double first, double last) {
  // One shift is chosen from the middle point and applied to the whole trace, so the trace stays
  // in one piece. With period 10, a box centred on 5 and a middle at 17, round(-12 / 10) = -1
  // moves the trace by -10, to 7.
  const gp_Pnt2d middle = trace->Value(0.5 * (first + last));
  double du = 0.0, dv = 0.0;
  if (patch.geometry->IsUPeriodic()) {
    const double period = patch.geometry->UPeriod();
    du = std::round((0.5 * (patch.u1 + patch.u2) - middle.X()) / period) * period;
  }
  if (patch.geometry->IsVPeriodic()) {
    const double period = patch.geometry->VPeriod();
    dv = std::round((0.5 * (patch.v1 + patch.v2) - middle.Y()) / period) * period;
  }
  if (du == 0.0 && dv == 0.0)
    return trace;
  // Translated makes a new curve, so the caller's trace keeps its place.
  return Handle(Geom2d_Curve)::DownCast(trace->Translated(gp_Vec2d(du, dv)));
}

bool IsStraight(const Handle(Geom2d_Curve) & trace, double first, double last, int samples) {
  const gp_Pnt2d a = trace->Value(first), b = trace->Value(last);
  const double chord = a.Distance(b);
  // A closed or pointlike trace has no chord to compare with and counts as not straight. The
  // negated test also catches a NaN distance, and it protects the divisions by chord below.
  if (!(chord > 0.0))
    return false;
  const gp_Vec2d along(a, b);
  const double margin = kRelativeMargin * (1.0 + chord);
  double previous = 0.0;
  for (int i = 1; i < samples; ++i) {
    const gp_Pnt2d p = trace->Value(first + (last - first) * i / (samples - 1));
    const gp_Vec2d ap(a, p);
    // The cross product divided by the chord length is the distance of p from the line through a
    // and b.
    if (std::fabs(along.Crossed(ap)) / chord > margin)
      return false;
    // Position of p along the chord, in (u, v) units. It may not fall back by more than the
    // margin, so a trace that stays on the line but doubles back is refused.
    const double s = along.Dot(ap) / chord;
    if (s < previous - margin)
      return false;
    previous = s;
  }
  return true;
}

QORPCurve* MakePCurve(QORGeoFactory* container, const KernelPatch& patch, const KernelPiece& piece,
                      const Handle(Geom2d_Curve) & trace, double first, double last,
                      bool straight) {
  // The walk decides which end comes first: for a piece on [2, 5] with sense -1, kStart is 5 and
  // kEnd is 2. first and last themselves stay in increasing order for the trimming further down.
  const bool forward = piece.piece.sense > 0;
  const double kStart = forward ? first : last, kEnd = forward ? last : first;
  const double tStart = piece.ToAsked(kStart), tEnd = piece.ToAsked(kEnd);
  const QORSurfaceKernel& kernel = *patch.kernel;
  if (straight) {
    const gp_Pnt2d a = ToModeler(kernel, trace->Value(kStart));
    const gp_Pnt2d b = ToModeler(kernel, trace->Value(kEnd));
    const double distance = a.Distance(b);
    // Ends that coincide give no direction for a line, so such a trace goes on to the B-spline
    // conversion even when it was passed as straight.
    if (distance > 0.0) {
      const gp_Dir2d direction(gp_Vec2d(a, b));
      QORPLineHRX* line = new QORPLineHRX;
      QORPCurveKernel* out = QORKernelOf(line);
      // The parameter is the (u, v) distance; the origin is placed so that it starts at the
      // piece's own parameter.
      out->curve2d = new Geom2d_Line(a.Translated(-tStart * gp_Vec2d(direction)), direction);
      // Moving the origin back by tStart along the unit direction makes the line pass through a at
      // tStart. With tStart = 5 and a distance of 3 the limits are [5, 8], and the line reaches b
      // at 8, whatever tEnd is.
      out->limits = QORCrvLimits(tStart, tStart + distance);
      out->SetSupport(patch.surface);
      container->AdoptRoot(line);
      return line;
    }
  }
  Handle(Geom2d_BSplineCurve) bspline =
      Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(trace, first, last));
  if (bspline.IsNull())
    return nullptr;
  // The map from the kernel's (u, v) to the modeler's is affine: moving the poles moves the
  // B-spline exactly, weights included.
  for (int i = 1; i <= bspline->NbPoles(); ++i)
    bspline->SetPole(i, ToModeler(kernel, bspline->Pole(i)));
  // The asked parameter is affine in k: reverse the B-spline when it decreases, then map the knots
  // onto the asked range.
  const double tFirst = piece.ToAsked(first), tLast = piece.ToAsked(last);
  // Example with t = 10 - k on [0, 2]: tFirst is 10 and tLast is 8, so the curve is reversed and
  // its knots are mapped onto [8, 10]. The point from k = 0 then lies at t = 10, as it should.
  // Without the reversal the two ends would be swapped.
  if (tFirst > tLast)
    bspline->Reverse();
  TColStd_Array1OfReal knots(1, bspline->NbKnots());
  bspline->Knots(knots);
  BSplCLib::Reparametrize(std::min(tFirst, tLast), std::max(tFirst, tLast), knots);
  bspline->SetKnots(knots);
  QORPNurbsHRX* pnurbs = new QORPNurbsHRX;
  QORPCurveKernel* out = QORKernelOf(pnurbs);
  out->curve2d = bspline;
  out->limits = QORCrvLimits(tStart, tEnd);
  out->SetSupport(patch.surface);
  container->AdoptRoot(pnurbs);
  return pnurbs;
}

// Both points are taken at the same k, so a trace that follows the curve's shape but runs ahead of
// it still shows a gap. samples must be at least 2, because the step divides by samples - 1.
double LargestGap(const Adaptor3d_Curve& curve, const KernelPatch& patch,
                  const Handle(Geom2d_Curve) & trace, double first, double last, int samples) {
  double largest = 0.0;
  for (int i = 0; i < samples; ++i) {
    const double k = first + (last - first) * i / (samples - 1);
    const gp_Pnt2d uv = trace->Value(k);
    largest = std::max(largest, curve.Value(k).Distance(patch.Value(uv.X(), uv.Y())));
  }
  return largest;
}

std::vector<TracePart> InWalkOrder(std::vector<TracePart> parts, const KernelPiece& piece,
                                   double resolution, double tolerance, bool& uncovered) {
  const int sense = piece.piece.sense;
  // Positions along the walk: the kernel parameter in the walking sense.
  auto walkStart = [sense](const TracePart& p) { return sense > 0 ? p.first : -p.last; };
  auto walkEnd = [sense](const TracePart& p) { return sense > 0 ? p.last : -p.first; };
  auto lengthBetween = [&](double from, double to) {
    if (!(to > from))
      return 0.0;
    // Turns walk positions back into kernel parameters in increasing order; with sense -1, from -8
    // to -5 becomes [5, 8].
    const double a = sense > 0 ? from : -to, b = sense > 0 ? to : -from;
    return GCPnts_AbscissaPoint::Length(*piece.adaptor, a, b);
  };
  // The sort is stable, so of two parts starting at the same position the one given first stays
  // ahead and keeps the overlap.
  std::stable_sort(parts.begin(), parts.end(), [&](const TracePart& a, const TracePart& b) {
    return walkStart(a) < walkStart(b);
  });
  std::vector<TracePart> kept;
  // Invariant of the loop: reached is the walk position up to which the kept parts have been
  // taken, and it only grows.
  double reached = sense > 0 ? piece.first : -piece.last;
  for (TracePart& part : parts) {
    if (walkEnd(part) <= reached)
      continue;
    // Cuts the overlap off the later part at the end where the walk enters it. With sense +1,
    // parts [0, 6] and [4, 10] become [0, 6] and [6, 10]. Only the range changes; the trace handle
    // still covers the old one.
    if (walkStart(part) < reached) {
      (sense > 0 ? part.first : part.last) = sense > 0 ? reached : -reached;
      if (GCPnts_AbscissaPoint::Length(*piece.adaptor, part.first, part.last) < resolution)
        continue;
    }
    if (lengthBetween(reached, walkStart(part)) > tolerance)
      uncovered = true;
    kept.push_back(part);
    reached = walkEnd(part);
  }
  // The same gap test for the tail after the last kept part; with no parts at all it measures the
  // whole piece.
  if (lengthBetween(reached, sense > 0 ? piece.last : -piece.first) > tolerance)
    uncovered = true;
  return kept;
}

int SamplesFor(const Handle(Geom2d_Curve) & trace, double first, double last) {
  Handle(Geom2d_Curve) basis = trace;
  // Trims can be nested, so they are peeled off until the underlying curve shows whether it is a
  // B-spline.
  while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(basis))
    basis = trimmed->BasisCurve();
  int arcs = 1;
  if (auto bspline = Handle(Geom2d_BSplineCurve)::DownCast(basis)) {
    arcs = 0;
    // Counts the knot spans that overlap the open range. With knots 0, 1, 2, 3, 4 and the range
    // [0.5, 3], three spans count and the result is 30; one or two spans stay at the minimum of
    // 20. A curve that is not a B-spline counts as one arc.
    for (int i = 1; i < bspline->NbKnots(); ++i)
      if (bspline->Knot(i + 1) > first && bspline->Knot(i) < last)
        ++arcs;
  }
  return std::max(kMinSamples, kSamplesPerArc * arcs);
}

} // namespace QOROperatorPCurves
