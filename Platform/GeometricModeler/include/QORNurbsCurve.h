// NURBS curve of the modeler: a knot vector, control points and optional weights.
#pragma once

#include "QORCurve.h"

/// A B-spline curve, rational when its weights differ. The parameter is the B-spline's own:
/// maximal limits [first knot, last knot], made with those limits. Control points and weights are
/// numbered from 1.
class QORNurbsCurve : public QORCurve {
  QOR_DECLARE_CLASS(QORNurbsCurve)
public:
  ~QORNurbsCurve() override;

  /// The knot vector with its periodic flag (invalid without geometry).
  QORKnotVector GetKnotVector() const override;
  /// Degree (0 without geometry).
  int GetDegree() const;
  /// Whether the weights are not all equal.
  bool IsRational() const;
  /// Number of control points (0 without geometry).
  int GetNumberOfControlPoints() const;
  /// Control point i, 1-based; NaN out of range.
  QORMathPoint GetControlPoint(int i) const;
  /// Weight of control point i, 1-based (1 for a non-rational curve); NaN out of range.
  double GetWeight(int i) const;

protected:
  QORNurbsCurve();
};

/// The concrete NURBS curve (late type "QORNurbsCurveHRX").
class QORNurbsCurveHRX : public QORNurbsCurve {
  QOR_DECLARE_CLASS(QORNurbsCurveHRX)
public:
  QORNurbsCurveHRX();
  ~QORNurbsCurveHRX() override;
  /// QORKindNurbsCurve.
  int GetKindCode() const override;
};

using QORNurbsCurve_var = QOR_var<QORNurbsCurve>;
using QORNurbsCurveHRX_var = QOR_var<QORNurbsCurveHRX>;
