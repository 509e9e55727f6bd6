// The loop importer on exchange-model loops over real plane supports: the choice of
// representation, the 3D road (curves in loop order and orientation, one M2 edge per edge, hole
// checks) and the failure road's geometry.
#include "QORPartImportedLoopTestSupport.h"

#include "QORDXM2PCurve.h"
#include "QORIExchangeLoop.h"
#include "QORMMMEdge.h"
#include "QORPartImportedPlane.h"

#include <string>
#include <vector>

using namespace paxdrel_loop_test;

namespace {

// --- Choice of representation -----------------------------------------------------------------

struct ChoiceCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and hold nothing
  // but letters, digits and underscores, as GoogleTest requires.
  const char* name;
  short importMode;
  // When false, the loop withholds its flag and the value in flag is not used.
  bool flagGiven;
  unsigned char flag;
  int preferred;
  unsigned short surfaceType;
  // Replaces the rectangle's loop with one that has no edge uses; the support still comes from the
  // rectangle.
  bool emptyLoop;
  // Handed to InstallOptions. S_OK makes the settings ask for 3D first, as the last row of the
  // table shows; the other rows use E_FAIL.
  HRESULT loopRepresentation;
  // The expected answers; in import mode 2 the first three are not compared.
  unsigned char usable2D, usable3D, prefer3D, mixed;
  const char* key;
};

class LoopChoiceTest : public LoopImportTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LoopChoiceTest, FlagsAndKey) {
  const ChoiceCase& c = GetParam();
  // The mode and the options are put in place before the importer exists, so it cannot have read
  // earlier settings.
  _geomOptions->SetModeImportPCurves(c.importMode);
  InstallOptions(c.loopRepresentation);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = c.emptyLoop ? _model.Make<QORExchangeModelLoop>()
                                                   : QOR_var<QORExchangeModelLoop>(face->Loop(1));
  if (c.flagGiven)
    loop->SetLoopFlag(c.flag);
  else
    loop->WithholdLoopFlag();
  loop->SetPreferredRepresentation(c.preferred);
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  importer->SetSurfaceType(c.surfaceType);
  QORIExchangeLoop_var handle(static_cast<QORBaseUnknown*>(loop.Ptr()));
  importer->ChooseLoopRepresentation(handle);
  // 9 is neither of the two valid answers, so a flag that the importer leaves unwritten fails the
  // comparison instead of passing by chance.
  unsigned char usable2D = 9, usable3D = 9, prefer3D = 9, mixed = 9;
  importer->GetRepresentationFlags(usable2D, usable3D, prefer3D, mixed);
  if (c.importMode == 2) {
    EXPECT_EQ(mixed, 1);
  } else {
    EXPECT_EQ(usable2D, c.usable2D);
    EXPECT_EQ(usable3D, c.usable3D);
    EXPECT_EQ(prefer3D, c.prefer3D);
    EXPECT_EQ(mixed, 0);
  }
  // The key tells apart cases with equal flags: Only3D and Surface114 both end with 3D alone, but
  // for different reasons.
  EXPECT_EQ(Count(Key(c.key).c_str()), 1);
  // The choice is made once.
  importer->ChooseLoopRepresentation(handle);
  EXPECT_EQ(Count(Key(c.key).c_str()), 1);
}

