// Curves and p-curves of the exchange model: evaluation equal to each kind's parametrisation, the
// generic views' answers (ends, extents, inversion, kind), the typed data and the B-spline
// info-then-data protocol with its capacities.
#include "QORExchangeModelTestSupport.h"

#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCurveFromPCurve.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelIntersectionCurve.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPEllipse.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPPolyline.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPolyLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORRawColldouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Vec = QORMathVector;
// Serves as a bad input and as a preset for outputs: a result left unwritten then fails its
// comparison, since NaN is near nothing.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The components of the tilted unit axes, and also the middle weight that makes a quadratic
// B-spline an exact quarter circle, cos 45 degrees.
const double kS = std::sqrt(0.5);

// The expected values are computed with vector arithmetic, while the model's setters and the
// comparison helper take points.
QORMathPoint P(const Vec& v) { return QORMathPoint(v.GetX(), v.GetY(), v.GetZ()); }

// TearDown runs after the locals of a test body are gone but before the members are destroyed, so
// the balance is taken while the model still exists. The checker is declared before the model and
// is therefore built first.
class QORExchangeModelCurveTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
  QORExchangeModel _model;
};

// A tilted frame used by the conics: X = (1, 0, 0), Z = (0, 1, 1)/sqrt2, Y = Z x X.
const Vec kX(1, 0, 0), kZ(0, kS, kS), kY(0, kS, -kS);
// Three different coordinates, none of them zero, so that a forgotten centre or swapped components
// show up in every conic.
const Vec kC(1, -2, 0.5);

// One row of the table that drives the evaluation and generic view tests. A new curve kind added
// to the table is covered by both.
struct CurveCase {
  const char* kind;
  // Builds a new element in the model passed in, so each test works on its own copy and no element
  // outlives the fixture.
  std::function<QOR_var<QORExchangeModelCurve>(QORExchangeModel&)> make;
  // The closed form of the same curve, written without the model's code. It must hold a little to
  // both sides of a parameter, since derivatives are checked by differences of it.
  std::function<Vec(double)> expected;
  double start, end;
  const IID* type;
  bool exactSecond; // the kind's second derivative is exact (not a difference)
};

// Brings every concrete element to the one return type the table's functions need. The upcast is
// checked at compile time, so a type that is not a curve does not build.
template <class T>
QOR_var<QORExchangeModelCurve> AsCurve(const QOR_var<T>& curve) {
  return QOR_var<QORExchangeModelCurve>(static_cast<QORExchangeModelCurve*>(curve.Ptr()));
}

// Each row pairs the setters of one kind with its formula, and so fixes the parametrisation that
// users of the model can rely on. The expectations inside the builders report a refused definition
// before any evaluation.
std::vector<CurveCase> CurveCases() {
  const Vec a(1, 2, 3), b(4, 6, 3);
  return {
      {"line",
       [a, b](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelLine>();
         // The line's parameter is the distance from the first point: b - a = (3, 4, 0) has length
         // 5, so the range is [0, 5] and t = 5 gives b.
         EXPECT_TRUE(c->SetFromPoints(P(a), P(b)));
         return AsCurve(c);
       },
       [a, b](double t) { return a + (b - a) * (t / 5.0); }, 0.0, 5.0, &IID_QORIExchangeLine, true},
      {"circle",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelCircle>();
         // The reference is deliberately not perpendicular to the normal. Its part along kZ is (0,
         // 0.3, 0.3), and taking that away leaves (1, 0, 0), the kX of the expected formula.
         EXPECT_TRUE(c->SetCircle(P(kC), kZ, Vec(1, 0.3, 0.3), 2.0));
         // An arc instead of the full turn shows that the ends follow the range and that angles
         // are still counted from the X axis.
         EXPECT_TRUE(c->SetRange(0.5, 4.0));
         return AsCurve(c);
       },
       [](double t) { return kC + kX * (2 * std::cos(t)) + kY * (2 * std::sin(t)); }, 0.5, 4.0,
       &IID_QORIExchangeCircle, true},
      {"ellipse",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelEllipse>();
         // Without SetRange an ellipse covers the full turn, hence the expected range from 0 to 2
         // pi.
         EXPECT_TRUE(c->SetEllipse(P(kC), kZ, kX, 3.0, 1.5));
         return AsCurve(c);
       },
       [](double t) { return kC + kX * (3 * std::cos(t)) + kY * (1.5 * std::sin(t)); }, 0.0, QOR2PI,
       &IID_QORIExchangeEllipse, true},
      {"hyperbola",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelHyperbola>();
         // The first radius goes with cosh along X, the second with sinh along Y. At t = 0 the
         // point is the vertex, 2 away from the centre.
         EXPECT_TRUE(c->SetHyperbola(P(kC), kZ, kX, 2.0, 0.5));
         // The branch runs to infinity both ways, so a range is needed for the ends asked for
         // later.
         EXPECT_TRUE(c->SetRange(-1.0, 1.5));
         return AsCurve(c);
       },
       [](double t) { return kC + kX * (2 * std::cosh(t)) + kY * (0.5 * std::sinh(t)); }, -1.0, 1.5,
       &IID_QORIExchangeHyperbola, true},
      {"parabola",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelParabola>();
         // The focal length 0.75 gives x = t * t / (4 * 0.75) = t * t / 3, with t measured along
         // Y. At t = 3 the point is 3 along X and 3 along Y from the vertex.
         EXPECT_TRUE(c->SetParabola(P(kC), kZ, kX, 0.75));
         EXPECT_TRUE(c->SetRange(-2.0, 3.0));
         return AsCurve(c);
       },
       [](double t) { return kC + kX * (t * t / 3.0) + kY * t; }, -2.0, 3.0,
       &IID_QORIExchangeParabola, true},
      {"polyline",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelPolyLine>();
         // Each segment takes one unit of parameter whatever its length: here the lengths are 2
         // and sqrt(10), yet the corner is at t = 1 and t = 1.5 gives (2, 1.5, 0.5).
         EXPECT_TRUE(
             c->SetPoints({QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0), QORMathPoint(2, 3, 1)}));
         return AsCurve(c);
       },
       [](double t) { return t <= 1 ? Vec(2 * t, 0, 0) : Vec(2, 3 * (t - 1), t - 1); }, 0.0, 2.0,
       &IID_QORIExchangePolyLine, true},
      {"rational B-spline (quarter circle)",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelBSplineCurve>();
         // With the middle weight sqrt(0.5) the curve lies on the unit circle. At t = 0.5 the
         // weights are 0.25, 0.354 and 0.25, and x = 0.604 / 0.854 = 0.707, the same as y.
         EXPECT_TRUE(
             c->SetBSpline(2, {QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0), QORMathPoint(0, 1, 0)},
                           {0, 0, 0, 1, 1, 1}, {1.0, kS, 1.0}));
         return AsCurve(c);
       },
       [](double t) {
         const double w0 = (1 - t) * (1 - t), w1 = 2 * t * (1 - t) * kS, w2 = t * t;
         return (Vec(1, 0, 0) * w0 + Vec(1, 1, 0) * w1 + Vec(0, 1, 0) * w2) / (w0 + w1 + w2);
       },
       0.0, 1.0, &IID_QORIExchangeBSplineCurve, true},
      {"linear B-spline, two spans of different lengths",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelBSplineCurve>();
         // The inner knot at 1 splits [0, 3] into spans of length 1 and 2, so the speed changes
         // there. At t = 2 the second span is half done: (2, 2, 0.5). A mapping that ignored the
         // span lengths would miss this.
         EXPECT_TRUE(
             c->SetBSpline(1, {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0), QORMathPoint(3, 2, 1)},
                           {0, 0, 1, 3, 3}));
         return AsCurve(c);
       },
       [](double t) {
         return t <= 1 ? Vec(t, 2 * t, 0) : Vec(1, 2, 0) + Vec(2, 0, 1) * ((t - 1) / 2);
       },
       0.0, 3.0, &IID_QORIExchangeBSplineCurve, true},
      {"composite (line then reversed line)",
       [](QORExchangeModel& m) {
         auto first = m.Make<QORExchangeModelLine>();
         auto second = m.Make<QORExchangeModelLine>();
         EXPECT_TRUE(first->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0)));
         // Drawn from the far end back to the corner. Only with the segment's reversal does the
         // composite continue where the first line stopped, at (4, 0, 0).
         EXPECT_TRUE(second->SetFromPoints(QORMathPoint(4, 3, 0), QORMathPoint(4, 0, 0)));
         auto segment = m.Make<QORExchangeModelCompositeCurveSegment>();
         segment->SetCurve(second);
         segment->SetReversed(true);
         // The composite gives one unit of parameter to each member although their own ranges are
         // 4 and 3 long. So t = 1.5 is halfway up the second line, (4, 1.5, 0), and derivatives
         // must be scaled by the member's length.
         auto c = m.Make<QORExchangeModelCompositeCurve>();
         EXPECT_TRUE(c->AddCurve(first));
         EXPECT_TRUE(c->AddSegment(segment));
         return AsCurve(c);
       },
       [](double t) { return t <= 1 ? Vec(4 * t, 0, 0) : Vec(4, 3 * (t - 1), 0); }, 0.0, 2.0,
       &IID_QORIExchangeCompositeCurve, true},
      {"offset of a circle",
       [](QORExchangeModel& m) {
         auto basis = m.Make<QORExchangeModelCircle>();
         EXPECT_TRUE(basis->SetCircle(QORMathPoint(1, 1, 1), Vec(0, 0, 1), Vec(1, 0, 0), 2.0));
         auto c = m.Make<QORExchangeModelOffsetCurve>();
         // The direction has length 3 but only its orientation counts: the radius grows from 2 to
         // 2.5, not to 3.5. No range is set here, so the full turn comes from the basis circle.
         EXPECT_TRUE(c->SetOffset(basis, 0.5, Vec(0, 0, 3)));
         return AsCurve(c);
       },
       [](double t) { return Vec(1, 1, 1) + Vec(std::cos(t), std::sin(t), 0) * 2.5; }, 0.0, QOR2PI,
       &IID_QORIExchangeOffsetCurve, false},
      {"curve from a p-line on a cylinder (helix)",
       [](QORExchangeModel& m) {
         auto cylinder = m.Make<QORExchangeModelCylinder>();
         EXPECT_TRUE(cylinder->SetCylinder(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 2));
         auto pline = m.Make<QORExchangeModelPLine>();
         // The direction (2, 1) is normalised, so t is a length in the (u, v) plane. At t = 5, u =
         // 10 / sqrt(5) = 4.47 and v = 2.24.
         EXPECT_TRUE(pline->SetLine(QORMathPoint2D(0, 0), QORMathVector2D(2, 1)));
         EXPECT_TRUE(pline->SetRange(0.0, 5.0));
         // The p-curve yields only (u, v). The cylinder set here turns that into a point in space,
         // so the curve built from it cannot be evaluated without a support.
         pline->SetSupport(cylinder);
         auto c = m.Make<QORExchangeModelCurveFromPCurve>();
         EXPECT_TRUE(c->SetPCurve(pline));
         return AsCurve(c);
       },
       [](double t) {
         const double u = 2 * t / std::sqrt(5.0), v = t / std::sqrt(5.0);
         return Vec(2 * std::cos(u), 2 * std::sin(u), v);
       },
       0.0, 5.0, &IID_QORIExchangeCurveFromPCurve, true},
      {"intersection curve (guiding polyline)",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelIntersectionCurve>();
         // Here the caller gives the parameters of the points, so the intervals differ: [0, 2] for
         // the first segment and [2, 3] for the second. At t = 2.5 the point is (2, 2, 2).
         EXPECT_TRUE(
             c->SetPoints({QORMathPoint(0, 0, 0), QORMathPoint(2, 2, 0), QORMathPoint(2, 2, 4)},
                          {0.0, 2.0, 3.0}));
         return AsCurve(c);
       },
       [](double t) { return t <= 2 ? Vec(t, t, 0) : Vec(2, 2, 4 * (t - 2)); }, 0.0, 3.0,
       &IID_QORIExchangeIntersectionCurve, true},
  };
}

} // namespace

