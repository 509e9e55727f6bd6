// The product-structure representation of an input document.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The products of an input document; instances with transformations are imported from them in
/// preference to the boundary representation. Only the first slot is used by importers; operation
/// name chosen here.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeProductRepresentation : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeProductRepresentation)

public:
  /// Replaces the contents of products with the representation's products; S_OK, or a failure code
  /// with products left empty.
  virtual HRESULT GetProducts(QORListValQORIExchangeProduct_var& products) = 0;
};

/// TIE of QORIExchangeProductRepresentation for implementation class Impl: each operation forwarded
/// as is.
template <class Impl>
class TIE_QORIExchangeProductRepresentation
    : public QORTieBase<QORIExchangeProductRepresentation, Impl> {
  using Base = QORTieBase<QORIExchangeProductRepresentation, Impl>;

public:
  explicit TIE_QORIExchangeProductRepresentation(int tieKind) : Base(tieKind) {}

  HRESULT GetProducts(QORListValQORIExchangeProduct_var& products) override {
    return this->Forward([&](Impl& impl) { return impl.GetProducts(products); });
  }
};
