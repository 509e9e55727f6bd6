// Kernel side of the free-form NURBS definitions, for the platform libraries only (never the
// module): the OpenCASCADE B-splines a multi-form or a bipar holds, new definitions made on
// kernel B-splines (the quality checker reads the first and makes the second), and the kernel
// work the free-form continuity services and operators share.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <vector>

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;
class QORTolerance;

/// The curves of a multi-form: clamped, non-periodic, on the same knots; a (u, v) form keeps its
/// curves in the plane z = 0.
using QORFrFNurbsCurves = std::vector<Handle(Geom_BSplineCurve)>;

struct QORFrFNurbsKernel {
  /// The curves of form (clamped, non-periodic, on the same knots; empty when invalid). They are
  /// the form's own: edit copies.
  static const std::vector<Handle(Geom_BSplineCurve)>& CurvesOf(const QORFrFNurbsMultiForm& form);
  /// 3, or 2 for a (u, v) form kept in the plane z = 0; 0 when invalid.
  static int DimensionOf(const QORFrFNurbsMultiForm& form);
  static const QORTolerance& ToleranceOf(const QORFrFNurbsMultiForm& form);
  /// A new form of the dimension on curves (each brought to the clamped form), with tolerance;
  /// the caller owns it. Invalid when curves is empty or holds a null curve.
  static QORFrFNurbsMultiForm* NewMultiForm(int dimension,
                                            const std::vector<Handle(Geom_BSplineCurve)>& curves,
                                            const QORTolerance& tolerance);

  /// The surface of bipar (clamped, non-periodic; null when invalid), the bipar's own.
  static const Handle(Geom_BSplineSurface) & SurfaceOf(const QORFrFNurbsBipar& bipar);
  static const QORTolerance& ToleranceOf(const QORFrFNurbsBipar& bipar);
  /// A new bipar on surface (brought to the clamped form), with tolerance; the caller owns it.
  static QORFrFNurbsBipar* NewBipar(const Handle(Geom_BSplineSurface) & surface,
                                    const QORTolerance& tolerance);

  /// The largest distance from points sampled on before (its knots and points between them) to
  /// after, curve by curve: at each sample the smaller of the distance at the same parameter and
  /// the distance to the nearest point (GeomAPI_ProjectPointOnCurve); 0 for equal forms, infinite
  /// when the curve counts differ or the kernel fails.
  static double Deviation(const QORFrFNurbsCurves& before, const QORFrFNurbsCurves& after);
  /// The same for two surfaces on a grid of samples of before (GeomAPI_ProjectPointOnSurf).
  static double Deviation(const Handle(Geom_BSplineSurface) & before,
                          const Handle(Geom_BSplineSurface) & after);

  /// Raises the continuity of curves in place as far as tolerance allows: every inner knot is
  /// lowered by knot removal (Geom_BSplineCurve::RemoveKnot) to the lowest multiplicity that keeps
  /// every curve within tolerance (down to degree - 2 only, keeping the knot, when keepKnots);
  /// then, when reapproximate is set and a knot stays below C2, a single curve is fitted again at
  /// C2 (GeomAPI_PointsToBSpline on points at their own parameters: the kernel's curve
  /// approximation would keep the input's breaks as cuts of its own) and the fit replaces it when
  /// it lies within tolerance. Answers whether every inner knot is now C2.
  static bool RaiseContinuity(QORFrFNurbsCurves& curves, double tolerance, bool keepKnots,
                              bool reapproximate);
  /// The same for a surface in both directions (RemoveUKnot / RemoveVKnot, then
  /// GeomConvert_ApproxSurface at C2 both ways); surface may be replaced by the approximation.
  static bool RaiseContinuity(Handle(Geom_BSplineSurface) & surface, double tolerance,
                              bool keepKnots, bool reapproximate);
};
