// Every p-curve kind on a plane made through the container: (u, v) and 3D points against the
// analytic curve, limits, (u, v) box, identity and the hold on the support; p-curves and points
// on a cylinder, whose u is an arc length; and the refusals.
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORCylinder.h"
#include "QOREdgeCurve.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathAxis.h"
#include "QORMathAxis2D.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QORPCircle.h"
#include "QORPCurveEquation.h"
#include "QORPEllipse.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPSpline.h"
#include "QORPlane.h"
#include "QORPointOnSurface.h"
#include "QORSurfaceKernel.h"
#include "QORTabulatedCylinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {
// Default bound for points and (u, v) pairs; lengths and difference quotients get their own wider
// bounds where they are compared.
constexpr double kTol = 1e-9;
const double kNaN = std::nan("");

// The support of the suite: P(u, v) = (1, 2, 3) + u (0, 1, 0) + v (0, 0, 1).
const QORMathPlane kSupportPlane(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 0),
                                 QORMathVector(0, 0, 1));
// Turns an expected (u, v) into the expected 3D point. For example (2, -1) gives (1, 2 + 2, 3 - 1)
// = (1, 4, 2). The two directions are orthogonal unit vectors, so lengths in (u, v) and in space
// are the same.
QORMathPoint OnSupport(const QORSurParam& uv) {
  return kSupportPlane.EvalPoint(uv.GetParamU(), uv.GetParamV());
}

// Places (x, y) in the frame of an axis. The directions are normalised first because some axes
// below are given with longer vectors: on kSlantAxis, (1, 0) must move by 1 and not by the square
// root of 2, giving about (1.207, -0.293).
QORSurParam OnAxis(const QORMathAxis2D& axis, double x, double y) {
  QORMathVector2D d1 = axis.GetFirstDirection(), d2 = axis.GetSecondDirection();
  d1.Normalize();
  d2.Normalize();
  QORMathPoint2D p = axis.GetOrigin() + d1 * x + d2 * y;
  return QORSurParam(p.GetU(), p.GetV());
}

// Turned by 45 degrees and given with directions of length square root of 2, so a creation method
// that used them without normalising would scale the curve.
const QORMathAxis2D kSlantAxis(QORMathPoint2D(0.5, -1), QORMathVector2D(1, 1),
                               QORMathVector2D(-1, 1));
// The second direction points along -v, so a growing parameter turns clockwise in (u, v); a
// creation method that assumed a direct frame would mirror the curve.
const QORMathAxis2D kClockwiseAxis(QORMathPoint2D(0, 0), QORMathVector2D(1, 0),
                                   QORMathVector2D(0, -1));
// The first direction is +v and the second is -u, so the parabola opens along v and its parameter
// runs against u.
const QORMathAxis2D kParabolaAxis(QORMathPoint2D(1, 1), QORMathVector2D(0, 1),
                                  QORMathVector2D(-1, 0));
const QORMathAxis2D kHyperbolaAxis(QORMathPoint2D(1, 0), QORMathVector2D(1, 0),
                                   QORMathVector2D(0, 1));

// One row of the parameterised suite. The expected function takes the p-curve's own parameter, so
// a row fixes the parametrisation as well as the shape.
struct PCurveCase {
  const char* name;
  // The class name IsA() must return.
  const char* lateType;
  // The one entry of kTypedViews that IsAKindOf must accept for this row.
  const char* interfaceName;
  int kindCode;
  std::function<QORPCurve*(QORGeoFactory&, QORSurface*)> make;
  std::function<QORSurParam(double)> expected;
  // Expected limits right after creation. Rows keep start below end; the tests make the reversed
  // order themselves.
  double start, end;
  double length; // on the isometric support plane, NaN when not checked
};

// Found by gtest through argument-dependent lookup, so it must stay in the namespace of
// PCurveCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PCurveCase& c, std::ostream* os) { *os << c.name; }

QORPCircle* MakePCircle(QORGeoFactory& f, QORSurface* s) {
  return f.CreatePCircle(QORMathPoint2D(2, -1), 1.5, QORPI / 4, 1.5 * QORPI, s);
}
QORSurParam PCirclePoint(double t) {
  return QORSurParam(2 + 1.5 * std::cos(t), -1 + 1.5 * std::sin(t));
}

