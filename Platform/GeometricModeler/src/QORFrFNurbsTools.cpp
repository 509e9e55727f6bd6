// Private helpers of the free-form NURBS definitions.
#include "QORFrFNurbsTools.h"

#include "QORCurve.h"
#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QOREdgeCurve.h"
#include "QORGeoFactory.h"
#include "QORPCurve.h"
#include "QORSurfaceKernel.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <BSplCLib.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>

using QORCurveConversions::Guard;

namespace QORFrFNurbsTools {

namespace {

// An arc of (almost) no length keeps this share of the range when knots are spread by arc length.
constexpr double kMinArcShare = 1e-6;

// Approximation of the kinds without an exact B-spline form: C2 pieces of moderate degree, enough
// pieces for a long curve at a fine resolution.
constexpr int kApproxMaxDegree = 8;
constexpr int kApproxMaxSegments = 256;
constexpr GeomAbs_Shape kApproxContinuity = GeomAbs_C2;

// The clamped piece [k0, k1] (k0 < k1) of a kernel B-spline; null when the piece leaves the range
// of a non-periodic curve by more than slack.
template <class BSpline>
Handle(BSpline) SegmentOf(const Handle(BSpline) & source, double k0, double k1, double slack) {
  Handle(BSpline) curve = Handle(BSpline)::DownCast(source->Copy());
  const double first = curve->FirstParameter(), last = curve->LastParameter();
  if (!curve->IsPeriodic()) {
    if (k0 < first - slack || k1 > last + slack)
      return Handle(BSpline)();
    k0 = std::max(k0, first);
    k1 = std::min(k1, last);
  } else {
    // The caller allows a period and the slack; the kernel refuses more than one period.
    k1 = std::min(k1, k0 + (last - first));
  }
  if (!(k0 < k1))
    return Handle(BSpline)();
  if (curve->IsPeriodic() || k0 != first || k1 != last)
    curve->Segment(k0, k1);
  Clamp(curve);
  return curve;
}

// A (u, v) B-spline as a curve of space in the plane z = 0: a 2D definition is kept that way, so
// that every operation has one code path and measures lengths in (u, v).
Handle(Geom_BSplineCurve) Lift(const Handle(Geom2d_BSplineCurve) & curve) {
  const int nbPoles = curve->NbPoles(), nbKnots = curve->NbKnots();
  TColgp_Array1OfPnt poles(1, nbPoles);
  TColStd_Array1OfReal weights(1, nbPoles), knots(1, nbKnots);
  TColStd_Array1OfInteger multiplicities(1, nbKnots);
  for (int i = 1; i <= nbPoles; ++i) {
    const gp_Pnt2d pole = curve->Pole(i);
    poles(i) = gp_Pnt(pole.X(), pole.Y(), 0.0);
    weights(i) = curve->Weight(i);
  }
  curve->Knots(knots);
  curve->Multiplicities(multiplicities);
  return new Geom_BSplineCurve(poles, weights, knots, multiplicities, curve->Degree());
}

// Whether the kernel converts the curve exactly (lines, conics, Bezier curves; B-splines are cut
// instead).
bool HasExactConversion(const Handle(Geom_Curve) & curve) {
  return curve->IsKind(STANDARD_TYPE(Geom_Line)) || curve->IsKind(STANDARD_TYPE(Geom_Conic)) ||
         curve->IsKind(STANDARD_TYPE(Geom_BezierCurve));
}
bool HasExactConversion(const Handle(Geom2d_Curve) & curve) {
  return curve->IsKind(STANDARD_TYPE(Geom2d_Line)) || curve->IsKind(STANDARD_TYPE(Geom2d_Conic)) ||
         curve->IsKind(STANDARD_TYPE(Geom2d_BezierCurve));
}

// The B-spline of an approximation within tolerance, or null when it is not reached.
template <class Approx>
auto ApproximationOf(Approx& approx, double tolerance) -> decltype(approx.Curve()) {
  if (!approx.HasResult() || !(approx.MaxError() <= tolerance))
    return decltype(approx.Curve())();
  return approx.Curve();
}

// The 3D points of a p-curve between low and high, approximated on its support.
Handle(Geom_BSplineCurve)
    TraceInSpace(const QORPCurve* pcurve, double low, double high, const QORTolerance& tolerance) {
  const QORPCurveKernel* kernel = QORKernelOf(pcurve);
  const QORSurfaceKernel* support = QORKernelOf(kernel->GetSupport());
  Handle(Geom2d_Curve) trace = QORKernelTraceBetween(*kernel, low, high);
  if (trace.IsNull() || !support || support->surface.IsNull())
    return Handle(Geom_BSplineCurve)();
  Handle(Adaptor3d_Curve) onSupport = new Adaptor3d_CurveOnSurface(
      new Geom2dAdaptor_Curve(trace), new GeomAdaptor_Surface(support->surface));
  GeomConvert_ApproxCurve approx(onSupport, tolerance.GetResolution(), kApproxContinuity,
                                 kApproxMaxSegments, kApproxMaxDegree);
  return ApproximationOf(approx, tolerance.GetResolution());
}

// The components of an edge curve between its parameters low and high, joined.
Handle(Geom_BSplineCurve) EdgeCurvePiece(const QOREdgeCurve* edgeCurve, double low, double high,
                                         const QORTolerance& tolerance) {
  const QOREdgeCurveKernel* kernel = QORKernelOf(edgeCurve);
  const std::vector<QOREdgeCurveComponent>& components = kernel->GetComponents();
  std::vector<Curves> chain;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const QOREdgeCurveComponent& component = components[i];
    const double start = kernel->ComponentStart(i), end = kernel->ComponentStart(i + 1);
    const double from = std::max(low, start), to = std::min(high, end);
    if (!(to - from > tolerance.GetKnotTolerance()))
      continue;
    // Component parameter of an edge parameter e: low + (e - start) forwards, high - (e - start)
    // backwards.
    const double a = component.sense > 0 ? component.piece.GetLowParam() + (from - start)
                                         : component.piece.GetHighParam() - (to - start);
    const double b = a + (to - from);
    Handle(Geom_BSplineCurve) piece = SpacePiece(component.curve, a, b, tolerance);
    if (piece.IsNull())
      return piece;
    if (component.sense < 0)
      piece->Reverse();
    MapRange(piece, from, to);
    chain.push_back(Curves{piece});
  }
  if (chain.empty())
    return Handle(Geom_BSplineCurve)();
  // The container checked that the components meet within its join tolerance.
  const QORGeoFactory* container = edgeCurve->GetContainer();
  const double gap =
      container ? container->GetTolerance()->GetJoinTolerance() : tolerance.GetJoinTolerance();
  for (std::size_t k = 0; k + 1 < chain.size(); ++k)
    if (GapBetween(chain[k], chain[k + 1], false) > gap)
      return Handle(Geom_BSplineCurve)();
  Curves joined = JoinChain(chain, tolerance.GetResolution());
  return joined.empty() ? Handle(Geom_BSplineCurve)() : joined.front();
}

} // namespace

