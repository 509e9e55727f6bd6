// Tests of the plane's value types: 2D vector, direction, point and axis system.
#include "QORMathAxis2D.h"
#include "QORMathConstants.h"
#include "QORMathDirection2D.h"
#include "QORMathPoint2D.h"
#include "QORMathVector2D.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
// Checks the plane's value types from plain arithmetic up to the axis system built on them. Inputs
// are mostly small integers whose results are exact, so many checks use equality and keep
// tolerances for rounded values. Zero and NaN inputs run through the tests, because each type has
// its own answer to them: a refusal, a default direction or a NaN that stays visible. The angle
// cases are a parameterised table, while the other tests are independent and build their own
// objects.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(QORMathVector2D, Arithmetic_ProductsAndNorms) {
  QORMathVector2D a(3, 4);
  QORMathVector2D b(-2, 1);
  EXPECT_DOUBLE_EQ(a.Norm(), 5.0);
  EXPECT_DOUBLE_EQ(a.SquareNorm(), 25.0);
  // The dot product is 3 × -2 + 4 × 1 = -2. The cross product below is 3 × 1 - 4 × -2 = 11 and
  // changes sign when the operands are swapped.
  EXPECT_DOUBLE_EQ(a * b, -2.0);
  EXPECT_DOUBLE_EQ(a ^ b, 11.0);
  EXPECT_DOUBLE_EQ(b ^ a, -11.0);
  EXPECT_EQ(a + b - b, a);
  EXPECT_EQ(2.0 * a, a * 2.0);
  EXPECT_EQ(-a, QORMathVector2D(-3, -4));
  QORMathVector2D c = a;
  c += b;
  c -= b;
  c *= 3;
  c /= 3;
  EXPECT_EQ(c, a);
  // Squaring these coordinates would overflow to infinity, so the norm has to be computed without
  // forming the plain sum of squares.
  EXPECT_DOUBLE_EQ(QORMathVector2D(3e200, 4e200).Norm(), 5e200);
}

TEST(QORMathVector2D, Normalize_RefusesZeroAndNaN) {
  QORMathVector2D v(0, -2);
  EXPECT_TRUE(v.Normalize());
  EXPECT_EQ(v, QORMathVector2D(0, -1));
  QORMathVector2D zero;
  EXPECT_FALSE(zero.Normalize());
  // A refused Normalize leaves the vector as it was, so the caller still holds its input.
  EXPECT_EQ(zero, QORMathVector2D());
  QORMathVector2D withNaN(kNaN, 1);
  EXPECT_FALSE(withNaN.Normalize());
  // Checks the finite coordinate: had the vector been divided by its NaN length, Y would be NaN
  // too.
  EXPECT_EQ(withNaN.GetY(), 1.0);
}

namespace {
struct Angle2DCase {
  QORMathVector2D from;
  QORMathVector2D to;
  double expected;
};

void PrintTo(const Angle2DCase& c, std::ostream* os) {
  *os << "from " << MathTestText2(c.from) << " to " << MathTestText2(c.to);
}

class QORMathVector2DAngle : public ::testing::TestWithParam<Angle2DCase> {};
} // namespace

// GetAngleTo is signed, positive counter-clockwise, within (-pi, pi]. GetAngle gives the same
// angle without its sign, so one expected value serves both checks.
TEST_P(QORMathVector2DAngle, GetAngleTo_CounterClockwiseInHalfOpenRange) {
  const Angle2DCase& c = GetParam();
  EXPECT_NEAR(c.from.GetAngleTo(c.to), c.expected, 1e-15);
  EXPECT_NEAR(c.from.GetAngle(c.to), std::fabs(c.expected), 1e-15);
}

// The table covers both turning senses, the half turn, which must give +pi, and zero vectors on
// either side, whose angle is defined as 0. From (1, 0) to (-1, -1) the short way is clockwise,
// hence -3 pi / 4.
INSTANTIATE_TEST_SUITE_P(Cases, QORMathVector2DAngle,
                         ::testing::Values(Angle2DCase{{1, 0}, {0, 1}, QORPIBY2},
                                           Angle2DCase{{1, 0}, {0, -1}, -QORPIBY2},
                                           Angle2DCase{{1, 0}, {-1, -1}, -3 * QORPI / 4},
                                           Angle2DCase{{0, 2}, {0, 5}, 0.0},
                                           Angle2DCase{{1, 0}, {-1, 0}, QORPI},
                                           // A cross product of −0 here made atan2 return −pi.
                                           Angle2DCase{{1, -0.0}, {-1, -0.0}, QORPI},
                                           Angle2DCase{{0, 0}, {-1, -1}, 0.0},
                                           Angle2DCase{{-1, -1}, {0, 0}, 0.0}));

TEST(QORMathVector2D, Predicates_ParallelNullEqualAndNaN) {
  QORMathVector2D v(1, 1);
  // Opposite vectors count as parallel, and here the cross product is exactly 0, so even a zero
  // tolerance accepts them.
  EXPECT_TRUE(v.IsParallel(QORMathVector2D(-3, -3), 0.0));
  // The tolerance bounds the angle: (1, 1.0001) is about 5e-5 radians away from v and passes,
  // while (1, 1.001) is about 5e-4 away and fails.
  EXPECT_TRUE(v.IsParallel(QORMathVector2D(1, 1.0001), 1e-4));
  EXPECT_FALSE(v.IsParallel(QORMathVector2D(1, 1.001), 1e-4));
  // A zero vector has no direction, so it is parallel to nothing, however wide the tolerance.
  EXPECT_FALSE(v.IsParallel(QORMathVector2D(), 1.0));
  EXPECT_FALSE(v.IsParallel(QORMathVector2D(kNaN, 1), 1.0));
  // The length is 5e-9 and the bound is inclusive.
  EXPECT_TRUE(QORMathVector2D(3e-9, 4e-9).IsNull(5e-9));
  EXPECT_FALSE(QORMathVector2D(3e-9, 4e-9).IsNull(4e-9));
  EXPECT_FALSE(QORMathVector2D(kNaN, 0).IsNull(1.0));
  // The difference has length 5e-9, but adding such small offsets to 1 rounds them, so the
  // tolerance sits slightly above.
  EXPECT_TRUE(v.IsEqual(QORMathVector2D(1 + 3e-9, 1 + 4e-9), 5.0001e-9));
  EXPECT_FALSE(QORMathVector2D(kNaN, 0) == QORMathVector2D(kNaN, 0));
  EXPECT_TRUE(std::isnan(v.GetAngleTo(QORMathVector2D(kNaN, 0))));
}

