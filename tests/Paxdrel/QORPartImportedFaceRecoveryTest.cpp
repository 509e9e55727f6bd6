// The face importer alone (its body and datum feature, placed), its recovery by re-creation in
// fresh engines with the orientation repairs, and the KO geometry a face leaves when nothing
// gives it a body, on exchange-model faces through the module's importers.
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedFaceTestSupport.h"

#include "QORBodyCounts.h"
#include "QORDXStats.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelLoop.h"
#include "QORMathBox.h"
#include "QORMathTransformation.h"
#include "QORPartImportedFace.h"
#include "QORPartNames.h"
#include "QORSurface.h"

#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_import_test;
using namespace paxdrel_face_test;

namespace {

using Vec = QORMathVector;

constexpr const char* kRattrap = "QORPartImportedFace.Error.Rattrap";
constexpr const char* kFirstTry = "QORPartImportedFace.Error.FaceNotCreatedFirstTry";
constexpr const char* kKORetrieve = "QORPartImportedFace.Error.FaceKORetrieveGeom";

/// One KO body the document was handed.
struct KOCall {
  // The tests measure this body's area and box after the importer has returned, so the record
  // holds a handle to it.
  QORBaseUnknown_var body;
  // In the calls these tests expect, 1 is a skin, 3 a wire on an edge curve and 2 a wire on a
  // p-curve.
  int kind;
  // Counted from 1. On the default road curves and p-curves are numbered apart, while on the
  // rebuilt road they share one sequence.
  int number;
  // 1 for a skin and 0 for a wire in the calls checked below.
  int first;
};

/// The face test document that takes KO geometry (when koOn) and records it, whose KO counters
/// can be set, and whose dispatcher can be switched off.
class QORFaceKODocument : public QORFaceTestDocument {
public:
  // Read at each call, so a test can turn KO geometry off after the fixture has built the
  // document.
  unsigned char CanCreateConstrGeomInBodyKO() override { return koOn ? 1 : 0; }
  // Records the call and answers null: no KO feature is ever made here, and the tests judge the
  // importer only by what it handed over and in which order.
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var& /*input*/,
                                           int kind, int number, int first, int /*fourth*/,
                                           KOElemType /*koType*/, QORBaseUnknown* /*importer*/,
                                           QORUnicodeString* /*name*/, unsigned char /*flag1*/,
                                           unsigned char /*flag2*/) override {
    ko.push_back({body, kind, number, first});
    return nullptr;
  }
  using QORFaceTestDocument::CreateOutputElement;
  // Overriding one overload hides the inherited ones, hence the using declaration above. With
  // noImporters set the answer is an empty handle, so the face finds no importer for its geometry
  // and its first creation fails.
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override {
    if (noImporters)
      return QORIExchangeElement_var();
    return QORFaceTestDocument::CreateOutputElement(interfaceId);
  }
  // Sets the inherited counters directly, so a test can stand just below or above the overload
  // limits without making a thousand bodies.
  void SetKOCounters(int features, int bodies) {
    _koCount1 = features;
    _koCount2 = bodies;
  }

  bool koOn = true;
  bool noImporters = false;
  std::vector<KOCall> ko;
};

// Swaps the base fixture's document for the recording one and makes a statistics object of its own
// current for the length of a test.
class FaceRecoveryTest : public FaceTest {
protected:
  FaceRecoveryTest() {
    _ko = new QORFaceKODocument;
    // The handle takes over the new document, and _ko stays a plain pointer for reaching the
    // recorder. It is valid only while _faceDocument holds the document.
    _faceDocument = QOR_var<QORFaceTestDocument>::Adopt(_ko);
    _faceDocument->NewDXM2Engine();
    // _stats is a member and dies with the fixture, so the former object is remembered and made
    // current again in the destructor. Otherwise the global pointer would dangle.
    _previousStats = QORDXStats::SetCurrent(&_stats);
  }
  ~FaceRecoveryTest() override { QORDXStats::SetCurrent(_previousStats); }
  void TearDown() override {
    // The kept model faces are released before the base class tears down what it set up.
    _keepFaces.clear();
    FaceTest::TearDown();
  }

