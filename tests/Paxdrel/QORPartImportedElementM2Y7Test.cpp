// The road through the M2 engine, end to end: test importers make planar M2 faces with the real
// engine, the transfer makes bodies in the test document's root container, and the outcome is
// read from the datum features, the recording sink, the report and the result table.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORDXExchangeOptions.h"
#include "QORDXGvp.h"
#include "QORDXM2Edge.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Shell.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeModelElement.h"
#include "QORExchangeResultTable.h"
#include "QORHRXChecker.h"
#include "QORMathBox.h"
#include "QORMathPlane.h"
#include "QORMathTransformation.h"
#include "QORPLine.h"
#include "QORPartError.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPlane.h"
#include "QORTopologyKernel.h"
#include "QORTraceCapture.h"
#include <algorithm>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <memory>
#include <string>

using namespace paxdrel_import_test;

namespace {

// Message keys as the sink records them. Several tests compare the complete list from Keys(), so
// the order in which the road sends them is part of what is checked: a plain success gives
// kElemProcessing, kTransfer, kGvp.
const char* const kElemProcessing = "QORPartImportedElement.Info.ElemProcessing";
const char* const kTransfer = "QORPartImportedElement.Info.R2I7Duduvo";
const char* const kEngineError = "QORPartImportedElement.Warning.ErreurTrsfM2Y7";
const char* const kTransferKO = "QORPartImportedElement.Warning.TransfKO";
const char* const kM2Y7KO = "QORPartImportedElement.Error.M2Y7KO";
const char* const kCreate = "QORPartImportedElement.Error.Create";
const char* const kGvp = "QORPartImportedElement.Info.GVPEntity";
const char* const kNotCreated = "QORPartImportedElement.Warning.CreatM2Y7";

// Sets QORDXInvalidM2Y7 and reads the settings again; the former value comes back after.
class ScopedInvalidSetting {
public:
  // Defining the variable is not enough, because the settings are kept once loaded; the reload
  // makes the new value count. It runs in the constructor body, after the member has set the
  // environment.
  explicit ScopedInvalidSetting(const char* value)
      : _environment(std::make_unique<ScopedEnvironment>(
            std::initializer_list<std::pair<const char*, const char*>>{
                {"QORDXInvalidM2Y7", value}})) {
    QORPartSettings::ReloadForTest();
  }
  ~ScopedInvalidSetting() {
    // The environment must be put back before the reload. In the other order the settings would
    // read the test's value once more and carry it into the following tests.
    _environment.reset();
    QORPartSettings::ReloadForTest();
  }

private:
  // Held by pointer so that the destructor can end it early, ahead of the reload, instead of
  // waiting for the members to be destroyed.
  std::unique_ptr<ScopedEnvironment> _environment;
};

class M2RoadTest : public ImportTest {
protected:
  // The last geometric properties outlive a test. Without this reset, the area left by an earlier
  // test would break the S_FALSE expected in NothingToComputeOnTheGeometry_ReportedButNotComposed.
  M2RoadTest() { QORDXGvp::ResetLastGeometricProperties(); }

  // A fresh importer behind its handle.
  QORIExchangeElement_var NewImporter() { return ElementHandle(_importer); }
  // Create through the element handle, as a translator calls it.
  QORBaseUnknown_var Run(QORIExchangeElement_var& element, QORBaseUnknown_var& input) {
    return element->Create(input, _document->handle);
  }
  // The list grows through a whole test and nothing here clears it between rows. Loops over
  // failing rows can therefore expect it to stay empty, while a loop that makes several features
  // has to look at the last call.
  const std::vector<DatumCall>& Calls() const { return _document->engine->calls; }

  // The importer of the latest NewImporter call, used to configure it and read its counters, which
  // the interface handle does not offer. Use it only while the test still holds that handle.
  QORTestM2Importer* _importer = nullptr;
};

// Counts the cells of dimension 2. A null body counts as 0, so a missing body fails the comparison
// instead of crashing the test.
int FaceCount(const QORBody* body) {
  QORListPtrQORCell faces;
  return body ? body->GetCells(2, faces) : 0;
}

} // namespace