// The rows also fix which rule wins. Surface type 114 with a flag of 1 and no preference leaves 3D
// alone, yet NoFlagPrefer3D has the same surface type and keeps both representations, because the
// flag is withheld and 3D is preferred. Setting3D has a flag of 1 and no preference either, and
// there the installed options alone turn prefer3D on.
INSTANTIATE_TEST_SUITE_P(
    Table, LoopChoiceTest,
    ::testing::Values(
        ChoiceCase{"Mixed", 2, true, 1, 0, 0, false, E_FAIL, 0, 0, 0, 1,
                   "Info.ProcessingMixed2D3DBecauseSettings"},
        ChoiceCase{"Only2D", 1, true, 0, 1, 0, false, E_FAIL, 1, 0, 0, 0, "Warning.Only2DNo3D"},
        ChoiceCase{"Only3D", 1, true, 0, 0, 0, false, E_FAIL, 0, 1, 0, 0, "Warning.Only3DNo2D"},
        ChoiceCase{"Prefer3D", 1, true, 1, 2, 0, false, E_FAIL, 1, 1, 1, 0, "Info.Pref3D"},
        ChoiceCase{"Surface114", 1, true, 1, 0, 114, false, E_FAIL, 0, 1, 0, 0, "Info.Surface114"},
        ChoiceCase{"NoFlagPrefer3D", 1, false, 0, 2, 114, false, E_FAIL, 1, 1, 1, 0, "Info.Pref3D"},
        ChoiceCase{"NoFlagNothing", 1, false, 0, 0, 0, true, E_FAIL, 0, 0, 0, 0, "Error.NoLoop"},
        ChoiceCase{"Setting3D", 1, true, 1, 0, 0, false, S_OK, 1, 1, 1, 0,
                   "Info.Processing3DBecauseSettings"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

/// A plane importer whose patches do not take the file's p-curves.
class QORNo2DPlaneImporter : public QORPartImportedPlane {
public:
  // This answer is the one difference from the ordinary plane importer, so a changed choice can
  // come from nothing else.
  unsigned char CanUse2D() override { return 0; }
};

TEST_F(LoopImportTest, Choice_SupportThatCannotTakePCurves_Leaves3D) {
  _geomOptions->SetModeImportPCurves(1);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  auto support = QOR_var<QORNo2DPlaneImporter>::Adopt(new QORNo2DPlaneImporter);
  QORBaseUnknown_var surface(face->Surface());
  // The support is built by hand here instead of through the Support helper, so the test must have
  // it make its surface before the loop importer is given it.
  ASSERT_NE(support->CreateM2Y7(surface, _doc.Ptr()), nullptr);
  QOR_var<QORPartImportedLoop> importer = Loop(support.Ptr());
  QORIExchangeLoop_var handle(static_cast<QORBaseUnknown*>(face->Loop(1)));
  importer->ChooseLoopRepresentation(handle);
  unsigned char usable2D, usable3D, prefer3D, mixed;
  importer->GetRepresentationFlags(usable2D, usable3D, prefer3D, mixed);
  EXPECT_EQ(usable2D, 0);
  EXPECT_EQ(usable3D, 1);
  EXPECT_EQ(prefer3D, 0);
  EXPECT_EQ(Count(Key("Info.CannotUse2DBecauseSurf").c_str()), 1);
  // The 3D road runs as the only one.
  EXPECT_NE(Create(*importer, face->Loop(1)), nullptr);
  // Counter(8) goes up with each attempt on the 3D road and Counter(7) with each on the 2D or
  // mixed road; the tests below use the pair to see which roads were tried.
  EXPECT_EQ(Counter(8), 1);
}

TEST_F(LoopImportTest, NoRepresentation_GivesNoLoop) {
  _geomOptions->SetModeImportPCurves(1);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> empty = _model.Make<QORExchangeModelLoop>();
  // Without edge uses there is nothing to deduce a representation from, and without the flag the
  // loop does not state one, so neither road is open.
  empty->WithholdLoopFlag();
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  EXPECT_EQ(Create(*importer, empty.Ptr()), nullptr);
  EXPECT_EQ(Count(Key("Error.NoLoop").c_str()), 1);
  // Both roads are marked as done although neither ran, which tells an owner that asking again for
  // the other representation is pointless.
  EXPECT_TRUE(importer->Is2DDone());
  EXPECT_TRUE(importer->Is3DDone());
  EXPECT_EQ(Counter(7) + Counter(8), 0);
}

TEST_F(LoopImportTest, Preferring3DBySettings_Tries3DFirstAnd2DOnceThe3DIsDone) {
  _geomOptions->SetModeImportPCurves(1);
  InstallOptions(S_OK);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QORPartImportedSurface* support = Support(face.Ptr());
  QOR_var<QORPartImportedLoop> first = Loop(support);
  EXPECT_NE(Create(*first, face->Loop(1)), nullptr);
  EXPECT_EQ(Counter(8), 1);
  EXPECT_EQ(Counter(7), 0);
  // An owner that failed with the 3D loop asks a fresh importer for the other representation.
  QOR_var<QORPartImportedLoop> second = Loop(support);
  // Marking 3D as done before Create leaves 2D as the sole road, even though the settings still
  // prefer 3D.
  second->Set3DDone();
  // The result is not checked, since the test is about which road is tried. The counters add up
  // over both importers: Counter(8) stays at the 1 of the first, and Counter(7) rises to 1.
  Create(*second, face->Loop(1));
  EXPECT_EQ(Counter(7), 1);
  EXPECT_EQ(Counter(8), 1);
  EXPECT_TRUE(second->Is2DDone());
}

TEST_F(LoopImportTest, MixedBySettings_RunsOnceAndHandsTheLoopOn) {
  _geomOptions->SetModeImportPCurves(2);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  EXPECT_NE(Create(*importer, face->Loop(1)), nullptr);
  EXPECT_EQ(Counter(7), 1);
  EXPECT_TRUE(importer->Is2DDone());
  EXPECT_TRUE(importer->Is3DDone());
  // The mixed road has marked both representations as done, so a second call returns null without
  // trying again, and the counter stays at 1.
  EXPECT_EQ(Create(*importer, face->Loop(1)), nullptr);
  EXPECT_EQ(Counter(7), 1);
}

// --- 3D road ------------------------------------------------------------------------------------

class Loop3DRoadTest : public LoopImportTest {
protected:
  // Relies on the base constructor having set up _geomOptions already; moving that into SetUp
  // would break this, as SetUp runs after the constructors. GoogleTest builds a new fixture for
  // each test, so a test may change these settings freely.
  Loop3DRoadTest() {
    _geomOptions->SetModeImportPCurves(1);
    InstallOptions(S_OK); // the 3D representation first
  }
};

TEST_F(Loop3DRoadTest, Rectangle_FourEdgesAlongTheirCurvesWithGeneratedPCurveIds) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORDXM2Loop* m2Loop = Create(*importer, face->Loop(1));
  ASSERT_NE(m2Loop, nullptr);
  EXPECT_EQ(Counter(8), 1);
  EXPECT_EQ(Counter(7), 0);
  ASSERT_EQ(m2Loop->GetNumberOfEdges(), 4);
  // Edges, p-curves and their pieces are numbered from 1.
  for (int i = 1; i <= 4; ++i) {
    short sense = 0;
    QORMMMEdge* edge = m2Loop->GetEdge(i, &sense);
    EXPECT_EQ(sense, QORDXM2LoopAlongCurves);
    ASSERT_EQ(edge->GetNumberOfPCurves(), 1);
    EXPECT_GT(edge->GetPCurve(1)->GetNumberOfPieces(), 0);
  }
  EXPECT_EQ(Count(Key("Warning.HoleLoop").c_str()), 0);
  unsigned char builtIn2D = 9;
  importer->IsBuiltIn2D(builtIn2D);
  EXPECT_EQ(builtIn2D, 0);
  QORSurLimits box;
  // The 3D road fills the box but reports it as not valid, where the 2D road reports 1; the start
  // value of 9 makes sure that the 0 was really written.
  unsigned char valid = 9;
  importer->GetSurLimits(box, valid);
  EXPECT_EQ(valid, 0);
  ASSERT_FALSE(box.IsEmpty());
  // The rectangle is 4 by 3 with a corner at the plane's origin, so the box in the surface's
  // parameters has the same numbers.
  EXPECT_NEAR(box.GetLowU(), 0, 1e-6);
  EXPECT_NEAR(box.GetLowV(), 0, 1e-6);
  EXPECT_NEAR(box.GetHighU(), 4, 1e-6);
  EXPECT_NEAR(box.GetHighV(), 3, 1e-6);
  EXPECT_TRUE(importer->Is3DDone());
  // Only the road that ran is marked, so an owner that cannot use this loop may still ask for the
  // 2D one.
  EXPECT_FALSE(importer->Is2DDone());
}

TEST_F(Loop3DRoadTest, EdgeReversedOnItsCurve_ItsCurveIsTurnedToFollowTheLoop) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  auto* plane = dynamic_cast<QORExchangeModelPlane*>(face->Surface());
  const QORMathPoint corners[4] = {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0),
                                   QORMathPoint(4, 3, 0), QORMathPoint(0, 3, 0)};
  QOR_var<QORExchangeModelLoop> loop = _model.Make<QORExchangeModelLoop>();
  for (int i = 0; i < 4; ++i) {
    // The second edge's line runs from its end to its start.
    const bool reversed = i == 1;
    // For i = 1 the line is made from (4, 3, 0) to (4, 0, 0), against the loop; the others run
    // from corner i to the next. The remainder by 4 closes the loop, taking the last edge back to
    // corner 0.
    QOR_var<QORExchangeModelEdge> edge = QORExchangeModelBuilder::MakeLineEdge(
        _model, corners[reversed ? (i + 1) % 4 : i], corners[reversed ? i : (i + 1) % 4]);
    QOR_var<QORExchangeModelEdgeUse> use =
        QORExchangeModelBuilder::MakePlanarEdgeUse(_model, edge.Ptr(), false, plane);
    // The edge has to say that it runs against its line; the geometry alone would put the second
    // curve's start at the wrong corner.
    edge->SetParamReversed(reversed ? 1 : 0);
    loop->AddEdgeUse(use.Ptr());
  }
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORBaseUnknown_var input(loop.Ptr());
  QORListPtrQORCurve* curves = importer->Get3DCurves(input, _doc.Ptr());
  ASSERT_NE(curves, nullptr);
  ASSERT_EQ(curves->Size(), 4);
  ExpectChained(*curves);
  // After turning, the second curve starts where the first one ends, at (4, 0, 0), and not at (4,
  // 3, 0) where its line was made to start. One orientation message matches the one reversed edge.
  EXPECT_LE((*curves)[2]->GetStartPoint().DistanceTo(corners[1]), 1e-6);
  EXPECT_EQ(Count(Key("Warning.OrientCurves").c_str()), 1);
  // The curves made are reused by the road.
  QORDXM2Loop* m2Loop = Create(*importer, loop.Ptr());
  ASSERT_NE(m2Loop, nullptr);
  EXPECT_EQ(m2Loop->GetNumberOfEdges(), 4);
  EXPECT_EQ(Count(Key("Warning.HoleLoop").c_str()), 0);
}

