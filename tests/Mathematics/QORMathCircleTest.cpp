// Tests of the circle: its frame, parameter mapping and projection.
#include "QORMathCircle.h"
#include "QORMathConstants.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
// Checks a circle given by centre, two directions, radius and a linear parameter, where the angle
// is start + scale × t measured from the first direction towards the second. EvalPoint goes from
// parameter to point and Project goes back, so the round-trip table tests each against the other.
// Project drops the height above the plane and the distance from the centre, which leaves only the
// angle. Where no angle or parameter can be determined it returns false and does not touch the
// output.
const QORMathVector kX(1, 0, 0);
const QORMathVector kY(0, 1, 0);
const QORMathVector kZ(0, 0, 1);
const QORMathPoint kCentre(1, 2, 3);
} // namespace

TEST(QORMathCircle, Construction_KeepsParametersAndOrthonormalisesTheFrame) {
  // Removing from (1, 1, 0) its part along X leaves Y, and X × Y gives the normal Z. The first
  // direction keeps its orientation and the second is adjusted to it.
  QORMathCircle circle(kCentre, QORMathVector(2, 0, 0), QORMathVector(1, 1, 0), 5.0, 2.0, 0.5);
  EXPECT_EQ(circle.GetCenter(), kCentre);
  EXPECT_EQ(circle.GetFirstDirection(), kX);
  EXPECT_TRUE(Near(circle.GetSecondDirection(), kY));
  EXPECT_TRUE(Near(circle.GetNormal(), kZ));
  EXPECT_EQ(circle.GetRadius(), 5.0);
  EXPECT_EQ(circle.GetParameterScale(), 2.0);
  EXPECT_EQ(circle.GetParameterStart(), 0.5);

  // A second direction parallel to the first, or zero, is derived by the frame rule.
  QORMathCircle parallel(kCentre, kZ, kZ * -3.0, 1.0, 1.0, 0.0);
  EXPECT_EQ(parallel.GetSecondDirection(), kX);
  QORMathCircle zero(kCentre, kX, QORMathVector(), 1.0, 1.0, 0.0);
  EXPECT_EQ(zero.GetSecondDirection(), kY);
  // A short but valid second direction is kept.
  QORMathCircle shortSecond(kCentre, kX, QORMathVector(0, 1e-9, 1e-9), 1.0, 1.0, 0.0);
  // The test for a missing second direction must be relative to its length: at 1e-9 it is tiny but
  // perpendicular to X, and so fully usable.
  EXPECT_TRUE(Near(shortSecond.GetSecondDirection(), QORMathDirection(0, 1, 1)));
}

TEST(QORMathCircle, EvalPoint_StartsOnFirstDirectionAndTurnsTowardsSecond) {
  QORMathCircle circle(kCentre, kX, kY, 2.0, 1.0, 0.0);
  EXPECT_TRUE(Near(circle.EvalPoint(0.0), kCentre + kX * 2.0));
  EXPECT_TRUE(Near(circle.EvalPoint(QORPIBY2), kCentre + kY * 2.0));
  EXPECT_TRUE(Near(circle.EvalPoint(QORPI), kCentre - kX * 2.0));
  // Parameter in degrees, starting a quarter turn in.
  QORMathCircle degrees(kCentre, kX, kY, 2.0, QORDegreeToRadian, QORPIBY2);
  // At t = 0 the angle is the start, 90 degrees. At t = 90 it is 90 + 90 = 180 degrees, opposite
  // the first direction.
  EXPECT_TRUE(Near(degrees.EvalPoint(0.0), kCentre + kY * 2.0));
  EXPECT_TRUE(Near(degrees.EvalPoint(90.0), kCentre - kX * 2.0));
}

namespace {
struct CircleParameterCase {
  double scale;
  double start;
  double t;
};

void PrintTo(const CircleParameterCase& c, std::ostream* os) {
  *os << "scale " << c.scale << " start " << c.start << " t " << c.t;
}

class QORMathCircleRoundTrip : public ::testing::TestWithParam<CircleParameterCase> {};
} // namespace

