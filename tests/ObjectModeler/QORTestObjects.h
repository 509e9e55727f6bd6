// Small interfaces, implementations and a modeler-like object for the object-modeler tests.
#pragma once

#include "QORBaseUnknown.h"
#include "QORTie.h"
#include "QORVar.h"

#include <stdexcept>

inline const IID IID_QORITestCounter = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
inline const IID IID_QORITestName = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};
inline const IID IID_QORITestNative = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 10}};
inline const IID IID_QORITestNever = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 11}};

/// A counter: Increment adds one and returns the count; Fail throws a standard exception.
class QORITestCounter : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORITestCounter)
public:
  virtual int Increment() = 0;
  virtual int Fail() = 0;
};
using QORITestCounter_var = QOR_var<QORITestCounter>;

class QORITestName : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORITestName)
public:
  virtual const char* Name() = 0;
};
using QORITestName_var = QOR_var<QORITestName>;

/// An interface the modeler-like object implements itself.
class QORITestNative : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORITestNative)
public:
  virtual int Tag() const = 0;
};
using QORITestNative_var = QOR_var<QORITestNative>;

/// Registered nowhere.
class QORITestNever : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORITestNever)
};

template <class Impl>
class TIE_QORITestCounter : public QORTieBase<QORITestCounter, Impl> {
public:
  explicit TIE_QORITestCounter(int kind) : QORTieBase<QORITestCounter, Impl>(kind) {}
  int Increment() override {
    return this->Forward([](Impl& impl) { return impl.Increment(); });
  }
  int Fail() override {
    return this->Forward([](Impl& impl) { return impl.Fail(); });
  }
};

template <class Impl>
class TIE_QORITestName : public QORTieBase<QORITestName, Impl> {
public:
  explicit TIE_QORITestName(int kind) : QORTieBase<QORITestName, Impl>(kind) {}
  const char* Name() override {
    return this->Forward([](Impl& impl) { return impl.Name(); });
  }
};

/// An object of a modeler class: its late type is its class name "QORTestModelerObject".
class QORTestModelerObject : public QORITestNative {
  QOR_DECLARE_CLASS(QORTestModelerObject)
public:
  explicit QORTestModelerObject(int tag = 0) : _tag(tag) {}
  int Tag() const override { return _tag; }
  void* QueryOwnInterface(const IID& iid) override {
    return iid == IID_QORITestNative ? static_cast<QORITestNative*>(this) : nullptr;
  }

private:
  int _tag;
};

/// A plain implementation answering the counter through its own TIE.
class QORTestPlainCounter : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestPlainCounter)
public:
  int Increment() { return ++count; }
  int Fail() { throw std::runtime_error("counter failure"); }
  int count = 0;
};

/// A data extension of "QORTestModelerObject" answering the counter (plain TIEs) and its
/// sibling answering the name (reused TIEs).
class QORTestCounterExtension : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestCounterExtension)
public:
  int Increment() { return ++count; }
  int Fail() { throw std::runtime_error("extension failure"); }
  int count = 0;
};

class QORTestNameExtension : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestNameExtension)
public:
  const char* Name() { return "named"; }
};

QORBaseUnknown* CreateTIEQORITestCounterQORTestPlainCounter(QORBaseUnknown*, void*);
QORBaseUnknown* CreateTIEQORITestCounterQORTestCounterExtension(QORBaseUnknown*, void*);
QORBaseUnknown* CreateTIEQORITestNameQORTestNameExtension(QORBaseUnknown*, void*);

/// Registers the test classes once.
void QORRegisterTestObjects();
