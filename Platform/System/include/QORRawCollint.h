// Collection of integers of the system library, indexed from 1.
#pragma once

#include <vector>

/// Growable array of int values, indexed from 1.
class QORRawCollint {
public:
  /// Empty collection with room for initialCapacity values (0 or a negative value: no room yet).
  explicit QORRawCollint(int initialCapacity = 0);

  /// Adds value at the end; returns the new size.
  int Append(int value);
  /// Number of values.
  int Size() const { return static_cast<int>(_values.size()); }

  /// Value at 1-based index i. An index outside 1..Size() is a programming error (abort).
  int& operator[](int i);
  int operator[](int i) const;

  /// Removes every value.
  void RemoveAll() { _values.clear(); }
  /// 1-based index of the first value equal to value at or after start, or 0 when none. A start
  /// below 1 searches from 1; a start past the end finds nothing.
  int Locate(int value, int start = 1) const;

  /// Same size and equal values at every index.
  bool operator==(const QORRawCollint& other) const { return _values == other._values; }
  bool operator!=(const QORRawCollint& other) const { return !(*this == other); }

private:
  std::vector<int> _values;
};
