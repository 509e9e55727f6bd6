// NURBS and spline curves: the accessors against a known curve, the interpolation through
// points, the NURBS form of a spline, and the refusals of bad data.
#include "QORNurbsCurve.h"
#include "QORCircle.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORSplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Put into single coordinates and weights below to show that one bad number is enough for a
// refusal.
const double kNaN = std::nan("");

// The rational quadratic quarter of the unit circle in XY, on knots {0, 1}.
const double kQuarterKnots[2] = {0, 1};
// Multiplicity 3 is degree + 1 at both ends, so the curve starts and ends on its outer poles; 3 +
// 3 - 2 - 1 = 3 poles are needed.
const int kQuarterMults[2] = {3, 3};
// The middle pole is where the tangents at the two ends meet. On its own it would give a parabola.
const QORMathPoint kQuarterPoles[3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// The middle weight is the cosine of half the arc's angle, cos 45°, and makes the curve a true
// circle. At t = 0.5, x is (0.25 + 0.5 * 0.7071) / (0.5 + 0.5 * 0.7071) = 0.7071.
const double kQuarterWeights[3] = {1, std::sqrt(0.5), 1};
} // namespace

class QORNurbsCurveTest : public QORGeoContainerFixture<> {
protected:
  // The curve belongs to the container, so the tests don't release the pointer; it is valid until
  // the fixture lets the container go.
  QORNurbsCurve* Quarter() {
    return _container->CreateNurbsCurve(QORKnotVector(2, false, 2, kQuarterKnots, kQuarterMults),
                                        kQuarterPoles, kQuarterWeights, 3);
  }
};