const PCurveCase kCases[] = {
    {"PLine", "QORPLineHRX", "QORPLine", QORKindPLine,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // From (1, 1) to (4, 5) is 5 units along (0.6, 0.8), so the parameter is the distance from
       // the first point and runs from 0 to 5.
       return f.CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), s);
     },
     [](double t) { return QORSurParam(1 + 0.6 * t, 1 + 0.8 * t); }, 0.0, 5.0, 5.0},
    {"PCircle", "QORPCircleHRX", "QORPCircle", QORKindPCircle,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* { return MakePCircle(f, s); }, PCirclePoint,
     QORPI / 4, 1.5 * QORPI, 1.5 * 1.25 * QORPI},
    {"PEllipseFirstRadiusSmaller", "QORPEllipseHRX", "QORPEllipse", QORKindPEllipse,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // The kernel's ellipse wants its larger radius first, while here the first is the smaller.
       // The row checks that the caller's order survives: t = 0 lies at 1 along the first
       // direction and t = pi / 2 at 2 along the second.
       return f.CreatePEllipse(kSlantAxis, 1.0, 2.0, 0.0, QORPI, s);
     },
     [](double t) { return OnAxis(kSlantAxis, std::cos(t), 2 * std::sin(t)); }, 0.0, QORPI, kNaN},
    {"PEllipseClockwise", "QORPEllipseHRX", "QORPEllipse", QORKindPEllipse,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // Clockwise axis: t = pi / 2 must give (0, -1) and not (0, 1). The limits start below zero,
       // at -1, and must come back as given.
       return f.CreatePEllipse(kClockwiseAxis, 2.0, 1.0, -1.0, 2.0, s);
     },
     [](double t) { return OnAxis(kClockwiseAxis, 2 * std::cos(t), std::sin(t)); }, -1.0, 2.0,
     kNaN},
    {"PNurbs", "QORPNurbsHRX", "QORPNurbs", QORKindPNurbs,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       const double knots[2] = {0, 1};
       const int mults[2] = {3, 3};
       // A single quadratic arc: u = 2t(1 - t) * 1 + t * t * 2 = 2t and v = 2t(1 - t) * 2 = 4t(1 -
       // t), so t = 0.5 gives (1, 1).
       const QORMathPoint2D poles[3] = {{0, 0}, {1, 2}, {2, 0}};
       return f.CreatePNurbs(QORKnotVector(2, false, 2, knots, mults), poles, nullptr, 3, s);
     },
     [](double t) { return QORSurParam(2 * t, 4 * t * (1 - t)); }, 0.0, 1.0, kNaN},
    {"PSplineThroughCollinearPoints", "QORPSplineHRX", "QORPSpline", QORKindPSpline,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // The spline's parameter is the chord length, here the square root of 2 per step. Through
       // evenly spaced points of a line the spline is that line at unit speed, which gives it a
       // simple exact expression and a known length.
       const QORMathPoint2D points[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
       return f.CreatePSpline(4, points, s);
     },
     [](double t) { return QORSurParam(t * std::sqrt(0.5), t * std::sqrt(0.5)); }, 0.0,
     3 * std::sqrt(2.0), 3 * std::sqrt(2.0)},
    {"PHyperbola", "QORPCurveEquationHRX", "QORPCurveEquation", QORKindPCurveEquation,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // The parameter is the hyperbolic angle: t = 0 lies at 1 along the first direction, which
       // with the centre at (1, 0) is (2, 0).
       return f.CreatePHyperbola(kHyperbolaAxis, 1.0, 2.0, -1.0, 1.5, s);
     },
     [](double t) { return OnAxis(kHyperbolaAxis, std::cosh(t), 2 * std::sinh(t)); }, -1.0, 1.5,
     kNaN},
    {"PParabola", "QORPCurveEquationHRX", "QORPCurveEquation", QORKindPCurveEquation,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // With the parameter 2 the abscissa is t * t / 4: t = 3 gives 2.25 along the first
       // direction and 3 along the second, which on this axis is (u, v) = (-2, 3.25).
       return f.CreatePParabola(kParabolaAxis, 2.0, -2.0, 3.0, s);
     },
     [](double t) { return OnAxis(kParabolaAxis, t * t / 4, t); }, -2.0, 3.0, kNaN},
    {"PCurveEquationOfAPCircle", "QORPCurveEquationHRX", "QORPCurveEquation", QORKindPCurveEquation,
     [](QORGeoFactory& f, QORSurface* s) -> QORPCurve* {
       // The copy owns its 2D curve: the source may go at once.
       QORPCircle* source = MakePCircle(f, s);
       QORPCurve* copy = f.CreatePCurveEquation(source, s);
       f.Remove(source);
       return copy;
     },
     PCirclePoint, QORPI / 4, 1.5 * QORPI, 1.5 * 1.25 * QORPI},
};

// Every typed view a p-curve may answer to. The identity test walks through all of them, so a new
// typed kind needs its name here as well as a row in kCases.
const char* const kTypedViews[] = {"QORPLine",  "QORPCircle", "QORPEllipse",
                                   "QORPNurbs", "QORPSpline", "QORPCurveEquation"};
} // namespace

class QORPCurveKindTest : public QORGeoContainerFixture<::testing::TestWithParam<PCurveCase>> {
protected:
  // Makes the plane before the p-curve, which needs it as support. A failed ASSERT here stops the
  // test body from running, so the bodies use both pointers without checking them again.
  void SetUp() override {
    _plane = _container->CreatePlane(kSupportPlane);
    ASSERT_NE(_plane, nullptr);
    _pcurve = GetParam().make(*_container, _plane);
    ASSERT_NE(_pcurve, nullptr);
  }
  QORSurface* _plane = nullptr;
  QORPCurve* _pcurve = nullptr;
};

TEST_P(QORPCurveKindTest, Identity_AnswersItsOwnTypedViewOnly) {
  const PCurveCase& c = GetParam();
  EXPECT_STREQ(_pcurve->IsA(), c.lateType);
  EXPECT_EQ(_pcurve->GetKindCode(), c.kindCode);
  EXPECT_TRUE(_pcurve->IsAKindOf("QORPCurve"));
  EXPECT_TRUE(_pcurve->IsAKindOf("QORCurve"));
  EXPECT_TRUE(_pcurve->IsPCurve());
  // Compares for equality in both directions: the row's own view must answer true and each of the
  // others false. The equation made from a p-circle must therefore not pass for a p-circle.
  for (const char* view : kTypedViews)
    EXPECT_EQ(_pcurve->IsAKindOf(view) != 0, std::string(view) == c.interfaceName) << view;
  EXPECT_EQ(_pcurve->GetSupport(), _plane);
  EXPECT_EQ(_pcurve->GetContainer(), _container.Ptr());
}

TEST_P(QORPCurveKindTest, Eval_UVAndPointMatchTheAnalyticCurve) {
  const PCurveCase& c = GetParam();
  QORCrvLimits limits = _pcurve->GetLimits();
  EXPECT_NEAR(limits.GetStart(), c.start, kTol);
  EXPECT_NEAR(limits.GetEnd(), c.end, kTol);
  // Taken from the curve and then given to the expected function, so both sides are evaluated at
  // the same value.
  const double middle = _pcurve->InterpolateParam(0.5).GetParam();
  for (double t : {c.start, middle, c.end}) {
    EXPECT_TRUE(Near(_pcurve->EvalSurParam(t), c.expected(t), kTol)) << t;
    EXPECT_TRUE(Near(_pcurve->EvalPoint(t), OnSupport(c.expected(t)), kTol)) << t;
  }
  EXPECT_TRUE(Near(_pcurve->GetStartSurParam(), c.expected(c.start), kTol));
  EXPECT_TRUE(Near(_pcurve->GetEndSurParam(), c.expected(c.end), kTol));
  // Low and high follow the order of the parameter, while start and end follow the sense of the
  // curve. With the limits as created the two pairs coincide.
  EXPECT_TRUE(Near(_pcurve->GetLowSurParam(), c.expected(std::min(c.start, c.end)), kTol));
  EXPECT_TRUE(Near(_pcurve->GetHighSurParam(), c.expected(std::max(c.start, c.end)), kTol));
  EXPECT_TRUE(Near(_pcurve->GetStartPoint(), OnSupport(c.expected(c.start)), kTol));
  EXPECT_TRUE(Near(_pcurve->GetEndPoint(), OnSupport(c.expected(c.end)), kTol));
  EXPECT_FALSE(_pcurve->IsClosed());
  // The 3D tangent is the analytic difference quotient.
  const double h = 1e-6;
  // A central difference of the expected points, with an error of order h squared plus rounding.
  // The bound below grows with the size of the tangent, so fast curves such as the hyperbola are
  // not held to an absolute 1e-6.
  QORMathVector quotient =
      (OnSupport(c.expected(middle + h)) - OnSupport(c.expected(middle - h))) / (2 * h);
  EXPECT_LE((_pcurve->EvalFirstDeriv(middle) - quotient).Norm(), 1e-6 * (1 + quotient.Norm()));
}

