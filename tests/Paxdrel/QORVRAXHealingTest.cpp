// Healing end to end: a VRAX output document heals the body handed to its datum feature, the
// healed faces keep the properties of the faces they came from, the check-up report tells what
// was found, and the file holds the healed body.
#include "QORVRAXTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORDefectiveShapes.h"
#include "QORDomain.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelShell.h"
#include "QORHRXChecker.h"
#include "QORHealing.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"
#include "QORTopologyKernel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Both tests hand the same shifted box to CreateDatumFeatureM2Y7 with healing switched on and
// differ in the datum type they ask for. The call replaces the body in the handle it is given, so
// each test compares that handle with the original pointer afterwards. The closed shell test also
// follows face properties, messages and the saved file; the surface test checks that no closing
// took place. Component registration, message level and healing options must all be set before the
// call.
class QORVRAXHealingTest : public QORVRAXTest {};

TEST_F(QORVRAXHealingTest, ShiftedBox_IsHealedClosedReportedAndWritten) {
  ASSERT_TRUE(QORHealingRegisterComponent());
  paxdrel_test::RegisterTestProperties();
  // Set before the import because the detail texts and report messages checked below are collected
  // in this sink while it runs.
  ASSERT_EQ(_sink.Sink().SetCurLevel(4), S_OK);
  QORVRAXHandle document = QORMakeVRAXDocument();
  ASSERT_EQ(document->InitializeAsOutput(_folder.File("part").c_str()), S_OK);
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
  ASSERT_NE(options, nullptr);
  options->SetXHealingMode(1);
  // The gaps reported below are 0.005, well within this tolerance of 0.05, so they can be healed.
  options->SetXHealingTolerance(0.05);

  QORGeoFactory_var container = document->GetGeometricContainer();
  QORBody* imported = QORMakeBodyFromShape(container.Ptr(), QORShiftedTopBoxShape());
  ASSERT_NE(imported, nullptr);
  // The face importers store each face's property under its tag.
  QORListPtrQORCell faces;
  ASSERT_EQ(imported->GetCells(2, faces), 6);
  std::vector<QORIExchangeProperty_var> properties;
  std::set<QORULONG32> oldTags;
  for (int i = 1; i <= faces.Size(); ++i) {
    // Faces 1 to 6 get the ids 501 to 506, so each id names its source face.
    properties.push_back(paxdrel_test::MakeProperty(500 + i));
    const unsigned int tag = faces[i]->GetPersistentTag();
    // The old tags are kept to show later that the healed faces carry new ones.
    oldTags.insert(tag);
    document->StoreProperty(tag, properties.back());
  }

  QORExchangeModel model;
  QORBaseUnknown_var body(imported);
  QORBaseUnknown_var input(model.Make<QORExchangeModelShell>().Ptr());
  // body is both input and result: it goes in holding the imported box and comes out holding the
  // healed body. The return value 1 is success.
  ASSERT_EQ(document->CreateDatumFeatureM2Y7(body, input, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, QORPartDatumType::kClosedShell,
                                             QORBaseUnknown_var(), 0, nullptr),
            1);

  // The healed body is the datum feature; its new faces answer their sources' properties.
  QORBody_var healed(body);
  ASSERT_TRUE(healed);
  EXPECT_NE(healed.Ptr(), imported);
  QORListPtrQORCell newFaces;
  ASSERT_EQ(healed->GetCells(2, newFaces), 6);
  std::set<int> ids;
  for (int i = 1; i <= newFaces.Size(); ++i) {
    // No old tag is reused, so the lookup below can succeed only if the properties were carried
    // over to the new tags.
    EXPECT_EQ(oldTags.count(newFaces[i]->GetPersistentTag()), 0u);
    QORIExchangeProperty_var property;
    document->GetPropertyFromHRXID(newFaces[i]->GetPersistentTag(), property);
    ASSERT_TRUE(property);
    int id = 0;
    property->GetId(&id);
    ids.insert(id);
  }
  // Six faces giving six different ids means that no property was lost or given to two faces; a
  // duplicate would leave the set with five.
  EXPECT_EQ(ids, (std::set<int>{501, 502, 503, 504, 505, 506}));

  const std::vector<std::string> texts = _sink.DetailTexts();
  int closedTexts = 0;
  for (const std::string& text : texts)
    closedTexts += text == "[7994] - Shell is closed " ? 1 : 0;
  EXPECT_EQ(closedTexts, 1);

  std::vector<std::string> report;
  std::vector<std::string> gaps;
  for (const QORExchangeMessage& message : _sink.Sink().GetMessages()) {
    const std::string key = message.key.Std();
    // rfind from position 0 can match only at the start, so this keeps just the keys with the
    // report's prefix.
    if (key.rfind("XHealingReport.", 0) != 0)
      continue;
    report.push_back(key);
    if (key == "XHealingReport.Info.ReportGapEdge")
      gaps.push_back(message.parameters.at(0).ToText().Std());
  }
  // The order counts as well: one opening warning, four pairs of gap edge and missing mapping,
  // then the gap total and the final result, 11 messages in all.
  const std::vector<std::string> expected = {
      "XHealingReport.Warning.InitBefore",  "XHealingReport.Info.ReportGapEdge",
      "XHealingReport.Info.NoMappingFound", "XHealingReport.Info.ReportGapEdge",
      "XHealingReport.Info.NoMappingFound", "XHealingReport.Info.ReportGapEdge",
      "XHealingReport.Info.NoMappingFound", "XHealingReport.Info.ReportGapEdge",
      "XHealingReport.Info.NoMappingFound", "XHealingReport.Info.NbGapEdgesBefore",
      "XHealingReport.Info.NoErrorAfter"};
  EXPECT_EQ(report, expected);
  EXPECT_EQ(gaps, std::vector<std::string>(4, "0.005"));

  // Both handles on the healed body are released before the document that holds it is closed.
  body = nullptr;
  healed = nullptr;
  ASSERT_EQ(document.document->Close(), S_OK);
  QORVRAXHandle read = QORMakeVRAXDocument();
  ASSERT_EQ(
      QORIExchangeInputDocument_var(read.Impl())->LoadInputFile(_folder.File("part.VRAX").c_str()),
      S_OK);
  QORGeoFactory_var loaded = read->GetGeometricContainer();
  std::vector<QORBody*> bodies;
  for (QORIHRXObject* object = loaded->Next(nullptr); object; object = loaded->Next(object))
    if (QORBody_var b{object})
      bodies.push_back(b.Ptr());
  // A single body shows that the unhealed box was not written beside the healed one.
  ASSERT_EQ(bodies.size(), 1u);
  ASSERT_EQ(bodies[0]->GetNumberOfDomains(), 1);
  // Dimension 2 together with IsClosed means a closed skin, not a volume.
  EXPECT_EQ(bodies[0]->GetDomain(1)->GetDimension(), 2);
  EXPECT_TRUE(bodies[0]->GetDomain(1)->IsClosed());
  QORListPtrQORCell loadedFaces;
  EXPECT_EQ(bodies[0]->GetCells(2, loadedFaces), 6);
  EXPECT_EQ(QORHRXChecker::Check(bodies[0]), 0);
}

} // namespace