TEST_F(Loop3DRoadTest, Cube_EveryFaceChainsAndEdgesAreNeverShared) {
  QOR_var<QORExchangeModelShell> shell =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1);
  ASSERT_EQ(shell->FaceCount(), 6);
  // Holds the importers until the test ends, so those of the earlier faces still exist while the
  // later faces are made.
  std::vector<QOR_var<QORPartImportedLoop>> importers;
  for (int f = 1; f <= 6; ++f) {
    QORExchangeModelFace* face = shell->Face(f);
    QOR_var<QORPartImportedLoop> importer = Loop(Support(face));
    QORBaseUnknown_var input(face->Loop(1));
    QORListPtrQORCurve* curves = importer->Get3DCurves(input, _doc.Ptr());
    ASSERT_NE(curves, nullptr) << "face " << f;
    ASSERT_EQ(curves->Size(), 4);
    ExpectChained(*curves);
    QORDXM2Loop* m2Loop = Create(*importer, face->Loop(1));
    ASSERT_NE(m2Loop, nullptr) << "face " << f;
    EXPECT_EQ(m2Loop->GetNumberOfEdges(), 4);
    importers.push_back(importer);
  }
  EXPECT_EQ(Count(Key("Warning.HoleLoop").c_str()), 0);
  // Each of the 12 edges meets its engine edge again on its second face.
  int existing = 0;
  for (const std::string& text : _sink->Texts())
    existing += text.rfind("[7813]", 0) == 0 ? 1 : 0;
  EXPECT_EQ(existing, 12);
}

