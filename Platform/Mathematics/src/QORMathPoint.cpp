// Point of 3D space.
#include "QORMathPoint.h"

// Stores a 3D position and keeps positions apart from displacements: a point plus or minus a
// vector is a point, while the difference of two points is a vector. Distances are norms of that
// difference.
void QORMathPoint::SetCoord(double x, double y, double z) {
  _x = x;
  _y = y;
  _z = z;
}

void QORMathPoint::GetCoord(double coords[3]) const {
  if (!coords)
    return;
  coords[0] = _x;
  coords[1] = _y;
  coords[2] = _z;
}

QORMathPoint QORMathPoint::operator+(const QORMathVector& vector) const {
  return QORMathPoint(_x + vector.GetX(), _y + vector.GetY(), _z + vector.GetZ());
}

QORMathPoint QORMathPoint::operator-(const QORMathVector& vector) const {
  return QORMathPoint(_x - vector.GetX(), _y - vector.GetY(), _z - vector.GetZ());
}

QORMathVector QORMathPoint::operator-(const QORMathPoint& other) const {
  return QORMathVector(_x - other._x, _y - other._y, _z - other._z);
}

QORMathPoint& QORMathPoint::operator+=(const QORMathVector& vector) {
  *this = *this + vector;
  return *this;
}

QORMathPoint& QORMathPoint::operator-=(const QORMathVector& vector) {
  *this = *this - vector;
  return *this;
}

double QORMathPoint::DistanceTo(const QORMathPoint& other) const { return (*this - other).Norm(); }

// Squaring overflows sooner than DistanceTo: points 1e200 apart give infinity here but 1e200
// there.
double QORMathPoint::SquareDistanceTo(const QORMathPoint& other) const {
  return (*this - other).SquareNorm();
}

// Exact comparison: 0.0 equals -0.0, and a point with a NaN coordinate differs even from itself.
bool QORMathPoint::operator==(const QORMathPoint& other) const {
  return _x == other._x && _y == other._y && _z == other._z;
}

bool QORMathPoint::IsEqual(const QORMathPoint& other, double tolerance) const {
  // The bound is inclusive, and a NaN distance answers false.
  return DistanceTo(other) <= tolerance;
}
