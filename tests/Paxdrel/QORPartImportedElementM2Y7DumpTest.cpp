// The M2 road's dump causes: what the road adds to the current face record while the dump is on,
// and the file a failing element leaves in the folder QORReport names.
#include "QORPartImportedElementTestSupport.h"

#include "QORDXM2Shell.h"
#include "QORPartFaceSpy.h"
#include "QORVRAXTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace paxdrel_import_test;

namespace {

// Fixture that resets the dump state before and after each test, because that state belongs to the
// process and not to the fixture. DumpOff_NothingIsAdded depends on it: that test never calls
// StartDump and needs the dump to be off.
class M2RoadDumpTest : public ImportTest {
protected:
  M2RoadDumpTest() { QORDXHRXInfoResetForTest(); }
  ~M2RoadDumpTest() override {
    QORPartFaceSpy::Free(_record);
    QORDXHRXInfoResetForTest();
  }

  /// The dump at level, its files in the test's folder.
  void StartDump(const char* level) {
    // The variables are defined only until StartDump returns, so QORDXHRXInfoInit has to be called
    // inside this scope to see them. The base name of its path, part, comes back in the dump file
    // name part_34.dgc.
    ScopedEnvironment environment({{"DXDUMPHRX", level}, {"QORReport", _folder.Path().c_str()}});
    QORDXHRXInfoInit("/input/model/part.QORPart");
  }
  /// Runs a fresh importer on a face input with its own current face record.
  void RunWithRecord(void (*configure)(QORTestM2Importer&), long identifier = 21) {
    // The record of the previous run goes first, so the causes read after a run come from that run
    // alone. The new record must exist before Create, which adds the causes to it.
    QORPartFaceSpy::Free(_record);
    _record = QORPartFaceSpy::NewForFace(identifier);
    QORIExchangeElement_var element = ElementHandle(_importer);
    configure(*_importer);
    QORBaseUnknown_var input = FaceInput();
    element->Create(input, _document->handle);
  }

  QORTempFolder _folder;
  // Filled by ElementHandle. The handle in RunWithRecord is local to that call, so the importer is
  // configured inside it and the tests read only _record afterwards.
  QORTestM2Importer* _importer = nullptr;
  QORPartFaceSpy* _record = nullptr;
};

TEST_F(M2RoadDumpTest, Causes_FollowTheRoad) {
  StartDump("1");
  struct Row {
    const char* name;
    void (*configure)(QORTestM2Importer&);
    std::vector<int> causes;
  };
  // Cause 10 stands for a missing M2 object and 11 for a missing body. In the row {10, 11, 10} the
  // first object is missing, the road then finds no body, and the alternative gives no object
  // either. Without kTryAlternate the road stops at the first 10.
  const Row rows[] = {
      {"transferred", [](QORTestM2Importer&) {}, {}},
      {"no M2 object", [](QORTestM2Importer& i) { i.first = FaceKind::None; }, {10}},
      {"no M2 object, no alternative either",
       [](QORTestM2Importer& i) {
         i.first = FaceKind::None;
         i.errorAnswer = QORPartImportedElement::kTryAlternate;
       },
       {10, 11, 10}},
      {"body discarded", [](QORTestM2Importer& i) { i.ForceKO(); }, {11}},
      {"body discarded, alternative transferred",
       [](QORTestM2Importer& i) {
         // Only the first body is discarded, which adds 11 once; the alternative's body is kept
         // and adds nothing.
         i.ForceKO();
         i.errorAnswer = QORPartImportedElement::kTryAlternate;
         i.alternate = FaceKind::Square;
       },
       {11}},
      {"no body, alternative without body either",
       [](QORTestM2Importer& i) {
         // An open loop still gives an M2 object, so 10 never appears; each of the two transfers
         // ends without a body and adds its own 11.
         i.first = FaceKind::OpenLoop;
         i.errorAnswer = QORPartImportedElement::kTryAlternate;
         i.alternate = FaceKind::OpenLoop;
       },
       {11, 11}},
  };
  for (const Row& row : rows) {
    RunWithRecord(row.configure);
    // Whole vectors are compared, so the order and the repeats of the causes count too.
    EXPECT_EQ(_record->GetCauses(), row.causes) << row.name;
  }
}

// Calls the analysis directly on a shell of two faces, one good and one too thin, to reach a case
// the single face of RunWithRecord cannot give: a body exists, but the importer's own face is not
// in it.
TEST_F(M2RoadDumpTest, OwnFaceIncomplete_AddsItsCause) {
  StartDump("1");
  _record = QORPartFaceSpy::NewForFace(22);
  QORIExchangeElement_var element = ElementHandle(_importer);
  QORBaseUnknown_var input = FaceInput();
  _document->engine->NewDXM2Engine();
  QORDXM2Engine* engine = _document->engine->GetDXM2Engine();
  QORGeoFactory* container = _document->engine->Container();
  auto* shell = new QORDXM2Shell(engine, 1);
  QORDXM2Face* square = MakeM2Face(FaceKind::Square, engine, container, 21, _importer->patches);
  QORDXM2Face* sliver = MakeM2Face(FaceKind::Sliver, engine, container, 22, _importer->patches);
  shell->AddFace(square, 1);
  shell->AddFace(sliver, 1);
  QORBody* body = engine->Transfer(shell);
  ASSERT_NE(body, nullptr);

  // The square has to come first. Its analysis leaves the body in place and the record empty, so
  // the 23 found later can only come from the sliver.
  _importer->SetM2Object(square); // transferred: nothing to add
  _importer->AnalyseResultTrsfM2Y7(engine, body, input, _document->handle);
  EXPECT_TRUE(_record->GetCauses().empty());
  _importer->SetM2Object(sliver); // the engine could not make it
  _importer->AnalyseResultTrsfM2Y7(engine, body, input, _document->handle);
  EXPECT_EQ(_record->GetCauses(), std::vector<int>{23});
  EXPECT_EQ(_record->GetFailureOrigin(), QORPartFaceSpy::kOriginM2);
  // The importer lets go of the face before the engine that made it is deleted.
  _importer->SetM2Object(nullptr);
  _document->engine->DeleteEngine();
}

TEST_F(M2RoadDumpTest, DumpOff_NothingIsAdded) {
  // The same importer setup gives cause 10 in Causes_FollowTheRoad, so an empty list here is due
  // to the dump being off.
  RunWithRecord([](QORTestM2Importer& i) { i.first = FaceKind::None; });
  EXPECT_TRUE(_record->GetCauses().empty());
}

TEST_F(M2RoadDumpTest, NoM2Object_LeavesTheFaceFileInTheReportFolder) {
  StartDump("1");
  RunWithRecord([](QORTestM2Importer& i) { i.first = FaceKind::None; }, 34);
  // The file is written by this call. Its name joins the input's base name and the record's
  // identifier, 34. The expected text gives the origin as unknown, unlike cause 23, which sets
  // kOriginM2.
  QORPartFaceSpy::Dump(_record, 0);

  const std::string path = _folder.File("part_34.dgc");
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\n*** Diagnostic ***\n<M2Y7> Echec de la creation M2Y7\n\n"
                            ">>> Origine supposee de l'echec: inconnue\n"),
            std::string::npos)
      << text.str();
}

} // namespace