TEST_F(Loop3DRoadTest, SingleCircleEdge_GivesTwoHalves) {
  QOR_var<QORExchangeModelFace> disc = QORExchangeModelBuilder::MakeDiscFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1);
  QOR_var<QORPartImportedLoop> importer = Loop(Support(disc.Ptr()));
  QORBaseUnknown_var input(disc->Loop(1));
  QORListPtrQORCurve* curves = importer->Get3DCurves(input, _doc.Ptr());
  ASSERT_NE(curves, nullptr);
  // The one closed edge becomes two curves that chain into each other, but it is still one edge:
  // the M2 loop has a single edge, whose p-curve consists of two pieces.
  ASSERT_EQ(curves->Size(), 2);
  ExpectChained(*curves);
  QORDXM2Loop* m2Loop = Create(*importer, disc->Loop(1));
  ASSERT_NE(m2Loop, nullptr);
  ASSERT_EQ(m2Loop->GetNumberOfEdges(), 1);
  EXPECT_EQ(m2Loop->GetEdge(1)->GetPCurve(1)->GetNumberOfPieces(), 2);
}

TEST_F(Loop3DRoadTest, GapBetweenEdges_IsReportedAndTheLoopKept) {
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 20, 20);
  // The second edge starts 5 above the first one's end.
  QOR_var<QORExchangeModelLoop> loop = _model.Make<QORExchangeModelLoop>();
  auto* plane = dynamic_cast<QORExchangeModelPlane*>(face->Surface());
  // The first segment ends at (10, 0, 0) and the second starts at (10, 5, 0). The other three
  // joints meet exactly, so a single edge is to be reported.
  const std::pair<QORMathPoint, QORMathPoint> segments[4] = {
      {QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)},
      {QORMathPoint(10, 5, 0), QORMathPoint(10, 10, 0)},
      {QORMathPoint(10, 10, 0), QORMathPoint(0, 10, 0)},
      {QORMathPoint(0, 10, 0), QORMathPoint(0, 0, 0)}};
  for (const auto& segment : segments) {
    QOR_var<QORExchangeModelEdge> edge =
        QORExchangeModelBuilder::MakeLineEdge(_model, segment.first, segment.second);
    loop->AddEdgeUse(
        QORExchangeModelBuilder::MakePlanarEdgeUse(_model, edge.Ptr(), false, plane).Ptr());
  }
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORDXM2Loop* m2Loop = Create(*importer, loop.Ptr());
  ASSERT_NE(m2Loop, nullptr);
  // A hole is reported once for the loop and once for the edge concerned, but it does not fail the
  // road: the four edges are still there.
  EXPECT_EQ(m2Loop->GetNumberOfEdges(), 4);
  EXPECT_EQ(Count(Key("Warning.HoleLoop").c_str()), 1);
  EXPECT_EQ(Count(Key("Error.HoleLoopEdge").c_str()), 1);
}

