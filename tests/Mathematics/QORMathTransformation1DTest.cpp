// Tests of the 1D affine map: two-point construction, composition and inverse.
#include "QORMathTransformation1D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(QORMathTransformation1D, Construction_IdentityCoefficientsAndTwoPoints) {
  QORMathTransformation1D identity;
  EXPECT_EQ(identity.GetA(), 1.0);
  EXPECT_EQ(identity.GetB(), 0.0);
  EXPECT_EQ(identity.Apply(4.5), 4.5);

  // The arguments are two pairs, 1 to 10 and 3 to 4. The slope is (4 - 10) / (3 - 1) = -3 and the
  // offset 10 + 3 * 1 = 13.
  QORMathTransformation1D map(1.0, 10.0, 3.0, 4.0);
  EXPECT_DOUBLE_EQ(map.Apply(1.0), 10.0);
  EXPECT_DOUBLE_EQ(map.Apply(3.0), 4.0);
  double a = 0;
  double b = 0;
  map.GetCoef(a, b);
  EXPECT_DOUBLE_EQ(a, -3.0);
  EXPECT_DOUBLE_EQ(b, 13.0);
  map.SetCoef(2.0, 1.0);
  EXPECT_EQ(map.Apply(3.0), 7.0);
  EXPECT_EQ(QORMathTransformation1D(2.0, 1.0).Apply(3.0), 7.0);
}

TEST(QORMathTransformation1D, Construction_EqualAbscissasGiveTheTranslation) {
  // Equal abscissas give no slope, so the slope becomes 1 and the first pair fixes the offset, 5 -
  // 2 = 3. The second ordinate, 100, is ignored.
  QORMathTransformation1D map(2.0, 5.0, 2.0, 100.0);
  EXPECT_EQ(map.GetA(), 1.0);
  EXPECT_EQ(map.GetB(), 3.0);
  QORMathTransformation1D withNaN(std::nan(""), 0.0, 1.0, 1.0);
  // A NaN abscissa is carried into the result instead of being replaced by a usable map.
  EXPECT_TRUE(std::isnan(withNaN.Apply(0.5)));
}

TEST(QORMathTransformation1D, ProductAndInverse_OrderAndRoundTrip) {
  QORMathTransformation1D twice(2.0, 0.0);
  QORMathTransformation1D plusOne(1.0, 1.0);
  // The right operand is applied first: 3 becomes 4 and then 8. In the other order 3 becomes 6 and
  // then 7.
  EXPECT_EQ((twice * plusOne).Apply(3.0), 8.0);
  EXPECT_EQ((plusOne * twice).Apply(3.0), 7.0);

  QORMathTransformation1D map(1.0, 10.0, 3.0, 4.0);
  QORMathTransformation1D inverse;
  ASSERT_TRUE(map.ComputeInverse(inverse));
  // The tolerance grows with the value, to 1e-3 at 1e6, but does not fall below 1e-9 near zero,
  // where a purely relative one would vanish.
  for (double t : {-2.0, 0.0, 1.0, 3.0, 1e6})
    EXPECT_NEAR(inverse.Apply(map.Apply(t)), t, 1e-9 * std::fmax(1.0, std::fabs(t)));
  EXPECT_DOUBLE_EQ(inverse.Apply(10.0), 1.0);
}

TEST(QORMathTransformation1D, ComputeInverse_RefusesZeroSlopeAndNonFinite) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  // A zero slope sends every value to 3 and cannot be undone. The last map has a valid slope of 1
  // and is refused for its infinite offset alone.
  for (const QORMathTransformation1D& map :
       {QORMathTransformation1D(0.0, 3.0), QORMathTransformation1D(nan, 0.0),
        QORMathTransformation1D(1.0, std::numeric_limits<double>::infinity())}) {
    // The output starts with coefficients that none of the maps has, so a partial write before the
    // refusal would show.
    QORMathTransformation1D out(5.0, 6.0);
    EXPECT_FALSE(map.ComputeInverse(out));
    EXPECT_EQ(out.GetA(), 5.0);
    EXPECT_EQ(out.GetB(), 6.0);
  }
}
