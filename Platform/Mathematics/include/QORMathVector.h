// Free vector of 3D space: the value type of displacements, normals and cross products.
#pragma once

/// A vector (x, y, z) of doubles. Arithmetic follows IEEE rules: a NaN coordinate propagates to
/// every result that uses it and every boolean query involving it is false.
class QORMathVector {
public:
  /// The zero vector.
  QORMathVector() = default;
  /// The vector (x, y, z).
  QORMathVector(double x, double y, double z) : _x(x), _y(y), _z(z) {}

  /// Coordinates.
  double GetX() const { return _x; }
  double GetY() const { return _y; }
  double GetZ() const { return _z; }
  /// Replaces the three coordinates.
  void SetCoord(double x, double y, double z);
  /// Writes x, y, z into coords[0..2]; a null pointer writes nothing.
  void GetCoord(double coords[3]) const;

  /// x² + y² + z².
  double SquareNorm() const;
  /// Euclidean length, computed without intermediate overflow or underflow.
  double Norm() const;

  /// Each coordinate multiplied by factor.
  QORMathVector operator*(double factor) const;
  /// Each coordinate divided by divisor; a zero divisor gives IEEE infinities or NaN.
  QORMathVector operator/(double divisor) const;
  /// Sum, difference and opposite, coordinate by coordinate.
  QORMathVector operator+(const QORMathVector& other) const;
  QORMathVector operator-(const QORMathVector& other) const;
  QORMathVector operator-() const;
  /// In-place sum, difference and product by factor; return *this.
  QORMathVector& operator+=(const QORMathVector& other);
  QORMathVector& operator-=(const QORMathVector& other);
  QORMathVector& operator*=(double factor);
  /// Divides in place; a zero divisor gives IEEE infinities or NaN.
  QORMathVector& operator/=(double divisor);
  /// Cross product this × other.
  QORMathVector operator^(const QORMathVector& other) const;
  /// Dot product.
  double operator*(const QORMathVector& other) const;

  /// Exact coordinate comparison (NaN is never equal).
  bool operator==(const QORMathVector& other) const;
  /// Negation of ==.
  bool operator!=(const QORMathVector& other) const { return !(*this == other); }
  /// True when the difference of the two vectors is no longer than tolerance.
  bool IsEqual(const QORMathVector& other, double tolerance) const;

  /// Scales this vector to unit length and returns true. A vector of zero length, or with a NaN
  /// or infinite coordinate, is left unchanged and the result is false.
  bool Normalize();
  /// Splits this vector into along (its projection on axis) and ortho (the rest, perpendicular
  /// to axis), so that along + ortho == *this. A zero axis gives along = 0 and ortho = *this.
  void OrthoComponents(const QORMathVector& axis, QORMathVector& along, QORMathVector& ortho) const;
  /// Angle from this vector to other, in (−pi, pi], positive when the turn from this to other is
  /// counter-clockwise seen from the tip of normal (right-hand rule). The normal needs no unit
  /// length and need not be perpendicular to the two vectors: only the side of the plane of the
  /// two vectors it points to matters; a normal in that plane (or zero) gives the unoriented
  /// angle. A zero vector gives 0.
  double GetAngleTo(const QORMathVector& other, const QORMathVector& normal) const;
  /// Unoriented angle between the two vectors in [0, pi]; 0 when one is zero.
  double GetAngle(const QORMathVector& other) const;
  /// True when the angle between the two vectors is within angularTolerance of 0 or of pi (both
  /// orientations count). False when either vector is zero.
  bool IsParallel(const QORMathVector& other, double angularTolerance) const;
  /// True when the length is at most tolerance.
  bool IsNull(double tolerance) const;

private:
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};

/// factor * vector, the same as vector * factor.
QORMathVector operator*(double factor, const QORMathVector& vector);
