// Reference-counted interface handles: QOR_var<I>, spelled I_var by each interface.
#pragma once

#include "QORBaseUnknown.h"
#include "QORNullHandleError.h"

#include <type_traits>

/// Throws a QORNullHandleError naming interfaceName from the handle code.
[[noreturn]] void QORThrowNullHandle(const char* interfaceName);

/// A handle holds one reference on an object seen through interface I. Made from an object or
/// another handle of a different interface, it asks that object for I (QueryInterface with
/// I::ClassId()) and is null when the object does not answer. Asking anything of a null handle
/// through -> or * raises the platform's null-handle error (a QORError).
template <class I>
class QOR_var {
public:
  QOR_var() = default;
  QOR_var(std::nullptr_t) {}
  /// A pointer of I (or of a class derived from it) is shared: one reference is added. A pointer
  /// of any other class is asked for I.
  template <class U>
  QOR_var(U* object) {
    Assign(object);
  }
  QOR_var(const QOR_var& other) : _ptr(other._ptr) {
    if (_ptr)
      _ptr->AddRef();
  }
  QOR_var(QOR_var&& other) noexcept : _ptr(other._ptr) { other._ptr = nullptr; }
  template <class J>
  QOR_var(const QOR_var<J>& other) {
    Assign(other.Ptr());
  }
  ~QOR_var() { Reset(); }

  QOR_var& operator=(const QOR_var& other) {
    QOR_var copy(other);
    Swap(copy);
    return *this;
  }
  QOR_var& operator=(QOR_var&& other) noexcept {
    Swap(other);
    return *this;
  }
  template <class U>
  QOR_var& operator=(U* object) {
    QOR_var made(object);
    Swap(made);
    return *this;
  }
  template <class J>
  QOR_var& operator=(const QOR_var<J>& other) {
    QOR_var made(other);
    Swap(made);
    return *this;
  }
  QOR_var& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  /// Takes over one reference the caller already holds (a pointer from QueryInterface or new).
  static QOR_var Adopt(I* object) {
    QOR_var handle;
    handle._ptr = object;
    return handle;
  }

  I* operator->() const {
    if (!_ptr)
      QORThrowNullHandle(I::ClassName());
    return _ptr;
  }
  I& operator*() const { return *operator->(); }
  /// The raw pointer, null for a null handle; no reference is added.
  I* Ptr() const { return _ptr; }
  operator I*() const { return _ptr; }
  bool IsNull() const { return _ptr == nullptr; }
  bool operator!() const { return _ptr == nullptr; }

  /// The implementation object behind the handle (see QORBaseUnknown::GetImpl); null for a null
  /// handle. No reference is added.
  QORBaseUnknown* GetImpl(int mode = 0) const { return _ptr ? _ptr->GetImpl(mode) : nullptr; }

  /// Releases the reference; the handle becomes null.
  void Reset() {
    I* old = _ptr;
    _ptr = nullptr;
    if (old)
      old->Release();
  }
  void Swap(QOR_var& other) noexcept {
    I* tmp = _ptr;
    _ptr = other._ptr;
    other._ptr = tmp;
  }

private:
  template <class U>
  void Assign(U* object) {
    if (!object)
      return;
    if constexpr (std::is_base_of_v<I, U>) {
      _ptr = object;
      _ptr->AddRef();
    } else {
      void* out = nullptr;
      if (SUCCEEDED(object->QueryInterface(I::ClassId(), &out)))
        _ptr = static_cast<I*>(out);
    }
  }

  I* _ptr = nullptr;
};

template <class I, class J>
bool operator==(const QOR_var<I>& a, const QOR_var<J>& b) {
  return static_cast<const void*>(a.Ptr()) == static_cast<const void*>(b.Ptr());
}
template <class I, class J>
bool operator!=(const QOR_var<I>& a, const QOR_var<J>& b) {
  return !(a == b);
}

using QORBaseUnknown_var = QOR_var<QORBaseUnknown>;
