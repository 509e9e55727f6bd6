// NURBS fitting of curves and p-curves: each kind within the tolerance, exact conversions,
// reversed and moved inputs, options and failure roads.
#include "QORCrvFittingToNurbsCrv.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMassProperties1D.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QOROperatorTestSupport.h"
#include "QORPCircle.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPlane.h"

#include <cmath>
#include <functional>

namespace {

class QORCrvFittingTest : public QOROperatorTest {
protected:
  // Runs a fitting of curve on limits at tolerance; the operator is returned for reading (the
  // test removes it).
  QORCrvFittingToNurbsCrv* Fit(QORCurve* curve, double tolerance,
                               const QORCrvLimits& limits = QORCrvLimits(),
                               int option = QORCrvFittingExactWherePossible) {
    // The configuration is released as soon as the operator exists; the operator is run later by
    // the test.
    QORSoftwareConfiguration* configuration = NewConfiguration();
    QORCrvFittingToNurbsCrv* fit = QORCreateCrvFittingToNurbsCrv(
        Container(), configuration, curve, limits, tolerance, option, QORSkillFull);
    configuration->Release();
    return fit;
  }
  static double Length(QORCurve* curve) {
    QORMassProperties1D* length = QORCreateMassProperties1D(nullptr, curve);
    // The length is measured without a container and read before the operator is removed.
    const double value = length->GetLength();
    length->Remove();
    return value;
  }
  // Checks independent of the operator's own deviation: the ends are the curve's ends.
  static void ExpectSameEnds(QORCurve* curve, QORCurve* result, double tolerance) {
    // Start is compared with start, so a reversed result fails. The helper uses the curve's own
    // limits and suits just fits made over the whole curve.
    EXPECT_LE(curve->GetStartPoint().DistanceTo(result->GetStartPoint()), tolerance);
    EXPECT_LE(curve->GetEndPoint().DistanceTo(result->GetEndPoint()), tolerance);
  }
};

// The axes are perpendicular and the normal lies along (1, -1, 0), so curves in this plane use
// three varying coordinates.
const QORMathPlane kTilted(QORMathPoint(1, -2, 3), QORMathVector(1, 1, 0), QORMathVector(0, 0, 1));

} // namespace

// One case per kind of curve: how it is made, whether the conversion is exact.
struct QORFittingCase {
  const char* name;
  // A function rather than a curve, because the test cases are listed before any test has a
  // container to create the curve in.
  std::function<QORCurve*(QORGeoFactory&)> make;
  // Holds for the option that allows exact conversion; under the approximate option no kind may
  // report an exact result.
  bool exact;
};

class QORCrvFittingKindTest : public QORCrvFittingTest,
                              public ::testing::WithParamInterface<QORFittingCase> {};