TEST(QORMathDirection2D, Construction_NormalisesZeroGivesXAndNaNStays) {
  EXPECT_EQ(QORMathDirection2D(), QORMathVector2D(1, 0));
  EXPECT_TRUE(Near(QORMathDirection2D(3, 4), QORMathVector2D(0.6, 0.8)));
  EXPECT_EQ(QORMathDirection2D(QORMathVector2D()), QORMathVector2D(1, 0));
  // Unlike Normalize on a vector, construction cannot refuse. One NaN input makes both coordinates
  // NaN, rather than being replaced by X as a zero input is.
  QORMathDirection2D bad(kNaN, 1);
  EXPECT_TRUE(std::isnan(bad.GetX()) && std::isnan(bad.GetY()));
  QORMathDirection2D d;
  d.SetCoord(0, 5);
  EXPECT_EQ(d, QORMathVector2D(0, 1));
  // The normal is the direction turned a quarter turn counter-clockwise: (0, 1) becomes (-1, 0).
  EXPECT_EQ(d.GetNormal(), QORMathVector2D(-1, 0));
}

TEST(QORMathPoint2D, Operations_AffineDistanceAndBothCoordinateNames) {
  QORMathPoint2D p(1, 2);
  EXPECT_EQ(p.GetU(), p.GetX());
  EXPECT_EQ(p.GetV(), p.GetY());
  EXPECT_EQ(QORMathPoint2D(), QORMathPoint2D(0, 0));
  QORMathVector2D v(3, 4);
  EXPECT_EQ((p + v) - p, v);
  EXPECT_EQ((p + v) - v, p);
  QORMathPoint2D q = p;
  q += v;
  EXPECT_DOUBLE_EQ(p.DistanceTo(q), 5.0);
  EXPECT_DOUBLE_EQ(p.SquareDistanceTo(q), 25.0);
  q -= v;
  EXPECT_EQ(q, p);
  double coords[2] = {0, 0};
  p.GetCoord(coords);
  EXPECT_EQ(QORMathPoint2D(coords[0], coords[1]), p);
  // A null array is accepted and ignored; the check is that the call returns.
  p.GetCoord(nullptr);
  EXPECT_TRUE(p.IsEqual(QORMathPoint2D(1, 2 + 1e-9), 1.01e-9));
  EXPECT_FALSE(p.IsEqual(QORMathPoint2D(1, 2 + 1e-9), 0.9e-9));
  EXPECT_FALSE(QORMathPoint2D(kNaN, 0).IsEqual(QORMathPoint2D(kNaN, 0), 1.0));
}

TEST(QORMathAxis2D, Construction_DefaultDerivedAndGiven) {
  QORMathAxis2D standard;
  EXPECT_EQ(standard.GetOrigin(), QORMathPoint2D(0, 0));
  EXPECT_EQ(standard.GetFirstDirection(), QORMathVector2D(1, 0));
  EXPECT_EQ(standard.GetSecondDirection(), QORMathVector2D(0, 1));
  EXPECT_TRUE(standard.IsDirect());

  // With only a first direction given, it is normalised and the second is its counter-clockwise
  // normal, so (0, -1) yields (1, 0) and the system is direct.
  QORMathAxis2D derived(QORMathPoint2D(1, 2), QORMathVector2D(0, -3));
  EXPECT_EQ(derived.GetFirstDirection(), QORMathVector2D(0, -1));
  EXPECT_EQ(derived.GetSecondDirection(), QORMathVector2D(1, 0));
  EXPECT_TRUE(derived.IsDirect());
  EXPECT_EQ(QORMathAxis2D(QORMathPoint2D(), QORMathVector2D()).GetFirstDirection(),
            QORMathVector2D(1, 0));

  // Two given directions are kept without normalising or squaring them up. The cross product 2 ×
  // -1 - 0 × 1 = -2 is negative, so the system is not direct.
  QORMathAxis2D given(QORMathPoint2D(), QORMathVector2D(2, 0), QORMathVector2D(1, -1));
  EXPECT_EQ(given.GetFirstDirection(), QORMathVector2D(2, 0));
  EXPECT_EQ(given.GetSecondDirection(), QORMathVector2D(1, -1));
  EXPECT_FALSE(given.IsDirect());
  // Parallel directions have a zero cross product, which does not count as direct; the NaN below
  // gives false as well.
  given.SetSecondDirection(QORMathVector2D(2, 0));
  EXPECT_FALSE(given.IsDirect());
  given.SetSecondDirection(QORMathVector2D(kNaN, 1));
  EXPECT_FALSE(given.IsDirect());
  given.SetOrigin(QORMathPoint2D(5, 6));
  given.SetFirstDirection(QORMathVector2D(0, 1));
  EXPECT_EQ(given.GetOrigin(), QORMathPoint2D(5, 6));
  EXPECT_EQ(given.GetFirstDirection(), QORMathVector2D(0, 1));
}
