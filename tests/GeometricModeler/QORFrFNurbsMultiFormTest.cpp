// Free-form NURBS curve definitions: conversions from every curve kind and back, the in-place
// edits against the geometry they must keep, joins and concatenations, the curve sets made
// compatible, and the refusals.
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFHomogenization.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathAxis2D.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathSetOfPoints.h"
#include "QORNurbsCurve.h"
#include "QORPCircle.h"
#include "QORPEllipse.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPlane.h"
#include "QORSoftwareConfiguration.h"
#include "QORSplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace {
// Bound for conversions and edits that should be exact. Where a curve is approximated or a join
// may drop a knot, the tests use the container's resolution instead.
constexpr double kTol = 1e-9;
// Fed to the refusal tests. A NaN compares false with everything, so a range check written as a
// plain comparison can let it through.
const double kNaN = std::nan("");

// The wave: a rational cubic on knots {0, 1, 2.5, 4} (multiplicities 4, 1, 2, 4: 7 poles), not
// uniform in speed, with a double inner knot.
const double kWaveKnots[4] = {0.0, 1.0, 2.5, 4.0};
// The multiplicities must add up to poles + degree + 1: 4 + 1 + 2 + 4 = 11 = 7 + 3 + 1. The 2 at
// the knot 2.5 leaves the cubic only C1 there.
const int kWaveMults[4] = {4, 1, 2, 4};
const QORMathPoint kWavePoles[7] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 0, 2},
                                    {5, 3, 1}, {7, 2, 0}, {9, 0, 0}};
const double kWaveWeights[7] = {1.0, 0.8, 1.3, 1.0, 0.7, 1.2, 1.0};

// n + 1 parameters evenly spread over [low, high].
std::vector<double> Spread(double low, double high, int n = 24) {
  std::vector<double> ts;
  // Both ends are included, and the product is taken before the division so that i = n adds the
  // whole width. Over [0, 4] the default 24 gives 25 values, 1/6 apart.
  for (int i = 0; i <= n; ++i)
    ts.push_back(low + (high - low) * i / n);
  return ts;
}
std::vector<double> Spread(const QORCrvLimits& limits, int n = 24) {
  // Uses the low and high values rather than start and end, so limits that run backwards are still
  // sampled upwards.
  return Spread(limits.GetLowParam(), limits.GetHighParam(), n);
}

QORMathPoint PoleOf(const QORFrFNurbsMultiForm& form, int i, int curve = 1) {
  double x, y, z;
  // Indices start at 1. The answer of GetPole is dropped, because callers that ask for a missing
  // pole look for NaN in the coordinates.
  form.GetPole(i, x, y, z, curve);
  return QORMathPoint(x, y, z);
}

// The message identifier of the platform error the call raised; 0 when it returned.
unsigned int RaisedId(const std::function<void()>& call) {
  // Only the platform's smart-pointer error is caught. Another kind of exception passes through
  // and fails the test under its own name instead of being reported as an identifier.
  try {
    call();
  } catch (ThrowSmartPtr<QORError>& error) {
    return error->GetMsgId();
  }
  return 0;
}

// Every point of the form (sampled) lies on the circle of that centre, radius and plane normal.
::testing::AssertionResult OnCircle(const QORFrFNurbsMultiForm& form, const QORMathPoint& centre,
                                    double radius, const QORMathVector& normal, double tolerance) {
  for (double t : Spread(form.GetLimits(), 40)) {
    const QORMathVector offset = form.Evaluate(t) - centre;
    // Two conditions are needed: the distance to the centre alone would accept a curve wandering
    // over the sphere, so the offset along the normal is bounded as well. The normal has to be a
    // unit vector for that product to be a distance.
    if (std::fabs(offset.Norm() - radius) > tolerance || std::fabs(offset * normal) > tolerance)
      return ::testing::AssertionFailure() << "off the circle at t = " << t;
  }
  return ::testing::AssertionSuccess();
}
} // namespace

// Gives the tests the container with its tolerance, plus the wave as reference geometry. Tests
// edit copies and compare them with an untouched form or with the kernel curve.
class QORFrFNurbsMultiFormTest : public QORGeoContainerFixture<> {
protected:
  const QORTolerance& Tolerance() const { return *_container->GetTolerance(); }
  // Every call creates another curve in the container, so a test that needs the same object twice
  // keeps the pointer.
  QORNurbsCurve* Wave() {
    return _container->CreateNurbsCurve(QORKnotVector(3, false, 4, kWaveKnots, kWaveMults),
                                        kWavePoles, kWaveWeights, 7);
  }
  QORFrFNurbsMultiForm WaveForm() {
    // The null limits stand for the curve's whole range, here [0, 4].
    return QORFrFNurbsMultiForm(_configuration.Ptr(), Wave(), nullptr, Tolerance());
  }
  QORSoftwareConfiguration_var _configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  void TearDown() override {
    _configuration = nullptr;
    // The override replaces the base version, so without this call the container fixture's own
    // clean-up would not run.
    QORGeoContainerFixture<>::TearDown();
  }
};

// A curve kind whose form keeps its parameter: the form and the NURBS curve made back from it
// agree with the curve at the same parameters.
struct SameParameterCase {
  const char* name;
  // A function rather than a finished curve: the parameter list is built when the tests are
  // registered, before a fixture and its container exist. Each test then creates the curve in its
  // own container.
  std::function<QORCurve*(QORGeoFactory&)> make;
};

// Found by the test framework through the argument's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const SameParameterCase& c, std::ostream* os) { *os << c.name; }

class QORFrFNurbsSameParameterTest
    : public QORGeoContainerFixture<::testing::TestWithParam<SameParameterCase>> {};