  QORIExchangeInterface_var DocumentHandle() const {
    return QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(_ko));
  }
  // A counter that was never written reads as 0.0, so a test expecting 0.0 also accepts a missing
  // counter.
  double Stat(int id) const {
    QORDXStatsCounter counter;
    return _stats.GetCounter(id, counter) == S_OK ? counter.sum : 0.0;
  }
  /// The x, y and z ranges of body's bounding box.
  static std::vector<double> Box(QORBaseUnknown* object) {
    QORBody_var body(object);
    QORMathBox box;
    // An object that is no body, or a body without a box, gives an empty vector. Callers therefore
    // assert a size of 6 before they index the result.
    if (!body || !body->GetBoundingBox(box))
      return {};
    double x1, x2, y1, y2, z1, z2;
    box.GetLimits(x1, x2, y1, y2, z1, z2);
    return {x1, x2, y1, y2, z1, z2};
  }

  // One corner lies at the origin and the sides run along x and y, so size 3 covers [0, 3] x [0,
  // 3] with an area of 9.
  QOR_var<QORExchangeModelFace> Square(double size = 1.0, int id = 5) {
    auto face = QORExchangeModelBuilder::MakeRectangularFace(
        _model, QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), size, size);
    face->SetId(id);
    return face;
  }
  /// The strip [2, 8] x [2, 2.08] of z = 0: narrower than the engine's confusion tolerance.
  QOR_var<QORExchangeModelFace> ThinStrip() {
    auto face = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(2, 2, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 6.0, 0.08);
    face->SetId(7);
    return face;
  }
  /// The full-turn cylinder face of radius 2 and height 5 about z, its loop built from 3D curves
  /// only (no p-curve), whose seam is used twice in the same sense.
  QOR_var<QORExchangeModelFace> SeamTwiceTheSameWay() {
    auto model = QORExchangeModelBuilder::MakeCylinderFace(_model, QORMathPoint(0, 0, 0),
                                                           Vec(0, 0, 1), Vec(1, 0, 0), 2.0, 5.0);
    const QORExchangeModelLoop* source = model->Loop(1);
    // The new loop takes over only the edges of the source's uses. Their p-curves are not copied,
    // which leaves the 3D curves alone to describe the boundary.
    auto loop = _model.Make<QORExchangeModelLoop>();
    loop->SetOuter(true);
    // Bottom rim, seam up, top rim back, and the seam up once more.
    const bool senses[4] = {false, false, true, false};
    // Loop uses are numbered from 1 but the senses array from 0. A closed boundary would need the
    // fourth use reversed, to come back down the seam; false sends it up again, so the chain ends
    // at the top and not where it began.
    for (int i = 1; i <= 4; ++i) {
      auto use = _model.Make<QORExchangeModelEdgeUse>();
      use->SetEdge(source->Use(i)->Edge());
      use->SetReversed(senses[i - 1]);
      loop->AddEdgeUse(use);
    }
    auto face = _model.Make<QORExchangeModelFace>();
    face->SetSurface(const_cast<QORExchangeModelSurface*>(model->Surface()));
    face->AddLoop(loop);
    face->SetId(9);
    // The face returned shares the surface and edges of this model face, so the model is kept
    // until TearDown.
    _keepFaces.push_back(model);
    return face;
  }

  QORFaceKODocument* _ko = nullptr;
  QORDXStats _stats;
  QORDXStats* _previousStats = nullptr;
  std::vector<QOR_var<QORExchangeModelFace>> _keepFaces;
};

// --- The face alone
// -------------------------------------------------------------------------------

