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
  /// The rows of the classes the module has, in the table's order, which is the registration
  /// order: the domain binder QORAttrForFarlixVisuAppliExt, the VRAX document QORVRAXInterface,
  /// the exported classes, then the importer base QORPartImportedElement. Not alphabetical: a
  /// new class goes in its group's place.
  static const std::vector<QORPartRegistrationRow>& Rows();
  /// The load-time work, in its fixed order: the visualisation attribute's registration with the
  /// modeler, the domain binder's row, the interface identifier of QORIExportSetProperty, the
  /// meta-class and dictionary entries of every other row in the table's order, then the
  /// load-time settings. Run once by the module's static initialiser; a second call does nothing.
  static void RunLoadTimeWork();
  /// Whether RunLoadTimeWork has run.
  static bool HasRun();
};