// The reference case: with nothing configured, the importer makes a unit square, the transfer
// gives one face, and the area 1.0 reaches the importer, the report and the last geometric
// properties.
TEST_F(M2RoadTest, SquareFace_BecomesASurfaceFeatureWithItsArea) {
  ScopedOptions options;
  QORIExchangeElement_var element = NewImporter();
  QORBaseUnknown_var input = FaceInput();
  EXPECT_FALSE(Run(element, input));

  ASSERT_EQ(Calls().size(), 1u);
  const DatumCall& call = Calls()[0];
  EXPECT_TRUE(call.m2Y7);
  EXPECT_EQ(call.type, QORPartDatumType::kSurface);
  EXPECT_EQ(call.importer, _importer);
  EXPECT_EQ(call.input.Ptr(), input.Ptr());
  QORBody_var body(call.body);
  ASSERT_TRUE(body);
  EXPECT_EQ(FaceCount(body), 1);
  EXPECT_NEAR(_importer->Area(), 1.0, 1e-9);

  EXPECT_EQ(Keys(), (std::vector<std::string>{kElemProcessing, kTransfer, kGvp}));
  EXPECT_EQ(LastParameter(kGvp), "1");
  // ErrorHandling reports the datum feature's answer.
  EXPECT_EQ(_report->Statuses(), std::vector<int>{QORPartStatus::kCreated});
  EXPECT_EQ(_report->GeometricValues(), (std::vector<std::pair<int, double>>{{1, 1.0}}));
  double volume = 0, area = 0, length = 0, centroid[3];
  EXPECT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid), S_OK);
  EXPECT_NEAR(area, 1.0, 1e-9);
  // One pass through the road cleans up once. The tests that try an alternative or leave by an
  // exception count 2. KO geometry is fetched only on some failures, hence 0 here.
  EXPECT_EQ(_importer->cleanerCalls, 1);
  EXPECT_EQ(_importer->retrieveCalls, 0);
}

TEST_F(M2RoadTest, ValidationPropertiesOff_FeatureWithoutMeasure) {
  ScopedOptions options;
  QORIExchangeElement_var element = NewImporter();
  // Only the measuring is switched off: the feature is still made, but both the kGvp message and
  // the report value disappear.
  _importer->NoValidationProperties();
  QORBaseUnknown_var input = FaceInput();
  Run(element, input);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Count(kGvp), 0);
  EXPECT_TRUE(_report->GeometricValues().empty());
}

TEST_F(M2RoadTest, NothingToComputeOnTheGeometry_ReportedButNotComposed) {
  ScopedOptions options;
  QORIExchangeElement_var element = NewImporter();
  // With false, the area is still measured and reported, but the last geometric properties are not
  // filled in, so the getter answers S_FALSE instead of S_OK.
  QORBaseUnknown_var input = FaceInput(false);
  Run(element, input);
  EXPECT_EQ(Count(kGvp), 1);
  EXPECT_EQ(_report->GeometricValues().size(), 1u);
  double volume = 0, area = 0, length = 0, centroid[3];
  EXPECT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid), S_FALSE);
}

