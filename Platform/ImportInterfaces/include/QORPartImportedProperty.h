// Record of the property store: the exchange property of the input a modeler object came from.
#pragma once

#include "QORBaseUnknown.h"
#include "QORSystemTypes.h"

/// Ties a modeler object, by its HRX element identifier (its persistent tag), to the exchange
/// property of the input element it was made from. The record holds one reference on the
/// property and releases it when deleted. Records live in QORHashTabQORPartImportedProperty,
/// keyed by the identifier alone.
class QORPartImportedProperty {
public:
  /// A record of hrxId and inputProperty (null allowed: a key record for a look-up). Takes one
  /// reference on the property.
  QORPartImportedProperty(QORULONG32 hrxId, QORBaseUnknown* inputProperty);
  ~QORPartImportedProperty();
  QORPartImportedProperty(const QORPartImportedProperty&) = delete;
  QORPartImportedProperty& operator=(const QORPartImportedProperty&) = delete;

  /// The HRX element identifier.
  QORULONG32 GetHRXElementId() const { return _hrxId; }
  /// The exchange property of the input (held by the record, no reference added), or null.
  QORBaseUnknown* GetInputProperty() const { return _inputProperty; }

private:
  QORULONG32 _hrxId;
  QORBaseUnknown* _inputProperty;
};
