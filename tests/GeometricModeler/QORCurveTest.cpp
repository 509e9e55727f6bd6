// Every 3D curve kind made through the container: evaluation against the analytic point, limits,
// derivatives, length, identity, and the object's life in and out of the container.
#include "QORCircle.h"
#include "QORCurveKinds.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QORSplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {
constexpr double kTol = 1e-9;

// The direction must have length one, or t would no longer be the distance from the origin.
QORMathPoint Along(const QORMathPoint& origin, const QORMathVector& unit, double t) {
  return origin + unit * t;
}

// Expects x and y to be orthonormal. A circle is the case of equal radii.
QORMathPoint OnConic(const QORMathPoint& centre, const QORMathVector& x, const QORMathVector& y,
                     double r1, double r2, double t) {
  return centre + x * (r1 * std::cos(t)) + y * (r2 * std::sin(t));
}

// A curve kind: how to make it in a container and its analytic point at t.
struct CurveCase {
  const char* name;
  const char* lateType;
  const char* interfaceName;
  int kindCode;
  // Takes the container as an argument and keeps no curve itself, so one row can serve many tests,
  // each with a new curve in its own container.
  std::function<QORCurve*(QORGeoFactory&)> make;
  std::function<QORMathPoint(double)> expected;
  // The limits the curve has right after it is made, before a test calls SetLimits.
  double start, end;
  double length; // of the initial limits
  bool closed;
};

// GoogleTest finds this overload through the namespace of CurveCase, so the two must stay in the
// same one. Failures then show the row's name instead of the bytes of the struct.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

// Gives (0.6, 0.8, 0), the unit direction from (1, 2, 3) to (4, 6, 3), which are 5 apart.
const QORMathVector kDiagonal = QORMathVector(3, 4, 0) * 0.2;
// This vector and the next are an orthonormal pair turned by 45 degrees in the XY plane, used as
// the frame of the second ellipse.
const QORMathVector kSlant = QORMathVector(1, 1, 0) * std::sqrt(0.5);
const QORMathVector kSlantNormal = QORMathVector(-1, 1, 0) * std::sqrt(0.5);

QORMathPoint Bezier(double t) {
  // Cubic Bezier on knots {0, 2}: s = t / 2.
  const QORMathPoint p[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}};
  const double s = t / 2, u = 1 - s;
  // The Bernstein weights add up to 1. At t = 1 both s and u are 0.5, the weights are 1/8, 3/8,
  // 3/8 and 1/8, and the point is (2, 1.5, 0.5).
  const double b[4] = {u * u * u, 3 * s * u * u, 3 * s * s * u, s * s * s};
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < 4; ++i) {
    x += b[i] * p[i].GetX();
    y += b[i] * p[i].GetY();
    z += b[i] * p[i].GetZ();
  }
  return QORMathPoint(x, y, z);
}