TEST_F(M2RoadTest, EntryMessage_FollowsThePropertyType) {
  struct Row {
    const char* type;
    const char* key;
  };
  const Row rows[] = {{"300", "QORPartImportedElement.Info.JoinProcessing"},
                      {"144", kElemProcessing},
                      {nullptr, "QORPartImportedElement.Info.NewElemProcessing"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    _sink->Clear();
    QORIExchangeElement_var element = NewImporter();
    // With no M2 object the road ends early. Only the first key matters here, and it is sent
    // before the object is asked for.
    _importer->first = FaceKind::None;
    QORBaseUnknown_var input;
    if (row.type) {
      input = FaceInput();
      dynamic_cast<QORExchangeModelElement*>(input.Ptr())->SetTypeText(row.type);
    } else {
      // A bare QORBaseUnknown is not a model element, so it has no type text to read; this is the
      // row that leads to NewElemProcessing.
      input = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
    }
    Run(element, input);
    ASSERT_FALSE(Keys().empty());
    EXPECT_EQ(Keys().front(), row.key);
  }
}

TEST_F(M2RoadTest, NullDocument_NothingHappens) {
  QORIExchangeElement_var element = NewImporter();
  QORBaseUnknown_var input = FaceInput();
  QORIExchangeInterface_var none;
  // The null document is noticed before anything else: CreateM2Y7 is not called and not even the
  // entry message is sent.
  EXPECT_FALSE(element->Create(input, none));
  EXPECT_EQ(_importer->createCalls, 0);
  EXPECT_TRUE(Keys().empty());
}

namespace {
// One engine failure under one value of QORDXInvalidM2Y7. engineKey only labels the row in the
// trace; the diagnostic text itself is checked for not being empty.
struct EngineErrorRow {
  FaceKind kind;
  const char* setting;
  const char* engineKey;
  int status; // the element status the engine error leaves
  const char* finalKey;
};
} // namespace

TEST_F(M2RoadTest, EngineErrors_SetTheElementStatus) {
  // The setting decides which loop errors make the element invalid. An open loop leaves status 0
  // at "0" and kInvalid at "1"; crossing loops still leave 0 at "1" and need "2". The thin face is
  // degenerate at both values tried. Status 0 ends with the general key kCreate.
  const EngineErrorRow rows[] = {
      {FaceKind::Sliver, "0", "ThinFaceERR_414", QORPartStatus::kDegenerate,
       "QORPartImported.Error.EntityDegener"},
      {FaceKind::Sliver, "2", "ThinFaceERR_414", QORPartStatus::kDegenerate,
       "QORPartImported.Error.EntityDegener"},
      {FaceKind::OpenLoop, "0", "InvalidDomainERR_410", 0, kCreate},
      {FaceKind::OpenLoop, "1", "InvalidDomainERR_410", QORPartStatus::kInvalid,
       "QORPartImportedElement.Error.Invalid"},
      {FaceKind::CrossingHole, "1", "IntersectingLoopsERR_412", 0, kCreate},
      {FaceKind::CrossingHole, "2", "IntersectingLoopsERR_412", QORPartStatus::kInvalid,
       "QORPartImportedElement.Error.Invalid"},
  };
  for (const EngineErrorRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.engineKey << " with QORDXInvalidM2Y7=" << row.setting);
    ScopedInvalidSetting setting(row.setting);
    _sink->Clear();
    // Drops the status recorded by the previous row, which would otherwise still be in the result
    // table when this row reads or sets its own.
    RemoveResults();
    QORIExchangeElement_var element = NewImporter();
    _importer->first = row.kind;
    QORBaseUnknown_var input = FaceInput();
    Run(element, input);

    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), row.status);
    EXPECT_EQ(Count(kEngineError), 1);
    EXPECT_FALSE(LastParameter(kEngineError).empty()) << "the engine's diagnostic text";
    EXPECT_EQ(Count(kTransferKO), 1);
    EXPECT_EQ(Keys().back(), row.finalKey);
    // A degenerate element gets no KO geometry and no transfer failure message.
    const bool degenerate = row.status == QORPartStatus::kDegenerate;
    EXPECT_EQ(Count(kM2Y7KO), degenerate ? 0 : 1);
    EXPECT_EQ(_importer->retrieveCalls, degenerate ? 0 : 1);
    // No row asks for kTryAlternate, so the road ends with the first failure.
    EXPECT_EQ(_importer->alternateCalls, 0);
  }
}