// Goes from curve to form and back to a NURBS curve, comparing each stage with the source at equal
// t. Equal shape is therefore not enough; the parametrisation must survive both conversions.
TEST_P(QORFrFNurbsSameParameterTest, RoundTrip_AgreesAtTheCurvesOwnParameters) {
  QORCurve* curve = GetParam().make(*_container);
  ASSERT_NE(curve, nullptr);
  const QORFrFNurbsMultiForm form(nullptr, curve, nullptr, *_container->GetTolerance());
  ASSERT_TRUE(form.IsValid());
  EXPECT_EQ(form.GetDimension(), 3);
  EXPECT_EQ(form.GetNumberOfCurves(), 1);
  const QORCrvLimits limits = curve->GetLimits();
  EXPECT_NEAR(form.GetLimits().GetStart(), limits.GetLowParam(), kTol);
  EXPECT_NEAR(form.GetLimits().GetEnd(), limits.GetHighParam(), kTol);
  // Clamped: the end poles are the end points.
  EXPECT_TRUE(Near(PoleOf(form, 1), curve->GetStartPoint(), kTol));
  EXPECT_TRUE(Near(PoleOf(form, form.GetNumberOfPoles()), curve->GetEndPoint(), kTol));
  const QORKnotVector knots = form.GetKnotVector();
  ASSERT_TRUE(knots.IsValid());
  // Holds for the periodic sources too: their form is opened over the limits and clamped at both
  // ends.
  EXPECT_FALSE(knots.IsPeriodic());
  // Full multiplicity at an end, 4 for a cubic, is what makes the end pole lie on the curve.
  EXPECT_EQ(knots.GetKnotMultiplicity(1), knots.GetDegree() + 1);
  EXPECT_EQ(knots.GetKnotMultiplicity(knots.GetNumberOfKnots()), knots.GetDegree() + 1);

  QORNurbsCurve* nurbs = nullptr;
  QORCurve* back = form.CreateCurve(_container.Ptr(), &nurbs);
  ASSERT_NE(back, nullptr);
  // The second argument receives the same object under its own type, not a second curve.
  EXPECT_EQ(back, nurbs);
  for (double t : Spread(limits)) {
    EXPECT_TRUE(Near(form.Evaluate(t), curve->EvalPoint(t), kTol)) << t;
    EXPECT_TRUE(Near(back->EvalPoint(t), curve->EvalPoint(t), kTol)) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QORFrFNurbsSameParameterTest,
    ::testing::Values(
        SameParameterCase{"RationalNurbs",
                          [](QORGeoFactory& f) -> QORCurve* {
                            return f.CreateNurbsCurve(
                                QORKnotVector(3, false, 4, kWaveKnots, kWaveMults), kWavePoles,
                                kWaveWeights, 7);
                          }},
        SameParameterCase{"NurbsOnInnerLimits",
                          [](QORGeoFactory& f) -> QORCurve* {
                            QORNurbsCurve* c = f.CreateNurbsCurve(
                                QORKnotVector(3, false, 4, kWaveKnots, kWaveMults), kWavePoles,
                                nullptr, 7);
                            // Both limits fall inside a knot span, 0.4 in [0, 1] and 3.1 in [2.5,
                            // 4], so the form has to clamp at values that are not knots of the
                            // source.
                            c->SetLimits(QORCrvLimits(0.4, 3.1));
                            return c;
                          }},
        SameParameterCase{
            "PeriodicNurbsAcrossItsOrigin",
            [](QORGeoFactory& f) -> QORCurve* {
              // Period 4 with simple knots: the last knot repeats the first one, so four knots
              // count and four poles are enough.
              const double knots[5] = {0, 1, 2, 3, 4};
              const int mults[5] = {1, 1, 1, 1, 1};
              const QORMathPoint poles[4] = {{1, 0, 0}, {0, 1, 1}, {-1, 0, 0}, {0, -1, -1}};
              QORNurbsCurve* c =
                  f.CreateNurbsCurve(QORKnotVector(3, true, 5, knots, mults), poles, nullptr, 4);
              // The range crosses the origin of the period. It is 3.5 long, less than a full turn,
              // and its start at -1.5 is the point the curve also has at 2.5.
              c->SetLimits(QORCrvLimits(-1.5, 2.0));
              return c;
            }},
        SameParameterCase{
            "PeriodicNurbsFullTurn",
            [](QORGeoFactory& f) -> QORCurve* {
              // The same closed curve on its natural limits: the form must be cut open at the
              // seam, giving a start pole and an end pole at one point.
              const double knots[5] = {0, 1, 2, 3, 4};
              const int mults[5] = {1, 1, 1, 1, 1};
              const QORMathPoint poles[4] = {{1, 0, 0}, {0, 1, 1}, {-1, 0, 0}, {0, -1, -1}};
              return f.CreateNurbsCurve(QORKnotVector(3, true, 5, knots, mults), poles, nullptr, 4);
            }},
        SameParameterCase{"Spline",
                          [](QORGeoFactory& f) -> QORCurve* {
                            const QORMathPoint points[5] = {
                                {0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 2}};
                            return f.CreateSplineCurve(5, points);
                          }},
        SameParameterCase{"Line",
                          [](QORGeoFactory& f) -> QORCurve* {
                            // The points differ by (3, -4, 0), so they are 5 apart; a length of 1
                            // would hide a parameter scaled to [0, 1].
                            return f.CreateLine(QORMathPoint(1, 2, 3), QORMathPoint(4, -2, 3));
                          }}),
    [](const ::testing::TestParamInfo<SameParameterCase>& info) { return info.param.name; });

// A rational arc does not advance at constant angle, so inner points are not compared at equal t
// as in the round trip. The range, the ends and the circle itself are checked.
TEST_F(QORFrFNurbsMultiFormTest, Conics_ConvertExactlyOntoTheLimitsRange) {
  // Off the origin and turned about X, so a conversion that forgot the plane's axes or origin
  // would miss the circle.
  const QORMathPlane tilted(QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0),
                            QORMathVector(0, std::sqrt(0.5), std::sqrt(0.5)));
  // The arc covers 3.7 radians, more than half a turn, which a single rational quadratic span with
  // positive weights cannot represent; the conversion has to use several spans or a higher degree.
  QORCircle* arc = _container->CreateCircle(2.0, tilted, 0.3, 4.0);
  ASSERT_NE(arc, nullptr);
  const QORFrFNurbsMultiForm form(_configuration.Ptr(), arc, nullptr, Tolerance());
  ASSERT_TRUE(form.IsValid());
  EXPECT_TRUE(form.IsRational());
  EXPECT_NEAR(form.GetLimits().GetStart(), 0.3, kTol);
  EXPECT_NEAR(form.GetLimits().GetEnd(), 4.0, kTol);
  EXPECT_TRUE(OnCircle(form, arc->GetCenter(), 2.0, arc->GetNormal(), 1e-9));
  EXPECT_TRUE(Near(form.Evaluate(0.3), arc->GetStartPoint(), kTol));
  EXPECT_TRUE(Near(form.Evaluate(4.0), arc->GetEndPoint(), kTol));

  // A full circle is closed; the NURBS curve made back is the same curve.
  QORCircle* full = _container->CreateCircle(1.5, tilted);
  const QORFrFNurbsMultiForm round(_configuration.Ptr(), full, nullptr, Tolerance());
  ASSERT_TRUE(round.IsValid());
  EXPECT_TRUE(round.IsClosed(kTol));
  // The open arc's ends are a chord of 2 * 2 * sin(1.85), about 3.85, apart, far beyond the
  // tolerance of 0.1.
  EXPECT_FALSE(form.IsClosed(0.1));
  // A negative or NaN tolerance answers false even for a curve that closes exactly.
  EXPECT_FALSE(round.IsClosed(-1.0));
  EXPECT_FALSE(round.IsClosed(kNaN));
  QORNurbsCurve* back = round.CreateNurbsCurve(_container.Ptr());
  ASSERT_NE(back, nullptr);
  for (double t : Spread(round.GetLimits()))
    EXPECT_TRUE(Near(back->EvalPoint(t), round.Evaluate(t), kTol)) << t;
  // Length of the circle of radius 1.5, 2 * 1.5 * pi, measured by the kernel on the rebuilt curve.
  EXPECT_NEAR(back->GetLength(), 3.0 * QORPI, 1e-7);

  // An ellipse whose first radius is the smaller one is kept with a parameter shift in the
  // kernel: the form still starts and ends at the arc's ends.
  QOREllipse* ellipse = _container->CreateEllipse(1.0, 3.0, tilted, 0.5, 2.5);
  ASSERT_NE(ellipse, nullptr);
  const QORFrFNurbsMultiForm oval(nullptr, ellipse, nullptr, Tolerance());
  ASSERT_TRUE(oval.IsValid());
  EXPECT_TRUE(Near(oval.Evaluate(0.5), ellipse->GetStartPoint(), kTol));
  EXPECT_TRUE(Near(oval.Evaluate(2.5), ellipse->GetEndPoint(), kTol));
}

TEST_F(QORFrFNurbsMultiFormTest, ReversedLimits_GiveTheFormFromTheStartPoint) {
  QORNurbsCurve* wave = Wave();
  // Start above end asks for the curve walked from 3.5 down to 0.5.
  const QORCrvLimits backwards(3.5, 0.5);
  const QORFrFNurbsMultiForm form(_configuration.Ptr(), wave, backwards, Tolerance());
  ASSERT_TRUE(form.IsValid());
  // The form's own range still increases; the direction has gone into the poles. A parameter t of
  // the wave is found at 4 - t, so t = 1 lies at 3.
  EXPECT_DOUBLE_EQ(form.GetLimits().GetStart(), 0.5);
  EXPECT_DOUBLE_EQ(form.GetLimits().GetEnd(), 3.5);
  EXPECT_TRUE(Near(form.Evaluate(0.5), wave->EvalPoint(3.5), kTol));
  for (double t : Spread(0.5, 3.5))
    EXPECT_TRUE(Near(form.Evaluate(0.5 + 3.5 - t), wave->EvalPoint(t), kTol)) << t;
}

TEST_F(QORFrFNurbsMultiFormTest, EdgeCurve_IsTheJoinOfItsComponentsInTheirSenses) {
  // (0,0,0) -> (2,0,0); a quarter of the unit circle about (2,1,0); a line walked backwards.
  QORCurve* first = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0));
  QORCurve* arc =
      _container->CreateCircle(1.0, QORMathPlane(QORMathPoint(2, 1, 0), QORMathVector(0, 0, 1)));
  QORCurve* last = _container->CreateLine(QORMathPoint(3, 4, 0), QORMathPoint(3, 1, 0));
  QORCurve* curves[3] = {first, arc, last};
  // Each piece is written in its walking direction. The last line has parameter 0 at (3, 4, 0), so
  // (3, 0) starts at (3, 1, 0), which is where the arc ends at angle 0.
  const QORCrvLimits pieces[3] = {QORCrvLimits(0, 2), QORCrvLimits(-QORPIBY2, 0),
                                  QORCrvLimits(3, 0)};
  const int senses[3] = {1, 1, -1};
  QOREdgeCurve* edge = _container->CreateEdgeCurve(3, curves, pieces, senses);
  ASSERT_NE(edge, nullptr);
  const QORFrFNurbsMultiForm form(_configuration.Ptr(), edge, nullptr, Tolerance());
  ASSERT_TRUE(form.IsValid());
  // Component lengths add up: the arc starts at 2, the last line near 3.571, and the edge ends
  // near 6.571.
  const double total = 2.0 + QORPIBY2 + 3.0;
  EXPECT_NEAR(form.GetLimits().GetEnd(), total, kTol);
  // The straight components keep the edge curve's parameter (an arc length here).
  for (double t : Spread(0.0, 2.0, 8))
    EXPECT_TRUE(Near(form.Evaluate(t), edge->EvalPoint(t), Tolerance().GetResolution())) << t;
  for (double t : Spread(2.0 + QORPIBY2, total, 8))
    EXPECT_TRUE(Near(form.Evaluate(t), edge->EvalPoint(t), Tolerance().GetResolution())) << t;
  // The end of the chain is the start of the last line, because that line is walked backwards.
  EXPECT_TRUE(Near(form.Evaluate(total), QORMathPoint(3, 4, 0), kTol));

  // A piece of it inside the arc is the arc alone.
  const QORFrFNurbsMultiForm inner(nullptr, edge, QORCrvLimits(2.2, 3.0), Tolerance());
  ASSERT_TRUE(inner.IsValid());
  EXPECT_TRUE(OnCircle(inner, QORMathPoint(2, 1, 0), 1.0, QORMathVector(0, 0, 1), 1e-9));
}