// Each row feeds every parameterized test below. The functions in the expected column are also
// called slightly off the sampled parameter for difference quotients, so they must follow the
// curve's own parameter and not merely its shape.
const CurveCase kCases[] = {
    {"LineBetweenPoints", "QORLineHRX", "QORLine", QORKindLine,
     [](QORGeoFactory& f) -> QORCurve* {
       return f.CreateLine(QORMathPoint(1, 2, 3), QORMathPoint(4, 6, 3));
     },
     [](double t) { return Along(QORMathPoint(1, 2, 3), kDiagonal, t); }, 0.0, 5.0, 5.0, false},
    {"UnboundedLine", "QORLineHRX", "QORLine", QORKindLine,
     [](QORGeoFactory& f) -> QORCurve* {
       // The direction given has length 2, yet the expected point uses the unit vector: the
       // parameter of a line is a distance, not a multiple of the given vector.
       return f.CreateLine(QORMathPoint(1, 0, 0), QORMathVector(0, 0, 2));
     },
     [](double t) { return Along(QORMathPoint(1, 0, 0), QORMathVector(0, 0, 1), t); }, -1e5, 1e5,
     2e5, false},
    {"CircleArc", "QORCircleHRX", "QORCircle", QORKindCircle,
     [](QORGeoFactory& f) -> QORCurve* {
       QORMathPlane plane(QORMathPoint(1, 1, 1), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1));
       // The sweep is 8 pi / 6 - pi / 6 = 7 pi / 6, which times the radius 2 gives the length in
       // this row.
       return f.CreateCircle(2.0, plane, QORPI / 6, 4 * QORPI / 3);
     },
     [](double t) {
       return OnConic(QORMathPoint(1, 1, 1), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1), 2, 2,
                      t);
     },
     QORPI / 6, 4 * QORPI / 3, 2.0 * 7 * QORPI / 6, false},
    {"EllipseFirstRadiusLarger", "QOREllipseHRX", "QOREllipse", QORKindEllipse,
     [](QORGeoFactory& f) -> QORCurve* {
       // The arc length of an ellipse with unequal radii has no elementary formula, so the row
       // gives NaN and the length test leaves out the exact comparison.
       return f.CreateEllipse(3.0, 1.0, QORMathPlane(), 0, QORPI);
     },
     [](double t) {
       return OnConic(QORMathPoint(), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 3, 1, t);
     },
     0.0, QORPI, std::nan(""), false},
    {"EllipseFirstRadiusSmaller", "QOREllipseHRX", "QOREllipse", QORKindEllipse,
     [](QORGeoFactory& f) -> QORCurve* {
       QORMathPlane plane(QORMathPoint(0, 0, 5), kSlant, kSlantNormal);
       return f.CreateEllipse(1.0, 3.0, plane, -QORPIBY2, QORPIBY2);
     },
     [](double t) { return OnConic(QORMathPoint(0, 0, 5), kSlant, kSlantNormal, 1, 3, t); },
     -QORPIBY2, QORPIBY2, std::nan(""), false},
    {"NurbsCubic", "QORNurbsCurveHRX", "QORNurbsCurve", QORKindNurbsCurve,
     [](QORGeoFactory& f) -> QORCurve* {
       // Two knots of multiplicity 4 at degree 3 make a single Bezier segment: 8 knots in all for
       // 4 poles. That is why Bezier can serve as the expected point.
       const double knots[2] = {0, 2};
       const int mults[2] = {4, 4};
       const QORMathPoint poles[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}};
       return f.CreateNurbsCurve(QORKnotVector(3, false, 2, knots, mults), poles, nullptr, 4);
     },
     Bezier, 0.0, 2.0, std::nan(""), false},
    {"SplineThroughCollinearPoints", "QORSplineCurveHRX", "QORSplineCurve", QORKindSplineCurve,
     [](QORGeoFactory& f) -> QORCurve* {
       // Equally spaced points on a line: the interpolating spline is that line, by chord length.
       const QORMathPoint points[4] = {{0, 0, 0}, {1, 2, 2}, {2, 4, 4}, {3, 6, 6}};
       // Neighbouring points are sqrt(1 + 4 + 4) = 3 apart, so the chord lengths place them at the
       // parameters 0, 3, 6 and 9.
       return f.CreateSplineCurve(4, points);
     },
     [](double t) { return Along(QORMathPoint(), QORMathVector(1, 2, 2) * (1.0 / 3), t); }, 0.0,
     9.0, 9.0, false},
    {"EdgeCurveOfTwoLines", "QOREdgeCurveHRX", "QOREdgeCurve", QORKindEdgeCurve,
     [](QORGeoFactory& f) -> QORCurve* {
       // (0,0,0) -> (2,0,0), then the second line walked backwards from (2,0,0) to (2,3,0).
       QORCurve* curves[2] = {f.CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0)),
                              f.CreateLine(QORMathPoint(2, 3, 0), QORMathPoint(2, 0, 0))};
       // The second line starts at (2, 3, 0), so its parameter 3 is the point (2, 0, 0), where the
       // first line ends. Its limits therefore run from 3 to 0, in agreement with the sense -1. On
       // the edge curve this piece covers 2 to 5: t = 4 is (2, 2, 0).
       const QORCrvLimits limits[2] = {QORCrvLimits(0, 2), QORCrvLimits(3, 0)};
       const int senses[2] = {1, -1};
       return f.CreateEdgeCurve(2, curves, limits, senses);
     },
     [](double t) { return t <= 2 ? QORMathPoint(t, 0, 0) : QORMathPoint(2, t - 2, 0); }, 0.0, 5.0,
     5.0, false},
    {"OffsetOfCircle", "QOROffsetCurveHRX", "QOROffsetCurve", QORKindOffsetCurve,
     [](QORGeoFactory& f) -> QORCurve* {
       QORCircle* circle = f.CreateCircle(2.0, QORMathPlane());
       // The offset goes outwards here: radius 2 becomes 2.5 and the length 2 pi * 2.5 = 5 pi.
       return f.CreateOffsetCurve(circle, 0.5, QORMathVector(0, 0, 1));
     },
     [](double t) {
       return OnConic(QORMathPoint(), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 2.5, 2.5, t);
     },
     0.0, QOR2PI, 5 * QORPI, true},
};
} // namespace