TEST_F(FaceRecoveryTest, FaceAlone_SurfaceBodyOfTypeFourReportedOneWithoutRecovery) {
  auto square = Square();
  QOR_var<QORPartImportedFace> face = NewFace();
  QORBaseUnknown_var input(square.Ptr());
  QORIExchangeInterface_var document = DocumentHandle();
  // Create answers false although the body and its feature are made. Success is read from the
  // recorded call, the report and GetCreationSucceeded instead.
  EXPECT_FALSE(face->Create(input, document));
  ASSERT_EQ(_ko->calls.size(), 1u);
  EXPECT_TRUE(_ko->calls[0].m2Y7);
  EXPECT_EQ(_ko->calls[0].type, QORPartDatumType::kSurface);
  QORBody_var body(_ko->calls[0].body);
  EXPECT_NEAR(Area(body.Ptr()), 1.0, 1e-9);
  EXPECT_TRUE(IsValid(body.Ptr()));
  EXPECT_EQ(_report->Statuses(), (std::vector<int>{1}));
  EXPECT_EQ(Count(kRattrap), 0);
  EXPECT_EQ(Count(kFirstTry), 0);
  EXPECT_TRUE(_ko->ko.empty());
  EXPECT_EQ(face->GetCreationSucceeded(), 1);
  EXPECT_EQ(face->GetListOfCells().Size(), 1);
}

TEST_F(FaceRecoveryTest, FaceAlone_MovedByTheHeldPlacementBeforeItsFeature) {
  auto square = Square();
  QOR_var<QORPartImportedFace> face = NewFace();
  QORMathTransformation shift(QORMathVector(10, 0, 0));
  face->SetTransfo(&shift);
  QORBaseUnknown_var input(square.Ptr());
  QORIExchangeInterface_var document = DocumentHandle();
  face->Create(input, document);
  ASSERT_EQ(_ko->calls.size(), 1u);
  const std::vector<double> box = Box(_ko->calls[0].body.Ptr());
  ASSERT_EQ(box.size(), 6u);
  // The unit square spans x from 0 to 1, so a shift of 10 gives 10 to 11. The box is that of the
  // body handed to the feature call, which shows that the move came first.
  EXPECT_NEAR(box[0], 10.0, 1e-6);
  EXPECT_NEAR(box[1], 11.0, 1e-6);
}

TEST_F(FaceRecoveryTest, FaceAlone_InputWithoutPropertyMakesNoEngineAndNoReport) {
  // The document itself is an object that is neither a property nor a face.
  QORBaseUnknown_var input(static_cast<QORBaseUnknown*>(_ko));
  QOR_var<QORPartImportedFace> face = NewFace();
  // Taken before the call so that a replaced engine would show as a different pointer.
  QORDXM2Engine* before = Engine();
  EXPECT_EQ(face->CreateBody(input, Document()), nullptr);
  EXPECT_EQ(Engine(), before) << "no engine is made for an input without property";

  QORIExchangeInterface_var document = DocumentHandle();
  face->Create(input, document);
  EXPECT_TRUE(_ko->calls.empty());
  EXPECT_TRUE(_report->Statuses().empty());
  // The KO road still ran: the face's document engine was kept before CreateBody gave up.
  EXPECT_EQ(Count(kKORetrieve), 1);
}

TEST_F(FaceRecoveryTest, FaceAlone_FirstCreationFailsWithoutAnyRecovery) {
  // Must be set before Create, which asks the document for its importers.
  _ko->noImporters = true;
  auto square = Square();
  QOR_var<QORPartImportedFace> face = NewFace();
  QORBaseUnknown_var input(square.Ptr());
  QORIExchangeInterface_var document = DocumentHandle();
  face->Create(input, document);
  EXPECT_EQ(Count(kFirstTry), 1);
  // A first creation that fails for want of importers goes neither to the re-creation nor to the
  // split. The face sends its one message and reports status 0.
  EXPECT_EQ(Count(kRattrap), 0);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKOSplitTry"), 0);
  EXPECT_TRUE(_ko->calls.empty());
  EXPECT_EQ(_report->Statuses(), (std::vector<int>{0}));
  EXPECT_EQ(Stat(20), 0.0);
}

