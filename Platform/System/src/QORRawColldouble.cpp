// Collection of doubles of the system library.
#include "QORRawColldouble.h"

#include "QORSystemAssert.h"

#include <cstddef>

// Keeps doubles in a vector but counts positions from 1. The index operators and Locate subtract 1
// on access, which leaves 0 free to mean "not found".
QORRawColldouble::QORRawColldouble(int initialCapacity) {
  if (initialCapacity > 0)
    _values.reserve(static_cast<std::size_t>(initialCapacity));
}

int QORRawColldouble::Append(double value) {
  _values.push_back(value);
  return Size();
}

double& QORRawColldouble::operator[](int i) {
  QORSystemAssert(i >= 1 && i <= Size(), "QORRawColldouble::operator[]: index out of range");
  return _values[static_cast<std::size_t>(i - 1)];
}

double QORRawColldouble::operator[](int i) const {
  QORSystemAssert(i >= 1 && i <= Size(), "QORRawColldouble::operator[]: index out of range");
  return _values[static_cast<std::size_t>(i - 1)];
}

// Compares exactly: a NaN is never found, and 0.0 matches -0.0. A start below 1 searches from the
// first value; one past the end gives 0.
int QORRawColldouble::Locate(double value, int start) const {
  for (int i = start < 1 ? 1 : start; i <= Size(); ++i)
    if (_values[static_cast<std::size_t>(i - 1)] == value)
      return i;
  return 0;
}
