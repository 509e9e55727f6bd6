// The face importer's loop checks on modeler lines and p-lines (resolution 0.001): the largest
// 3D and 2D gaps of a loop and their kinds, the seam crossing, the sampled thin test, and what the
// checks of a finished loop decide and record.
#include "QORPartImportedFaceTestSupport.h"

#include "QORCylinder.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPartFaceSpy.h"
#include "QORPlane.h"

#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_face_test;

namespace {

using Peer = QORPartImportedFaceTestPeer;
using Vec = QORMathVector;
using UV = std::pair<double, double>;

class FaceChecksTest : public FaceTest {
protected:
  FaceChecksTest() : _face(NewFace()) {
    Peer::SetDocument(*_face, Document());
    _plane =
        Container()->CreatePlane(QORMathPlane(QORMathPoint(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)));
  }

  void TearDown() override {
    _face = nullptr;
    FaceTest::TearDown();
  }

  /// Lines through the points (each from one point to the next, the last not closing), all run
  /// along the chain.
  void Lines(const std::vector<std::pair<QORMathPoint, QORMathPoint>>& segments) {
    for (const auto& segment : segments) {
      _curves.Append(Container()->CreateLine(segment.first, segment.second));
      _curveOrientations.Append(1);
    }
  }
  /// P-lines on the plane from each (u, v) to the next, closing back on the first unless open.
  void PLines(const std::vector<UV>& points, QORSurface* support = nullptr) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const UV& a = points[i];
      const UV& b = points[(i + 1) % points.size()];
      PLine(a, b, support);
    }
  }
  void PLine(const UV& a, const UV& b, QORSurface* support = nullptr) {
    QORPLine* pline = Container()->CreatePLine(
        QORSurParam(a.first, a.second), QORSurParam(b.first, b.second), support ? support : _plane);
    ASSERT_NE(pline, nullptr);
    _pcurves.Append(pline);
    _pcurveOrientations.Append(1);
  }

  QOR_var<QORPartImportedFace> _face;
  QORPlane* _plane = nullptr;
  QORListPtrQORCurve _curves;
  QORRawCollint _curveOrientations;
  QORListPtrQORPCurve _pcurves;
  QORRawCollint _pcurveOrientations;
};

TEST_F(FaceChecksTest, Gap3D_KindAgainstResolutionFileAndErrorTolerances) {
  struct Case {
    double gap;
    double fileTolerance;
    int kind;
    double answer;
  };
  const Case cases[] = {{0.0005, 0.02, 0, 0.0},
                        {0.01, 0.02, 1, 0.01},
                        {0.1, 0.02, 2, 0.1},
                        {0.6, 0.02, 3, 0.6},
                        {0.01, -1.0, 2, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap) + " file tolerance " +
                 std::to_string(c.fileTolerance));
    _curves.RemoveAll();
    _curveOrientations.RemoveAll();
    // The second line starts gap past the first's end; it closes back on the first's start.
    Lines({{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)},
           {QORMathPoint(1 + c.gap, 0, 0), QORMathPoint(0, 0, 0)}});
    int kind = 0;
    EXPECT_NEAR(Peer::Gap3D(*_face, _curves, _curveOrientations, c.fileTolerance, kind), c.answer,
                1e-12);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST_F(FaceChecksTest, Gap3D_ReversedCurveMeasuredFromItsOtherEnd) {
  // The second line is given against the chain: its end is where the chain enters it.
  Lines({{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)},
         {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}});
  _curveOrientations[2] = -1;
  int kind = 0;
  EXPECT_EQ(Peer::Gap3D(*_face, _curves, _curveOrientations, 0.02, kind), 0.0);
  EXPECT_EQ(kind, 0);
}

