// The module's registration table: every class's meta-class and dictionary entries, made when the
// host loads the module.
#pragma once

#include "PaxdrelExport.h"
#include "QORDictionary.h"

#include <vector>

class QORMetaClass;

/// One interface of a registered class and the creator of its TIE.
struct QORPartRegisteredInterface {
  QORMetaClass* (*interfaceMeta)();
  QORTieCreator creator;
};

/// One row of the table: a class and the interfaces it answers.
struct QORPartRegistrationRow {
  const char* className;
  QORMetaClass* (*classMeta)();
  std::vector<QORPartRegisteredInterface> interfaces;
};

class PAXDREL_EXPORT QORPartRegistry {
public:
  /// The rows of the classes the module has, in registration order (alphabetical by class name).
  static const std::vector<QORPartRegistrationRow>& Rows();
  /// The load-time work, in its fixed order: the interface identifier of QORIExportSetProperty,
  /// each row's meta-class and dictionary entries, then the load-time settings. Run once by the
  /// module's static initialiser; a second call does nothing.
  static void RunLoadTimeWork();
  /// Whether RunLoadTimeWork has run.
  static bool HasRun();
};