// Compares position and two derivatives with the closed form at nine parameters inside the range,
// and then checks that unusable requests are refused.
TEST_F(QORExchangeModelCurveTest, EachKind_EvaluatesItsParametrisation) {
  for (const CurveCase& c : CurveCases()) {
    SCOPED_TRACE(c.kind);
    auto curve = c.make(_model);
    ASSERT_TRUE(curve->IsValid());
    for (int i = 0; i <= 8; ++i) {
      // Off the polylines' corners, so that the one-sided derivatives are the segment's.
      const double t = c.start + (c.end - c.start) * (i + 0.37) / 9.0;
      Vec d[3];
      // The order 2 asks for position, first and second derivative, so the array must hold order +
      // 1 vectors.
      ASSERT_TRUE(curve->Evaluate(t, 2, d));
      const Vec expected = c.expected(t);
      EXPECT_LT((d[0] - expected).Norm(), kQORModelTestTolerance) << "t = " << t;
      // A compromise for central differences: a smaller step would raise the rounding error of the
      // second derivative, which grows like 1e-16 / (h * h), about 1e-6 here. That is why its
      // tolerance is wider than that of the first derivative.
      const double h = 1e-5;
      const Vec slope = (c.expected(t + h) - c.expected(t - h)) / (2 * h);
      EXPECT_LT((d[1] - slope).Norm(), 1e-6 * (1 + slope.Norm())) << "first derivative, t = " << t;
      const Vec bend = (c.expected(t + h) - expected * 2.0 + c.expected(t - h)) / (h * h);
      // The tolerance is relative for large values and absolute near zero. Straight pieces have no
      // second derivative, and a purely relative bound would fail them on rounding alone.
      EXPECT_LT((d[2] - bend).Norm(), (c.exactSecond ? 1e-3 : 1e-2) * (1 + bend.Norm()))
          << "second derivative, t = " << t;
    }
    // Room for one vector only, so the call with order 3 has to be turned down before it writes
    // anything.
    Vec none[1];
    EXPECT_FALSE(curve->Evaluate(kNaN, 0, none));
    EXPECT_FALSE(curve->Evaluate(c.start, 3, none));
    EXPECT_FALSE(curve->Evaluate(c.start, 0, nullptr));
  }
}

