// Private helpers of the operators that put curves onto surfaces (lay-down, projection): the
// kernel 3D curve of a piece, the kernel surface of a patch, and p-curves made from a 2D trace that
// the kernel computed in its own parameters.
#pragma once

#include "QOROperatorKernel.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <vector>

class QORGeoFactory;
class QORPCurve;
class QORSurface;

namespace QOROperatorPCurves {

using QOROperatorKernel::KernelPiece;

/// A patch of a grid with its kernel surface and the kernel box it takes part with.
struct KernelPatch {
  QORSurface* surface = nullptr;
  const QORSurfaceKernel* kernel = nullptr;
  Handle(Geom_Surface) geometry;
  double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
  /// Whether the kernel's (u, v) (u1 + du, v1 + dv) lies in the box, within a relative margin.
  bool Contains(double u, double v) const;
  /// The kernel surface's point at the kernel (u, v).
  gp_Pnt Value(double u, double v) const { return geometry->Value(u, v); }
};

/// The patch's kernel view over limits (its own limits when empty); false for a surface without
/// geometry or an empty, NaN or flat box.
bool KernelPatchOf(QORSurface* surface, const QORSurLimits& limits, KernelPatch& patch);

/// The kernel 3D curve of a piece, on its kernel range [first, last] with the same parameter:
/// the curve's own kernel curve, or for a p-curve the approximation of its 3D image within
/// tolerance. Null when none can be made.
Handle(Geom_Curve) Curve3dOf(const KernelPiece& piece, double tolerance);

/// For a U- or V-periodic patch, the trace moved by whole periods so that its middle point lies
/// closest to the box (the kernel answers a periodic trace in any period). The trace itself when
/// nothing moves.
Handle(Geom2d_Curve) IntoPeriodOf(const KernelPatch& patch, const Handle(Geom2d_Curve) & trace,
                                  double first, double last);

/// Whether the trace is straight on [first, last]: its points at `samples` parameters lie on the
/// chord within a relative 1e-9 and run one way along it.
bool IsStraight(const Handle(Geom2d_Curve) & trace, double first, double last, int samples);

/// A new root p-curve in container on patch for the trace (kernel (u, v) of the patch, parameter
/// the kernel parameter k of the piece) on [first, last]:
///  - straight: a p-line from the (u, v) at the piece's start to that at its end; its parameter is
///    the (u, v) distance, counted from the piece's own parameter at its start;
///  - otherwise: a p-NURBS (the exact B-spline conversion of the trace, its poles moved into the
///    modeler's (u, v)) whose parameter is the piece's own parameter t = ToAsked(k).
/// The p-curve runs in the sense of the asked curve. Null when the container refuses it. May raise
/// Standard_Failure.
QORPCurve* MakePCurve(QORGeoFactory* container, const KernelPatch& patch, const KernelPiece& piece,
                      const Handle(Geom2d_Curve) & trace, double first, double last, bool straight);

/// Largest distance between the piece's 3D curve and the patch's points on the trace at the same
/// kernel parameter, at `samples` equally spaced parameters of [first, last] (ends included).
double LargestGap(const Adaptor3d_Curve& curve, const KernelPatch& patch,
                  const Handle(Geom2d_Curve) & trace, double first, double last, int samples);

/// A part [first, last] of a kernel piece's range lying on patch `patch` (an index of the caller's
/// grid), with its trace there (kernel (u, v), the piece's kernel parameter).
struct TracePart {
  std::size_t patch = 0;
  double first = 0.0, last = 0.0;
  Handle(Geom2d_Curve) trace;
};

/// The parts of one piece in the order the asked curve walks it, each part of the piece kept once
/// (where parts of several patches overlap, the first of the given order keeps it, and a later one
/// is cut to what remains, or dropped when that is shorter than resolution). uncovered is set when
/// a part of the piece longer than tolerance is in no part (it is left unchanged otherwise).
std::vector<TracePart> InWalkOrder(std::vector<TracePart> parts, const KernelPiece& piece,
                                   double resolution, double tolerance, bool& uncovered);

/// Samples a piece is measured with: max(20, 10 x the arcs of the trace's B-spline form).
int SamplesFor(const Handle(Geom2d_Curve) & trace, double first, double last);

} // namespace QOROperatorPCurves
