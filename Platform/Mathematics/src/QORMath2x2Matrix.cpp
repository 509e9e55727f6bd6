// 2x2 matrix of doubles.
#include "QORMath2x2Matrix.h"

#include "QORMathConstants.h"

#include <cmath>
#include <limits>

namespace {
// Holds a 2x2 matrix row by row in _m and provides element access, products, transpose,
// determinant and inverse. The shorter constructors delegate to the four-value one, so _m is
// filled in one place. Index checks guard only the element accessors; the arithmetic reads _m
// directly with fixed indices.
constexpr int kSize = 2;

bool IsIndex(int index) { return index >= 0 && index < kSize; }
} // namespace

QORMath2x2Matrix::QORMath2x2Matrix() : QORMath2x2Matrix(1.0, 1.0) {}

// The two values form the diagonal: (2, 3) gives rows (2, 0) and (0, 3).
QORMath2x2Matrix::QORMath2x2Matrix(double a00, double a11) : QORMath2x2Matrix(a00, 0, 0, a11) {}

QORMath2x2Matrix::QORMath2x2Matrix(double a00, double a01, double a10, double a11)
    : _m{{a00, a01}, {a10, a11}} {}

double QORMath2x2Matrix::GetElement(int row, int column) const {
  // A bad index yields NaN, which then shows up in any arithmetic using it, whereas SetElement
  // ignores a bad index silently.
  if (!IsIndex(row) || !IsIndex(column))
    return std::numeric_limits<double>::quiet_NaN();
  return _m[row][column];
}

void QORMath2x2Matrix::SetElement(int row, int column, double value) {
  if (!IsIndex(row) || !IsIndex(column))
    return;
  _m[row][column] = value;
}

QORMathVector2D QORMath2x2Matrix::operator*(const QORMathVector2D& vector) const {
  return QORMathVector2D(_m[0][0] * vector.GetX() + _m[0][1] * vector.GetY(),
                         _m[1][0] * vector.GetX() + _m[1][1] * vector.GetY());
}

QORMath2x2Matrix QORMath2x2Matrix::operator*(const QORMath2x2Matrix& other) const {
  return QORMath2x2Matrix(_m[0][0] * other._m[0][0] + _m[0][1] * other._m[1][0],
                          _m[0][0] * other._m[0][1] + _m[0][1] * other._m[1][1],
                          _m[1][0] * other._m[0][0] + _m[1][1] * other._m[1][0],
                          _m[1][0] * other._m[0][1] + _m[1][1] * other._m[1][1]);
}

bool QORMath2x2Matrix::operator==(const QORMath2x2Matrix& other) const {
  return _m[0][0] == other._m[0][0] && _m[0][1] == other._m[0][1] && _m[1][0] == other._m[1][0] &&
         _m[1][1] == other._m[1][1];
}

double QORMath2x2Matrix::GetDeterminant() const {
  return _m[0][0] * _m[1][1] - _m[0][1] * _m[1][0];
}

QORMath2x2Matrix QORMath2x2Matrix::GetTranspose() const {
  return QORMath2x2Matrix(_m[0][0], _m[1][0], _m[0][1], _m[1][1]);
}

bool QORMath2x2Matrix::ComputeInverse(QORMath2x2Matrix& inverse) const {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (!std::isfinite(_m[i][j]))
        return false;
  double determinant = GetDeterminant();
  // Hadamard's bound, as for the 3x3 matrix: a scale-free measure of how dependent the rows are.
  double bound = std::hypot(_m[0][0], _m[0][1]) * std::hypot(_m[1][0], _m[1][1]);
  // The negated comparison also rejects a NaN determinant, which finite but huge elements can
  // produce as infinity minus infinity. A zero row gives 0 > 0, hence false.
  if (!(std::fabs(determinant) > QORFunctionEpsg * bound))
    return false;
  // Rows (2, 1) and (1, 1) have determinant 1 and give (1, -1) and (-1, 2). The right side is
  // complete before the assignment, so inverse may be this matrix itself.
  inverse = QORMath2x2Matrix(_m[1][1] / determinant, -_m[0][1] / determinant,
                             -_m[1][0] / determinant, _m[0][0] / determinant);
  return true;
}
