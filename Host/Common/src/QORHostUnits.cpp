// The units of a translated file.
#include "QORHostUnits.h"

#include <cmath>

bool QORHostUnits::SetToMillimetre(double factor) {
  if (!std::isfinite(factor) || factor <= 0.0)
    return false;
  _factor = factor;
  return true;
}

// Scales by the factor held now, so a later SetToMillimetre leaves the stored tolerance as it was;
// a refused value changes nothing.
bool QORHostUnits::SetFileTolerance(double valueInFileUnit) {
  const double scaled = valueInFileUnit * _factor;
  if (!std::isfinite(scaled) || scaled <= 0.0 || scaled > kLargestTolerance)
    return false;
  _tolerance = scaled;
  return true;
}