// Asks every kind the questions an importer can ask without knowing the concrete type, through the
// interface obtained from the element.
TEST_F(QORExchangeModelCurveTest, GenericView_AnswersEndsExtentsInversionAndKind) {
  for (const CurveCase& c : CurveCases()) {
    SCOPED_TRACE(c.kind);
    auto element = c.make(_model);
    // The interface view is obtained from the element's pointer. It would be null if the element
    // did not offer the interface, hence the check before its first use.
    QORIExchangeCurve_var curve(element.Ptr());
    ASSERT_FALSE(curve.IsNull());
    double start = 0, end = 0;
    ASSERT_EQ(curve->GetParamExtents(&start, &end), S_OK);
    EXPECT_NEAR(start, c.start, 1e-12);
    EXPECT_NEAR(end, c.end, 1e-12);
    double p0[3], p1[3];
    ASSERT_EQ(curve->GetEndPoints(p0, p1), S_OK);
    QORExpectNear(P(c.expected(c.start)), p0);
    QORExpectNear(P(c.expected(c.end)), p1);
    IID type = QORNullGuid;
    ASSERT_EQ(curve->GetCurveType(&type), S_OK);
    EXPECT_EQ(type, *c.type);

    // Points are packed as x, y, z triples, 15 doubles for 5 points, and one parameter is expected
    // back for each point.
    std::vector<double> points, params(5, kNaN), expected;
    for (int i = 0; i < 5; ++i) {
      // The samples stay away from the ends, at 4, 24, 44, 64 and 84 percent of the range. On a
      // closed curve the start and end are the same point, so its parameter would be ambiguous
      // there.
      const double t = c.start + (c.end - c.start) * (i + 0.2) / 5.0;
      const Vec p = c.expected(t);
      points.insert(points.end(), {p.GetX(), p.GetY(), p.GetZ()});
      expected.push_back(t);
    }
    ASSERT_EQ(curve->GetParamAtPoint(5, points.data(), params.data()), S_OK);
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(params[i], expected[i], 1e-7) << "point " << i;

    // A null output or a negative count is the caller's error and is reported as E_INVALIDARG.
    EXPECT_EQ(curve->GetEndPoints(nullptr, p1), E_INVALIDARG);
    EXPECT_EQ(curve->GetParamExtents(&start, nullptr), E_INVALIDARG);
    EXPECT_EQ(curve->GetParamAtPoint(-1, points.data(), params.data()), E_INVALIDARG);
    EXPECT_EQ(curve->GetParamAtPoint(1, nullptr, params.data()), E_INVALIDARG);
    // With no points there is nothing to read or write, so null arrays are accepted.
    EXPECT_EQ(curve->GetParamAtPoint(0, nullptr, nullptr), S_OK);
    EXPECT_EQ(curve->GetCurveType(nullptr), E_INVALIDARG);
    const double bad[3] = {kNaN, 0, 0};
    // The pointers and the count are fine here, and it is the inversion that finds no parameter.
    // The answer is therefore E_FAIL and not E_INVALIDARG.
    EXPECT_EQ(curve->GetParamAtPoint(1, bad, params.data()), E_FAIL);
  }
}