TEST_P(QORCrvFittingKindTest, EachKind_WithinToleranceSameEndsAndLength) {
  QORCurve* curve = GetParam().make(*Container());
  ASSERT_NE(curve, nullptr);
  // Two options and two tolerances give four independent fits of the same curve.
  for (int option : {QORCrvFittingExactWherePossible, QORCrvFittingApproximate}) {
    for (double tolerance : {1e-2, 1e-4}) {
      SCOPED_TRACE(::testing::Message()
                   << GetParam().name << " option " << option << " tolerance " << tolerance);
      // The QOR_var lets go of the operator even when an ASSERT leaves the test early.
      QOR_var<QORCrvFittingToNurbsCrv> fit =
          QOR_var<QORCrvFittingToNurbsCrv>::Adopt(Fit(curve, tolerance, QORCrvLimits(), option));
      ASSERT_NE(fit, nullptr);
      ASSERT_EQ(fit->Run(), QORRunOk) << "deviation " << fit->GetDeviation();
      QORCurve* result = fit->GetResult();
      ASSERT_NE(result, nullptr);
      EXPECT_LE(fit->GetDeviation(), tolerance);
      // Together with the upper bound this also rejects a NaN deviation, for which both
      // comparisons are false.
      EXPECT_GE(fit->GetDeviation(), 0.0);
      EXPECT_EQ(fit->IsExact(), GetParam().exact && option == QORCrvFittingExactWherePossible);
      EXPECT_EQ(result->IsPCurve(), curve->IsPCurve());
      // A p-curve is fitted in the parameter plane of its surface and stays a p-curve; a space
      // curve becomes a NURBS in space.
      EXPECT_TRUE(result->IsAKindOf(curve->IsPCurve() ? "QORPNurbs" : "QORNurbsCurve"));
      EXPECT_EQ(result->GetContainer(), Container());
      ExpectSameEnds(curve, result, tolerance);
      // A bound on distance does not bound the length equally tightly, so the allowance is four
      // tolerances, for instance 0.04 at 1e-2.
      EXPECT_NEAR(Length(result), Length(curve), 4 * tolerance);
      // The result is taken out again so that results do not pile up over the four passes.
      Container()->Remove(result);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QORCrvFittingKindTest,
    ::testing::Values(
        QORFittingCase{"Line",
                       [](QORGeoFactory& c) -> QORCurve* {
                         // The line has length 13, since 9 + 16 + 144 = 169.
                         return c.CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 12));
                       },
                       true},
        QORFittingCase{"Circle",
                       [](QORGeoFactory& c) -> QORCurve* { return c.CreateCircle(2.5, kTilted); },
                       true},
        QORFittingCase{
            "CircleArc",
            [](QORGeoFactory& c) -> QORCurve* { return c.CreateCircle(2.5, kTilted, 0.3, 2.0); },
            true},
        QORFittingCase{
            "Ellipse",
            [](QORGeoFactory& c) -> QORCurve* { return c.CreateEllipse(4.0, 1.5, kTilted); }, true},
        QORFittingCase{"EllipseMinorFirst",
                       [](QORGeoFactory& c) -> QORCurve* {
                         // The first radius is the smaller one, so a conversion assuming the major
                         // axis comes first would turn the ellipse.
                         return c.CreateEllipse(1.0, 3.0, kTilted, 0.5, 4.0);
                       },
                       true},
        QORFittingCase{"OffsetOfCircle",
                       [](QORGeoFactory& c) -> QORCurve* {
                         QORCircle* basis = c.CreateCircle(2.0, kTilted, 0.0, 3.0);
                         // The vector is normal to the plane of the basis circle, so the offset
                         // stays in that plane.
                         return c.CreateOffsetCurve(basis, 0.5, QORMathVector(-1, 1, 0));
                       },
                       false},
        QORFittingCase{"PCircleOnCylinder",
                       [](QORGeoFactory& c) -> QORCurve* {
                         QORCylinder* cylinder =
                             c.CreateCylinder(QORMathAxis(), 3.0, -10, 10, 0, 2 * M_PI);
                         return c.CreatePCircle(QORMathPoint2D(2.0, 1.0), 1.5, 0, 2 * M_PI,
                                                cylinder);
                       },
                       true},
        QORFittingCase{"PLineOnCylinder",
                       [](QORGeoFactory& c) -> QORCurve* {
                         QORCylinder* cylinder =
                             c.CreateCylinder(QORMathAxis(), 3.0, -10, 10, 0, 2 * M_PI);
                         // In the parameter plane this is a straight segment and converts exactly,
                         // although on the cylinder it is a helix, which no NURBS in space can
                         // follow exactly.
                         return c.CreatePLine(QORSurParam(0, 0), QORSurParam(9, 4), cylinder);
                       },
                       true}),
    [](const ::testing::TestParamInfo<QORFittingCase>& info) { return info.param.name; });

TEST_F(QORCrvFittingTest, NurbsCurve_ConvertedExactly) {
  const double knots[] = {0.0, 1.0, 2.0};
  // The multiplicities add up to 9, which is 5 poles + degree 3 + 1.
  const int multiplicities[] = {4, 1, 4};
  const QORKnotVector vector(3, false, 3, knots, multiplicities);
  const QORMathPoint poles[] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 2}, {5, 0, 0}};
  // Unequal weights make the curve truly rational, so dropping them would change its shape.
  const double weights[] = {1.0, 2.0, 0.5, 1.0, 1.0};
  QORNurbsCurve* nurbs = Container()->CreateNurbsCurve(vector, poles, weights, 5);
  ASSERT_NE(nurbs, nullptr);
  QORCrvFittingToNurbsCrv* fit =
      QORPGMCreateCrvFittingToNurbsCrv(Container(), nullptr, nurbs, QORCrvLimits(), 1e-6, 1, 1);
  ASSERT_NE(fit, nullptr);
  ASSERT_EQ(fit->Run(), QORRunOk);
  EXPECT_TRUE(fit->IsExact());
  // The tolerance asked for is 1e-6, but an exact conversion must be far better than that.
  EXPECT_LE(fit->GetDeviation(), 1e-12);
  QORNurbsCurve* result = fit->GetNurbsCurve();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->GetNumberOfControlPoints(), 5);
  EXPECT_EQ(result->GetDegree(), 3);
  // Control points and weights are numbered from 1, the arrays from 0.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_LE(result->GetControlPoint(i).DistanceTo(poles[i - 1]), 1e-12) << i;
    // Weights scaled by a common factor would describe the same curve, but the conversion is
    // expected to leave them as they were.
    EXPECT_NEAR(result->GetWeight(i), weights[i - 1], 1e-12) << i;
  }
  fit->Remove();
}

