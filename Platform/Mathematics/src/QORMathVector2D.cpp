// Free vector of the plane.
#include "QORMathVector2D.h"

#include "QORMathConstants.h"

#include <cmath>

// Arithmetic on two components, in which * scales by a number or gives the dot product of two
// vectors, and ^ gives the scalar cross product. Normalisation, tolerant comparison and the null
// test rest on Norm, while the angle queries combine both products in GetAngleTo, from which
// GetAngle and then IsParallel derive their answers.
void QORMathVector2D::SetCoord(double x, double y) {
  _x = x;
  _y = y;
}

void QORMathVector2D::GetCoord(double coords[2]) const {
  if (!coords)
    return;
  coords[0] = _x;
  coords[1] = _y;
}

double QORMathVector2D::SquareNorm() const { return _x * _x + _y * _y; }

// hypot avoids the intermediate squares, so (3e200, 4e200) gives 5e200 where SquareNorm overflows
// to infinity.
double QORMathVector2D::Norm() const { return std::hypot(_x, _y); }

QORMathVector2D QORMathVector2D::operator*(double factor) const {
  return QORMathVector2D(_x * factor, _y * factor);
}

// The divisor is not tested; zero yields infinities or NaN by IEEE rules.
QORMathVector2D QORMathVector2D::operator/(double divisor) const {
  return QORMathVector2D(_x / divisor, _y / divisor);
}

QORMathVector2D QORMathVector2D::operator+(const QORMathVector2D& other) const {
  return QORMathVector2D(_x + other._x, _y + other._y);
}

QORMathVector2D QORMathVector2D::operator-(const QORMathVector2D& other) const {
  return QORMathVector2D(_x - other._x, _y - other._y);
}

QORMathVector2D QORMathVector2D::operator-() const { return QORMathVector2D(-_x, -_y); }

QORMathVector2D& QORMathVector2D::operator+=(const QORMathVector2D& other) {
  *this = *this + other;
  return *this;
}

QORMathVector2D& QORMathVector2D::operator-=(const QORMathVector2D& other) {
  *this = *this - other;
  return *this;
}

QORMathVector2D& QORMathVector2D::operator*=(double factor) {
  *this = *this * factor;
  return *this;
}

QORMathVector2D& QORMathVector2D::operator/=(double divisor) {
  *this = *this / divisor;
  return *this;
}

// Signed area of the parallelogram: positive when other lies counter-clockwise from this vector,
// as (1, 0) ^ (0, 1) = 1.
double QORMathVector2D::operator^(const QORMathVector2D& other) const {
  return _x * other._y - _y * other._x;
}

double QORMathVector2D::operator*(const QORMathVector2D& other) const {
  return _x * other._x + _y * other._y;
}

bool QORMathVector2D::operator==(const QORMathVector2D& other) const {
  return _x == other._x && _y == other._y;
}

bool QORMathVector2D::IsEqual(const QORMathVector2D& other, double tolerance) const {
  return (*this - other).Norm() <= tolerance;
}

bool QORMathVector2D::Normalize() {
  double norm = Norm();
  // The negated comparison also catches a NaN norm; on false the vector is unchanged.
  if (!(norm > 0.0) || !std::isfinite(norm))
    return false;
  *this /= norm;
  return true;
}

double QORMathVector2D::GetAngleTo(const QORMathVector2D& other) const {
  // Tested first: atan2(+0, -0) is pi, which a zero vector would otherwise produce.
  if (Norm() == 0.0 || other.Norm() == 0.0)
    return 0.0;
  // Both products carry the same factor of the two lengths, so neither vector needs normalising.
  // From (1, 0) to (0, 1) the angle is +pi/2, and the other way round -pi/2.
  double angle = std::atan2(*this ^ other, *this * other);
  // A cross product of −0 would give −pi for opposite vectors; the half turn is +pi.
  if (angle <= -QORPI)
    angle = QORPI;
  return angle;
}

double QORMathVector2D::GetAngle(const QORMathVector2D& other) const {
  return std::fabs(GetAngleTo(other));
}

bool QORMathVector2D::IsParallel(const QORMathVector2D& other, double angularTolerance) const {
  // GetAngle answers 0 for a null vector, so without this test it would count as parallel to
  // everything.
  if (!(Norm() > 0.0) || !(other.Norm() > 0.0))
    return false;
  double angle = GetAngle(other);
  // Opposite directions count as parallel: with a tolerance of 0.01, angles up to 0.01 or from
  // about 3.1316 pass.
  return angle <= angularTolerance || angle >= QORPI - angularTolerance;
}

bool QORMathVector2D::IsNull(double tolerance) const { return Norm() <= tolerance; }

QORMathVector2D operator*(double factor, const QORMathVector2D& vector) { return vector * factor; }
