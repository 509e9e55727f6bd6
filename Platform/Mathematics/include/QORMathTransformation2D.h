// Affine transformation of the plane: placements and scalings in sketches and parameter space.
#pragma once

#include "QORMath2x2Matrix.h"
#include "QORMathPoint2D.h"
#include "QORMathVector2D.h"

/// p' = M·p + T, a 2x2 matrix M and a translation vector T. NaN coefficients propagate to every
/// transformed value; boolean queries involving them are false.
class QORMathTransformation2D {
public:
  /// The identity.
  QORMathTransformation2D() = default;
  /// The linear part matrix followed by the translation vector.
  QORMathTransformation2D(const QORMath2x2Matrix& matrix, const QORMathVector2D& vector);
  /// The homothety of ratio and centre: p' = centre + ratio·(p − centre). Note the order of the
  /// arguments, ratio first (the 3D homothety takes the centre first).
  QORMathTransformation2D(double ratio, const QORMathPoint2D& centre);

  /// The linear part and the translation, read and replaced.
  const QORMath2x2Matrix& GetMatrix() const { return _matrix; }
  const QORMathVector2D& GetVector() const { return _vector; }
  void SetMatrix(const QORMath2x2Matrix& matrix) { _matrix = matrix; }
  void SetVector(const QORMathVector2D& vector) { _vector = vector; }
  /// Writes the six coefficients a00, a01, a10, a11, tx, ty into coef; a null pointer writes
  /// nothing.
  void GetCoef(double coef[6]) const;

  /// The composition "other first, then this": (this * other)(p) == this(other(p)).
  QORMathTransformation2D operator*(const QORMathTransformation2D& other) const;
  /// The transformed point M·p + T.
  QORMathPoint2D operator*(const QORMathPoint2D& point) const;
  /// The transformed vector M·v (a vector is not translated).
  QORMathVector2D operator*(const QORMathVector2D& vector) const;
  /// Same as the corresponding operator*.
  QORMathPoint2D Apply(const QORMathPoint2D& point) const { return *this * point; }
  QORMathVector2D Apply(const QORMathVector2D& vector) const { return *this * vector; }

  /// Writes the inverse transformation into inverse and returns true. Returns false and leaves
  /// inverse unchanged when the linear part is singular (see QORMath2x2Matrix::ComputeInverse)
  /// or the translation is not finite.
  bool ComputeInverse(QORMathTransformation2D& inverse) const;
  /// True when every coefficient is within tolerance of the identity's.
  bool IsIdentity(double tolerance) const;

private:
  QORMath2x2Matrix _matrix;
  QORMathVector2D _vector;
};
