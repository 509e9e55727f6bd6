// A parameter (u, v) on a surface.
#include "QORSurParam.h"

#include <cmath>

double QORSurParam::DistanceTo(const QORSurParam& other) const {
  return std::hypot(_u - other._u, _v - other._v);
}