TEST_F(QORCrvFittingTest, ReversedAndPartialLimits_ResultFollowsTheUse) {
  QORCircle* circle = Container()->CreateCircle(2.0, kTilted);
  // The limits run downwards, so the result must start at parameter 2.5 of the circle and end at
  // 0.5.
  QORCrvFittingToNurbsCrv* fit = Fit(circle, 1e-4, QORCrvLimits(2.5, 0.5));
  ASSERT_EQ(fit->Run(), QORRunOk);
  QORCurve* result = fit->GetResult();
  EXPECT_LE(result->GetStartPoint().DistanceTo(circle->EvalPoint(2.5)), 1e-9);
  EXPECT_LE(result->GetEndPoint().DistanceTo(circle->EvalPoint(0.5)), 1e-9);
  // Radius 2 times an angle of 2 gives length 4, positive in spite of the reversed limits.
  EXPECT_NEAR(Length(result), 2.0 * 2.0, 1e-6);
  fit->Remove();

  // With SetKeepRange the parameter runs over the limits' range.
  QORCrvFittingToNurbsCrv* keep = Fit(circle, 1e-4, QORCrvLimits(0.5, 2.5));
  // The setting must be made before Run, which builds the result.
  keep->SetKeepRange();
  ASSERT_EQ(keep->Run(), QORRunOk);
  EXPECT_NEAR(keep->GetResult()->GetLimits().GetLowParam(), 0.5, 1e-12);
  EXPECT_NEAR(keep->GetResult()->GetLimits().GetHighParam(), 2.5, 1e-12);
  keep->Remove();
}

TEST_F(QORCrvFittingTest, ApproximateOptionAndSettings_PolynomialWithinTolerance) {
  QORCircle* circle = Container()->CreateCircle(2.0, kTilted);
  QORCrvFittingToNurbsCrv* fit = Fit(circle, 1e-5, QORCrvLimits(), QORCrvFittingApproximate);
  fit->SetContinuityC2();
  fit->SetCubic();
  fit->SetKeepRange();
  ASSERT_EQ(fit->Run(), QORRunOk);
  EXPECT_FALSE(fit->IsExact());
  QORNurbsCurve* result = fit->GetNurbsCurve();
  ASSERT_NE(result, nullptr);
  // Even for a circle, the approximate option has to give a polynomial curve, so it meets the
  // tolerance through more arcs instead of weights.
  EXPECT_FALSE(result->IsRational());
  EXPECT_LE(result->GetDegree(), 3);
  EXPECT_LE(fit->GetDeviation(), 1e-5);
  fit->Remove();
}

TEST_F(QORCrvFittingTest, MovedCircle_SameDeviationAndLength) {
  // The axes equal those of kTilted and the origin is shifted by (100, 50, -10), so the fit should
  // differ by rounding alone.
  const QORMathPlane moved(QORMathPoint(101, 48, -7), QORMathVector(1, 1, 0),
                           QORMathVector(0, 0, 1));
  double deviation[2], length[2];
  int i = 0;
  for (const QORMathPlane& plane : {kTilted, moved}) {
    QORCrvFittingToNurbsCrv* fit =
        Fit(Container()->CreateEllipse(3.0, 1.0, plane), 1e-4, QORCrvLimits(), 0);
    // A failed run leaves the test here, before array entries that were not filled could be
    // compared.
    ASSERT_EQ(fit->Run(), QORRunOk);
    deviation[i] = fit->GetDeviation();
    length[i] = Length(fit->GetResult());
    fit->Remove();
    ++i;
  }
  // Larger coordinates round differently, so the results are compared within 1e-7 and not for
  // equality.
  EXPECT_NEAR(deviation[0], deviation[1], 1e-7);
  EXPECT_NEAR(length[0], length[1], 1e-7);
}