class QORCurveKindTest : public QORGeoContainerFixture<::testing::TestWithParam<CurveCase>> {
protected:
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
  // _curve without a null check.
  void SetUp() override {
    _curve = GetParam().make(*_container);
    ASSERT_NE(_curve, nullptr);
  }
  // A plain pointer: the container holds the curve, and the pointer is good only until the curve
  // is removed without a handle on it.
  QORCurve* _curve = nullptr;
};

TEST_P(QORCurveKindTest, Identity_LateTypeKindAndViews) {
  const CurveCase& c = GetParam();
  EXPECT_STREQ(_curve->IsA(), c.lateType);
  EXPECT_STREQ(_curve->GetLateType(), c.lateType);
  EXPECT_TRUE(_curve->IsAKindOf(c.interfaceName));
  EXPECT_TRUE(_curve->IsAKindOf("QORCurve"));
  EXPECT_FALSE(_curve->IsAKindOf("QORPCurve"));
  EXPECT_FALSE(_curve->IsPCurve());
  EXPECT_EQ(_curve->GetKindCode(), c.kindCode);
  EXPECT_EQ(_curve->GetContainer(), _container.Ptr());
  EXPECT_NE(_curve->GetPersistentTag(), 0u);
  // The handle of the interface is a plain cast of the same object.
  QORCurve_var asCurve(static_cast<QORIHRXObject*>(_curve));
  EXPECT_EQ(asCurve.Ptr(), _curve);
}

TEST_P(QORCurveKindTest, Eval_MatchesAnalyticPointAtStartMiddleEnd) {
  const CurveCase& c = GetParam();
  QORCrvLimits limits = _curve->GetLimits();
  EXPECT_NEAR(limits.GetStart(), c.start, kTol);
  EXPECT_NEAR(limits.GetEnd(), c.end, kTol);
  EXPECT_EQ(limits.GetState(), 0u);
  // The ratio is mapped linearly between the start and the end of the limits: for the circle arc
  // from pi / 6 to 4 pi / 3 the middle is 3 pi / 4.
  const double middle = _curve->InterpolateParam(0.5).GetParam();
  EXPECT_NEAR(middle, 0.5 * (c.start + c.end), kTol);
  EXPECT_TRUE(Near(_curve->GetStartPoint(), c.expected(c.start), 1e-9));
  EXPECT_TRUE(Near(_curve->EvalPoint(middle), c.expected(middle), 1e-9));
  EXPECT_TRUE(Near(_curve->EvalPoint(QORCrvParam(middle)), c.expected(middle), 1e-9));
  EXPECT_TRUE(Near(_curve->GetEndPoint(), c.expected(c.end), 1e-9));
  EXPECT_EQ(_curve->IsClosed(), c.closed);
  // The limits are within the maximal ones, or within a period of a periodic curve.
  QORCrvLimits largest = _curve->GetMaxLimits();
  // A periodic curve may have limits that lie partly outside the maximal ones, as the ellipse from
  // -pi / 2 to pi / 2 does against 0 to 2 pi, so just their length is compared.
  if (_curve->IsPeriodic()) {
    EXPECT_LE(limits.GetLength(), _curve->GetPeriod() + kTol);
  } else {
    EXPECT_TRUE(largest.IsContaining(limits.GetLowParam(), kTol));
    EXPECT_TRUE(largest.IsContaining(limits.GetHighParam(), kTol));
  }
}

