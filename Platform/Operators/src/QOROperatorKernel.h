// Private helpers of the operators: value conversions with OpenCASCADE, the kernel view of modeler
// curves (pieces, adaptors, edges), of surfaces and of bodies.
#pragma once

#include "QORCrvLimits.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORSurLimits.h"

#include <Adaptor2d_Curve2d.hxx>
#include <Adaptor3d_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <limits>
#include <vector>

class QORBody;
class QORCurve;
class QORGeoFactory;
class QORIHRXObject;
class QORPCurve;
class QORSurface;
class QORTopData;
struct QORSurfaceKernel;

namespace QOROperatorKernel {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
/// Resolution of a container made without a value (and of objects outside any container).
inline constexpr double kDefaultResolution = 0.001;

inline gp_Pnt ToGp(const QORMathPoint& p) { return gp_Pnt(p.GetX(), p.GetY(), p.GetZ()); }
inline gp_Vec ToGp(const QORMathVector& v) { return gp_Vec(v.GetX(), v.GetY(), v.GetZ()); }
inline QORMathPoint FromGp(const gp_Pnt& p) { return QORMathPoint(p.X(), p.Y(), p.Z()); }
inline QORMathVector FromGp(const gp_Vec& v) { return QORMathVector(v.X(), v.Y(), v.Z()); }
inline QORMathPoint NaNPoint() { return QORMathPoint(kNaN, kNaN, kNaN); }
inline bool IsFinite(const QORMathPoint& p) {
  return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}
/// Whether a tolerance is usable: finite and positive.
inline bool IsUsableTolerance(double tolerance) {
  return std::isfinite(tolerance) && tolerance > 0.0;
}

/// The resolution of container, or of the object's container; kDefaultResolution without one.
double ResolutionOf(const QORGeoFactory* container);
double ResolutionOfObject(const QORIHRXObject* object);

/// The kernel shape of a body (its compound) or of a domain or cell (a cell's forward sub-shape);
/// a null shape for null, any other object, or a detached cell.
TopoDS_Shape ShapeOf(const QORIHRXObject* object);
/// A new body in container on shape, or null (see QORMakeBodyFromShape).
QORBody* MakeBody(QORGeoFactory* container, const TopoDS_Shape& shape);

/// One piece of a curve that is not an edge curve, in the order the asked curve's use walks
/// it. The piece is [low, high] of `curve`'s modeler parameter u, walked from low to high for
/// sense +1 and from high to low for -1; the asked curve's parameter there is t = a u + b.
struct CurvePiece {
  const QORCurve* curve = nullptr;
  double low = 0.0;
  double high = 0.0;
  int sense = 1;
  double a = 1.0;
  double b = 0.0;
};

/// The pieces of curve used from limits.GetStart() to limits.GetEnd(), in that order (an edge
/// curve gives the parts of its components that the limits reach, outside its domain nothing).
/// False (pieces emptied) for a null curve, empty or NaN limits, limits of zero length or a curve
/// without geometry.
bool CollectPieces(const QORCurve* curve, const QORCrvLimits& limits,
                   std::vector<CurvePiece>& pieces);

/// The kernel parameter k = u + shift of a curve that is not an edge curve.
double ShiftOf(const QORCurve* curve);
/// The 3D curve of a curve that is not an edge curve on [first, last] of its kernel parameter (a
/// p-curve on its support, with the support's map from the modeler's (u, v)); the range is what
/// the kernel's algorithms search, so it must be finite. Null for an edge curve, a curve without
/// geometry or a p-curve without support.
Handle(Adaptor3d_Curve) AdaptorOf(const QORCurve* curve, double first, double last);
/// The same on the piece's kernel range.
Handle(Adaptor3d_Curve) AdaptorOf(const CurvePiece& piece);
/// The 2D curve of a p-curve in its support's modeler (u, v) on [first, last] of its kernel
/// parameter; null without geometry.
Handle(Adaptor2d_Curve2d) ModelerTraceAdaptorOf(const QORPCurve* curve, double first, double last);
/// A 3D view of 2D geometry given in the modeler (u, v) of surface (any parameter): the surface's
/// points there. Null for null inputs or a surface without geometry.
Handle(Adaptor3d_Curve)
    OnSurfaceAdaptor(const Handle(Adaptor2d_Curve2d) & modelerTrace, const QORSurface* surface);

/// A piece with its 3D curve on its kernel range [first, last] (k = u + shift).
struct KernelPiece {
  CurvePiece piece;
  Handle(Adaptor3d_Curve) adaptor;
  double first = 0.0, last = 0.0, shift = 0.0;
  /// The asked curve's parameter at kernel parameter k.
  double ToAsked(double k) const { return piece.a * (k - shift) + piece.b; }
};

/// The pieces of the curve used over its own limits, each with its 3D curve; false for a null
/// curve, when CollectPieces fails or when a piece has no 3D curve.
bool KernelPiecesOf(const QORCurve* curve, std::vector<KernelPiece>& out);

/// A forward edge along the piece's curve from its low to its high parameter, with the given
/// vertices at those ends (null vertices are made). A null edge on failure.
TopoDS_Edge MakeEdge(const CurvePiece& piece, const TopoDS_Vertex& atLow,
                     const TopoDS_Vertex& atHigh, double tolerance);

/// Smallest distance from point to the 3D curve on [first, last] (ends included); the kernel
/// parameter of the closest point, in [first, last], in parameter. +infinity when nothing could
/// be measured.
double DistanceToCurve(const gp_Pnt& point, const Adaptor3d_Curve& curve, double first, double last,
                       double& parameter);

/// One extremum of the distance from a point to a 3D curve: its kernel parameter, and whether the
/// distance is smallest there.
struct CurveExtremum {
  double parameter;
  bool isMinimum;
};

/// Appends to extrema the kernel's extrema of the distance from point to curve that lie strictly
/// inside (first, last); nothing when the kernel cannot compute them.
void InteriorExtrema(const gp_Pnt& point, const Adaptor3d_Curve& curve, double first, double last,
                     std::vector<CurveExtremum>& extrema);

/// The closest point to point of the surface piece over the modeler box limits (its boundary
/// included): its distance, position and modeler (u, v). QORRunOk, QORRunInvalidInput for a
/// surface without geometry or an empty, NaN or flat box, QORRunKernelFailure.
int ClosestOnSurface(const gp_Pnt& point, const QORSurface* surface, const QORSurLimits& limits,
                     double tolerance, double& distance, gp_Pnt& foot, double& u, double& v);

/// Whether point lies inside (or on) one of the solids of shape, within tolerance.
bool IsInsideSolid(const TopoDS_Shape& shape, const gp_Pnt& point, double tolerance);

/// Total length of the distinct edges of shape (degenerated edges count 0), each integrated to
/// the relative accuracy; exact, when not null, tells whether every edge is straight (its length
/// then has no integration error).
double EdgesLength(const TopoDS_Shape& shape, double accuracy, bool* exact = nullptr);

/// The kernel surface of a modeler surface and its map (null / null for a surface without
/// geometry).
const QORSurfaceKernel* SurfaceKernelOf(const QORSurface* surface);
/// The kernel box [u1, u2] x [v1, v2] (u1 < u2, v1 < v2) of a modeler box; false for an empty or
/// NaN box or a zero-width side.
bool KernelBoxOf(const QORSurfaceKernel& surface, const QORSurLimits& limits, double& u1,
                 double& u2, double& v1, double& v2);

/// Whether a wire can be made in container on count curves: a container, at least one curve and
/// no null curve.
inline bool IsUsableWireInput(const QORGeoFactory* container, int count, QORCurve* const* curves) {
  if (!container || count < 1 || !curves)
    return false;
  for (int i = 0; i < count; ++i)
    if (!curves[i])
      return false;
  return true;
}

} // namespace QOROperatorKernel
