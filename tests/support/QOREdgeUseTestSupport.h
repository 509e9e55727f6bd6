// Helpers of the edge and edge-use importer tests: a document engine whose dispatcher is the
// import factory table with test overrides, and the p-line importer counting its conversions.
#pragma once

#include "QORExchangeInterfaceIds.h"
#include "QORIExchangeElement.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedPLine.h"

#include <functional>
#include <map>
#include <vector>

namespace paxdrel_edge_test {

/// The module's p-line importer, counting its CreateInBrastin calls (so that a test sees whether
/// the p-curve road ran).
class QORCountingPLineImporter : public QORPartImportedPLine {
public:
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  static int calls;
};

/// A factory of an importer handed out by the test document.
using ImporterFactory = std::function<QORIExchangeElement_var()>;

/// The test document engine whose CreateOutputElement(IID) answers an override when one is set
/// for the identifier, else the import factory table's row (null for a row without factory).
/// It also keeps every KO geometry it is handed when koOn is set.
class QOREdgeUseTestDocument : public paxdrel_import_test::QORImportTestDocument {
public:
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override;
  unsigned char CanCreateConstrGeomInBodyKO() override { return koOn ? 1 : 0; }
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                           int first, int second, int third, int fourth,
                                           KOElemType koType, QORBaseUnknown* importer,
                                           QORUnicodeString* name, unsigned char flag1,
                                           unsigned char flag2) override;

  std::vector<std::pair<const IID*, ImporterFactory>> overrides;
  bool koOn = false;
  /// KO bodies handed over (non-null ones), in order.
  std::vector<QORBaseUnknown_var> koBodies;
};

/// A new test document (one reference in handle).
struct EdgeUseDocument {
  EdgeUseDocument();
  QOREdgeUseTestDocument* engine = nullptr;
  QORIExchangeInterface_var handle;
};

/// A new importer of class Importer as the only reference of an element handle.
template <class Importer>
QORIExchangeElement_var MakeTestImporter() {
  auto* importer = new Importer;
  QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  return handle;
}

} // namespace paxdrel_edge_test
