// List of values of the system library: 1-based, copies its elements.
#pragma once

#include "QORSystemAssert.h"
#include "QORSystemTypes.h"

#include <cstddef>
#include <vector>

class QORUnicodeString;

/// Ordered list of copies of T, indexed from 1. T needs copy construction, assignment and ==.
/// A handle type T (reference-counted) is copied as a handle: the list holds one reference per
/// element and releases it when the element is removed.
template <class T>
class QORListVal {
public:
  /// Empty list with room for initialCapacity values (a negative capacity counts as 0).
  explicit QORListVal(int initialCapacity = 0) {
    if (initialCapacity > 0)
      _values.reserve(static_cast<std::size_t>(initialCapacity));
  }

  /// Number of values.
  int Size() const { return static_cast<int>(_values.size()); }

  /// Adds a copy of value at the end; returns the new size.
  int Append(const T& value) {
    _values.push_back(value);
    return Size();
  }

  /// Value at 1-based index i. An index outside 1..Size() is a programming error (abort).
  T& operator[](int i) {
    QORSystemAssert(i >= 1 && i <= Size(), "QORListVal::operator[]: index out of range");
    return _values[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](int i) const {
    QORSystemAssert(i >= 1 && i <= Size(), "QORListVal::operator[]: index out of range");
    return _values[static_cast<std::size_t>(i - 1)];
  }

  /// Removes (destroys) every value.
  void RemoveAll() { _values.clear(); }

  /// 1-based index of the first value equal to value at or after start, or 0 when none. A start
  /// below 1 searches from 1; a start past the end finds nothing.
  int Locate(const T& value, int start = 1) const {
    for (int i = start < 1 ? 1 : start; i <= Size(); ++i)
      if (_values[static_cast<std::size_t>(i - 1)] == value)
        return i;
    return 0;
  }

  /// Removes the value at 1-based position pos; returns 1, or 0 (list unchanged) when pos is
  /// outside 1..Size().
  int RemovePosition(int pos) {
    if (pos < 1 || pos > Size())
      return 0;
    _values.erase(_values.begin() + (pos - 1));
    return 1;
  }

  /// Removes every value equal to value; returns how many were removed.
  int RemoveValue(const T& value) {
    // value may be one of our own elements, which the removal moves: compare with a copy.
    const T target = value;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _values.size(); ++i) {
      if (_values[i] == target)
        continue;
      if (kept != i)
        _values[kept] = _values[i];
      ++kept;
    }
    int removed = Size() - static_cast<int>(kept);
    _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(kept), _values.end());
    return removed;
  }

  /// Inserts a copy of value so that it becomes the value at 1-based pos (Size()+1 appends);
  /// returns 1, or 0 (list unchanged) when pos is outside 1..Size()+1.
  int InsertAt(int pos, const T& value) {
    if (pos < 1 || pos > Size() + 1)
      return 0;
    _values.insert(_values.begin() + (pos - 1), value);
    return 1;
  }

  /// Removes every value equal to an earlier one, keeping first occurrences in their order;
  /// returns how many were removed. Quadratic: T only offers ==.
  int RemoveDuplicates() {
    std::vector<T> kept;
    kept.reserve(_values.size());
    for (const T& value : _values) {
      bool seen = false;
      for (const T& k : kept)
        if (k == value) {
          seen = true;
          break;
        }
      if (!seen)
        kept.push_back(value);
    }
    int removed = Size() - static_cast<int>(kept.size());
    _values.swap(kept);
    return removed;
  }

private:
  std::vector<T> _values;
};

using QORListValQORUnicodeString = QORListVal<QORUnicodeString>;
using QORListValQORLONG32 = QORListVal<QORLONG32>;
using QORListValQORULONG32 = QORListVal<QORULONG32>;
using QORListValint = QORListVal<int>;
using QORListValdouble = QORListVal<double>;
