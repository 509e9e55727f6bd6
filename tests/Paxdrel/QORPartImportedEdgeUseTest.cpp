// The edge-use importer: its M2 edge shared by identifier, the senses of the use and of its
// p-curve, the order of the p-curve road and the 3D road, the 3D road's split and refusals, and
// the KO geometry it retrieves, on a plane's patch of the document's M2 engine.
#include "QORPartImportedEdgeUse.h"

#include "QORPartImportedEdgeUseTestFixture.h"

#include "QORPartDocumentTestSupport.h"
#include "QORPartFaceSpy.h"
#include "QORVRAXTestSupport.h"

namespace {

using namespace paxdrel_edge_test;

// --- The M2 edge shared by identifier ---------------------------------------------------------

TEST_F(QORPartImportedEdgeUseTest, TwoFacesSharingAnEdge_MeetInOneM2EdgeWithTwoPCurves) {
  // Each test here that looks for a bracketed text sets level 2 first, since which messages reach
  // the sink depends on the level.
  SetLevel(2);
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  edge->SetId(12);
  // The two uses run along the same edge in opposite directions, as the boundaries of two
  // neighbouring faces do. Only the second is built reversed, so any difference in sense between
  // the loops comes from the use.
  QOR_var<QORExchangeModelEdgeUse> first = Use(edge.Ptr(), false);
  QOR_var<QORExchangeModelEdgeUse> second = Use(edge.Ptr(), true);
  QORDXM2Loop* loopA = NewLoop();
  QORDXM2Loop* loopB = NewLoop();

  // Import builds a new importer for each call, so nothing is carried from this import to the next
  // except what the M2 engine holds. The second import can reach the same edge only through
  // identifier 12.
  auto* a = dynamic_cast<QORDXM2Edge*>(Import(first.Ptr(), loopA));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(HasText("[7912] Edge M2Y7 is created - ID : 12"));
  // Checked before the second import, so that the same text found after it is known to come from
  // that import and not from this one.
  EXPECT_FALSE(HasText("[7914] Edge M2Y7 is already existing - ID : 12"));
  auto* b = dynamic_cast<QORDXM2Edge*>(Import(second.Ptr(), loopB));
  EXPECT_EQ(b, a);
  EXPECT_TRUE(HasText("[7914] Edge M2Y7 is already existing - ID : 12"));
  EXPECT_EQ(a->GetId(), 12u);
  // Each use adds its own p-curve to the one M2 edge: one import gives one p-curve, the second
  // brings the count to 2.
  EXPECT_EQ(a->GetNumberOfPCurves(), 2);
  ASSERT_EQ(loopA->GetNumberOfEdges(), 1);
  ASSERT_EQ(loopB->GetNumberOfEdges(), 1);
  // The sense belongs to the edge's place in a loop and not to the edge, so one M2 edge can read 1
  // in loopA and -1 in loopB. Both variables start at 0, which neither check accepts, so a call
  // that wrote nothing would fail the test.
  short senseA = 0;
  short senseB = 0;
  EXPECT_EQ(loopA->GetEdge(1, &senseA), a);
  EXPECT_EQ(loopB->GetEdge(1, &senseB), a);
  EXPECT_EQ(senseA, 1);
  EXPECT_EQ(senseB, -1) << "the use against the edge";
  EXPECT_TRUE(HasText("[7922]  -- This Edge is opposed to the EdgeUse -- "));
  EXPECT_EQ(QORCountingPLineImporter::calls, 2) << "both uses took the p-curve road";
}

// One row of the identifier test: whether the model edge carries identifier 12, the full-topology
// mode to set, and the identifier the M2 edge must end with. The p-curve has identifier 40 in each
// row.
struct IdCase {
  const char* name;
  bool edgeId;
  int fullTopo;
  unsigned int expected;
};

class QORPartImportedEdgeUseIdTest : public QORPartImportedEdgeUseTest,
                                     public ::testing::WithParamInterface<IdCase> {};

// The edge's own identifier comes first, so 12 wins although the p-curve has 40. Without it,
// full-topology mode derives the identifier from the p-curve, where 40 gives 41. With neither, the
// result is 2147483647, the largest signed 32-bit integer.
TEST_P(QORPartImportedEdgeUseIdTest, M2EdgeIdentifier_FollowsTheEdgeThenThePCurve) {
  const IdCase& c = GetParam();
  // The test drops its own reference as soon as the options are set, so it must not use this
  // pointer after the Release below.
  auto* options = new QORDXExchangeOptions;
  options->SetFullTopoMode(c.fullTopo);
  QORDXSetOptions(options);
  options->Release();
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // ClearId makes the case without an identifier explicit, whatever the builder gave the edge.
  if (c.edgeId)
    edge->SetId(12);
  else
    edge->ClearId();
  use->PCurve()->SetId(40);
  QORMMMObject* made = Import(use.Ptr(), NewLoop());
  // The options are shared by the whole process, so they are taken away before the first
  // assertion: a failing ASSERT leaves the function at once and would let this row's mode leak
  // into later tests.
  QORDXSetOptions(nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetId(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, QORPartImportedEdgeUseIdTest,
                         ::testing::Values(IdCase{"EdgeId", true, 0, 12u},
                                           IdCase{"FullTopology", false, 1, 41u},
                                           IdCase{"Generated", false, 0, 2147483647u}),
                         [](const ::testing::TestParamInfo<IdCase>& info) {
                           // The name becomes part of the test's name, so googletest needs it to
                           // be unique and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// The element's M2 road asks the two-argument CreateM2Y7, which an edge use does not answer.
TEST_F(QORPartImportedEdgeUseTest, EdgeUseImportedOnItsOwn_MakesNoM2ObjectAndNoDatumFeature) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // The importer comes from the factory function as a bare element handle, with no support surface
  // or loop passed by the test, unlike the importers that Import builds.
  QORIExchangeElement_var importer = CreateImportedEdgeUseInstance();
  ASSERT_TRUE(importer);
  QORBaseUnknown_var input(use.Ptr());
  EXPECT_FALSE(importer->Create(input, _doc.handle));
  EXPECT_TRUE(_doc.engine->calls.empty());
  EXPECT_EQ(QORCountingPLineImporter::calls, 0);
}

// --- Senses -------------------------------------------------------------------------------------

TEST_F(QORPartImportedEdgeUseTest, UseWithoutEdge_IsAddedAlongItsCurves) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // The edge is taken off only after the builder has used it to make the p-curve, so the use keeps
  // a p-curve and has no edge left to compare its direction with.
  use->SetEdge(nullptr);
  QORDXM2Loop* loop = NewLoop();
  ASSERT_NE(Import(use.Ptr(), loop), nullptr);
  short sense = 0;
  loop->GetEdge(1, &sense);
  // The sense 2 is distinct from the 1 and -1 that a use with an edge gets in the test of the
  // shared edge.
  EXPECT_EQ(sense, 2);
}

TEST_F(QORPartImportedEdgeUseTest, PCurveSecondOnTheEdgeAndReversed_GivesSenseMinusOne) {
  SetLevel(2);
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  // This use is not imported. It only supplies the p-curve that takes the first place on the model
  // edge, so that the tested use's p-curve comes second.
  QOR_var<QORExchangeModelEdgeUse> other = Use(edge.Ptr());
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  ASSERT_TRUE(edge->AddPCurve(other->PCurve(), 0));
  // The last argument is 1 here and 0 for the other p-curve. It marks this p-curve as running
  // against the edge, which is what turns the M2 sense into -1.
  ASSERT_TRUE(edge->AddPCurve(use->PCurve(), 1));
  auto* made = dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), NewLoop()));
  ASSERT_NE(made, nullptr);
  int sense = 0;
  // The index is 1 although the p-curve is second on the model edge: the M2 edge holds p-curves of
  // imported uses, and only one use was imported.
  ASSERT_NE(made->GetPCurve(1, &sense), nullptr);
  EXPECT_EQ(sense, -1);
  EXPECT_TRUE(HasText("[7923]  -- The PCurve parameters are reversed for this Edge -- "));
}