TEST_F(QORExchangeModelCurveTest, UndefinedOrUnboundedCurves_FailWithoutWriting) {
  auto line = _model.Make<QORExchangeModelLine>();
  QORIExchangeCurve_var curve(line.Ptr());
  // The sevens are markers: after a failed call they must still be there, because callers may rely
  // on their own defaults.
  double p0[3] = {7, 7, 7}, p1[3] = {7, 7, 7}, start = 7, end = 7;
  EXPECT_EQ(curve->GetEndPoints(p0, p1), E_FAIL);
  EXPECT_EQ(curve->GetParamExtents(&start, &end), E_FAIL);
  EXPECT_EQ(p0[0], 7.0);
  EXPECT_EQ(start, 7.0);
  double origin[3], direction[3];
  EXPECT_EQ(QORIExchangeLine_var(line.Ptr())->GetLineData(origin, direction), E_FAIL);
  // SetLine defines the carrier without limits. The line's data can then be read, but its extents
  // cannot until a range or two end points are given.
  ASSERT_TRUE(line->SetLine(QORMathPoint(0, 0, 0), Vec(0, 0, 2)));
  EXPECT_EQ(curve->GetParamExtents(&start, &end), E_FAIL) << "an unbounded line has no extents";
  EXPECT_EQ(QORIExchangeLine_var(line.Ptr())->GetLineData(origin, direction), S_OK);
  EXPECT_EQ(direction[2], 1.0) << "the direction is normalised";

  // Degenerate definitions are refused and leave the element as it was.
  EXPECT_FALSE(line->SetLine(QORMathPoint(0, 0, 0), Vec(0, 0, 0)));
  EXPECT_FALSE(line->SetFromPoints(QORMathPoint(1, 1, 1), QORMathPoint(1, 1, 1)));
  // A range must not run backwards. Decreasing limits taken over from a source file go through
  // SetReportedExtents instead.
  EXPECT_FALSE(line->SetRange(2.0, 1.0));
  EXPECT_FALSE(line->SetRange(kNaN, 1.0));
  auto circle = _model.Make<QORExchangeModelCircle>();
  // The X axis is what remains of the reference after removing its part along the normal. For a
  // parallel reference nothing remains, so the angle zero would be undefined.
  EXPECT_FALSE(circle->SetCircle(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(0, 0, 5), 1.0))
      << "a reference parallel to the normal";
  EXPECT_FALSE(circle->SetCircle(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 0.0));
  EXPECT_FALSE(circle->SetCircle(QORMathPoint(kNaN, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 1.0));
  // Three refused definitions in a row must not leave a half-filled circle behind. It is still as
  // undefined as when it was made.
  EXPECT_FALSE(circle->IsValid());
  double centre[3], normal[3], radius = 0;
  EXPECT_EQ(QORIExchangeCircle_var(circle.Ptr())->GetCircleData(centre, normal, &radius), E_FAIL);
  auto ellipse = _model.Make<QORExchangeModelEllipse>();
  EXPECT_FALSE(ellipse->SetEllipse(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 1.0, 2.0))
      << "the major radius is the larger";
  auto offset = _model.Make<QORExchangeModelOffsetCurve>();
  EXPECT_FALSE(offset->SetOffset(offset, 1.0, Vec(0, 0, 1))) << "an offset of itself";
  {
    // This line hides the outer one, which has no range. A bounded basis is needed here, since the
    // offsets take their range from it.
    auto line = _model.Make<QORExchangeModelLine>();
    ASSERT_TRUE(line->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
    auto first = _model.Make<QORExchangeModelOffsetCurve>();
    auto second = _model.Make<QORExchangeModelOffsetCurve>();
    ASSERT_TRUE(first->SetOffset(line, 1.0, Vec(0, 0, 1)));
    ASSERT_TRUE(second->SetOffset(first, 1.0, Vec(0, 0, 1)));
    // The chain is second, then first, then line. Accepting second as the basis of first would
    // close it into a loop, and any evaluation walking down the chain would not end. The check has
    // to follow the whole chain, not only the direct basis.
    EXPECT_FALSE(first->SetOffset(second, 1.0, Vec(0, 0, 1))) << "a cycle of offsets";
    EXPECT_EQ(first->Basis(), line.Ptr()) << "a refused basis leaves the curve as it was";
    double start = 0, end = 0;
    // The range is still found by going down through first to the line, which shows that the chain
    // is intact.
    EXPECT_TRUE(second->GetRange(start, end));
  }
  auto composite = _model.Make<QORExchangeModelCompositeCurve>();
  auto outer = _model.Make<QORExchangeModelCompositeCurve>();
  // A composite without members may be added to another. Adding checks for cycles, while
  // completeness is left to IsValid.
  ASSERT_TRUE(outer->AddCurve(composite));
  EXPECT_FALSE(composite->AddCurve(outer)) << "a cycle of composites";
  EXPECT_FALSE(composite->AddCurve(composite));
  EXPECT_FALSE(composite->IsValid()) << "a composite without members";
}

// Reads the definitions back through the typed interfaces. Directions come out with unit length
// and axes that were not given are derived, so the outputs need not be the very numbers passed in.
TEST_F(QORExchangeModelCurveTest, TypedViews_HandOutTheirDefinitions) {
  auto circle = _model.Make<QORExchangeModelCircle>();
  // The normal is passed with length 3 and is expected back with length 1.
  ASSERT_TRUE(circle->SetCircle(P(kC), kZ * 3.0, kX, 2.0));
  double centre[3], normal[3], radius = 0;
  ASSERT_EQ(QORIExchangeCircle_var(circle.Ptr())->GetCircleData(centre, normal, &radius), S_OK);
  QORExpectNear(P(kC), centre);
  QORExpectNear(kZ, normal);
  EXPECT_EQ(radius, 2.0);
  const double params[2] = {0.0, QORPIBY2};
  double points[6];
  // Two parameters give two triples in one flat array, so the second point starts at offset 3. The
  // angle 0 lies on X and pi / 2 on Y.
  ASSERT_EQ(QORIExchangeCircle_var(circle.Ptr())->GetPointAtParam(2, params, points), S_OK);
  QORExpectNear(P(kC + kX * 2.0), points);
  QORExpectNear(P(kC + kY * 2.0), points + 3);

  auto ellipse = _model.Make<QORExchangeModelEllipse>();
  ASSERT_TRUE(ellipse->SetEllipse(P(kC), kZ, kX, 3.0, 1.0));
  double major[3], minor[3], a = 0, b = 0;
  QORIExchangeEllipse_var ellipseView(ellipse.Ptr());
  ASSERT_EQ(ellipseView->GetEllipseData(centre, major, minor, &a, &b), S_OK);
  // The minor axis was not given to the setter. It follows from the other two as Z x X, which is
  // kY.
  QORExpectNear(kY, minor);
  EXPECT_EQ(a, 3.0);
  // The element supports the interface but has no answer to this particular question.
  // E_NOINTERFACE sets that apart from E_FAIL, which the circle above gave while undefined.
  EXPECT_EQ(ellipseView->GetEllipseSecondData(&a, &b), E_NOINTERFACE);

  auto hyperbola = _model.Make<QORExchangeModelHyperbola>();
  ASSERT_TRUE(hyperbola->SetHyperbola(P(kC), kZ, kX, 2.0, 0.5));
  QORIExchangeHyperbola_var hyperbolaView(hyperbola.Ptr());
  double transverse[3];
  ASSERT_EQ(hyperbolaView->GetHyperbolaAxes(centre, normal, transverse, &a, &b), S_OK);
  QORExpectNear(kX, transverse);
  EXPECT_EQ(b, 0.5);
  // The two radii are optional outputs of this call and may be null when only the frame is wanted.
  ASSERT_EQ(hyperbolaView->GetHyperbolaData(centre, normal, transverse, nullptr, nullptr), S_OK);

  auto parabola = _model.Make<QORExchangeModelParabola>();
  ASSERT_TRUE(parabola->SetParabola(P(kC), kZ, kX, 0.75));
  double axis[3];
  ASSERT_EQ(QORIExchangeParabola_var(parabola.Ptr())->GetParabolaData(centre, normal, axis), S_OK);
  QORExpectNear(kX * 0.75, axis); // the vector from the vertex to the focus

  auto polyline = _model.Make<QORExchangeModelPolyLine>();
  ASSERT_TRUE(polyline->SetPoints({QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 3)}));
  QORIExchangePolyLine_var polylineView(polyline.Ptr());
  int count = 0;
  // The caller learns the number of points first, sizes its buffer and then fetches the data. The
  // other outputs may be null.
  ASSERT_EQ(polylineView->GetPolyLineInfo(&count, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 2);
  // Two points need six doubles. The seventh is a guard that must still be 99 after the copy.
  double data[7] = {0, 0, 0, 0, 0, 0, 99};
  // Asking for more points than there are is refused here, whereas the B-spline view accepts
  // larger sizes and fills only what it has.
  EXPECT_EQ(polylineView->GetPolyLineData(3, data), E_INVALIDARG);
  ASSERT_EQ(polylineView->GetPolyLineData(2, data), S_OK);
  EXPECT_EQ(data[5], 3.0);
  EXPECT_EQ(data[6], 99.0);
  EXPECT_FALSE(polyline->SetPoints({QORMathPoint(0, 0, 0)})) << "one point is no polyline";
}

TEST_F(QORExchangeModelCurveTest, CompositeAndSegments_AreListsTheCallerOwns) {
  auto first = _model.Make<QORExchangeModelLine>();
  auto second = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(first->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
  ASSERT_TRUE(second->SetFromPoints(QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0)));
  auto composite = _model.Make<QORExchangeModelCompositeCurve>();
  // This member is a bare curve with no segment object around it. Both ways of adding go into the
  // same ordered list.
  ASSERT_TRUE(composite->AddCurve(first));
  QORIExchangeCompositeCurve_var view(composite.Ptr());
  QORListValQORIExchangeCompositeCurveSegment_var* segments = nullptr;
  // As long as no member came as a segment there is no segment list to give, and the output
  // pointer stays null, so nothing has to be freed.
  EXPECT_EQ(view->GetListOfSegments(segments), E_NOINTERFACE) << "members given as curves";
  EXPECT_EQ(segments, nullptr);

  auto segment = _model.Make<QORExchangeModelCompositeCurveSegment>();
  segment->SetCurve(second);
  segment->SetTransition(2);
  ASSERT_TRUE(composite->AddSegment(segment));
  // The list is allocated for the caller, who must delete it; the unique_ptr does so even when an
  // assertion leaves the test early.
  std::unique_ptr<QORListValQORIExchangeCurve_var> elements(view->GetListOfElements());
  ASSERT_TRUE(elements);
  ASSERT_EQ(elements->Size(), 2);
  // These lists count from 1, so index 2 is the member added last.
  EXPECT_EQ((*elements)[2].GetImpl(), second.Ptr());
  ASSERT_EQ(view->GetListOfSegments(segments), S_OK);
  std::unique_ptr<QORListValQORIExchangeCompositeCurveSegment_var> owned(segments);
  // The segment list is as long as the element list. A bare curve leaves a null in its place, so
  // the same index means the same member in both, and readers must test each item for null.
  ASSERT_EQ(owned->Size(), 2);
  EXPECT_TRUE((*owned)[1].IsNull()) << "the first member was given as a curve";
  QORIExchangeCompositeCurveSegment_var segmentView = (*owned)[2];
  QORIExchangeCurve_var curve;
  ASSERT_EQ(segmentView->GetCurve(curve), S_OK);
  EXPECT_EQ(curve.GetImpl(), second.Ptr());
  int transition = -1, orientation = -1;
  segmentView->GetTransition(transition);
  segmentView->GetOrientation(orientation);
  EXPECT_EQ(transition, 2);
  // The orientation was not set on this segment, so it reads 0, not reversed.
  EXPECT_EQ(orientation, 0);
  auto empty = _model.Make<QORExchangeModelCompositeCurveSegment>();
  QORIExchangeCurve_var untouched;
  // A segment can exist before its curve is known. Asking for the curve then fails instead of
  // handing out a null with S_OK.
  EXPECT_EQ(QORIExchangeCompositeCurveSegment_var(empty.Ptr())->GetCurve(untouched), E_FAIL);
}

TEST_F(QORExchangeModelCurveTest, OffsetFromPCurveAndIntersection_HandOutTheirParts) {
  auto basis = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(basis->SetCircle(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 2.0));
  auto offset = _model.Make<QORExchangeModelOffsetCurve>();
  // A negative distance moves the curve to the other side: with this direction the radius becomes
  // 1.5 instead of the 2.5 of a positive offset.
  ASSERT_TRUE(offset->SetOffset(basis, -0.5, Vec(0, 0, 1)));
  QORIExchangeCurve_var basisView;
  double distance = 0, direction[3], limits[2];
  ASSERT_EQ(QORIExchangeOffsetCurve_var(offset.Ptr())
                ->GetOffsetCurveData(basisView, distance, direction, limits),
            S_OK);
  EXPECT_EQ(basisView.GetImpl(), basis.Ptr());
  EXPECT_EQ(distance, -0.5);
  EXPECT_EQ(limits[1], QOR2PI);
  // The interface's direction W has the offset along unit(W x B'): the curve's own V negated.
  QORExpectNear(Vec(0, 0, -1), direction);
  Vec onCurve[1];
  ASSERT_TRUE(offset->Evaluate(0.7, 0, onCurve));
  const Vec w(direction[0], direction[1], direction[2]);
  const Vec tangent(-std::sin(0.7), std::cos(0.7), 0.0);
  // With W = (0, 0, -1) the cross product with the tangent is (cos t, sin t, 0), which points
  // outward. Times -0.5 it brings the radius from 2 to 1.5, where the curve's own evaluation must
  // lie too. Negating only one of direction and distance would put the result on the wrong side.
  const Vec side = (w ^ tangent) / (w ^ tangent).Norm();
  EXPECT_LT((onCurve[0] - (Vec(std::cos(0.7), std::sin(0.7), 0) * 2.0 + side * distance)).Norm(),
            1e-12);

  auto pline = _model.Make<QORExchangeModelPLine>();
  auto fromPCurve = _model.Make<QORExchangeModelCurveFromPCurve>();
  // The p-curve may be attached before it is defined. Validity depends on its state when asked, so
  // definition and support can be filled in later.
  ASSERT_TRUE(fromPCurve->SetPCurve(pline));
  EXPECT_FALSE(fromPCurve->IsValid()) << "a p-curve without definition or support";
  QORIExchangePCurve_var pcurve;
  // The part can be handed out even while the whole curve is not valid.
  ASSERT_EQ(QORIExchangeCurveFromPCurve_var(fromPCurve.Ptr())->GetPCurve(pcurve), S_OK);
  EXPECT_EQ(pcurve.GetImpl(), pline.Ptr());

  auto first = _model.Make<QORExchangeModelPlane>();
  auto second = _model.Make<QORExchangeModelPlane>();
  auto intersection = _model.Make<QORExchangeModelIntersectionCurve>();
  QORIExchangeIntersectionCurve_var view(intersection.Ptr());
  // The count is a double because GetPoints returns it as one. The other presets show which
  // outputs a failed call leaves alone.
  double count = -1, *points = nullptr, one = 1.0, two = 0.0;
  short flag = -1;
  EXPECT_EQ(view->GetPoints(count, points), E_FAIL);
  EXPECT_EQ(points, nullptr);
  EXPECT_EQ(view->GetValuePair(one, two), E_FAIL);
  EXPECT_EQ(one, 1.0) << "the caller's preset stays";
  EXPECT_EQ(view->GetFlagCode(flag), E_FAIL);
  // Equal parameters would make an interval of length zero, and evaluation divides by that length.
  EXPECT_FALSE(intersection->SetPoints({QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}, {1.0, 1.0}))
      << "parameters must increase";
  intersection->SetSurfaces(first, second);
  // Without given parameters the points are numbered 0, 1, 2, which is why the third parameter is
  // 2 further down.
  ASSERT_TRUE(intersection->SetPoints(
      {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0)}));
  intersection->SetValuePair(0.25, 0.75);
  intersection->SetFlagCode(3);
  QORIExchangeSurface_var s1, s2;
  ASSERT_EQ(view->GetSurfaces(s1, s2), S_OK);
  EXPECT_EQ(s2.GetImpl(), second.Ptr());
  ASSERT_EQ(view->GetPoints(count, points), S_OK);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(count, 3.0);
  // Coordinates are packed point by point, so index 7 is the y of the third point, (1, 1, 0).
  EXPECT_EQ(points[7], 1.0);
  // This array is allocated with the C allocator and belongs to the caller. It must be released
  // with free, not delete.
  std::free(points);
  QORRawColldouble parameters;
  ASSERT_EQ(view->GetPointParameters(parameters), S_OK);
  ASSERT_EQ(parameters.Size(), 3);
  // The collection counts from 1, so this is the last of the three parameters.
  EXPECT_EQ(parameters[3], 2.0);
  EXPECT_EQ(view->GetValuePair(one, two), S_OK);
  EXPECT_EQ(two, 0.75);
  EXPECT_EQ(view->GetFlagCode(flag), S_OK);
  EXPECT_EQ(flag, 3);
  // A negative tolerance stands for a value that is not given. The start tolerance is then
  // answered, while the end tolerance fails and leaves the preset in place.
  intersection->SetTolerances(0.01, -1.0);
  // The tolerances are offered by a second interface of the same element, not by a separate
  // object.
  QORIExchangeEdgeLimitsTolerance_var tolerances(intersection.Ptr());
  double tolerance = -1.0;
  EXPECT_EQ(tolerances->GetStartTolerance(tolerance), S_OK);
  EXPECT_EQ(tolerance, 0.01);
  tolerance = -1.0;
  EXPECT_EQ(tolerances->GetEndTolerance(tolerance), E_FAIL);
  EXPECT_EQ(tolerance, -1.0);
}

TEST_F(QORExchangeModelCurveTest, BSplineCurve_InfoThenDataWithCapacities) {
  auto curve = _model.Make<QORExchangeModelBSplineCurve>();
  const std::vector<QORMathPoint> poles = {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0),
                                           QORMathPoint(3, 2, 1), QORMathPoint(4, 0, 0)};
  // Degree 2, an inner knot of multiplicity 1: 4 + 2 + 1 = 7 knots written out.
  ASSERT_TRUE(curve->SetBSpline(2, poles, {0, 0, 0, 0.5, 1, 1, 1}));
  QORIExchangeBSplineCurve_var view(curve.Ptr());
  int degree = 0, count = 0, knots = 0;
  short rational = -1, closed = -1, periodic = -1, further = -1;
  double e1 = -1, e2 = -1, e3 = -1;
  // The counts from this call are what the caller needs to size the three arrays of
  // GetBSplineData.
  ASSERT_EQ(view->GetBSplineInfo(&degree, &count, &knots, &rational, &closed, &periodic, &further,
                                 &e1, &e2, &e3),
            S_OK);
  EXPECT_EQ(degree, 2);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(knots, 7);
  EXPECT_EQ(rational, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(periodic, 0);
  EXPECT_EQ(further, 0);
  EXPECT_EQ(e3, 0.0);
  // Only the last four outputs are null here. The following call shows that the degree is a
  // required output.
  EXPECT_EQ(view->GetBSplineInfo(&degree, &count, &knots, &rational, &closed, &periodic, nullptr,
                                 nullptr, nullptr, nullptr),
            S_OK)
      << "the outputs importers do not read may be null";
  EXPECT_EQ(view->GetBSplineInfo(nullptr, &count, &knots, &rational, &closed, &periodic, nullptr,
                                 nullptr, nullptr, nullptr),
            E_INVALIDARG);

  const double sentinel = -99.0;
  // Every array has room for one item more than the curve holds, so a write past its 4 poles, 7
  // knots or 4 weights would overwrite a sentinel.
  std::vector<double> cps(3 * 5, sentinel), kv(8, sentinel), w(5, sentinel);
  // Sizes smaller than the curve's: refused with nothing written.
  EXPECT_EQ(view->GetBSplineData(3, 7, 4, cps.data(), kv.data(), w.data()), E_INVALIDARG);
  // Each refused call has just one thing wrong: too few poles before, one knot too few here, a
  // null pole array next. All sizes must be checked before the first write for the sentinels to
  // survive.
  EXPECT_EQ(view->GetBSplineData(4, 6, 4, cps.data(), kv.data(), w.data()), E_INVALIDARG);
  EXPECT_EQ(view->GetBSplineData(4, 7, 4, nullptr, kv.data(), w.data()), E_INVALIDARG);
  EXPECT_EQ(cps[0], sentinel);
  EXPECT_EQ(kv[0], sentinel);
  // Larger sizes: the curve's values only, nothing at or beyond its own counts.
  ASSERT_EQ(view->GetBSplineData(5, 8, 5, cps.data(), kv.data(), w.data()), S_OK);
  // Poles are x, y, z triples: index 4 is the y of the second pole, index 11 the z of the fourth
  // and index 12 the first slot past the data.
  EXPECT_EQ(cps[4], 2.0);
  EXPECT_EQ(cps[11], 0.0);
  EXPECT_EQ(cps[12], sentinel);
  EXPECT_EQ(kv[3], 0.5);
  EXPECT_EQ(kv[6], 1.0);
  EXPECT_EQ(kv[7], sentinel);
  EXPECT_EQ(w[3], 1.0) << "weights of a non-rational curve are 1";
  EXPECT_EQ(w[4], sentinel);
  EXPECT_EQ(view->GetBSplineData(4, 7, 0, cps.data(), kv.data(), nullptr), S_OK)
      << "a non-rational curve needs no weights";

  auto rationalCurve = _model.Make<QORExchangeModelBSplineCurve>();
  ASSERT_TRUE(rationalCurve->SetBSpline(2, poles, {0, 0, 0, 0.5, 1, 1, 1}, {1, 2, 2, 1}));
  QORIExchangeBSplineCurve_var rationalView(rationalCurve.Ptr());
  // Leaving out the weights would silently turn this curve into a different one, so for a rational
  // curve their array is required.
  EXPECT_EQ(rationalView->GetBSplineData(4, 7, 0, cps.data(), kv.data(), nullptr), E_INVALIDARG);
  ASSERT_EQ(rationalView->GetBSplineData(4, 7, 4, cps.data(), kv.data(), w.data()), S_OK);
  EXPECT_EQ(w[1], 2.0);

  auto closedCurve = _model.Make<QORExchangeModelBSplineCurve>();
  // The first and the last pole coincide, which is what makes the curve report itself as closed.
  // The six knots are 4 poles + degree 1 + 1.
  ASSERT_TRUE(closedCurve->SetBSpline(
      1,
      {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0), QORMathPoint(0, 1, 0), QORMathPoint(0, 0, 0)},
      {0, 0, 1, 2, 3, 3}));
  // Being periodic is declared by the caller, separately from the closedness found from the poles.
  closedCurve->SetPeriodic(true);
  ASSERT_EQ(QORIExchangeBSplineCurve_var(closedCurve.Ptr())
                ->GetBSplineInfo(&degree, &count, &knots, &rational, &closed, &periodic, nullptr,
                                 nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(periodic, 1);
}

// Tries definitions that break one of the rules on counts, order or finite values, all on a single
// element that must stay undefined throughout.
TEST_F(QORExchangeModelCurveTest, BSplineCurve_RefusesInconsistentDefinitions) {
  auto curve = _model.Make<QORExchangeModelBSplineCurve>();
  const std::vector<QORMathPoint> poles = {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0),
                                           QORMathPoint(3, 2, 1)};
  // The name is put into the failure trace. Empty weights mean a non-rational curve, so they are
  // not an error in themselves.
  struct Case {
    const char* why;
    int degree;
    std::vector<QORMathPoint> poles;
    std::vector<double> knots, weights;
  } cases[] = {
      {"knot count", 2, poles, {0, 0, 0, 1, 1}, {}},
      {"decreasing knots", 2, poles, {0, 0, 1, 0, 1, 1}, {}},
      {"too few poles for the degree", 3, poles, {0, 0, 0, 0, 1, 1, 1}, {}},
      {"degree 0", 0, poles, {0, 1, 2}, {}},
      {"weight count", 2, poles, {0, 0, 0, 1, 1, 1}, {1, 1}},
      {"zero weight", 2, poles, {0, 0, 0, 1, 1, 1}, {1, 0, 1}},
      {"NaN weight", 2, poles, {0, 0, 0, 1, 1, 1}, {1, kNaN, 1}},
      {"NaN knot", 2, poles, {0, 0, 0, kNaN, 1, 1}, {}},
      {"NaN pole",
       2,
       {QORMathPoint(0, 0, 0), QORMathPoint(kNaN, 2, 0), QORMathPoint(3, 2, 1)},
       {0, 0, 0, 1, 1, 1},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The knot count must be poles + degree + 1: three poles of degree 2 need six knots, and the
    // first case gives five. The degree 3 case has the right seven knots, so only its missing
    // fourth pole can cause the refusal.
    EXPECT_FALSE(curve->SetBSpline(c.degree, c.poles, c.knots, c.weights));
    EXPECT_FALSE(curve->IsValid());
  }
  QORIExchangeBSplineCurve_var view(curve.Ptr());
  int degree = 0, count = 0, knots = 0;
  short rational = 0, closed = 0, periodic = 0;
  // All required outputs are supplied, so the failure comes from the undefined curve and not from
  // the arguments.
  EXPECT_EQ(view->GetBSplineInfo(&degree, &count, &knots, &rational, &closed, &periodic, nullptr,
                                 nullptr, nullptr, nullptr),
            E_FAIL);
  ASSERT_TRUE(curve->SetBSpline(2, poles, {0, 0, 0, 1, 1, 1}));
  // The basis functions are defined on the knot interval only, here [0, 1], so a range may shorten
  // the curve but not extend it.
  EXPECT_FALSE(curve->SetRange(-0.5, 0.5)) << "a range outside the knots";
  EXPECT_TRUE(curve->SetRange(0.25, 0.5));
}

namespace {

// The counterpart of CurveCase for curves in the (u, v) plane. It needs no flag for exact second
// derivatives, since only position and first derivative are compared.
struct PCurveCase {
  const char* kind;
  std::function<QOR_var<QORExchangeModelPCurve>(QORExchangeModel&)> make;
  std::function<QORMathVector2D(double)> expected;
  double start, end;
  const IID* type;
};

// Does for p-curves what AsCurve does for curves, giving the table's functions one return type.
template <class T>
QOR_var<QORExchangeModelPCurve> AsPCurve(const QOR_var<T>& pcurve) {
  return QOR_var<QORExchangeModelPCurve>(static_cast<QORExchangeModelPCurve*>(pcurve.Ptr()));
}

// The support is left out of the rows. The test that uses them sets the same plane on every
// element.
std::vector<PCurveCase> PCurveCases() {
  using V2 = QORMathVector2D;
  return {
      {"p-line",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelPLine>();
         // The step (3, 4) has length 5, so the parameter again runs from 0 to 5 as a distance.
         EXPECT_TRUE(c->SetFromPoints(QORMathPoint2D(1, 1), QORMathPoint2D(4, 5)));
         return AsPCurve(c);
       },
       [](double t) { return V2(1, 1) + V2(3, 4) * (t / 5); }, 0.0, 5.0, &IID_QORIExchangePLine},
      {"p-circle",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelPCircle>();
         EXPECT_TRUE(c->SetCircle(QORMathPoint2D(2, -1), 0.5));
         EXPECT_TRUE(c->SetRange(1.0, 3.0));
         return AsPCurve(c);
       },
       [](double t) { return V2(2 + 0.5 * std::cos(t), -1 + 0.5 * std::sin(t)); }, 1.0, 3.0,
       &IID_QORIExchangePCircle},
      {"p-ellipse",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelPEllipse>();
         // The axis direction (0, 2) is normalised to (0, 1), and the minor axis is that direction
         // turned counterclockwise, (-1, 0). At t = pi / 2 the point is therefore (0, 0).
         EXPECT_TRUE(c->SetEllipse(QORMathPoint2D(1, 0), V2(0, 2), 2.0, 1.0));
         return AsPCurve(c);
       },
       [](double t) { return V2(1, 0) + V2(0, 1) * (2 * std::cos(t)) + V2(-1, 0) * std::sin(t); },
       0.0, QOR2PI, &IID_QORIExchangePEllipse},
      {"B-spline p-curve",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelBSplinePCurve>();
         // The knots run from 0 to 2, so the formula uses s = t / 2. At t = 1 the weights are
         // 0.25, 1.5 and 0.25, which gives the point (1, 1.5), drawn towards the heavy middle
         // pole.
         EXPECT_TRUE(
             c->SetBSpline(2, {QORMathPoint2D(0, 0), QORMathPoint2D(1, 2), QORMathPoint2D(2, 0)},
                           {0, 0, 0, 2, 2, 2}, {1, 3, 1}));
         return AsPCurve(c);
       },
       [](double t) {
         const double s = t / 2, w0 = (1 - s) * (1 - s), w1 = 2 * s * (1 - s) * 3, w2 = s * s;
         return (V2(0, 0) * w0 + V2(1, 2) * w1 + V2(2, 0) * w2) / (w0 + w1 + w2);
       },
       0.0, 2.0, &IID_QORIExchangeBSplinePCurve},
      {"p-polyline",
       [](QORExchangeModel& m) {
         auto c = m.Make<QORExchangeModelPPolyline>();
         // As for the polyline in space, each segment takes one unit: the corner is at t = 1
         // although the lengths are 2 and 1.
         EXPECT_TRUE(
             c->SetPoints({QORMathPoint2D(0, 0), QORMathPoint2D(2, 0), QORMathPoint2D(2, 1)}));
         return AsPCurve(c);
       },
       [](double t) { return t <= 1 ? V2(2 * t, 0) : V2(2, t - 1); }, 0.0, 2.0,
       &IID_QORIExchangePPolyline},
  };
}

} // namespace

