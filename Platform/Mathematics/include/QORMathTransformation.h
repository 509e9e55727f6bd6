// Affine transformation of 3D space: placements, mirrors and scalings of geometry.
#pragma once

#include "QORMath3x3Matrix.h"
#include "QORMathDirection.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"

/// p' = M·p + T, a 3x3 matrix M (the linear part) and a translation vector T. NaN coefficients
/// propagate to every transformed value; boolean queries involving them are false.
class QORMathTransformation {
public:
  /// The identity.
  QORMathTransformation() = default;
  /// The linear part matrix followed by the translation vector.
  QORMathTransformation(const QORMath3x3Matrix& matrix, const QORMathVector& vector);
  /// The linear part given row by row, followed by the translation vector.
  QORMathTransformation(double a00, double a01, double a02, double a10, double a11, double a12,
                        double a20, double a21, double a22, const QORMathVector& vector);
  /// The translation by vector.
  explicit QORMathTransformation(const QORMathVector& vector);
  /// The homothety of centre and ratio: p' = centre + ratio·(p − centre). Ratio 1 is the
  /// identity, −1 the point symmetry through centre, 0 maps everything to centre (singular).
  QORMathTransformation(const QORMathPoint& centre, double ratio);

  /// The linear part and the translation, read and replaced.
  const QORMath3x3Matrix& GetMatrix() const { return _matrix; }
  const QORMathVector& GetVector() const { return _vector; }
  void SetMatrix(const QORMath3x3Matrix& matrix) { _matrix = matrix; }
  void SetVector(const QORMathVector& vector) { _vector = vector; }
  /// Writes the twelve coefficients into coef: the matrix row by row (a00, a01, a02, a10, ...,
  /// a22), then the translation (tx, ty, tz). A null pointer writes nothing.
  void GetCoef(double coef[12]) const;
  /// Replaces the twelve coefficients, in the order of GetCoef. A null pointer changes nothing.
  void SetCoef(const double coef[12]);

  /// The composition "other first, then this": (this * other)(p) == this(other(p)).
  QORMathTransformation operator*(const QORMathTransformation& other) const;
  /// The transformed point M·p + T.
  QORMathPoint operator*(const QORMathPoint& point) const;
  /// The transformed vector M·v (a vector is not translated).
  QORMathVector operator*(const QORMathVector& vector) const;
  /// The transformed direction M·d normalised; when M maps it to zero (singular M) the result is
  /// X, by the rule of QORMathDirection.
  QORMathDirection operator*(const QORMathDirection& direction) const;
  /// Same as the corresponding operator*.
  QORMathPoint Apply(const QORMathPoint& point) const { return *this * point; }
  QORMathVector Apply(const QORMathVector& vector) const { return *this * vector; }
  QORMathDirection Apply(const QORMathDirection& direction) const { return *this * direction; }

  /// Writes the inverse transformation into inverse and returns true. Returns false and leaves
  /// inverse unchanged when the linear part is singular (see QORMath3x3Matrix::ComputeInverse)
  /// or the translation is not finite.
  bool ComputeInverse(QORMathTransformation& inverse) const;

  /// True when every coefficient is within tolerance of the identity's.
  bool IsIdentity(double tolerance) const;
  /// True when the linear part is orthogonal (MᵀM within tolerance of the identity, element by
  /// element): a rigid motion, possibly with a mirror.
  bool IsOrthogonal(double tolerance) const;
  /// True when the linear part is a rotation or mirror times a non-zero scale s: MᵀM within
  /// tolerance·s² of s²·I, element by element. Every orthogonal transformation is one (s = 1).
  bool IsSimilarity(double tolerance) const;
  /// The cube root of |det M|: for a similarity, the ratio of lengths (2 for a homothety of
  /// ratio 2 or −2); for another transformation, the cube root of the ratio of volumes.
  double GetScaleFactor() const;

private:
  QORMath3x3Matrix _matrix;
  QORMathVector _vector;
};
