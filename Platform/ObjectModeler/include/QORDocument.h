// A document of the host, as handed to exchange documents: its storage name.
#pragma once

#include "QORBaseUnknown.h"
#include "QORUnicodeString.h"

class QORDocument : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORDocument)
public:
  explicit QORDocument(const QORUnicodeString& storageName = QORUnicodeString());
  ~QORDocument() override;
  /// File name under which the document is stored (may be empty).
  QORUnicodeString StorageName() const { return _storageName; }

private:
  QORUnicodeString _storageName;
};