TEST_P(QORPCurveKindTest, Limits_SetReadBackReversedAndLength) {
  const PCurveCase& c = GetParam();
  // Rows without a simple length carry NaN and skip this comparison; their length is still used
  // further down, where forward and reversed are compared.
  if (!std::isnan(c.length)) {
    EXPECT_NEAR(_pcurve->GetLength(), c.length, 1e-7 * c.length);
  }
  // 20% and 70% of the range: for the p-line, 1 and 3.5. Both lie inside the original limits and
  // neither is an end, so the limits really change.
  const double a = c.start + 0.2 * (c.end - c.start), b = c.start + 0.7 * (c.end - c.start);
  ASSERT_TRUE(_pcurve->SetLimits(QORCrvLimits(a, b)));
  EXPECT_DOUBLE_EQ(_pcurve->GetLimits().GetStart(), a);
  EXPECT_DOUBLE_EQ(_pcurve->GetLimits().GetEnd(), b);
  EXPECT_TRUE(Near(_pcurve->GetStartSurParam(), c.expected(a), kTol));
  const double forward = _pcurve->GetLength();
  // Start above end is accepted and means the curve is run backwards: start and end points change
  // places, the parametrisation stays as it was, and the length remains positive.
  ASSERT_TRUE(_pcurve->SetLimits(QORCrvLimits(b, a)));
  EXPECT_EQ(_pcurve->GetLimits().GetState(), QORCrvLimits::kStateReversed);
  EXPECT_TRUE(Near(_pcurve->GetStartSurParam(), c.expected(b), kTol));
  EXPECT_TRUE(Near(_pcurve->GetEndPoint(), OnSupport(c.expected(a)), kTol));
  EXPECT_NEAR(_pcurve->GetLength(), forward, 1e-9 * forward);
  // A NaN bound is refused with false, not stored.
  EXPECT_FALSE(_pcurve->SetLimits(QORCrvLimits(kNaN, b)));
}

TEST_P(QORPCurveKindTest, UVBox_HoldsTheCurveTightly) {
  const PCurveCase& c = GetParam();
  QORSurLimits box = _pcurve->GetUVBox();
  ASSERT_FALSE(box.IsEmpty());
  // Starts empty, so the first AddInside sets the box and the later ones widen it.
  QORSurLimits sampled;
  const int samples = 4000;
  for (int i = 0; i <= samples; ++i)
    sampled.AddInside(c.expected(c.start + (c.end - c.start) * i / samples));
  // Holding the samples shows that the box is large enough; the next check shows that it is not
  // too large. Samples fall slightly short of a true extremum: on the p-circle the step is about
  // 1e-3, so the gap is below 1.5 * 0.0005 * 0.0005 / 2, or about 2e-7, well within 1e-5.
  EXPECT_TRUE(box.IsContaining(sampled, 1e-9));
  EXPECT_TRUE(sampled.IsContaining(box, 1e-5));
  // Reversed limits give the same box.
  QORSurLimits reversed = _pcurve->GetUVBox(QORCrvLimits(c.end, c.start));
  EXPECT_TRUE(reversed.IsContaining(box, 1e-12));
  EXPECT_TRUE(box.IsContaining(reversed, 1e-12));
  // Empty limits select no piece of the curve and so give an empty box, not the box of the whole
  // curve.
  EXPECT_TRUE(_pcurve->GetUVBox(QORCrvLimits()).IsEmpty());
}

