// Spline curve of the modeler: the interpolating cubic spline through a list of points.
#pragma once

#include "QORCurve.h"

class QORNurbsCurve;

/// The interpolating B-spline through points P1..Pn in order (cubic and C2 from four points on;
/// degree n - 1 for two or three points), parameterised by chord length from 0: the parameter of
/// Pi is the length of the polygon P1..Pi. Its NURBS form is exact: the same curve with the same
/// parameter. Maximal limits [0, length of the polygon].
class QORSplineCurve : public QORCurve {
  QOR_DECLARE_CLASS(QORSplineCurve)
public:
  ~QORSplineCurve() override;

  /// Number of interpolated points (0 without geometry).
  int GetNumberOfPoints() const;
  /// Interpolated point i, 1-based; NaN out of range.
  QORMathPoint GetPoint(int i) const;

  /// The knot vector of the NURBS form (invalid without geometry).
  QORKnotVector GetKnotVector() const override;
  /// Control points of the NURBS form (count, and point i 1-based, NaN out of range).
  int GetNumberOfControlPoints() const;
  QORMathPoint GetControlPoint(int i) const;
  /// A new NURBS curve equal to this spline (same parameter and limits), made in the spline's
  /// container (which holds it, as for any creation); null without geometry or container.
  QORNurbsCurve* ConvertToNurbs() const;

protected:
  QORSplineCurve();
};

/// The concrete spline curve (late type "QORSplineCurveHRX").
class QORSplineCurveHRX : public QORSplineCurve {
  QOR_DECLARE_CLASS(QORSplineCurveHRX)
public:
  QORSplineCurveHRX();
  ~QORSplineCurveHRX() override;
  /// QORKindSplineCurve.
  int GetKindCode() const override;
};

using QORSplineCurve_var = QOR_var<QORSplineCurve>;
using QORSplineCurveHRX_var = QOR_var<QORSplineCurveHRX>;
