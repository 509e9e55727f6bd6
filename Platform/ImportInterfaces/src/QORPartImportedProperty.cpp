// Record of the property store.
#include "QORPartImportedProperty.h"

// Pairs one AddRef at construction with one Release at destruction, skipping both when the
// property is null.
QORPartImportedProperty::QORPartImportedProperty(QORULONG32 hrxId, QORBaseUnknown* inputProperty)
    : _hrxId(hrxId), _inputProperty(inputProperty) {
  if (_inputProperty)
    _inputProperty->AddRef();
}

QORPartImportedProperty::~QORPartImportedProperty() {
  if (_inputProperty)
    _inputProperty->Release();
}
