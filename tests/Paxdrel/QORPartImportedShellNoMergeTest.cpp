// The shell importer with QORDXNoM2Y7Merge, read once per process: no shell transfer is tried, so
// every face is a face the transfer lost, and without recovery the shell gives no body.
#include "QORPartImportedElementTestSupport.h"
#include "QORVRAXTestSupport.h"

#include "QORBody.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelShell.h"
#include "QORPartImportedShell.h"
#include "QORPartSettings.h"
#include "QORReport.h"

using namespace paxdrel_import_test;

TEST_F(ImportTest, NoM2Y7Merge_CubeIsNotTransferredAndGivesNoBody) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedShell.QORDXNoM2Y7Merge, 1)
      << "run with QORDXNoM2Y7Merge=1";
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  QORBaseUnknown_var input(cube.Ptr());
  QORTempFolder folder;
  QORVRAXHandle document = QORMakeVRAXDocument();
  ASSERT_EQ(document.document->InitializeAsOutput(QORUnicodeString(folder.File("cube"))), S_OK);
  auto* shell = new QORPartImportedShell;
  QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(shell));
  shell->Release();
  shell->Create(input, document.document);

  EXPECT_EQ(shell->GetNbFacesAdded(), 6) << "the M2 shell was made";
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceNotCreatedFirstTry"), 6);
  EXPECT_EQ(Count("QORPartImportedShell.Warning.CreateM2Y7"), 1);
  QORListValQORBaseUnknown_var* elements = document->GetListOfElements();
  int bodies = 0;
  for (int i = 1; elements && i <= elements->Size(); ++i)
    bodies += QORBody_var((*elements)[i]) ? 1 : 0;
  EXPECT_EQ(bodies, 0);
  std::vector<int> statuses;
  for (const QORReportEntry& entry : _report->Report().GetEntries())
    if (entry.kind == QORReportEntryKind::ElementStatus && entry.property &&
        entry.property->GetImpl() == input->GetImpl())
      statuses.push_back(entry.status);
  EXPECT_EQ(statuses, std::vector<int>{-1});
}
