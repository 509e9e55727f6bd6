// Free vector of 3D space.
#include "QORMathVector.h"

#include "QORMathConstants.h"

#include <cmath>

void QORMathVector::SetCoord(double x, double y, double z) {
  _x = x;
  _y = y;
  _z = z;
}

void QORMathVector::GetCoord(double coords[3]) const {
  if (!coords)
    return;
  coords[0] = _x;
  coords[1] = _y;
  coords[2] = _z;
}

double QORMathVector::SquareNorm() const { return _x * _x + _y * _y + _z * _z; }

// hypot keeps vectors of 1e-200 or 1e200 normalisable, where the square norm would underflow
// to zero or overflow to infinity. The two-argument C hypot is nested on purpose: the
// three-argument std::hypot of libstdc++ 12 returns 0 for (0, NaN, 0), hiding the NaN.
double QORMathVector::Norm() const { return std::hypot(std::hypot(_x, _y), _z); }

QORMathVector QORMathVector::operator*(double factor) const {
  return QORMathVector(_x * factor, _y * factor, _z * factor);
}

QORMathVector QORMathVector::operator/(double divisor) const {
  return QORMathVector(_x / divisor, _y / divisor, _z / divisor);
}

QORMathVector QORMathVector::operator+(const QORMathVector& other) const {
  return QORMathVector(_x + other._x, _y + other._y, _z + other._z);
}

QORMathVector QORMathVector::operator-(const QORMathVector& other) const {
  return QORMathVector(_x - other._x, _y - other._y, _z - other._z);
}

QORMathVector QORMathVector::operator-() const { return QORMathVector(-_x, -_y, -_z); }

QORMathVector& QORMathVector::operator+=(const QORMathVector& other) {
  *this = *this + other;
  return *this;
}

QORMathVector& QORMathVector::operator-=(const QORMathVector& other) {
  *this = *this - other;
  return *this;
}

QORMathVector& QORMathVector::operator*=(double factor) {
  *this = *this * factor;
  return *this;
}

QORMathVector& QORMathVector::operator/=(double divisor) {
  *this = *this / divisor;
  return *this;
}

QORMathVector QORMathVector::operator^(const QORMathVector& other) const {
  return QORMathVector(_y * other._z - _z * other._y, _z * other._x - _x * other._z,
                       _x * other._y - _y * other._x);
}

double QORMathVector::operator*(const QORMathVector& other) const {
  return _x * other._x + _y * other._y + _z * other._z;
}

bool QORMathVector::operator==(const QORMathVector& other) const {
  return _x == other._x && _y == other._y && _z == other._z;
}

bool QORMathVector::IsEqual(const QORMathVector& other, double tolerance) const {
  return (*this - other).Norm() <= tolerance;
}

bool QORMathVector::Normalize() {
  double norm = Norm();
  if (!(norm > 0.0) || !std::isfinite(norm))
    return false;
  *this /= norm;
  return true;
}

void QORMathVector::OrthoComponents(const QORMathVector& axis, QORMathVector& along,
                                    QORMathVector& ortho) const {
  QORMathVector unit(axis);
  if (!unit.Normalize()) {
    along = QORMathVector();
    ortho = *this;
    return;
  }
  // Computing ortho as the remainder keeps along + ortho equal to the input to the last bit.
  QORMathVector projection = unit * (*this * unit);
  ortho = *this - projection;
  along = projection;
}

double QORMathVector::GetAngleTo(const QORMathVector& other, const QORMathVector& normal) const {
  // Tested first: atan2(+0, -0) is pi, which a zero vector would otherwise produce.
  if (Norm() == 0.0 || other.Norm() == 0.0)
    return 0.0;
  QORMathVector cross = *this ^ other;
  // atan2 of |cross| and the dot product stays accurate near 0 and pi, where acos does not.
  double angle = std::atan2(cross.Norm(), *this * other);
  if (cross * normal < 0.0)
    angle = -angle;
  // The half turn belongs to the positive end of the range.
  if (angle <= -QORPI)
    angle = QORPI;
  return angle;
}

double QORMathVector::GetAngle(const QORMathVector& other) const {
  return std::fabs(GetAngleTo(other, QORMathVector()));
}

bool QORMathVector::IsParallel(const QORMathVector& other, double angularTolerance) const {
  if (!(Norm() > 0.0) || !(other.Norm() > 0.0))
    return false;
  double angle = GetAngle(other);
  return angle <= angularTolerance || angle >= QORPI - angularTolerance;
}

bool QORMathVector::IsNull(double tolerance) const { return Norm() <= tolerance; }

QORMathVector operator*(double factor, const QORMathVector& vector) { return vector * factor; }
