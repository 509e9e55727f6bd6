// An input document of the exchange model: what a translator hands to the importing host.
#include "QORExchangeModelInputDocument.h"

#include "QORExchangeModelBoundaryRepresentation.h"
#include "QORExchangeModelProductRepresentation.h"
#include "QORExchangeModelRegistry.h"
#include "QORIExchangeBody.h"
#include "QORIExchangeProduct.h"
#include "QORIExchangeRepresentation.h"

#include <new>

QOR_IMPLEMENT_CLASS(QORExchangeModelInputDocument, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ExchangeModel")

namespace {
constexpr const char* kBoundaryRepresentation = "BoundaryRepresentation";
constexpr const char* kProductRepresentation = "ProductStructureRepresentation";
} // namespace

QORExchangeModelInputDocument::QORExchangeModelInputDocument() { QORExchangeModelRegister(); }
QORExchangeModelInputDocument::~QORExchangeModelInputDocument() = default;

void QORExchangeModelInputDocument::SetProductName(const QORUnicodeString& productName) {
  _productName = productName;
  _hasProductName = true;
}

bool QORExchangeModelInputDocument::AddBody(QORBaseUnknown* body) {
  if (!body)
    return false;
  _bodies.emplace_back(body);
  return true;
}

bool QORExchangeModelInputDocument::AddGeometricalElement(QORBaseUnknown* element) {
  if (!element)
    return false;
  _elements.emplace_back(element);
  return true;
}

bool QORExchangeModelInputDocument::AddProduct(QORExchangeModelProduct* product) {
  if (!product)
    return false;
  _products.emplace_back(product);
  return true;
}

QORListValQORIExchangeBody_var* QORExchangeModelInputDocument::Bodies() const {
  auto* list = new (std::nothrow) QORListValQORIExchangeBody_var(static_cast<int>(_bodies.size()));
  if (!list)
    return nullptr;
  for (const auto& body : _bodies)
    list->Append(QORIExchangeBody_var(body.Ptr()));
  return list;
}

QORListValQORBaseUnknown_var* QORExchangeModelInputDocument::GeometricalElements() const {
  if (_elements.empty())
    return nullptr;
  auto* list = new (std::nothrow) QORListValQORBaseUnknown_var(static_cast<int>(_elements.size()));
  if (!list)
    return nullptr;
  for (const auto& element : _elements)
    list->Append(element);
  return list;
}

void QORExchangeModelInputDocument::Products(QORListValQORIExchangeProduct_var& products) const {
  products.RemoveAll();
  for (const auto& product : _products)
    products.Append(QORIExchangeProduct_var(static_cast<QORBaseUnknown*>(product.Ptr())));
}

HRESULT QORExchangeModelInputDocument::LoadInputFile(QORUnicodeString fileName) {
  _fileName = fileName;
  if (_bodies.empty() && _elements.empty() && _products.empty())
    return E_FAIL;
  return S_OK;
}

HRESULT
QORExchangeModelInputDocument::GetRepresentation(const QORUnicodeString& name,
                                                 QORIExchangeRepresentation_var& representation) {
  QORBaseUnknown* made = nullptr;
  if (name == kBoundaryRepresentation)
    made = new (std::nothrow) QORExchangeModelBoundaryRepresentation(this);
  else if (name == kProductRepresentation && HasProducts())
    made = new (std::nothrow) QORExchangeModelProductRepresentation(this);
  else
    return E_FAIL;
  if (!made)
    return E_OUTOFMEMORY;
  QORIExchangeRepresentation_var answer(made);
  made->Release();
  if (!answer)
    return E_FAIL;
  representation = answer;
  return S_OK;
}

HRESULT QORExchangeModelInputDocument::GetFileName(QORUnicodeString& fileName) {
  fileName = _fileName;
  return S_OK;
}

HRESULT QORExchangeModelInputDocument::InputDocumentReserved4() { return E_NOTIMPL; }

HRESULT QORExchangeModelInputDocument::GetProductName(QORUnicodeString& productName) {
  if (!_hasProductName)
    return E_FAIL;
  productName = _productName;
  return S_OK;
}

HRESULT QORExchangeModelInputDocument::InputDocumentReserved6() { return E_NOTIMPL; }

HRESULT QORExchangeModelInputDocument::Close() {
  _closed = true;
  return S_OK;
}

HRESULT QORExchangeModelInputDocument::InputDocumentReserved8() { return E_NOTIMPL; }