// The constructors do not report bad input by raising an error; they leave an invalid form. The
// loop then checks that such a form can still be queried and gives neutral values.
TEST_F(QORFrFNurbsMultiFormTest, BadCurveInput_GivesAnInvalidForm) {
  QORNurbsCurve* wave = Wave();
  QORPlane* plane = _container->CreatePlane(QORMathPlane());
  QORPLine* pline = _container->CreatePLine(QORSurParam(0, 0), QORSurParam(1, 1), plane);
  const QORTolerance& tolerance = Tolerance();
  struct Case {
    const char* name;
    QORFrFNurbsMultiForm form;
  };
  // The casts choose between the curve and the p-curve constructors, which a bare nullptr could
  // not do. The other rows share one good wave or p-line and differ only in their limits.
  const Case cases[] = {
      {"null curve",
       QORFrFNurbsMultiForm(nullptr, static_cast<const QORCurve*>(nullptr), nullptr, tolerance)},
      {"null p-curve",
       QORFrFNurbsMultiForm(nullptr, static_cast<const QORPCurve*>(nullptr), nullptr, tolerance)},
      {"empty limits", QORFrFNurbsMultiForm(nullptr, wave, QORCrvLimits(), tolerance)},
      {"NaN limit", QORFrFNurbsMultiForm(nullptr, wave, QORCrvLimits(0.0, kNaN, 0), tolerance)},
      {"zero length", QORFrFNurbsMultiForm(nullptr, wave, QORCrvLimits(1.0, 1.0), tolerance)},
      {"beyond the knots", QORFrFNurbsMultiForm(nullptr, wave, QORCrvLimits(-1.0, 2.0), tolerance)},
      {"beyond the p-line",
       QORFrFNurbsMultiForm(nullptr, pline, QORCrvLimits(0.0, 1e12), tolerance)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.form.IsValid()) << c.name;
    EXPECT_EQ(c.form.GetDimension(), 0) << c.name;
    EXPECT_EQ(c.form.GetNumberOfPoles(), 0) << c.name;
    EXPECT_FALSE(c.form.GetKnotVector().IsValid()) << c.name;
    EXPECT_TRUE(c.form.GetLimits().IsEmpty()) << c.name;
    // Coordinates and weights answer NaN rather than 0, which could be taken for a real point or
    // value.
    EXPECT_TRUE(std::isnan(c.form.Evaluate(0.5).GetX())) << c.name;
    EXPECT_TRUE(std::isnan(c.form.GetWeight(1))) << c.name;
    EXPECT_EQ(c.form.CreateNurbsCurve(_container.Ptr()), nullptr) << c.name;
  }
}

// One p-curve can be read in two ways, and the static type passed to the constructor decides. As a
// p-curve it gives a 2D form in (u, v); cast to a curve it gives a 3D form of its points on the
// support.
TEST_F(QORFrFNurbsMultiFormTest, PCurves_GiveTheirUVDefinitionOrTheirPointsInSpace) {
  // A cylinder of radius 2 about Z: u = 2 angle, v the height.
  QORCylinder* cylinder =
      _container->CreateCylinder(QORMathAxis(QORMathPoint(), QORMathVector(1, 0, 0),
                                             QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)),
                                 2.0, 0.0, 10.0, 0.0, QOR2PI);
  ASSERT_NE(cylinder, nullptr);
  const double knots[2] = {0, 1};
  const int mults[2] = {3, 3};
  // On this support u = 6 is an angle of 3 radians, and the heights stay within [0, 10], so the
  // parabola lies inside the cylinder's limits.
  const QORMathPoint2D uv[3] = {{0.5, 1.0}, {3.0, 5.0}, {6.0, 2.0}};
  QORPNurbs* pnurbs =
      _container->CreatePNurbs(QORKnotVector(2, false, 2, knots, mults), uv, nullptr, 3, cylinder);
  ASSERT_NE(pnurbs, nullptr);

  const QORFrFNurbsMultiForm plane(_configuration.Ptr(), pnurbs, nullptr, Tolerance());
  ASSERT_TRUE(plane.IsValid());
  EXPECT_EQ(plane.GetDimension(), 2);
  QORMathPoint2D first, last;
  ASSERT_TRUE(plane.GetPoles(first, last));
  EXPECT_TRUE(first.IsEqual(uv[0], kTol));
  EXPECT_TRUE(last.IsEqual(uv[2], kTol));
  double x, y, z;
  ASSERT_TRUE(plane.GetPole(2, x, y, z));
  // Exactly zero: a 2D form still answers three coordinates, and the third is not a computed one.
  EXPECT_EQ(z, 0.0);
  QORPNurbs* back = plane.CreatePNurbs(_container.Ptr(), cylinder);
  ASSERT_NE(back, nullptr);
  for (double t : Spread(0.0, 1.0, 10))
    EXPECT_TRUE(Near(back->EvalSurParam(t), pnurbs->EvalSurParam(t), kTol)) << t;
  // A 2D form makes no 3D curve, a 3D form no p-curve, and a p-curve needs a support of the
  // same container.
  EXPECT_EQ(plane.CreateNurbsCurve(_container.Ptr()), nullptr);
  EXPECT_EQ(plane.CreatePNurbs(_container.Ptr(), nullptr), nullptr);
  EXPECT_EQ(plane.CreatePNurbs(nullptr, cylinder), nullptr);
  // A second container, which makes the cylinder a support from elsewhere even though it is a
  // valid surface.
  QORGeoFactory_var other = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  EXPECT_EQ(plane.CreatePNurbs(other.Ptr(), cylinder), nullptr);
  // The two-dimensional end poles are refused for a form in space.
  EXPECT_FALSE(QORFrFNurbsMultiForm(nullptr, Wave(), nullptr, Tolerance()).GetPoles(first, last));

  // Seen as a curve of space, the p-curve is approximated on the cylinder.
  const QORFrFNurbsMultiForm space(_configuration.Ptr(), static_cast<const QORCurve*>(pnurbs),
                                   nullptr, Tolerance());
  ASSERT_TRUE(space.IsValid());
  EXPECT_EQ(space.GetDimension(), 3);
  EXPECT_EQ(space.CreatePNurbs(_container.Ptr(), cylinder), nullptr);
  // Distance from the Z axis, allowed to differ from 2 by the resolution because the curve on the
  // cylinder is an approximation.
  for (double t : Spread(space.GetLimits())) {
    const QORMathPoint p = space.Evaluate(t);
    EXPECT_NEAR(std::hypot(p.GetX(), p.GetY()), 2.0, Tolerance().GetResolution()) << t;
  }
  EXPECT_TRUE(Near(space.Evaluate(0.0), pnurbs->GetStartPoint(), Tolerance().GetResolution()));
  EXPECT_TRUE(Near(space.Evaluate(1.0), pnurbs->GetEndPoint(), Tolerance().GetResolution()));

  // A p-circle converts exactly in (u, v).
  QORPCircle* pcircle = _container->CreatePCircle(QORMathPoint2D(5, 5), 1.5, 0.0, 2.0, cylinder);
  const QORFrFNurbsMultiForm circle(nullptr, pcircle, nullptr, Tolerance());
  ASSERT_TRUE(circle.IsValid());
  // OnCircle can serve a 2D form because its points come out with z = 0, so the (u, v) plane plays
  // the part of the plane z = 0.
  EXPECT_TRUE(OnCircle(circle, QORMathPoint(5, 5, 0), 1.5, QORMathVector(0, 0, 1), 1e-9));

  // A p-ellipse whose first radius is the smaller one has a shifted kernel parameter; its form
  // still runs on the p-ellipse's limits from its start to its end.
  QORPEllipse* pellipse = _container->CreatePEllipse(
      QORMathAxis2D(QORMathPoint2D(5, 5), QORMathVector2D(1, 0), QORMathVector2D(0, 1)), 1.0, 2.0,
      0.5, 2.0, cylinder);
  ASSERT_NE(pellipse, nullptr);
  const QORFrFNurbsMultiForm oval(nullptr, pellipse, nullptr, Tolerance());
  ASSERT_TRUE(oval.IsValid());
  EXPECT_NEAR(oval.GetLimits().GetStart(), 0.5, kTol);
  EXPECT_NEAR(oval.GetLimits().GetEnd(), 2.0, kTol);
  const QORSurParam start = pellipse->GetStartSurParam(), end = pellipse->GetEndSurParam();
  EXPECT_TRUE(
      Near(oval.Evaluate(0.5), QORMathPoint(start.GetParamU(), start.GetParamV(), 0), kTol));
  EXPECT_TRUE(Near(oval.Evaluate(2.0), QORMathPoint(end.GetParamU(), end.GetParamV(), 0), kTol));
  // The cast turns the same p-ellipse into a curve in space, and the shifted parameter must still
  // come out as [0.5, 2].
  const QORFrFNurbsMultiForm ovalInSpace(nullptr, static_cast<const QORCurve*>(pellipse), nullptr,
                                         Tolerance());
  ASSERT_TRUE(ovalInSpace.IsValid());
  EXPECT_NEAR(ovalInSpace.GetLimits().GetStart(), 0.5, kTol);
  EXPECT_NEAR(ovalInSpace.GetLimits().GetEnd(), 2.0, kTol);
  EXPECT_TRUE(
      Near(ovalInSpace.Evaluate(0.5), pellipse->GetStartPoint(), Tolerance().GetResolution()));
  EXPECT_TRUE(
      Near(ovalInSpace.Evaluate(2.0), pellipse->GetEndPoint(), Tolerance().GetResolution()));
}

