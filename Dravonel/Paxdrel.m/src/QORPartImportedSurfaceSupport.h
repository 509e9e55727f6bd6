// Private helpers of the surface importers' sources.
#pragma once

#include "QORBaseUnknown.h"
#include "QORIExchangeProperty.h"
#include "QORMathVector.h"
#include "QORPartTrace.h"
#include "QORUnicodeString.h"

#include <cstdlib>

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

/// Traces the foreign text that names the input: its info text (a new copy the property hands
/// over, freed here) through infoFormat, else its name through nameFormat; each format takes one
/// %s.
inline void TraceInputName(QORBaseUnknown* input, const char* infoFormat, const char* nameFormat) {
  QORIExchangeProperty_var property(input);
  if (!property)
    return;
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, infoFormat, info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, nameFormat, name.ConvertToChar());
}

} // namespace QORPartImportedSurfaceSupport
