// Base of the modeler's surfaces: limits, evaluation, iso-parametric curves and closure, whatever
// the kind.
#pragma once

#include "QORGeometry.h"
#include "QORListPtr.h"
#include "QORMathPoint.h"
#include "QORMathTransformation1D.h"
#include "QORMathVector.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"

#include <memory>

struct QORSurfaceKernel;
class QORCurve;
class QORGeoFactory;

/// Iso-parametric curve kinds of CreateIsoParametricCurve.
enum QORIsoKind {
  QORIsoConstantU = 1, ///< u fixed, the curve runs along v
  QORIsoConstantV = 2, ///< v fixed, the curve runs along u
};

/// A surface of 3D space with parameters (u, v) and current limits, a box in (u, v) that chooses
/// the piece in use. Each kind has its own parametrisation, written in its header; every one is
/// an axis-wise linear image of the kernel's (see kernel/QORSurfaceKernel.h), so the parameter
/// lines of the modeler are those of the kernel.
///
/// Evaluation answers for any finite (u, v), inside the limits or not (outside, the surface's own
/// extension: periodic directions turn, a B-spline's end polynomials go on). A NaN parameter, a
/// surface without geometry (made by CreateItself and not yet filled) or a kernel failure answer
/// NaN points and vectors, false and empty limits. The normal is du ^ dv normalised (du, dv the
/// first derivatives along u and v).
///
/// An unbounded direction (a plane's, a cylinder's axial one) has maximal limits [-M, M], M the
/// container's model size (1e8 resolutions; 1e5 for a surface outside any container).
class QORSurface : public QORGeometry {
  QOR_DECLARE_CLASS(QORSurface)
public:
  ~QORSurface() override;
  QORSurface(const QORSurface&) = delete;
  QORSurface& operator=(const QORSurface&) = delete;

  /// A copy of the current limits (empty only for a surface without geometry).
  QORSurLimits GetLimits() const;
  /// Copies the current limits into limits.
  void GetLimits(QORSurLimits& limits) const;
  /// Replaces the current limits and returns true. In a periodic direction any interval up to one
  /// period is accepted and a longer one is cut to one period from its low end; in another
  /// direction each end is brought into the maximal limits. Returns false and changes nothing for
  /// empty limits, a NaN or infinite bound in a periodic direction, a NaN bound, or an interval of
  /// zero width (also after the adjustment).
  bool SetLimits(const QORSurLimits& limits);
  /// The largest limits: the kind's parameter domain, [-M, M] in an unbounded direction, and in a
  /// periodic direction the period that starts at the current low limit. Empty without geometry.
  QORSurLimits GetMaxLimits() const;
  /// Low corner (uMin, vMin) and high corner (uMax, vMax) of the current limits; NaN without
  /// geometry.
  QORSurParam GetLowParam() const;
  QORSurParam GetHighParam() const;
  /// The parameter (u, v) of this surface (no check: any value, NaN included, is kept).
  QORSurParam CreateParam(double u, double v) const;

  /// Point at param.
  QORMathPoint EvalPoint(const QORSurParam& param) const;
  /// Unit normal at param (du ^ dv normalised). Where du ^ dv vanishes (a pole of a sphere, a
  /// cone's apex) the kernel's estimate from the higher derivatives is given; NaN when none.
  QORMathVector EvalNormal(const QORSurParam& param) const;
  /// First derivatives dP/du and dP/dv at param; false (and NaN vectors) on failure.
  bool EvalFirstDerivs(const QORSurParam& param, QORMathVector& du, QORMathVector& dv) const;

  /// A new curve made in container through param: kind QORIsoConstantU keeps u = param's u and
  /// runs along v, QORIsoConstantV keeps v and runs along u, on the current limits of the free
  /// direction. The curve is a QORLine where the parameter line is straight, a QORCircle where it
  /// is a circle (its parameter is then the angle), otherwise a QORNurbsCurve: exact on a B-spline
  /// surface, elsewhere approximated within 1% of the container's resolution. A line's and a NURBS
  /// curve's parameter is this surface's parameter along the free direction, so the curve's limits
  /// are the surface's limits along it (a line's when that parameter is an arc length). The
  /// container holds the curve (as for any Create). Null for a null container, a kind other than 1
  /// or 2, a NaN param, a parameter line reduced to a point (a pole), a surface without geometry
  /// or a kernel failure.
  QORCurve* CreateIsoParametricCurve(int kind, const QORSurParam& param,
                                     QORGeoFactory* container) const;

  /// Whether the piece in use is closed in u (in v): the parameter lines at its low and high u
  /// (v) limits are the same curve (sampled: their points at the same v (u) meet within the
  /// container's resolution). A periodic direction whose limits span one period is closed.
  bool IsClosedU() const;
  bool IsClosedV() const;
  /// Whether the parameter is periodic in u (in v), whatever the limits.
  bool IsPeriodicU() const;
  bool IsPeriodicV() const;
  /// The period in u (in v) in the modeler's parameters; 0 for a direction that is not periodic.
  double GetPeriodU() const;
  double GetPeriodV() const;
  /// Whether the surface is rational (a NURBS surface or a B-spline-based kind with unequal
  /// weights, or a kind whose kernel surface is rational).
  virtual bool IsRational() const;
  /// The map k -> a k + b from the kernel's parameter to the modeler's, for the first parameter
  /// (direction 1: u = a k + b) or the second (direction 2: v = a k + b); k is the kernel parameter
  /// along the same parameter lines (the kernel's other one where the map exchanges them, see
  /// kernel/QORSurfaceKernel.h). NaN coefficients for another direction or without geometry.
  QORMathTransformation1D GetParamTransformation(int direction) const;

  /// Whether the object holds geometry its kind can use: false for a surface without geometry or
  /// whose kernel data (filled by a loader) does not fit its kind.
  virtual bool IsWellFormed() const;

  /// The curves and surfaces the surface is built on (a profile, a basis surface, ...).
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  /// A surface with an empty kernel.
  QORSurface();
  QORSurfaceKernel* Kernel() const { return _kernel.get(); }

private:
  friend QORSurfaceKernel* QORKernelOf(const QORSurface* surface);
  std::unique_ptr<QORSurfaceKernel> _kernel;
};

using QORSurface_var = QOR_var<QORSurface>;
using QORListPtrQORSurface = QORListPtr<QORSurface>;