// A status already in the result table before Create decides the outcome: ErrorHandling receives
// it once, and the final key and the fetching of KO geometry follow from it. An unsupported
// element gets no KO geometry, an invalid one does. The transfer is never reached, so neither
// kTransfer nor kTransferKO appears.
TEST_F(M2RoadTest, NoM2Object_KeyOfTheRecordedStatus) {
  struct Row {
    int status;
    const char* key;
    int retrieveCalls;
  };
  const Row rows[] = {
      {QORPartStatus::kNotSupported, "QORPartImportedElement.Error.EntityNotSupported", 0},
      {QORPartStatus::kInvalid, "QORPartImportedElement.Error.Invalid", 1},
      {0, kCreate, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    _sink->Clear();
    RemoveResults();
    QORIExchangeElement_var element = NewImporter();
    _importer->first = FaceKind::None;
    QORBaseUnknown_var input = FaceInput();
    // For status 0 nothing is put in the table at all; an element without an entry is handled as
    // status 0.
    if (row.status)
      PutResult(input.Ptr(), nullptr, row.status);
    Run(element, input);
    EXPECT_EQ(_importer->errorStatuses, std::vector<int>{row.status});
    std::vector<std::string> expected{kElemProcessing};
    if (row.status == 0) // ErrorHandling's warning for an element that was not created
      expected.push_back(kNotCreated);
    expected.push_back(row.key);
    EXPECT_EQ(Keys(), expected);
    EXPECT_EQ(_importer->retrieveCalls, row.retrieveCalls);
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(M2RoadTest, NoM2ObjectAndAlternateAsked_AlternativeBodyBecomesTheFeature) {
  QORIExchangeElement_var element = NewImporter();
  _importer->first = FaceKind::None;
  _importer->alternate = FaceKind::Square;
  // ErrorHandling gives this answer at every call, the one after the successful feature included.
  // The road still tries the alternative only once, so alternateCalls stays at 1.
  _importer->errorAnswer = QORPartImportedElement::kTryAlternate;
  QORBaseUnknown_var input = FaceInput();
  Run(element, input);

  // ErrorHandling: after CreateM2Y7, after the missing body, after the datum feature.
  EXPECT_EQ(_importer->errorStatuses, (std::vector<int>{0, 0, QORPartStatus::kCreated}));
  EXPECT_EQ(Count(kTransferKO), 1);
  EXPECT_EQ(_importer->alternateCalls, 1);
  EXPECT_EQ(_importer->cleanerCalls, 2);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].type, QORPartDatumType::kSurface);
  EXPECT_TRUE(Calls()[0].body);
  EXPECT_EQ(Count(kTransfer), 1) << "only the alternative was transferred";
}

TEST_F(M2RoadTest, KOForcedFirstBody_AlternativeBodyIsNotDiscarded) {
  QORIExchangeElement_var element = NewImporter();
  // The first body is made and then discarded, so there are two transfers but a single
  // kTransferKO. If the discard also applied to the second body, no feature would remain.
  _importer->ForceKO();
  _importer->alternate = FaceKind::Square;
  _importer->errorAnswer = QORPartImportedElement::kTryAlternate;
  QORBaseUnknown_var input = FaceInput();
  Run(element, input);

  EXPECT_EQ(Count(kTransfer), 2);
  EXPECT_EQ(Count(kTransferKO), 1);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_TRUE(Calls()[0].body) << "the discard rules do not apply to the alternative body";
}

TEST_F(M2RoadTest, AlternativeFails_TransferFailureReported) {
  // The full key order is compared. The first two rows hold three kNotCreated: after the missing
  // object, after the missing body and after the failed alternative. The degenerate row has only
  // two, because by its third ErrorHandling call the status is no longer 0.
  struct Row {
    FaceKind alternate;
    std::vector<std::string> keys;
    int retrieveCalls;
  };
  // Every ErrorHandling call with status 0 adds its warning.
  const Row rows[] = {
      // No alternative object: the failure messages of the missing object.
      {FaceKind::None,
       {kElemProcessing, kNotCreated, kTransferKO, kNotCreated, kNotCreated, kM2Y7KO, kCreate},
       1},
      // An alternative that gives no body and leaves status 0: the transfer failure.
      {FaceKind::OpenLoop,
       {kElemProcessing, kNotCreated, kTransferKO, kNotCreated, kTransfer, kEngineError,
        kNotCreated, kM2Y7KO, kCreate},
       1},
      // A degenerate alternative: its key only, no KO geometry.
      {FaceKind::Sliver,
       {kElemProcessing, kNotCreated, kTransferKO, kNotCreated, kTransfer, kEngineError,
        "QORPartImported.Error.EntityDegener"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "alternate " << static_cast<int>(row.alternate));
    _sink->Clear();
    RemoveResults();
    QORIExchangeElement_var element = NewImporter();
    _importer->first = FaceKind::None;
    _importer->alternate = row.alternate;
    _importer->errorAnswer = QORPartImportedElement::kTryAlternate;
    QORBaseUnknown_var input = FaceInput();
    Run(element, input);
    EXPECT_EQ(Keys(), row.keys);
    EXPECT_EQ(_importer->retrieveCalls, row.retrieveCalls);
    EXPECT_TRUE(Calls().empty());
  }
}

// Calls the analysis directly on a shell with a good and a thin face. The body survives or not
// according to the importer's own object alone, whatever happened to the other face.
TEST_F(M2RoadTest, OwnFaceUnsuccessful_BodyDiscarded) {
  QORIExchangeElement_var element = NewImporter();
  QORBaseUnknown_var input = FaceInput();
  // The test does not go through Create, so it opens the engine itself, before asking for it, and
  // deletes it at the end.
  _document->engine->NewDXM2Engine();
  QORDXM2Engine* engine = _document->engine->GetDXM2Engine();
  QORGeoFactory* container = _document->engine->Container();
  auto* shell = new QORDXM2Shell(engine, 1);
  QORDXM2Face* square = MakeM2Face(FaceKind::Square, engine, container, 21, _importer->patches);
  QORDXM2Face* sliver = MakeM2Face(FaceKind::Sliver, engine, container, 22, _importer->patches);
  shell->AddFace(square, 1);
  shell->AddFace(sliver, 1);

  struct Row {
    QORMMMObject* own;
    bool kept;
  };
  for (const Row& row : {Row{square, true}, Row{sliver, false}}) {
    SCOPED_TRACE(row.kept ? "own face transferred" : "own face unsuccessful");
    _sink->Clear();
    // Transferred again for each row, since the analysis takes the body by reference and sets it
    // to null when it discards it.
    QORBody* body = engine->Transfer(shell);
    ASSERT_NE(body, nullptr);
    _importer->SetM2Object(row.own);
    EXPECT_EQ(_importer->AnalyseResultTrsfM2Y7(engine, body, input, _document->handle), S_OK);
    EXPECT_EQ(body != nullptr, row.kept);
    // The engine's error concerns the whole shell, so it is reported in both rows; only
    // M2Y7TrsfEchec, with the face identifier 22, depends on the own face.
    EXPECT_EQ(Count(kEngineError), 1);
    EXPECT_EQ(Count("QORPartImportedElement.Warning.M2Y7TrsfEchec"), row.kept ? 0 : 1);
    if (!row.kept) {
      EXPECT_EQ(LastParameter("QORPartImportedElement.Warning.M2Y7TrsfEchec"), "22");
    }
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kDegenerate)
        << "the thin face makes the element degenerate";
  }
  _importer->SetM2Object(nullptr);
  QORBody* body = nullptr;
  // Without an engine the answer is 1 instead of S_OK.
  EXPECT_EQ(_importer->AnalyseResultTrsfM2Y7(nullptr, body, input, _document->handle), 1);
  _document->engine->DeleteEngine();
}

// The trace of an incomplete face prints its identifier as a signed integer ("%d"): an
// identifier past 2^31 - 1 comes out negative.
TEST_F(M2RoadTest, OwnFaceUnsuccessful_TracesTheIdentifierAsSigned) {
  QORTraceCapture traces;
  QORIExchangeElement_var element = NewImporter();
  QORBaseUnknown_var input = FaceInput();
  _document->engine->NewDXM2Engine();
  QORDXM2Engine* engine = _document->engine->GetDXM2Engine();
  QORGeoFactory* container = _document->engine->Container();
  auto* shell = new QORDXM2Shell(engine, 1);
  // Read as a signed 32-bit integer this becomes 2147483649 - 4294967296 = -2147483647, the number
  // expected in the trace.
  constexpr unsigned int kHighId = 2147483649u; // 2^31 + 1
  QORDXM2Face* square = MakeM2Face(FaceKind::Square, engine, container, 21, _importer->patches);
  QORDXM2Face* sliver =
      MakeM2Face(FaceKind::Sliver, engine, container, kHighId, _importer->patches);
  shell->AddFace(square, 1);
  shell->AddFace(sliver, 1);
  QORBody* body = engine->Transfer(shell);
  ASSERT_NE(body, nullptr);
  _importer->SetM2Object(sliver);
  EXPECT_EQ(_importer->AnalyseResultTrsfM2Y7(engine, body, input, _document->handle), S_OK);
  EXPECT_EQ(body, nullptr);
  EXPECT_TRUE(traces.Has(4, "Face incomplete par M2Y7 No -2147483647\n"));
  _importer->SetM2Object(nullptr);
  _document->engine->DeleteEngine();
}

// Both kinds of stop take effect before CreateM2Y7, hence createCalls 0. The error still leaves
// Create only after the failure handling has run: one ErrorHandling call, one fetch of KO geometry
// and the second clean-up.
TEST_F(M2RoadTest, StopRequested_PartErrorLeavesCreate) {
  for (const bool memory : {true, false}) {
    SCOPED_TRACE(memory ? "memory warning" : "user interruption");
    // Both guards live for one pass of the loop, so the memory warning of the first pass cannot
    // cause the stop expected from the interruption in the second.
    ScopedMemoryWatch watch;
    ScopedController controller;
    if (memory)
      watch.Watch().RaiseMemoryWarning();
    else
      controller.Controller().Interrupt();
    QORIExchangeElement_var element = NewImporter();
    QORBaseUnknown_var input = FaceInput();
    bool caught = false;
    try {
      Run(element, input);
    } catch (ThrowSmartPtr<QORPartError>& error) {
      caught = true;
      EXPECT_EQ(error->GetFileName(), "QORPartImportedElement");
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(_importer->createCalls, 0);
    EXPECT_EQ(_importer->errorStatuses.size(), 1u);
    EXPECT_EQ(_importer->retrieveCalls, 1);
    EXPECT_EQ(_importer->cleanerCalls, 2);
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(M2RoadTest, RaisedErrors_UnusedEntityAbsorbedOthersRaisedAgain) {
  {
    QORIExchangeElement_var element = NewImporter();
    // An unused entity is not a failure: Create returns null, ErrorHandling is not called and
    // nothing is reported beyond the entry message.
    _importer->raiseInCreate = RaiseUnusedEntity;
    QORBaseUnknown_var input = FaceInput();
    EXPECT_FALSE(Run(element, input));
    EXPECT_EQ(Keys(), std::vector<std::string>{kElemProcessing});
    EXPECT_TRUE(_report->Statuses().empty());
    EXPECT_TRUE(_importer->errorStatuses.empty());
  }
  _sink->Clear();
  QORIExchangeElement_var element = NewImporter();
  // Any failure handling skipped in the first half must happen here before the error is raised
  // again: one ErrorHandling call, one fetch of KO geometry, two clean-ups.
  _importer->raiseInCreate = RaisePlatformError;
  QORBaseUnknown_var input = FaceInput();
  bool caught = false;
  try {
    Run(element, input);
  } catch (ThrowSmartPtr<QORError>& error) {
    caught = true;
    EXPECT_EQ(error->GetMsgId(), 7u);
    EXPECT_EQ(error->GetFileName(), "QORPartImportedElement");
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(_importer->errorStatuses.size(), 1u);
  EXPECT_EQ(_importer->retrieveCalls, 1);
  EXPECT_EQ(_importer->cleanerCalls, 2);
  // No body was made: no creation messages.
  EXPECT_EQ(Count("QORPartImportedElement.Error.ExcCreat"), 0);
}

TEST_F(M2RoadTest, FeatureRefused_FailureEndWithoutTransferMessages) {
  QORIExchangeElement_var element = NewImporter();
  // The datum feature is refused after a good transfer. The body exists, so kM2Y7KO stays silent,
  // but the element still ends as not created, with KO geometry fetched and kCreate as the last
  // key.
  _document->engine->datumAnswer = 0;
  QORBaseUnknown_var input = FaceInput();
  Run(element, input);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(_report->Statuses(), (std::vector<int>{0, 0}));
  EXPECT_EQ(Count("QORPartImportedElement.Warning.CreatM2Y7"), 1);
  EXPECT_EQ(Keys().back(), kCreate);
  EXPECT_EQ(Count(kM2Y7KO), 0);
  EXPECT_EQ(_importer->retrieveCalls, 1);
}

TEST_F(M2RoadTest, Transformation_FeatureIsTheMovedBody) {
  QORIExchangeElement_var element = NewImporter();
  QORMathTransformation up(QORMathVector(0, 0, 5));
  // Passed by address, so the transformation is declared in the test and stays in scope through
  // Run.
  _importer->SetTransfo(&up);
  QORBaseUnknown_var input = FaceInput();
  Run(element, input);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].type, QORPartDatumType::kSurface);
  QORBody_var moved(Calls()[0].body);
  ASSERT_TRUE(moved);
  QORMathBox box;
  ASSERT_TRUE(moved->GetBoundingBox(box));
  double x1, x2, y1, y2, z1, z2;
  box.GetLimits(x1, x2, y1, y2, z1, z2);
  // The square is flat, so after the move by 5 both z limits are 5, while its width in x is still
  // 1. A body left in place would give 0 for both.
  EXPECT_NEAR(z1, 5.0, 1e-6);
  EXPECT_NEAR(z2, 5.0, 1e-6);
  EXPECT_NEAR(x2 - x1, 1.0, 1e-6);
}

// The highest dimension present gives the type: 0 kPoint, 1 kWire, 2 kSurface, 3 kOpenShell, and
// kNone when the body has no domain. In the mixed row the box outranks the face beside it.
TEST_F(M2RoadTest, DatumType_FromTheHighestDomainDimension) {
  QORGeoFactory* container = _document->engine->Container();
  auto vertices = [] {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex());
    builder.Add(compound, BRepBuilderAPI_MakeVertex(gp_Pnt(1, 0, 0)).Vertex());
    return compound;
  };
  // Adds the shapes side by side without joining them, so each remains a domain of its own; an
  // empty list gives the body without domains.
  auto compoundOf = [](std::initializer_list<TopoDS_Shape> shapes) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes)
      builder.Add(compound, shape);
    return compound;
  };
  struct Row {
    const char* name;
    TopoDS_Shape shape;
    int type;
  };
  const Row rows[] = {
      {"points", vertices(), QORPartDatumType::kPoint},
      {"wire", paxdrel_test::SegmentShape(), QORPartDatumType::kWire},
      {"no domain", compoundOf({}), QORPartDatumType::kNone},
      {"solid", paxdrel_test::BoxShape(), QORPartDatumType::kOpenShell},
      {"solid and face", compoundOf({paxdrel_test::BoxShape(), paxdrel_test::InfinitePlaneShape()}),
       QORPartDatumType::kOpenShell},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QORBody* body = paxdrel_test::BodyOf(container, row.shape);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(QORPartImportedElement::DatumTypeFromBody(body), row.type);
  }
  // Keeps the container of this body alive until its type has been read.
  QORGeoFactory_var scratch = paxdrel_test::MakeContainer();
  QORBody* face = paxdrel_test::BodyOf(scratch.Ptr(), paxdrel_test::InfinitePlaneShape());
  EXPECT_EQ(QORPartImportedElement::DatumTypeFromBody(face), QORPartDatumType::kSurface);
  EXPECT_EQ(QORPartImportedElement::DatumTypeFromBody(nullptr), QORPartDatumType::kNone);
}

