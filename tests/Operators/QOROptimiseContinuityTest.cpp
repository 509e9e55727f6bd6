// The new optimiser of continuity on reference curves and surfaces: C2 results within the
// tolerance (measured here independently), a p-curve measured in space on its support, the kept
// segmentation, the minimum degree, and the refusals.
#include "QOROptimiseContinuity.h"
#include "QORCylinder.h"
#include "QORFreeFormReferences.h"
#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORKnotVector.h"
#include "QORMathAxis.h"
#include "QOROperatorTestSupport.h"
#include "QORSurParam.h"

#include <cmath>
#include <memory>

using namespace QORFreeFormReferences;

namespace {
// Runs the continuity optimiser on reference curves and surfaces and judges it twice: by the codes
// and deviations it reports, and by evaluating input and result at the same parameters. Each test
// creates an optimiser, sets its options, calls Run and only then takes the result, which is null
// after a failed run. The test owns both the optimiser and the result through smart pointers, and
// declares the input before them so that it is destroyed after them. IsC2 is the shared continuity
// check and reads the knot vector alone, not the geometry.
bool IsC2(const QORKnotVector& knots) {
  return knots.IsContinuousOnDomain(2, 1, knots.GetNumberOfKnots() - 1);
}

using Optimiser = std::unique_ptr<QOROptimiseContinuity>;

class QOROptimiseContinuityTest : public QOROperatorTest {
protected:
  const QORTolerance& Tolerance() const { return *Container()->GetTolerance(); }
};
} // namespace

TEST_F(QOROptimiseContinuityTest, Curve_AKnotOfUnequalSpeedsBecomesC2WithinTheTolerance) {
  // Curve A reparametrised arc by arc: its knot cannot be removed any more.
  std::unique_ptr<QORFrFNurbsMultiForm> a = CurveA(Tolerance());
  ASSERT_TRUE(a->NormalReparametrisationForC1(0));
  ASSERT_FALSE(IsC2(a->GetKnotVector()));
  const double tolerance = 0.01;
  Optimiser optimiser(CreateGlobalMultiFormOptimiseContinuity(a.get(), tolerance, 5));
  ASSERT_TRUE(optimiser);
  // Options come before Run. The refused Configure(0) must not spoil the accepted Configure(1),
  // since the run below still has to succeed.
  EXPECT_TRUE(optimiser->Configure(1));
  EXPECT_FALSE(optimiser->Configure(0));
  EXPECT_EQ(optimiser->GetResult(), nullptr);
  ASSERT_EQ(optimiser->Run(), QORRunOk);
  std::unique_ptr<QORFrFNurbsMultiForm> result(optimiser->GetResult());
  ASSERT_TRUE(result);
  EXPECT_TRUE(IsC2(result->GetKnotVector()));
  // The deviation is a length within the tolerance; the result keeps the input's parameter.
  EXPECT_GE(optimiser->GetDeviation(), 0.0);
  EXPECT_LE(optimiser->GetDeviation(), tolerance);
  const QORCrvLimits range = a->GetLimits();
  double largest = 0.0;
  for (int s = 0; s <= 50; ++s) {
    // The product with s is formed in double before the division, so nothing truncates: s = 0
    // gives the start, s = 25 the middle and s = 50 the end.
    const double t = range.GetStart() + (range.GetEnd() - range.GetStart()) * s / 50;
    largest = std::max(largest, result->Evaluate(t).DistanceTo(a->Evaluate(t)));
  }
  EXPECT_LE(largest, tolerance);
  // The input is untouched; a tolerance no refit reaches gives no result.
  EXPECT_FALSE(IsC2(a->GetKnotVector()));
  // The same input and degree as the run that succeeded, so the tolerance alone causes the
  // failure; -1 marks the absence of a deviation, which is otherwise at least 0.
  Optimiser tight(CreateGlobalMultiFormOptimiseContinuity(a.get(), 1e-12, 5));
  EXPECT_EQ(tight->Run(), QORRunToleranceNotReached);
  EXPECT_EQ(tight->GetResult(), nullptr);
  EXPECT_DOUBLE_EQ(tight->GetDeviation(), -1.0);
  // Refused inputs.
  EXPECT_EQ(CreateGlobalMultiFormOptimiseContinuity(nullptr, tolerance, 5), nullptr);
  const QORFrFNurbsMultiForm invalid;
  EXPECT_EQ(CreateGlobalMultiFormOptimiseContinuity(&invalid, tolerance, 5), nullptr);
  // NAN needs a case of its own because each ordered comparison with it is false, so a plain
  // "tolerance <= 0" would let it pass.
  EXPECT_EQ(CreateGlobalMultiFormOptimiseContinuity(a.get(), NAN, 5), nullptr);
  EXPECT_EQ(CreateGlobalMultiFormOptimiseContinuity(a.get(), 0.0, 5), nullptr);
}

