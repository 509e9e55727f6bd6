// P-NURBS of the modeler: a B-spline in the (u, v) of a support surface.
#pragma once

#include "QORMathPoint2D.h"
#include "QORPCurve.h"

/// A 2D B-spline (rational when its weights differ) in the support's (u, v). The parameter is
/// the B-spline's own: maximal limits [first knot, last knot], made with those limits. Control
/// points and weights are numbered from 1.
class QORPNurbs : public QORPCurve {
  QOR_DECLARE_CLASS(QORPNurbs)
public:
  ~QORPNurbs() override;

  /// The knot vector with its periodic flag (invalid without geometry).
  QORKnotVector GetKnotVector() const override;
  /// Degree (0 without geometry).
  int GetDegree() const;
  /// Whether the weights are not all equal.
  bool IsRational() const;
  /// Number of control points (0 without geometry).
  int GetNumberOfControlPoints() const;
  /// Control point i (u, v), 1-based; NaN out of range.
  QORMathPoint2D GetControlPoint(int i) const;
  /// Weight of control point i, 1-based (1 for a non-rational curve); NaN out of range.
  double GetWeight(int i) const;

protected:
  QORPNurbs();
};

/// The concrete p-NURBS (late type "QORPNurbsHRX").
class QORPNurbsHRX : public QORPNurbs {
  QOR_DECLARE_CLASS(QORPNurbsHRX)
public:
  QORPNurbsHRX();
  ~QORPNurbsHRX() override;
  /// QORKindPNurbs.
  int GetKindCode() const override;
};

using QORPNurbs_var = QOR_var<QORPNurbs>;
using QORPNurbsHRX_var = QOR_var<QORPNurbsHRX>;
