// Private to the transfer: the kernel geometry of M2 edges and p-curves (3D curves, traces on a
// face's support, reversal and reparametrisation of 2D curves).
#pragma once

#include "QORM2Support.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

class QORCurve;
class QORDXM2PCurve;
class QORMMMEdge;
class QORPCurve;

namespace QORM2Geometry {

/// One piece of an M2 p-curve, walked in the p-curve's direction: along its current limits from
/// start to end, or against them when reversed.
struct Piece {
  const QORPCurve* pcurve = nullptr;
  bool reversed = false;
};

/// The pieces of pcurve in order, each turned so that it starts where the one before ends (the
/// first one as given unless the second meets its start). Pieces without geometry are left out.
std::vector<Piece> OrientedPieces(const QORDXM2PCurve& pcurve);
/// The 3D points where the chain starts and ends; false when it is empty or a point is NaN.
bool ChainEnds(const std::vector<Piece>& chain, gp_Pnt& start, gp_Pnt& end);

/// The trace of the chain on support in the support's kernel (u, v), in the chain's direction.
/// Null with onSupport false when a piece does not lie on one of the support's patches; null with
/// onSupport true and why set when the pieces do not join within tolerance2d.
Handle(Geom2d_BSplineCurve) ChainTrace(const std::vector<Piece>& chain, const QORM2Support& support,
                                       double tolerance2d, bool& onSupport, std::string& why);
/// The 3D curve of the chain (each piece made on its own patch, joined within tolerance), in the
/// chain's direction, on [first, last]; null with why set when it cannot be made.
Handle(Geom_Curve) ChainCurve(const std::vector<Piece>& chain, double tolerance, double& first,
                              double& last, std::string& why);
/// The kernel 3D curve of a modeler curve (not a p-curve nor an edge curve) on its current
/// limits, walked from start to end for sense 1 and back for -1, on [first, last]; null without
/// geometry.
Handle(Geom_Curve) CurveOf(const QORCurve* curve, int sense, double& first, double& last);

/// A copy of curve, reversed when asked, whose parameter runs linearly over [first, last].
Handle(Geom2d_BSplineCurve) Reparametrised(const Handle(Geom2d_BSplineCurve) & curve, bool reverse,
                                           double first, double last);
/// A reversed copy (same parameter range).
Handle(Geom2d_BSplineCurve) Reversed(const Handle(Geom2d_BSplineCurve) & curve);
/// The 2D B-spline of any 2D curve on [first, last]; null on failure.
Handle(Geom2d_BSplineCurve)
    ToBSpline(const Handle(Geom2d_Curve) & curve, double first, double last);

/// What an M2 edge is in 3D, computed once per transfer.
struct EdgeGeometry {
  bool ok = false;
  std::string why;
  /// The 3D curve in the edge's direction on [first, last]: the given one, or (once asked by
  /// EnsureCurve) the one made from the reference p-curve; null for a degenerated edge and, until
  /// then, for an edge known by its p-curves (the kernel then makes it from the edge's first
  /// p-curve on a face, on [0, 1]).
  Handle(Geom_Curve) curve;
  double first = 0.0;
  double last = 0.0;
  gp_Pnt start;
  gp_Pnt end;
  /// The edge collapses to a point in 3D (a pole of its surface) while its p-curves do not.
  bool degenerated = false;
  /// Per p-curve of the edge (GetPCurve order): its oriented pieces, and +1 when it runs along
  /// the edge, -1 against.
  std::vector<std::vector<Piece>> chains;
  std::vector<int> senses;
  /// The p-curve the edge's direction comes from (-1 when it has a 3D curve).
  int reference = -1;
};

/// The geometry of edge: its 3D curve (the given one, else made from its first p-curve that has
/// pieces), its end points and the sense of each p-curve.
EdgeGeometry ComputeEdgeGeometry(const QORMMMEdge& edge, double tolerance);
/// The 3D point of an edge at a fraction (0 start, 1 end) of its parameter: on its 3D curve, else
/// on its reference p-curve (each piece an equal share). False when it has neither.
bool PointAt(const EdgeGeometry& geometry, double fraction, gp_Pnt& point);
/// Whether two edges lie on one another: their points at a few fractions of their parameters
/// (the second walked backwards when reversed) within tolerance. A false answer only means that
/// this cheap test could not tell.
bool Coincide(const EdgeGeometry& a, const EdgeGeometry& b, bool reversed, double tolerance);
/// Makes the 3D curve of an edge known by its p-curves from its reference p-curve (for a face on
/// which the edge has no p-curve). False with why set when it cannot be made.
bool EnsureCurve(EdgeGeometry& geometry, double tolerance);

} // namespace QORM2Geometry