TEST_F(QORExchangeModelCurveTest, EachPCurveKind_EvaluatesAndAnswersItsGenericView) {
  auto plane = _model.Make<QORExchangeModelPlane>();
  // With its origin at height 1 and its axes along x and y, this plane maps (u, v) to (u, v, 1). A
  // point on the support can then be checked directly against the p-curve's own coordinates.
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 1), Vec(0, 0, 1), Vec(1, 0, 0)));
  for (const PCurveCase& c : PCurveCases()) {
    SCOPED_TRACE(c.kind);
    auto element = c.make(_model);
    element->SetSupport(plane);
    for (int i = 0; i <= 6; ++i) {
      const double t = c.start + (c.end - c.start) * (i + 0.37) / 7.0;
      QORMathVector2D d[3];
      ASSERT_TRUE(element->Evaluate(t, 2, d));
      EXPECT_LT((d[0] - c.expected(t)).Norm(), kQORModelTestTolerance);
      const double h = 1e-5;
      const QORMathVector2D slope = (c.expected(t + h) - c.expected(t - h)) / (2 * h);
      EXPECT_LT((d[1] - slope).Norm(), 1e-6 * (1 + slope.Norm()));
      QORMathPoint onSupport;
      // PointAt evaluates the p-curve and then the support, so it needs the SetSupport call above.
      ASSERT_TRUE(element->PointAt(t, onSupport));
      EXPECT_NEAR(onSupport.GetZ(), 1.0, 1e-12);
      EXPECT_NEAR(onSupport.GetX(), c.expected(t).GetX(), 1e-12);
    }
    QORIExchangePCurve_var pcurve(element.Ptr());
    ASSERT_FALSE(pcurve.IsNull());
    // Points in the parameter plane have two components, unlike the triples of the curves in
    // space.
    double a[2], b[2], start = 0, end = 0;
    ASSERT_EQ(pcurve->GetEndPoints(a, b), S_OK);
    EXPECT_NEAR(a[0], c.expected(c.start).GetX(), 1e-12);
    EXPECT_NEAR(b[1], c.expected(c.end).GetY(), 1e-12);
    ASSERT_EQ(pcurve->GetPParamExtents(&start, &end), S_OK);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    IID type = QORNullGuid;
    ASSERT_EQ(pcurve->GetPCurveType(&type), S_OK);
    EXPECT_EQ(type, *c.type);
    EXPECT_EQ(pcurve->GetSupport().GetImpl(), plane.Ptr());
    // A point well inside the range, because the full ellipse starts and ends at the same place.
    const double t = c.start + 0.3 * (c.end - c.start);
    const double uv[2] = {c.expected(t).GetX(), c.expected(t).GetY()};
    double param = kNaN;
    ASSERT_EQ(pcurve->GetPParamAtPoint(1, uv, &param), S_OK);
    EXPECT_NEAR(param, t, 1e-7);
    double low[2], high[2];
    // The box must enclose the curve between the two parameters. Its ends are the least it has to
    // contain, and the margin of 1e-12 allows for rounding.
    ASSERT_TRUE(element->ParamBox(c.start, c.end, low, high));
    EXPECT_LE(low[0], std::min(a[0], b[0]) + 1e-12);
    EXPECT_GE(high[1], std::max(a[1], b[1]) - 1e-12);
    EXPECT_EQ(pcurve->GetEndPoints(nullptr, b), E_INVALIDARG);
  }
}

