// An input document of the exchange model: what a translator hands to the importing host.
#include "QORExchangeModelInputDocument.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBoundaryRepresentation.h"
#include "QORExchangeModelProductRepresentation.h"
#include "QORExchangeModelRegistry.h"
#include "QORIExchangeBody.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeProduct.h"
#include "QORIExchangeRepresentation.h"

#include <new>

QOR_IMPLEMENT_CLASS(QORExchangeModelInputDocument, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ExchangeModel")

namespace {
constexpr const char* kBoundaryRepresentation = "BoundaryRepresentation";
constexpr const char* kProductRepresentation = "ProductStructureRepresentation";

/// The interfaces that name an element's kind, tried in this order. A curve or a surface is
/// handed out as such, so that a reader refines it by its curve or surface type as it does for
/// the members of a body; every other element answers exactly one of the others. P-curves are
/// handed out under their own type (see KindHandle).
const IID* const kKindInterfaces[] = {
    &IID_QORIExchangeCurve,          &IID_QORIExchangeSurface,
    &IID_QORIExchangePCurve,         &IID_QORIExchangePoint,
    &IID_QORIExchangeVertex,         &IID_QORIExchangeEdge,
    &IID_QORIExchangeEdgeUse,        &IID_QORIExchangeLoop,
    &IID_QORIExchangeWire,           &IID_QORIExchangeFace,
    &IID_QORIExchangeTrimmedSurface, &IID_QORIExchangeShell,
    &IID_QORIExchangeJoinedShell,    &IID_QORIExchangeVolume,
    &IID_QORIExchangeBody,           &IID_QORIExchangeGroup,
    &IID_QORIExchangeDitto,          &IID_QORIExchangeCoordinateSystem,
    &IID_QORIExchangeCloudPolygon,   &IID_QORIExchangeCompositeCurveSegment,
};

/// The handle of iid on element, holding the reference the query gave; null when the element
/// does not answer iid.
QORBaseUnknown_var Query(QORBaseUnknown* element, const IID& iid) {
  void* answer = nullptr;
  if (FAILED(element->QueryInterface(iid, &answer)) || !answer)
    return QORBaseUnknown_var();
  return QORBaseUnknown_var::Adopt(static_cast<QORBaseUnknown*>(answer));
}

/// The handle under which a free element is handed out: the interface of its kind. A p-curve,
/// which a reader does not refine, goes under the interface of its type (a p-line as
/// QORIExchangePLine). An element of no known kind is handed out as it is.
QORBaseUnknown_var KindHandle(QORBaseUnknown* element) {
  for (const IID* kind : kKindInterfaces) {
    QORBaseUnknown_var handle = Query(element, *kind);
    if (!handle)
      continue;
    if (*kind == IID_QORIExchangePCurve) {
      IID type{};
      QORIExchangePCurve_var pcurve(handle);
      if (pcurve && SUCCEEDED(pcurve->GetPCurveType(&type)))
        if (QORBaseUnknown_var typed = Query(element, type))
          return typed;
    }
    return handle;
  }
  return QORBaseUnknown_var(element);
}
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
  // No list at all for a document of free elements only, as for free elements: an importer
  // then knows there is no body to read (and retries free bodies as bodies).
  if (_bodies.empty())
    return nullptr;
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
    list->Append(KindHandle(element.Ptr()));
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
