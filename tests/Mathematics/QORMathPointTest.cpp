// Tests of the 3D point: affine operations with vectors, distances and comparisons.
#include "QORMathPoint.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(QORMathPoint, Construction_DefaultIsOriginAndCoordinatesRoundTrip) {
  QORMathPoint origin;
  EXPECT_EQ(origin, QORMathPoint(0, 0, 0));
  QORMathPoint p(1, -2, 3.5);
  EXPECT_EQ(p.GetX(), 1.0);
  EXPECT_EQ(p.GetY(), -2.0);
  EXPECT_EQ(p.GetZ(), 3.5);
  double coords[3] = {0, 0, 0};
  p.GetCoord(coords);
  QORMathPoint q;
  q.SetCoord(coords[0], coords[1], coords[2]);
  EXPECT_EQ(q, p);
  // A null buffer is accepted and ignored; the call has to return without writing.
  p.GetCoord(nullptr);
}

TEST(QORMathPoint, AffineOperations_VectorMovesAndDifferenceRecoversIt) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMathPoint p = random.Point();
    QORMathVector v = random.Vector();
    EXPECT_TRUE(Near((p + v) - v, p));
    EXPECT_TRUE(Near((p + v) - p, v));
    // Tolerance zero asks for the same result from both forms, not merely a close one.
    EXPECT_TRUE(Near(p - v, p + (-v), 0.0));
    QORMathPoint moved = p;
    moved += v;
    EXPECT_EQ(moved, p + v);
    moved -= v;
    // The expected value is (p + v) - v and not p, because adding and removing v may round. The
    // compound operators must round exactly as the binary ones do.
    EXPECT_EQ(moved, (p + v) - v);
  }
}

TEST(QORMathPoint, DistanceTo_SymmetricAndFreeOfOverflow) {
  QORMathPoint a(1, 1, 1);
  QORMathPoint b(4, 5, 13);
  // The difference is (3, 4, 12), so the square distance is 9 + 16 + 144 = 169 and the distance
  // 13.
  EXPECT_DOUBLE_EQ(a.DistanceTo(b), 13.0);
  EXPECT_DOUBLE_EQ(b.DistanceTo(a), 13.0);
  EXPECT_DOUBLE_EQ(a.SquareDistanceTo(b), 169.0);
  // Squaring 3e200 would exceed the range of a double, so the distance cannot be the plain root of
  // SquareDistanceTo.
  EXPECT_DOUBLE_EQ(QORMathPoint(3e200, 0, 0).DistanceTo(QORMathPoint(0, 4e200, 0)), 5e200);
}

TEST(QORMathPoint, Comparisons_ExactEqualityAndTolerantEquality) {
  QORMathPoint a(1, 2, 3);
  EXPECT_TRUE(a == QORMathPoint(1, 2, 3));
  EXPECT_TRUE(a != QORMathPoint(1, 2, 3.0000000001));
  // The points differ by (0, 3e-6, 4e-6), a distance of 5e-6. The tolerance is slightly larger so
  // that rounding in the coordinates cannot decide the result.
  EXPECT_TRUE(a.IsEqual(QORMathPoint(1, 2 + 3e-6, 3 + 4e-6), 5.0001e-6));
  EXPECT_FALSE(a.IsEqual(QORMathPoint(1, 2 + 3e-6, 3 + 4e-6), 4.9e-6));
  // A distance of 0 is still greater than -1, so a negative tolerance rejects even the same point.
  EXPECT_FALSE(a.IsEqual(a, -1.0));

  QORMathPoint withNaN(kNaN, 0, 0);
  EXPECT_FALSE(withNaN == withNaN);
  EXPECT_FALSE(withNaN.IsEqual(withNaN, 1.0));
  // Comparisons with NaN are false, so a NaN tolerance must mean not equal.
  EXPECT_FALSE(a.IsEqual(a, kNaN));
  EXPECT_TRUE(std::isnan(withNaN.DistanceTo(a)));
}
