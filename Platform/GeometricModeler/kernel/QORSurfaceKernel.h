// Kernel side of modeler surfaces, for the platform libraries only (never the module): the
// OpenCASCADE surface, the map between the modeler's (u, v) and the kernel's, the current limits
// and the modeler objects a surface is built on.
#pragma once

#include "QORCrvLimits.h"
#include "QORSurLimits.h"
#include "QORVar.h"

#include <Geom_Surface.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Pnt2d.hxx>

class QORCurve;
class QORGeoFactory;
class QORSurface;

/// State of a modeler surface.
///
/// Parameter map. With (a, b) = (uKernel, vKernel), or (vKernel, uKernel) when swapUV:
///   u = scaleU * a + offsetU,  v = scaleV * b + offsetV,  scaleU > 0, scaleV > 0.
/// The modeler's normal is du ^ dv normalised: the kernel's D1U ^ D1V for an unswapped map, its
/// opposite for a swapped one (NormalSign).
///
/// What a saved file must hold per kind (codes in QORSurfaceKinds.h), besides `surface` (through
/// BinTools), the five map fields and the current limits (uFirst, uLast, vFirst, vLast):
///   plane: Geom_Plane, scales 1;
///   cylinder: Geom_CylindricalSurface, scaleU = radius;
///   cone: Geom_ConicalSurface, scaleU = medium radius (see QORCone);
///   sphere: Geom_SphericalSurface, scaleU = scaleV = radius;
///   torus: Geom_ToroidalSurface, scaleU = major, scaleV = minor radius, `torusPart`;
///   NURBS: Geom_BSplineSurface, scales 1 and no offset or exchange;
///   generic kinds (fillet ... subdivision grid): any Geom_Surface with any map (a copy of the
///     source's when made from an existing surface, scales 1 on a kernel surface);
///   revolution: Geom_SurfaceOfRevolution, swapUV, scaleV = the V parameter factor, offsetU = -
///     the profile's parameterShift, `frame`, `curve1` = the profile;
///   tabulated cylinder: Geom_SurfaceOfLinearExtrusion, offsetU = - the directrix's
///     parameterShift, `curve1` = the directrix;
///   ruled and generic ruled: Geom_BSplineSurface, `curve1`, `curve2`, `curveLimits1`,
///     `curveLimits2` (the pieces joined);
///   offset: Geom_OffsetSurface, the map of its basis, `distance`;
///   proc-offset: the same and `basis` = the basis surface;
///   sweep and circular sweep: the swept Geom_Surface, `curve1` = path and `curve2` = profile (null
///     when made from an existing surface; profile null for a circular sweep), `basis` = the NURBS
///     representation (may be null), `radius` for a circular sweep.
/// Members not listed for a kind keep their defaults.
struct QORSurfaceKernel {
  QORSurfaceKernel();
  QORSurfaceKernel(const QORSurfaceKernel& other);
  QORSurfaceKernel& operator=(const QORSurfaceKernel& other);
  ~QORSurfaceKernel();

  /// The kind's own surface, untrimmed (null for a surface made by CreateItself and not filled).
  Handle(Geom_Surface) surface;
  double scaleU = 1.0;
  double scaleV = 1.0;
  double offsetU = 0.0;
  double offsetV = 0.0;
  bool swapUV = false;
  /// Current limits in the kernel's parameters, uFirst <= uLast, vFirst <= vLast.
  double uFirst = 0.0;
  double uLast = 0.0;
  double vFirst = 0.0;
  double vLast = 0.0;

  /// Torus: -1 for a full torus, else the part of a degenerated torus (0 apple, 1 lemon).
  int torusPart = -1;
  /// Revolution: the axis system given at creation (its location and Z are the kernel's axis).
  gp_Ax3 frame;
  /// Offset and proc-offset: the signed distance along the modeler's normal of the basis.
  double distance = 0.0;
  /// Circular sweep: the radius of the swept circle.
  double radius = 0.0;
  /// Modeler objects the surface is built on; the kernel holds one reference on each.
  QOR_var<QORCurve> curve1;
  QOR_var<QORCurve> curve2;
  QOR_var<QORSurface> basis;
  /// Ruled surfaces: the pieces of curve1 and curve2 the rulings join (start to start).
  QORCrvLimits curveLimits1;
  QORCrvLimits curveLimits2;

  /// Kernel (u, v) of the modeler's (u, v).
  gp_Pnt2d ToKernel(double u, double v) const {
    const double a = (u - offsetU) / scaleU, b = (v - offsetV) / scaleV;
    return swapUV ? gp_Pnt2d(b, a) : gp_Pnt2d(a, b);
  }
  /// Modeler (u, v) of the kernel's (u, v).
  void FromKernel(double uKernel, double vKernel, double& u, double& v) const {
    const double a = swapUV ? vKernel : uKernel, b = swapUV ? uKernel : vKernel;
    u = scaleU * a + offsetU;
    v = scaleV * b + offsetV;
  }
  /// The affine map sending the modeler's (u, v) to the kernel's, for moving 2D geometry (p-curve
  /// traces) from one to the other.
  gp_GTrsf2d ModelerToKernel() const;
  /// +1 when the modeler's normal is the kernel's D1U ^ D1V direction, -1 when opposite.
  double NormalSign() const { return swapUV ? -1.0 : 1.0; }
  /// The current limits in the modeler's (u, v); empty without a surface.
  QORSurLimits GetLimits() const;
  /// Stores the modeler box [uMin, uMax] x [vMin, vMax] (uMin <= uMax, vMin <= vMax) as the
  /// current limits, without any check.
  void SetLimits(double uMin, double vMin, double uMax, double vMax);
  /// Copies the map and the current limits of other (not its surface nor its kind data).
  void CopyMapAndLimits(const QORSurfaceKernel& other);
};

/// The kernel of a modeler surface (null for null).
QORSurfaceKernel* QORKernelOf(const QORSurface* surface);

/// A new surface of the kind, without geometry (one creation reference, in no container), for a
/// loader to fill through QORKernelOf; null for a code that is not a surface kind (the
/// multi-surface is not a surface: it is made by its constructor).
QORSurface* QORNewSurfaceOfKind(int kindCode);

/// A new root surface of the kind in container on an OpenCASCADE surface whose state is that
/// surface alone (NURBS surface, offset surface, sweeps, the generic kinds): map of scales 1, the
/// surface's own parameters, current limits its bounds (an unbounded side at the container's
/// model size). Null for a null container or surface, a kind that needs more state (plane,
/// cylinder ... ruled surfaces), a NURBS kind on a surface that is not a Geom_BSplineSurface, or
/// an offset kind on a surface that is not a Geom_OffsetSurface. The container holds the surface.
QORSurface* QORCreateSurfaceOnKernel(QORGeoFactory* container, int kindCode,
                                     const Handle(Geom_Surface) & surface);
