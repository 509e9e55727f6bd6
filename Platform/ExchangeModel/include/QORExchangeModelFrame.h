// Right-handed orthonormal frame placing the analytic curve and surface kinds.
#pragma once

#include "QORMathPoint.h"
#include "QORMathVector.h"

#include <cmath>

/// Origin and unit axes x, y, z (right-handed: y = z ^ x). Set orthonormalises a reference
/// direction against the axis, so x is the reference projected on the plane normal to z.
struct QORExchangeModelFrame {
  QORMathPoint origin;
  QORMathVector x{1.0, 0.0, 0.0};
  QORMathVector y{0.0, 1.0, 0.0};
  QORMathVector z{0.0, 0.0, 1.0};

  /// Places the frame at origin with z along axis and x along reference (made normal to z);
  /// false, frame unchanged, for a non-finite value, a null axis or reference, or a reference
  /// parallel to the axis.
  bool Set(const QORMathPoint& newOrigin, const QORMathVector& axis,
           const QORMathVector& reference) {
    if (!std::isfinite(newOrigin.GetX()) || !std::isfinite(newOrigin.GetY()) ||
        !std::isfinite(newOrigin.GetZ()))
      return false;
    QORMathVector zz = axis;
    if (!std::isfinite(zz.SquareNorm()) || !zz.Normalize())
      return false;
    QORMathVector xx = reference - zz * (reference * zz);
    if (!std::isfinite(xx.SquareNorm()) || !(xx.Norm() > kParallel * reference.Norm()) ||
        !xx.Normalize())
      return false;
    origin = newOrigin;
    z = zz;
    x = xx;
    y = z ^ x;
    return true;
  }

  /// The vector from the world origin to origin + a x + b y + c z.
  QORMathVector At(double a, double b, double c) const {
    return QORMathVector(origin.GetX(), origin.GetY(), origin.GetZ()) + x * a + y * b + z * c;
  }

  /// Below this sine between reference and axis the reference counts as parallel.
  static constexpr double kParallel = 1.0e-9;
};