TEST_F(QORFrFNurbsMultiFormTest, Poles_MakeSeveralCurvesOnOneKnotVector) {
  const QORKnotVector knots(3, false, 4, kWaveKnots, kWaveMults);
  QORMathSetOfPoints poles;
  std::vector<double> weights;
  // Poles and weights are laid out curve after curve: the seven of the first, then the seven of
  // the second, which is the wave raised by 5 along z with unit weights.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 7; ++i) {
      poles.Append(kWavePoles[i] + QORMathVector(0, 0, 5.0 * c));
      weights.push_back(c == 0 ? kWaveWeights[i] : 1.0);
    }
  const QORFrFNurbsMultiForm form(_configuration.Ptr(), poles, 2, knots, 3, true, weights.data(),
                                  Tolerance());
  ASSERT_TRUE(form.IsValid());
  EXPECT_EQ(form.GetNumberOfCurves(), 2);
  EXPECT_EQ(form.GetNumberOfPoles(), 7);
  EXPECT_TRUE(form.IsRational());
  // Pole 4 of the wave, (4, 0, 2), raised by 5. The tolerance is zero because poles are expected
  // back just as they were given.
  EXPECT_TRUE(Near(PoleOf(form, 4, 2), QORMathPoint(4, 0, 7), 0));
  EXPECT_DOUBLE_EQ(form.GetWeight(5, 1), 0.7);
  EXPECT_DOUBLE_EQ(form.GetWeight(5, 2), 1.0);
  // Curve and pole numbers start at 1. Curve 3, pole 8 and curve 0 do not exist here, and each
  // query answers NaN instead of raising an error.
  EXPECT_TRUE(std::isnan(form.GetWeight(5, 3)));
  EXPECT_TRUE(std::isnan(PoleOf(form, 8).GetX()));
  EXPECT_TRUE(std::isnan(form.Evaluate(1.0, 0).GetX()));
  QORNurbsCurve* wave = Wave();
  for (double t : Spread(0.0, 4.0))
    EXPECT_TRUE(Near(form.Evaluate(t, 1), wave->EvalPoint(t), kTol)) << t;
  QORNurbsCurve* second = form.CreateNurbsCurve(_container.Ptr(), 2);
  ASSERT_NE(second, nullptr);
  // The form is rational as soon as one curve needs it, but a curve whose own weights are equal is
  // made back as a plain one.
  EXPECT_FALSE(second->IsRational());
  EXPECT_EQ(form.CreateNurbsCurve(_container.Ptr(), 3), nullptr);

  // The copy is a form of its own.
  QORFrFNurbsMultiForm copy(form);
  copy.Invert();
  EXPECT_TRUE(Near(form.Evaluate(0.0), wave->EvalPoint(0.0), kTol));
  // Inverting the copy puts the old start at its end, while the original still starts where it
  // did; shared poles would break one of the two checks.
  EXPECT_TRUE(Near(copy.Evaluate(4.0), wave->EvalPoint(0.0), kTol));

  // A dimension-2 form ignores z.
  const QORFrFNurbsMultiForm flat(nullptr, poles, 2, knots, 2, false, nullptr, Tolerance());
  ASSERT_TRUE(flat.IsValid());
  // The pole handed in has z = 7, and the flat form reports 0.
  EXPECT_EQ(PoleOf(flat, 4, 2).GetZ(), 0.0);
}

