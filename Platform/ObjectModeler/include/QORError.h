// Platform error: the object thrown by every host operation that fails, and the catch side.
//
// An error is thrown by Throw(file, line), which records where and raises it wrapped in a
// ThrowSmartPtr of its own class (raise) or as a bare pointer (raise_ptr). The platform's try and
// catch is a plain C++ try whose catch (...) calls QORCatchPlatformError(): a platform error comes
// back as a handle, any other exception passes on unchanged:
//
//   try { ... }
//   catch (...) {
//     ThrowSmartPtr<QORError> error = QORCatchPlatformError();
//     ... trace, report ...
//     error->Throw("QORPartInterface", 513);   // or let `error` go out of scope to release it
//   }
#pragma once

#include "QORBaseUnknown.h"
#include "QORUnicodeString.h"

template <class T>
class ThrowSmartPtr;

/// One entry of an error class's table of messages.
struct QORErrorDescriptor {
  unsigned int id;
  const char* message;
};

class QORError : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORError)
public:
  explicit QORError(unsigned int msgId = 0, const char* catalog = "", const char* nlsText = "");
  QORError(const QORError& other);
  ~QORError() override;

  /// Records file and line, calls OnBeforeThrow, then raise(). The thrower's creation reference
  /// goes with the first throw; a rethrown error gets a new reference for each throw.
  [[noreturn]] void Throw(const char* file, int line, void* reserved = nullptr);
  /// A new copy of this error (one reference, owned by the caller).
  virtual QORError* CloneSelf() const;
  /// Throws this error in a ThrowSmartPtr of its own class.
  [[noreturn]] virtual void raise();
  /// Throws the bare pointer; the catcher owns one reference.
  [[noreturn]] virtual void raise_ptr();
  /// The class's table of messages; count receives its size.
  virtual const QORErrorDescriptor* GetErrorTable(int& count) const;
  /// Hook run by Throw just before raising; does nothing here.
  virtual void OnBeforeThrow();

  unsigned int GetMsgId() const { return _msgId; }
  const QORUnicodeString& GetMsgCatalog() const { return _catalog; }
  /// Readable text of the error, never empty ("<class> <id>" when none was given).
  QORUnicodeString GetNLSDiagnostic() const;
  void SetNLSDiagnostic(const char* text) { _nlsText = text; }
  /// Source file and line of the last Throw (empty and 0 before).
  const QORUnicodeString& GetFileName() const { return _file; }
  int GetLine() const { return _line; }

  using BaseError = QORError;

protected:
  /// The reference the next throw hands to the exception: the creation reference on the first
  /// throw, a new one afterwards.
  QORError* ReferenceForThrow();

private:
  unsigned int _msgId;
  QORUnicodeString _catalog;
  QORUnicodeString _nlsText;
  QORUnicodeString _file;
  int _line = 0;
  bool _thrownOnce = false;
};

/// Holder of a thrown error with one reference on it. ThrowSmartPtr<Derived> derives from
/// ThrowSmartPtr<Base> along the error classes, so a handler for the holder of a base class
/// catches the holders of every class derived from it.
template <>
class __attribute__((visibility("default"))) ThrowSmartPtr<QORError> {
public:
  ThrowSmartPtr() = default;
  /// Takes over one reference the caller already holds.
  static ThrowSmartPtr Adopt(QORError* error) {
    ThrowSmartPtr holder;
    holder._error = error;
    return holder;
  }
  ThrowSmartPtr(const ThrowSmartPtr& other) : _error(other._error) {
    if (_error)
      _error->AddRef();
  }
  ThrowSmartPtr(ThrowSmartPtr&& other) noexcept : _error(other._error) { other._error = nullptr; }
  ThrowSmartPtr& operator=(ThrowSmartPtr other) noexcept {
    std::swap(_error, other._error);
    return *this;
  }
  ~ThrowSmartPtr() {
    if (_error)
      _error->Release();
  }
  QORError* get() const { return _error; }
  QORError* operator->() const { return _error; }
  explicit operator bool() const { return _error != nullptr; }

private:
  QORError* _error = nullptr;
};

template <class T>
class __attribute__((visibility("default"))) ThrowSmartPtr
    : public ThrowSmartPtr<typename T::BaseError> {
public:
  ThrowSmartPtr() = default;
  static ThrowSmartPtr Adopt(T* error) {
    ThrowSmartPtr holder;
    static_cast<ThrowSmartPtr<typename T::BaseError>&>(holder) =
        ThrowSmartPtr<typename T::BaseError>::Adopt(error);
    return holder;
  }
  T* get() const { return static_cast<T*>(ThrowSmartPtr<QORError>::get()); }
  T* operator->() const { return get(); }
};

/// Inside a catch block: the platform error being handled (thrown by raise or raise_ptr) with one
/// reference for the caller. Any other exception is thrown on unchanged from here. Outside a
/// catch block it returns an empty holder.
ThrowSmartPtr<QORError> QORCatchPlatformError();

/// Declares raise() and CloneSelf() for an error class derived from Base; define them with
/// QOR_IMPLEMENT_ERROR(Class).
#define QOR_DECLARE_ERROR(Class, Base)                                                             \
public:                                                                                            \
  using BaseError = Base;                                                                          \
  QORError* CloneSelf() const override;                                                            \
  [[noreturn]] void raise() override;                                                              \
  [[noreturn]] void raise_ptr() override;

#define QOR_IMPLEMENT_ERROR(Class)                                                                 \
  QORError* Class::CloneSelf() const { return new Class(*this); }                                  \
  void Class::raise() {                                                                            \
    ReferenceForThrow();                                                                           \
    throw ThrowSmartPtr<Class>::Adopt(this);                                                       \
  }                                                                                                \
  void Class::raise_ptr() {                                                                        \
    ReferenceForThrow();                                                                           \
    throw this;                                                                                    \
  }
