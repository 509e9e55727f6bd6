// Helpers of the edge and edge-use importer tests.
#include "QOREdgeUseTestSupport.h"

#include "QORPartImportFactoryTable.h"
#include "QORPartInterface.h"

namespace paxdrel_edge_test {

// Implements a test document engine that chooses importers and records the KO bodies it receives,
// plus a p-line importer that counts its conversions before passing them to the real one. The
// counter is static and nothing here resets it, so it adds up across importers and tests.
int QORCountingPLineImporter::calls = 0;

QORListValQORBaseUnknown_var*
QORCountingPLineImporter::CreateInBrastin(QORBaseUnknown_var& input,
                                          QORPartInterface* documentEngine) {
  ++calls;
  return QORPartImportedPLine::CreateInBrastin(input, documentEngine);
}

QORIExchangeElement_var QOREdgeUseTestDocument::CreateOutputElement(const _GUID& interfaceId) {
  // Overrides are searched first, in insertion order, so the earliest entry for an identifier
  // wins.
  for (const auto& entry : overrides)
    if (*entry.first == interfaceId)
      return entry.second();
  const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
  // A matching row without a factory ends the search with a null handle, just like an unknown
  // identifier.
  for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i)
    if (*rows[i].interfaceId == interfaceId)
      return rows[i].factory ? rows[i].factory() : QORIExchangeElement_var();
  return QORIExchangeElement_var();
}

QORBaseUnknown* QOREdgeUseTestDocument::CreateDatumFeatureGeomKo(QORBaseUnknown_var& body,
                                                                 QORBaseUnknown_var&, int, int, int,
                                                                 int, KOElemType, QORBaseUnknown*,
                                                                 QORUnicodeString*, unsigned char,
                                                                 unsigned char) {
  if (body)
    koBodies.push_back(body);
  return nullptr;
}

EdgeUseDocument::EdgeUseDocument() {
  paxdrel_import_test::RegisterImportTestClasses();
  engine = new QOREdgeUseTestDocument;
  handle = QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(engine));
  // Drops the creation reference, leaving the handle as owner; the raw engine pointer is valid
  // only while a reference remains.
  engine->Release();
}

} // namespace paxdrel_edge_test
