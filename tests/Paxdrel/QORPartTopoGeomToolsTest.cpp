// Topology queries, breaking knots and the element statistics of a datum feature.
#include "QORPartDocumentTestSupport.h"

#include "QORBody.h"
#include "QORDXStats.h"
#include "QORDefectiveShapes.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeModelWire.h"
#include "QORGeoFactory.h"
#include "QORHRXDebug.h"
#include "QORPartTopoGeomTools.h"
#include "QORTopologyKernel.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace paxdrel_test;

// In index mode 0 the table holds the multiplicity of each knot, and in mode 1 the index of its
// last copy in the values. Expected numbers are positions in the table, counted from 0.
struct KnotCase {
  const char* name;
  int indexMode;
  std::vector<QORLONG32> table;
  std::vector<double> values;
  int expectedCount;
  int expectedNumber;
  double expectedValue;
};

TEST(FindBreakingKnotsTest, Cases) {
  // Thirteen different values, one per knot copy (4 + 1 + 3 + 1 + 4), so that the value found
  // reveals the index it was read from.
  std::vector<double> full(13);
  for (int i = 0; i < 13; ++i)
    full[static_cast<std::size_t>(i)] = 0.5 * i;
  // The first two rows describe the same knots: the last copies 3, 4, 7, 8, 12 differ by 1, 3, 1,
  // 4 after a first group of 4. The inner knot of multiplicity 3 is reported, with full[7] = 3.5
  // in mode 1; the inner knots of multiplicity 1 and the end knots are not. A decreasing index or
  // a zero multiplicity rejects the whole table, although the zero row still contains that 3.
  const KnotCase cases[] = {
      {"multiplicities", 0, {4, 1, 3, 1, 4}, {0, 1, 2, 3, 4}, 1, 2, 2.0},
      {"last-copy indices", 1, {3, 4, 7, 8, 12}, full, 1, 2, full[7]},
      {"two distinct knots", 0, {4, 4}, {0, 1}, 0, -1, 0.0},
      {"decreasing table", 1, {3, 7, 4, 8, 12}, full, 0, -1, 0.0},
      {"multiplicity zero", 0, {4, 0, 3, 1, 4}, {0, 1, 2, 3, 4}, 0, -1, 0.0},
  };
  for (const KnotCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.table.size());
    // The -1 fill shows that the output arrays stay untouched when no knot is found, and the -1 in
    // count shows that the count itself is written in each case.
    std::vector<int> numbers(c.table.size(), -1);
    std::vector<double> values(c.table.size(), -1.0);
    int count = -1;
    FindBreakingKnots(c.indexMode, 2, 3, n, c.table.data(), c.values.data(), count, numbers.data(),
                      values.data());
    EXPECT_EQ(count, c.expectedCount);
    if (c.expectedCount > 0) {
      EXPECT_EQ(numbers[0], c.expectedNumber);
      EXPECT_EQ(values[0], c.expectedValue);
    } else {
      EXPECT_EQ(numbers[0], -1);
    }
  }
  int count = -1;
  // Null tables give a count of 0 even though five knots are announced.
  FindBreakingKnots(0, 2, 3, 5, nullptr, nullptr, count, nullptr, nullptr);
  EXPECT_EQ(count, 0);
}

TEST(QORPartTopoGeomToolsTest, Singleton_HasItsClassRecord) {
  QORPartTopoGeomTools* tools = QORPartTopoGeomTools::GetInstance();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(QORPartTopoGeomTools::GetInstance(), tools);
  EXPECT_STREQ(tools->IsA(), "QORPartTopoGeomTools");
  EXPECT_EQ(tools->IsAKindOf("QORBaseUnknown"), 1);
  QORPartTopoGeomTools::DeleteInstance();
  QORPartTopoGeomTools::DeleteInstance();
}

TEST(QORPartTopoGeomToolsTest, SupportSurfaces_AreCountedOncePerSurface) {
  QORGeoFactory_var container = MakeContainer();
  QORPartTopoGeomTools* tools = QORPartTopoGeomTools::GetInstance();
  ASSERT_NE(tools, nullptr);
  // Wraps the raw pointer in a handle, so a null pointer is passed as an empty handle.
  auto count = [&](QORBaseUnknown* object) {
    return tools->GetNbSupportSurfaces(QORBaseUnknown_var(object));
  };
  // Two faces on one plane surface, as a face importer's split leaves them.
  EXPECT_EQ(count(BodyOf(container.Ptr(), QORTwoFacesOnOnePlaneShape())), 1);
  // Each of the six faces lies on a plane of its own, in contrast to the two faces above that
  // share one.
  EXPECT_EQ(count(BodyOf(container.Ptr(), BRepPrimAPI_MakeBox(1, 1, 1).Shape())), 6);
  // The answer is -1, not 0, when there is nothing to count: a body without faces, an empty body,
  // a null handle or, in the last check, an object that is no body.
  EXPECT_EQ(count(BodyOf(container.Ptr(), SegmentShape())), -1);
  EXPECT_EQ(count(container->CreateBody()), -1);
  EXPECT_EQ(count(nullptr), -1);
  EXPECT_EQ(tools->GetNbSupportSurfaces(MakeProperty(1)), -1);
  QORPartTopoGeomTools::DeleteInstance();
}