TEST_P(QORCurveKindTest, FirstDeriv_MatchesTheAnalyticDifferenceQuotient) {
  const CurveCase& c = GetParam();
  const double h = 1e-5;
  // These ratios also stay clear of the joint of the edge curve: its limits 0 to 5 give 1.25, 2.5
  // and 3.75, while the two lines meet at 2. A quotient taken across the joint would mix both
  // directions.
  for (double ratio : {0.25, 0.5, 0.75}) {
    const double t = _curve->InterpolateParam(ratio).GetParam();
    // The central difference has an error of the order of h squared, well under the tolerance used
    // below.
    QORMathVector quotient = (c.expected(t + h) - c.expected(t - h)) / (2 * h);
    QORMathVector derivative = _curve->EvalFirstDeriv(t);
    // Adding 1 to the norm makes the tolerance absolute for small derivatives and relative for
    // large ones.
    EXPECT_LE((derivative - quotient).Norm(), 1e-5 * (1 + quotient.Norm())) << ratio;
  }
  QORMathVector atStart = _curve->GetStartFirstDeriv();
  EXPECT_LE((atStart - _curve->EvalFirstDeriv(c.start)).Norm(), kTol);
}

TEST_P(QORCurveKindTest, Length_IsTheArcLengthAndIgnoresTheOrderOfTheLimits) {
  const CurveCase& c = GetParam();
  const double length = _curve->GetLength();
  // Rows without a known length are still checked against the chord and the reversed limits below.
  if (!std::isnan(c.length)) {
    EXPECT_NEAR(length, c.length, 1e-6 * c.length);
  }
  // The chord is never longer than the arc.
  EXPECT_GE(length + 1e-9, _curve->GetStartPoint().DistanceTo(_curve->GetEndPoint()));
  // Passing the limits from end to start must give the same positive length, not its negative.
  EXPECT_NEAR(_curve->ComputeLength(QORCrvLimits(c.end, c.start)), length, 1e-9 * length);
}

TEST_P(QORCurveKindTest, SetLimits_ReadBackAndReversed) {
  const CurveCase& c = GetParam();
  // Takes the middle half of the limits. For the edge curve this is 1.25 to 3.75, a piece that
  // still runs over the joint of its two lines.
  const double a = c.start + 0.25 * (c.end - c.start), b = c.start + 0.75 * (c.end - c.start);
  ASSERT_TRUE(_curve->SetLimits(QORCrvLimits(a, b)));
  QORCrvLimits limits;
  _curve->GetLimits(limits);
  EXPECT_DOUBLE_EQ(limits.GetStart(), a);
  EXPECT_DOUBLE_EQ(limits.GetEnd(), b);
  EXPECT_EQ(limits.GetState(), 0u);
  EXPECT_TRUE(Near(_curve->GetStartPoint(), c.expected(a), 1e-9));
  EXPECT_TRUE(Near(_curve->GetEndPoint(), c.expected(b), 1e-9));
  const double forwardLength = _curve->GetLength();

  // Reversed limits: the start point is at the larger parameter; the piece is the same.
  ASSERT_TRUE(_curve->SetLimits(QORCrvLimits(b, a)));
  limits = _curve->GetLimits();
  EXPECT_DOUBLE_EQ(limits.GetStart(), b);
  EXPECT_DOUBLE_EQ(limits.GetEnd(), a);
  // Compared for equality, so no other state bit may be set: both values lie within the original
  // limits and nothing had to be cut.
  EXPECT_EQ(limits.GetState(), QORCrvLimits::kStateReversed);
  EXPECT_TRUE(Near(_curve->GetStartPoint(), c.expected(b), 1e-9));
  EXPECT_TRUE(Near(_curve->GetEndPoint(), c.expected(a), 1e-9));
  EXPECT_NEAR(_curve->GetLength(), forwardLength, 1e-9 * forwardLength);
  // Ratio 0 means the start of the limits and not the lower parameter, so on a reversed curve it
  // gives the larger one.
  EXPECT_NEAR(_curve->InterpolateParam(0.0).GetParam(), b, kTol);
}

