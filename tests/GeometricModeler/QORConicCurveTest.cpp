// Circles and ellipses: the angle convention in a plane, the radii along their directions, and
// the refusals (null for a full conic, a raised error 131080 for an arc).
#include "QORCircle.h"
#include "QOREllipse.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
constexpr double kTol = 1e-12;
const double kNaN = std::nan("");

// The message identifier and text of the error the call raised; 0 and "" when it returned.
struct Raised {
  unsigned int id = 0;
  std::string text;
};
// Runs the call and turns a raised QORError into plain values a test can compare. An exception of
// another type is not caught here and reaches GoogleTest as a failure of the test.
template <class Call>
Raised RaisedBy(Call call) {
  Raised raised;
  try {
    call();
  } catch (ThrowSmartPtr<QORError>& error) {
    raised.id = error->GetMsgId();
    raised.text = error->GetNLSDiagnostic().ConvertToChar();
  }
  return raised;
}
template <class Call>
unsigned int RaisedId(Call call) {
  return RaisedBy(call).id;
}

// The tests build their expected points from x and y, not from the plane itself, so a mistake in
// how the plane makes its frame shows up as a wrong point.
struct PlaneCase {
  const char* name;
  QORMathPlane plane;
  QORMathVector x, y; // the expected orthonormal frame
};

// In the oblique row, taking the X part (1, 0, 0) out of (1, 1, 0) leaves Y = (0, 1, 0). In the
// clockwise row X ^ Y is (0, 0, -1), so growing angles turn the other way when seen from +Z.
const PlaneCase kPlanes[] = {
    {"XY", QORMathPlane(), {1, 0, 0}, {0, 1, 0}},
    {"YZ moved",
     QORMathPlane(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)),
     {0, 1, 0},
     {0, 0, 1}},
    // An oblique second direction only gives its side: Y is made orthogonal to X.
    {"oblique",
     QORMathPlane(QORMathPoint(0, 0, -1), QORMathVector(1, 0, 0), QORMathVector(1, 1, 0)),
     {1, 0, 0},
     {0, 1, 0}},
    {"clockwise",
     QORMathPlane(QORMathPoint(), QORMathVector(1, 0, 0), QORMathVector(0, -1, 0)),
     {1, 0, 0},
     {0, -1, 0}},
};

// The second direction is twice the first, so the two span no plane and give no normal.
QORMathPlane DegeneratePlane() {
  return QORMathPlane(QORMathPoint(), QORMathVector(1, 0, 0), QORMathVector(2, 0, 0));
}
} // namespace

class QORConicCurveTest : public QORGeoContainerFixture<> {};

TEST_F(QORConicCurveTest, Circle_AngleTurnsAboutTheNormalFromFirstTowardsSecondDirection) {
  for (const PlaneCase& c : kPlanes) {
    SCOPED_TRACE(c.name);
    QORCircle* circle = _container->CreateCircle(2.0, c.plane);
    ASSERT_NE(circle, nullptr);
    const QORMathPoint& centre = c.plane.GetOrigin();
    // For the moved YZ plane with centre (1, 2, 3), the angles 0, a quarter turn and a half turn
    // give (1, 4, 3), (1, 2, 5) and (1, 0, 3).
    EXPECT_TRUE(Near(circle->EvalPoint(0.0), centre + c.x * 2.0, kTol));
    EXPECT_TRUE(Near(circle->EvalPoint(QORPIBY2), centre + c.y * 2.0, kTol));
    EXPECT_TRUE(Near(circle->EvalPoint(QORPI), centre - c.x * 2.0, kTol));
    EXPECT_TRUE(Near(circle->GetNormal(), c.x ^ c.y, kTol));
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 2.0);
    // With a tolerance of 0 the centre must come back exactly, without rounding.
    EXPECT_TRUE(Near(circle->GetCenter(), centre, 0));
    QORMathPlane plane = circle->GetPlane();
    EXPECT_TRUE(Near(plane.GetFirstDirection(), c.x, kTol));
    EXPECT_TRUE(Near(plane.GetSecondDirection(), c.y, kTol));
    EXPECT_DOUBLE_EQ(circle->GetStartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(circle->GetEndAngle(), QOR2PI);
    EXPECT_TRUE(circle->IsClosed());
    EXPECT_TRUE(circle->IsPeriodic());
  }
}

