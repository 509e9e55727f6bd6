// 3x3 matrix of doubles.
#include "QORMath3x3Matrix.h"

#include "QORMathConstants.h"

#include <cmath>
#include <limits>

namespace {
// Holds a 3x3 matrix row by row in _m, with products acting on column vectors. Construction from
// three vectors places them as columns, and GetColumn reads them back through the checked
// GetElement. Inversion first rejects non-finite elements, then compares the determinant with a
// bound built from the row lengths, and writes its output only once both tests pass.
constexpr int kSize = 3;

bool IsIndex(int index) { return index >= 0 && index < kSize; }
} // namespace

QORMath3x3Matrix::QORMath3x3Matrix() : QORMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, 1) {}

// The nine-value constructor expects rows, so the coordinates are interleaved: all x values first,
// then y, then z. A column0 of (1, 2, 3) ends up in _m[0][0], _m[1][0] and _m[2][0].
QORMath3x3Matrix::QORMath3x3Matrix(const QORMathVector& column0, const QORMathVector& column1,
                                   const QORMathVector& column2)
    : QORMath3x3Matrix(column0.GetX(), column1.GetX(), column2.GetX(), column0.GetY(),
                       column1.GetY(), column2.GetY(), column0.GetZ(), column1.GetZ(),
                       column2.GetZ()) {}

QORMath3x3Matrix::QORMath3x3Matrix(double a00, double a01, double a02, double a10, double a11,
                                   double a12, double a20, double a21, double a22)
    : _m{{a00, a01, a02}, {a10, a11, a12}, {a20, a21, a22}} {}

double QORMath3x3Matrix::GetElement(int row, int column) const {
  if (!IsIndex(row) || !IsIndex(column))
    return std::numeric_limits<double>::quiet_NaN();
  return _m[row][column];
}

void QORMath3x3Matrix::SetElement(int row, int column, double value) {
  if (!IsIndex(row) || !IsIndex(column))
    return;
  _m[row][column] = value;
}

QORMathVector QORMath3x3Matrix::GetColumn(int column) const {
  // An out-of-range column gives a vector of three NaN, since each GetElement call fails its index
  // check.
  return QORMathVector(GetElement(0, column), GetElement(1, column), GetElement(2, column));
}

QORMathVector QORMath3x3Matrix::operator*(const QORMathVector& vector) const {
  double x = vector.GetX();
  double y = vector.GetY();
  double z = vector.GetZ();
  return QORMathVector(_m[0][0] * x + _m[0][1] * y + _m[0][2] * z,
                       _m[1][0] * x + _m[1][1] * y + _m[1][2] * z,
                       _m[2][0] * x + _m[2][1] * y + _m[2][2] * z);
}

QORMath3x3Matrix QORMath3x3Matrix::operator*(const QORMath3x3Matrix& other) const {
  // A separate result keeps both operands intact while their elements are still being read; its
  // initial identity values are all overwritten.
  QORMath3x3Matrix product;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      product._m[i][j] =
          _m[i][0] * other._m[0][j] + _m[i][1] * other._m[1][j] + _m[i][2] * other._m[2][j];
  return product;
}

bool QORMath3x3Matrix::operator==(const QORMath3x3Matrix& other) const {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (!(_m[i][j] == other._m[i][j]))
        return false;
  return true;
}

double QORMath3x3Matrix::GetDeterminant() const {
  // Cofactor expansion along the first row, hence the minus sign on the middle term.
  return _m[0][0] * (_m[1][1] * _m[2][2] - _m[1][2] * _m[2][1]) -
         _m[0][1] * (_m[1][0] * _m[2][2] - _m[1][2] * _m[2][0]) +
         _m[0][2] * (_m[1][0] * _m[2][1] - _m[1][1] * _m[2][0]);
}

QORMath3x3Matrix QORMath3x3Matrix::GetTranspose() const {
  return QORMath3x3Matrix(_m[0][0], _m[1][0], _m[2][0], _m[0][1], _m[1][1], _m[2][1], _m[0][2],
                          _m[1][2], _m[2][2]);
}

bool QORMath3x3Matrix::ComputeInverse(QORMath3x3Matrix& inverse) const {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (!std::isfinite(_m[i][j]))
        return false;
  double determinant = GetDeterminant();
  // Hadamard's bound: |det| <= product of the row lengths, with equality for orthogonal rows.
  // Their ratio measures how far the rows are from dependent whatever the matrix's scale.
  double bound = 1.0;
  for (int i = 0; i < kSize; ++i)
    bound *= QORMathVector(_m[i][0], _m[i][1], _m[i][2]).Norm();
  // Scaling the matrix by 0.001 scales both sides by 1e-9, so the verdict does not depend on
  // units. Written as a negation so that a NaN determinant counts as singular too.
  if (!(std::fabs(determinant) > QORFunctionEpsg * bound))
    return false;
  // Adjugate divided by the determinant: each element is a cofactor of the transpose.
  QORMath3x3Matrix result(
      _m[1][1] * _m[2][2] - _m[1][2] * _m[2][1], _m[0][2] * _m[2][1] - _m[0][1] * _m[2][2],
      _m[0][1] * _m[1][2] - _m[0][2] * _m[1][1], _m[1][2] * _m[2][0] - _m[1][0] * _m[2][2],
      _m[0][0] * _m[2][2] - _m[0][2] * _m[2][0], _m[0][2] * _m[1][0] - _m[0][0] * _m[1][2],
      _m[1][0] * _m[2][1] - _m[1][1] * _m[2][0], _m[0][1] * _m[2][0] - _m[0][0] * _m[2][1],
      _m[0][0] * _m[1][1] - _m[0][1] * _m[1][0]);
  // For the diagonal matrix (2, 4, 5) the determinant is 40 and the first cofactor 20, giving 20 /
  // 40 = 0.5.
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      result._m[i][j] /= determinant;
  // Assigned last, so a failure leaves inverse untouched and the caller may pass this matrix as
  // its own output.
  inverse = result;
  return true;
}
