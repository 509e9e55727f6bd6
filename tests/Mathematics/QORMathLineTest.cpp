// Tests of the line: parameter, point distance and the distance between two lines.
#include "QORMathLine.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
// Checks a line stored as an origin and a unit direction, so that its parameter is a signed length
// from the origin. The point tests cover evaluation, projection and perpendicular distance. The
// line-to-line distance also returns the parameter of the closest point on the calling line and a
// code telling parallel pairs from general ones. A table gives known pairs, and random pairs are
// checked against the point distance instead of stored results.
const QORMathVector kX(1, 0, 0);
const QORMathVector kY(0, 1, 0);
const QORMathVector kZ(0, 0, 1);
} // namespace

TEST(QORMathLine, Point_ParameterIsArcLengthAndDistanceIsPerpendicular) {
  // The length 4 must not leak into the parameter: t = 2.5 moves Z from 1 to 3.5, not to 11.
  QORMathLine line(QORMathPoint(1, 1, 1), QORMathVector(0, 0, 4));
  EXPECT_EQ(line.GetDirection(), kZ);
  EXPECT_TRUE(Near(line.EvalPoint(2.5), QORMathPoint(1, 1, 3.5)));
  // Along Z the point lies at -2 - 1 = -3; its sideways offset (3, 4) gives the distance 5 checked
  // next.
  EXPECT_DOUBLE_EQ(line.Project(QORMathPoint(4, 5, -2)), -3.0);
  EXPECT_DOUBLE_EQ(line.DistanceTo(QORMathPoint(4, 5, -2)), 5.0);
  EXPECT_DOUBLE_EQ(line.DistanceTo(line.EvalPoint(17)), 0.0);

  QORMathLine standard;
  EXPECT_EQ(standard.GetOrigin(), QORMathPoint());
  EXPECT_EQ(standard.GetDirection(), kX);
  standard.SetDirection(QORMathVector());
  EXPECT_EQ(standard.GetDirection(), kX);
  // The direction becomes (0, -1, 0), so a point at Y = 3 lies behind the origin and projects to
  // -3.
  standard.SetDirection(QORMathVector(0, -2, 0));
  standard.SetOrigin(QORMathPoint(0, 0, 1));
  EXPECT_DOUBLE_EQ(standard.Project(QORMathPoint(0, 3, 0)), -3.0);
}

namespace {
struct LinePairCase {
  QORMathLine other;
  double distance;
  double t;
  int diag;
};

void PrintTo(const LinePairCase& c, std::ostream* os) {
  *os << "other through " << MathTestText3(c.other.GetOrigin()) << " along "
      << MathTestText3(c.other.GetDirection());
}

class QORMathLinePair : public ::testing::TestWithParam<LinePairCase> {};
} // namespace

// The calling line is the X axis, so the expected t is simply the X coordinate of the closest
// point.
TEST_P(QORMathLinePair, DistanceTo_ClosestParameterAndDiagnostic) {
  const LinePairCase& c = GetParam();
  QORMathLine xAxis(QORMathPoint(), kX);
  double distance = -1;
  double t = -1;
  int diag = -1;
  xAxis.DistanceTo(c.other, distance, t, diag);
  EXPECT_NEAR(distance, c.distance, 1e-14);
  EXPECT_NEAR(t, c.t, 1e-14);
  EXPECT_EQ(diag, c.diag);
}

// For the line along Y through (5, 3, 2) the closest point is X = 5, at height 2. For the parallel
// line through (9, 3, 4) only the offset (3, 4) counts, giving 5. An opposite direction is
// parallel as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, QORMathLinePair,
    ::testing::Values(
        LinePairCase{QORMathLine(QORMathPoint(5, 3, 2), kY), 2.0, 5.0, QORMathLine::DiagGeneral},
        LinePairCase{QORMathLine(QORMathPoint(-2, 7, 0), kY * -3.0), 0.0, -2.0,
                     QORMathLine::DiagGeneral},
        LinePairCase{QORMathLine(QORMathPoint(0, 0, 1), QORMathVector(1, 1, 0)), 1.0, 0.0,
                     QORMathLine::DiagGeneral},
        // Parallel lines: t is 0 and the distance is from this line's origin.
        LinePairCase{QORMathLine(QORMathPoint(9, 3, 4), kX), 5.0, 0.0, QORMathLine::DiagParallel},
        LinePairCase{QORMathLine(QORMathPoint(9, 0, 0), -kX * 2.0), 0.0, 0.0,
                     QORMathLine::DiagParallel}));

TEST(QORMathLine, DistanceTo_ClosestPointIsClosestAndSymmetric) {
  mathtest::Random random;
  for (int i = 0; i < 30; ++i) {
    QORMathLine a(random.Point(), random.Vector());
    QORMathLine b(random.Point(), random.Vector());
    double distance = 0;
    double t = 0;
    int diag = -1;
    a.DistanceTo(b, distance, t, diag);
    ASSERT_EQ(diag, QORMathLine::DiagGeneral);
    // Ties the two overloads together: the distance from the returned point to the other line must
    // equal the distance between the lines.
    EXPECT_NEAR(b.DistanceTo(a.EvalPoint(t)), distance, 1e-10);
    // Moving away from the closest point only increases the distance to the other line.
    EXPECT_GT(b.DistanceTo(a.EvalPoint(t + 1e-3)), distance);
    // The step is large enough to show: at distance 10 between perpendicular lines, 1e-3 adds
    // about 5e-8, far above rounding.
    EXPECT_GT(b.DistanceTo(a.EvalPoint(t - 1e-3)), distance);
    double back = 0;
    double s = 0;
    // Only the distance is symmetric. The parameter s belongs to b, so it is not compared with t.
    b.DistanceTo(a, back, s, diag);
    EXPECT_NEAR(back, distance, 1e-10);
  }
}

TEST(QORMathLine, DistanceTo_NaNGivesNaNWithGeneralDiagnostic) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  QORMathLine line(QORMathPoint(), kX);
  double distance = 0;
  double t = 0;
  int diag = -1;
  // The directions X and Y are valid, so the pair is classed as general. NaN in the origin must
  // then reach both outputs instead of passing for a real distance.
  line.DistanceTo(QORMathLine(QORMathPoint(nan, 0, 0), kY), distance, t, diag);
  EXPECT_TRUE(std::isnan(distance));
  EXPECT_TRUE(std::isnan(t));
  EXPECT_EQ(diag, QORMathLine::DiagGeneral);
  EXPECT_TRUE(std::isnan(line.DistanceTo(QORMathPoint(0, nan, 0))));
}