TEST_F(FaceRecoveryTest, ThinStrip_OldRecoveryTriesModeOneOnceThenLeavesKOGeometry) {
  ScopedFaceSettings settings;
  settings->QORDXOldRattrap = 1;
  auto strip = ThinStrip();
  QORBaseUnknown_var input(strip.Ptr());
  {
    // This importer is used through CreateBody only, which shows the recovery without KO geometry
    // or report. The block ends its life before a fresh importer takes the full road through
    // Create.
    QOR_var<QORPartImportedFace> face = NewFace();
    EXPECT_EQ(face->CreateBody(input, Document()), nullptr);
    EXPECT_EQ(Count(kRattrap), 1);
    EXPECT_EQ(face->GetRecoveryMode(), 1);
    EXPECT_EQ(face->GetCreationSucceeded(), 0);
    EXPECT_EQ(Stat(20), 0.0);
  }
  // Both importers write to the same sink. Without this the second count of the recovery message
  // would be 2.
  _sink->Clear();
  // The face alone: no body, its KO geometry and a failure report.
  QOR_var<QORPartImportedFace> face = NewFace();
  QORIExchangeInterface_var document = DocumentHandle();
  face->Create(input, document);
  EXPECT_TRUE(_ko->calls.empty());
  EXPECT_EQ(Count(kRattrap), 1);
  EXPECT_EQ(_report->Statuses(), (std::vector<int>{0}));
  ASSERT_FALSE(_ko->ko.empty());
  EXPECT_EQ(_ko->ko[0].kind, 1);
  EXPECT_EQ(_ko->ko[0].first, 1);
  // Nothing of the failed transfers stays in the container but the KO bodies.
  int bodies = 0;
  for (QORIHRXObject* object = Container()->Next(nullptr); object;
       object = Container()->Next(object))
    if (dynamic_cast<QORBody*>(object))
      ++bodies;
  // Each recorded KO body must still be in the container, and a body left over from the first try
  // or the re-creation would make the count too high.
  EXPECT_EQ(bodies, static_cast<int>(_ko->ko.size()));
}

// --- Re-creation
// ----------------------------------------------------------------------------------

TEST_F(FaceRecoveryTest, Rattrap_GoodFaceRebuiltInEveryMode_WithTheOrientationMessage) {
  auto square = Square(3.0);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORBaseUnknown_var input(square.Ptr());
  // Rattrap is called directly below, so this normal creation first gives the face its document
  // engine and a state to recover from.
  QORBody* first = face->CreateBody(input, Document());
  ASSERT_NE(first, nullptr);
  for (short mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    // Cleared for each mode, so that the counts of 1 below hold for that mode alone.
    _sink->Clear();
    QORBody* made = nullptr;
    EXPECT_EQ(QORPartImportedFaceTestPeer::Rattrap(*face, input, made, mode), 1);
    EXPECT_EQ(Count(kRattrap), 1);
    EXPECT_EQ(Count("QORPartImportedFace.Info.FaceOrientation"), 1);
    EXPECT_EQ(face->GetRecoveryMode(), mode);
    EXPECT_EQ(face->GetCreationSucceeded(), 1);
    EXPECT_NEAR(Area(made), 9.0, 1e-9);
    EXPECT_TRUE(IsValid(made));
    QORListPtrQORCell cells = face->GetListOfCells();
    // Still one cell after several re-creations: each replaces the list and does not add to it.
    EXPECT_EQ(cells.Size(), 1);
  }
}

