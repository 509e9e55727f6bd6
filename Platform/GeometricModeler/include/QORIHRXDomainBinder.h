// Interface an application late type answers to tell which application its attributes belong to.
#pragma once

#include "QORBaseUnknown.h"
#include "QORTie.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

/// Asked of a new object of the application's late type (QORCreateLateTypeObject) by the modeler.
class QORIHRXDomainBinder : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIHRXDomainBinder)
public:
  /// The application's name.
  virtual QORUnicodeString GetApplicationName() = 0;
};

using QORIHRXDomainBinder_var = QOR_var<QORIHRXDomainBinder>;

/// Identifier of QORIHRXDomainBinder.
extern const IID IID_QORIHRXDomainBinder;

/// TIE of QORIHRXDomainBinder for implementation class Impl: its one operation forwarded.
template <class Impl>
class TIE_QORIHRXDomainBinder : public QORTieBase<QORIHRXDomainBinder, Impl> {
  using Base = QORTieBase<QORIHRXDomainBinder, Impl>;

public:
  explicit TIE_QORIHRXDomainBinder(int tieKind) : Base(tieKind) {}

  QORUnicodeString GetApplicationName() override {
    return this->Forward([](Impl& impl) { return impl.GetApplicationName(); });
  }
};