// The dump gets one record per p-curve of the use, the last one closing the edge.
TEST_F(QORPartImportedEdgeUseTest, DiagnosticDump_RecordsEachPCurveOfTheUseOnce) {
  QORTempFolder folder;
  {
    // The variables are set only around the init call, which has to read them there. They are back
    // to their former values before the import runs.
    paxdrel_test::ScopedEnvironment environment({{"DXDUMPHRX", "1"}, {"QORReport", nullptr}});
    QORDXHRXInfoInit(folder.File("part.QORPart").c_str());
  }
  // The record and its sizes must be in place before the import, which fills edges[0]. The sizing
  // calls are static and name no record, so they act on state shared by the process.
  QORPartFaceSpy* record = QORPartFaceSpy::NewForFace(3);
  ASSERT_NE(record, nullptr);
  QORPartFaceSpy::AllocateLoops(1);
  QORPartFaceSpy::SetNbEdges(1);
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // Alone in its loop, the use's p-line comes back as two halves.
  auto* made = dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), NewLoop(), 1));
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetPCurve(1)->GetNumberOfPieces(), 2);
  const QORPartFaceSpy::BoundaryRecord* boundary = record->GetBoundary(0);
  ASSERT_NE(boundary, nullptr);
  const std::vector<QORPartFaceSpy::PCurveRecord>& pcurves = boundary->edges[0].pcurves;
  ASSERT_EQ(pcurves.size(), 2u);
  // The flag partial is 1 while more pieces of the same edge follow and 0 on the last one. With
  // two halves the records therefore read 1, then 0.
  EXPECT_EQ(pcurves[0].partial, 1);
  EXPECT_EQ(pcurves[1].partial, 0);
  // The line from (0,0,0) to (10,0,0) lies along the plane's u axis, so the first half must start
  // at u = 0 and the last must end at u = 10. Where the halves meet is not checked.
  EXPECT_NEAR(pcurves[0].startU, 0.0, kTolerance);
  EXPECT_NEAR(pcurves[1].endU, 10.0, kTolerance);
  // Both the record and the dump state outlive a test unless they are cleared here, and later
  // imports in the same process would then still be dumped.
  QORPartFaceSpy::Free(record);
  QORDXHRXInfoResetForTest();
}