TEST_F(QORConicCurveTest, Ellipse_RadiiFollowTheirDirectionsWhicheverIsLarger) {
  // The pair {1, 3} is the telling one: if the larger radius were moved to the first direction, t
  // = 0 would land 3 away along X, not 1.
  const double radii[][2] = {{3, 1}, {1, 3}, {2, 2}};
  for (const PlaneCase& c : kPlanes)
    for (const auto& r : radii) {
      SCOPED_TRACE(std::string(c.name) + " r1 " + std::to_string(r[0]));
      QOREllipse* ellipse = _container->CreateEllipse(r[0], r[1], c.plane);
      ASSERT_NE(ellipse, nullptr);
      const QORMathPoint& centre = c.plane.GetOrigin();
      for (double t : {0.0, 0.3, QORPIBY2, 2.0, QORPI, 5.0}) {
        // The parameter t is not the polar angle of the point unless the radii are equal: r1
        // scales the cosine along X and r2 the sine along Y.
        QORMathPoint expected = centre + c.x * (r[0] * std::cos(t)) + c.y * (r[1] * std::sin(t));
        EXPECT_TRUE(Near(ellipse->EvalPoint(t), expected, 1e-12)) << t;
      }
      // The tangent at t = 0 runs along D2 with the length of r2.
      EXPECT_TRUE(Near(ellipse->EvalFirstDeriv(0.0), c.y * r[1], 1e-12));
      EXPECT_DOUBLE_EQ(ellipse->GetFirstRadius(), r[0]);
      EXPECT_DOUBLE_EQ(ellipse->GetSecondRadius(), r[1]);
      // Major and minor are chosen by size, first and second by direction: for {1, 3} the first
      // radius is 1 and the major one 3.
      EXPECT_DOUBLE_EQ(ellipse->GetMajorRadius(), std::fmax(r[0], r[1]));
      EXPECT_DOUBLE_EQ(ellipse->GetMinorRadius(), std::fmin(r[0], r[1]));
      QORMathPlane plane = ellipse->GetPlane();
      EXPECT_TRUE(Near(plane.GetOrigin(), centre, 0));
      EXPECT_TRUE(Near(plane.GetFirstDirection(), c.x, kTol));
      EXPECT_TRUE(Near(plane.GetSecondDirection(), c.y, kTol));
      QORCrvLimits largest = ellipse->GetMaxLimits();
      EXPECT_DOUBLE_EQ(largest.GetLowParam(), 0.0);
      EXPECT_DOUBLE_EQ(largest.GetHighParam(), QOR2PI);
    }
}

TEST_F(QORConicCurveTest, Arc_AnglesAreKeptAsGivenReversedOrAcrossZero) {
  // The rows are a reversed half turn, a half turn across zero, exactly one full turn, and a
  // reversed full turn that ends below zero, at about -1.28.
  const double arcs[][2] = {
      {QORPI, 0.0}, {-QORPIBY2, QORPIBY2}, {0.0, QOR2PI}, {5.0, 5.0 - QOR2PI}};
  for (const auto& a : arcs) {
    SCOPED_TRACE(std::to_string(a[0]) + " " + std::to_string(a[1]));
    QORCircle* circle = _container->CreateCircle(1.5, QORMathPlane(), a[0], a[1]);
    QOREllipse* ellipse = _container->CreateEllipse(1.0, 2.0, QORMathPlane(), a[0], a[1]);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_DOUBLE_EQ(circle->GetStartAngle(), a[0]);
    EXPECT_DOUBLE_EQ(circle->GetEndAngle(), a[1]);
    EXPECT_DOUBLE_EQ(ellipse->GetStartAngle(), a[0]);
    EXPECT_DOUBLE_EQ(ellipse->GetEndAngle(), a[1]);
    // The reversed flag is expected for the first and last rows, whose start angle is the larger
    // one.
    EXPECT_EQ((circle->GetLimits().GetState() & QORCrvLimits::kStateReversed) != 0, a[0] > a[1]);
    EXPECT_TRUE(Near(circle->GetStartPoint(),
                     QORMathPoint(1.5 * std::cos(a[0]), 1.5 * std::sin(a[0]), 0), kTol));
    EXPECT_TRUE(
        Near(ellipse->GetEndPoint(), QORMathPoint(std::cos(a[1]), 2.0 * std::sin(a[1]), 0), kTol));
    // The absolute difference keeps the length positive for a reversed arc: from pi to 0 with
    // radius 1.5 it is 1.5 * pi.
    EXPECT_NEAR(circle->GetLength(), 1.5 * std::fabs(a[1] - a[0]), 1e-9);
  }
}

