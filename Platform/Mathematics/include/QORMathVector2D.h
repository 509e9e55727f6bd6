// Free vector of the plane: displacements in parameter space and 2D sketches.
#pragma once

/// A vector (x, y) of doubles. Arithmetic follows IEEE rules: a NaN coordinate propagates to
/// every result that uses it and every boolean query involving it is false.
class QORMathVector2D {
public:
  /// The zero vector.
  QORMathVector2D() = default;
  /// The vector (x, y).
  QORMathVector2D(double x, double y) : _x(x), _y(y) {}

  /// Coordinates.
  double GetX() const { return _x; }
  double GetY() const { return _y; }
  /// Replaces the two coordinates.
  void SetCoord(double x, double y);
  /// Writes x, y into coords[0..1]; a null pointer writes nothing.
  void GetCoord(double coords[2]) const;

  /// x² + y².
  double SquareNorm() const;
  /// Euclidean length, computed without intermediate overflow or underflow.
  double Norm() const;

  /// Each coordinate multiplied by factor.
  QORMathVector2D operator*(double factor) const;
  /// Each coordinate divided by divisor; a zero divisor gives IEEE infinities or NaN.
  QORMathVector2D operator/(double divisor) const;
  /// Sum, difference and opposite, coordinate by coordinate.
  QORMathVector2D operator+(const QORMathVector2D& other) const;
  QORMathVector2D operator-(const QORMathVector2D& other) const;
  QORMathVector2D operator-() const;
  /// In-place sum, difference and product by factor; return *this.
  QORMathVector2D& operator+=(const QORMathVector2D& other);
  QORMathVector2D& operator-=(const QORMathVector2D& other);
  QORMathVector2D& operator*=(double factor);
  /// Divides in place; a zero divisor gives IEEE infinities or NaN.
  QORMathVector2D& operator/=(double divisor);
  /// The z coordinate of the 3D cross product: x·other.y − y·other.x, positive when other is
  /// counter-clockwise from this vector.
  double operator^(const QORMathVector2D& other) const;
  /// Dot product.
  double operator*(const QORMathVector2D& other) const;

  /// Exact coordinate comparison (NaN is never equal).
  bool operator==(const QORMathVector2D& other) const;
  /// Negation of ==.
  bool operator!=(const QORMathVector2D& other) const { return !(*this == other); }
  /// True when the difference of the two vectors is no longer than tolerance.
  bool IsEqual(const QORMathVector2D& other, double tolerance) const;

  /// Scales this vector to unit length and returns true. A vector of zero length, or with a NaN
  /// or infinite coordinate, is left unchanged and the result is false.
  bool Normalize();
  /// Angle from this vector to other in (−pi, pi], positive counter-clockwise; 0 when one of
  /// them is zero.
  double GetAngleTo(const QORMathVector2D& other) const;
  /// Unoriented angle between the two vectors in [0, pi]; 0 when one is zero.
  double GetAngle(const QORMathVector2D& other) const;
  /// True when the angle between the two vectors is within angularTolerance of 0 or of pi (both
  /// orientations count). False when either vector is zero.
  bool IsParallel(const QORMathVector2D& other, double angularTolerance) const;
  /// True when the length is at most tolerance.
  bool IsNull(double tolerance) const;

private:
  double _x = 0.0;
  double _y = 0.0;
};

/// factor * vector, the same as vector * factor.
QORMathVector2D operator*(double factor, const QORMathVector2D& vector);
