// Point of 3D space: positions, with the affine operations between points and vectors.
#pragma once

#include "QORMathVector.h"

/// A point (x, y, z). NaN coordinates propagate through every operation; boolean queries
/// involving them are false.
class QORMathPoint {
public:
  /// The origin.
  QORMathPoint() = default;
  /// The point (x, y, z).
  QORMathPoint(double x, double y, double z) : _x(x), _y(y), _z(z) {}

  /// Coordinates.
  double GetX() const { return _x; }
  double GetY() const { return _y; }
  double GetZ() const { return _z; }
  /// Replaces the three coordinates.
  void SetCoord(double x, double y, double z);
  /// Writes x, y, z into coords[0..2]; a null pointer writes nothing.
  void GetCoord(double coords[3]) const;

  /// The point moved by vector.
  QORMathPoint operator+(const QORMathVector& vector) const;
  /// The point moved by −vector.
  QORMathPoint operator-(const QORMathVector& vector) const;
  /// The vector from other to this point.
  QORMathVector operator-(const QORMathPoint& other) const;
  /// In-place moves by vector and by −vector; return *this.
  QORMathPoint& operator+=(const QORMathVector& vector);
  QORMathPoint& operator-=(const QORMathVector& vector);

  /// Euclidean distance, computed without intermediate overflow or underflow.
  double DistanceTo(const QORMathPoint& other) const;
  /// Square of the distance (cheaper, for comparisons).
  double SquareDistanceTo(const QORMathPoint& other) const;

  /// Exact coordinate comparison (NaN is never equal).
  bool operator==(const QORMathPoint& other) const;
  /// Negation of ==.
  bool operator!=(const QORMathPoint& other) const { return !(*this == other); }
  /// True when the two points are at most tolerance apart.
  bool IsEqual(const QORMathPoint& other, double tolerance) const;

private:
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};
