// An input document of the exchange model: what a translator hands to the importing host.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelProduct.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

#include <vector>

/// An input document holding what a translator read: its bodies and free geometrical elements
/// (the "BoundaryRepresentation"), and its products where the file gives a product structure (the
/// "ProductStructureRepresentation", offered only then). GetRepresentation makes a new
/// representation object each time; it holds the document, which holds no representation, so
/// there is no cycle. Answers QORIExchangeInputDocument.
class QORExchangeModelInputDocument : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORExchangeModelInputDocument)
public:
  QORExchangeModelInputDocument();
  ~QORExchangeModelInputDocument() override;

  void SetFileName(const QORUnicodeString& fileName) { _fileName = fileName; }
  void SetProductName(const QORUnicodeString& productName);
  /// Appends an element of the boundary representation, listed by GetBodies (as a null handle
  /// when it does not answer QORIExchangeBody); false for a null element.
  bool AddBody(QORBaseUnknown* body);
  /// Appends a free geometrical element; false for a null element.
  bool AddGeometricalElement(QORBaseUnknown* element);
  /// Appends a product; false for a null product.
  bool AddProduct(QORExchangeModelProduct* product);
  bool IsClosed() const { return _closed; }

  /// A new list with a handle per body element (null for an element that is not a body); the
  /// caller owns and deletes it; null when the document holds no body or it cannot be made.
  QORListValQORIExchangeBody_var* Bodies() const;
  /// A new list of the free geometrical elements (the caller owns it), each as a handle on the
  /// interface of its kind, as a body hands out its members: a curve as QORIExchangeCurve, a
  /// surface as QORIExchangeSurface (readers refine both by their type), a p-curve under the
  /// interface of its type, a point as QORIExchangePoint, a vertex, edge, face, body... as its
  /// own interface; an element of no known kind as itself. Null when there is none or it cannot
  /// be made.
  QORListValQORBaseUnknown_var* GeometricalElements() const;
  /// Replaces products with the document's products.
  void Products(QORListValQORIExchangeProduct_var& products) const;
  bool HasProducts() const { return !_products.empty(); }

  // --- QORIExchangeInputDocument ---

  /// Records fileName as the document's file: S_OK when the document holds a body, a free
  /// element or a product (what the translator filled), else E_FAIL (the name is kept).
  HRESULT LoadInputFile(QORUnicodeString fileName);
  /// Sets representation to a new "BoundaryRepresentation" or, when the document has products,
  /// "ProductStructureRepresentation": S_OK; E_FAIL, untouched, for another name; E_OUTOFMEMORY.
  HRESULT GetRepresentation(const QORUnicodeString& name,
                            QORIExchangeRepresentation_var& representation);
  /// Copies the file name; S_OK.
  HRESULT GetFileName(QORUnicodeString& fileName);
  /// E_NOTIMPL.
  HRESULT InputDocumentReserved4();
  /// Writes the product name: S_OK; E_FAIL (untouched) when none was set.
  HRESULT GetProductName(QORUnicodeString& productName);
  /// E_NOTIMPL.
  HRESULT InputDocumentReserved6();
  /// Ends the document's use as input (the elements stay); S_OK.
  HRESULT Close();
  /// E_NOTIMPL.
  HRESULT InputDocumentReserved8();

private:
  QORUnicodeString _fileName;
  bool _hasProductName = false;
  QORUnicodeString _productName;
  std::vector<QORBaseUnknown_var> _bodies;
  std::vector<QORBaseUnknown_var> _elements;
  std::vector<QOR_var<QORExchangeModelProduct>> _products;
  bool _closed = false;
};
