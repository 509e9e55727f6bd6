// Collection of integers of the system library.
#include "QORRawCollint.h"

#include "QORSystemAssert.h"

#include <cstddef>

// Keeps integers in a vector but counts positions from 1, so the size that Append returns is also
// the new value's index.
QORRawCollint::QORRawCollint(int initialCapacity) {
  if (initialCapacity > 0)
    _values.reserve(static_cast<std::size_t>(initialCapacity));
}

int QORRawCollint::Append(int value) {
  _values.push_back(value);
  return Size();
}

int& QORRawCollint::operator[](int i) {
  QORSystemAssert(i >= 1 && i <= Size(), "QORRawCollint::operator[]: index out of range");
  return _values[static_cast<std::size_t>(i - 1)];
}

int QORRawCollint::operator[](int i) const {
  QORSystemAssert(i >= 1 && i <= Size(), "QORRawCollint::operator[]: index out of range");
  return _values[static_cast<std::size_t>(i - 1)];
}

// The start position is itself searched: with 5, 7, 5 stored, Locate(5, 1) gives 1, Locate(5, 2)
// gives 3 and Locate(7, 3) gives 0.
int QORRawCollint::Locate(int value, int start) const {
  for (int i = start < 1 ? 1 : start; i <= Size(); ++i)
    if (_values[static_cast<std::size_t>(i - 1)] == value)
      return i;
  return 0;
}
