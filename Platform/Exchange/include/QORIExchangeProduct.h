// One product of a product-structure representation.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A product of the product structure, whose object is a document-like element
/// (QORIExchangeInterface::GetInfo names it in traces). Operation name chosen here.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeProduct : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeProduct)

public:
  /// Sets object to the product's object; S_OK, or a failure code with object untouched.
  virtual HRESULT GetProductObject(QORBaseUnknown_var& object) = 0;
};

/// TIE of QORIExchangeProduct for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeProduct : public QORTieBase<QORIExchangeProduct, Impl> {
  using Base = QORTieBase<QORIExchangeProduct, Impl>;

public:
  explicit TIE_QORIExchangeProduct(int tieKind) : Base(tieKind) {}

  HRESULT GetProductObject(QORBaseUnknown_var& object) override {
    return this->Forward([&](Impl& impl) { return impl.GetProductObject(object); });
  }
};