// --- Order of the roads -------------------------------------------------------------------------

TEST_F(QORPartImportedEdgeUseTest, PreferredRepresentationZero_TakesThe3DRoadFirst) {
  SetLevel(2);
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // The last two arguments are two uses in the loop and preferred representation 0. Import's
  // default for the latter is 1, under which the p-curve road goes first.
  auto* made = dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), NewLoop(), 2, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(QORCountingPLineImporter::calls, 0) << "the p-curve road never ran";
  // Text 7952 belongs to the 3D road and 7912 to the p-curve road, so the pair tells which one
  // made the edge. Only the start is compared because the test fixes no identifier.
  EXPECT_TRUE(HasTextStarting("[7952] Edge M2Y7 is created - ID : "));
  EXPECT_FALSE(HasTextStarting("[7912]"));
}

TEST_F(QORPartImportedEdgeUseTest, PCurveTypeWithoutImporter_IsRecordedThenThe3DRoadRuns) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // No row of the dispatcher imports p-circles.
  auto circle = _model.Make<QORExchangeModelPCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint2D(5, 5), 5.0));
  // This replaces the p-line that the builder gave the use and which the fixture's counting
  // importer would have accepted.
  use->SetPCurve(circle.Ptr());
  QORDXM2Loop* loop = NewLoop();
  auto* made = dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), loop));
  // Status 2 is left on the use by the p-curve attempt and is still there after the 3D road has
  // succeeded, so a status on a use does not mean that no edge was made.
  EXPECT_EQ(GetSpecialStatus(use.Ptr()), 2);
  ASSERT_NE(made, nullptr) << "the 3D road made the edge";
  EXPECT_EQ(loop->GetNumberOfEdges(), 1);
}

// A plane importer that refuses file p-curves, as importers of surfaces whose (u, v) the file's
// p-curves cannot be mapped onto do.
class QORPlaneWithout2D : public QORPartImportedPlane {
public:
  unsigned char CanUse2D() override { return 0; }
};

TEST_F(QORPartImportedEdgeUseTest, SurfaceThatCannotUse2D_SendsTheTextAndFallsBackTo3D) {
  SetLevel(2);
  // Setting _support first makes the fixture's Support() return this surface instead of building
  // the usual plane. Support() then skips its conversion as well, so CreateM2Y7 has to be called
  // by hand before any use is imported.
  _support = QOR_var<QORPartImportedSurface>::Adopt(new QORPlaneWithout2D);
  QORBaseUnknown_var surface(_plane.Ptr());
  ASSERT_NE(_support->CreateM2Y7(surface, Engine()), nullptr);

  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  QORDXM2Loop* loop = NewLoop();
  ASSERT_NE(Import(use.Ptr(), loop), nullptr);
  EXPECT_TRUE(
      HasText("[7908] !! PCurve not directly managed on this surface type --> using a 3D curve "));
  EXPECT_EQ(QORCountingPLineImporter::calls, 0) << "the file's p-curve was not mapped";
  EXPECT_EQ(loop->GetNumberOfEdges(), 1) << "one road added the use, once";
}