TEST_P(QORPCurveKindTest, Support_IsHeldAndTheCurveReleasedOnRemoval) {
  std::vector<QORIHRXObject*> used;
  _pcurve->CollectUsedObjects(used);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0], _plane);
  // Persistence must reach the support as well, since the p-curve cannot be evaluated without it.
  _container->SetPersistent(_pcurve);
  EXPECT_TRUE(_plane->IsPersistent());

  // Later counts are compared with this one, so it is read while the container still has both
  // objects.
  const long alive = QORBaseUnknown::LiveObjectCount();
  // The container lets the support go; the p-curve keeps it and still evaluates.
  ASSERT_TRUE(_container->Remove(_plane));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive);
  EXPECT_TRUE(
      Near(_pcurve->GetStartPoint(), OnSupport(GetParam().expected(GetParam().start)), kTol));
  {
    // A handle taken before the removal keeps the p-curve alive after the container has let it go;
    // the inner braces decide when that last reference ends.
    QORPCurve_var held(_pcurve);
    ASSERT_TRUE(_container->Remove(_pcurve));
    EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive);
  }
  // The last handle took the p-curve and its support with it.
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive - 2);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, QORPCurveKindTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PCurveCase>& info) {
                           // gtest builds the test name from this, so each row's name must be
                           // unique and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

class QORPCurveTest : public QORGeoContainerFixture<> {
protected:
  // Each call makes a new plane in the container. A test that compares supports or counts roots
  // must keep the pointer it got.
  QORSurface* Plane() { return _container->CreatePlane(kSupportPlane); }
  // Radius 2 about Z through (0, 0, 1): u = 2 angle in [0, 4 pi], v in [0, 10].
  QORSurface* Cylinder() {
    QORMathAxis axis(QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                     QORMathVector(0, 0, 1));
    return _container->CreateCylinder(axis, 2.0, 0.0, 10.0, 0.0, QOR2PI);
  }
  // The angle is u / 2 because u is an arc length on radius 2: u = 2 pi is half a turn and gives
  // (-2, 0, 1 + v).
  static QORMathPoint OnCylinder(double u, double v) {
    return QORMathPoint(2 * std::cos(u / 2), 2 * std::sin(u / 2), 1 + v);
  }
};

TEST_F(QORPCurveTest, OnCylinder_PointsAndLengthsFollowTheArcLengthU) {
  QORSurface* cylinder = Cylinder();
  ASSERT_NE(cylinder, nullptr);
  // Around the axis at height 3: u runs over half a turn, an arc length of 2 pi.
  QORPLine* around = _container->CreatePLine(QORSurParam(0, 3), QORSurParam(QOR2PI, 3), cylinder);
  // A helix-like p-line: u and v both grow.
  QORPLine* slant = _container->CreatePLine(QORSurParam(1, 0), QORSurParam(4, 4), cylinder);
  ASSERT_NE(around, nullptr);
  ASSERT_NE(slant, nullptr);
  // This p-line starts at u = 0 and runs along u, so its parameter is u itself: pi is a quarter
  // turn, at (0, 2, 4).
  EXPECT_TRUE(Near(around->EvalPoint(QORPI), OnCylinder(QORPI, 3), kTol));
  EXPECT_TRUE(Near(around->GetEndPoint(), QORMathPoint(-2, 0, 4), kTol));
  EXPECT_NEAR(around->GetLength(), QOR2PI, 1e-7);
  // Unrolled, the cylinder is isometric to its (u, v): the slant is as long in 3D as in (u, v).
  EXPECT_NEAR(slant->GetLength(), 5.0, 1e-7);
  // The direction is (3, 4) / 5, so 2.5 along it adds 1.5 to u and 2 to v.
  EXPECT_TRUE(Near(slant->EvalPoint(2.5), OnCylinder(1 + 1.5, 2), kTol));
  // The trace in the kernel's (u, v) scales u by 1 / r.
  Handle(Geom2d_Curve) trace = QORKernelTraceOf(slant);
  ASSERT_FALSE(trace.IsNull());
  // The kernel's cylinder takes the angle as its u: the start at u = 1 becomes 1 / 2 = 0.5, while
  // v is left unscaled.
  gp_Pnt2d first = trace->Value(trace->FirstParameter());
  EXPECT_NEAR(first.X(), 0.5, kTol);
  EXPECT_NEAR(first.Y(), 0.0, kTol);

  // A full p-circle on the cylinder is closed in 3D; its 3D derivative matches the quotient.
  QORPCircle* circle = _container->CreatePCircle(QORMathPoint2D(3, 5), 1.0, 0.0, QOR2PI, cylinder);
  ASSERT_NE(circle, nullptr);
  // The circle closes without going round the axis: its u stays between 2 and 4. By the same
  // isometry its length in space is that of a unit circle, 2 pi.
  EXPECT_TRUE(circle->IsClosed());
  const double h = 1e-6, t = 1.0;
  QORMathVector quotient = (circle->EvalPoint(t + h) - circle->EvalPoint(t - h)) / (2 * h);
  EXPECT_LE((circle->EvalFirstDeriv(t) - quotient).Norm(), 1e-6);
  EXPECT_NEAR(circle->GetLength(), QOR2PI, 1e-7);

  // u = pi on radius 2 is the angle pi / 2, so the point lies on the y direction at height 1 + 2.
  QORPointOnSurface* point = _container->CreatePointOnSurface(cylinder, QORSurParam(QORPI, 2));
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(Near(point->GetPoint(), QORMathPoint(0, 2, 3), kTol));
}

TEST_F(QORPCurveTest, PointOnSurface_IsTheSurfacePointAndHoldsTheSurface) {
  QORSurface* plane = Plane();
  QORPointOnSurface* point = _container->CreatePointOnSurface(plane, QORSurParam(2, -1));
  ASSERT_NE(point, nullptr);
  EXPECT_STREQ(point->IsA(), "QORPointOnSurfaceHRX");
  EXPECT_EQ(point->GetKindCode(), QORKindPointOnSurface);
  // The point keeps the very surface it was given, not a copy, and reports it as its one used
  // object below.
  EXPECT_EQ(point->GetSurface(), plane);
  EXPECT_EQ(point->GetSurParam(), QORSurParam(2, -1));
  EXPECT_TRUE(Near(point->GetPoint(), QORMathPoint(1, 4, 2), kTol));
  EXPECT_NEAR(point->GetZ(), 2.0, kTol);
  std::vector<QORIHRXObject*> used;
  point->CollectUsedObjects(used);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0], plane);

  // A surface is accepted as support only from the container that makes the point, so one from a
  // second factory must be refused, just like a null one or a parameter that is not finite.
  QORGeoFactory other;
  QORSurface* foreign = other.CreatePlane(QORMathPlane());
  EXPECT_EQ(_container->CreatePointOnSurface(nullptr, QORSurParam()), nullptr);
  EXPECT_EQ(_container->CreatePointOnSurface(foreign, QORSurParam()), nullptr);
  EXPECT_EQ(_container->CreatePointOnSurface(plane, QORSurParam(kNaN, 0)), nullptr);
  EXPECT_EQ(_container->CreatePointOnSurface(plane, QORSurParam(0, INFINITY)), nullptr);
}

TEST_F(QORPCurveTest, PLine_ExchangingThePointsReversesIt) {
  QORPLine* line = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), Plane());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetOrigin(), QORSurParam(1, 1));
  // (3, 4) comes back normalised, as (0.6, 0.8).
  EXPECT_NEAR(line->GetDirection().GetX(), 0.6, kTol);
  QORSurParam start, end;
  line->GetPoints(start, end);
  // Copied before SetPoints, because the line is changed in place and its old start is needed to
  // compare with the new end.
  const QORMathPoint startPoint = line->GetStartPoint();
  ASSERT_TRUE(line->SetPoints(end, start));
  QORSurParam newStart, newEnd;
  line->GetPoints(newStart, newEnd);
  EXPECT_TRUE(Near(newStart, QORSurParam(4, 5), kTol));
  EXPECT_TRUE(Near(newEnd, QORSurParam(1, 1), kTol));
  EXPECT_TRUE(Near(line->GetEndPoint(), startPoint, kTol));
  // Points 0.0005 apart count as one point and give no direction. This refusal and the NaN one
  // must leave the line as it was, which the last check confirms.
  EXPECT_FALSE(line->SetPoints(QORSurParam(1, 1), QORSurParam(1, 1.0005)));
  EXPECT_FALSE(line->SetPoints(QORSurParam(kNaN, 1), QORSurParam(1, 2)));
  EXPECT_TRUE(Near(line->GetStartSurParam(), QORSurParam(4, 5), kTol));
}

