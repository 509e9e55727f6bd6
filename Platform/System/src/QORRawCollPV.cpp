// Collection of untyped pointers of the system library.
#include "QORRawCollPV.h"

#include "QORSystemAssert.h"

#include <cstddef>

QORRawCollPV::QORRawCollPV(int initialSize) {
  if (initialSize > 0)
    _items.reserve(static_cast<std::size_t>(initialSize));
}

QORRawCollPV& QORRawCollPV::operator=(const QORRawCollPV& other) {
  if (this != &other)
    _items = other._items;
  return *this;
}

QORRawCollPV::~QORRawCollPV() = default;

void*& QORRawCollPV::operator[](int i) {
  QORSystemAssert(i >= 1 && i <= Size(), "QORRawCollPV::operator[]: index out of range");
  return _items[static_cast<std::size_t>(i - 1)];
}

void* QORRawCollPV::operator[](int i) const {
  QORSystemAssert(i >= 1 && i <= Size(), "QORRawCollPV::operator[]: index out of range");
  return _items[static_cast<std::size_t>(i - 1)];
}

int QORRawCollPV::Append(void* item) {
  _items.push_back(item);
  return Size();
}

void QORRawCollPV::RemoveAll(MemoryMode mode) {
  if (mode == KeepStorage) {
    _items.clear();
    return;
  }
  // shrink_to_fit is only a request; swapping with an empty vector is guaranteed to free.
  std::vector<void*>().swap(_items);
}