TEST_F(Loop3DRoadTest, EdgeWithoutCurve_FailsTheRoad) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop =
      Polygon(face.Ptr(), {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0), QORMathPoint(4, 3, 0)});
  // A fourth edge with its vertices and no curve, of an ordinary type.
  QOR_var<QORExchangeModelEdge> bare = _model.Make<QORExchangeModelEdge>();
  // The vertices are 3 apart, so the edge cannot be passed over as one of no length, and the
  // missing curve has to fail the road.
  bare->SetVertices(QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(0, 3, 0)).Ptr(),
                    QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(0, 0, 0)).Ptr());
  QOR_var<QORExchangeModelEdgeUse> use = _model.Make<QORExchangeModelEdgeUse>();
  use->SetEdge(bare.Ptr());
  loop->AddEdgeUse(use.Ptr());
  // With 2D out of the question, the null result below is the verdict of the 3D road and not of a
  // second attempt.
  loop->SetLoopFlag(0); // 3D only
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  EXPECT_EQ(Create(*importer, loop.Ptr()), nullptr);
  EXPECT_EQ(Count(Key("Warning.NoCurveInEdge").c_str()), 1);
  EXPECT_EQ(Count(Key("Error.NotNulLength").c_str()), 1);
  EXPECT_EQ(Counter(8), 1);
}

TEST_F(Loop3DRoadTest, CurveOffTheSupport_LeavesThatEdgeOut) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  // A triangle whose apex lies far above the plane: its two climbing edges cannot lie on it.
  QOR_var<QORExchangeModelLoop> loop = _model.Make<QORExchangeModelLoop>();
  auto* plane = dynamic_cast<QORExchangeModelPlane*>(face->Surface());
  QOR_var<QORExchangeModelEdge> base =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  loop->AddEdgeUse(
      QORExchangeModelBuilder::MakePlanarEdgeUse(_model, base.Ptr(), false, plane).Ptr());
  const QORMathPoint apex(2, 1, 500);
  // Both edges are given without a p-curve, so their place on the support has to be found from the
  // 3D line, which climbs from z = 0 to z = 500.
  for (const auto& ends :
       {std::make_pair(QORMathPoint(4, 0, 0), apex), std::make_pair(apex, QORMathPoint(0, 0, 0))}) {
    QOR_var<QORExchangeModelEdgeUse> use = _model.Make<QORExchangeModelEdgeUse>();
    use->SetEdge(QORExchangeModelBuilder::MakeLineEdge(_model, ends.first, ends.second).Ptr());
    loop->AddEdgeUse(use.Ptr());
  }
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORDXM2Loop* m2Loop = Create(*importer, loop.Ptr());
  ASSERT_NE(m2Loop, nullptr);
  // The loop survives without the edges that do not fit, in contrast to an edge without any curve,
  // which fails the whole road. Either message will do, as the curve may be refused when it is
  // laid down or when it is projected.
  EXPECT_LT(m2Loop->GetNumberOfEdges(), 3);
  EXPECT_GE(Count(Key("Error.CrvNotOnSurf").c_str()) + Count(Key("Error.Project3D").c_str()), 1);
}

