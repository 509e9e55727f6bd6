// Point of the plane: positions in parameter space (u, v) and in 2D sketches.
#pragma once

#include "QORMathVector2D.h"

/// A point (u, v); GetX/GetY and GetU/GetV read the same two coordinates, for callers working in
/// sketch or in parameter terms. NaN coordinates propagate through every operation; boolean
/// queries involving them are false.
class QORMathPoint2D {
public:
  /// The origin.
  QORMathPoint2D() = default;
  /// The point (u, v).
  QORMathPoint2D(double u, double v) : _u(u), _v(v) {}

  /// Coordinates (GetU is GetX, GetV is GetY).
  double GetX() const { return _u; }
  double GetY() const { return _v; }
  double GetU() const { return _u; }
  double GetV() const { return _v; }
  /// Replaces the two coordinates.
  void SetCoord(double u, double v);
  /// Writes u, v into coords[0..1]; a null pointer writes nothing.
  void GetCoord(double coords[2]) const;

  /// The point moved by vector.
  QORMathPoint2D operator+(const QORMathVector2D& vector) const;
  /// The point moved by −vector.
  QORMathPoint2D operator-(const QORMathVector2D& vector) const;
  /// The vector from other to this point.
  QORMathVector2D operator-(const QORMathPoint2D& other) const;
  /// In-place moves by vector and by −vector; return *this.
  QORMathPoint2D& operator+=(const QORMathVector2D& vector);
  QORMathPoint2D& operator-=(const QORMathVector2D& vector);

  /// Euclidean distance, computed without intermediate overflow or underflow.
  double DistanceTo(const QORMathPoint2D& other) const;
  /// Square of the distance (cheaper, for comparisons).
  double SquareDistanceTo(const QORMathPoint2D& other) const;

  /// Exact coordinate comparison (NaN is never equal).
  bool operator==(const QORMathPoint2D& other) const;
  /// Negation of ==.
  bool operator!=(const QORMathPoint2D& other) const { return !(*this == other); }
  /// True when the two points are at most tolerance apart.
  bool IsEqual(const QORMathPoint2D& other, double tolerance) const;

private:
  double _u = 0.0;
  double _v = 0.0;
};