// --- The 3D road --------------------------------------------------------------------------------

TEST_F(QORPartImportedEdgeUseTest, OpenCurve_GivesOneM2PCurveOfItsLayDownAndTheBox) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(1, 2, 0), QORMathPoint(7, 5, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  // Without a p-curve only the 3D road has something to work on, even though Import asks for
  // preferred representation 1.
  use->SetPCurve(nullptr);
  QORPartImportedEdgeUse* importer = nullptr;
  auto* made =
      dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), NewLoop(), 2, 1, nullptr, 0, &importer));
  // Import added a reference for the kept importer, and Adopt takes it over without adding
  // another. Doing this before the assertions means the importer is released even when one of them
  // ends the test.
  auto owner = QOR_var<QORPartImportedEdgeUse>::Adopt(importer);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetNumberOfPCurves(), 1);
  QORDXM2PCurve* pcurve = made->GetPCurve(1);
  ASSERT_GE(pcurve->GetNumberOfPieces(), 1);
  QORSurLimits box;
  importer->GetEdgeBox(box);
  ASSERT_FALSE(box.IsEmpty());
  // Containment is checked both ways: each piece must lie in the box here, and the box must lie in
  // the union of the pieces below. Together they make the two equal within the tolerance.
  for (int i = 1; i <= pcurve->GetNumberOfPieces(); ++i)
    EXPECT_TRUE(box.IsContaining(pcurve->GetPiece(i)->GetUVBox(), kTolerance));
  QORSurLimits expected = pcurve->GetPiece(1)->GetUVBox();
  for (int i = 2; i <= pcurve->GetNumberOfPieces(); ++i)
    expected.AddInside(pcurve->GetPiece(i)->GetUVBox());
  EXPECT_TRUE(expected.IsContaining(box, kTolerance)) << "the box covers the pieces, no more";
}

TEST_F(QORPartImportedEdgeUseTest, EdgeTwiceInOneLoop_SecondPositionGetsItsOwnM2Edge) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  edge->SetId(33);
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  use->SetPCurve(nullptr);
  QORDXM2Loop* loop = NewLoop();
  // The table has one entry for each of the 5 uses announced to Import, and zero means that no
  // identifier has been stored yet. Positions count from 1, so position p writes table[p - 1].
  int table[5] = {0, 0, 0, 0, 0};
  QORMMMObject* second = Import(use.Ptr(), loop, 5, 1, table, 2);
  // At position 5 the table already holds 33 from position 2, so the importer must not reuse that
  // M2 edge: the loop would then hold the same edge twice. It makes a separate one and still
  // stores the model identifier 33 in table[4].
  QORMMMObject* fifth = Import(use.Ptr(), loop, 5, 1, table, 5);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(second->GetId(), 33u);
  EXPECT_NE(fifth, second);
  EXPECT_TRUE(fifth->IsClone()) << "made with identifier 0, never found";
  EXPECT_EQ(table[1], 33);
  EXPECT_EQ(table[4], 33);
  // A position outside the table stores nothing and is not compared.
  QORMMMObject* outside = Import(use.Ptr(), loop, 5, 1, table, 6);
  EXPECT_EQ(outside, second);
}

// An edge whose ends meet is only a point on an open surface; in a single-edge loop it goes round.
TEST_F(QORPartImportedEdgeUseTest, EdgeWithConfusedVertices_IsRefusedUnlessAloneInItsLoop) {
  SetLevel(2);
  auto circle = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0), 2.0));
  ASSERT_TRUE(circle->SetRange(0.0, QOR2PI));
  // The circle has radius 2 and starts on the x axis, so its start and its end both fall on
  // (2,0,0). One vertex serves as both ends of the edge.
  auto vertex = QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(2, 0, 0));
  auto edge = _model.Make<QORExchangeModelEdge>();
  edge->SetCurve(circle.Ptr());
  edge->SetVertices(vertex.Ptr(), vertex.Ptr());
  auto use = _model.Make<QORExchangeModelEdgeUse>();
  use->SetEdge(edge.Ptr());

  QORDXM2Loop* loop = NewLoop();
  EXPECT_EQ(Import(use.Ptr(), loop, 2), nullptr);
  EXPECT_TRUE(HasTextStarting("[7915] !!! This edge is not imported"));
  EXPECT_TRUE(HasTextStarting("[7927] !!! vertices for this edge : Start X=2 Y=0 Z=0"));
  EXPECT_EQ(loop->GetNumberOfEdges(), 0);

  // With one use in the loop, Import passes kSingleEdgeUse instead of kSeveralEdgeUses. The same
  // edge is then accepted as a full turn and split in two.
  auto* alone = dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), NewLoop(), 1));
  ASSERT_NE(alone, nullptr);
  ASSERT_EQ(alone->GetNumberOfPCurves(), 1);
  EXPECT_EQ(alone->GetPCurve(1)->GetNumberOfPieces(), 2) << "the circle came as two halves";
}

