// Kernel computation of the intersection of two grids of patches guided by points on it, shared
// by the intersection operator and the XGM intersection curve (platform libraries only).
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace QORSurfaceIntersectionKernel {

/// A patch of a grid: a kernel surface over its kernel box [u1, u2] x [v1, v2].
struct Patch {
  Handle(Geom_Surface) surface;
  double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
};

/// What the computation is asked.
struct Request {
  /// The two grids (any order of their patches).
  std::vector<Patch> first, second;
  /// The guiding points, in the order the curve passes them (start and end not included).
  std::vector<gp_Pnt> guides;
  gp_Pnt start, end;
  /// The container's resolution: the kernel works at a tenth of it, and every point of a result
  /// lies within it of both grids.
  double resolution = 0.001;
  /// Tolerances of the start and end vertices (within which an end flag asks the curve to end).
  double startTolerance = 0.001;
  double endTolerance = 0.001;
  /// An end flag true: the curve must end on that point within its tolerance; false: it ends at
  /// the point of its branch nearest to it.
  bool startFlag = false;
  bool endFlag = false;
  /// -1: the kernel's surface-surface intersection; 0 or 1: the boundary iso-curves of that grid
  /// lying on the other grid are taken instead (a blend along its support, where the two are
  /// tangent and the intersection is ill-conditioned).
  int boundGrid = -1;
};

/// One run of curves that follow each other end to start; each curve runs in the sense of the
/// result (from the start point towards the end point).
using Chain = std::vector<Handle(Geom_BSplineCurve)>;

/// Computes the branch of the intersection that passes through the guiding points, trimmed
/// between the start and end points and oriented from start to end, as chains of pieces (one
/// piece per patch pair crossed; a new chain where the branch has a gap). Answers a
/// QOROperatorRunCode: QORRunOk with at least one chain; QORRunInvalidInput for empty grids,
/// patches without surface or box, NaN points or tolerances; QORRunNoSolution when no branch
/// passes through the points; QORRunToleranceNotReached when an end flag is not met or a result
/// leaves a grid by more than the resolution. Kernel exceptions pass through.
int Compute(const Request& request, std::vector<Chain>& chains);

} // namespace QORSurfaceIntersectionKernel