TEST_P(QORMathCircleRoundTrip, Project_InvertsEvalPoint) {
  const CircleParameterCase& c = GetParam();
  QORMathCircle circle(kCentre, QORMathVector(1, 1, 0), QORMathVector(0, 0, 1), 3.0, c.scale,
                       c.start);
  double t = -1;
  ASSERT_TRUE(circle.Project(circle.EvalPoint(c.t), t));
  // The error allowed grows with the parameter, about 2.7e-10 for t = 270, and does not fall below
  // 1e-12 near zero.
  EXPECT_NEAR(t, c.t, 1e-12 * std::fmax(1.0, std::fabs(c.t)));
}

// Every case keeps start + scale × t within one turn, because a point does not record how many
// turns led to it. With scale 2, start 0.5 and t = 1 the angle is 2.5, and (2.5 - 0.5) / 2 gives 1
// back. A negative scale turns the other way.
INSTANTIATE_TEST_SUITE_P(
    Cases, QORMathCircleRoundTrip,
    ::testing::Values(CircleParameterCase{1, 0, 0.0}, CircleParameterCase{1, 0, 1.0},
                      CircleParameterCase{1, 0, QORPI}, CircleParameterCase{1, 0, 6.2},
                      CircleParameterCase{QORDegreeToRadian, 0, 270.0},
                      CircleParameterCase{2.0, 0.5, 1.0}, CircleParameterCase{-1.0, 0.0, -1.0}));

TEST(QORMathCircle, Project_OffCirclePointsTakeTheAngleOfTheirRadialFoot) {
  QORMathCircle circle(kCentre, kX, kY, 1.0, 1.0, 0.0);
  double t = 0;
  // The height 7 is dropped and equal X and Y give pi / 4.
  ASSERT_TRUE(circle.Project(kCentre + QORMathVector(5, 5, 7), t));
  EXPECT_NEAR(t, QORPI / 4, 1e-15);
  // This angle is -pi / 2 before it is moved up by a full turn. The small distance of 0.01 from
  // the axis is still enough.
  ASSERT_TRUE(circle.Project(kCentre + QORMathVector(0, -0.01, -3), t));
  EXPECT_NEAR(t, 3 * QORPIBY2, 1e-15);
}

TEST(QORMathCircle, Project_AngleStaysBelowAFullTurn) {
  QORMathCircle circle(QORMathPoint(), kX, kY, 1.0, 1.0, 0.0);
  double t = -1;
  // atan2 gives −1e-17 here, and −1e-17 + 2π rounds to 2π.
  ASSERT_TRUE(circle.Project(QORMathPoint(1, -1e-17, 0), t));
  // The range is half open: a result of exactly 2 pi would name the starting point twice.
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, QOR2PI);
}

TEST(QORMathCircle, Project_FailsOnTheAxisForZeroScaleAndNaN) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  QORMathCircle circle(kCentre, kX, kY, 1.0, 1.0, 0.0);
  // A marker value shared by all the failing calls below; finding 42 at the end shows that none of
  // them wrote to t.
  double t = 42;
  EXPECT_FALSE(circle.Project(kCentre, t));
  EXPECT_FALSE(circle.Project(kCentre + kZ * 10.0, t));
  // Points this close to the axis are refused because their angle would be mostly rounding noise.
  // The last check, at 1e-9, is accepted, so the limit lies between the two.
  EXPECT_FALSE(circle.Project(kCentre + QORMathVector(1e-11, 0, 1), t));
  EXPECT_FALSE(circle.Project(QORMathPoint(nan, 0, 0), t));
  // With scale 0 every parameter gives the same point, so there is no inverse.
  QORMathCircle flat(kCentre, kX, kY, 1.0, 0.0, 0.0);
  EXPECT_FALSE(flat.Project(kCentre + kX, t));
  QORMathCircle badStart(kCentre, kX, kY, 1.0, 1.0, nan);
  EXPECT_FALSE(badStart.Project(kCentre + kX, t));
  EXPECT_EQ(t, 42.0);
  // Has to follow the check of t, since a successful call overwrites the marker.
  EXPECT_TRUE(circle.Project(kCentre + QORMathVector(1e-9, 0, 1), t));
}