// Without patches nothing lays down: the road adds nothing and makes no M2 object, and the next
// road still runs.
TEST_F(QORPartImportedEdgeUseTest, LayDownWithoutPCurve_FailsCleanlyAndTheNextRoadRuns) {
  // This must be the first call of Support(): the surface is cached, so the calls made inside
  // Import get the same one without patches whatever their argument.
  Support(false);
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  edge->SetId(77);
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  QORDXM2Loop* loop = NewLoop();
  // Counted after the surface and the loop exist, so that only objects left behind by the failed
  // import could change the number.
  const int objects = M2()->GetNumberOfObjects();
  EXPECT_EQ(Import(use.Ptr(), loop, 2, 0), nullptr);
  EXPECT_EQ(loop->GetNumberOfEdges(), 0);
  EXPECT_EQ(M2()->Find(77), nullptr);
  EXPECT_EQ(M2()->GetNumberOfObjects(), objects);
  EXPECT_EQ(QORCountingPLineImporter::calls, 1) << "the p-curve road ran after the 3D road";
}

// --- Curves of the 3D road --------------------------------------------------------------------

class QORPartImportedEdgeUseCurvesTest : public QORPartImportedEdgeUseTest {
protected:
  HRESULT Process(const std::vector<QORCurve*>& curves, QORListValQORBaseUnknown_var& out) {
    QORTestCurvesImporter* importer = nullptr;
    // The handle holds the importer's only counted reference, so it must live until
    // ProcessListOfCurves has returned. The raw pointer serves only to fill in the curves.
    QORIExchangeElement_var handle = paxdrel_import_test::ElementHandle(importer);
    importer->curves = curves;
    auto edgeUse =
        QOR_var<QORPartImportedEdgeUse>::Adopt(new QORPartImportedEdgeUse(Support(), NewLoop(), 2));
    // This edge only supplies an input object for the importer. The curves that get processed are
    // those put in the test importer, whatever the line's shape.
    QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
    QORIExchangeCurve_var curve(edge->Curve());
    return edgeUse->ProcessListOfCurves(curve, importer, Engine(), out);
  }
  QORGeoFactory* Container() { return Engine()->GetGeometricContainer().Ptr(); }
  // A piece of a line of the given length (shorter than the resolution, which no line creation
  // gives directly).
  QORCurve* Piece(double length) {
    // The line is made with length 1, which the factory accepts, and then trimmed to the range
    // from 0 to length.
    QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
    EXPECT_TRUE(line->SetLimits(QORCrvLimits(0.0, length)));
    return line;
  }
  QORCurve* Circle(double radius) {
    return Container()->CreateCircle(
        radius, QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)), 0.0, QOR2PI);
  }
};

TEST_F(QORPartImportedEdgeUseCurvesTest, ClosedCurve_IsSplitInTwoHalves) {
  SetLevel(1);
  QORListValQORBaseUnknown_var out;
  ASSERT_EQ(Process({Circle(2.0)}, out), S_OK);
  EXPECT_EQ(out.Size(), 2);
  EXPECT_EQ(Count("QORPartImportedLoop.Warning.MergedExtrCrv"), 1);
  EXPECT_EQ(Count("QORPartImportedLoop.Info.Closed3DCrv"), 1);
  EXPECT_EQ(Count("QORPartImportedLoop.Info.Closed3DCrvCorrectlySplit"), 1);
}