TEST_F(Loop3DRoadTest, EdgeOffTheSupportInTheMiddle_TheNextEdgeStillLaysItsOwnCurve) {
  // Regression: an edge left out used to keep its curves in the chain, and the next edge took
  // them for its own.
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = _model.Make<QORExchangeModelLoop>();
  auto* plane = dynamic_cast<QORExchangeModelPlane*>(face->Surface());
  // Adds a straight edge with its p-curve on the plane to the loop; the order of the calls is the
  // order of the edges in the loop.
  auto planar = [&](const QORMathPoint& a, const QORMathPoint& b) {
    QOR_var<QORExchangeModelEdge> edge = QORExchangeModelBuilder::MakeLineEdge(_model, a, b);
    loop->AddEdgeUse(
        QORExchangeModelBuilder::MakePlanarEdgeUse(_model, edge.Ptr(), false, plane).Ptr());
  };
  planar(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> climbing = _model.Make<QORExchangeModelEdgeUse>();
  climbing->SetEdge(
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(4, 0, 0), QORMathPoint(4, 3, 500))
          .Ptr());
  loop->AddEdgeUse(climbing.Ptr());
  planar(QORMathPoint(4, 3, 0), QORMathPoint(0, 3, 0));
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORDXM2Loop* m2Loop = Create(*importer, loop.Ptr());
  ASSERT_NE(m2Loop, nullptr);
  ASSERT_EQ(m2Loop->GetNumberOfEdges(), 2);
  // The second M2 edge comes from the third edge use. Its piece must start at (4, 3, 0); had it
  // taken the curve of the climbing edge, it would start at (4, 0, 0), 3 away.
  QORPCurve* last = m2Loop->GetEdge(2)->GetPCurve(1)->GetPiece(1);
  ASSERT_NE(last, nullptr);
  EXPECT_LE(last->GetStartPoint().DistanceTo(QORMathPoint(4, 3, 0)), 1e-6);
}

TEST_F(Loop3DRoadTest, CurveOffTheSupportWithProjectionTesting_TriesTheProjection) {
  // Declared first, so that the variable is set before the importer is made and stays set for the
  // whole test body.
  ScopedEnvironment projection({{"XVN_ACTIVATE_PROJECTION_TESTING", "1"}});
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = _model.Make<QORExchangeModelLoop>();
  auto* plane = dynamic_cast<QORExchangeModelPlane*>(face->Surface());
  QOR_var<QORExchangeModelEdge> base =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  loop->AddEdgeUse(
      QORExchangeModelBuilder::MakePlanarEdgeUse(_model, base.Ptr(), false, plane).Ptr());
  QOR_var<QORExchangeModelEdgeUse> climbing = _model.Make<QORExchangeModelEdgeUse>();
  climbing->SetEdge(
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(4, 0, 0), QORMathPoint(2, 1, 500))
          .Ptr());
  loop->AddEdgeUse(climbing.Ptr());
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  ASSERT_NE(Create(*importer, loop.Ptr()), nullptr);
  EXPECT_EQ(Count(Key("Info.LayDownKOtryProj").c_str()), 1);
}

TEST_F(Loop3DRoadTest, CleanCurveOption_ReportsTheCountsAroundTheCleaning) {
  // Installs the options again to get hold of the object, because the cleaning mode has to be set
  // on it before the curves are made.
  QORDXExchangeOptions* options = InstallOptions(S_OK);
  options->SetCleanCurveMode(0.01, 1.0);
  SetLevel(2);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORBaseUnknown_var input(face->Loop(1));
  QORListPtrQORCurve* curves = importer->Get3DCurves(input, _doc.Ptr());
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(_sink->LastInteger(Key("Info.NbElemInLoopAv").c_str()), 4);
  // The count after cleaning is compared with the list returned and not with a fixed number, so
  // the test holds whether or not the cleaning joins curves.
  EXPECT_EQ(_sink->LastInteger(Key("Info.NbElemInLoopAp").c_str()), curves->Size());
  EXPECT_EQ(Counter(16), 1);
  EXPECT_EQ(Counter(17), 1);
  ExpectChained(*curves);
  // Create comes after the cleaning, which shows that the 3D road can still build a loop from the
  // cleaned curves.
  EXPECT_NE(Create(*importer, face->Loop(1)), nullptr);
}