// The p-curve versions of the typed views follow the same conventions as in space, with pairs in
// place of triples.
TEST_F(QORExchangeModelCurveTest, PCurveTypedViews_HandOutTheirDefinitions) {
  auto pline = _model.Make<QORExchangeModelPLine>();
  ASSERT_TRUE(pline->SetFromPoints(QORMathPoint2D(1, 1), QORMathPoint2D(1, 3)));
  double point[2], direction[2];
  ASSERT_EQ(QORIExchangePLine_var(pline.Ptr())->GetLineData(point, direction), S_OK);
  EXPECT_EQ(direction[1], 1.0);
  // A p-curve without a support is still usable for its (u, v) data, and callers must expect a
  // null surface here.
  EXPECT_TRUE(QORIExchangePCurve_var(pline.Ptr())->GetSupport().IsNull()) << "no support set";

  auto circle = _model.Make<QORExchangeModelPCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint2D(2, 3), 0.5));
  double centre[2], radius = 0;
  ASSERT_EQ(QORIExchangePCircle_var(circle.Ptr())->GetCircleData(centre, &radius), S_OK);
  EXPECT_EQ(centre[1], 3.0);
  EXPECT_EQ(radius, 0.5);

  auto ellipse = _model.Make<QORExchangeModelPEllipse>();
  ASSERT_TRUE(ellipse->SetEllipse(QORMathPoint2D(0, 0), QORMathVector2D(3, 0), 2, 1));
  double major = 0, minor = 0;
  QORIExchangePEllipse_var ellipseView(ellipse.Ptr());
  ASSERT_EQ(ellipseView->GetPEllipseData(centre, direction, &major, &minor), S_OK);
  // The axis was set as (3, 0) and comes back with unit length. The radii are passed separately
  // and do not depend on it.
  EXPECT_EQ(direction[0], 1.0);
  EXPECT_EQ(ellipseView->GetPEllipseSecondData(&major, &minor), E_NOINTERFACE);

  auto bspline = _model.Make<QORExchangeModelBSplinePCurve>();
  ASSERT_TRUE(bspline->SetBSpline(1, {QORMathPoint2D(0, 0), QORMathPoint2D(1, 1)}, {0, 0, 1, 1}));
  QORIExchangeBSplinePCurve_var bsplineView(bspline.Ptr());
  int degree = 0, poles = 0, knots = 0;
  short rational = -1, closed = -1, periodic = -1;
  ASSERT_EQ(bsplineView->GetBSplineInfo(&degree, &poles, &knots, &rational, &closed, &periodic),
            S_OK);
  EXPECT_EQ(poles, 2);
  EXPECT_EQ(knots, 4);
  double uv[4], kv[4];
  // Room for one pole is too little for the two there are. The null weights are no obstacle, since
  // this curve is not rational.
  EXPECT_EQ(bsplineView->GetBSplineData(1, 4, 0, uv, kv, nullptr), E_INVALIDARG);
  ASSERT_EQ(bsplineView->GetBSplineData(2, 4, 0, uv, kv, nullptr), S_OK);
  EXPECT_EQ(uv[3], 1.0);

  auto polyline = _model.Make<QORExchangeModelPPolyline>();
  ASSERT_TRUE(
      polyline->SetPoints({QORMathPoint2D(0, 0), QORMathPoint2D(1, 0), QORMathPoint2D(1, 1)}));
  QORIExchangePPolyline_var polylineView(polyline.Ptr());
  int count = 0;
  // Preset to 5 so that the zero found afterwards is known to have been written by the call.
  double vector[2] = {5, 5};
  ASSERT_EQ(polylineView->GetPolyLineInfo(&count, nullptr, nullptr, vector), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(vector[0], 0.0);
  double data[6];
  // Two points are fewer than the three there are, and a shortened copy is refused rather than
  // delivered.
  EXPECT_EQ(polylineView->GetPolyLineData(2, data), E_INVALIDARG);
  ASSERT_EQ(polylineView->GetPolyLineData(3, data), S_OK);
  EXPECT_EQ(data[5], 1.0);
}