// Installs its own statistics object as the current one, where DumpHRXElements leaves its counts.
// The previous object has to be put back in TearDown, because _stats dies with the fixture and the
// global pointer would dangle.
class DumpHRXElementsTest : public ::testing::Test {
protected:
  void SetUp() override { _previous = QORDXStats::SetCurrent(&_stats); }
  void TearDown() override { QORDXStats::SetCurrent(_previous); }
  // A counter that was not created reads as 0, so a check for 0 does not tell it from one that
  // added up to nothing.
  double Counter(int id) const {
    QORDXStatsCounter counter;
    return _stats.GetCounter(id, counter) == S_OK ? counter.sum : 0.0;
  }
  // Depth 0 means that each start was matched by a stop, so a timer left running counts as a
  // failure.
  bool TimerRan(int id) const {
    QORDXStatsTimer timer;
    return _stats.GetTimer(id, timer) == S_OK && timer.intervals > 0 && timer.depth == 0;
  }
  QORDXStats _stats;
  QORDXStats* _previous = nullptr;
  QORExchangeModel _model;
};

TEST_F(DumpHRXElementsTest, CubeShell_CountsItsInputAndTheBodyMadeFromIt) {
  auto shell = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 10.0);
  ASSERT_TRUE(shell);
  QORTestDocument_var document = MakeDocument();
  QORGeoFactory_var container = MakeContainer();
  QORBody* body = BodyOf(container.Ptr(), BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  document->DumpHRXElements(QORBaseUnknown_var(shell.Ptr()), QORBaseUnknown_var(body));
  // Counters 39, 40 and 46 describe the input, and 41 to 43 the body. The shell and the box are
  // built independently of each other but are both cubes, hence the equal face and edge counts.
  EXPECT_EQ(Counter(39), 6);
  // Each edge once, although both of its uses name it.
  EXPECT_EQ(Counter(40), 12);
  EXPECT_EQ(Counter(46), 6);
  EXPECT_EQ(Counter(41), 6);
  EXPECT_EQ(Counter(42), 12);
  // Without this check the comparison below would also pass if both sizes were 0.
  EXPECT_GT(Counter(43), 0);
  EXPECT_EQ(Counter(43),
            static_cast<double>(QORHRXDebug::GetHRXImplement()->GetCumulatedStreamSize(body)));
  EXPECT_TRUE(TimerRan(34));
  EXPECT_TRUE(TimerRan(35));
}

TEST_F(DumpHRXElementsTest, VolumesWalkTheirShellsAndWiresAddTheirEdges) {
  QORTestDocument_var document = MakeDocument();
  auto volume = _model.Make<QORExchangeModelVolume>();
  ASSERT_TRUE(volume->AddShell(
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0).Ptr()));
  ASSERT_TRUE(volume->AddShell(
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(5, 0, 0), 1.0).Ptr()));
  // The two cubes lie apart and share nothing, so the counts are twice those of one cube: 2 x 6
  // faces and 2 x 12 edges.
  document->DumpHRXElements(QORBaseUnknown_var(volume.Ptr()), QORBaseUnknown_var());
  EXPECT_EQ(Counter(39), 12);
  EXPECT_EQ(Counter(40), 24);
  EXPECT_EQ(Counter(46), 12);
  // Nothing measured of a body that is not given.
  EXPECT_EQ(Counter(41) + Counter(42) + Counter(43), 0);

  // Counters add up over calls, so the totals of the volume must go before the wire is counted.
  _stats.Clear();
  auto wire = _model.Make<QORExchangeModelWire>();
  for (int i = 0; i < 2; ++i) {
    auto use = _model.Make<QORExchangeModelEdgeUse>();
    use->SetEdge(QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(i, 0, 0),
                                                       QORMathPoint(i + 1, 0, 0)));
    ASSERT_TRUE(wire->AddEdgeUse(use));
  }
  document->DumpHRXElements(QORBaseUnknown_var(wire.Ptr()), QORBaseUnknown_var());
  // A wire brings edges but no faces, even though its two segments are walked.
  EXPECT_EQ(Counter(39), 0);
  EXPECT_EQ(Counter(40), 2);
}

TEST_F(DumpHRXElementsTest, WithoutStatistics_NothingIsCountedAndNothingFails) {
  // Takes away the statistics installed by SetUp. The dumps below must cope with that, with a real
  // shell as well as with two empty handles.
  QORDXStats::SetCurrent(nullptr);
  auto shell = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  QORTestDocument_var document = MakeDocument();
  document->DumpHRXElements(QORBaseUnknown_var(shell.Ptr()), QORBaseUnknown_var());
  document->DumpHRXElements(QORBaseUnknown_var(), QORBaseUnknown_var());
  QORDXStats::SetCurrent(&_stats);
  // Counter reads _stats directly, so this shows that nothing reached the object while it was not
  // current.
  EXPECT_EQ(Counter(39), 0);
}

} // namespace