TEST_F(FaceChecksTest, Gap2D_ClosingPairCountsOnlyAboveTheFileTolerance) {
  // A closing gap of 0.01 (within the file tolerance 0.02) is no 2D gap...
  PLine({0, 0}, {1, 0});
  PLine({1, 0}, {0, 0.01});
  int kind = 0;
  EXPECT_EQ(Peer::Gap2D(*_face, _pcurves, _pcurveOrientations, 0.02, kind), 0.0);
  EXPECT_EQ(kind, 0);
  // ...the same gap between inner neighbours is one of kind 1.
  _pcurves.RemoveAll();
  _pcurveOrientations.RemoveAll();
  PLine({0, 0}, {1, 0});
  PLine({1, 0.01}, {0, 0});
  kind = 0;
  EXPECT_NEAR(Peer::Gap2D(*_face, _pcurves, _pcurveOrientations, 0.02, kind), 0.01, 1e-12);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(Peer::SeamCrossed(*_face), 0);
}

TEST_F(FaceChecksTest, Gap2D_SeamCrossingIsNoGapAndBlocksTheThinCauses) {
  // On a cylinder of radius 1 (u = angle), a loop that crosses the seam between u = 2 pi and
  // u = 0: a large (u, v) gap whose 3D ends coincide.
  QORCylinder* cylinder = Container()->CreateCylinder(
      QORMathAxis(QORMathPoint(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)), 1.0, 0.0, 2.0,
      0.0, 2 * M_PI);
  ASSERT_NE(cylinder, nullptr);
  PLine({M_PI, 0}, {2 * M_PI, 0}, cylinder);
  PLine({0, 0}, {M_PI, 0}, cylinder);
  int kind = 0;
  EXPECT_EQ(Peer::Gap2D(*_face, _pcurves, _pcurveOrientations, 0.02, kind), 0.0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(Peer::SeamCrossed(*_face), 1);
  // The loop (wrongly turning and flat in (u, v)) then gets no orientation status.
  auto loop = _model.Make<QORExchangeModelLoop>();
  loop->SetOuter(true);
  Peer::SetTolerance(*_face, 0.02);
  Peer::SetSurfaceReversed(*_face, 0);
  EXPECT_EQ(Peer::RunChecks(*_face, loop.Ptr(), nullptr, nullptr, &_pcurves, &_pcurveOrientations),
            1);
  EXPECT_EQ(Peer::LoopCheckStatuses(*_face), std::vector<int>{0});
}

TEST_F(FaceChecksTest, Thin_SampledAreaAgainstTheThreshold) {
  const double h = 0.0005;
  struct Case {
    const char* name;
    std::vector<UV> points;
    int reversed;
    double area;
    int answer;
  };
  const Case cases[] = {
      {"unit square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 1 - 4.0 / 242, 0},
      {"unit square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0, -(1 - 4.0 / 242), 2},
      {"counter-clockwise on a reversed face",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
       1,
       -(1 - 4.0 / 242),
       2},
      {"sliver triangle", {{0, 0}, {10, 0}, {5, h}}, 0, 5 * h * 118 / 121, 1},
      {"triangle four times higher", {{0, 0}, {10, 0}, {5, 4 * h}}, 0, 20 * h * 118 / 121, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _pcurves.RemoveAll();
    _pcurveOrientations.RemoveAll();
    PLines(c.points);
    double area = 0.0;
    EXPECT_EQ(Peer::Thin(*_face, _pcurves, _pcurveOrientations, c.reversed, area), c.answer);
    EXPECT_NEAR(area, c.area, 1e-7);
  }
}

TEST_F(FaceChecksTest, Thin_ShortPCurveGetsTwoSamples) {
  // The unit square whose bottom side is cut at a = 0.005 (a span below 10 resolutions): that
  // piece is sampled at a/3 and 2a/3, which moves the corner cut at (0, 0).
  const double a = 0.005;
  PLine({0, 0}, {a, 0});
  PLine({a, 0}, {1, 0});
  PLine({1, 0}, {1, 1});
  PLine({1, 1}, {0, 1});
  PLine({0, 1}, {0, 0});
  double area = 0.0;
  EXPECT_EQ(Peer::Thin(*_face, _pcurves, _pcurveOrientations, 0, area), 0);
  EXPECT_NEAR(area, 1 - (a / 66 + (1 - a) / 242 + 1.0 / 121), 1e-12);
}

TEST_F(FaceChecksTest, Thin_ReversedPCurvesFollowTheChain) {
  // The square's sides given against the chain, each marked -1: the same samples in chain order.
  PLine({1, 0}, {0, 0});
  PLine({1, 1}, {1, 0});
  PLine({0, 1}, {1, 1});
  PLine({0, 0}, {0, 1});
  for (int i = 1; i <= 4; ++i)
    _pcurveOrientations[i] = -1;
  double area = 0.0;
  EXPECT_EQ(Peer::Thin(*_face, _pcurves, _pcurveOrientations, 0, area), 0);
  EXPECT_NEAR(area, 1 - 4.0 / 242, 1e-12);
}

TEST_F(FaceChecksTest, CheckHolesRun_WhatFailsTheLoopAndWhatIsRecorded) {
  auto outer = _model.Make<QORExchangeModelLoop>();
  outer->SetOuter(true);
  struct Case {
    const char* name;
    std::vector<UV> points;
    double gap3D;
    int strict;
    int accepted;
    std::vector<int> statuses;
  };
  const Case cases[] = {
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.0, 0, 1, {1}},
      {"sliver, lenient", {{0, 0}, {10, 0}, {5, 0.0005}}, 0.0, 0, 1, {0}},
      {"sliver, strict 3", {{0, 0}, {10, 0}, {5, 0.0005}}, 0.0, 3, 0, {0}},
      {"3D gap of 0.6, strict 0", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.6, 0, 1, {0}},
      {"3D gap of 0.6, strict 1", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.6, 1, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFaceSettings settings;
    settings->QORDXModeStrict = c.strict;
    QOR_var<QORPartImportedFace> face = NewFace();
    Peer::SetDocument(*face, Document());
    Peer::SetTolerance(*face, 0.02);
    Peer::SetSurfaceReversed(*face, 0);
    _curves.RemoveAll();
    _curveOrientations.RemoveAll();
    _pcurves.RemoveAll();
    _pcurveOrientations.RemoveAll();
    Lines({{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)},
           {QORMathPoint(1 + c.gap3D, 0, 0), QORMathPoint(0, 0, 0)}});
    PLines(c.points);
    EXPECT_EQ(Peer::RunChecks(*face, outer.Ptr(), &_curves, &_curveOrientations, &_pcurves,
                              &_pcurveOrientations),
              c.accepted);
    EXPECT_EQ(Peer::LoopCheckStatuses(*face), c.statuses);
  }
  // Without the detailed mode nothing is checked or recorded.
  Lines({{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)},
         {QORMathPoint(1.6, 0, 0), QORMathPoint(0, 0, 0)}});
  ScopedFaceSettings settings;
  settings->QORDXModeStrict = 1;
  EXPECT_EQ(Peer::RunChecks(*_face, outer.Ptr(), &_curves, &_curveOrientations, &_pcurves,
                            &_pcurveOrientations, /*detailed=*/0),
            1);
  EXPECT_TRUE(Peer::LoopCheckStatuses(*_face).empty());
}

TEST_F(FaceChecksTest, DetailedMode_OnlyAboveMessageLevelOneOrWithStrictTwo) {
  struct Case {
    int level;
    int strict;
    std::size_t statuses;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{1, 3, 0}, Case{2, 0, 1}, Case{1, 2, 1}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " strict " + std::to_string(c.strict));
    SetLevel(c.level);
    // The strict chaining of p-curves needs the face tolerance.
    ScopedExchangeOptions options;
    options->SetInputFileTolerance(0.01);
    ScopedFaceSettings settings;
    settings->QORDXModeStrict = c.strict;
    auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                               Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
    QOR_var<QORPartImportedFace> face = NewFace();
    ASSERT_NE(Create(*face, square.Ptr()), nullptr);
    EXPECT_EQ(Peer::LoopCheckStatuses(*face).size(), c.statuses);
  }
}

TEST_F(FaceChecksTest, SliverFace_ThinLoopFailsOnlyInStrictThree) {
  for (int strict : {0, 3}) {
    SCOPED_TRACE("QORDXModeStrict " + std::to_string(strict));
    _sink->Clear();
    SetLevel(2);
    ScopedFaceSettings settings;
    settings->QORDXModeStrict = strict;
    auto plane = Plane();
    std::vector<QOR_var<QORExchangeModelEdge>> keep;
    auto loop = Polygon(plane, {{0, 0}, {10, 0}, {5, 0.0005}}, true, keep);
    auto sliver = _model.Make<QORExchangeModelFace>();
    sliver->SetSurface(plane);
    sliver->AddLoop(loop);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORDXM2Face* m2 = Create(*face, sliver.Ptr());
    EXPECT_EQ(m2 != nullptr, strict == 0);
    EXPECT_EQ(Count("QORPartImportedFace.Error.CreateLoop"), strict == 0 ? 0 : 1);
    EXPECT_EQ(Peer::LoopCheckStatuses(*face), std::vector<int>{0});
  }
}

TEST_F(FaceChecksTest, ReversedSquareFace_OrientationStatusOne) {
  // The unit square built counter-clockwise but said reversed against its plane.
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  square->SetParamReversed(true);
  QOR_var<QORPartImportedFace> face = NewFace();
  Create(*face, square.Ptr());
  EXPECT_EQ(Peer::LoopCheckStatuses(*face), std::vector<int>{1});
}

} // namespace

