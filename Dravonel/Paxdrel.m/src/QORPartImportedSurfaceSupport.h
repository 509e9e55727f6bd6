// Private helpers of the surface importers' sources.
#pragma once

#include "QORMathVector.h"

namespace QORPartImportedSurfaceSupport {

/// The unit direction of v as the exchange data are read: a vector whose squared length is
/// exactly 1 is used unchanged (no rounding of data already unit), a zero (or NaN) vector
/// becomes (1, 0, 0), any other is divided by its length.
inline QORMathVector UnitDirection(const QORMathVector& v) {
  const double squared = v.SquareNorm();
  if (squared == 1.0)
    return v;
  if (!(squared > 0.0))
    return QORMathVector(1.0, 0.0, 0.0);
  const double length = v.Norm();
  return QORMathVector(v.GetX() / length, v.GetY() / length, v.GetZ() / length);
}

} // namespace QORPartImportedSurfaceSupport
