// Collection of doubles of the system library, indexed from 1.
#pragma once

#include <vector>

/// Growable array of double values, indexed from 1.
/// Values compare exactly (no tolerance), so a NaN is never found and makes two collections differ.
class QORRawColldouble {
public:
  /// Empty collection with room for initialCapacity values (0 or a negative value: no room yet).
  explicit QORRawColldouble(int initialCapacity = 0);

  /// Adds value at the end; returns the new size.
  int Append(double value);
  /// Number of values.
  int Size() const { return static_cast<int>(_values.size()); }

  /// Value at 1-based index i. An index outside 1..Size() is a programming error (abort).
  double& operator[](int i);
  double operator[](int i) const;

  /// Removes every value.
  void RemoveAll() { _values.clear(); }
  /// 1-based index of the first value equal to value at or after start, or 0 when none. A start
  /// below 1 searches from 1; a start past the end finds nothing.
  int Locate(double value, int start = 1) const;

  /// Same size and equal values at every index.
  bool operator==(const QORRawColldouble& other) const { return _values == other._values; }
  bool operator!=(const QORRawColldouble& other) const { return !(*this == other); }

private:
  std::vector<double> _values;
};
