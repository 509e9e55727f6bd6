// Tests of the 2D affine transformation: construction, coefficients, composition and inverse.
#include "QORMathTransformation2D.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

TEST(QORMathTransformation2D, Construction_IdentitySettersAndCoefficientOrder) {
  QORMathTransformation2D t;
  EXPECT_TRUE(t.IsIdentity(0.0));
  EXPECT_EQ(t * QORMathPoint2D(3, 4), QORMathPoint2D(3, 4));
  t.SetMatrix(QORMath2x2Matrix(1, 2, 3, 4));
  t.SetVector(QORMathVector2D(5, 6));
  EXPECT_EQ(t.GetMatrix(), QORMath2x2Matrix(1, 2, 3, 4));
  EXPECT_EQ(t.GetVector(), QORMathVector2D(5, 6));
  double coef[6] = {};
  t.GetCoef(coef);
  // The coefficients come out as the matrix row by row, then the vector. The values 1 to 6 were
  // set in that order, so place i must hold i + 1.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(coef[i], i + 1.0) << "coefficient " << i;
  // A null buffer is ignored.
  t.GetCoef(nullptr);
  QORMathTransformation2D copy(t);
  // A point takes the matrix and the vector: (1 + 2 + 5, 3 + 4 + 6) = (8, 13).
  EXPECT_EQ(copy * QORMathPoint2D(1, 1), QORMathPoint2D(8, 13));
  EXPECT_EQ(copy.Apply(QORMathPoint2D(1, 1)), QORMathPoint2D(8, 13));
  // A vector takes the matrix alone, (1 + 2, 3 + 4) = (3, 7), because a translation does not
  // change a difference of points.
  EXPECT_EQ(copy * QORMathVector2D(1, 1), QORMathVector2D(3, 7));
  EXPECT_EQ(copy.Apply(QORMathVector2D(1, 1)), QORMathVector2D(3, 7));
  EXPECT_FALSE(copy.IsIdentity(1.0));
}

TEST(QORMathTransformation2D, Homothety_RatioFirstThenCentre) {
  QORMathPoint2D centre(1, 2);
  QORMathTransformation2D h(3.0, centre);
  EXPECT_EQ(h * centre, centre);
  // The offset from the centre, (1, 0), is multiplied by 3 and added back to the centre: (1 + 3,
  // 2) = (4, 2).
  EXPECT_EQ(h * QORMathPoint2D(2, 2), QORMathPoint2D(4, 2));
  EXPECT_EQ(h.GetMatrix(), QORMath2x2Matrix(3, 3));
  EXPECT_TRUE(QORMathTransformation2D(1.0, centre).IsIdentity(0.0));
}

TEST(QORMathTransformation2D, ProductAndInverse_OrderAndRoundTrip) {
  QORMathTransformation2D rotate(QORMath2x2Matrix(0, -1, 1, 0), QORMathVector2D());
  QORMathTransformation2D translate(QORMath2x2Matrix(), QORMathVector2D(1, 0));
  // The product applies its right operand first: (1, 0) moves to (2, 0) and then turns to (0, 2).
  // In the other order it turns to (0, 1) and then moves to (1, 1).
  EXPECT_EQ((rotate * translate) * QORMathPoint2D(1, 0), QORMathPoint2D(0, 2));
  EXPECT_EQ((translate * rotate) * QORMathPoint2D(1, 0), QORMathPoint2D(1, 1));

  QORMathTransformation2D t =
      rotate * translate * QORMathTransformation2D(2.5, QORMathPoint2D(3, -1));
  QORMathTransformation2D inverse;
  ASSERT_TRUE(t.ComputeInverse(inverse));
  // Both orders are checked, since a wrong translation in the inverse could go unseen if only the
  // matrices cancelled.
  EXPECT_TRUE((t * inverse).IsIdentity(1e-14));
  EXPECT_TRUE((inverse * t).IsIdentity(1e-14));
  EXPECT_TRUE(Near(inverse * (t * QORMathPoint2D(7, 8)), QORMathPoint2D(7, 8), 1e-13));
}

TEST(QORMathTransformation2D, ComputeInverse_RefusesSingularOrNaN) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  // Ratio 0 and the matrix with determinant 1 * 4 - 2 * 2 = 0 cannot be inverted. The third matrix
  // is the identity, so its refusal comes from the NaN in the vector.
  const QORMathTransformation2D bad[] = {
      QORMathTransformation2D(0.0, QORMathPoint2D(1, 1)),
      QORMathTransformation2D(QORMath2x2Matrix(1, 2, 2, 4), QORMathVector2D()),
      QORMathTransformation2D(QORMath2x2Matrix(), QORMathVector2D(nan, 0))};
  for (const QORMathTransformation2D& t : bad) {
    // The ratio 2 marks the output: its matrix must survive each refusal.
    QORMathTransformation2D out(2.0, QORMathPoint2D());
    EXPECT_FALSE(t.ComputeInverse(out));
    EXPECT_EQ(out.GetMatrix(), QORMath2x2Matrix(2, 2));
  }
  // NaN fails the comparison with a tolerance, so even a wide one does not make this an identity.
  EXPECT_FALSE(bad[2].IsIdentity(1.0));
}