// Each row spoils one thing in an input that is otherwise accepted, so a failure names the check
// that is missing.
TEST_F(QORFrFNurbsMultiFormTest, Poles_BadDataGivesAnInvalidForm) {
  const QORKnotVector knots(3, false, 4, kWaveKnots, kWaveMults);
  QORMathSetOfPoints seven, six, withNaN;
  // The same seven poles in three states: complete, one short of what the knot vector requires,
  // and with a NaN in the middle where a check of the ends alone would not see it.
  for (int i = 0; i < 7; ++i) {
    seven.Append(kWavePoles[i]);
    withNaN.Append(i == 3 ? QORMathPoint(kNaN, 0, 0) : kWavePoles[i]);
    if (i < 6)
      six.Append(kWavePoles[i]);
  }
  const double zeroWeight[7] = {1, 1, 0, 1, 1, 1, 1};
  const double nanWeight[7] = {1, 1, kNaN, 1, 1, 1, 1};
  struct Case {
    const char* name;
    // A reference, not a copy: the sets are locals declared before the table and outlive it.
    const QORMathSetOfPoints& poles;
    int nbCurves;
    QORKnotVector knots;
    int dimension;
    bool rational;
    const double* weights;
  };
  const Case cases[] = {
      {"no curve", seven, 0, knots, 3, false, nullptr},
      {"two curves, poles of one", seven, 2, knots, 3, false, nullptr},
      {"too few poles", six, 1, knots, 3, false, nullptr},
      {"invalid knot vector", seven, 1, QORKnotVector(), 3, false, nullptr},
      {"dimension 1", seven, 1, knots, 1, false, nullptr},
      {"dimension 4", seven, 1, knots, 4, false, nullptr},
      {"NaN pole", withNaN, 1, knots, 3, false, nullptr},
      {"rational without weights", seven, 1, knots, 3, true, nullptr},
      {"zero weight", seven, 1, knots, 3, true, zeroWeight},
      {"NaN weight", seven, 1, knots, 3, true, nanWeight},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(QORFrFNurbsMultiForm(nullptr, c.poles, c.nbCurves, c.knots, c.dimension,
                                      c.rational, c.weights, Tolerance())
                     .IsValid())
        << c.name;
  // Weights are not read for a non-rational form.
  EXPECT_TRUE(
      QORFrFNurbsMultiForm(nullptr, seven, 1, knots, 3, false, nanWeight, Tolerance()).IsValid());
}

TEST_F(QORFrFNurbsMultiFormTest, Invert_ReversesThePointsOnTheSameRange) {
  QORFrFNurbsMultiForm form = WaveForm();
  const QORFrFNurbsMultiForm before(form);
  // The knots have to be mirrored along with the poles. On [0, 4] those at 1 and 2.5 must come to
  // 3 and 1.5, otherwise the points would not be found at 4 - t.
  form.Invert();
  EXPECT_DOUBLE_EQ(form.GetLimits().GetStart(), 0.0);
  EXPECT_DOUBLE_EQ(form.GetLimits().GetEnd(), 4.0);
  for (double t : Spread(0.0, 4.0))
    EXPECT_TRUE(Near(form.Evaluate(4.0 - t), before.Evaluate(t), kTol)) << t;
  EXPECT_TRUE(Near(PoleOf(form, 1), kWavePoles[6], 0));
  // Weights travel with their poles: number 2 after the inversion is number 6 before it, index 5
  // of the table, 1.2.
  EXPECT_DOUBLE_EQ(form.GetWeight(2), kWaveWeights[5]);
  // Turning twice must restore the poles exactly, hence the zero tolerance below.
  form.Invert();
  for (int i = 1; i <= 7; ++i)
    EXPECT_TRUE(Near(PoleOf(form, i), kWavePoles[i - 1], 0)) << i;
}

TEST_F(QORFrFNurbsMultiFormTest, Relimit_KeepsThePointsOfTheSubRange) {
  const QORFrFNurbsMultiForm whole = WaveForm();
  struct Case {
    // snap is the distance within which an end is moved onto a nearby knot, which avoids leaving a
    // tiny span beside it. With 0 the ends stay as given.
    double p0, p1, snap;
    // With a snap of 0.05, 0.99 goes to the knot 1. With 0.1, 2.45 goes to 2.5, while 1.2 stays
    // because the knot 1 is 0.2 away.
    double low, high; // the range expected
  };
  const Case cases[] = {
      {0.3, 3.2, 0.0, 0.3, 3.2},   {3.2, 0.3, 0.0, 0.3, 3.2}, // either order, the sense kept
      {0.99, 3.2, 0.05, 1.0, 3.2},                            // snapped onto the knot 1
      {1.2, 2.45, 0.1, 1.2, 2.5},                             // onto the double knot
      {0.0, 4.0, 0.0, 0.0, 4.0},
  };
  for (const Case& c : cases) {
    // Starts again from the whole wave, since a form already cut could not give back a wider range
    // in the next case.
    QORFrFNurbsMultiForm form(whole);
    ASSERT_TRUE(form.Relimit(c.p0, c.p1, c.snap)) << c.p0 << " " << c.p1;
    EXPECT_DOUBLE_EQ(form.GetLimits().GetStart(), c.low);
    EXPECT_DOUBLE_EQ(form.GetLimits().GetEnd(), c.high);
    // The new start must be fully clamped, even where it was inside a span or on a simple knot
    // before.
    EXPECT_EQ(form.GetKnotVector().GetKnotMultiplicity(1), 4);
    for (double t : Spread(c.low, c.high))
      EXPECT_TRUE(Near(form.Evaluate(t), whole.Evaluate(t), kTol)) << t;
  }
  // Refused: NaN, equal ends, out of the range, a bad snap tolerance, ends snapped together.
  QORFrFNurbsMultiForm form(whole);
  // In the last triple both 2.4 and 2.6 lie within 0.2 of the knot 2.5, so the two ends would meet
  // in one value and leave an empty range.
  for (const auto& bad : std::vector<std::vector<double>>{{kNaN, 1.0, 0.0},
                                                          {1.0, 1.0, 0.0},
                                                          {-0.5, 1.0, 0.0},
                                                          {1.0, 4.5, 0.0},
                                                          {1.0, 2.0, -1.0},
                                                          {1.0, 2.0, kNaN},
                                                          {2.4, 2.6, 0.2}})
    EXPECT_FALSE(form.Relimit(bad[0], bad[1], bad[2])) << bad[0] << " " << bad[1];
  // One form goes through every refused call, so its unchanged end shows that none of them altered
  // it halfway.
  EXPECT_DOUBLE_EQ(form.GetLimits().GetEnd(), 4.0);
}

TEST_F(QORFrFNurbsMultiFormTest, IncreaseDegreeAndRange_KeepTheGeometry) {
  const QORFrFNurbsMultiForm whole = WaveForm();
  QORFrFNurbsMultiForm raised(whole);
  // The argument is a number of degrees to add, not the new degree: 3 + 2 = 5.
  ASSERT_TRUE(raised.IncreaseDegree(2));
  EXPECT_EQ(raised.GetDegree(), 5);
  EXPECT_TRUE(raised.IncreaseDegree(0));
  EXPECT_FALSE(raised.IncreaseDegree(-1));
  EXPECT_FALSE(raised.IncreaseDegree(21));
  // Added to the current degree this would overflow an int, so the bound has to be tested without
  // forming that sum first.
  EXPECT_FALSE(raised.IncreaseDegree(std::numeric_limits<int>::max()));
  EXPECT_EQ(raised.GetDegree(), 5);
  for (double t : Spread(0.0, 4.0))
    EXPECT_TRUE(Near(raised.Evaluate(t), whole.Evaluate(t), kTol)) << t;

  QORFrFNurbsMultiForm moved(whole);
  ASSERT_TRUE(moved.SetParameterRange(10.0, 20.0));
  EXPECT_DOUBLE_EQ(moved.GetLimits().GetStart(), 10.0);
  // The knots are mapped linearly, 10 units for the old 4, so the knot 1 goes to 10 + 2.5 * 1 =
  // 12.5.
  EXPECT_DOUBLE_EQ(moved.GetKnotVector().GetKnotValue(2), 12.5);
  for (double t : Spread(0.0, 4.0))
    EXPECT_TRUE(Near(moved.Evaluate(10.0 + 2.5 * t), whole.Evaluate(t), kTol)) << t;
  EXPECT_FALSE(moved.SetParameterRange(2.0, 1.0));
  EXPECT_FALSE(moved.SetParameterRange(1.0, 1.0));
  EXPECT_FALSE(moved.SetParameterRange(kNaN, 1.0));
  // Both ends are finite, but their difference exceeds the largest double and becomes infinite;
  // checking the ends separately would not notice.
  EXPECT_FALSE(moved.SetParameterRange(-1e308, 1e308));
  // The opposite extreme: an increasing range, but so narrow that the knots inside it would all
  // but coincide.
  EXPECT_FALSE(moved.SetParameterRange(0.0, 1e-300));
  // The range set by the accepted call is still there after the five refusals.
  EXPECT_DOUBLE_EQ(moved.GetLimits().GetEnd(), 20.0);
}

TEST_F(QORFrFNurbsMultiFormTest, NormalReparametrisation_SpreadsKnotsByArcLengthKeepingPoints) {
  QORNurbsCurve* wave = Wave();
  const QORFrFNurbsMultiForm before(_configuration.Ptr(), wave, nullptr, Tolerance());
  QORFrFNurbsMultiForm form(before);
  ASSERT_TRUE(form.NormalReparametrisationForC1(0));
  const QORKnotVector oldKnots = before.GetKnotVector(), newKnots = form.GetKnotVector();
  // The wave's speeds differ at its knots: they stay, the range too.
  ASSERT_EQ(newKnots.GetNumberOfKnots(), oldKnots.GetNumberOfKnots());
  EXPECT_DOUBLE_EQ(newKnots.GetKnotValue(1), 0.0);
  EXPECT_DOUBLE_EQ(newKnots.GetKnotValue(4), 4.0);
  // Taken from the kernel curve, so the expected spacing does not depend on the form's own
  // computation.
  const double total = wave->GetLength();
  for (int i = 1; i < 4; ++i) {
    const double a = oldKnots.GetKnotValue(i), b = oldKnots.GetKnotValue(i + 1);
    const double a2 = newKnots.GetKnotValue(i), b2 = newKnots.GetKnotValue(i + 1);
    // Each new span takes the fraction of the range that its arc takes of the length. On this
    // range of 4, an arc holding a quarter of the length gets a span of 1.
    EXPECT_NEAR((b2 - a2) / 4.0, wave->ComputeLength(QORCrvLimits(a, b)) / total, 1e-6) << i;
    // Each arc is the same piece of the curve, its parameter mapped linearly.
    for (double t : Spread(a, b, 8))
      EXPECT_TRUE(Near(form.Evaluate(a2 + (t - a) * (b2 - a2) / (b - a)), before.Evaluate(t),
                       Tolerance().GetResolution()))
          << t;
  }
  QORFrFNurbsMultiForm same(before);
  // Flag 1 declares the curve already C1: the call succeeds and the knots keep their values.
  EXPECT_TRUE(same.NormalReparametrisationForC1(1));
  EXPECT_DOUBLE_EQ(same.GetKnotVector().GetKnotValue(2), 1.0);
  // The flag accepts only 0 and 1; other values are refused rather than read as true.
  EXPECT_FALSE(same.NormalReparametrisationForC1(2));
  EXPECT_FALSE(same.NormalReparametrisationForC1(-1));
}

TEST_F(QORFrFNurbsMultiFormTest, NormalReparametrisation_MakesAJoinOfUnequalSpeedsSmooth) {
  // Two collinear segments walked at speeds 1 and 3: the join cannot drop its knot, the
  // reparametrisation by arc length makes one straight segment of them.
  QORLine* slow = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORLine* fast = _container->CreateLine(QORMathPoint(1, 0, 0), QORMathPoint(4, 0, 0));
  QORFrFNurbsMultiForm first(nullptr, slow, nullptr, Tolerance());
  QORFrFNurbsMultiForm second(nullptr, fast, nullptr, Tolerance());
  // Three units of length on a range of 1 give the speed 3; on its natural range this line would
  // run at speed 1 like the other and the join would already be smooth.
  ASSERT_TRUE(second.SetParameterRange(0.0, 1.0));
  const QORFrFNurbsMultiForm* forms[2] = {&first, &second};
  QORFrFNurbsMultiForm joined(forms, 2, Tolerance().GetJoinTolerance(), Tolerance());
  ASSERT_TRUE(joined.IsValid());
  EXPECT_EQ(joined.GetKnotVector().GetNumberOfKnots(), 3);
  // The second piece occupies [1, 2], so 1.5 is halfway along it: 1 + 0.5 * 3 = 2.5.
  EXPECT_TRUE(Near(joined.Evaluate(1.5), QORMathPoint(2.5, 0, 0), kTol));
  ASSERT_TRUE(joined.NormalReparametrisationForC1(0));
  // Once the spans are in proportion to the lengths, both sides run at the same speed and the
  // middle knot carries nothing; one segment with two poles is left.
  EXPECT_EQ(joined.GetKnotVector().GetNumberOfKnots(), 2);
  EXPECT_EQ(joined.GetNumberOfPoles(), 2);
  // The range is still [0, 2] for a length of 4, so the speed is now 2 throughout and t = 0.5
  // gives x = 1. Before the call that point was at t = 1.
  EXPECT_TRUE(Near(joined.Evaluate(0.5), QORMathPoint(1, 0, 0), kTol));
}

TEST_F(QORFrFNurbsMultiFormTest, Join_ChainsFormsAndKeepsEachPiece) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  // The arc goes from (1, 0, 0) to (2, 1, 0), so it starts where the line ends.
  QORCircle* arc = _container->CreateCircle(
      1.0, QORMathPlane(QORMathPoint(1, 1, 0), QORMathVector(0, 0, 1)), -QORPIBY2, 0.0);
  const QORFrFNurbsMultiForm straight(nullptr, line, nullptr, Tolerance());
  const QORFrFNurbsMultiForm bend(nullptr, arc, nullptr, Tolerance());
  const QORFrFNurbsMultiForm* forms[2] = {&straight, &bend};
  const QORFrFNurbsMultiForm joined(forms, 2, Tolerance().GetJoinTolerance(), Tolerance());
  ASSERT_TRUE(joined.IsValid());
  // The pieces need one common degree, so the line is raised from 1 to the arc's 2.
  EXPECT_EQ(joined.GetDegree(), 2);
  EXPECT_NEAR(joined.GetLimits().GetEnd(), 1.0 + QORPIBY2, kTol);
  const double r = Tolerance().GetResolution();
  for (double t : Spread(0.0, 1.0, 8))
    EXPECT_TRUE(Near(joined.Evaluate(t), straight.Evaluate(t), r)) << t;
  // The first piece keeps its parameter and the second is shifted to begin at 1: its own start,
  // -pi/2, is found at 1 + pi/2 - pi/2 = 1.
  for (double t : Spread(-QORPIBY2, 0.0, 8))
    EXPECT_TRUE(Near(joined.Evaluate(1.0 + QORPIBY2 + t), bend.Evaluate(t), r)) << t;
  EXPECT_TRUE(Near(joined.Evaluate(1.0), QORMathPoint(1, 0, 0), r));
}

