// Kernel side of the free-form NURBS definitions, for the platform libraries only (never the
// module): the OpenCASCADE B-splines a multi-form or a bipar holds, and new definitions made on
// kernel B-splines (the quality checker reads the first and makes the second).
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <vector>

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;
class QORTolerance;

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
};