TEST_F(QORPCurveTest, Accessors_OfTheTypedKinds) {
  QORSurface* plane = Plane();
  QORPCircle* circle = _container->CreatePCircle(QORMathPoint2D(2, -1), 1.5, 0.5, 2.5, plane);
  ASSERT_NE(circle, nullptr);
  EXPECT_DOUBLE_EQ(circle->GetRadius(), 1.5);
  EXPECT_EQ(circle->GetCenter(), QORSurParam(2, -1));
  EXPECT_DOUBLE_EQ(circle->GetStartAngle(), 0.5);
  EXPECT_DOUBLE_EQ(circle->GetEndAngle(), 2.5);

  QORPEllipse* ellipse = _container->CreatePEllipse(kSlantAxis, 1.0, 2.0, 0.0, 1.0, plane);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_DOUBLE_EQ(ellipse->GetFirstRadius(), 1.0);
  EXPECT_DOUBLE_EQ(ellipse->GetSecondRadius(), 2.0);
  EXPECT_EQ(ellipse->GetCenter(), QORSurParam(0.5, -1));
  QORMathAxis2D axis = ellipse->GetAxis();
  // The axis was given with (1, 1) and (-1, 1) and is read back with unit directions, hence plus
  // and minus the square root of 0.5.
  EXPECT_NEAR(axis.GetFirstDirection().GetX(), std::sqrt(0.5), kTol);
  EXPECT_NEAR(axis.GetSecondDirection().GetX(), -std::sqrt(0.5), kTol);
  // The largest limits are those of the whole ellipse, one full turn, whatever piece the p-curve
  // was trimmed to; here it runs from 0 to 1.
  EXPECT_DOUBLE_EQ(ellipse->GetMaxLimits().GetHighParam(), QOR2PI);

  // Clamped quadratic with one inner knot: 3 + 1 + 3 - 2 - 1 = 4 poles and two arcs.
  const double knots[3] = {0, 1, 2};
  const int mults[3] = {3, 1, 3};
  const QORMathPoint2D poles[4] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  const double weights[4] = {1, 2, 2, 1};
  QORPNurbs* nurbs =
      _container->CreatePNurbs(QORKnotVector(2, false, 3, knots, mults), poles, weights, 4, plane);
  ASSERT_NE(nurbs, nullptr);
  EXPECT_TRUE(nurbs->IsRational());
  EXPECT_EQ(nurbs->GetDegree(), 2);
  EXPECT_EQ(nurbs->GetNumberOfControlPoints(), 4);
  // Poles and weights are numbered from 1: pole 3 is poles[2] and weight 2 is weights[1]. Index 5
  // is beyond the four weights and gives NaN.
  EXPECT_EQ(nurbs->GetControlPoint(3), QORMathPoint2D(2, 1));
  EXPECT_DOUBLE_EQ(nurbs->GetWeight(2), 2.0);
  EXPECT_TRUE(std::isnan(nurbs->GetWeight(5)));
  EXPECT_EQ(nurbs->GetKnotVector().GetKnotMultiplicity(2), 1);
  EXPECT_EQ(nurbs->GetNumberOfArcs(), 2);
  EXPECT_TRUE(Near(nurbs->GetEndSurParam(), QORSurParam(3, 0), kTol));

  const QORMathPoint2D points[5] = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}};
  QORPSpline* spline = _container->CreatePSpline(5, points, plane);
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->GetNumberOfPoints(), 5);
  EXPECT_EQ(spline->GetPoint(3), QORMathPoint2D(3, 3));
  // The spline's end parameter is the sum of the distances between neighbouring points. Each of
  // the four steps is the square root of 5, so the sum is about 8.944.
  double chord = 0;
  for (int i = 1; i < 5; ++i)
    chord += points[i].DistanceTo(points[i - 1]);
  EXPECT_NEAR(spline->GetLimits().GetEnd(), chord, 1e-12);
  // The parameter at a given point is the chord length up to it, so the second point is reached
  // after the first step.
  EXPECT_TRUE(Near(spline->EvalSurParam(points[0].DistanceTo(points[1])), QORSurParam(1, 2), kTol));
  // The conversion makes a new p-curve on the same support with the same poles and the same
  // parameter, so the two can be compared at equal t to rounding.
  QORPNurbs* converted = spline->ConvertToPNurbs();
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->GetSupport(), plane);
  EXPECT_EQ(converted->GetNumberOfControlPoints(), spline->GetNumberOfControlPoints());
  for (double t = 0; t <= chord; t += chord / 13)
    EXPECT_TRUE(Near(converted->EvalSurParam(t), spline->EvalSurParam(t), 1e-12)) << t;
}

TEST_F(QORPCurveTest, PCurveEquation_CopiesATraceOntoAnotherSupport) {
  QORSurface* plane = Plane();
  // A default plane sends (u, v) to (u, v, 0), so the 3D points of the copy can be written
  // straight from the source's parameters.
  QORSurface* other = _container->CreatePlane(QORMathPlane());
  QORPNurbs* source = nullptr;
  {
    const double knots[2] = {0, 1};
    const int mults[2] = {3, 3};
    const QORMathPoint2D poles[3] = {{0, 0}, {1, 2}, {2, 0}};
    source = _container->CreatePNurbs(QORKnotVector(2, false, 2, knots, mults), poles, nullptr, 3,
                                      plane);
  }
  ASSERT_NE(source, nullptr);
  // Trimmed before the copy is made, to show that the copy takes the current limits and not the
  // full knot range from 0 to 1.
  ASSERT_TRUE(source->SetLimits(QORCrvLimits(0.2, 0.9)));
  QORPCurveEquation* copy = _container->CreatePCurveEquation(source, other);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsAKindOf("QORPNurbs"));
  EXPECT_EQ(copy->GetSupport(), other);
  EXPECT_DOUBLE_EQ(copy->GetLimits().GetStart(), 0.2);
  for (double t : {0.2, 0.5, 0.9}) {
    // A tolerance of 0: the copy carries the same 2D curve, so its values must be identical and
    // not merely close. The points in space differ, as they follow the new support.
    EXPECT_TRUE(Near(copy->EvalSurParam(t), source->EvalSurParam(t), 0)) << t;
    QORSurParam uv = source->EvalSurParam(t);
    EXPECT_TRUE(Near(copy->EvalPoint(t), QORMathPoint(uv.GetParamU(), uv.GetParamV(), 0), kTol));
  }
  EXPECT_EQ(_container->CreatePCurveEquation(nullptr, other), nullptr);
}

