// The property store's table: imported-property records keyed by HRX element identifier.
#pragma once

#include "QORHashTab.h"
#include "QORPartImportedProperty.h"

/// Key function of the table: a hash of the record's HRX element identifier (0 for null).
unsigned QORHTAB_ComputeKeyResult(const QORPartImportedProperty* record);
/// Comparison of the table: 0 when both records have the same HRX element identifier (or both
/// are null), 1 otherwise.
int QORHTAB_CompareResult(const QORPartImportedProperty* first,
                          const QORPartImportedProperty* second);

/// Size the property store is made with.
constexpr int QORPartImportedPropertyTableSize = 1000;

/// The property store: at most one record per HRX element identifier, and the first one stored
/// for an identifier stays (Insert refuses a second, Store keeps the first). The table owns the
/// records it holds: ApplyDelete deletes them all, and so does the destructor for those still
/// in; Remove hands one back to the caller.
class QORHashTabQORPartImportedProperty : public QORHashTab<QORPartImportedProperty> {
public:
  /// An empty table with QORHTAB_ComputeKeyResult and QORHTAB_CompareResult, sized for size
  /// records.
  explicit QORHashTabQORPartImportedProperty(int size = QORPartImportedPropertyTableSize);
  /// Deletes the records still in the table.
  ~QORHashTabQORPartImportedProperty();

  /// The record of hrxId, or null (a KeyLocate with a key record of that identifier).
  QORPartImportedProperty* Locate(QORULONG32 hrxId) const;
  /// Stores a new record of hrxId and inputProperty unless the identifier has one: S_OK when
  /// stored; S_FALSE when a record was already there (it is kept unchanged, the property is not
  /// referenced); E_OUTOFMEMORY when the record cannot be made or inserted.
  HRESULT Store(QORULONG32 hrxId, QORBaseUnknown* inputProperty);
};
