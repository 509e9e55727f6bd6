// Continuity check of a chain of curves: the largest gap, gaps closed below the tolerance on the
// pieces themselves, orientations and reversed limits, and kinds converted before their ends move.
#include "QORCurveGContinuity.h"
#include "QORCircle.h"
#include "QORCurve.h"
#include "QORLine.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QOROperatorTestSupport.h"

#include <cmath>
#include <vector>

namespace {

class QORCurveGContinuityTest : public QOROperatorTest {
protected:
  QORCurve* Line(double x0, double y0, double x1, double y1) {
    return Container()->CreateLine(QORMathPoint(x0, y0, 0.0), QORMathPoint(x1, y1, 0.0));
  }
  // The square [0, 1]^2 counter-clockwise with its last corner moved by gap along x, so that
  // exactly one gap (between the third and the fourth line) is that long.
  std::vector<QORCurve*> SquareWithGap(double gap) {
    return {Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1), Line(-gap, 1, 0, 0)};
  }
  // The largest gap before and after a Run at tolerance.
  void GapsAround(std::vector<QORCurve*> curves, double tolerance, double& before, double& after,
                  const short* orientations = nullptr, const QORCrvLimits* limits = nullptr) {
    QORCurveGContinuity* check = QORCreateCurveGContinuity(
        Container(), static_cast<int>(curves.size()), curves.data(), orientations, limits);
    ASSERT_NE(check, nullptr);
    check->SetTolerance(tolerance);
    before = check->Evaluate();
    ASSERT_EQ(check->Run(), QORRunOk);
    after = check->Evaluate();
    EXPECT_DOUBLE_EQ(check->GetLargestGap(), after);
    // The pieces the operator answers chain as it measured them.
    for (int i = 1; i <= check->GetNumberOfCurves(); ++i)
      EXPECT_FALSE(check->GetLimits(i).IsEmpty());
    check->Remove();
  }
};

} // namespace

TEST_F(QORCurveGContinuityTest, SquareOfLines_SmallGapClosedLargeGapKept) {
  struct Case {
    double gap, tolerance, after;
  } cases[] = {{0.004, 0.01, 0.0}, {0.03, 0.01, 0.03}, {0.0, 0.01, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    double before = 0.0, after = 0.0;
    GapsAround(SquareWithGap(c.gap), c.tolerance, before, after);
    EXPECT_NEAR(before, c.gap, 1e-12);
    EXPECT_NEAR(after, c.after, 1e-9);
  }
}

TEST_F(QORCurveGContinuityTest, OrientationsAndReversedLimits_AreWalkedAsGiven) {
  // The same square with its second line given backwards (orientation -1) and its third on
  // reversed limits: the chain is unchanged, so is the gap.
  std::vector<QORCurve*> curves = {Line(0, 0, 1, 0), Line(1, 1, 1, 0), Line(0, 1, 1, 1),
                                   Line(-0.004, 1, 0, 0)};
  const short orientations[] = {1, -1, 1, 1};
  QORCrvLimits limits[4];
  for (int i = 0; i < 4; ++i)
    limits[i] = curves[i]->GetLimits();
  limits[2] = QORCrvLimits(limits[2].GetEnd(), limits[2].GetStart());
  double before = 0.0, after = 0.0;
  GapsAround(curves, 0.01, before, after, orientations, limits);
  EXPECT_NEAR(before, 0.004, 1e-12);
  EXPECT_NEAR(after, 0.0, 1e-9);
}

TEST_F(QORCurveGContinuityTest, CircleAndNurbs_EndsMovedOnTheirNurbsPieces) {
  // A half circle of radius 1 from (1, 0) to (-1, 0) closed by a straight NURBS back to
  // (0.996, 0): one gap of 0.004 at (1, 0).
  QORCircle* circle = Container()->CreateCircle(
      1.0, QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)), 0.0,
      QORPI);
  ASSERT_NE(circle, nullptr);
  const QORMathPoint poles[2] = {QORMathPoint(-1, 0, 0), QORMathPoint(0.996, 0, 0)};
  const double knots[2] = {0.0, 1.0};
  const int multiplicities[2] = {2, 2};
  QORNurbsCurve* nurbs = Container()->CreateNurbsCurve(
      QORKnotVector(1, false, 2, knots, multiplicities), poles, nullptr, 2);
  ASSERT_NE(nurbs, nullptr);
  QORCurve* curves[2] = {circle, nurbs};
  QORCurveGContinuity* check = QORCreateCurveGContinuity(Container(), 2, curves);
  ASSERT_NE(check, nullptr);
  check->SetTolerance(0.01);
  EXPECT_NEAR(check->Evaluate(), 0.004, 1e-9);
  ASSERT_EQ(check->Run(), QORRunOk);
  EXPECT_NEAR(check->GetLargestGap(), 0.0, 1e-9);
  EXPECT_EQ(check->GetCurve(2), nurbs) << "a NURBS curve moves its own end pole";
  QORCurve* standIn = check->GetCurve(1);
  ASSERT_NE(standIn, circle) << "the circle is converted before its end moves";
  EXPECT_NE(dynamic_cast<QORNurbsCurve*>(standIn), nullptr);
  const QORMathPoint start = standIn->EvalPoint(check->GetLimits(1).GetStart());
  EXPECT_NEAR(start.GetX(), 0.998, 1e-9) << "both ends meet at the gap's midpoint";
  EXPECT_NEAR(circle->GetStartPoint().GetX(), 1.0, 1e-12) << "the circle itself is unchanged";
  check->Remove();
}

