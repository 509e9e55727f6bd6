// Base of the modeler's p-curves: curves drawn in the (u, v) of a support surface.
#pragma once

#include "QORCurve.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"

class QORGeoFactory;
class QORSurface;

/// A curve given by a 2D curve t -> (u(t), v(t)) in the modeler's (u, v) of a support surface
/// (the parameters of that surface's kind, see its header), whose 3D points are the surface's
/// points there. The p-curve holds a reference on its support. Limits, closure and length are
/// those of QORCurve, measured in 3D. Every kind's 2D curve and parameter are written in its
/// header; a p-curve without geometry or support answers NaN (u, v) and points.
class QORPCurve : public QORCurve {
  QOR_DECLARE_CLASS(QORPCurve)
public:
  ~QORPCurve() override;

  /// The support surface (held by the p-curve, no reference added); null without geometry.
  QORSurface* GetSupport() const;
  /// Puts the p-curve onto surface in place of its support, keeping its 2D curve and limits: the
  /// copy of a p-curve laid back onto its original's support. Accepted (true) only when surface
  /// is of the same container, kind and parametrisation as the current support (a clone of it:
  /// the same kernel surface kind, the same map from the modeler's (u, v), and the same points
  /// within the resolution); the p-curve then holds surface and releases the old support.
  /// False, and nothing changed, for a null surface, one without geometry, another container,
  /// kind or parametrisation, or a p-curve without support.
  bool SetSupport(QORSurface* surface);
  /// A new curve of container in space with the trace of this p-curve on its current limits,
  /// where the modeler has one exactly; null otherwise (the caller then fits one):
  ///   - on a plane (whose (u, v) are its lengths), the 2D curve's image of the same kind and
  ///     parameter: a line, circle, ellipse or NURBS curve (a p-spline gives its NURBS);
  ///   - a p-line along u or v (an iso p-line) on any surface: the surface's parameter line
  ///     (CreateIsoParametricCurve) limited to the p-line's piece;
  ///   - on a tabulated cylinder, the iso p-line along the directrix at v = 0 (within the
  ///     resolution): a copy of the directrix limited to the piece, of the directrix's own kind (a
  ///     p-curve or an edge curve stays one).
  /// Null for a null container, a p-curve without geometry, support or limits, another kind on a
  /// curved surface, or a kernel failure. The container holds the curve.
  QORCurve* CreateSpaceCurve(QORGeoFactory* container) const;
  /// The (u, v) at parameter t; NaN for a NaN or infinite t.
  QORSurParam EvalSurParam(double t) const;
  /// The (u, v) at the start and at the end of the current limits.
  QORSurParam GetStartSurParam() const;
  QORSurParam GetEndSurParam() const;
  /// The (u, v) at the low and at the high parameter of the current limits.
  QORSurParam GetLowSurParam() const;
  QORSurParam GetHighSurParam() const;
  /// The box in (u, v) of the 2D curve between the current limits; empty without geometry.
  QORSurLimits GetUVBox() const;
  /// The box in (u, v) of the 2D curve between the two ends of limits; empty for empty or NaN
  /// limits or without geometry.
  QORSurLimits GetUVBox(const QORCrvLimits& limits) const;

  /// The 2D curve's parameter range; where it is unbounded, [-M, M] (M the container's model
  /// size) for a parameter that is a length (lines, parabolas) and for a hyperbola the range in
  /// which a cosh t and b sinh t stay within M.
  QORCrvLimits GetMaxLimits() const override;
  bool IsPeriodic() const override;
  double GetPeriod() const override;
  /// The support's point at EvalSurParam(t).
  using QORCurve::EvalPoint;
  QORMathPoint EvalPoint(double t) const override;
  /// dP/dt = dP/du u'(t) + dP/dv v'(t).
  QORMathVector EvalFirstDeriv(double t) const override;
  /// Arc length in 3D on the support.
  double ComputeLength(const QORCrvLimits& limits) const override;
  /// True.
  bool IsPCurve() const override;
  /// The support surface.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QORPCurve();
};

using QORPCurve_var = QOR_var<QORPCurve>;
/// A non-owning list of p-curves, numbered from 1 (the p-curves stay alive while listed).
using QORListPtrQORPCurve = QORListPtr<QORPCurve>;