Handle(Geom_BSplineCurve) CopyOf(const Handle(Geom_BSplineCurve) & curve) {
  return Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
}

Curves CopyOf(const Curves& curves) {
  Curves copies;
  copies.reserve(curves.size());
  for (const Handle(Geom_BSplineCurve) & curve : curves)
    copies.push_back(CopyOf(curve));
  return copies;
}

void MapRange(const Handle(Geom_BSplineCurve) & curve, double low, double high) {
  if (curve->FirstParameter() == low && curve->LastParameter() == high)
    return;
  TColStd_Array1OfReal knots(1, curve->NbKnots());
  curve->Knots(knots);
  BSplCLib::Reparametrize(low, high, knots);
  curve->SetKnots(knots);
}

void LowerKnot(Curves& curves, int index, int lowest, double tolerance) {
  const int current = curves.front()->Multiplicity(index);
  for (int multiplicity = std::max(lowest, 0); multiplicity < current; ++multiplicity) {
    Curves trial = CopyOf(curves);
    bool all = true;
    for (const Handle(Geom_BSplineCurve) & curve : trial)
      all = all && curve->RemoveKnot(index, multiplicity, tolerance);
    if (all) {
      curves = trial;
      return;
    }
  }
}

bool KnotsByArcLength(const std::vector<double>& lengths, double first, double last,
                      double resolution, TColStd_Array1OfReal& knots) {
  double total = 0.0;
  for (double length : lengths)
    total += length;
  if (!(total > resolution))
    return false;
  std::vector<double> shares(lengths.size());
  double spread = 0.0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    shares[i] = std::max(lengths[i], kMinArcShare * total);
    spread += shares[i];
  }
  const int nbKnots = static_cast<int>(lengths.size()) + 1;
  knots(1) = first;
  for (int i = 2; i < nbKnots; ++i)
    knots(i) = knots(i - 1) + (last - first) * shares[i - 2] / spread;
  knots(nbKnots) = last;
  return true;
}

