// Point of the plane.
#include "QORMathPoint2D.h"

// Stores a position in the plane by its two parameters, with the same split as in space: points
// move by vectors, and subtracting two points yields the vector between them. Distances and the
// tolerant comparison are built on that subtraction.
void QORMathPoint2D::SetCoord(double u, double v) {
  _u = u;
  _v = v;
}

// The caller provides room for two doubles; a null array is left alone.
void QORMathPoint2D::GetCoord(double coords[2]) const {
  if (!coords)
    return;
  coords[0] = _u;
  coords[1] = _v;
}

QORMathPoint2D QORMathPoint2D::operator+(const QORMathVector2D& vector) const {
  return QORMathPoint2D(_u + vector.GetX(), _v + vector.GetY());
}

QORMathPoint2D QORMathPoint2D::operator-(const QORMathVector2D& vector) const {
  return QORMathPoint2D(_u - vector.GetX(), _v - vector.GetY());
}

QORMathVector2D QORMathPoint2D::operator-(const QORMathPoint2D& other) const {
  return QORMathVector2D(_u - other._u, _v - other._v);
}

QORMathPoint2D& QORMathPoint2D::operator+=(const QORMathVector2D& vector) {
  *this = *this + vector;
  return *this;
}

QORMathPoint2D& QORMathPoint2D::operator-=(const QORMathVector2D& vector) {
  *this = *this - vector;
  return *this;
}

double QORMathPoint2D::DistanceTo(const QORMathPoint2D& other) const {
  return (*this - other).Norm();
}

// Enough for ordering distances, without the root: (0, 0) and (3, 4) give 25, where DistanceTo
// gives 5.
double QORMathPoint2D::SquareDistanceTo(const QORMathPoint2D& other) const {
  return (*this - other).SquareNorm();
}

bool QORMathPoint2D::operator==(const QORMathPoint2D& other) const {
  return _u == other._u && _v == other._v;
}

// A tolerance of zero still accepts coincident points; a negative one accepts none.
bool QORMathPoint2D::IsEqual(const QORMathPoint2D& other, double tolerance) const {
  return DistanceTo(other) <= tolerance;
}
