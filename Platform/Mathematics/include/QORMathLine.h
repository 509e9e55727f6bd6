// Infinite line of 3D space: an origin and a unit direction, parameterised by arc length.
#pragma once

#include "QORMathDirection.h"
#include "QORMathPoint.h"

/// The points origin + t·direction. The direction is stored normalised (a zero vector becomes X,
/// a NaN coordinate gives NaN), so the parameter t is the signed distance from the origin.
class QORMathLine {
public:
  /// Returned in diag by DistanceTo when the two lines are skew or intersecting.
  static constexpr int DiagGeneral = 0;
  /// Returned in diag by DistanceTo when the two lines are parallel.
  static constexpr int DiagParallel = 1;

  /// The X axis through the origin.
  QORMathLine() = default;
  /// The line through origin along direction, normalised as described on the class.
  QORMathLine(const QORMathPoint& origin, const QORMathVector& direction);

  /// The origin and the unit direction.
  const QORMathPoint& GetOrigin() const { return _origin; }
  const QORMathDirection& GetDirection() const { return _direction; }
  /// Replaces the origin.
  void SetOrigin(const QORMathPoint& origin) { _origin = origin; }
  /// Replaces the direction by direction normalised, as described on the class.
  void SetDirection(const QORMathVector& direction) { _direction = QORMathDirection(direction); }

  /// origin + t·direction.
  QORMathPoint EvalPoint(double t) const;
  /// Parameter of the orthogonal projection of point on the line.
  double Project(const QORMathPoint& point) const;
  /// Distance from point to the line (non-negative).
  double DistanceTo(const QORMathPoint& point) const;
  /// Shortest distance between this line and other. t receives the parameter on this line of
  /// the point closest to other and diag receives DiagGeneral. When the lines are parallel (the
  /// sine of their angle at most QORFunctionEpsg) every point is equally close: diag receives
  /// DiagParallel, t receives 0 and distance is that of this line's origin to other. NaN inputs
  /// give NaN distance and t with DiagGeneral.
  void DistanceTo(const QORMathLine& other, double& distance, double& t, int& diag) const;

private:
  QORMathPoint _origin;
  QORMathDirection _direction;
};