namespace {

/// The diagnostic dump on (level 2) for its lifetime, with a base path in the test folder.
class ScopedDump {
public:
  ScopedDump() {
    QORDXHRXInfoResetForTest();
    paxdrel_test::ScopedEnvironment environment({{"DXDUMPHRX", "2"}, {"QORReport", nullptr}});
    const std::string name = ::testing::TempDir() + "face-checks.QORPart";
    QORDXHRXInfoInit(name.c_str());
  }
  ~ScopedDump() { QORDXHRXInfoResetForTest(); }
};

TEST_F(FaceChecksTest, Causes_OnTheFaceRecordOfTheDump) {
  ScopedDump dump;
  auto outer = _model.Make<QORExchangeModelLoop>();
  outer->SetOuter(true);
  struct Case {
    const char* name;
    std::vector<UV> points;
    double gap3D;
    int cause;
  };
  const Case cases[] = {{"3D gap of 0.6", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.6, 29},
                        {"3D gap of 0.1", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.1, 20},
                        {"sliver", {{0, 0}, {10, 0}, {5, 0.0005}}, 0.0, 25},
                        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.0, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORPartFaceSpy* record = QORPartFaceSpy::NewForFace(3);
    ASSERT_NE(record, nullptr);
    QORPartFaceSpy::AllocateLoops(1);
    QOR_var<QORPartImportedFace> face = NewFace();
    Peer::SetDocument(*face, Document());
    Peer::SetTolerance(*face, 0.02);
    Peer::SetSurfaceReversed(*face, 0);
    _curves.RemoveAll();
    _curveOrientations.RemoveAll();
    _pcurves.RemoveAll();
    _pcurveOrientations.RemoveAll();
    Lines({{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)},
           {QORMathPoint(1 + c.gap3D, 0, 0), QORMathPoint(0, 0, 0)}});
    PLines(c.points);
    Peer::RunChecks(*face, outer.Ptr(), &_curves, &_curveOrientations, &_pcurves,
                    &_pcurveOrientations);
    EXPECT_EQ(record->GetCauses(), std::vector<int>{c.cause});
    if (c.gap3D > 0.0) {
      ASSERT_NE(record->GetBoundary(0), nullptr);
      EXPECT_EQ(record->GetBoundary(0)->causes, std::vector<int>{c.cause});
      EXPECT_NEAR(record->GetBoundary(0)->largestHole3D, c.gap3D, 1e-12);
    }
    QORPartFaceSpy::Free(record);
  }
  // A failure of the M2 creation goes to the current record as its cause.
  QORPartFaceSpy* record = QORPartFaceSpy::NewForFace(4);
  QOR_var<QORPartImportedFace> face = NewFace();
  face->TraiteEchecCreateM2Y7(10, "<E> Echec dans CreateEdgesM2Y7NewProj\n");
  EXPECT_EQ(record->GetCauses(), std::vector<int>{10});
  QORPartFaceSpy::Free(record);
}

} // namespace
