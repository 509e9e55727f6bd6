// Affine transformation of 3D space.
#include "QORMathTransformation.h"

#include <cmath>

namespace {
// Applies p → M·p + T, with the matrix and translation held separately so that points receive both
// while vectors and directions receive only the matrix. Composition and inversion work on the same
// pair, and the classification tests compare the matrix, or its product with its own transpose, to
// a multiple of the identity. In the flat form of twelve coefficients, matrix element (i, j) is at
// i * 3 + j and the translation fills the last three places.
constexpr int kSize = 3;
constexpr int kCoefCount = 12;
constexpr int kTranslationCoef = 9;

// MᵀM, whose distance to a multiple of the identity tells orthogonal and similar matrices.
QORMath3x3Matrix Gram(const QORMath3x3Matrix& matrix) { return matrix.GetTranspose() * matrix; }

// The test is written as a negated <= so that a NaN element fails it; a plain > would let NaN
// pass.
bool IsNearScaledIdentity(const QORMath3x3Matrix& matrix, double diagonal, double tolerance) {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (!(std::fabs(matrix.GetElement(i, j) - (i == j ? diagonal : 0.0)) <= tolerance))
        return false;
  return true;
}
} // namespace

QORMathTransformation::QORMathTransformation(const QORMath3x3Matrix& matrix,
                                             const QORMathVector& vector)
    : _matrix(matrix), _vector(vector) {}

QORMathTransformation::QORMathTransformation(double a00, double a01, double a02, double a10,
                                             double a11, double a12, double a20, double a21,
                                             double a22, const QORMathVector& vector)
    : _matrix(a00, a01, a02, a10, a11, a12, a20, a21, a22), _vector(vector) {}

QORMathTransformation::QORMathTransformation(const QORMathVector& vector) : _vector(vector) {}

// Scaling about centre is ratio·p + (1 − ratio)·centre, which leaves centre fixed. With centre
// (10, 0, 0) and ratio 2 the vector is (-10, 0, 0): x = 10 stays at 10 and x = 11 goes to 12.
QORMathTransformation::QORMathTransformation(const QORMathPoint& centre, double ratio)
    : _matrix(ratio, 0, 0, 0, ratio, 0, 0, 0, ratio),
      _vector((centre - QORMathPoint()) * (1.0 - ratio)) {}

void QORMathTransformation::GetCoef(double coef[12]) const {
  if (!coef)
    return;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      coef[i * kSize + j] = _matrix.GetElement(i, j);
  _vector.GetCoord(coef + kTranslationCoef);
}

void QORMathTransformation::SetCoef(const double coef[12]) {
  if (!coef)
    return;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      _matrix.SetElement(i, j, coef[i * kSize + j]);
  static_assert(kTranslationCoef + kSize == kCoefCount, "matrix then translation");
  _vector.SetCoord(coef[kTranslationCoef], coef[kTranslationCoef + 1], coef[kTranslationCoef + 2]);
}

QORMathTransformation QORMathTransformation::operator*(const QORMathTransformation& other) const {
  // this(other(p)) = M·(Mo·p + To) + T.
  return QORMathTransformation(_matrix * other._matrix, _matrix * other._vector + _vector);
}

QORMathPoint QORMathTransformation::operator*(const QORMathPoint& point) const {
  return QORMathPoint() + (_matrix * (point - QORMathPoint()) + _vector);
}

// A vector is a difference of two points, in which the translation cancels out.
QORMathVector QORMathTransformation::operator*(const QORMathVector& vector) const {
  return _matrix * vector;
}

// The result is normalised again, so a scaling by 2 leaves a direction unchanged.
QORMathDirection QORMathTransformation::operator*(const QORMathDirection& direction) const {
  return QORMathDirection(_matrix * direction);
}

bool QORMathTransformation::ComputeInverse(QORMathTransformation& inverse) const {
  QORMath3x3Matrix matrix;
  if (!_matrix.ComputeInverse(matrix))
    return false;
  // Solving q = M·p + T for p gives M⁻¹·q − M⁻¹·T.
  QORMathVector vector = -(matrix * _vector);
  if (!std::isfinite(vector.Norm()))
    return false;
  // Assigned only after both checks, so a failure leaves inverse untouched and the caller may pass
  // this same object.
  inverse = QORMathTransformation(matrix, vector);
  return true;
}

bool QORMathTransformation::IsIdentity(double tolerance) const {
  return IsNearScaledIdentity(_matrix, 1.0, tolerance) && std::fabs(_vector.GetX()) <= tolerance &&
         std::fabs(_vector.GetY()) <= tolerance && std::fabs(_vector.GetZ()) <= tolerance;
}

// Reflections pass too: a diagonal of (1, 1, -1) has the identity as its Gram matrix.
bool QORMathTransformation::IsOrthogonal(double tolerance) const {
  return IsNearScaledIdentity(Gram(_matrix), 1.0, tolerance);
}

bool QORMathTransformation::IsSimilarity(double tolerance) const {
  QORMath3x3Matrix gram = Gram(_matrix);
  // The mean of the diagonal is the candidate s²; comparing relative to it makes the test
  // independent of the scale.
  double squareScale = (gram.GetElement(0, 0) + gram.GetElement(1, 1) + gram.GetElement(2, 2)) / 3;
  // Rejects the zero matrix, which would otherwise match a scale of zero, and also a NaN mean.
  if (!(squareScale > 0.0))
    return false;
  // With a uniform scale of 10 and a tolerance of 1e-6, the diagonal is compared to 100 within
  // 1e-4.
  return IsNearScaledIdentity(gram, squareScale, tolerance * squareScale);
}

// The determinant is a volume ratio, so its cube root is a length ratio: a uniform scale of 2
// gives 8, then 2. Unequal stretches of 1, 2 and 4 also give 2, their geometric mean; the sign of
// a reflection is dropped.
double QORMathTransformation::GetScaleFactor() const {
  return std::cbrt(std::fabs(_matrix.GetDeterminant()));
}