TEST_F(QORPCurveTest, BadInput_GivesNull) {
  QORSurface* plane = Plane();
  QORGeoFactory other;
  QORSurface* foreign = other.CreatePlane(QORMathPlane());
  const double knots[2] = {0, 1};
  const int mults[2] = {3, 3};
  // A quadratic on one span needs 3 + 3 - 2 - 1 = 3 poles, which is why a count of 2 is refused
  // below although the array holds three.
  const QORKnotVector quadratic(2, false, 2, knots, mults);
  const QORMathPoint2D poles[3] = {{0, 0}, {1, 2}, {2, 0}};
  const QORMathPoint2D nanPoles[3] = {{0, 0}, {kNaN, 2}, {2, 0}};
  // The second direction is parallel to the first, so the two span no plane.
  const QORMathAxis2D flat(QORMathPoint2D(), QORMathVector2D(1, 0), QORMathVector2D(2, 0));
  const QORMathAxis2D nanAxis(QORMathPoint2D(kNaN, 0), QORMathVector2D(1, 0));
  // Two points so close that they count as a repeated point, at the same 0.0005 spacing as the
  // p-line case below.
  const QORMathPoint2D twoPoints[2] = {{0, 0}, {0.0005, 0}};
  struct Case {
    const char* name;
    std::function<QORPCurve*()> make;
  };
  // Each row spoils one input and leaves the others good, so that a refusal can be put down to
  // that input. For instance, 7 exceeds a turn of about 6.283, and cosh(20) is about 2.4e8, which
  // takes the hyperbola past the model size.
  const Case cases[] = {
      {"p-line without support",
       [&] { return _container->CreatePLine(QORSurParam(0, 0), QORSurParam(1, 0), nullptr); }},
      {"p-line on another container's surface",
       [&] { return _container->CreatePLine(QORSurParam(0, 0), QORSurParam(1, 0), foreign); }},
      {"p-line of one point",
       [&] { return _container->CreatePLine(QORSurParam(0, 0), QORSurParam(0, 0.0005), plane); }},
      {"p-line NaN",
       [&] { return _container->CreatePLine(QORSurParam(kNaN, 0), QORSurParam(1, 0), plane); }},
      {"p-circle zero radius",
       [&] { return _container->CreatePCircle(QORMathPoint2D(), 0.0, 0, 1, plane); }},
      {"p-circle NaN radius",
       [&] { return _container->CreatePCircle(QORMathPoint2D(), kNaN, 0, 1, plane); }},
      {"p-circle NaN centre",
       [&] { return _container->CreatePCircle(QORMathPoint2D(kNaN, 0), 1, 0, 1, plane); }},
      {"p-circle equal angles",
       [&] { return _container->CreatePCircle(QORMathPoint2D(), 1, 1, 1, plane); }},
      {"p-circle beyond a turn",
       [&] { return _container->CreatePCircle(QORMathPoint2D(), 1, 0, 7, plane); }},
      {"p-ellipse degenerate axis",
       [&] { return _container->CreatePEllipse(flat, 1, 2, 0, 1, plane); }},
      {"p-ellipse NaN axis",
       [&] { return _container->CreatePEllipse(nanAxis, 1, 2, 0, 1, plane); }},
      {"p-ellipse zero radius",
       [&] { return _container->CreatePEllipse(kSlantAxis, 1, 0, 0, 1, plane); }},
      {"p-NURBS too few poles",
       [&] { return _container->CreatePNurbs(quadratic, poles, nullptr, 2, plane); }},
      {"p-NURBS NaN pole",
       [&] { return _container->CreatePNurbs(quadratic, nanPoles, nullptr, 3, plane); }},
      {"p-NURBS without support",
       [&] { return _container->CreatePNurbs(quadratic, poles, nullptr, 3, nullptr); }},
      {"p-spline one point", [&] { return _container->CreatePSpline(1, poles, plane); }},
      {"p-spline repeated point", [&] { return _container->CreatePSpline(2, twoPoints, plane); }},
      {"p-spline null points", [&] { return _container->CreatePSpline(3, nullptr, plane); }},
      {"p-hyperbola zero radius",
       [&] { return _container->CreatePHyperbola(kHyperbolaAxis, 0, 1, 0, 1, plane); }},
      {"p-hyperbola equal limits",
       [&] { return _container->CreatePHyperbola(kHyperbolaAxis, 1, 1, 1, 1, plane); }},
      {"p-hyperbola beyond the model size",
       [&] { return _container->CreatePHyperbola(kHyperbolaAxis, 1, 1, 0, 20, plane); }},
      {"p-hyperbola NaN limit",
       [&] { return _container->CreatePHyperbola(kHyperbolaAxis, 1, 1, kNaN, 1, plane); }},
      {"p-parabola negative parameter",
       [&] { return _container->CreatePParabola(kParabolaAxis, -1, 0, 1, plane); }},
      {"p-parabola beyond the model size",
       [&] { return _container->CreatePParabola(kParabolaAxis, 1, 0, 2e5, plane); }},
      {"p-parabola degenerate axis",
       [&] { return _container->CreatePParabola(flat, 1, 0, 1, plane); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.make(), nullptr) << c.name;
  // The one root is the plane made at the top: no refused creation left anything in the container,
  // and the foreign plane belongs to the other factory.
  EXPECT_EQ(_container->GetRootCount(), 1);
}

// A p-curve made by its class record (as a loader does) has no 2D curve and no support.
TEST_F(QORPCurveTest, WithoutGeometry_AnswersNaNEmptyOrFalse) {
  // Listed by hand, one entry for each typed p-curve class; a new class has to be added here to be
  // covered.
  QORBaseUnknown* (*const creators[])() = {
      &QORPLineHRX::CreateItself,    &QORPCircleHRX::CreateItself,
      &QORPEllipseHRX::CreateItself, &QORPNurbsHRX::CreateItself,
      &QORPSplineHRX::CreateItself,  &QORPCurveEquationHRX::CreateItself};
  for (auto create : creators) {
    // Adopt takes over the newly created object, so it is released at the end of each pass without
    // any container. The downcast holds because every creator in the list makes a p-curve.
    QORPCurve_var curve = QORPCurve_var::Adopt(static_cast<QORPCurve*>(create()));
    ASSERT_TRUE(curve);
    // Adds the class name to any failure below, since the loop runs the same checks for all the
    // classes.
    SCOPED_TRACE(curve->IsA());
    EXPECT_EQ(curve->GetSupport(), nullptr);
    EXPECT_TRUE(std::isnan(curve->EvalSurParam(0.5).GetParamU()));
    EXPECT_TRUE(std::isnan(curve->EvalPoint(0.5).GetX()));
    EXPECT_TRUE(std::isnan(curve->EvalFirstDeriv(0.5).GetX()));
    EXPECT_TRUE(curve->GetUVBox().IsEmpty());
    EXPECT_TRUE(curve->GetMaxLimits().IsEmpty());
    // With no geometry the length is NaN and not 0, so it cannot be mistaken for that of a
    // degenerate curve.
    EXPECT_TRUE(std::isnan(curve->GetLength()));
    EXPECT_FALSE(curve->IsClosed());
    EXPECT_TRUE(QORKernelTraceOf(curve).IsNull());
  }
}

TEST_F(QORPCurveTest, SetSupport_TakesOnlyASurfaceOfTheSameParametrisation) {
  QORSurface* plane = Plane();
  ASSERT_NE(plane, nullptr);
  QORPLine* line = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), plane);
  ASSERT_NE(line, nullptr);
  const QORMathPoint start = line->GetStartPoint();

  // Refused: nothing changes.
  QORSurface* moved = _container->CreatePlane(
      QORMathPlane(QORMathPoint(1, 2, 3.5), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)));
  // The same plane in space with u and v exchanged: the p-line would be drawn elsewhere. The plane
  // before it is shifted by 0.5 along v, which has the same effect, so being coplanar is not
  // enough.
  QORSurface* turned = _container->CreatePlane(
      QORMathPlane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1), QORMathVector(0, 1, 0)));
  QORGeoFactory_var other = QORGeoFactory_var::Adopt(new QORGeoFactory);
  // Equal to the support in every number but owned by another container, which is reason enough to
  // refuse it.
  QORSurface* elsewhere = other->CreatePlane(kSupportPlane);
  // The cast gives the null entry the same type as the others, without which the type of the
  // braced list could not be deduced.
  for (QORSurface* refused :
       {static_cast<QORSurface*>(nullptr), moved, turned, Cylinder(), elsewhere}) {
    EXPECT_FALSE(line->SetSupport(refused));
    EXPECT_EQ(line->GetSupport(), plane);
  }

  // The same plane made again is a clone of the support: the p-curve moves onto it, draws the
  // same points, and holds it (the old support may go).
  QOR_var<QORSurface> same(_container->CreatePlane(kSupportPlane));
  // Equal geometry and equal parametrisation in the same container: accepted, although it is a
  // different object.
  ASSERT_TRUE(line->SetSupport(same.Ptr()));
  EXPECT_EQ(line->GetSupport(), same.Ptr());
  EXPECT_TRUE(Near(line->GetStartPoint(), start));
  // The p-curve has let go of this plane by now, so the pointer is not used after this line.
  _container->Remove(plane);
  _container->Remove(same.Ptr());
  EXPECT_TRUE(Near(line->GetStartPoint(), start)) << "the p-curve holds its new support";
}

