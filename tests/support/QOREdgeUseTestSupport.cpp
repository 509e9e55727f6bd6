// Helpers of the edge and edge-use importer tests.
#include "QOREdgeUseTestSupport.h"

#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangePCurve.h"
#include "QORPLine.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORSurParam.h"

namespace paxdrel_edge_test {

int QORTestPLineImporter::calls = 0;

QORListValQORBaseUnknown_var*
QORTestPLineImporter::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  ++calls;
  QORIExchangePCurve_var pcurve(input);
  QORPartImportedSurface* support = GetSurfaceSupport();
  if (!pcurve || !documentEngine || !support)
    return nullptr;
  QORListPtrQORSurface patches;
  int nbU = 0;
  int nbV = 0;
  support->GetC2Surfaces(patches, nbU, nbV);
  double ends[4] = {0, 0, 0, 0};
  if (patches.Size() == 0 || !patches[1] || FAILED(pcurve->GetEndPoints(ends, ends + 2))) {
    PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
    return nullptr;
  }
  double mapped[4] = {0, 0, 0, 0};
  support->GetNewParams(2, mapped, ends);
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  QORPLine* line = container->CreatePLine(QORSurParam(mapped[0], mapped[1]),
                                          QORSurParam(mapped[2], mapped[3]), patches[1]);
  auto* list = new QORListValQORBaseUnknown_var;
  list->Append(QORBaseUnknown_var(line));
  PutResult(input.Ptr(), nullptr, QORPartStatus::kCreated);
  return list;
}

QORIExchangeElement_var QOREdgeUseTestDocument::CreateOutputElement(const _GUID& interfaceId) {
  for (const auto& entry : overrides)
    if (*entry.first == interfaceId)
      return entry.second();
  const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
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
  engine->Release();
}

} // namespace paxdrel_edge_test