namespace {

// Uses the same box and options as the closed shell test, but stores no face properties, as only
// the healing and the absence of closing are checked.
TEST_F(QORVRAXHealingTest, SurfaceBody_IsHealedButNeverClosed) {
  ASSERT_TRUE(QORHealingRegisterComponent());
  ASSERT_EQ(_sink.Sink().SetCurLevel(4), S_OK);
  QORVRAXHandle document = QORMakeVRAXDocument();
  ASSERT_EQ(document->InitializeAsOutput(_folder.File("part").c_str()), S_OK);
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
  ASSERT_NE(options, nullptr);
  options->SetXHealingMode(1);
  options->SetXHealingTolerance(0.05);
  QORGeoFactory_var container = document->GetGeometricContainer();
  QORBody* imported = QORMakeBodyFromShape(container.Ptr(), QORShiftedTopBoxShape());
  QORBaseUnknown_var body(imported);
  QORExchangeModel model;
  QORBaseUnknown_var input(model.Make<QORExchangeModelShell>().Ptr());
  // kSurface is the one argument that differs in kind from the closed shell test; it must keep the
  // healed result from being closed.
  ASSERT_EQ(document->CreateDatumFeatureM2Y7(body, input, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, QORPartDatumType::kSurface,
                                             QORBaseUnknown_var(), 0, nullptr),
            1);
  QORBody_var healed(body);
  ASSERT_TRUE(healed);
  EXPECT_NE(healed.Ptr(), imported);
  EXPECT_EQ(healed->GetDimension(), 2) << "healed, not closed into a volume";
  // None of these message numbers may start a detail text; 7994 is the "Shell is closed" text that
  // the closed shell test expects exactly once.
  for (const std::string& text : _sink.DetailTexts()) {
    EXPECT_NE(text.rfind("[7989]", 0), 0u);
    EXPECT_NE(text.rfind("[7994]", 0), 0u);
    EXPECT_NE(text.rfind("[7993]", 0), 0u);
  }
  body = nullptr;
  healed = nullptr;
}

} // namespace
