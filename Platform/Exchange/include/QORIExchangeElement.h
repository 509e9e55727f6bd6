// An importer as the translator sees it: one creation per input element, and creation info.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The importer handle: made for an input element by the document (CreateOutputElement) or the
/// mapping, then asked to create. Every importer answers it.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeElement : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeElement)

public:
  /// Runs the importer on input within document and records the element's status; returns the
  /// object made when the importer hands one out (a volume importer's body), else a null handle.
  virtual QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                                    QORIExchangeInterface_var& document) = 0;
  /// Sets info to what the creation made; E_NOINTERFACE (info untouched) where creation info is not
  /// kept.
  virtual HRESULT GetCreationInfo(QORBaseUnknown_var& info) = 0;
  /// Gives the importer its creation info; E_NOINTERFACE where not kept (the handle is released).
  virtual HRESULT SetCreationInfo(QORBaseUnknown_var info) = 0;
};

/// TIE of QORIExchangeElement for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeElement : public QORTieBase<QORIExchangeElement, Impl> {
  using Base = QORTieBase<QORIExchangeElement, Impl>;

public:
  explicit TIE_QORIExchangeElement(int tieKind) : Base(tieKind) {}

  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override {
    return this->Forward([&](Impl& impl) { return impl.Create(input, document); });
  }
  HRESULT GetCreationInfo(QORBaseUnknown_var& info) override {
    return this->Forward([&](Impl& impl) { return impl.GetCreationInfo(info); });
  }
  HRESULT SetCreationInfo(QORBaseUnknown_var info) override {
    return this->Forward([&](Impl& impl) { return impl.SetCreationInfo(info); });
  }
};
