// Infinite plane of 3D space: an origin and two unit directions, with its (u, v) coordinates.
#pragma once

#include "QORMathDirection.h"
#include "QORMathPoint.h"

/// A plane through an origin, spanned by two unit directions that need not be orthogonal. Its
/// points are origin + u·first + v·second; its normal is first ^ second normalised.
class QORMathPlane {
public:
  /// The plane through (0, 0, 0) with directions X and Y (normal Z).
  QORMathPlane();
  /// The plane through origin perpendicular to normal. first is the world axis least aligned with
  /// the normal (X, Y, Z first on a tie) made orthogonal to it and normalised; second = normal ^
  /// first. The directions are orthonormal and first ^ second is the normal: normal Z gives X and
  /// Y, normal X gives Y and Z. A zero normal is taken as X; a NaN coordinate gives NaN
  /// directions.
  QORMathPlane(const QORMathPoint& origin, const QORMathVector& normal);
  /// The plane through origin spanned by first and second, each normalised (a zero vector
  /// becomes X). Parallel directions are kept and make a degenerate plane, see
  /// GetNormal and Project.
  QORMathPlane(const QORMathPoint& origin, const QORMathVector& first, const QORMathVector& second);

  /// The origin and its replacement.
  const QORMathPoint& GetOrigin() const { return _origin; }
  void SetOrigin(const QORMathPoint& origin) { _origin = origin; }
  /// The two unit directions.
  const QORMathDirection& GetFirstDirection() const { return _first; }
  const QORMathDirection& GetSecondDirection() const { return _second; }
  /// Copies the two directions into first and second.
  void GetDirections(QORMathDirection& first, QORMathDirection& second) const;
  /// Replaces the directions by first and second normalised (a zero vector becomes X).
  void SetDirections(const QORMathVector& first, const QORMathVector& second);
  /// first ^ second normalised. For a degenerate plane (parallel directions) the cross product
  /// is zero and the normal is X, by the rule of QORMathDirection.
  QORMathDirection GetNormal() const;

  /// Coordinates (u, v) of the orthogonal projection of point on the plane, so that
  /// EvalPoint(u, v) is that projection. With non-orthogonal directions the 2x2 system of the
  /// oblique frame is solved. For a degenerate plane (directions parallel within
  /// QORFunctionEpsg) u is the coordinate along the first direction and v is 0.
  void Project(const QORMathPoint& point, double& u, double& v) const;
  /// origin + u·first + v·second.
  QORMathPoint EvalPoint(double u, double v) const;
  /// Signed distance from the plane to point, positive on the side the normal points to.
  double DistanceTo(const QORMathPoint& point) const;

private:
  QORMathPoint _origin;
  QORMathDirection _first;
  QORMathDirection _second;
};