// On a plane whose (u, v) are its lengths every kind the modeler has in space maps exactly, with
// the p-curve's own parameter; the equation kinds have no such curve.
TEST_P(QORPCurveKindTest, SpaceCurve_OnAPlaneTheExactImageOfTheSameParameter) {
  const int kind = GetParam().kindCode;
  const int expected = kind == QORKindPLine                              ? QORKindLine
                       : kind == QORKindPCircle                          ? QORKindCircle
                       : kind == QORKindPEllipse                         ? QORKindEllipse
                       : kind == QORKindPNurbs || kind == QORKindPSpline ? QORKindNurbsCurve
                       // an equation carrying a circle's trace is a circle
                       : std::string(GetParam().name) == "PCurveEquationOfAPCircle" ? QORKindCircle
                                                                                    : 0;
  // Read before the creation, so that the test can tell a refusal, which adds nothing, from a
  // success, which adds exactly one curve.
  const int roots = _container->GetRootCount();
  QORCurve* space = _pcurve->CreateSpaceCurve(_container.Ptr());
  // Reached by the hyperbola and the parabola: no curve is made, and none is left behind in the
  // container.
  if (expected == 0) {
    EXPECT_EQ(space, nullptr);
    EXPECT_EQ(_container->GetRootCount(), roots);
    return;
  }
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetKindCode(), expected);
  EXPECT_EQ(_container->GetRootCount(), roots + 1);
  const QORCrvLimits limits = _pcurve->GetLimits();
  EXPECT_NEAR(space->GetLimits().GetStart(), limits.GetStart(), kTol);
  EXPECT_NEAR(space->GetLimits().GetEnd(), limits.GetEnd(), kTol);
  for (int i = 0; i <= 8; ++i) {
    const double t = limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * i / 8;
    // Compares points at equal parameters, which is stricter than lying on the same curve: a space
    // curve with the right shape but another speed or sense would fail.
    EXPECT_LT(space->EvalPoint(t).DistanceTo(_pcurve->EvalPoint(t)), kTol) << t;
  }
  EXPECT_EQ(_pcurve->CreateSpaceCurve(nullptr), nullptr);
}

