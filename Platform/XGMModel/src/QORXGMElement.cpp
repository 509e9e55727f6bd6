// Base of the exchange geometry model's elements.
#include "QORXGMElement.h"

// Gives exchange elements their shared state: an id and a container set by Bind, and the exchange
// element they stand for. Run-time kind checks in QueryOwnInterface and CastTo both walk the
// metaclass chain from the object's actual class up to its bases.
QOR_IMPLEMENT_CLASS(QORXGMElement, QORClassPlain, QORBaseUnknown, QORNullLateType, "XGMModel")

QORXGMElement::QORXGMElement() = default;
QORXGMElement::~QORXGMElement() = default;

void QORXGMElement::Bind(QORULONG32 id, QORGeoFactory* container) {
  _id = id;
  _container = container;
}

HRESULT QORXGMElement::GetExchangeElement(QORBaseUnknown_var& exchangeElement) const {
  // Assigned even on failure, so the caller's handle becomes null when nothing was set.
  exchangeElement = _exchangeElement;
  return _exchangeElement.IsNull() ? E_FAIL : S_OK;
}

HRESULT QORXGMElement::SetExchangeElement(const QORBaseUnknown_var& exchangeElement) {
  if (exchangeElement.IsNull())
    return E_INVALIDARG;
  _exchangeElement = exchangeElement;
  return S_OK;
}

// Fallback for kinds that produce no curves; QORXGMCurve replaces it.
HRESULT QORXGMElement::CreateCurves(QORListPtr<QORCurve>&, int, int) { return E_NOTIMPL; }

double QORXGMElement::GetResolution() const {
  return _container.IsNull() ? 0.0 : _container->GetResolution();
}

void* QORXGMElement::QueryOwnInterface(const IID& iid) {
  // Single inheritance from QORBaseUnknown: every class of the chain shares this address.
  for (const QORMetaClass* meta = GetMetaObject(); meta; meta = meta->GetBaseMetaClass())
    if (meta->GetClassId() == iid && meta != QORBaseUnknown::MetaObject())
      return this;
  return QORBaseUnknown::QueryOwnInterface(iid);
}

// A base kind matches too, because the walk goes upwards: a QORXGMCylinder can be cast to
// QORXGMSurface.
QORXGMElement* QORXGMElement_var::CastTo(const QORMetaClass* kind) const {
  QORXGMElement* element = Ptr();
  if (!element || !kind)
    return nullptr;
  for (const QORMetaClass* meta = element->GetMetaObject(); meta; meta = meta->GetBaseMetaClass())
    if (meta == kind)
      return element;
  return nullptr;
}
