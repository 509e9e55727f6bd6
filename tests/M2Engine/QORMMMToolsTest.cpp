// Chaining of curves into wire order: the answers the importers read, case by case.
#include "QORMMMTools.h"

#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Segment {
  double x1, y1, x2, y2;
};

// One row of the table: the segments go in, the other fields are what must come out. The name
// becomes part of the test name, so it must be unique within the suite.
struct ChainCase {
  const char* name;
  std::vector<Segment> segments; ///< a zero-length segment stands for a degenerate (null) curve
  double tolerance;
  // The cases expect 1 when the kept curves form one chain, 2 when a gap remains and -1 when none
  // is kept. At tolerance 0.001 a gap of 0.0005 gives 1, a gap of 0.01 gives 2 with both curves
  // still kept.
  int expectedStatus;
  int expectedCount;
  /// Expected chain: the input index of each curve kept, signed by its orientation (1-based).
  std::vector<int> expectedOrder;
};

class QORMMMToolsChainTest : public ::testing::TestWithParam<ChainCase> {};

} // namespace

TEST_P(QORMMMToolsChainTest, OrderCountAndStatus) {
  // Created before the inner block and checked after it, so the factory and the curve list are
  // gone by the time the live objects are compared.
  QORLiveObjectCheck live;
  {
    QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
    QORListPtr<QORCurve> curves;
    for (const Segment& s : GetParam().segments)
      curves.Append(
          container->CreateLine(QORMathPoint(s.x1, s.y1, 0), QORMathPoint(s.x2, s.y2, 0)));
    // Null entries count as well: DegenerateLeftOut has n = 3, and its last curve keeps index 3
    // although only two are kept.
    const int n = curves.Size();
    std::vector<QORCurve*> out(static_cast<std::size_t>(n), nullptr);
    std::vector<QORCrvLimits> limits(static_cast<std::size_t>(n));
    std::vector<short> orientations(static_cast<std::size_t>(n), 0);
    // No case expects -7, so a call that leaves the count unwritten fails.
    int count = -7;
    const int status = QORMMMTools::GetValidCurvesWithOri(
        curves, n, GetParam().tolerance, out.data(), count, limits.data(), orientations.data());
    EXPECT_EQ(status, GetParam().expectedStatus);
    // The loop below indexes expectedOrder up to count, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(count, GetParam().expectedCount);
    for (int k = 0; k < count; ++k) {
      // The sign gives the orientation, the size the index in the list, which starts at 1.
      // RunGrowsAtItsStart expects {-2, 1}: the second line, turned to run (1, 1) to (1, 0), goes
      // before the first, which starts at (1, 0).
      const int expected = GetParam().expectedOrder[static_cast<std::size_t>(k)];
      EXPECT_EQ(out[static_cast<std::size_t>(k)], curves[expected > 0 ? expected : -expected])
          << "position " << k;
      EXPECT_EQ(orientations[static_cast<std::size_t>(k)], expected > 0 ? 1 : -1)
          << "position " << k;
      EXPECT_FALSE(limits[static_cast<std::size_t>(k)].IsEmpty());
    }
  }
  live.ExpectBalanced();
}

// Lines within the resolution of a point are not made (CreateLine answers null): they stand for
// the degenerate curves of an importer.
INSTANTIATE_TEST_SUITE_P(
    Cases, QORMMMToolsChainTest,
    ::testing::Values(
        ChainCase{"OneCurve", {{0, 0, 1, 0}}, 0.001, 1, 1, {1}},
        ChainCase{"ChainInOrder", {{0, 0, 1, 0}, {1, 0, 1, 1}}, 0.001, 1, 2, {1, 2}},
        ChainCase{"SecondReversed", {{0, 0, 1, 0}, {1, 1, 1, 0}}, 0.001, 1, 2, {1, -2}},
        ChainCase{"RunGrowsAtItsStart", {{1, 0, 0, 0}, {1, 0, 1, 1}}, 0.001, 1, 2, {-2, 1}},
        ChainCase{
            "ShuffledTriangle", {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 1}}, 0.001, 1, 3, {1, 3, 2}},
        ChainCase{"GapWithinTolerance", {{0, 0, 1, 0}, {1.0005, 0, 2, 0}}, 0.001, 1, 2, {1, 2}},
        ChainCase{"GapBeyondTolerance", {{0, 0, 1, 0}, {1.01, 0, 2, 0}}, 0.001, 2, 2, {1, 2}},
        ChainCase{
            "DegenerateLeftOut", {{0, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 2, 0}}, 0.001, 1, 2, {1, 3}},
        ChainCase{"EveryCurveDegenerate", {{0, 0, 0, 0}, {1, 1, 1, 1}}, 0.001, -1, 0, {}},
        ChainCase{"ShortCurveBelowTolerance", {{0, 0, 0.05, 0}}, 0.1, -1, 0, {}},
        ChainCase{
            "BadTolerance_Resolution", {{0, 0, 1, 0}, {1.0005, 0, 2, 0}}, -3.0, 1, 2, {1, 2}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST(QORMMMToolsTest, BadArguments_NoWire) {
  QORLiveObjectCheck live;
  {
    QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
    QORListPtr<QORCurve> curves;
    curves.Append(container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
    QORCurve* out[2] = {nullptr, nullptr};
    QORCrvLimits limits[2];
    short orientations[2] = {0, 0};
    // Starts at a value other than 0, so the check below proves that a refused call resets it.
    int count = 5;
    // The list holds one curve while n says 2. The arrays have room for two, so the mismatch alone
    // must cause the refusal.
    EXPECT_EQ(
        QORMMMTools::GetValidCurvesWithOri(curves, 2, 0.001, out, count, limits, orientations),
        QORMMMChainNoWire)
        << "n other than the list's size";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(
        QORMMMTools::GetValidCurvesWithOri(curves, 1, 0.001, nullptr, count, limits, orientations),
        QORMMMChainNoWire);
    EXPECT_EQ(
        QORMMMTools::GetValidCurvesWithOri(curves, 0, 0.001, out, count, limits, orientations),
        QORMMMChainNoWire);
    // Checked after all three refusals. The curve in the list is a valid one, so a call that went
    // ahead would have stored it here.
    EXPECT_EQ(out[0], nullptr) << "arrays untouched";
  }
  live.ExpectBalanced();
}