struct BadConic {
  const char* name;
  double r1, r2;
  QORMathPlane plane;
};

// One thing is wrong in each row, so a refusal can be put down to it. The value 0.001 equals the
// container's resolution and is still refused: a radius has to be larger than that.
const BadConic kBadConics[] = {
    {"NaN radius", kNaN, 1, QORMathPlane()},
    {"zero radius", 0, 1, QORMathPlane()},
    {"radius at the resolution", 0.001, 1, QORMathPlane()},
    {"negative radius", -1, 1, QORMathPlane()},
    {"infinite radius", INFINITY, 1, QORMathPlane()},
    {"radius beyond the model size", 2e5, 1, QORMathPlane()},
    {"second radius zero", 1, 0, QORMathPlane()},
    {"parallel directions", 1, 1, DegeneratePlane()},
    {"NaN origin", 1, 1, QORMathPlane(QORMathPoint(kNaN, 0, 0), QORMathVector(0, 0, 1))},
};

TEST_F(QORConicCurveTest, FullConic_RefusalGivesNull) {
  for (const BadConic& c : kBadConics) {
    SCOPED_TRACE(c.name);
    // A circle takes r1 alone, so the row with a zero second radius would make a valid circle of
    // radius 1 and is skipped. The rows with a bad plane have both radii at 1 and pass the second
    // half of the test. NaN differs from 1, so its row runs too.
    if (c.r1 != 1 || c.r2 == 1) {
      EXPECT_EQ(_container->CreateCircle(c.r1, c.plane), nullptr);
    }
    EXPECT_EQ(_container->CreateEllipse(c.r1, c.r2, c.plane), nullptr);
    // Swapping the radii puts each bad value in the second place as well.
    EXPECT_EQ(_container->CreateEllipse(c.r2, c.r1, c.plane), nullptr);
  }
  EXPECT_EQ(_container->GetRootCount(), 0);
}

// Goes through the same bad radii and planes as the full conic, now with the valid angles 0 and 1,
// so the angles cannot be the cause of the refusal.
TEST_F(QORConicCurveTest, Arc_RefusalRaisesError131080) {
  constexpr unsigned int kRefusedArc = 131080;
  for (const BadConic& c : kBadConics) {
    SCOPED_TRACE(c.name);
    if (c.r1 != 1 || c.r2 == 1) {
      EXPECT_EQ(RaisedId([&] { _container->CreateCircle(c.r1, c.plane, 0, 1); }), kRefusedArc);
    }
    EXPECT_EQ(RaisedId([&] { _container->CreateEllipse(c.r1, c.r2, c.plane, 0, 1); }), kRefusedArc);
  }
  // An arc needs two finite, different angles at most one full turn apart. The second range
  // exceeds the turn by 1e-6, and {3, 3 - 7} spans 7 in reverse, more than 2 pi (about 6.28).
  // Exactly one turn is accepted, as the arc test above shows.
  const double badArcs[][2] = {{kNaN, 1},          {0, kNaN},     {1, 1},
                               {0, QOR2PI + 1e-6}, {0, INFINITY}, {3, 3 - 7}};
  for (const auto& a : badArcs) {
    SCOPED_TRACE(std::to_string(a[0]) + " " + std::to_string(a[1]));
    EXPECT_EQ(RaisedId([&] { _container->CreateCircle(1, QORMathPlane(), a[0], a[1]); }),
              kRefusedArc);
    EXPECT_EQ(RaisedId([&] { _container->CreateEllipse(2, 1, QORMathPlane(), a[0], a[1]); }),
              kRefusedArc);
  }
  // The text names the cause.
  EXPECT_NE(
      RaisedBy([&] { _container->CreateCircle(0, QORMathPlane(), 0, 1); }).text.find("radius"),
      std::string::npos);
  EXPECT_NE(RaisedBy([&] {
              _container->CreateEllipse(1, 1, DegeneratePlane(), 0, 1);
            }).text.find("plane"),
            std::string::npos);
  EXPECT_NE(
      RaisedBy([&] { _container->CreateCircle(1, QORMathPlane(), 1, 1); }).text.find("angles"),
      std::string::npos);
  // A refusal leaves nothing behind in the container.
  EXPECT_EQ(_container->GetRootCount(), 0);
}
