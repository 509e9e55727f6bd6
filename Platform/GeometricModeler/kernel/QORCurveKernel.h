// Kernel side of modeler curves, p-curves and points, for the platform libraries only (never the
// module): the OpenCASCADE geometry, the parameter map and the objects they use.
#pragma once

#include "QORCrvLimits.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

class QORCurve;
class QORIHRXObject;
class QOREdgeCurve;
class QORPCurve;
class QORPoint;
class QORSurface;

/// State of a 3D curve. What a saved file must hold per kind (codes in QORCurveKinds.h):
///   line, circle, ellipse, NURBS, offset: `curve` (Geom_Line with a unit direction, Geom_Circle,
///     Geom_Ellipse, Geom_BSplineCurve, Geom_OffsetCurve), `parameterShift`, `limits`;
///   spline: `curve` (the Geom_BSplineCurve of the interpolation), `throughPoints`, `limits`;
///   edge curve: the QOREdgeCurveKernel fields below, `limits`; `curve` is null.
/// The modeler's parameter t and the kernel's k are related by k = t + parameterShift. The shift
/// is 0 except for an ellipse whose first radius is the smaller one: OpenCASCADE keeps the major
/// axis first, so such an ellipse is stored with the axes exchanged (X = second direction,
/// Y = -first direction) and parameterShift = -pi/2.
struct QORCurveKernel {
  QORCurveKernel() = default;
  QORCurveKernel(const QORCurveKernel&) = delete;
  QORCurveKernel& operator=(const QORCurveKernel&) = delete;
  virtual ~QORCurveKernel() = default;

  Handle(Geom_Curve) curve;
  double parameterShift = 0.0;
  /// Current limits in the modeler's parameter (start may be above end: a reversed use).
  QORCrvLimits limits;
  /// Interpolated points of a spline curve, in order.
  std::vector<gp_Pnt> throughPoints;

  double ToKernel(double t) const { return t + parameterShift; }
  double FromKernel(double k) const { return k - parameterShift; }
};

/// State of a p-curve: its 2D curve in the support surface's modeler (u, v) (see
/// QORSurfaceKernel: kernel (u, v) = (u / scaleU, v / scaleV)), the support, and the inherited
/// `parameterShift` (2D curve parameter = t + shift) and `limits`. A saved file holds per kind:
/// `curve2d` (Geom2d_Line with a unit direction, Geom2d_Circle, Geom2d_Ellipse,
/// Geom2d_BSplineCurve, any Geom2d_Curve for an equation p-curve), `parameterShift`, `limits`,
/// the support's tag, and for a p-spline `throughPoints2d`.
struct QORPCurveKernel : QORCurveKernel {
  ~QORPCurveKernel() override;

  Handle(Geom2d_Curve) curve2d;
  std::vector<gp_Pnt2d> throughPoints2d;

  /// The support surface; the kernel holds one reference on it.
  QORSurface* GetSupport() const { return _support; }
  /// Replaces the support: adds a reference on support (may be null), releases the old one.
  void SetSupport(QORSurface* support);

private:
  QORSurface* _support = nullptr;
};

/// One component of an edge curve: the piece `piece` of `curve` (its order does not matter: the
/// piece runs from its low to its high parameter), walked forwards for sense +1 and backwards for
/// sense -1. The edge curve's parameter runs from 0 across the components, each taking the
/// length of its piece's parameter interval.
struct QOREdgeCurveComponent {
  QORCurve* curve = nullptr;
  QORCrvLimits piece;
  int sense = 1;
};

/// State of an edge curve: its components in order. The kernel holds one reference on each
/// component curve (a curve listed twice is held twice).
struct QOREdgeCurveKernel : QORCurveKernel {
  ~QOREdgeCurveKernel() override;

  const std::vector<QOREdgeCurveComponent>& GetComponents() const { return _components; }
  /// Replaces the components: adds a reference on each new curve, releases the old ones.
  void SetComponents(const std::vector<QOREdgeCurveComponent>& components);
  /// Edge parameter at which component index (0-based) starts; the total length at size().
  double ComponentStart(std::size_t index) const;

private:
  std::vector<QOREdgeCurveComponent> _components;
  std::vector<double> _starts;
};

/// State of a point. A cartesian point keeps `point`; a point on a curve keeps the curve and
/// `parameter`; a point on a surface keeps the surface and `u`, `v` in the surface's modeler
/// (u, v). The kernel holds one reference on the curve or surface it keeps.
struct QORPointKernel {
  QORPointKernel() = default;
  QORPointKernel(const QORPointKernel&) = delete;
  QORPointKernel& operator=(const QORPointKernel&) = delete;
  ~QORPointKernel();

  gp_Pnt point;
  /// The kernel vertices that stand on this point (vertex domains made on it): a cartesian point
  /// moved moves them in place, in every body holding them.
  std::vector<TopoDS_Vertex> vertices;
  double parameter = 0.0;
  double u = 0.0;
  double v = 0.0;

  QORCurve* GetCurve() const { return _curve; }
  QORSurface* GetSurface() const { return _surface; }
  /// Replace the curve or surface: add a reference on the new one, release the old one.
  void SetCurve(QORCurve* curve);
  void SetSurface(QORSurface* surface);

private:
  QORCurve* _curve = nullptr;
  QORSurface* _surface = nullptr;
};

/// The kernels of modeler objects (null for null).
QORCurveKernel* QORKernelOf(const QORCurve* curve);
QORPCurveKernel* QORKernelOf(const QORPCurve* curve);
QOREdgeCurveKernel* QORKernelOf(const QOREdgeCurve* curve);
QORPointKernel* QORKernelOf(const QORPoint* point);

/// The trace of a p-curve in its support's kernel (u, v), on its current limits, or null when it
/// has no 2D curve, support or limits. When the support's scales are 1 it is the p-curve's own 2D
/// curve trimmed (same parameter, shifted by parameterShift); otherwise it is a B-spline of the
/// same trace whose parameter is the p-curve's for lines and B-splines but not for conics.
Handle(Geom2d_Curve) QORKernelTraceOf(const QORPCurve* curve);
/// The trace of a p-curve between two of its modeler parameters (low < high) in its support's
/// kernel (u, v), with the same parametrisation rules as QORKernelTraceOf; null when it has no 2D
/// curve or support surface, or when low is not below high. A kernel failure (Standard_Failure)
/// reaches the caller.
Handle(Geom2d_Curve) QORKernelTraceBetween(const QORPCurveKernel& kernel, double low, double high);

/// A new curve, p-curve or point of the kind, without geometry (one creation reference, in no
/// container), for a loader or a copier to fill through QORKernelOf; null for a code that is not
/// a kind of this family (surfaces have QORNewSurfaceOfKind).
QORIHRXObject* QORNewCurveOfKind(int kindCode);