TEST_F(Loop3DRoadTest, Type106Curves_AreCountedBeforeCutting) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop =
      Polygon(face.Ptr(), {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0), QORMathPoint(4, 3, 0),
                           QORMathPoint(0, 3, 0)});
  QORExchangeModelLoop* raw = loop.Ptr();
  // Each of the four lines gets the type text, so the count before cutting is 4. The same count
  // afterwards shows that these straight sides are not divided.
  for (int i = 1; i <= raw->Count(); ++i)
    raw->Use(i)->Edge()->Curve()->SetTypeText(QORUnicodeString("106"));
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORBaseUnknown_var input(loop.Ptr());
  ASSERT_NE(importer->Get3DCurves(input, _doc.Ptr()), nullptr);
  EXPECT_EQ(_sink->LastInteger(Key("Info.NbCrvBefore").c_str()), 4);
  EXPECT_EQ(_sink->LastInteger(Key("Info.NbCurvesAfter").c_str()), 4);
}

// --- Retrieval
// ------------------------------------------------------------------------------------

TEST_F(Loop3DRoadTest, Retrieval_Preferring3D_GivesCurvesAndTheirLayDown) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  // The importer is made directly here, and RetrieveGeometry is called without a Create before it:
  // retrieval has to work by itself once the support is set.
  auto importer = QOR_var<QORPartImportedLoop>::Adopt(new QORPartImportedLoop);
  importer->SetSupportSurface(Support(face.Ptr()));
  QORBaseUnknown_var input(face->Loop(1));
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(importer->RetrieveGeometry(_doc.Ptr(), input, geometry, kinds), 1);
  int curves = 0;
  int pcurves = 0;
  // kinds runs parallel to geometry, one number for each element: 3 is counted here as a curve and
  // 2 as a p-curve. A curve may be laid down in more than one piece, so 4 is just the lower limit
  // for the p-curves.
  for (int k = 1; k <= kinds.Size(); ++k) {
    curves += kinds[k] == 3 ? 1 : 0;
    pcurves += kinds[k] == 2 ? 1 : 0;
  }
  EXPECT_EQ(curves, 4);
  EXPECT_GE(pcurves, 4);
  EXPECT_EQ(geometry.Size(), kinds.Size());
  EXPECT_TRUE(HasText("[7211]"));
  EXPECT_TRUE(HasText("[7214]"));
}

TEST_F(Loop3DRoadTest, Retrieval_EdgeWithoutCurve_IsNotDone) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop =
      Polygon(face.Ptr(), {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0), QORMathPoint(4, 3, 0)});
  // The edge stays in the loop and loses just its curve, so the retrieval meets the gap between
  // two good edges.
  loop->Use(2)->Edge()->SetCurve(nullptr);
  auto importer = QOR_var<QORPartImportedLoop>::Adopt(new QORPartImportedLoop);
  importer->SetSupportSurface(Support(face.Ptr()));
  QORBaseUnknown_var input(loop.Ptr());
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(importer->RetrieveGeometry(_doc.Ptr(), input, geometry, kinds), 0);
  EXPECT_TRUE(HasText("[7213]"));
  // The answer is 0, but the output is not emptied: at least one curve from the other edges is
  // still in it. A caller must go by the return value and not by whether the lists hold something.
  EXPECT_EQ(kinds.Locate(3) > 0, true);
}

TEST_F(LoopImportTest, Retrieval_WithoutDocument_GivesNothing) {
  // Neither a support nor a document is given; the call must return 0 and leave the list of
  // geometry empty.
  QOR_var<QORPartImportedLoop> importer = Loop(nullptr);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QORBaseUnknown_var input(face->Loop(1));
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(importer->RetrieveGeometry(nullptr, input, geometry, kinds), 0);
  EXPECT_EQ(geometry.Size(), 0);
}

// --- 2D and mixed roads
// ---------------------------------------------------------------------------

class Loop2DRoadTest : public LoopImportTest {
protected:
  // No options are installed here, unlike in the 3D fixture, so the settings do not push the
  // importer towards 3D.
  Loop2DRoadTest() { _geomOptions->SetModeImportPCurves(1); }

  /// A loop of the triangle (0, 0) (4, 0) (2, 3) on face's plane, in 2D only.
  QOR_var<QORExchangeModelLoop> Triangle(QORExchangeModelFace* face) {
    QOR_var<QORExchangeModelLoop> loop =
        Polygon(face, {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0), QORMathPoint(2, 3, 0)});
    // A flag of 0 with a preference of 1 is the combination of the Only2D row in the table above,
    // which closes the 3D road.
    loop->SetLoopFlag(0);
    loop->SetPreferredRepresentation(1);
    return loop;
  }
};