TEST_F(FaceRecoveryTest, Rattrap_RejectedLoopStaysRejected_NoBodyAndNothingLeft) {
  // The seam used twice the same way leaves the loop open whatever the support's orientation.
  auto cylinder = SeamTwiceTheSameWay();
  QOR_var<QORPartImportedFace> face = NewFace();
  QORBaseUnknown_var input(cylinder.Ptr());
  // Confirms that the normal creation already refuses this loop, so the recovery starts from a
  // real failure. Its messages are then cleared.
  ASSERT_EQ(face->CreateBody(input, Document()), nullptr);
  EXPECT_EQ(face->GetCreationSucceeded(), 0);
  _sink->Clear();
  QORBody* made = nullptr;
  EXPECT_EQ(QORPartImportedFaceTestPeer::Rattrap(*face, input, made, 1), 0);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(Count(kRattrap), 1);
  // The orientation message goes with a successful re-creation only. In the test above the same
  // call on a good face sends it once.
  EXPECT_EQ(Count("QORPartImportedFace.Info.FaceOrientation"), 0);
  EXPECT_EQ(face->GetCreationSucceeded(), 0);
  EXPECT_EQ(face->GetListOfCells().Size(), 0);
  for (QORIHRXObject* object = Container()->Next(nullptr); object;
       object = Container()->Next(object))
    EXPECT_EQ(dynamic_cast<QORBody*>(object), nullptr) << "no body of a failed attempt stays";
}

TEST_F(FaceRecoveryTest, Rattrap_NoRecoveryFlagAnswersZeroAfterItsMessage) {
  ScopedFaceSettings settings;
  settings->QORDXNoRattrapFace = 1;
  auto square = Square();
  QOR_var<QORPartImportedFace> face = NewFace();
  QORBaseUnknown_var input(square.Ptr());
  // Only the document engine is set. Calling CreateBody here could make an engine and spoil the
  // comparison of the pointers below.
  QORPartImportedFaceTestPeer::SetDocument(*face, Document());
  QORDXM2Engine* before = Engine();
  QORBody* made = nullptr;
  EXPECT_EQ(QORPartImportedFaceTestPeer::Rattrap(*face, input, made, 1), 0);
  EXPECT_EQ(made, nullptr);
  // The message is sent before the flag is looked at, so it appears even though no re-creation is
  // tried.
  EXPECT_EQ(Count(kRattrap), 1);
  EXPECT_EQ(Engine(), before) << "no engine is made";

  // Without a document engine the message is sent all the same.
  QOR_var<QORPartImportedFace> lone = NewFace();
  EXPECT_EQ(QORPartImportedFaceTestPeer::Rattrap(*lone, input, made, 1), 0);
  // The sink was not cleared, so the message of the second importer adds to the first one's.
  EXPECT_EQ(Count(kRattrap), 2);
}

// --- KO geometry ---------------------------------------------------------------------------------

TEST_F(FaceRecoveryTest, KO_DocumentWithoutConstructionGeometry_OnlyItsMessage) {
  _ko->koOn = false;
  auto square = Square();
  QOR_var<QORPartImportedFace> face = NewFace();
  // The M2 face is built first, so that the check below can tell a face left alone from one whose
  // M2 object was cleared.
  ASSERT_NE(Create(*face, square.Ptr()), nullptr);
  QORBaseUnknown_var input(square.Ptr());
  face->RetrieveGeometry(Document(), input);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKONoRetrieveGeom"), 1);
  EXPECT_EQ(Count(kKORetrieve), 0);
  EXPECT_NE(QORPartImportedFaceTestPeer::M2Object(*face), nullptr) << "the face is untouched";
  EXPECT_TRUE(_ko->ko.empty());
}