TEST_F(QORCurveGContinuityTest, BadInputs) {
  QORCurve* line = Line(0, 0, 1, 0);
  QORCurve* curves[2] = {line, nullptr};
  EXPECT_EQ(QORCreateCurveGContinuity(nullptr, 1, curves), nullptr);
  EXPECT_EQ(QORCreateCurveGContinuity(Container(), 0, curves), nullptr);
  EXPECT_EQ(QORCreateCurveGContinuity(Container(), 2, curves), nullptr);
  const short badOrientation[1] = {0};
  QORCurveGContinuity* check = QORCreateCurveGContinuity(Container(), 1, curves, badOrientation);
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(std::isnan(check->Evaluate()));
  EXPECT_EQ(check->Run(), QORRunInvalidInput);
  check->Remove();
}

// An open chain (a composite's segments) is measured between consecutive pieces only: the way
// back from its last end to its first start is no gap, and measuring moves nothing.
TEST_F(QORCurveGContinuityTest, OpenChain_MeasuresOnlyConsecutiveGapsAndMovesNothing) {
  struct Case {
    double gap, expected;
  } cases[] = {{0.0, 0.0}, {0.004, 0.004}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    QORCurve* first = Line(0, 0, 1, 0);
    QORCurve* second = Line(1 + c.gap, 0, 1 + c.gap, 5);
    QORCurve* curves[2] = {first, second};
    QORCurveGContinuity* check = QORCreateCurveGContinuity(Container(), 2, curves);
    ASSERT_NE(check, nullptr);
    check->SetOpenChain();
    check->SetTolerance(0.01);
    EXPECT_NEAR(check->Evaluate(), c.expected, 1e-12);
    EXPECT_NEAR(second->EvalPoint(second->GetLimits().GetStart()).GetX(), 1 + c.gap, 1e-12);
    EXPECT_EQ(check->GetCurve(2), second);
    check->Remove();
  }
  // A single open piece has no gap, however far apart its ends are.
  QORCurve* alone[1] = {Line(0, 0, 7, 0)};
  QORCurveGContinuity* check = QORCreateCurveGContinuity(Container(), 1, alone);
  ASSERT_NE(check, nullptr);
  check->SetOpenChain();
  EXPECT_EQ(check->Evaluate(), 0.0);
  check->Remove();
}