// Counts the cells of dimension 1, with 0 for a null body, as FaceCount does for faces.
int EdgeCount(const QORBody* body) {
  QORListPtrQORCell edges;
  return body ? body->GetCells(1, edges) : 0;
}

TEST_F(M2RoadTest, TopologyReduction_AsTheOptionsSay) {
  for (const bool reduce : {true, false}) {
    SCOPED_TRACE(reduce);
    // Opened anew in each pass, so the reduction mode set in the first pass does not reach the
    // second, which must run without it.
    ScopedOptions options;
    if (reduce) {
      QORIExchangeOptions_var current = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      static_cast<QORDXExchangeOptions*>(current.Ptr())->SetTopoReductionMode(0.01, -1.0);
    }
    QORIExchangeElement_var element = NewImporter();
    _importer->first = FaceKind::ManyEdges;
    QORBaseUnknown_var input = FaceInput();
    EXPECT_FALSE(Run(element, input));
    ASSERT_FALSE(Calls().empty());
    // The first pass leaves its call in the list, so the body of the current pass is the last one.
    QORBody_var body(Calls().back().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(FaceCount(body), 1);
    // The face is made with 40 boundary edges; the reduction merges them into its 4 sides. The
    // area of 100 and the checker's 0 below show that the merged face is still the same valid
    // surface.
    EXPECT_EQ(EdgeCount(body), reduce ? 4 : 40);
    if (reduce) {
      EXPECT_NEAR(_importer->Area(), 100.0, 1e-9);
      EXPECT_EQ(QORHRXChecker::Check(body), 0);
    }
    const std::vector<std::string> keys = Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(),
                         std::string("QORPartImportedElement.Info.ReductionTopoFailure")),
              0);
  }
}