double GapBetween(const Curves& before, const Curves& after, bool atEnd) {
  double gap = 0.0;
  for (std::size_t c = 0; c < before.size(); ++c) {
    const gp_Pnt next = atEnd ? after[c]->EndPoint() : after[c]->StartPoint();
    gap = std::max(gap, before[c]->EndPoint().Distance(next));
  }
  return gap;
}

Curves JoinChain(const std::vector<Curves>& chain, double resolution) {
  int degree = 0;
  for (const Curves& form : chain)
    degree = std::max(degree, form.front()->Degree());
  std::vector<Curves> raised;
  for (const Curves& form : chain) {
    raised.push_back(CopyOf(form));
    for (const Handle(Geom_BSplineCurve) & curve : raised.back())
      curve->IncreaseDegree(degree);
  }
  Curves joined;
  std::vector<int> junctions; // 1-based knot indexes of the junctions in the joined curves
  for (std::size_t c = 0; c < chain.front().size(); ++c) {
    std::vector<gp_Pnt> poles;
    std::vector<double> weights, knots;
    std::vector<int> multiplicities;
    for (std::size_t k = 0; k < raised.size(); ++k) {
      const Handle(Geom_BSplineCurve)& piece = raised[k][c];
      int firstPole = 1, firstKnot = 1;
      double shift = 0.0, scale = 1.0;
      if (k > 0) {
        // The later piece starts where the earlier one ends, its weights scaled to meet the
        // earlier one's last (a rational curve does not change when all its weights are scaled).
        shift = knots.back() - piece->Knot(1);
        scale = weights.back() / piece->Weight(1);
        multiplicities.back() = degree;
        const gp_Pnt& end = poles.back();
        const gp_Pnt& start = piece->Pole(1);
        poles.back() = gp_Pnt(0.5 * (end.XYZ() + start.XYZ()));
        if (c == 0)
          junctions.push_back(static_cast<int>(knots.size()));
        firstPole = firstKnot = 2;
      }
      for (int i = firstKnot; i <= piece->NbKnots(); ++i) {
        knots.push_back(piece->Knot(i) + shift);
        multiplicities.push_back(piece->Multiplicity(i));
      }
      for (int i = firstPole; i <= piece->NbPoles(); ++i) {
        poles.push_back(piece->Pole(i));
        weights.push_back(piece->Weight(i) * scale);
      }
    }
    const int nbPoles = static_cast<int>(poles.size()), nbKnots = static_cast<int>(knots.size());
    TColgp_Array1OfPnt kernelPoles(1, nbPoles);
    TColStd_Array1OfReal kernelWeights(1, nbPoles), kernelKnots(1, nbKnots);
    TColStd_Array1OfInteger kernelMultiplicities(1, nbKnots);
    for (int i = 1; i <= nbPoles; ++i) {
      kernelPoles(i) = poles[i - 1];
      kernelWeights(i) = weights[i - 1];
    }
    for (int i = 1; i <= nbKnots; ++i) {
      kernelKnots(i) = knots[i - 1];
      kernelMultiplicities(i) = multiplicities[i - 1];
    }
    joined.push_back(new Geom_BSplineCurve(kernelPoles, kernelWeights, kernelKnots,
                                           kernelMultiplicities, degree));
  }
  // From the last junction back, so that a knot removed does not move the ones still to lower.
  for (auto junction = junctions.rbegin(); junction != junctions.rend(); ++junction)
    LowerKnot(joined, *junction, 0, resolution);
  return joined;
}

