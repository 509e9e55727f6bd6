// The product-structure representation of an input document of the exchange model.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORExchangeModelInputDocument;

/// The "ProductStructureRepresentation" of an input document: its products. Holds a reference on
/// the document. Answers QORIExchangeRepresentation and QORIExchangeProductRepresentation.
class QORExchangeModelProductRepresentation : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORExchangeModelProductRepresentation)
public:
  /// A representation without document answers no product.
  QORExchangeModelProductRepresentation();
  explicit QORExchangeModelProductRepresentation(QORExchangeModelInputDocument* document);
  ~QORExchangeModelProductRepresentation() override;

  // --- QORIExchangeRepresentation ---

  /// Writes "ProductStructureRepresentation"; S_OK.
  HRESULT GetRepresentationType(QORUnicodeString& type);
  /// Sets document to the input document: S_OK; E_FAIL (untouched) without one.
  HRESULT GetInputDocument(QORIExchangeInputDocument_var& document);

  // --- QORIExchangeProductRepresentation ---

  /// Replaces products with the document's products: S_OK; E_FAIL (products emptied) without
  /// document.
  HRESULT GetProducts(QORListValQORIExchangeProduct_var& products);

private:
  QORExchangeModelInputDocument* _document = nullptr; // one reference held
};