TEST_F(QOROptimiseContinuityTest, PCurve_DeviationIsMeasuredInSpaceOnItsSupport) {
  // A's shape as a (u, v) curve on a cylinder of radius 5 (u = 5 x angle): one unit of (u, v)
  // is about one unit in space, but the support's speed differs from 1 nowhere else.
  QORCylinder* support = Container()->CreateCylinder(QORMathAxis(), 5.0, -10, 10, 0, 2 * M_PI);
  ASSERT_NE(support, nullptr);
  // Degree 3 with 10 knots takes 10 - 3 - 1 = 6 poles, given below as (u, v) pairs. The
  // multiplicities are all 1 because repeated knots are written out; the double knot at 1
  // guarantees only C1 there.
  const double knots[] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};
  const int ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const double poles[] = {0, 0, 1, 2, 2, 2.5, 4, 2, 5, 1, 6, 0};
  std::unique_ptr<QORFrFNurbsMultiForm> uv(QORFrFNurbsServices::MakeNurbsCurveClamped(
      4, 10, knots, ones, 2, false, false, 1, 6, poles, nullptr, Tolerance()));
  ASSERT_TRUE(uv);
  // Without this step the case would be too easy: as given, the second derivative at knot 1 is (0,
  // -4.5) on both sides, so the double knot could be dropped without moving the curve.
  ASSERT_TRUE(uv->NormalReparametrisationForC1(0));
  const double tolerance = 0.01;
  Optimiser optimiser(CreateGlobalMultiFormOptimiseContinuity(uv.get(), tolerance, 5));
  ASSERT_TRUE(optimiser->Configure(1));
  // Set before Run, because the tolerance then bounds a distance between points of the cylinder
  // and no longer one in (u, v).
  optimiser->SetSupportSurface(support);
  ASSERT_EQ(optimiser->Run(), QORRunOk);
  std::unique_ptr<QORFrFNurbsMultiForm> result(optimiser->GetResult());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->GetDimension(), 2);
  EXPECT_TRUE(IsC2(result->GetKnotVector()));
  EXPECT_LE(optimiser->GetDeviation(), tolerance);
  const QORCrvLimits range = uv->GetLimits();
  for (int s = 0; s <= 40; ++s) {
    const double t = range.GetStart() + (range.GetEnd() - range.GetStart()) * s / 40;
    const QORMathPoint before = uv->Evaluate(t), after = result->Evaluate(t);
    // Both curves are mapped through the cylinder before they are compared. A shift of 0.01 in u
    // turns by 0.01 / 5 = 0.002 radians, a chord of almost exactly 0.01.
    const QORMathPoint p = support->EvalPoint(QORSurParam(before.GetX(), before.GetY()));
    const QORMathPoint q = support->EvalPoint(QORSurParam(after.GetX(), after.GetY()));
    EXPECT_LE(p.DistanceTo(q), tolerance) << t;
  }
}