TEST_P(QORCurveKindTest, SetLimits_RefusesBadLimitsAndClampsToTheMaximalOnes) {
  const CurveCase& c = GetParam();
  const QORCrvLimits before = _curve->GetLimits();
  const double nan = std::nan("");
  // The refused limits are, in turn, empty, with a NaN bound, without length, and with an infinite
  // bound.
  EXPECT_FALSE(_curve->SetLimits(QORCrvLimits()));
  EXPECT_FALSE(_curve->SetLimits(QORCrvLimits(nan, c.end)));
  EXPECT_FALSE(_curve->SetLimits(QORCrvLimits(c.start, c.start)));
  EXPECT_FALSE(_curve->SetLimits(QORCrvLimits(c.start, INFINITY)));
  // Exact equality, without a tolerance: a refused call must leave the limits untouched.
  EXPECT_EQ(_curve->GetLimits().GetStart(), before.GetStart());
  EXPECT_EQ(_curve->GetLimits().GetEnd(), before.GetEnd());

  // Beyond the maximal limits: cut to a period, or brought onto the maximal limits.
  const QORCrvLimits largest = _curve->GetMaxLimits();
  const double span = largest.GetLength();
  // Asks for one span more on both sides. The spline with limits 0 to 9 is asked for -9 to 18 and
  // comes back with a length of 9.
  ASSERT_TRUE(
      _curve->SetLimits(QORCrvLimits(largest.GetLowParam() - span, largest.GetHighParam() + span)));
  QORCrvLimits clamped = _curve->GetLimits();
  // The bit is tested on its own, so other bits in the state do not matter here.
  EXPECT_TRUE(clamped.GetState() & QORCrvLimits::kStateClamped);
  EXPECT_NEAR(clamped.GetLength(), _curve->IsPeriodic() ? _curve->GetPeriod() : span, 1e-9 * span);
}

TEST_P(QORCurveKindTest, Remove_ReleasesTheCurveUnlessAHandleHoldsIt) {
  // The count includes other objects still alive, such as the lines and the circle from which the
  // edge and offset curves are built. Those stay in the container, so the test looks for a change
  // of exactly one.
  const long withCurve = QORBaseUnknown::LiveObjectCount();
  {
    QORCurve_var held(_curve);
    ASSERT_TRUE(_container->Remove(_curve));
    EXPECT_EQ(held->GetContainer(), nullptr);
    EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), withCurve);
    // Still usable while held.
    EXPECT_TRUE(Near(held->GetStartPoint(), GetParam().expected(GetParam().start), 1e-9));
    // The second removal finds the curve gone from the container. It has to be tried inside this
    // block, where the handle still keeps the pointer valid.
    EXPECT_FALSE(_container->Remove(_curve));
  }
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), withCurve - 1);
}

// GoogleTest builds the test names from these strings, so a new row needs a unique name made of
// letters, digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(EveryKind, QORCurveKindTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CurveCase>& info) {
                           return std::string(info.param.name);
                         });

