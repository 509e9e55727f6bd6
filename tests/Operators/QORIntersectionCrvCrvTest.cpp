// Intersection of two curves: a table of profiles against an axis and of segments against each
// other (crossing, touching at an end, apart, running together), with the points' parameters.
#include "QORIntersectionCrvCrv.h"
#include "QORCircle.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORNear.h"
#include "QOROperatorTestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {
using QORIntersectionCrvCrvTest = QOROperatorTest;
// Intersects pairs of curves and compares the points found with a table of expected parameters on
// the first curve. Each row builds its two curves in the test's container, then the operator is
// created, run, read and removed. The parameters on the second curve are not tabulated; they are
// checked by evaluating that curve and comparing points. Finding nothing is a successful run with
// zero points, while a curve without geometry is an invalid input.
constexpr double kTight = 1e-7;

QORLine* Segment(QORGeoFactory& c, QORMathPoint a, QORMathPoint b) { return c.CreateLine(a, b); }
// The Z axis, unbounded.
QORLine* ZAxis(QORGeoFactory& c) {
  return c.CreateLine(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1));
}
} // namespace

TEST_F(QORIntersectionCrvCrvTest, Table_PointsAndTheirParametersOnBothCurves) {
  struct Case {
    const char* name;
    // The rows hold functions instead of curves because the table is made before any curve is
    // needed. Each curve is created only when its row is tested.
    std::function<QORCurve*(QORGeoFactory&)> first, second;
    std::vector<double> onFirst; // expected parameters on the first curve, in order
  };
  const Case cases[] = {
      {"a line crossing the axis at mid-length",
       [](QORGeoFactory& c) {
         return Segment(c, {-1, 0, 5}, {1, 0, 5});
       },
       ZAxis,
       {1.0}},
      {"an arc touching the axis at its start",
       [](QORGeoFactory& c) -> QORCurve* {
         // Centre (2, 0, 0) in the XZ plane: the angle pi is the origin, on the axis.
         QORMathPlane plane(QORMathPoint(2, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 0, 1));
         // The arc goes from the origin at pi to (2, 0, -2) at 1.5 pi. It leaves the axis at once,
         // so its start is the only common point.
         return c.CreateCircle(2.0, plane, M_PI, 1.5 * M_PI);
       },
       ZAxis,
       {M_PI}},
      {"two segments meeting end to end",
       [](QORGeoFactory& c) {
         return Segment(c, {0, 0, 0}, {1, 0, 0});
       },
       [](QORGeoFactory& c) {
         return Segment(c, {1, 0, 0}, {1, 1, 0});
       },
       {1.0}},
      {"two segments crossing in their middles",
       [](QORGeoFactory& c) {
         // A line's parameter is the length from its start. The segments cross at (1, 1, 0), which
         // is sqrt(2) along the first one and not 0.5 or 1.
         return Segment(c, {0, 0, 0}, {2, 2, 0});
       },
       [](QORGeoFactory& c) {
         return Segment(c, {0, 2, 0}, {2, 0, 0});
       },
       {std::sqrt(2.0)}},
      {"parallel lines 1 apart",
       [](QORGeoFactory& c) {
         return Segment(c, {0, 0, 0}, {1, 0, 0});
       },
       [](QORGeoFactory& c) {
         return Segment(c, {0, 1, 0}, {1, 1, 0});
       },
       {}},
      {"a segment along the axis: its two ends",
       [](QORGeoFactory& c) {
         // The two share a whole stretch, which is reported by its ends. They lie at 0 and at 3 -
         // 1 = 2 along the segment.
         return Segment(c, {0, 0, 1}, {0, 0, 3});
       },
       ZAxis,
       {0.0, 2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORCurve* first = c.first(*Container());
    QORCurve* second = c.second(*Container());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The roots are counted after both curves exist, so a difference at the end could only come
    // from the intersection.
    const int roots = Container()->GetRootCount();
    QORIntersectionCrvCrv* intersection = QORCreateIntersection(first, second);
    ASSERT_NE(intersection, nullptr);
    // No tolerance is passed at creation, so the operator must start with the container's
    // resolution.
    EXPECT_DOUBLE_EQ(intersection->GetTolerance(), Container()->GetResolution());
    ASSERT_EQ(intersection->Run(), QORRunOk);
    // This stops the row when the counts differ, because the loop below reads the expected list by
    // the same index. Points count from 1, the list from 0.
    ASSERT_EQ(intersection->GetNumberOfPoints(), static_cast<int>(c.onFirst.size()));
    for (int i = 1; i <= intersection->GetNumberOfPoints(); ++i) {
      const double t = intersection->GetParamOnFirst(i);
      EXPECT_NEAR(t, c.onFirst[i - 1], kTight);
      const QORMathPoint p = intersection->GetPoint(i);
      EXPECT_TRUE(Near(first->EvalPoint(t), p, kTight));
      // The point must also lie on the second curve at the parameter reported for it, here with
      // the wider margin of 1e-6.
      EXPECT_TRUE(Near(second->EvalPoint(intersection->GetParamOnSecond(i)), p, 1e-6));
    }
    intersection->Remove();
    EXPECT_EQ(Container()->GetRootCount(), roots) << "the points are values";
  }
}

TEST_F(QORIntersectionCrvCrvTest, BadInput_NoOperatorOrInvalidInput) {
  QORLine* line = Segment(*Container(), {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(QORCreateIntersection(nullptr, line), nullptr);
  EXPECT_EQ(QORCreateIntersection(line, nullptr), nullptr);
  // This line is created without ends or direction. Its pointer is not null, so creation accepts
  // it and only the run can find that there is nothing to intersect.
  QOR_var<QORCurve> empty =
      QOR_var<QORCurve>::Adopt(static_cast<QORCurve*>(QORLineHRX::CreateItself()));
  QORIntersectionCrvCrv* intersection = QORCreateIntersection(line, empty.Ptr());
  ASSERT_NE(intersection, nullptr);
  EXPECT_EQ(intersection->Run(), QORRunInvalidInput);
  EXPECT_EQ(intersection->GetNumberOfPoints(), 0);
  // With no points even index 1 is out of range, and the parameter is NaN, which cannot be
  // mistaken for a position on the curve.
  EXPECT_TRUE(std::isnan(intersection->GetParamOnFirst(1)));
  intersection->Remove();
}
