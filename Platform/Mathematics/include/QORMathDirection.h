// Unit vector of 3D space: axes, normals and the directions of lines.
#pragma once

#include "QORMathVector.h"

/// A QORMathVector of length 1. Every constructor and setter normalises its input: a zero vector
/// becomes (1, 0, 0), and an input with a NaN or infinite coordinate becomes (NaN, NaN, NaN) so
/// that the fault stays visible downstream. The vector operations inherited from QORMathVector
/// return plain vectors; the in-place ones that would break the unit length are removed (through
/// a QORMathVector reference the base setters stay reachable, and the unit length is then the
/// caller's business).
class QORMathDirection : public QORMathVector {
public:
  /// The direction (1, 0, 0).
  QORMathDirection();
  /// The direction of (x, y, z), normalised as described on the class.
  QORMathDirection(double x, double y, double z);
  /// The direction of vector, normalised as described on the class.
  explicit QORMathDirection(const QORMathVector& vector);

  /// Replaces the direction by that of (x, y, z), normalised as described on the class.
  void SetCoord(double x, double y, double z);

  /// A unit vector perpendicular to this one, by the frame rule of the library: take the world
  /// axis (X, Y or Z, first in that order on a tie) least aligned with this direction, remove its
  /// component along this direction and normalise. (this, result, this ^ result) is then a
  /// right-handed orthonormal frame. Z gives X, X gives Y.
  QORMathDirection GetOrthogonalDirection() const;

  /// Removed: the result would not have unit length. Convert to QORMathVector first.
  QORMathDirection& operator+=(const QORMathVector&) = delete;
  QORMathDirection& operator-=(const QORMathVector&) = delete;
  QORMathDirection& operator*=(double) = delete;
  QORMathDirection& operator/=(double) = delete;
};
