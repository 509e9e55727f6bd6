// P-spline of the modeler: the interpolating spline through (u, v) points of a support surface.
#pragma once

#include "QORMathPoint2D.h"
#include "QORPCurve.h"

class QORPNurbs;

/// The interpolating 2D B-spline through (u, v) points P1..Pn in order (cubic and C2 from four
/// points on; degree n - 1 for two or three points), parameterised by chord length in (u, v)
/// from 0. Its p-NURBS form is exact: the same 2D curve with the same parameter. Maximal limits
/// [0, length of the (u, v) polygon].
class QORPSpline : public QORPCurve {
  QOR_DECLARE_CLASS(QORPSpline)
public:
  ~QORPSpline() override;

  /// Number of interpolated points (0 without geometry).
  int GetNumberOfPoints() const;
  /// Interpolated point i (u, v), 1-based; NaN out of range.
  QORMathPoint2D GetPoint(int i) const;

  /// The knot vector of the B-spline form (invalid without geometry).
  QORKnotVector GetKnotVector() const override;
  /// Control points of the B-spline form (count, and point i 1-based, NaN out of range).
  int GetNumberOfControlPoints() const;
  QORMathPoint2D GetControlPoint(int i) const;
  /// A new p-NURBS equal to this p-spline (same support, parameter and limits), made in the
  /// p-spline's container (which holds it, as for any creation); null without geometry,
  /// container or a support usable there.
  QORPNurbs* ConvertToPNurbs() const;

protected:
  QORPSpline();
};

/// The concrete p-spline (late type "QORPSplineHRX").
class QORPSplineHRX : public QORPSpline {
  QOR_DECLARE_CLASS(QORPSplineHRX)
public:
  QORPSplineHRX();
  ~QORPSplineHRX() override;
  /// QORKindPSpline.
  int GetKindCode() const override;
};

using QORPSpline_var = QOR_var<QORPSpline>;
using QORPSplineHRX_var = QOR_var<QORPSplineHRX>;