TEST_F(QORNurbsCurveTest, Accessors_DescribeTheRationalQuarterCircle) {
  QORNurbsCurve* nurbs = Quarter();
  ASSERT_NE(nurbs, nullptr);
  EXPECT_TRUE(nurbs->IsAKindOf("QORNurbsCurve"));
  EXPECT_EQ(nurbs->GetDegree(), 2);
  EXPECT_TRUE(nurbs->IsRational());
  EXPECT_FALSE(nurbs->IsClosed());
  EXPECT_FALSE(nurbs->IsPeriodic());
  ASSERT_EQ(nurbs->GetNumberOfControlPoints(), 3);
  for (int i = 1; i <= 3; ++i) {
    // Tolerance 0: poles have to come back exactly as given, not scaled by their weights.
    EXPECT_TRUE(Near(nurbs->GetControlPoint(i), kQuarterPoles[i - 1], 0)) << i;
    EXPECT_DOUBLE_EQ(nurbs->GetWeight(i), kQuarterWeights[i - 1]) << i;
  }
  // Poles count from 1, so 0 is as much out of range as 4, and both answer NaN instead of a usable
  // point.
  for (int i : {0, 4, -1}) {
    EXPECT_TRUE(std::isnan(nurbs->GetControlPoint(i).GetX())) << i;
    EXPECT_TRUE(std::isnan(nurbs->GetWeight(i))) << i;
  }
  QORKnotVector knots = nurbs->GetKnotVector();
  ASSERT_TRUE(knots.IsValid());
  EXPECT_EQ(knots.GetDegree(), 2);
  EXPECT_EQ(knots.GetNumberOfKnots(), 2);
  EXPECT_EQ(knots.GetKnotMultiplicity(1), 3);
  EXPECT_DOUBLE_EQ(knots.GetKnotValue(2), 1.0);
  EXPECT_FALSE(knots.IsPeriodic());
  EXPECT_EQ(nurbs->GetNumberOfArcs(), 1);
  // On the unit circle everywhere, and a quarter turn long.
  for (double t : {0.0, 0.2, 0.5, 0.9, 1.0})
    EXPECT_NEAR(nurbs->EvalPoint(t).DistanceTo(QORMathPoint()), 1.0, 1e-12) << t;
  EXPECT_TRUE(Near(nurbs->EvalPoint(0.5), QORMathPoint(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12));
  EXPECT_NEAR(nurbs->GetLength(), QORPIBY2, 1e-9);
}

// The period is the span of the knots, 4 - 0, so 0.7 and 4.7 are the same point. Null weights make
// the curve non-rational, and each weight then reads as 1.
TEST_F(QORNurbsCurveTest, Periodic_KnotVectorKeepsTheFlagAndTheCurveCloses) {
  // A periodic cubic on 5 distinct knots of multiplicity 1: 4 control points.
  const double knots[5] = {0, 1, 2, 3, 4};
  const int mults[5] = {1, 1, 1, 1, 1};
  const QORMathPoint poles[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  QORKnotVector vector(3, true, 5, knots, mults);
  ASSERT_EQ(vector.GetNumberOfControlPoints(), 4);
  QORNurbsCurve* nurbs = _container->CreateNurbsCurve(vector, poles, nullptr, 4);
  ASSERT_NE(nurbs, nullptr);
  EXPECT_TRUE(nurbs->GetKnotVector().IsPeriodic());
  EXPECT_TRUE(nurbs->IsPeriodic());
  EXPECT_DOUBLE_EQ(nurbs->GetPeriod(), 4.0);
  EXPECT_FALSE(nurbs->IsRational());
  EXPECT_DOUBLE_EQ(nurbs->GetWeight(2), 1.0);
  EXPECT_TRUE(nurbs->IsClosed());
  EXPECT_TRUE(Near(nurbs->EvalPoint(0.7), nurbs->EvalPoint(4.7), 1e-12));
  // Limits across the period's origin are accepted as they are.
  ASSERT_TRUE(nurbs->SetLimits(QORCrvLimits(-1.0, 2.0)));
  EXPECT_EQ(nurbs->GetLimits().GetState(), 0u);
}

// The vector asks for exactly three poles, and the calls spoil the count, the poles, the weights
// or the vector in turn. Weights must be positive numbers; 0 is refused like a negative one.
TEST_F(QORNurbsCurveTest, BadData_GivesNull) {
  const QORKnotVector quarter(2, false, 2, kQuarterKnots, kQuarterMults);
  const QORMathPoint nanPoles[3] = {{1, 0, 0}, {kNaN, 1, 0}, {0, 1, 0}};
  const double zeroWeight[3] = {1, 0, 1};
  const double nanWeight[3] = {1, kNaN, 1};
  const double negativeWeight[3] = {1, -0.5, 1};
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, kQuarterPoles, nullptr, 2), nullptr)
      << "too few poles";
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, kQuarterPoles, nullptr, 0), nullptr);
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, nullptr, nullptr, 3), nullptr);
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, nanPoles, nullptr, 3), nullptr);
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, kQuarterPoles, zeroWeight, 3), nullptr);
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, kQuarterPoles, nanWeight, 3), nullptr);
  EXPECT_EQ(_container->CreateNurbsCurve(quarter, kQuarterPoles, negativeWeight, 3), nullptr);
  EXPECT_EQ(_container->CreateNurbsCurve(QORKnotVector(), kQuarterPoles, nullptr, 3), nullptr);
  // A refused curve must leave nothing behind in the container.
  EXPECT_EQ(_container->GetRootCount(), 0);
}