bool PieceBounds(const QORCurve* curve, const QORCrvLimits* limits, double slack, double& low,
                 double& high, bool& reversed) {
  const QORCrvLimits piece = limits ? *limits : curve->GetLimits();
  const double start = piece.GetStart(), end = piece.GetEnd();
  if (piece.IsEmpty() || !std::isfinite(start) || !std::isfinite(end) || start == end)
    return false;
  low = std::min(start, end);
  high = std::max(start, end);
  reversed = start > end;
  if (curve->IsPeriodic())
    return high - low <= curve->GetPeriod() + slack;
  const QORCrvLimits max = curve->GetMaxLimits();
  return !max.IsEmpty() && low >= max.GetLowParam() - slack && high <= max.GetHighParam() + slack;
}

Handle(Geom_BSplineCurve)
    SpacePiece(const QORCurve* curve, double low, double high, const QORTolerance& tolerance) {
  const QORCurveKernel* kernel = QORKernelOf(curve);
  if (!kernel)
    return Handle(Geom_BSplineCurve)();
  const double k0 = kernel->ToKernel(low), k1 = kernel->ToKernel(high);
  Handle(Geom_BSplineCurve) piece;
  if (const QORPCurve* pcurve = dynamic_cast<const QORPCurve*>(curve)) {
    piece = TraceInSpace(pcurve, low, high, tolerance);
  } else if (const QOREdgeCurve* edgeCurve = dynamic_cast<const QOREdgeCurve*>(curve)) {
    piece = EdgeCurvePiece(edgeCurve, low, high, tolerance);
  } else if (kernel->curve.IsNull()) {
    return piece;
  } else if (Handle(Geom_BSplineCurve) bspline =
                 Handle(Geom_BSplineCurve)::DownCast(kernel->curve)) {
    piece = SegmentOf(bspline, k0, k1, tolerance.GetKnotTolerance());
  } else if (HasExactConversion(kernel->curve)) {
    piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(kernel->curve, k0, k1));
    Clamp(piece);
  } else {
    GeomConvert_ApproxCurve approx(new Geom_TrimmedCurve(kernel->curve, k0, k1),
                                   tolerance.GetResolution(), kApproxContinuity, kApproxMaxSegments,
                                   kApproxMaxDegree);
    piece = ApproximationOf(approx, tolerance.GetResolution());
  }
  if (!piece.IsNull())
    MapRange(piece, low, high);
  return piece;
}

Handle(Geom_BSplineCurve)
    PlanePiece(const QORPCurve* pcurve, double low, double high, const QORTolerance& tolerance) {
  const QORPCurveKernel* kernel = QORKernelOf(pcurve);
  if (kernel->curve2d.IsNull())
    return Handle(Geom_BSplineCurve)();
  const double k0 = kernel->ToKernel(low), k1 = kernel->ToKernel(high);
  Handle(Geom2d_BSplineCurve) piece;
  if (Handle(Geom2d_BSplineCurve) bspline =
          Handle(Geom2d_BSplineCurve)::DownCast(kernel->curve2d)) {
    piece = SegmentOf(bspline, k0, k1, tolerance.GetKnotTolerance());
  } else if (HasExactConversion(kernel->curve2d)) {
    piece = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(kernel->curve2d, k0, k1));
    Clamp(piece);
  } else {
    Geom2dConvert_ApproxCurve approx(new Geom2d_TrimmedCurve(kernel->curve2d, k0, k1),
                                     tolerance.GetResolution(), kApproxContinuity,
                                     kApproxMaxSegments, kApproxMaxDegree);
    piece = ApproximationOf(approx, tolerance.GetResolution());
  }
  if (piece.IsNull())
    return Handle(Geom_BSplineCurve)();
  Handle(Geom_BSplineCurve) lifted = Lift(piece);
  MapRange(lifted, low, high);
  return lifted;
}

} // namespace QORFrFNurbsTools
