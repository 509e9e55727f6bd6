// Inclusion of a point on a curve or a surface: on the curve, off it beyond the tolerance, a new
// tolerance and a second run, several solutions, points made in the container, failure roads.
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QOREdgeCurve.h"
#include "QORInclusionPtCrv.h"
#include "QORInclusionPtSur.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QOROperatorTestSupport.h"
#include "QORPlane.h"
#include "QORPointOnCurve.h"
#include "QORPointOnSurface.h"

#include <cmath>

namespace {
using QORInclusionTest = QOROperatorTest;
// Projects a point on a curve or a surface and checks which solutions lie within the tolerance,
// with their distances, parameters and points. The operator is created with its inputs and a
// tolerance, then run; a changed tolerance takes effect with the next run, which replaces the
// earlier solutions. Solutions are counted from 1 and sorted by distance. Null inputs give no
// operator, while a bad tolerance is found by the run. This margin is for values that should be
// exact up to rounding.
constexpr double kTight = 1e-9;
} // namespace

TEST_F(QORInclusionTest, PointOnLine_DistanceZeroItsParameterAndPoint) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QORCartesianPoint* on = Container()->CreateCartesianPoint(3, 0, 0);
  QORSoftwareConfiguration* configuration = NewConfiguration();
  QORInclusionPtCrv* inclusion =
      QORCreateInclusion(Container(), configuration, on, line, 0.01, QORSkillFull);
  configuration->Release();
  ASSERT_NE(inclusion, nullptr);
  ASSERT_EQ(inclusion->Run(), QORRunOk);
  ASSERT_EQ(inclusion->GetNumberOfSolutions(), 1);
  EXPECT_NEAR(inclusion->GetDistance(1), 0.0, kTight);
  EXPECT_NEAR(inclusion->GetParam(1).GetParam(), 3.0, kTight);
  // The count is taken after the run and before the first GetPoint. The later roots + 1 shows that
  // the point is made on request, and only once for two calls.
  const int roots = Container()->GetRootCount();
  QORPoint* point = inclusion->GetPoint(1);
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->IsAKindOf("QORPointOnCurve"));
  EXPECT_EQ(inclusion->GetPoint(1), point) << "made once";
  EXPECT_EQ(Container()->GetRootCount(), roots + 1);
  EXPECT_NEAR(point->GetPoint().DistanceTo(QORMathPoint(3, 0, 0)), 0.0, kTight);
  // Removing the point from the container does not end it, because the operator keeps its own
  // hold. Asking again therefore still gives usable coordinates.
  EXPECT_TRUE(Container()->Remove(point)) << "the caller may remove it";
  EXPECT_NEAR(inclusion->GetPoint(1)->GetX(), 3.0, kTight) << "the operator still holds it";
  // Indices out of range are answered, not fatal: past the last solution the point is null, and
  // index 0 gives NaN as distance.
  EXPECT_EQ(inclusion->GetPoint(2), nullptr);
  EXPECT_TRUE(std::isnan(inclusion->GetDistance(0)));
  inclusion->Remove();
}

TEST_F(QORInclusionTest, PointOffLine_NoSolutionThenNewTolerance) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QORCartesianPoint* off = Container()->CreateCartesianPoint(4, 0.5, 0);
  QORInclusionPtCrv* inclusion = QORCreateInclusion(Container(), nullptr, off, line, 0.1);
  // The point is 0.5 from the line and the tolerance 0.1, so the run finds nothing. After raising
  // the tolerance to 1.0 the same operator finds the foot at x = 4.
  EXPECT_EQ(inclusion->Run(), QORRunNoSolution);
  EXPECT_EQ(inclusion->GetNumberOfSolutions(), 0);
  EXPECT_EQ(inclusion->GetPoint(1), nullptr);
  inclusion->SetTolerance(1.0);
  ASSERT_EQ(inclusion->Run(), QORRunOk);
  ASSERT_EQ(inclusion->GetNumberOfSolutions(), 1);
  EXPECT_NEAR(inclusion->GetDistance(1), 0.5, kTight);
  EXPECT_NEAR(inclusion->GetParam(1).GetParam(), 4.0, kTight);
  // Beyond an end the end is the solution.
  QORCartesianPoint* past = Container()->CreateCartesianPoint(10.3, 0.4, 0);
  QORInclusionPtCrv* atEnd = QORCreateInclusion(Container(), nullptr, past, line, 1.0);
  ASSERT_EQ(atEnd->Run(), QORRunOk);
  // The end (10, 0, 0) is 0.3 away in x and 0.4 in y, so the distance is sqrt(0.09 + 0.16) = 0.5.
  // The parameter stops at 10 and does not run on to 10.3.
  EXPECT_NEAR(atEnd->GetDistance(1), 0.5, kTight);
  EXPECT_NEAR(atEnd->GetParam(1).GetParam(), 10.0, kTight);
  atEnd->Remove();
  inclusion->Remove();
}

