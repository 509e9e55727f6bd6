// The module's registration table and its one static initialiser.
#include "QORPartRegistry.h"

#include "QORAttrForFarlixVisu.h"
#include "QORAttrForFarlixVisuAppliExt.h"
#include "QORIExportSetProperty.h"
#include "QORIHRXDomainBinder.h"
#include "QORMetaClass.h"
#include "QORPartImportedElement.h"
#include "QORPartSettings.h"
#include "QORVRAXInterface.h"

#include <string>

namespace {
bool gLoadTimeWorkDone = false;
} // namespace

// Rows in the order of the registration table (the domain binder, the VRAX document, the exported
// classes, the importers); each class adds its row here when it exists.
const std::vector<QORPartRegistrationRow>& QORPartRegistry::Rows() {
  static const std::vector<QORPartRegistrationRow> rows = {
      {"QORAttrForFarlixVisuAppliExt",
       &QORAttrForFarlixVisuAppliExt::MetaObject,
       {{&QORIHRXDomainBinder::MetaObject,
         &CreateTIEQORIHRXDomainBinderQORAttrForFarlixVisuAppliExt}}},
      {"QORVRAXInterface",
       &QORVRAXInterface::MetaObject,
       {{&QORIExchangeBoundaryRepresentation::MetaObject,
         &CreateTIEQORIExchangeBoundaryRepresentationQORVRAXInterface},
        {&QORIExchangeInputDocument::MetaObject,
         &CreateTIEQORIExchangeInputDocumentQORVRAXInterface},
        {&QORIExchangeInterface::MetaObject, &CreateTIEQORIExchangeInterfaceQORVRAXInterface},
        {&QORIExchangeOutputDocument::MetaObject,
         &CreateTIEQORIExchangeOutputDocumentQORVRAXInterface},
        {&QORIExchangeRepresentation::MetaObject,
         &CreateTIEQORIExchangeRepresentationQORVRAXInterface}}},
      {"QORPartImportedElement",
       &QORPartImportedElement::MetaObject,
       {{&QORIExchangeElement::MetaObject, &CreateTIEQORIExchangeElementQORPartImportedElement},
        {&QORILinkToImportedXGMElement::MetaObject,
         &CreateTIEQORILinkToImportedXGMElementQORPartImportedElement}}},
  };
  return rows;
}

void QORPartRegistry::RunLoadTimeWork() {
  if (gLoadTimeWorkDone)
    return;
  gLoadTimeWorkDone = true;
  // The standard library's locale facets need no clean-up registration when a shared object is
  // unloaded on this platform.

  // The visualisation attribute is registered with the modeler once, after its base attribute.
  QORAttrForFarlixVisu::QORHRXAttrIdSecureInit();

  // The domain binder's row comes first; the module's own interface identifier, with its record,
  // is entered right after it and before the other classes' rows.
  bool ownInterfaceEntered = false;
  for (const QORPartRegistrationRow& row : Rows()) {
    if (!ownInterfaceEntered && std::string(row.className) != "QORAttrForFarlixVisuAppliExt") {
      QORIExportSetProperty::MetaObject();
      ownInterfaceEntered = true;
    }
    QORMetaClass* classMeta = row.classMeta();
    for (const QORPartRegisteredInterface& entry : row.interfaces)
      QORFillDictionary(classMeta, entry.interfaceMeta(), entry.creator, nullptr, 1);
  }
  if (!ownInterfaceEntered)
    QORIExportSetProperty::MetaObject();

  // The settings read nothing the registration made; they come last so that a class's row and
  // its settings are both in place before any of its code runs.
  QORPartSettings::LoadAtModuleLoad();
}

bool QORPartRegistry::HasRun() { return gLoadTimeWorkDone; }

namespace {
// The module's only static initialiser: everything load-time runs from here, in one known order.
// On Windows the module's entry point also switches the thread attach and detach notices off; a
// shared object on Linux receives no such notices, so there is nothing to switch here.
struct ModuleLoad {
  ModuleLoad() { QORPartRegistry::RunLoadTimeWork(); }
} gModuleLoad;
} // namespace

/// Marker the host looks for to recognise the module.
extern "C" PAXDREL_EXPORT const int KORVANE_LUMETRI_ZUL2_INTERNAL_Paxdrel = 1;

/// For the host's info command: hands each load-time setting in force to sink as one line
/// ("name (reader) = value"), then each setting read while running ("name (read when used)").
/// Returns the number of lines; a null sink hands nothing and returns 0.
extern "C" PAXDREL_EXPORT int PaxdrelDescribeSettings(void (*sink)(const char* line, void* user),
                                                      void* user) {
  if (!sink)
    return 0;
  int lines = 0;
  for (int row = 0; row < QORPartSettings::RowCount(); ++row, ++lines)
    sink(QORPartSettings::DescribeRow(row).ConvertToChar(), user);
  for (const char* const* name = QORPartSettings::RunTimeSettingNames(); *name; ++name, ++lines)
    sink((QORUnicodeString(*name) + " (read when used)").ConvertToChar(), user);
  return lines;
}
