// Collection of untyped pointers of the system library: the base of typed pointer lists.
#pragma once

#include <vector>

/// Growable array of void*, indexed from 1. The collection never deletes what the pointers point
/// to; removing a pointer only forgets it.
class QORRawCollPV {
public:
  /// What RemoveAll does with the storage of the removed pointers.
  enum MemoryMode {
    KeepStorage,   ///< keep the capacity, for a collection about to be filled again
    ReleaseStorage ///< give the storage back (capacity 0)
  };

  /// Empty collection with room for initialSize pointers (0 or a negative value: no room yet).
  /// The size stays 0 until pointers are appended.
  explicit QORRawCollPV(int initialSize = 0);
  /// Copies the pointers (not the objects).
  QORRawCollPV(const QORRawCollPV& other) = default;
  /// Replaces the pointers by a copy of other's (not the objects); self-assignment does nothing.
  QORRawCollPV& operator=(const QORRawCollPV& other);
  virtual ~QORRawCollPV();

  /// Same size and the same pointer at every index.
  bool operator==(const QORRawCollPV& other) const { return _items == other._items; }
  bool operator!=(const QORRawCollPV& other) const { return !(*this == other); }

  /// Pointer at 1-based index i. An index outside 1..Size() is a programming error (abort).
  void*& operator[](int i);
  void* operator[](int i) const;

  /// Adds item (null allowed) at the end; returns the new size.
  int Append(void* item);
  /// Forgets every pointer, keeping or releasing the storage as mode says; never deletes the
  /// objects pointed to.
  void RemoveAll(MemoryMode mode = ReleaseStorage);

  /// Number of pointers.
  int Size() const { return static_cast<int>(_items.size()); }
  /// Number of pointers the collection holds room for without growing (at least Size()).
  int Capacity() const { return static_cast<int>(_items.capacity()); }

private:
  std::vector<void*> _items;
};
