// The property store's table.
#include "QORHashTabQORPartImportedProperty.h"

#include <new>

// Hashes and compares records by identifier alone, so a temporary record with a null property can
// find a stored one. Store relies on that look-up to turn away duplicates before it allocates or
// takes a reference.
unsigned QORHTAB_ComputeKeyResult(const QORPartImportedProperty* record) {
  if (!record)
    return 0;
  // Tags are given in sequence; mix the bits so that every bucket count spreads them.
  QORULONG32 key = record->GetHRXElementId();
  // Xor-shifts and odd multipliers are each invertible in 32 bits, so different identifiers keep
  // different keys; identifier 0 stays 0, like a null record.
  key ^= key >> 16;
  key *= 0x7FEB352Du;
  key ^= key >> 15;
  key *= 0x846CA68Bu;
  key ^= key >> 16;
  return key;
}

int QORHTAB_CompareResult(const QORPartImportedProperty* first,
                          const QORPartImportedProperty* second) {
  if (!first || !second)
    return first == second ? 0 : 1;
  return first->GetHRXElementId() == second->GetHRXElementId() ? 0 : 1;
}

QORHashTabQORPartImportedProperty::QORHashTabQORPartImportedProperty(int size)
    : QORHashTab<QORPartImportedProperty>(size, &QORHTAB_ComputeKeyResult, &QORHTAB_CompareResult) {
}

QORHashTabQORPartImportedProperty::~QORHashTabQORPartImportedProperty() { ApplyDelete(); }

QORPartImportedProperty* QORHashTabQORPartImportedProperty::Locate(QORULONG32 hrxId) const {
  const QORPartImportedProperty key(hrxId, nullptr);
  return KeyLocate(&key);
}

HRESULT QORHashTabQORPartImportedProperty::Store(QORULONG32 hrxId, QORBaseUnknown* inputProperty) {
  if (Locate(hrxId))
    return S_FALSE;
  QORPartImportedProperty* record =
      new (std::nothrow) QORPartImportedProperty(hrxId, inputProperty);
  if (!record)
    return E_OUTOFMEMORY;
  try {
    Insert(record);
  } catch (const std::bad_alloc&) {
    // The record never got into the table, so it is deleted here, which also releases its
    // reference on the property.
    delete record;
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
