// Unit vector of 3D space.
#include "QORMathDirection.h"

#include <cmath>
#include <limits>

QORMathDirection::QORMathDirection() : QORMathVector(1.0, 0.0, 0.0) {}

QORMathDirection::QORMathDirection(double x, double y, double z) { SetCoord(x, y, z); }

QORMathDirection::QORMathDirection(const QORMathVector& vector) {
  SetCoord(vector.GetX(), vector.GetY(), vector.GetZ());
}

void QORMathDirection::SetCoord(double x, double y, double z) {
  QORMathVector vector(x, y, z);
  if (vector.Normalize()) {
    QORMathVector::SetCoord(vector.GetX(), vector.GetY(), vector.GetZ());
    return;
  }
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
    QORMathVector::SetCoord(1.0, 0.0, 0.0);
    return;
  }
  double nan = std::numeric_limits<double>::quiet_NaN();
  QORMathVector::SetCoord(nan, nan, nan);
}

QORMathDirection QORMathDirection::GetOrthogonalDirection() const {
  double ax = std::fabs(GetX());
  double ay = std::fabs(GetY());
  double az = std::fabs(GetZ());
  QORMathVector world(1.0, 0.0, 0.0);
  if (ay < ax && ay <= az)
    world = QORMathVector(0.0, 1.0, 0.0);
  else if (az < ax && az < ay)
    world = QORMathVector(0.0, 0.0, 1.0);
  // The least aligned world axis makes an angle of at least acos(1/sqrt(3)) with this direction,
  // so the Gram-Schmidt remainder is never shorter than sqrt(2/3).
  return QORMathDirection(world - *this * (world * *this));
}
