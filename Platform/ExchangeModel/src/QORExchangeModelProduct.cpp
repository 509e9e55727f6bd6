// A product of the product structure of an input document of the exchange model.
#include "QORExchangeModelProduct.h"

#include "QORExchangeModelRegistry.h"

QOR_IMPLEMENT_CLASS(QORExchangeModelProduct, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelProduct::QORExchangeModelProduct() { QORExchangeModelRegister(); }
QORExchangeModelProduct::~QORExchangeModelProduct() = default;

HRESULT QORExchangeModelProduct::GetProductObject(QORBaseUnknown_var& object) {
  if (!_object)
    return E_FAIL;
  object = _object;
  return S_OK;
}
