// NURBS surface of the modeler: two knot vectors, a grid of control points and optional weights.
#pragma once

#include "QORKnotVector.h"
#include "QORSurface.h"

/// A B-spline surface, rational when its weights differ. The parameters are the B-spline's own:
/// u on the U knot vector, v on the V one; made with limits the knot ranges. Control points are
/// numbered (i, j) from (1, 1), i along u and j along v.
class QORNurbsSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORNurbsSurface)
public:
  ~QORNurbsSurface() override;

  /// The U and V knot vectors with their periodic flags (invalid without geometry).
  QORKnotVector GetKnotVectorU() const;
  QORKnotVector GetKnotVectorV() const;
  /// Degrees along u and v (0 without geometry).
  int GetDegreeU() const;
  int GetDegreeV() const;
  /// Numbers of arcs (knot spans) along u and v (0 without geometry).
  int GetNumberOfArcsU() const;
  int GetNumberOfArcsV() const;
  /// Numbers of control points along u and v (0 without geometry).
  int GetNumberOfControlPointsU() const;
  int GetNumberOfControlPointsV() const;
  /// Control point (i, j), 1-based; NaN out of range.
  QORMathPoint GetControlPoint(int i, int j) const;
  /// Weight of control point (i, j), 1-based (1 for a non-rational surface); NaN out of range.
  double GetWeight(int i, int j) const;
  /// Whether the weights are not all equal.
  bool IsRational() const override;
  /// Whether the kernel surface is a B-spline surface on its own parameters.
  bool IsWellFormed() const override;

protected:
  QORNurbsSurface();
};

/// The concrete NURBS surface (late type "QORNurbsSurfaceHRX").
class QORNurbsSurfaceHRX : public QORNurbsSurface {
  QOR_DECLARE_CLASS(QORNurbsSurfaceHRX)
public:
  QORNurbsSurfaceHRX();
  ~QORNurbsSurfaceHRX() override;
  /// QORKindNurbsSurface.
  int GetKindCode() const override;
};

using QORNurbsSurface_var = QOR_var<QORNurbsSurface>;
using QORNurbsSurfaceHRX_var = QOR_var<QORNurbsSurfaceHRX>;