// AddForms gathers the other form's curve as a second curve of this form: one degree and one
// knot vector, the other curve on this form's range, each curve where it was.
TEST_F(QORFrFNurbsMultiFormTest, AddForms_AddsTheOtherCurveMadeCompatible) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  // The lower half of a circle about (2, 3, 0), from (0, 3, 0) to (4, 3, 0). Its range is pi long
  // against the line's 4, so it must be mapped onto the line's range.
  QORCircle* arc = _container->CreateCircle(
      2.0, QORMathPlane(QORMathPoint(2, 3, 0), QORMathVector(0, 0, 1)), -QORPI, 0.0);
  const QORFrFNurbsMultiForm straight(nullptr, line, nullptr, Tolerance());
  const QORFrFNurbsMultiForm bend(nullptr, arc, nullptr, Tolerance());
  QORFrFNurbsMultiForm pair(straight);
  ASSERT_TRUE(pair.AddForms(bend));
  ASSERT_EQ(pair.GetNumberOfCurves(), 2);
  EXPECT_EQ(pair.GetDegree(), 2);
  // The line had no need of weights, but the two curves share one form, and the arc makes that
  // form rational.
  EXPECT_TRUE(pair.IsRational());
  EXPECT_NEAR(pair.GetLimits().GetStart(), straight.GetLimits().GetStart(), kTol);
  EXPECT_NEAR(pair.GetLimits().GetEnd(), straight.GetLimits().GetEnd(), kTol);
  const double r = Tolerance().GetResolution();
  for (double t : Spread(pair.GetLimits(), 12)) {
    EXPECT_TRUE(Near(pair.Evaluate(t, 1), straight.Evaluate(t), r)) << t;
    // The arc's point, whatever its speed: at distance 2 from the centre, below y = 3.
    const QORMathPoint p = pair.Evaluate(t, 2);
    EXPECT_NEAR(p.DistanceTo(QORMathPoint(2, 3, 0)), 2.0, r) << t;
    EXPECT_LE(p.GetY(), 3.0 + r);
  }
  // The ends fix the direction, which the distance check alone leaves open: an arc walked the
  // other way would pass it.
  EXPECT_TRUE(Near(pair.Evaluate(pair.GetLimits().GetStart(), 2), QORMathPoint(0, 3, 0), r));
  EXPECT_TRUE(Near(pair.Evaluate(pair.GetLimits().GetEnd(), 2), QORMathPoint(4, 3, 0), r));
}

// Two profiles of different degrees, knots and ranges come out on one degree and one knot vector,
// each still its own curve; the refusals leave the forms alone.
TEST_F(QORFrFNurbsMultiFormTest, Homogenization_OneDegreeAndKnotVectorInPlace) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  QORMathSetOfPoints poles;
  // Five poles fit the knots below: 4 + 1 + 4 = 9 = 5 + 3 + 1.
  for (int i = 0; i < 5; ++i)
    poles.Append(i, 2.0 + 0.3 * (i % 2), 1.0);
  const double knots[3] = {10, 11, 13};
  const int mults[3] = {4, 1, 4};
  QORFrFNurbsMultiForm first(nullptr, line, nullptr, Tolerance());
  QORFrFNurbsMultiForm second(nullptr, poles, 1, QORKnotVector(3, false, 3, knots, mults), 3,
                              false, nullptr, Tolerance());
  const QORFrFNurbsMultiForm firstBefore(first), secondBefore(second);
  // Pointers to non-const forms: the work is done in place, which is why copies were taken just
  // before as references.
  QORFrFNurbsMultiForm* pair[2] = {&first, &second};
  QORFrFHomogenization homogenization(pair, 2);
  // The common degree reads 0 until a computation has succeeded; the refused run further down
  // leaves it at 0 as well.
  EXPECT_EQ(homogenization.GetDegree(), 0);
  ASSERT_EQ(homogenization.Compute(1), 0);
  EXPECT_EQ(homogenization.GetDegree(), 3);
  EXPECT_EQ(first.GetDegree(), 3);
  EXPECT_EQ(second.GetDegree(), 3);
  // Equal pole counts follow from one degree and one knot vector. The test stops here if they
  // differ, as the knot comparison would then mean little.
  ASSERT_EQ(first.GetNumberOfCPsByForm(), second.GetNumberOfCPsByForm());
  const QORKnotVector a = first.GetKnotVector(), b = second.GetKnotVector();
  ASSERT_EQ(a.GetNumberOfKnots(), b.GetNumberOfKnots());
  for (int k = 1; k <= a.GetNumberOfKnots(); ++k) {
    EXPECT_NEAR(a.GetKnotValue(k), b.GetKnotValue(k), kTol);
    EXPECT_EQ(a.GetKnotMultiplicity(k), b.GetKnotMultiplicity(k));
  }
  const double r = Tolerance().GetResolution();
  const QORCrvLimits range = first.GetLimits();
  const QORCrvLimits before = secondBefore.GetLimits();
  for (int i = 0; i <= 12; ++i) {
    const double s = i / 12.0;
    const double t = range.GetLowParam() + s * (range.GetHighParam() - range.GetLowParam());
    EXPECT_TRUE(Near(first.Evaluate(t), firstBefore.Evaluate(t), r)) << t;
    // The second runs on the first's range: the same curve, mapped linearly.
    const double t0 = before.GetLowParam() + s * (before.GetHighParam() - before.GetLowParam());
    // s is the shared fraction of both ranges. At s = 0.5 the form is read at 2 on [0, 4] and the
    // old second curve at 11.5 on [10, 13].
    EXPECT_TRUE(Near(second.Evaluate(t), secondBefore.Evaluate(t0), r)) << t;
  }

  QORFrFNurbsMultiForm invalid;
  // A valid form beside an invalid one, so the refusal cannot come merely from the first element.
  QORFrFNurbsMultiForm* withInvalid[2] = {&first, &invalid};
  QORFrFHomogenization refused(withInvalid, 2);
  EXPECT_EQ(refused.Compute(1), 1);
  EXPECT_EQ(refused.GetDegree(), 0);
  EXPECT_EQ(QORFrFHomogenization(nullptr, 2).Compute(1), 1);
}

