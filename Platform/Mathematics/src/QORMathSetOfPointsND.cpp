// Ordered set of points of any dimension.
#include "QORMathSetOfPointsND.h"

#include <algorithm>

namespace {
// Points of a dimension chosen at construction lie end to end in one flat array of doubles, so
// point i starts at i * _dimension. The dimension is raised to at least 1, which keeps the
// division that counts the points valid.
constexpr int kMinimumDimension = 1;
constexpr int kXYZ = 3;
} // namespace

QORMathSetOfPointsND::QORMathSetOfPointsND(int dimension)
    : _dimension(std::max(dimension, kMinimumDimension)) {}

int QORMathSetOfPointsND::GetNumberOfPoints() const {
  return static_cast<int>(_coords.size() / static_cast<std::size_t>(_dimension));
}

bool QORMathSetOfPointsND::Append(const double* coords) {
  if (!coords)
    return false;
  // Reads exactly _dimension doubles, so the caller's array must hold that many.
  _coords.insert(_coords.end(), coords, coords + _dimension);
  return true;
}

// Cuts or pads to the dimension: (1, 2, 3) is stored as 1, 2 in dimension 2 and as 1, 2, 3, 0 in
// dimension 4.
void QORMathSetOfPointsND::Append(double x, double y, double z) {
  const double xyz[kXYZ] = {x, y, z};
  for (int i = 0; i < _dimension; ++i)
    _coords.push_back(i < kXYZ ? xyz[i] : 0.0);
}

bool QORMathSetOfPointsND::GetPoint(int index, double* coords) const {
  if (!coords || index < 0 || index >= GetNumberOfPoints())
    return false;
  auto first = _coords.begin() + static_cast<std::ptrdiff_t>(index) * _dimension;
  std::copy(first, first + _dimension, coords);
  return true;
}

void QORMathSetOfPointsND::Reset() { _coords.clear(); }

void QORMathSetOfPointsND::Pack() { _coords.shrink_to_fit(); }