namespace {

// An importer whose M2 object is one edge on a plane patch: the transfer makes a wire body, which
// the topology reduction cannot take (it is not a shell).
class QORTestM2WireImporter : public QORTestM2Importer {
public:
  // Takes the place of the planar face maker, so it keeps the createCalls count itself.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var&, QORPartInterface* engine) override {
    ++createCalls;
    QORGeoFactory_var container = engine->GetGeometricContainer();
    QORPlane* plane = container->CreatePlane(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
    plane->SetLimits(QORSurLimits(0, 0, 10, 10));
    QORListPtrQORPCurve pieces;
    // The segment runs from (1, 1) to (9, 1), inside the patch limits of 0 to 10 set just above.
    pieces.Append(container->CreatePLine(QORSurParam(1, 1), QORSurParam(9, 1), plane));
    auto* edge = new QORDXM2Edge(engine->GetDXM2Engine(), 0);
    edge->AddPCurve(new QORDXM2PCurve(&pieces, engine->GetDXM2Engine(), 0), 1);
    // Stored as well as returned, so the importer also holds the edge as its own M2 object.
    _M2Y7Object = edge;
    return edge;
  }
};

} // namespace

TEST_F(M2RoadTest, TopologyReductionFails_ReportedAndTheBodyKept) {
  ScopedOptions options;
  QORIExchangeOptions_var current = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  // Without this mode no reduction is attempted, and there would be no failure to report.
  static_cast<QORDXExchangeOptions*>(current.Ptr())->SetTopoReductionMode(0.01, -1.0);
  // The type of this pointer selects the importer that ElementHandle makes, so the fixture's
  // _importer cannot be used here.
  QORTestM2WireImporter* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  QORBaseUnknown_var input = FaceInput();
  EXPECT_FALSE(Run(element, input));
  EXPECT_EQ(Count("QORPartImportedElement.Info.ReductionTopoFailure"), 1);
  EXPECT_EQ(LastParameter("QORPartImportedElement.Info.ReductionTopoFailure"), "-4")
      << "a wire domain is not a shell";
  // A failed reduction is only information: the body is not counted as a failed transfer and goes
  // on to become the feature, a wire with one edge and no face.
  EXPECT_EQ(Count(kTransferKO), 0);
  ASSERT_EQ(Calls().size(), 1u);
  QORBody_var body(Calls().back().body);
  ASSERT_TRUE(body) << "the body the reduction refused is the feature";
  EXPECT_EQ(FaceCount(body), 0);
  EXPECT_EQ(EdgeCount(body), 1);
  EXPECT_EQ(Calls().back().type, QORPartDatumType::kWire);
}
