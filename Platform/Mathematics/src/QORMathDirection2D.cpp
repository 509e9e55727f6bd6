// Unit vector of the plane.
#include "QORMathDirection2D.h"

#include <cmath>
#include <limits>

// Coordinates given to a constructor or to SetCoord are normalised on the way in; a finite vector
// that cannot be normalised becomes (1, 0), and one with a NaN or infinite coordinate becomes NaN
// in both.
QORMathDirection2D::QORMathDirection2D() : QORMathVector2D(1.0, 0.0) {}

QORMathDirection2D::QORMathDirection2D(double x, double y) { SetCoord(x, y); }

QORMathDirection2D::QORMathDirection2D(const QORMathVector2D& vector) {
  SetCoord(vector.GetX(), vector.GetY());
}

void QORMathDirection2D::SetCoord(double x, double y) {
  QORMathVector2D vector(x, y);
  if (vector.Normalize()) {
    QORMathVector2D::SetCoord(vector.GetX(), vector.GetY());
    return;
  }
  if (std::isfinite(x) && std::isfinite(y)) {
    QORMathVector2D::SetCoord(1.0, 0.0);
    return;
  }
  double nan = std::numeric_limits<double>::quiet_NaN();
  QORMathVector2D::SetCoord(nan, nan);
}

QORMathDirection2D QORMathDirection2D::GetNormal() const {
  // A quarter turn counter-clockwise: (0.6, 0.8) gives (-0.8, 0.6).
  return QORMathDirection2D(-GetY(), GetX());
}
