// Private helpers of the surface family: value conversions to and from OpenCASCADE, input checks,
// frames from axis systems, and the guard that turns kernel failures into documented results.
#pragma once

#include "QORCrvLimits.h"
#include "QORCurveConversions.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORMathAxis.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORSurParam.h"
#include "QORSurfaceKernel.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>

namespace QORSurfaceTools {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline gp_Pnt ToGp(const QORMathPoint& p) { return gp_Pnt(p.GetX(), p.GetY(), p.GetZ()); }
inline gp_Vec ToGp(const QORMathVector& v) { return gp_Vec(v.GetX(), v.GetY(), v.GetZ()); }
inline QORMathPoint FromGp(const gp_Pnt& p) { return QORMathPoint(p.X(), p.Y(), p.Z()); }
inline QORMathVector FromGp(const gp_Vec& v) { return QORMathVector(v.X(), v.Y(), v.Z()); }
inline QORMathVector FromGp(const gp_Dir& v) { return QORMathVector(v.X(), v.Y(), v.Z()); }

inline QORMathPoint NaNPoint() { return QORMathPoint(kNaN, kNaN, kNaN); }
inline QORMathVector NaNVector() { return QORMathVector(kNaN, kNaN, kNaN); }

inline bool IsFinite(const QORMathPoint& p) {
  return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}
inline bool IsFinite(const QORMathVector& v) {
  return std::isfinite(v.GetX()) && std::isfinite(v.GetY()) && std::isfinite(v.GetZ());
}
inline bool IsFinite(const QORSurParam& p) {
  return std::isfinite(p.GetParamU()) && std::isfinite(p.GetParamV());
}
inline bool AllFinite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value))
      return false;
  return true;
}

// The container's resolution and model size, and the kernel-failure guard, are the curve
// family's (see QORCurveConversions.h).
using QORCurveConversions::Guard;
using QORCurveConversions::ModelSizeOf;
using QORCurveConversions::ResolutionOf;

/// Whether a length is usable as a radius in a container: finite, above the resolution, within
/// the model size.
bool IsUsableRadius(double radius, const QORGeoFactory& container);

/// The frame of an axis system: location its origin, Z its third direction, X its first made
/// orthogonal to Z, Y = Z ^ X for a right-handed axis and its opposite for a left-handed one (on
/// the side of the axis's second direction), so that the frame's points are those the axis
/// names. False for a NaN or degenerate axis (zero third direction, first parallel to it).
bool FrameOfAxis(const QORMathAxis& axis, gp_Ax3& frame);
/// The axis system of a frame (origin, X, Y, Z).
QORMathAxis AxisOfFrame(const gp_Ax3& frame);

/// The value brought into [-modelSize, modelSize] (a caller's "unbounded" extent of 10 M is M).
inline double ClampToModel(double value, double modelSize) {
  return value < -modelSize ? -modelSize : value > modelSize ? modelSize : value;
}

/// The interval [low, high] of angles sorted, cut to one turn when longer; false for NaN or
/// infinite angles or a zero-width interval.
bool SortAngles(double start, double end, double& low, double& high);

/// The B-spline surface on the knot vectors with nbPolesU x nbPolesV control points, pole (i, j)
/// at poles[(i - 1) nbPolesV + j - 1] (v fastest), weights in the same order or null for a
/// non-rational surface. Null for an invalid knot vector, counts that do not match the knot
/// vectors, a null or non-finite pole, a weight not finite or not positive, or a kernel refusal.
Handle(Geom_BSplineSurface)
    MakeBSplineSurface(const QORKnotVector& knotsU, const QORKnotVector& knotsV,
                       const QORMathPoint* poles, const double* weights, int nbPolesU,
                       int nbPolesV);
/// The U or V knot vector of a B-spline surface (invalid for null).
QORKnotVector KnotVectorOf(const Handle(Geom_BSplineSurface) & surface, bool alongU);

/// A piece of a modeler curve in the kernel: the curve's own 3D kernel curve, the piece's ends in
/// the kernel's parameter (first, last in the order of the limits: first > last for reversed
/// limits) and the curve's parameterShift (kernel = modeler + shift).
struct QORKernelPiece {
  Handle(Geom_Curve) curve;
  double first = 0.0;
  double last = 0.0;
  double shift = 0.0;
};
/// The piece of curve between the ends of limits (its current limits when limits is null).
/// False for a null curve, one of another container than container, a p-curve, a curve without
/// its own 3D kernel curve (an edge curve), or empty, NaN or zero-length limits.
bool KernelPieceOf(QORCurve* curve, const QORGeoFactory& container, const QORCrvLimits* limits,
                   QORKernelPiece& piece);
/// The piece as a kernel curve from its start to its end (a trimmed curve, reversed when the
/// piece runs backwards).
Handle(Geom_Curve) TrimmedCurveOf(const QORKernelPiece& piece);
/// Whether every point of the piece is within tolerance of the line (origin, direction): the
/// piece is sampled at its ends and at inner points.
bool IsPieceOnLine(const QORKernelPiece& piece, const gp_Pnt& origin, const gp_Dir& direction,
                   double tolerance);

/// The ruled B-spline surface between two pieces: u in [0, 1] along both (the first's start to
/// its end, the same for the second), v in [0, 1] from the first to the second, degree 1 in v.
/// Null when the pieces coincide (every ruling within tolerance) or the kernel refuses.
Handle(Geom_BSplineSurface)
    MakeRuledSurface(const QORKernelPiece& first, const QORKernelPiece& second, double tolerance);

/// The offset by distance along the modeler's normal of basis (a surface of container with
/// geometry): a Geom_OffsetSurface on basis's kernel surface. Null for a basis of another
/// container or without geometry, a distance NaN, infinite or beyond the model size, or a basis
/// the kernel cannot offset (not C1).
Handle(Geom_Surface)
    MakeOffsetSurface(const QORSurface* basis, const QORGeoFactory& container, double distance);

/// Sets the current limits of a kernel with a scale-1 map to its surface's bounds, an unbounded
/// side at the model size.
void SetLimitsToBounds(QORSurfaceKernel& kernel, double modelSize);
/// Makes the NURBS representation of a sweep's kernel surface on its current limits in container
/// (a QORNurbsSurface root) and keeps it in kernel.basis; leaves basis null when the piece cannot
/// be converted.
void AttachNurbsRepresentation(QORGeoFactory& container, QORSurfaceKernel& kernel);

/// A new root surface of class Leaf in container on the kernel surface, the rest of its kernel set
/// by fill (which must not throw); null when surface is null or the allocation fails.
template <class Leaf, class Fill>
Leaf* MakeSurface(QORGeoFactory& container, const Handle(Geom_Surface) & surface, Fill fill) {
  if (surface.IsNull())
    return nullptr;
  Leaf* made = new (std::nothrow) Leaf;
  if (!made)
    return nullptr;
  QORSurfaceKernel* kernel = QORKernelOf(made);
  kernel->surface = surface;
  fill(*kernel);
  container.AdoptRoot(made);
  return made;
}

} // namespace QORSurfaceTools