TEST_F(QORInclusionTest, EdgeCurveHairpin_TwoSolutionsByDistance) {
  QORLine* bottom = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  // The plane's first axis points to -y and the second to +x. Angle 0 is thus (10, 0), a quarter
  // turn is (11, 1) and pi is (10, 2), so the arc joins the end of the bottom line to the start of
  // the top one.
  QORCircle* turn = Container()->CreateCircle(
      1.0, QORMathPlane(QORMathPoint(10, 1, 0), QORMathVector(0, -1, 0), QORMathVector(1, 0, 0)),
      0.0, M_PI);
  QORLine* top = Container()->CreateLine(QORMathPoint(10, 2, 0), QORMathPoint(0, 2, 0));
  QORCurve* curves[] = {bottom, turn, top};
  const QORCrvLimits pieces[] = {bottom->GetLimits(), turn->GetLimits(), top->GetLimits()};
  const int senses[] = {1, 1, 1};
  QOREdgeCurve* hairpin = Container()->CreateEdgeCurve(3, curves, pieces, senses);
  ASSERT_NE(hairpin, nullptr);
  QORCartesianPoint* between = Container()->CreateCartesianPoint(5, 0.9, 0);
  // The tolerance of 1.5 covers both 0.9 to the bottom line and 2 - 0.9 = 1.1 to the top one. The
  // turn is about 5 away and adds no solution.
  QORInclusionPtCrv* inclusion = QORCreateInclusion(Container(), nullptr, between, hairpin, 1.5);
  ASSERT_EQ(inclusion->Run(), QORRunOk);
  ASSERT_EQ(inclusion->GetNumberOfSolutions(), 2);
  EXPECT_NEAR(inclusion->GetDistance(1), 0.9, kTight);
  EXPECT_NEAR(inclusion->GetDistance(2), 1.1, kTight);
  EXPECT_NEAR(inclusion->GetParam(1).GetParam(), 5.0, kTight);
  // The second is on the top line, walked from x = 10 after the bottom (10) and the turn (pi).
  EXPECT_NEAR(inclusion->GetParam(2).GetParam(), 10.0 + M_PI + 5.0, 1e-9);
  // Evaluating the hairpin at the second parameter must land on the top line, which ties the
  // running length to the actual geometry.
  EXPECT_NEAR(hairpin->EvalPoint(inclusion->GetParam(2).GetParam()).GetY(), 2.0, kTight);
  inclusion->Remove();
}

TEST_F(QORInclusionTest, PointOnSurface_WithinAndBeyondTolerance) {
  QORPlane* plane = Container()->CreatePlane(
      QORMathPlane(QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  // The limits run from 0 to 4 both ways, so the foot at (1, 2) is well inside and no border plays
  // a part.
  ASSERT_TRUE(plane->SetLimits(QORSurLimits(0, 0, 4, 4)));
  QORCartesianPoint* near = Container()->CreateCartesianPoint(1, 2, 1.001);
  QORInclusionPtSur* inclusion = QORCreateInclusion(Container(), nullptr, near, plane, 0.01);
  ASSERT_NE(inclusion, nullptr);
  ASSERT_EQ(inclusion->Run(), QORRunOk);
  ASSERT_EQ(inclusion->GetNumberOfSolutions(), 1);
  EXPECT_NEAR(inclusion->GetDistance(1), 0.001, kTight);
  EXPECT_NEAR(inclusion->GetParam(1).GetParamU(), 1.0, kTight);
  QORPoint* point = inclusion->GetPoint(1);
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->IsAKindOf("QORPointOnSurface"));
  // The point is 0.001 above the plane: within 0.01, beyond 0.0001. The second run must drop the
  // solution of the first, not leave it standing.
  inclusion->SetTolerance(1e-4);
  EXPECT_EQ(inclusion->Run(), QORRunNoSolution);
  EXPECT_EQ(inclusion->GetNumberOfSolutions(), 0);
  inclusion->Remove();
}

TEST_F(QORInclusionTest, FailureRoads_NullNaNAndNegativeTolerance) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORCartesianPoint* point = Container()->CreateCartesianPoint(0, 0, 0);
  EXPECT_EQ(QORCreateInclusion(nullptr, nullptr, point, line, 0.1), nullptr);
  EXPECT_EQ(QORCreateInclusion(Container(), nullptr, nullptr, line, 0.1), nullptr);
  // The function is overloaded for curves and surfaces, so a bare null would not say which is
  // meant. The cast picks the curve.
  EXPECT_EQ(QORCreateInclusion(Container(), nullptr, point, static_cast<QORCurve*>(nullptr), 0.1),
            nullptr);
  // The point lies on the line, so only the tolerance can cause the refusal. NaN needs its own
  // case, as a comparison such as bad < 0 is false for it.
  for (double bad : {-1.0, std::nan("")}) {
    QORInclusionPtCrv* inclusion = QORCreateInclusion(Container(), nullptr, point, line, bad);
    EXPECT_EQ(inclusion->Run(), QORRunInvalidInput) << bad;
    EXPECT_EQ(inclusion->GetNumberOfSolutions(), 0);
    inclusion->Remove();
  }
}
