// Private helpers of the free-form NURBS definitions: kernel B-spline curves kept in the clamped
// form, their conversion from modeler curves and p-curves, and their join.
#pragma once

#include "QORCrvLimits.h"
#include "QORTolerance.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <vector>

class QORCurve;
class QORPCurve;

namespace QORFrFNurbsTools {

/// The curves of a multi-form: clamped, non-periodic, on the same knots.
using Curves = std::vector<Handle(Geom_BSplineCurve)>;

/// Copies of kernel curves (each edited in place afterwards without touching the original).
Handle(Geom_BSplineCurve) CopyOf(const Handle(Geom_BSplineCurve) & curve);
Curves CopyOf(const Curves& curves);

/// Brings a B-spline to the clamped, non-periodic form on its own range without changing its
/// geometry there. OpenCASCADE leaves a periodic curve made non-periodic unclamped (its knots run
/// beyond the range), so the curve is then cut to its range, which clamps the ends.
template <class BSpline>
void Clamp(const Handle(BSpline) & curve) {
  if (curve->IsPeriodic())
    curve->SetNotPeriodic();
  const int degree = curve->Degree();
  if (curve->Multiplicity(1) <= degree || curve->Multiplicity(curve->NbKnots()) <= degree)
    curve->Segment(curve->FirstParameter(), curve->LastParameter());
}

/// Maps the parameter of curve linearly onto [low, high] (the knots move, the poles stay).
void MapRange(const Handle(Geom_BSplineCurve) & curve, double low, double high);

/// Lowers the multiplicity of knot index (1-based) of every curve to the lowest value from lowest
/// up that keeps each curve within tolerance. The curves are replaced only when all of them can
/// be lowered alike, so that they keep sharing their knots.
void LowerKnot(Curves& curves, int index, int lowest, double tolerance);

/// Fills knots (1 .. lengths.size() + 1) from first to last with spans proportional to the arc
/// lengths; an arc of (almost) no length still gets a small share of the range, so that the knots
/// stay strictly increasing. False when the lengths add up to no more than resolution.
bool KnotsByArcLength(const std::vector<double>& lengths, double first, double last,
                      double resolution, TColStd_Array1OfReal& knots);

/// The largest distance, over the curves, from the end of each curve of before to the start (or,
/// for atEnd, the end) of the same curve of after.
double GapBetween(const Curves& before, const Curves& after, bool atEnd);

/// The join of chain (each entry one form's curves, as many in each, the ends already checked to
/// meet): degrees raised to the highest, each entry starting where the one before ends with its
/// own parameter length, the two end poles of a junction replaced by their middle, the rational
/// weights of the later entry scaled to meet the earlier one, then each junction knot lowered as
/// far as the curves stay within resolution. A kernel failure (Standard_Failure) reaches the
/// caller.
Curves JoinChain(const std::vector<Curves>& chain, double resolution);

/// The bounds of the piece a curve constructor converts: limits (the current limits for null),
/// low < high, and whether the piece runs backwards. False for empty, NaN, infinite or zero-length
/// limits, or limits beyond the maximal limits of a non-periodic curve (beyond one period of a
/// periodic one) by more than slack.
bool PieceBounds(const QORCurve* curve, const QORCrvLimits* limits, double slack, double& low,
                 double& high, bool& reversed);

/// The clamped 3D B-spline of curve between its modeler parameters low < high, on the range
/// [low, high]: a B-spline kernel curve cut, a line, conic or Bezier converted exactly, an edge
/// curve's components joined, a p-curve's points on its support or any other kind approximated
/// within the tolerance's resolution. Null for a curve without geometry or an approximation that
/// does not reach the resolution; a kernel failure (Standard_Failure) reaches the caller.
Handle(Geom_BSplineCurve)
    SpacePiece(const QORCurve* curve, double low, double high, const QORTolerance& tolerance);

/// The clamped (u, v) B-spline of a p-curve's 2D curve between its parameters low < high, on the
/// range [low, high], lifted to the plane z = 0 (a (u, v) definition is kept that way, so that
/// every operation has one code path and measures lengths in (u, v)). Null and failures as for
/// SpacePiece.
Handle(Geom_BSplineCurve)
    PlanePiece(const QORPCurve* pcurve, double low, double high, const QORTolerance& tolerance);

} // namespace QORFrFNurbsTools