// The parameter of a point is the length of the straight segments up to it: 0 for the first,
// sqrt(5) = 2.236 for the second, and sqrt(6) more, 4.686, for the third. The loop builds that sum
// itself and evaluates the spline there.
TEST_F(QORNurbsCurveTest, Spline_PassesThroughItsPointsAtChordLengthParameters) {
  const std::vector<QORMathPoint> points = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1},
                                            {4, 1, 2}, {6, 0, 2}, {7, 2, 3}};
  QORSplineCurve* spline =
      _container->CreateSplineCurve(static_cast<int>(points.size()), points.data());
  ASSERT_NE(spline, nullptr);
  ASSERT_EQ(spline->GetNumberOfPoints(), 6);
  double chord = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The first point has no predecessor and sits at parameter 0.
    if (i > 0)
      chord += points[i].DistanceTo(points[i - 1]);
    EXPECT_TRUE(Near(spline->EvalPoint(chord), points[i], 1e-9)) << i;
    EXPECT_TRUE(Near(spline->GetPoint(static_cast<int>(i) + 1), points[i], 0)) << i;
  }
  // chord now holds the whole sum, which is the end of the spline's range.
  EXPECT_NEAR(spline->GetLimits().GetEnd(), chord, 1e-12);
  EXPECT_TRUE(std::isnan(spline->GetPoint(7).GetX()));
  QORKnotVector knots = spline->GetKnotVector();
  ASSERT_TRUE(knots.IsValid());
  EXPECT_EQ(knots.GetDegree(), 3);
  EXPECT_EQ(knots.GetNumberOfControlPoints(), spline->GetNumberOfControlPoints());
  EXPECT_FALSE(spline->IsClosed());

  // The NURBS form is the same curve with the same parameter and limits.
  ASSERT_TRUE(spline->SetLimits(QORCrvLimits(1.0, chord - 1.0)));
  QORNurbsCurve* nurbs = spline->ConvertToNurbs();
  ASSERT_NE(nurbs, nullptr);
  EXPECT_EQ(nurbs->GetContainer(), _container.Ptr());
  EXPECT_DOUBLE_EQ(nurbs->GetLimits().GetStart(), 1.0);
  EXPECT_DOUBLE_EQ(nurbs->GetLimits().GetEnd(), chord - 1.0);
  EXPECT_FALSE(nurbs->IsRational());
  // The samples run over 0..chord, wider than the limits just set, so both curves must also agree
  // outside their limits.
  for (double t = 0.0; t <= chord; t += chord / 17)
    EXPECT_TRUE(Near(nurbs->EvalPoint(t), spline->EvalPoint(t), 1e-12)) << t;
  for (int i = 1; i <= nurbs->GetNumberOfControlPoints(); ++i)
    EXPECT_TRUE(Near(nurbs->GetControlPoint(i), spline->GetControlPoint(i), 0)) << i;
}

// Five points for four corners: closure comes from repeating the first point, not from a flag
// passed in.
TEST_F(QORNurbsCurveTest, Spline_ClosedWhenTheLastPointIsTheFirst) {
  const QORMathPoint points[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  QORSplineCurve* spline = _container->CreateSplineCurve(5, points);
  ASSERT_NE(spline, nullptr);
  EXPECT_TRUE(spline->IsClosed());
}

TEST_F(QORNurbsCurveTest, Spline_BadPointsGiveNull) {
  const QORMathPoint one[1] = {{0, 0, 0}};
  // The last two points are 0.0005 apart, under the container's tolerance of 0.001, so they count
  // as one point though their coordinates differ.
  const QORMathPoint repeated[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0.0005, 0}};
  const QORMathPoint withNaN[3] = {{0, 0, 0}, {1, kNaN, 0}, {2, 0, 0}};
  EXPECT_EQ(_container->CreateSplineCurve(1, one), nullptr);
  EXPECT_EQ(_container->CreateSplineCurve(0, one), nullptr);
  EXPECT_EQ(_container->CreateSplineCurve(3, nullptr), nullptr);
  EXPECT_EQ(_container->CreateSplineCurve(3, repeated), nullptr) << "points within resolution";
  EXPECT_EQ(_container->CreateSplineCurve(3, withNaN), nullptr);
  EXPECT_EQ(_container->GetRootCount(), 0);
}

// The limits are given from 3 down to 1 and accepted; the knots must still increase, so they come
// out as 1 and 3. Multiplicity 2 is degree + 1, which gives 2 + 2 - 1 - 1 = 2 control points.
TEST_F(QORNurbsCurveTest, KnotVector_OfALineIsDegreeOneOnItsLimits) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(0, 4, 0));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->SetLimits(QORCrvLimits(3.0, 1.0)));
  QORKnotVector knots = line->GetKnotVector();
  ASSERT_TRUE(knots.IsValid());
  EXPECT_EQ(knots.GetDegree(), 1);
  EXPECT_EQ(knots.GetNumberOfControlPoints(), 2);
  EXPECT_EQ(knots.GetKnotValue(1), 1.0);
  EXPECT_EQ(knots.GetKnotValue(2), 3.0);
  EXPECT_EQ(knots.GetKnotMultiplicity(2), 2);
  EXPECT_EQ(line->GetNumberOfArcs(), 1);
  // Kinds without a B-spline form answer an invalid vector and one arc.
  QORCurve* circle = _container->CreateCircle(1.0, QORMathPlane());
  // The invalid vector itself reports 0 arcs, so the circle's single arc can't be read from it.
  EXPECT_FALSE(circle->GetKnotVector().IsValid());
  EXPECT_EQ(circle->GetNumberOfArcs(), 1);
}