// Reported limits change only what the generic view answers. They are stored beside the evaluation
// range and can take one of three forms: parameters, end points only, or none.
TEST_F(QORExchangeModelCurveTest, ReportedLimits_AsATranslatorGivesThem) {
  // A circle of radius 2 about z on [0, 2 pi], and a p-line on a plane.
  auto circle = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 2.0));
  auto plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)));
  auto pline = _model.Make<QORExchangeModelPLine>();
  // The direction has unit length along u, so the point at t is (0.1 + t, 0.2).
  ASSERT_TRUE(pline->SetLine({0.1, 0.2}, {1, 0}));
  ASSERT_TRUE(pline->SetRange(0.0, 1.0));
  pline->SetSupport(plane);
  QORIExchangeCurve_var curve(circle.Ptr());
  QORIExchangePCurve_var pcurve(pline.Ptr());
  double s = 0, e = 0, a[3] = {0, 0, 0}, b[3] = {0, 0, 0};

  // Extents as read: decreasing and equal values kept, the end points at them.
  for (const auto& extents : {std::pair<double, double>{5.0, 1.0}, {1.0, 1.0}}) {
    // Decreasing and equal values are accepted here, though SetRange refuses a decreasing pair,
    // because a reader has to hand on what the source states.
    ASSERT_TRUE(circle->SetReportedExtents(extents.first, extents.second));
    ASSERT_EQ(curve->GetParamExtents(&s, &e), S_OK);
    EXPECT_EQ(s, extents.first);
    EXPECT_EQ(e, extents.second);
    ASSERT_EQ(curve->GetEndPoints(a, b), S_OK);
    QORExpectNear(QORMathPoint(2 * std::cos(extents.first), 2 * std::sin(extents.first), 0), a);
    QORExpectNear(QORMathPoint(2 * std::cos(extents.second), 2 * std::sin(extents.second), 0), b);
  }
  // Not being a number is still a reason for refusal.
  EXPECT_FALSE(circle->SetReportedExtents(kNaN, 1.0));
  // End points only.
  ASSERT_TRUE(circle->SetReportedEndPoints(QORMathPoint(2, 0, 0), QORMathPoint(0, 2, 0)));
  // The two failures differ: E_NOINTERFACE says that the limits exist only as points, while the
  // E_FAIL further down says that there are none at all. An importer can use the end points in the
  // first case.
  EXPECT_EQ(curve->GetParamExtents(&s, &e), E_NOINTERFACE);
  ASSERT_EQ(curve->GetEndPoints(a, b), S_OK);
  QORExpectNear(QORMathPoint(0, 2, 0), b);
  // No limits.
  circle->SetNoReportedLimits();
  // With no limits reported, both questions fail, although the circle still has its full range to
  // evaluate on.
  EXPECT_EQ(curve->GetParamExtents(&s, &e), E_FAIL);
  EXPECT_EQ(curve->GetEndPoints(a, b), E_FAIL);
  // The range the curve evaluates on is untouched; clearing gives it back.
  double t0 = 0, t1 = 0;
  // GetRange on the element goes past the reported limits and gives the full turn.
  ASSERT_TRUE(circle->GetRange(t0, t1));
  EXPECT_NEAR(t1, QOR2PI, 1e-15);
  circle->ClearReportedLimits();
  ASSERT_EQ(curve->GetParamExtents(&s, &e), S_OK);
  EXPECT_NEAR(e, QOR2PI, 1e-15);

  // The same three roads on a p-curve, in (u, v).
  ASSERT_TRUE(pline->SetReportedExtents(0.75, 0.25));
  ASSERT_EQ(pcurve->GetPParamExtents(&s, &e), S_OK);
  EXPECT_EQ(s, 0.75);
  ASSERT_EQ(pcurve->GetEndPoints(a, b), S_OK);
  // The end points are evaluated at the reported parameters in their given order: 0.1 + 0.75 =
  // 0.85 comes first, then 0.1 + 0.25 = 0.35.
  EXPECT_NEAR(a[0], 0.85, 1e-15);
  EXPECT_NEAR(b[0], 0.35, 1e-15);
  ASSERT_TRUE(pline->SetReportedEndPoints({0.3, 0.2}, {0.6, 0.2}));
  EXPECT_EQ(pcurve->GetPParamExtents(&s, &e), E_NOINTERFACE);
  ASSERT_EQ(pcurve->GetEndPoints(a, b), S_OK);
  // The given end points are returned as they are. On the evaluation range [0, 1] the p-line
  // itself would end at u = 1.1.
  EXPECT_EQ(b[0], 0.6);
  EXPECT_EQ(b[1], 0.2);
  pline->SetNoReportedLimits();
  EXPECT_EQ(pcurve->GetPParamExtents(&s, &e), E_FAIL);
  EXPECT_EQ(pcurve->GetEndPoints(a, b), E_FAIL);
}