TEST_F(QORPCurveTest, SpaceCurve_IsoLinesGiveTheSurfaceParameterLines) {
  QORSurface* cylinder = Cylinder();
  ASSERT_NE(cylinder, nullptr);
  // Along u at v = 3: a circle arc over the p-line's piece, in either sense.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "forward");
    QORSurParam a(1, 3), b(5, 3);
    // The exchange makes the p-line run from u = 5 to u = 1; the space curve must start where the
    // p-line starts, so its sense is checked and not just its shape.
    if (reversed)
      std::swap(a, b);
    QORPLine* along = _container->CreatePLine(a, b, cylinder);
    QORCurve* arc = along->CreateSpaceCurve(_container.Ptr());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetKindCode(), QORKindCircle);
    EXPECT_LT(arc->GetStartPoint().DistanceTo(OnCylinder(a.GetParamU(), 3)), 1e-9);
    EXPECT_LT(arc->GetEndPoint().DistanceTo(OnCylinder(b.GetParamU(), 3)), 1e-9);
    // u is an arc length, so the piece from 1 to 5 is 4 long whichever way it is run: on radius 2
    // that is an angle of 2.
    EXPECT_NEAR(arc->GetLength(), 4.0, 1e-9);
  }
  // Along v: a line segment.
  QORPLine* rising = _container->CreatePLine(QORSurParam(2, 1), QORSurParam(2, 7), cylinder);
  QORCurve* line = rising->CreateSpaceCurve(_container.Ptr());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetKindCode(), QORKindLine);
  EXPECT_LT(line->GetStartPoint().DistanceTo(OnCylinder(2, 1)), 1e-9);
  EXPECT_LT(line->GetEndPoint().DistanceTo(OnCylinder(2, 7)), 1e-9);
  // An oblique p-line has no exact curve in space.
  const int roots = _container->GetRootCount();
  QORPLine* oblique = _container->CreatePLine(QORSurParam(0, 0), QORSurParam(3, 4), cylinder);
  EXPECT_EQ(oblique->CreateSpaceCurve(_container.Ptr()), nullptr);
  // The count was taken before the oblique p-line was made, so the one extra root is that p-line
  // and the failed space curve added none.
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "only the p-line";
}

// On a tabulated cylinder the parameter line at v = 0 is the directrix itself: its copy keeps its
// kind, even an edge curve. The modeler makes tabulated cylinders on plain curves only; a loaded
// one may hold an edge curve, which the fixture puts in place of the equal polyline it was made on.
TEST_F(QORPCurveTest, SpaceCurve_TabulatedCylinderDirectrixCopiedWithItsKind) {
  // An L in the plane z = 0: 4 units along x, then 3 along y, 7 in all. The second line starts
  // where the first ends, so the two can be joined into one edge curve.
  QORCurve* first = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  QORCurve* second = _container->CreateLine(QORMathPoint(4, 0, 0), QORMathPoint(4, 3, 0));
  QORCurve* components[] = {first, second};
  const QORCrvLimits pieces[] = {first->GetLimits(), second->GetLimits()};
  const int senses[] = {1, 1};
  QOREdgeCurve* directrix = _container->CreateEdgeCurve(2, components, pieces, senses);
  ASSERT_NE(directrix, nullptr);
  // The knots are the lengths run so far, 0, 4 and 4 + 3 = 7, so the degree 1 curve has the same
  // points at the same parameters as the edge curve. That equality is what lets one stand in for
  // the other. Its poles number 2 + 1 + 2 - 1 - 1 = 3.
  const double knots[] = {0, 4, 7};
  const int multiplicities[] = {2, 1, 2};
  const QORMathPoint corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
  QORCurve* polyline = _container->CreateNurbsCurve(
      QORKnotVector(1, false, 3, knots, multiplicities), corners, nullptr, 3);
  QORTabulatedCylinder* tabulated =
      _container->CreateTabulatedCylinder(polyline, QORMathVector(0, 0, 1), 0.0, 5.0);
  ASSERT_NE(tabulated, nullptr);
  // Replaces the stored directrix in the kernel record and leaves the surface itself alone; this
  // is consistent only because both curves agree in shape and parameter. The check below makes
  // sure that the surface now reports the edge curve.
  QORKernelOf(static_cast<QORSurface*>(tabulated))->curve1 = directrix;
  ASSERT_EQ(tabulated->GetDirectrix(), directrix);

  // From u = 1 on the first segment to u = 6 on the second, so the copy has to cross the corner at
  // 4 and is cut at both ends.
  QORPLine* onDirectrix = _container->CreatePLine(QORSurParam(1, 0), QORSurParam(6, 0), tabulated);
  ASSERT_NE(onDirectrix, nullptr);
  QORCurve* copy = onDirectrix->CreateSpaceCurve(_container.Ptr());
  ASSERT_NE(copy, nullptr);
  // A new curve is needed, since the copy is trimmed to 1 to 6 and the directrix is still in use
  // by the surface.
  EXPECT_NE(copy, directrix);
  EXPECT_EQ(copy->GetKindCode(), QORKindEdgeCurve);
  EXPECT_LT(copy->GetStartPoint().DistanceTo(QORMathPoint(1, 0, 0)), 1e-9);
  // u = 6 is 2 past the corner at 4, hence (4, 2, 0).
  EXPECT_LT(copy->GetEndPoint().DistanceTo(QORMathPoint(4, 2, 0)), 1e-9);
  // Its range still ends at 4 + 3 = 7, so the trimming touched the copy and not the original.
  EXPECT_NEAR(directrix->GetLimits().GetEnd(), 7.0, 1e-9) << "the directrix is left alone";

  // Off v = 0 the parameter line is the surface's own.
  QORPLine* above = _container->CreatePLine(QORSurParam(1, 2), QORSurParam(6, 2), tabulated);
  QORCurve* iso = above->CreateSpaceCurve(_container.Ptr());
  ASSERT_NE(iso, nullptr);
  // Away from v = 0 there is no directrix to copy, so the kind of the edge curve is not carried
  // over. The end is the same corner piece raised by v = 2 along z, at (4, 2, 2).
  EXPECT_NE(iso->GetKindCode(), QORKindEdgeCurve);
  EXPECT_LT(iso->GetEndPoint().DistanceTo(QORMathPoint(4, 2, 2)), 1e-6);
}