// The pole accessors, the weights and the cut into pieces at given parameters.
TEST_F(QORFrFNurbsMultiFormTest, PolesWeightsAndExplode) {
  QORMathSetOfPoints poles;
  // A zigzag with y alternating between 0 and 1, which makes each pole easy to recognise.
  for (int i = 0; i < 5; ++i)
    poles.Append(i, (i % 2) * 1.0, 0);
  const double knots[3] = {0, 1, 2};
  // 3 + 2 + 3 = 8 = 5 + 2 + 1. The double knot at 1 makes two separate parabolas that share pole
  // 3, where the curve is only C0.
  const int mults[3] = {3, 2, 3};
  QORFrFNurbsMultiForm form(nullptr, poles, 1, QORKnotVector(2, false, 3, knots, mults), 3, false,
                            nullptr, Tolerance());
  ASSERT_TRUE(form.IsValid());
  EXPECT_EQ(form.GetNumberOfCPsByForm(), 5);
  EXPECT_TRUE(Near(form.GetOneControlPoint(2, 1), QORMathPoint(1, 1, 0), kTol));
  // Poles are numbered from 1 to 5 and there is one curve, so pole 6 and curve 2 are each one past
  // the end.
  EXPECT_TRUE(std::isnan(form.GetOneControlPoint(6, 1).GetX()));
  EXPECT_TRUE(std::isnan(form.GetOneControlPoint(1, 2).GetX()));
  ASSERT_TRUE(form.SetOneControlPoint(5, 1, QORMathPoint(4, 2, 1)));
  EXPECT_TRUE(Near(form.Evaluate(2.0), QORMathPoint(4, 2, 1), kTol)) << "the last pole is the end";
  // Zero is out of range because numbering starts at 1, and a NaN point is refused although its
  // index is good.
  EXPECT_FALSE(form.SetOneControlPoint(0, 1, QORMathPoint()));
  EXPECT_FALSE(form.SetOneControlPoint(1, 1, QORMathPoint(kNaN, 0, 0)));
  const std::vector<QORMathPoint> all = form.GetControlPoints();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_TRUE(Near(all[4], QORMathPoint(4, 2, 1), kTol));

  // Equal weights leave the form non-rational; unequal ones make it rational, the end poles
  // staying its ends; null weights bring every pole back to 1.
  const double unequal[5] = {1, 2, 1, 3, 1};
  ASSERT_TRUE(form.SetWeights(unequal));
  EXPECT_TRUE(form.IsRational());
  EXPECT_TRUE(Near(form.Evaluate(0.0), QORMathPoint(0, 0, 0), kTol));
  const double bad[5] = {1, 0, 1, 1, 1};
  // The weight 0 is refused and the earlier weights remain in force until the null pointer resets
  // them.
  EXPECT_FALSE(form.SetWeights(bad));
  ASSERT_TRUE(form.SetWeights(nullptr));
  EXPECT_FALSE(form.IsRational());
  EXPECT_DOUBLE_EQ(form.GetWeight(2), 1.0);

  // Cut at the C0 knot and inside an arc: three pieces joining end to start, each its own range.
  const double cuts[2] = {0.5, 1.0};
  // The cuts are inner parameters in increasing order, and n of them give n + 1 pieces: here [0,
  // 0.5], [0.5, 1] and [1, 2].
  const std::vector<QORFrFNurbsMultiForm> pieces = form.Explode(cuts, 2);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(pieces[0].GetLimits().GetEnd(), 0.5, kTol);
  EXPECT_NEAR(pieces[1].GetLimits().GetStart(), 0.5, kTol);
  EXPECT_NEAR(pieces[2].GetLimits().GetEnd(), 2.0, kTol);
  // One parameter in each piece, evaluated unchanged on piece and whole, since a piece keeps the
  // original parameter.
  for (double t : {0.2, 0.75, 1.6}) {
    const QORFrFNurbsMultiForm& piece = t < 0.5 ? pieces[0] : t < 1.0 ? pieces[1] : pieces[2];
    EXPECT_TRUE(Near(piece.Evaluate(t), form.Evaluate(t), kTol)) << t;
  }
  const double outside[1] = {2.5};
  const double unordered[2] = {1.0, 0.5};
  EXPECT_TRUE(form.Explode(outside, 1).empty());
  EXPECT_TRUE(form.Explode(unordered, 2).empty());
  // Null is refused when a count promises values but accepted with a count of 0, which gives back
  // the whole curve as a single piece.
  EXPECT_TRUE(form.Explode(nullptr, 1).empty());
  EXPECT_EQ(form.Explode(nullptr, 0).size(), 1u);
}

TEST_F(QORFrFNurbsMultiFormTest, Join_ScalesWeightsSoRationalPiecesStayOnTheirCurve) {
  // Two quarters of the unit circle, the second with all its weights tripled (the same curve):
  // joined without rescaling, the second quarter would leave the circle.
  const double knots[2] = {0, 1};
  const int mults[2] = {3, 3};
  // The middle weight of a quarter circle written as a rational quadratic: the cosine of half its
  // angle, cos 45 degrees.
  const double h = std::sqrt(0.5);
  QORMathSetOfPoints firstPoles, secondPoles;
  for (const QORMathPoint& p :
       {QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0), QORMathPoint(0, 1, 0)})
    firstPoles.Append(p);
  for (const QORMathPoint& p :
       {QORMathPoint(0, 1, 0), QORMathPoint(-1, 1, 0), QORMathPoint(-1, 0, 0)})
    secondPoles.Append(p);
  // A common factor on the weights cancels in the quotient, so both pieces are true circles. At
  // the junction, however, the weights are 1 and 3, so the second set must be divided by 3 before
  // the poles can share a knot vector.
  const double firstWeights[3] = {1, h, 1}, secondWeights[3] = {3, 3 * h, 3};
  const QORKnotVector vector(2, false, 2, knots, mults);
  const QORFrFNurbsMultiForm a(nullptr, firstPoles, 1, vector, 3, true, firstWeights, Tolerance());
  const QORFrFNurbsMultiForm b(nullptr, secondPoles, 1, vector, 3, true, secondWeights,
                               Tolerance());
  const QORFrFNurbsMultiForm* forms[2] = {&a, &b};
  const QORFrFNurbsMultiForm half(forms, 2, Tolerance().GetJoinTolerance(), Tolerance());
  ASSERT_TRUE(half.IsValid());
  EXPECT_TRUE(OnCircle(half, QORMathPoint(), 1.0, QORMathVector(0, 0, 1), 1e-9));
  // Each quarter brings a range of 1, so the joined form ends at 2.
  EXPECT_TRUE(Near(half.Evaluate(2.0), QORMathPoint(-1, 0, 0), kTol));
}

TEST_F(QORFrFNurbsMultiFormTest, Join_OfTwoHalvesGivesBackTheWholeCurve) {
  // The join lowers its junction knot as far as the curve allows: a smooth curve cut at a
  // parameter that is not a knot and joined again has its own knots back.
  const QORFrFNurbsMultiForm whole = WaveForm();
  QORFrFNurbsMultiForm left(whole), right(whole);
  // 1.7 lies inside the span from 1 to 2.5, and each half comes out clamped there. The join
  // therefore starts with a junction knot that the wave never had.
  ASSERT_TRUE(left.Relimit(0.0, 1.7));
  ASSERT_TRUE(right.Relimit(1.7, 4.0));
  const QORFrFNurbsMultiForm* forms[2] = {&left, &right};
  const QORFrFNurbsMultiForm joined(forms, 2, kTol, Tolerance());
  ASSERT_TRUE(joined.IsValid());
  const QORKnotVector knots = joined.GetKnotVector();
  // The junction must be gone entirely: a knot left at 1.7, even a simple one, would make this
  // five.
  ASSERT_EQ(knots.GetNumberOfKnots(), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(knots.GetKnotValue(i), kWaveKnots[i - 1], kTol) << i;
    EXPECT_EQ(knots.GetKnotMultiplicity(i), kWaveMults[i - 1]) << i;
  }
  for (double t : Spread(0.0, 4.0))
    EXPECT_TRUE(Near(joined.Evaluate(t), whole.Evaluate(t), Tolerance().GetResolution())) << t;
}

