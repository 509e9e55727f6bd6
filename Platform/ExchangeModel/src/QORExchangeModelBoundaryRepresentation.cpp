// The boundary representation of an input document of the exchange model.
#include "QORExchangeModelBoundaryRepresentation.h"

#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelRegistry.h"
#include "QORIExchangeInputDocument.h"

// Presents an input document as its boundary representation, asking the document for bodies and
// geometrical elements at each call and storing none of them. The document is held by a counted
// reference for the object's whole life. Both constructors run QORExchangeModelRegister.
QOR_IMPLEMENT_CLASS(QORExchangeModelBoundaryRepresentation, QORClassPlain, QORBaseUnknown,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelBoundaryRepresentation::QORExchangeModelBoundaryRepresentation() {
  QORExchangeModelRegister();
}

QORExchangeModelBoundaryRepresentation::QORExchangeModelBoundaryRepresentation(
    QORExchangeModelInputDocument* document)
    : _document(document) {
  QORExchangeModelRegister();
  // The member is a plain pointer, so this reference keeps the document alive; the destructor's
  // Release pairs with it.
  if (_document)
    _document->AddRef();
}

QORExchangeModelBoundaryRepresentation::~QORExchangeModelBoundaryRepresentation() {
  if (_document)
    _document->Release();
}

HRESULT QORExchangeModelBoundaryRepresentation::GetRepresentationType(QORUnicodeString& type) {
  type = QORUnicodeString("BoundaryRepresentation");
  return S_OK;
}

HRESULT
QORExchangeModelBoundaryRepresentation::GetInputDocument(QORIExchangeInputDocument_var& document) {
  if (!_document)
    return E_FAIL;
  document = QORIExchangeInputDocument_var(static_cast<QORBaseUnknown*>(_document));
  return S_OK;
}

QORListValQORIExchangeBody_var* QORExchangeModelBoundaryRepresentation::GetBodies(int) {
  // Without a document the result is null, not an empty list, and the argument is ignored.
  return _document ? _document->Bodies() : nullptr;
}

QORListValQORBaseUnknown_var* QORExchangeModelBoundaryRepresentation::GetGeometricalElements(int) {
  return _document ? _document->GeometricalElements() : nullptr;
}
