// A product of the product structure of an input document of the exchange model.
#pragma once

#include "QORBaseUnknown.h"
#include "QORVar.h"

/// A product of the product-structure representation: its object (an element or a document-like
/// object of the translator). Answers QORIExchangeProduct.
class QORExchangeModelProduct : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORExchangeModelProduct)
public:
  QORExchangeModelProduct();
  ~QORExchangeModelProduct() override;

  /// The product's object (null clears it).
  void SetObject(QORBaseUnknown* object) { _object = object; }

  /// Sets object to the product's object: S_OK; E_FAIL (untouched) without one.
  HRESULT GetProductObject(QORBaseUnknown_var& object);

private:
  QORBaseUnknown_var _object;
};
