// Base of extension classes: an object attached to one object of its late type, answering the
// interfaces registered for it on that object's behalf.
#pragma once

#include "QORBaseUnknown.h"

/// An extension lives as long as the object it extends and shares its reference count. Its
/// queries, including a cast to the extended object's own interfaces, are answered by that
/// object; a cast to another exchange interface reaches the sibling extension that answers it.
class QORExtensionAdapter : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORExtensionAdapter)
public:
  QORExtensionAdapter();
  ~QORExtensionAdapter() override;

  /// The extended object, null when the extension is not attached. No reference is added.
  QORBaseUnknown* GetExtendedObject() const { return GetAttachedObject(); }
};