TEST_F(Loop2DRoadTest, ThreeEdgeUses_ThreeEdgesInOrderAndTheUnionOfTheirBoxes) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = Triangle(face.Ptr());
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORDXM2Loop* m2Loop = Create(*importer, loop.Ptr());
  ASSERT_NE(m2Loop, nullptr);
  EXPECT_EQ(Counter(7), 1);
  EXPECT_EQ(Counter(8), 0);
  ASSERT_EQ(m2Loop->GetNumberOfEdges(), 3);
  for (int i = 1; i <= 3; ++i) {
    QORMMMEdge* edge = m2Loop->GetEdge(i);
    // Starts at -1 so that an id the edge did not supply cannot pass for a real one. Comparing the
    // ids one by one checks the order of the edges as well as their number.
    int id = -1;
    loop->Use(i)->Edge()->GetId(&id);
    EXPECT_EQ(edge->GetId(), static_cast<unsigned int>(id)) << "edge use " << i;
  }
  unsigned char builtIn2D = 0;
  importer->IsBuiltIn2D(builtIn2D);
  EXPECT_EQ(builtIn2D, 1);
  QORSurLimits box;
  unsigned char valid = 0;
  importer->GetSurLimits(box, valid);
  // On the 2D road the box is reported as valid, the opposite of the 3D road. It covers the three
  // sides together: u from 0 to 4 and v up to the apex at 3.
  EXPECT_EQ(valid, 1);
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_NEAR(box.GetLowU(), 0, 1e-6);
  EXPECT_NEAR(box.GetHighU(), 4, 1e-6);
  EXPECT_NEAR(box.GetHighV(), 3, 1e-6);
}

TEST_F(Loop2DRoadTest, SecondEdgeUseFails_TheRoadFailsAndNoLoopIsLeft) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = Triangle(face.Ptr());
  // The second use loses both its p-curve and its edge.
  loop->Use(2)->SetPCurve(nullptr);
  // With both gone the use has neither a curve on the surface nor an edge to derive one from. A
  // single failure is enough to lose the whole loop, though the other two uses are good.
  loop->Use(2)->SetEdge(nullptr);
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  EXPECT_EQ(Create(*importer, loop.Ptr()), nullptr);
  EXPECT_EQ(Counter(7), 1);
  // The loop is open to 2D alone, so the failure is not followed by a 3D attempt.
  EXPECT_EQ(Counter(8), 0);
}

TEST_F(Loop2DRoadTest, Mixed_KeepsTheEdgeUsesThatMadeAnEdge) {
  // Replaces the mode of 1 set by the fixture, and must come before the importer is made. The
  // damage to the loop is the same as in the test before, so the mode alone explains the different
  // result: two of the three edges are kept.
  _geomOptions->SetModeImportPCurves(2);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = Triangle(face.Ptr());
  loop->Use(2)->SetPCurve(nullptr);
  loop->Use(2)->SetEdge(nullptr);
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORDXM2Loop* m2Loop = Create(*importer, loop.Ptr());
  ASSERT_NE(m2Loop, nullptr);
  EXPECT_EQ(m2Loop->GetNumberOfEdges(), 2);
  EXPECT_EQ(Counter(7), 1);
  EXPECT_TRUE(HasText("[7701]"));
}

TEST_F(Loop2DRoadTest, Retrieval_EveryEdgeUseAnswers_NoThreeDimensionalPart) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORExchangeModelLoop> loop = Triangle(face.Ptr());
  // Lifts the restriction to 2D that Triangle sets. A 3D part would now be allowed, so the missing
  // messages at the end show that it was not needed.
  loop->SetLoopFlag(1);
  auto importer = QOR_var<QORPartImportedLoop>::Adopt(new QORPartImportedLoop);
  importer->SetSupportSurface(Support(face.Ptr()));
  QORBaseUnknown_var input(loop.Ptr());
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(importer->RetrieveGeometry(_doc.Ptr(), input, geometry, kinds), 1);
  EXPECT_GT(geometry.Size(), 0);
  EXPECT_FALSE(HasText("[7211]"));
  EXPECT_FALSE(HasText("[7212]"));
}

} // namespace
