// Name of the error class that tells the creation roads which caught errors to absorb.
#pragma once

#include "PaxdrelExport.h"

class QORMetaClass;

/// The module never makes such an error: only its class record and name exist, and a caught
/// error whose IsAKindOf answers true for ClassName() is absorbed by the import roads.
class PAXDREL_EXPORT QORPartError_UnusedEntity {
public:
  /// Class record: "QORPartError_UnusedEntity", kind 1, base QORResourceError, late type
  /// "QORNull", framework "Dravonel"; made on the first call.
  static QORMetaClass* MetaObject();
  /// "QORPartError_UnusedEntity"; makes the class record on the first call.
  static const char* ClassName();
  QORPartError_UnusedEntity() = delete;
};