TEST_F(FaceRecoveryTest, KO_Overload_StrictlyAboveTheCounters) {
  struct Row {
    int features;
    int bodies;
    bool overloaded;
  };
  // The limits are 100 features and 1000 bodies, and passing either one is enough: 101 or 1001 is
  // refused, while exactly 100 with 1000 still goes through.
  for (const Row& row : {Row{101, 0, true}, Row{0, 1001, true}, Row{100, 1000, false}}) {
    SCOPED_TRACE(std::to_string(row.features) + " " + std::to_string(row.bodies));
    _sink->Clear();
    _ko->ko.clear();
    _ko->SetKOCounters(row.features, row.bodies);
    auto square = Square();
    QOR_var<QORPartImportedFace> face = NewFace();
    // No M2 face is built here. The document engine and the input are enough for RetrieveGeometry
    // to make its KO bodies.
    QORPartImportedFaceTestPeer::SetDocument(*face, Document());
    QORBaseUnknown_var input(square.Ptr());
    face->RetrieveGeometry(Document(), input);
    EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKOoverload"), row.overloaded ? 1 : 0);
    // An overload replaces the geometry altogether: either the message is sent or bodies are
    // recorded, not both.
    EXPECT_EQ(_ko->ko.empty(), row.overloaded);
  }
}

TEST_F(FaceRecoveryTest, KO_DefaultRoad_PatchSkinFirstThenWiresOnTheEdgeCurves) {
  auto square = Square(2.0);
  QOR_var<QORPartImportedFace> face = NewFace();
  ASSERT_NE(Create(*face, square.Ptr()), nullptr);
  QORBaseUnknown_var input(square.Ptr());
  face->RetrieveGeometry(Document(), input);
  EXPECT_EQ(Count(kKORetrieve), 1);
  // The patch's skin first, then the loop's four curves and their four lay-downs.
  ASSERT_EQ(_ko->ko.size(), 9u);
  EXPECT_EQ(_ko->ko[0].kind, 1);
  EXPECT_EQ(_ko->ko[0].number, 1);
  EXPECT_EQ(_ko->ko[0].first, 1);
  EXPECT_NEAR(Area(QORBody_var(_ko->ko[0].body).Ptr()), 4.0, 1e-9);
  int curves = 0;
  int pcurves = 0;
  for (std::size_t i = 1; i < _ko->ko.size(); ++i) {
    const KOCall& call = _ko->ko[i];
    EXPECT_EQ(call.first, 0);
    EXPECT_TRUE(call.body);
    // Each kind keeps its own count, so the two sorts of wire may come in any mixture, but each
    // must be numbered 1, 2, 3, 4 in turn.
    if (call.kind == 3)
      EXPECT_EQ(call.number, ++curves);
    else if (call.kind == 2)
      EXPECT_EQ(call.number, ++pcurves);
    else
      ADD_FAILURE() << "kind " << call.kind;
  }
  EXPECT_EQ(curves, 4);
  EXPECT_EQ(pcurves, 4);
  // Retrieving the geometry clears the face's M2 object and the importers it kept, unlike the case
  // where the document takes no KO geometry.
  EXPECT_EQ(QORPartImportedFaceTestPeer::M2Object(*face), nullptr);
  EXPECT_EQ(QORPartImportedFaceTestPeer::KeptImporters(*face), 0);
}

