// The product-structure representation of an input document of the exchange model.
#include "QORExchangeModelProductRepresentation.h"

#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelRegistry.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeProduct.h"

// Presents the products of an input document as a representation of its own. It stores no product
// list: it holds a counted reference to the document and asks it again at each GetProducts call.
// Built without a document, it still reports its type but fails the other two queries.
QOR_IMPLEMENT_CLASS(QORExchangeModelProductRepresentation, QORClassPlain, QORBaseUnknown,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelProductRepresentation::QORExchangeModelProductRepresentation() {
  QORExchangeModelRegister();
}

QORExchangeModelProductRepresentation::QORExchangeModelProductRepresentation(
    QORExchangeModelInputDocument* document)
    : _document(document) {
  QORExchangeModelRegister();
  // The counted reference keeps the document alive for as long as this object exists; the
  // destructor gives it back.
  if (_document)
    _document->AddRef();
}

QORExchangeModelProductRepresentation::~QORExchangeModelProductRepresentation() {
  if (_document)
    _document->Release();
}

HRESULT QORExchangeModelProductRepresentation::GetRepresentationType(QORUnicodeString& type) {
  type = QORUnicodeString("ProductStructureRepresentation");
  return S_OK;
}

HRESULT
QORExchangeModelProductRepresentation::GetInputDocument(QORIExchangeInputDocument_var& document) {
  if (!_document)
    return E_FAIL;
  document = QORIExchangeInputDocument_var(static_cast<QORBaseUnknown*>(_document));
  return S_OK;
}

HRESULT
QORExchangeModelProductRepresentation::GetProducts(QORListValQORIExchangeProduct_var& products) {
  // The list is emptied before the document is checked, so a caller never keeps former entries
  // after a failure.
  products.RemoveAll();
  if (!_document)
    return E_FAIL;
  _document->Products(products);
  return S_OK;
}