TEST_F(QORCrvFittingTest, EdgeCurve_OneNurbsAcrossComponents) {
  QORLine* a = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0));
  // At angle 0 the arc is at (2, 0, 0), where the line ends, and heads along x like the line; at a
  // quarter turn it reaches (3, 1, 0).
  QORCircle* b = Container()->CreateCircle(
      1.0, QORMathPlane(QORMathPoint(2, 1, 0), QORMathVector(0, -1, 0), QORMathVector(1, 0, 0)),
      0.0, M_PI / 2);
  QORCurve* curves[] = {a, b};
  const QORCrvLimits pieces[] = {a->GetLimits(), b->GetLimits()};
  const int senses[] = {1, 1};
  QOREdgeCurve* edge = Container()->CreateEdgeCurve(2, curves, pieces, senses);
  ASSERT_NE(edge, nullptr);
  QORCrvFittingToNurbsCrv* fit = Fit(edge, 1e-4);
  ASSERT_EQ(fit->Run(), QORRunOk);
  // A segment and an arc both have exact rational forms, so joining them need not cost accuracy.
  EXPECT_TRUE(fit->IsExact());
  // The line adds 2 and the quarter of a unit circle about 1.5708, in all about 3.5708.
  EXPECT_NEAR(Length(fit->GetResult()), 2.0 + M_PI / 2, 1e-6);
  ExpectSameEnds(edge, fit->GetResult(), 1e-6);
  fit->Remove();
}

TEST_F(QORCrvFittingTest, FailureRoads_NullDegenerateAndUnreachable) {
  QORCircle* circle = Container()->CreateCircle(2.0, kTilted);
  EXPECT_EQ(QORCreateCrvFittingToNurbsCrv(nullptr, nullptr, circle, QORCrvLimits(), 1e-3), nullptr);
  EXPECT_EQ(QORCreateCrvFittingToNurbsCrv(Container(), nullptr, nullptr, QORCrvLimits(), 1e-3),
            nullptr);
  // NaN has its own case because a test for a tolerance of zero or less is false for it and would
  // let it pass.
  for (double bad : {0.0, -1.0, std::nan("")})
    EXPECT_EQ(QORCreateCrvFittingToNurbsCrv(Container(), nullptr, circle, QORCrvLimits(), bad),
              nullptr);

  // A NURBS curve whose poles coincide is degenerate: nothing to fit.
  const double knots[] = {0.0, 1.0};
  // Three poles of degree 2 need 3 + 2 + 1 = 6 knots, here two ends of multiplicity 3.
  const int multiplicities[] = {3, 3};
  const QORMathPoint same[] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  QORNurbsCurve* point = Container()->CreateNurbsCurve(
      QORKnotVector(2, false, 2, knots, multiplicities), same, nullptr, 3);
  // The container accepts such a curve, so the degenerate shape is first refused by Run.
  ASSERT_NE(point, nullptr);
  QORCrvFittingToNurbsCrv* fit = Fit(point, 1e-3);
  EXPECT_EQ(fit->Run(), QORRunInvalidInput);
  EXPECT_EQ(fit->GetResult(), nullptr);
  // No fit was measured, so the deviation is NaN rather than a zero that would look like a perfect
  // result.
  EXPECT_TRUE(std::isnan(fit->GetDeviation()));
  fit->Remove();

  // Limits of zero length are degenerate as well.
  QORCrvFittingToNurbsCrv* empty = Fit(circle, 1e-3, QORCrvLimits(1.0, 1.0));
  EXPECT_EQ(empty->Run(), QORRunInvalidInput);
  empty->Remove();

  // One arc cannot hold a polynomial circle at 1e-9: no result, the best deviation answered.
  const int roots = Container()->GetRootCount();
  QORCrvFittingToNurbsCrv* tight = Fit(circle, 1e-9, QORCrvLimits(), QORCrvFittingApproximate);
  // One arc, no retry and degree 3 take away the room needed to reach 1e-9.
  tight->SetMaxNbArcs(1);
  tight->SetRetry(0);
  tight->SetCubic();
  EXPECT_EQ(tight->Run(), QORRunToleranceNotReached);
  EXPECT_EQ(tight->GetResult(), nullptr);
  // Unlike the degenerate input, this run did measure a fit, so the caller gets a number showing
  // how far it missed the tolerance.
  EXPECT_GT(tight->GetDeviation(), 1e-9);
  EXPECT_EQ(Container()->GetRootCount(), roots) << "nothing left in the container";
  tight->Remove();
}
