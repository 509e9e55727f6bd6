// List of pointers of the system library: 1-based, never owns the objects pointed to.
#pragma once

#include "QORSystemAssert.h"

#include <algorithm>
#include <cstddef>
#include <vector>

/// Ordered list of T*, indexed from 1. The list never creates or deletes the objects: removing a
/// pointer (RemoveAll included) leaves its object alive, and the caller keeps it valid while
/// listed. Null pointers may be stored like any other.
template <class T>
class QORListPtr {
public:
  /// Empty list with room for initialCapacity pointers (0 or a negative value: no room yet).
  explicit QORListPtr(int initialCapacity = 0) {
    if (initialCapacity > 0)
      _items.reserve(static_cast<std::size_t>(initialCapacity));
  }

  /// Number of pointers.
  int Size() const { return static_cast<int>(_items.size()); }

  /// Adds item at the end; returns the new size.
  int Append(T* item) {
    _items.push_back(item);
    return Size();
  }

  /// Pointer at 1-based index i. An index outside 1..Size() is a programming error (abort).
  T*& operator[](int i) {
    QORSystemAssert(i >= 1 && i <= Size(), "QORListPtr::operator[]: index out of range");
    return _items[static_cast<std::size_t>(i - 1)];
  }
  T* operator[](int i) const {
    QORSystemAssert(i >= 1 && i <= Size(), "QORListPtr::operator[]: index out of range");
    return _items[static_cast<std::size_t>(i - 1)];
  }

  /// Empties the list; the objects are not deleted.
  void RemoveAll() { _items.clear(); }

  /// 1-based index of the first occurrence of item at or after start, or 0 when none. A start
  /// below 1 searches from 1; a start past the end finds nothing.
  int Locate(const T* item, int start = 1) const {
    for (int i = start < 1 ? 1 : start; i <= Size(); ++i)
      if (_items[static_cast<std::size_t>(i - 1)] == item)
        return i;
    return 0;
  }

  /// Removes the pointer at 1-based position pos (the object stays alive); returns 1, or 0 (list
  /// unchanged) when pos is outside 1..Size().
  int RemovePosition(int pos) {
    if (pos < 1 || pos > Size())
      return 0;
    _items.erase(_items.begin() + (pos - 1));
    return 1;
  }

  /// Removes every occurrence of item (the object stays alive); returns how many were removed.
  int RemoveValue(const T* item) {
    std::size_t before = _items.size();
    _items.erase(std::remove(_items.begin(), _items.end(), item), _items.end());
    return static_cast<int>(before - _items.size());
  }

  /// Inserts item so that it becomes the pointer at 1-based pos (Size()+1 appends); returns 1, or
  /// 0 (list unchanged) when pos is outside 1..Size()+1.
  int InsertAt(int pos, T* item) {
    if (pos < 1 || pos > Size() + 1)
      return 0;
    _items.insert(_items.begin() + (pos - 1), item);
    return 1;
  }

  /// Removes every pointer equal to an earlier one, keeping first occurrences in their order;
  /// returns how many were removed. No object is deleted.
  int RemoveDuplicates() {
    std::vector<T*> kept;
    kept.reserve(_items.size());
    for (T* item : _items)
      if (std::find(kept.begin(), kept.end(), item) == kept.end())
        kept.push_back(item);
    int removed = Size() - static_cast<int>(kept.size());
    _items.swap(kept);
    return removed;
  }

private:
  std::vector<T*> _items;
};