TEST_F(QOROptimiseContinuityTest, Surface_C2WithinTheToleranceKeptSegmentationAndDegree) {
  struct Case {
    const char* name;
    Net net;
    double tolerance;
    int keep, minimumDegree, code;
  };
  // Rows two and four repeat the row above with the segmentation kept. That still works for S1,
  // but for S1(0.1) it turns a success into QORRunToleranceNotReached.
  const Case cases[] = {
      {"S1: removal alone", S1(), 0.01, 0, 3, QORRunOk},
      {"S1, segmentation kept", S1(), 0.01, 1, 3, QORRunOk},
      {"S1c: refit", S1(0.1), 0.05, 0, 0, QORRunOk},
      {"S1c, segmentation kept: no C2", S1(0.1), 0.05, 1, 0, QORRunToleranceNotReached},
      {"S2 raised to degree 5", S2(), 0.01, 0, 5, QORRunOk},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QORFrFNurbsBipar> input = c.net.Make();
    ASSERT_TRUE(input) << c.name;
    Optimiser optimiser(CreateSlidingBiparOptimiseContinuity(input.get(), 0, c.tolerance,
                                                             c.minimumDegree));
    ASSERT_TRUE(optimiser) << c.name;
    optimiser->SetKeepSegmentation(c.keep);
    // An ASSERT leaves the whole test, so a wrong code here also skips the remaining rows; the
    // EXPECT checks let the loop go on.
    ASSERT_EQ(optimiser->Run(), c.code) << c.name;
    std::unique_ptr<QORFrFNurbsBipar> result(optimiser->GetResultBipar());
    EXPECT_EQ(optimiser->GetResult(), nullptr) << c.name;
    // A failed run has no surface to inspect, so the row ends here, before the checks that
    // dereference result.
    if (c.code != QORRunOk) {
      EXPECT_FALSE(result) << c.name;
      EXPECT_DOUBLE_EQ(optimiser->GetBiparDeviation(), -1.0) << c.name;
      continue;
    }
    ASSERT_TRUE(result) << c.name;
    EXPECT_TRUE(IsC2(result->GetKnotVectorU()) && IsC2(result->GetKnotVectorV())) << c.name;
    // The degree never falls below 3, even when the row asks for 0: max(3, 0) = 3, while the S2
    // row needs max(3, 5) = 5.
    EXPECT_GE(result->GetKnotVectorU().GetDegree(), std::max(3, c.minimumDegree)) << c.name;
    if (c.keep) {
      EXPECT_EQ(result->GetKnotVectorU().GetNumberOfKnots(),
                input->GetKnotVectorU().GetNumberOfKnots())
          << c.name;
    }
    // Relative deviation, within 1; no parameter slid (the points at the same (u, v) agree).
    EXPECT_GE(optimiser->GetBiparDeviation(), 0.0) << c.name;
    EXPECT_LE(optimiser->GetBiparDeviation(), 1.0) << c.name;
    // The surface deviation is a fraction of the tolerance: with a tolerance of 0.05, a value of
    // 0.4 stands for a length of 0.02.
    EXPECT_NEAR(optimiser->GetBiparDeviation() * c.tolerance, optimiser->GetDeviation(), 1e-15);
    EXPECT_FALSE(optimiser->HasSlidParameters()) << c.name;
    for (double u : {0.0, 0.4, 1.0, 1.7, 2.0})
      for (double v : {0.0, 0.3, 1.0})
        EXPECT_LE(result->Evaluate(u, v).DistanceTo(input->Evaluate(u, v)), c.tolerance) << c.name;
  }
  std::unique_ptr<QORFrFNurbsBipar> s2 = S2().Make();
  EXPECT_EQ(CreateSlidingBiparOptimiseContinuity(nullptr, 0, 0.01, 3), nullptr);
  // The surface is valid from here on, so each refusal comes from one bad argument: first the mode
  // 2, then the negative tolerance.
  EXPECT_EQ(CreateSlidingBiparOptimiseContinuity(s2.get(), 2, 0.01, 3), nullptr);
  EXPECT_EQ(CreateSlidingBiparOptimiseContinuity(s2.get(), 1, -0.01, 3), nullptr);
}
