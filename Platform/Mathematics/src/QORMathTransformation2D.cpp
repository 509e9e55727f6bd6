// Affine transformation of the plane.
#include "QORMathTransformation2D.h"

#include <cmath>

// Applies p → M·p + T in the plane: points take the matrix and the translation, vectors the matrix
// alone. Products compose right to left, so the right-hand operand acts first, and inversion
// reports failure instead of returning unusable coefficients.
QORMathTransformation2D::QORMathTransformation2D(const QORMath2x2Matrix& matrix,
                                                 const QORMathVector2D& vector)
    : _matrix(matrix), _vector(vector) {}

// The translation is chosen to keep centre fixed: centre (4, 0) with ratio 3 gives (-8, 0), and
// 3·4 − 8 = 4.
QORMathTransformation2D::QORMathTransformation2D(double ratio, const QORMathPoint2D& centre)
    : _matrix(ratio, ratio), _vector((centre - QORMathPoint2D()) * (1.0 - ratio)) {}

// Matrix elements come first, in the order (0, 0), (0, 1), (1, 0), (1, 1), then the translation.
void QORMathTransformation2D::GetCoef(double coef[6]) const {
  if (!coef)
    return;
  coef[0] = _matrix.GetElement(0, 0);
  coef[1] = _matrix.GetElement(0, 1);
  coef[2] = _matrix.GetElement(1, 0);
  coef[3] = _matrix.GetElement(1, 1);
  coef[4] = _vector.GetX();
  coef[5] = _vector.GetY();
}

QORMathTransformation2D
QORMathTransformation2D::operator*(const QORMathTransformation2D& other) const {
  // this(other(p)) = M·(Mo·p + To) + T.
  return QORMathTransformation2D(_matrix * other._matrix, _matrix * other._vector + _vector);
}

QORMathPoint2D QORMathTransformation2D::operator*(const QORMathPoint2D& point) const {
  return QORMathPoint2D() + (_matrix * (point - QORMathPoint2D()) + _vector);
}

QORMathVector2D QORMathTransformation2D::operator*(const QORMathVector2D& vector) const {
  return _matrix * vector;
}

bool QORMathTransformation2D::ComputeInverse(QORMathTransformation2D& inverse) const {
  QORMath2x2Matrix matrix;
  if (!_matrix.ComputeInverse(matrix))
    return false;
  QORMathVector2D vector = -(matrix * _vector);
  // An invertible matrix can still produce an infinite or NaN translation; inverse is then left
  // unchanged.
  if (!std::isfinite(vector.Norm()))
    return false;
  inverse = QORMathTransformation2D(matrix, vector);
  return true;
}

// One absolute tolerance serves both the matrix elements and the translation, although the latter
// is a length.
bool QORMathTransformation2D::IsIdentity(double tolerance) const {
  return std::fabs(_matrix.GetElement(0, 0) - 1.0) <= tolerance &&
         std::fabs(_matrix.GetElement(0, 1)) <= tolerance &&
         std::fabs(_matrix.GetElement(1, 0)) <= tolerance &&
         std::fabs(_matrix.GetElement(1, 1) - 1.0) <= tolerance &&
         std::fabs(_vector.GetX()) <= tolerance && std::fabs(_vector.GetY()) <= tolerance;
}