// A curve made by its class record (as a loader does) holds no geometry until it is filled: every
// query answers its documented "nothing" value.
TEST(QORCurveWithoutGeometryTest, Queries_AnswerNaNEmptyOrFalse) {
  QORLiveObjectCheck live;
  QORBaseUnknown* (*const creators[])() = {
      &QORLineHRX::CreateItself,        &QORCircleHRX::CreateItself,
      &QOREllipseHRX::CreateItself,     &QORNurbsCurveHRX::CreateItself,
      &QORSplineCurveHRX::CreateItself, &QOREdgeCurveHRX::CreateItself,
      &QOROffsetCurveHRX::CreateItself};
  for (auto create : creators) {
    // Adopt takes over the reference that comes with the new object instead of adding one, so the
    // curve is freed when the handle leaves the loop body. An extra reference would show up in the
    // balance check at the end.
    QORCurve_var curve = QORCurve_var::Adopt(static_cast<QORCurve*>(create()));
    ASSERT_TRUE(curve) << "creator";
    SCOPED_TRACE(curve->IsA());
    EXPECT_TRUE(curve->GetLimits().IsEmpty());
    EXPECT_TRUE(curve->GetMaxLimits().IsEmpty());
    EXPECT_FALSE(curve->SetLimits(QORCrvLimits(0, 1)));
    EXPECT_TRUE(std::isnan(curve->EvalPoint(0.5).GetX()));
    EXPECT_TRUE(std::isnan(curve->GetStartPoint().GetX()));
    EXPECT_TRUE(std::isnan(curve->EvalFirstDeriv(0.5).GetX()));
    EXPECT_TRUE(std::isnan(curve->GetLength()));
    EXPECT_FALSE(curve->IsClosed());
    EXPECT_EQ(curve->GetNumberOfArcs(), 0);
    EXPECT_TRUE(curve->InterpolateParam(0.5).IsEmpty());
  }
  live.ExpectBalanced();
}

// NaN and infinite parameters give NaN answers on a real curve too.
TEST(QORCurveWithoutGeometryTest, NonFiniteParameters_GiveNaN) {
  QORGeoFactory container;
  QORCurve* circle = container.CreateCircle(1.0, QORMathPlane());
  ASSERT_NE(circle, nullptr);
  for (double t : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    EXPECT_TRUE(std::isnan(circle->EvalPoint(t).GetX())) << t;
    // The circle lies in the XY plane, so its derivative has z = 0 at finite parameters. A NaN in
    // z therefore shows that the whole vector is marked, not just the components computed from t.
    EXPECT_TRUE(std::isnan(circle->EvalFirstDeriv(t).GetZ())) << t;
  }
  // A default QORCrvParam is empty and is answered like a NaN parameter.
  EXPECT_TRUE(std::isnan(circle->EvalPoint(QORCrvParam()).GetY()));
  EXPECT_TRUE(circle->InterpolateParam(std::nan("")).IsEmpty());
}

class QORLineCreationTest : public QORGeoContainerFixture<> {};

TEST_F(QORLineCreationTest, TwoPoints_ALengthOfTheResolutionIsALineBelowItAPoint) {
  // The container's resolution is 0.001.
  struct Case {
    double length;
    bool made;
  };
  // The limit itself belongs to the accepted side: 0.001 makes a line and 0.000999 does not.
  for (const Case& c : {Case{0.001, true}, Case{0.0015, true}, Case{0.0005, false},
                        Case{0.000999, false}, Case{0.0, false}}) {
    // The points lie on the X axis with one at the origin, so their distance is c.length itself
    // and no rounding can move a case across the limit.
    QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(c.length, 0, 0));
    EXPECT_EQ(line != nullptr, c.made) << c.length;
    if (line) {
      EXPECT_NEAR(line->GetLength(), c.length, 1e-15) << c.length;
    }
  }
  EXPECT_EQ(_container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(NAN, 0, 0)), nullptr);
}