TEST_F(FaceRecoveryTest, KO_SettingReadAtEachUse_RebuiltListsOrNothing) {
  auto square = Square(2.0);
  QORBaseUnknown_var input(square.Ptr());
  {
    // 0: the face is rebuilt and its own lists give the skins and wires.
    ScopedEnvironment environment({{"QORDXFaceKO_WithoutM2Y7", "0"}});
    QOR_var<QORPartImportedFace> face = NewFace();
    ASSERT_NE(Create(*face, square.Ptr()), nullptr);
    face->RetrieveGeometry(Document(), input);
    // The skin and at least the four edge curves must be there. P-curve wires may follow, and the
    // loop below checks those that do.
    ASSERT_GE(_ko->ko.size(), 5u);
    EXPECT_EQ(_ko->ko[0].kind, 1);
    EXPECT_EQ(_ko->ko[0].number, 1);
    EXPECT_EQ(_ko->ko[0].first, 1);
    int wire = 0;
    for (std::size_t i = 1; i < _ko->ko.size(); ++i) {
      EXPECT_EQ(_ko->ko[i].first, 0);
      EXPECT_EQ(_ko->ko[i].number, ++wire) << "curves, then p-curves, one numbering";
      // Calls 1 to 4 are the edge curves and later ones the p-curves. The fifth wire is thus kind
      // 2 with number 5, where the default road would start its p-curves again at 1.
      EXPECT_EQ(_ko->ko[i].kind, i <= 4 ? 3 : 2);
    }
    EXPECT_EQ(QORPartImportedFaceTestPeer::SupportSurfaces(*face), 0);
  }
  // The recorder and the sink outlive the block above, so both are emptied before the second value
  // of the setting is tried.
  _ko->ko.clear();
  _sink->Clear();
  {
    // A negative value: the M2 object and lists are cleared, and no KO body is made.
    ScopedEnvironment environment({{"QORDXFaceKO_WithoutM2Y7", "-1"}});
    QOR_var<QORPartImportedFace> face = NewFace();
    ASSERT_NE(Create(*face, square.Ptr()), nullptr);
    face->RetrieveGeometry(Document(), input);
    EXPECT_EQ(Count(kKORetrieve), 1);
    // The road was entered, as its message shows, yet no body follows. An empty list alone would
    // not tell this from a road never taken.
    EXPECT_TRUE(_ko->ko.empty());
    EXPECT_EQ(QORPartImportedFaceTestPeer::M2Object(*face), nullptr);
    EXPECT_EQ(QORPartImportedFaceTestPeer::SupportSurfaces(*face), 0);
  }
}

TEST_F(FaceRecoveryTest, KO_FaceWithoutLoops_ItsPatchOnly) {
  auto face = _model.Make<QORExchangeModelFace>();
  auto plane = Plane();
  // The face gets a surface but no loop, so there are no edges to lay wires on and the single KO
  // body is the skin of the patch.
  face->SetSurface(plane);
  face->SetId(3);
  QOR_var<QORPartImportedFace> importer = NewFace();
  QORPartImportedFaceTestPeer::SetDocument(*importer, Document());
  QORBaseUnknown_var input(face.Ptr());
  importer->RetrieveGeometry(Document(), input);
  EXPECT_EQ(Count("QORPartImportedFace.Error.NoLoop"), 1);
  ASSERT_EQ(_ko->ko.size(), 1u);
  EXPECT_EQ(_ko->ko[0].kind, 1);
}

TEST_F(FaceRecoveryTest, KO_SkinPlacedByTheHeldPlacement) {
  auto square = Square(2.0);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORPartImportedFaceTestPeer::SetDocument(*face, Document());
  // A quarter turn about z.
  QORMathTransformation turn(0, -1, 0, 1, 0, 0, 0, 0, 1, QORMathVector(0, 0, 0));
  face->SetTransfo(&turn);
  QORBaseUnknown_var input(square.Ptr());
  face->RetrieveGeometry(Document(), input);
  ASSERT_GE(_ko->ko.size(), 1u);
  const std::vector<double> box = Box(_ko->ko[0].body.Ptr());
  ASSERT_EQ(box.size(), 6u);
  // The turn sends (x, y) to (-y, x), so the corner (2, 2) goes to (-2, 2). The square [0, 2] x
  // [0, 2] lands on x from -2 to 0 and y from 0 to 2, which a turn the other way would not give.
  EXPECT_NEAR(box[0], -2.0, 1e-6);
  EXPECT_NEAR(box[1], 0.0, 1e-6);
  EXPECT_NEAR(box[2], 0.0, 1e-6);
  EXPECT_NEAR(box[3], 2.0, 1e-6);
}

} // namespace