TEST_F(QORFrFNurbsMultiFormTest, JoinAndConcatenation_RefuseGapsAndMismatches) {
  QORLine* ab = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORLine* bc = _container->CreateLine(QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0));
  // Starts 0.05 beyond the end of the first line: too far for the join tolerance, near enough for
  // the 0.1 used further down.
  QORLine* far = _container->CreateLine(QORMathPoint(1.05, 0, 0), QORMathPoint(2, 0, 0));
  const QORFrFNurbsMultiForm first(nullptr, ab, nullptr, Tolerance());
  const QORFrFNurbsMultiForm second(nullptr, bc, nullptr, Tolerance());
  const QORFrFNurbsMultiForm gap(nullptr, far, nullptr, Tolerance());
  // The first pole coincides with the end of the first line, so the different dimension is the
  // only reason to refuse this pair.
  QORMathSetOfPoints flatPoles;
  flatPoles.Append(1, 0, 0);
  flatPoles.Append(2, 0, 0);
  const double knots[2] = {0, 1};
  const int mults[2] = {2, 2};
  const QORFrFNurbsMultiForm flat(nullptr, flatPoles, 1, QORKnotVector(1, false, 2, knots, mults),
                                  2, false, nullptr, Tolerance());
  const QORFrFNurbsMultiForm invalid;
  const double join = Tolerance().GetJoinTolerance();
  struct Case {
    const char* name;
    // A vector, so that a row may hold no form at all; count then becomes 0.
    std::vector<const QORFrFNurbsMultiForm*> forms;
    double tolerance;
  };
  const Case cases[] = {
      {"gap", {&first, &gap}, join},
      {"null form", {&first, nullptr}, join},
      {"invalid form", {&first, &invalid}, join},
      {"dimensions differ", {&first, &flat}, join},
      {"negative tolerance", {&first, &second}, -1.0},
      {"NaN tolerance", {&first, &second}, kNaN},
      {"nothing", {}, join},
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.forms.size());
    // Every row goes through two constructors: this one, which takes the forms as they stand, and
    // the next, led by the configuration argument, which may turn them.
    EXPECT_FALSE(QORFrFNurbsMultiForm(c.forms.data(), count, c.tolerance, Tolerance()).IsValid())
        << c.name;
    EXPECT_FALSE(
        QORFrFNurbsMultiForm(nullptr, c.forms.data(), count, c.tolerance, Tolerance()).IsValid())
        << c.name;
  }
  EXPECT_FALSE(QORFrFNurbsMultiForm(nullptr, 2, join, Tolerance()).IsValid());
  // The join does not turn a form round.
  const QORFrFNurbsMultiForm* backwards[2] = {&second, &first};
  // The second line ends at (1, 1, 0) and the first starts at the origin. Only turning both round
  // would connect them in this order.
  EXPECT_FALSE(QORFrFNurbsMultiForm(backwards, 2, join, Tolerance()).IsValid());
  // A wider tolerance bridges the gap: the junction is the middle of the two ends (within the
  // resolution, as the straight join then drops its knot).
  const QORFrFNurbsMultiForm* bridged[2] = {&first, &gap};
  const QORFrFNurbsMultiForm bridge(bridged, 2, 0.1, Tolerance());
  ASSERT_TRUE(bridge.IsValid());
  // The middle between x = 1 and x = 1.05 is 1.025; neither of the two forms gives its own end to
  // the junction.
  EXPECT_TRUE(Near(bridge.Evaluate(1.0), QORMathPoint(1.025, 0, 0), Tolerance().GetResolution()));
  EXPECT_TRUE(Near(bridge.Evaluate(0.0), QORMathPoint(0, 0, 0), kTol));
  // AddForms refuses a form of another dimension and an invalid one, leaving the form as it was.
  QORFrFNurbsMultiForm growing(first);
  EXPECT_FALSE(growing.AddForms(flat));
  EXPECT_FALSE(growing.AddForms(invalid));
  // Neither refusal left half an addition behind: one curve, on the range it had.
  EXPECT_EQ(growing.GetNumberOfCurves(), 1);
  EXPECT_DOUBLE_EQ(growing.GetLimits().GetEnd(), 1.0);
}

TEST_F(QORFrFNurbsMultiFormTest, Concatenation_TurnsFormsToFollowTheChain) {
  // A square path (0,0) (1,0) (1,1) (0,1) given as: the first side backwards, the second
  // forwards, the third backwards.
  QORLine* first = _container->CreateLine(QORMathPoint(1, 0, 0), QORMathPoint(0, 0, 0));
  QORLine* second = _container->CreateLine(QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0));
  QORLine* third = _container->CreateLine(QORMathPoint(0, 1, 0), QORMathPoint(1, 1, 0));
  const QORFrFNurbsMultiForm a(nullptr, first, nullptr, Tolerance());
  const QORFrFNurbsMultiForm b(nullptr, second, nullptr, Tolerance());
  const QORFrFNurbsMultiForm c(nullptr, third, nullptr, Tolerance());
  const QORFrFNurbsMultiForm* forms[3] = {&a, &b, &c};
  // The order of the array is kept and only senses change. The first form has to be turned as
  // well, which can be decided only by looking at where the second one begins.
  const QORFrFNurbsMultiForm path(_configuration.Ptr(), forms, 3, Tolerance().GetJoinTolerance(),
                                  Tolerance());
  ASSERT_TRUE(path.IsValid());
  // Three sides of length 1, whose ranges add up.
  EXPECT_NEAR(path.GetLimits().GetEnd(), 3.0, kTol);
  const QORMathPoint corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Near(path.Evaluate(i), corners[i], kTol)) << i;
  // Halfway along the third side in the direction of the chain, from (1, 1, 0) to (0, 1, 0).
  EXPECT_TRUE(Near(path.Evaluate(2.5), QORMathPoint(0.5, 1, 0), kTol));
  // The fourth side is absent, so the ends (0, 0, 0) and (0, 1, 0) are 1 apart, more than the
  // tolerance.
  EXPECT_FALSE(path.IsClosed(0.5));
  // A side that meets the chain at neither end is refused.
  QORLine* away = _container->CreateLine(QORMathPoint(5, 5, 0), QORMathPoint(6, 5, 0));
  const QORFrFNurbsMultiForm d(nullptr, away, nullptr, Tolerance());
  const QORFrFNurbsMultiForm* broken[3] = {&a, &b, &d};
  EXPECT_FALSE(QORFrFNurbsMultiForm(nullptr, broken, 3, Tolerance().GetJoinTolerance(), Tolerance())
                   .IsValid());
}

TEST_F(QORFrFNurbsMultiFormTest, MakeCompatible_GivesCurvesOneDegreeAndOneKnotVector) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 5), QORMathPoint(9, 0, 5));
  const QORFrFNurbsMultiForm straight(nullptr, line, nullptr, Tolerance());
  const QORFrFNurbsMultiForm wave = WaveForm();
  const QORFrFNurbsMultiForm* forms[2] = {&straight, &wave};
  // Unlike QORFrFHomogenization, this takes constant forms and returns a new one holding both
  // curves. The sources stay usable as references below.
  const QORFrFNurbsMultiForm both = QORFrFNurbsMultiForm::MakeCompatible(forms, 2);
  ASSERT_TRUE(both.IsValid());
  EXPECT_EQ(both.GetNumberOfCurves(), 2);
  EXPECT_EQ(both.GetDegree(), 3);
  // A lower bound: the wave's knots 0, 1, 2.5 and 4 must all be represented, but the test leaves
  // room for further ones.
  EXPECT_TRUE(both.GetKnotVector().GetNumberOfKnots() >= 4);
  // Both on the first form's range [0, 9]: the wave's parameter mapped from [0, 4].
  EXPECT_DOUBLE_EQ(both.GetLimits().GetEnd(), 9.0);
  for (double t : Spread(0.0, 9.0)) {
    EXPECT_TRUE(Near(both.Evaluate(t, 1), straight.Evaluate(t), kTol)) << t;
    // Inverse of the linear mapping from [0, 4] to [0, 9]: t = 2.25 reads the wave at its knot 1,
    // and t = 9 at its end.
    EXPECT_TRUE(Near(both.Evaluate(t, 2), wave.Evaluate(t * 4.0 / 9.0), kTol)) << t;
  }
  const QORFrFNurbsMultiForm invalid;
  const QORFrFNurbsMultiForm* bad[2] = {&straight, &invalid};
  EXPECT_FALSE(QORFrFNurbsMultiForm::MakeCompatible(bad, 2).IsValid());
  EXPECT_FALSE(QORFrFNurbsMultiForm::MakeCompatible(nullptr, 2).IsValid());
  // Good forms with a count of 0 give an invalid result too, not an empty valid one.
  EXPECT_FALSE(QORFrFNurbsMultiForm::MakeCompatible(forms, 0).IsValid());
}

TEST_F(QORFrFNurbsMultiFormTest, InvalidForm_EditsRaiseThePlatformError) {
  QORFrFNurbsMultiForm invalid(nullptr, static_cast<const QORCurve*>(nullptr), nullptr,
                               Tolerance());
  const QORFrFNurbsMultiForm other = WaveForm();
  // Counted before the calls, so that the last check can show that the refused creation left
  // nothing in the container.
  const int roots = _container->GetRootCount();
  // The lambdas hold the same invalid form by reference and discard the returned value: on an
  // invalid form an edit must raise the error, while a valid form given bad arguments answers
  // false.
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"IncreaseDegree", [&] { invalid.IncreaseDegree(1); }},
      {"Relimit", [&] { invalid.Relimit(0.0, 1.0); }},
      {"SetParameterRange", [&] { invalid.SetParameterRange(0.0, 1.0); }},
      {"Invert", [&] { invalid.Invert(); }},
      {"AddForms", [&] { invalid.AddForms(other); }},
      {"NormalReparametrisationForC1", [&] { invalid.NormalReparametrisationForC1(1); }},
  };
  for (const auto& edit : edits)
    EXPECT_EQ(RaisedId(edit.second), QORFrFNurbsMultiForm::kInvalidFormError) << edit.first;
  // Queries and creations answer neutral values instead.
  EXPECT_FALSE(invalid.IsClosed(1.0));
  EXPECT_EQ(invalid.CreateCurve(_container.Ptr()), nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots);
}
