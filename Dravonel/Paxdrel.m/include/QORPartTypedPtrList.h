// Typed list of non-owned pointers over the system library's raw pointer collection; the
// module's pointer-list classes are instances of it.
#pragma once

#include "QORRawCollPV.h"

/// A list of T* indexed from 1. The list never owns or deletes the objects.
template <class T>
class QORPartTypedPtrList : public QORRawCollPV {
public:
  /// Empty list with room for initialSize pointers.
  explicit QORPartTypedPtrList(int initialSize = 0) : QORRawCollPV(initialSize) {}
  QORPartTypedPtrList(const QORPartTypedPtrList& other) = default;
  QORPartTypedPtrList& operator=(const QORPartTypedPtrList& other) {
    QORRawCollPV::operator=(other);
    return *this;
  }
  ~QORPartTypedPtrList() override = default;

  /// Pointer at 1-based index i (an index outside 1..Size() aborts).
  T*& operator[](int i) { return reinterpret_cast<T*&>(QORRawCollPV::operator[](i)); }
  T* operator[](int i) const { return static_cast<T*>(QORRawCollPV::operator[](i)); }
  /// Adds item at the end; returns the new size.
  int Append(T* item) { return QORRawCollPV::Append(item); }
};