TEST_F(QORPartImportedEdgeUseCurvesTest, CurvesShorterThanTheResolution_StayWhole) {
  SetLevel(1);
  QORListValQORBaseUnknown_var out;
  // Curves whose ends meet and that are no longer than the resolution: points, not loops.
  ASSERT_EQ(Process({Piece(0.0005), Piece(0.0004)}, out), S_OK);
  EXPECT_EQ(out.Size(), 2);
  // The first count grows with the curves, 1 for the single circle above and 2 here, while the
  // punctual warning stays at 1 however many short curves the list holds.
  EXPECT_EQ(Count("QORPartImportedLoop.Warning.MergedExtrCrv"), 2);
  EXPECT_EQ(Count("QORPartImportedLoop.Warning.PossiblePunctual3DCurve"), 1) << "once per call";
  EXPECT_EQ(Count("QORPartImportedLoop.Info.Closed3DCrv"), 0);
}

// --- Geometry retrieval -----------------------------------------------------------------------

class QORPartImportedEdgeUseRetrieveTest : public QORPartImportedEdgeUseTest {
protected:
  int Retrieve(QORExchangeModelEdgeUse* use, unsigned char preferred,
               QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds) {
    // No loop is given because retrieval only reads geometry and adds no edge. The result is 0
    // when geometry was found and 1 when the use has neither curve nor p-curve.
    auto importer =
        QOR_var<QORPartImportedEdgeUse>::Adopt(new QORPartImportedEdgeUse(Support(), nullptr, 2));
    importer->SetPreferredLoopRepresentation(preferred);
    QORBaseUnknown_var input(use);
    return importer->RetrieveGeometry(Engine(), input, geometry, kinds);
  }
};

TEST_F(QORPartImportedEdgeUseRetrieveTest, EdgeWithALine_GivesTheLineAndItsLayDown) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(Retrieve(use.Ptr(), 0, geometry, kinds), 0);
  ASSERT_EQ(kinds.Size(), 2);
  // Both lists count from 1 and run in parallel: kinds[i] describes geometry[i], with 3 for a 3D
  // curve and 2 for a p-curve.
  EXPECT_EQ(kinds[1], 3);
  EXPECT_EQ(kinds[2], 2);
  EXPECT_NE(dynamic_cast<QORCurve*>(geometry[1]), nullptr);
  EXPECT_NE(dynamic_cast<QORPCurve*>(geometry[2]), nullptr);
}

TEST_F(QORPartImportedEdgeUseRetrieveTest, PCurveOnly_GivesThePCurve) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  use->SetEdge(nullptr);
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  Retrieve(use.Ptr(), 1, geometry, kinds);
  ASSERT_GE(kinds.Size(), 1);
  // The number of p-curves is left open, since one may come back in several pieces, but no 3D
  // curve may appear among them.
  for (int i = 1; i <= kinds.Size(); ++i) {
    EXPECT_EQ(kinds[i], 2);
    EXPECT_NE(dynamic_cast<QORPCurve*>(geometry[i]), nullptr);
  }
}

TEST_F(QORPartImportedEdgeUseRetrieveTest, NeitherCurveNorPCurve_SendsTheTextAndFails) {
  SetLevel(2);
  auto use = _model.Make<QORExchangeModelEdgeUse>();
  use->SetId(5);
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(Retrieve(use.Ptr(), 1, geometry, kinds), 1);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_TRUE(HasText("[7217] QORPartImportedEdgeUse::RetrieveGeometry : Fail to retrieve Curve "
                      "from input EdgeUse 5."));
}

TEST_F(QORPartImportedEdgeUseRetrieveTest, KOBodies_AreTheCurvesThe3DRoadKept) {
  // Switched on before either retrieval, so that the empty list of the idle importer cannot be
  // explained by KO bodies being off.
  _doc.engine->koOn = true;
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  QORBaseUnknown_var input(use.Ptr());

  auto idle =
      QOR_var<QORPartImportedEdgeUse>::Adopt(new QORPartImportedEdgeUse(Support(), NewLoop(), 2));
  idle->RetrieveGeometry(Engine(), input);
  EXPECT_TRUE(_doc.engine->koBodies.empty()) << "an edge use that never ran a road";

  QORPartImportedEdgeUse* importer = nullptr;
  // The same importer has to be asked afterwards, because the curves are kept in the instance that
  // ran the road. Preferred representation 0 makes sure that this is the 3D road.
  ASSERT_NE(Import(use.Ptr(), NewLoop(), 2, 0, nullptr, 0, &importer), nullptr);
  auto owner = QOR_var<QORPartImportedEdgeUse>::Adopt(importer);
  importer->RetrieveGeometry(Engine(), input);
  EXPECT_GE(_doc.engine->koBodies.size(), 2u) << "the line and its laid-down p-curve";
}

} // namespace
