// Tests of the 3D affine transformation: construction, composition order, inverse, predicates.
#include "QORMathTransformation.h"
#include "QORMathConstants.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QORMathVector kX(1, 0, 0);
const QORMathVector kY(0, 1, 0);
const QORMathVector kZ(0, 0, 1);

// Builds a rotation about a random axis followed by a random translation. The axis is brought to
// unit length first, and the angle is drawn between -3 and 3 radians, so both senses of rotation
// occur.
QORMathTransformation RandomRigid(mathtest::Random& random) {
  QORMathVector axis = random.Vector();
  axis.Normalize();
  return QORMathTransformation(mathtest::Rotation(axis, random.Uniform(-3, 3)), random.Vector());
}

// The coefficients are given row by row and are exact, unlike those from a sine and cosine: X
// turns to Y, and Y to -X.
QORMathTransformation QuarterTurnAroundZ() {
  return QORMathTransformation(0, -1, 0, 1, 0, 0, 0, 0, 1, QORMathVector());
}
} // namespace

TEST(QORMathTransformation, Construction_IdentityTranslationAndCoefficientOrder) {
  QORMathTransformation identity;
  EXPECT_TRUE(identity.IsIdentity(0.0));
  EXPECT_EQ(identity * QORMathPoint(1, 2, 3), QORMathPoint(1, 2, 3));

  QORMathTransformation translation(QORMathVector(1, 2, 3));
  EXPECT_EQ(translation * QORMathPoint(1, 1, 1), QORMathPoint(2, 3, 4));
  // The same translation leaves a vector unchanged, because a vector has no position.
  EXPECT_EQ(translation * QORMathVector(1, 1, 1), QORMathVector(1, 1, 1));

  // The last matrix coefficient is 10 where the sequence would give 9, which is why the loop below
  // treats index 8 apart.
  QORMathTransformation rows(1, 2, 3, 4, 5, 6, 7, 8, 10, QORMathVector(11, 12, 13));
  EXPECT_EQ(rows.GetMatrix(), QORMath3x3Matrix(1, 2, 3, 4, 5, 6, 7, 8, 10));
  EXPECT_EQ(rows.GetVector(), QORMathVector(11, 12, 13));
  double coef[12] = {};
  rows.GetCoef(coef);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(coef[i], i == 8 ? 10.0 : i + 1.0) << "coefficient " << i;
  // The translation follows the nine matrix coefficients, in places 9 to 11.
  EXPECT_EQ(coef[9], 11.0);
  EXPECT_EQ(coef[11], 13.0);
  QORMathTransformation copy;
  copy.SetCoef(coef);
  EXPECT_EQ(copy.GetMatrix(), rows.GetMatrix());
  EXPECT_EQ(copy.GetVector(), rows.GetVector());
  copy.GetCoef(nullptr);
  // A null array must leave the coefficients as they were, not reset them to the identity; the
  // next check would fail on a zero vector.
  copy.SetCoef(nullptr);
  EXPECT_EQ(copy.GetVector(), rows.GetVector());

  QORMathTransformation fromParts(rows.GetMatrix(), rows.GetVector());
  QORMathTransformation copied(fromParts);
  EXPECT_EQ(copied * QORMathPoint(1, -1, 2), rows * QORMathPoint(1, -1, 2));
  // The default matrix is the identity and the default vector is zero, so setting both brings the
  // map back to the identity exactly.
  copied.SetMatrix(QORMath3x3Matrix());
  copied.SetVector(QORMathVector());
  EXPECT_TRUE(copied.IsIdentity(0.0));
}

TEST(QORMathTransformation, Apply_PointsTranslateVectorsDoNotDirectionsRenormalise) {
  QORMathTransformation t(QORMath3x3Matrix(2, 0, 0, 0, 2, 0, 0, 0, 2), QORMathVector(1, 0, 0));
  // Points are scaled and then translated: (2 + 1, 2, 2) = (3, 2, 2).
  EXPECT_EQ(t * QORMathPoint(1, 1, 1), QORMathPoint(3, 2, 2));
  EXPECT_EQ(t.Apply(QORMathPoint(1, 1, 1)), QORMathPoint(3, 2, 2));
  EXPECT_EQ(t * QORMathVector(1, 1, 1), QORMathVector(2, 2, 2));
  EXPECT_EQ(t.Apply(QORMathVector(1, 1, 1)), QORMathVector(2, 2, 2));
  // The matrix doubles (0, 1, 0) to (0, 2, 0), and the result is brought back to unit length
  // because it is a direction.
  QORMathDirection d = t * QORMathDirection(0, 1, 0);
  EXPECT_EQ(d, kY);
  EXPECT_EQ(t.Apply(QORMathDirection(0, 0, 1)), kZ);
  // A matrix that flattens the direction to zero gives X, the direction rule.
  QORMathTransformation flatten(QORMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, 0), QORMathVector());
  EXPECT_EQ(flatten * QORMathDirection(0, 0, 1), kX);
}

TEST(QORMathTransformation, Homothety_FixesTheCentreAndScalesDistances) {
  QORMathPoint centre(1, 2, 3);
  // The ratios cover enlarging, shrinking, reflection through the centre and the identity.
  for (double ratio : {2.0, 0.5, -1.0, 1.0}) {
    QORMathTransformation h(centre, ratio);
    EXPECT_TRUE(Near(h * centre, centre));
    QORMathPoint p(4, -1, 7);
    EXPECT_TRUE(Near(h * p, centre + (p - centre) * ratio));
    // The scale factor is a length ratio and has no sign: ratio -1 gives 1.
    EXPECT_NEAR(h.GetScaleFactor(), std::fabs(ratio), 1e-15);
    EXPECT_TRUE(h.IsSimilarity(1e-12));
  }
  EXPECT_TRUE(QORMathTransformation(centre, 1.0).IsIdentity(0.0));
}

TEST(QORMathTransformation, Product_AppliesTheRightOperandFirst) {
  QORMathTransformation rotate = QuarterTurnAroundZ();
  QORMathTransformation translate(QORMathVector(1, 0, 0));
  QORMathPoint p(1, 0, 0);
  // Rotate after translating: (2, 0, 0) turns to (0, 2, 0).
  EXPECT_TRUE(Near((rotate * translate) * p, QORMathPoint(0, 2, 0)));
  // In this order (1, 0, 0) turns to (0, 1, 0) and then moves to (1, 1, 0).
  EXPECT_TRUE(Near((translate * rotate) * p, QORMathPoint(1, 1, 0)));

  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMathTransformation a = RandomRigid(random);
    // Adding a random vector to the default point gives the centre. The centre is away from the
    // origin, so this operand has both a scale and a translation, and an error in combining the
    // two would show.
    QORMathTransformation b(QORMathPoint() + random.Vector(), random.Uniform(0.5, 2));
    QORMathPoint q = random.Point();
    EXPECT_TRUE(Near((a * b) * q, a * (b * q), 1e-11));
    // A vector skips the translations, so this checks the product of the matrices on its own.
    EXPECT_TRUE(Near((a * b) * QORMathVector(1, 2, 3), a * (b * QORMathVector(1, 2, 3)), 1e-11));
  }
}

TEST(QORMathTransformation, ComputeInverse_ComposesToIdentityBothWays) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    // The ratio is drawn from 0.1 to 3, away from zero, so the matrix stays well invertible and
    // the tolerances below can hold.
    QORMathTransformation t =
        RandomRigid(random) * QORMathTransformation(random.Point(), random.Uniform(0.1, 3));
    QORMathTransformation inverse;
    ASSERT_TRUE(t.ComputeInverse(inverse));
    EXPECT_TRUE((t * inverse).IsIdentity(1e-11));
    EXPECT_TRUE((inverse * t).IsIdentity(1e-11));
    QORMathPoint p = random.Point();
    EXPECT_TRUE(Near(inverse * (t * p), p, 1e-11));
  }
}

TEST(QORMathTransformation, ComputeInverse_RefusesSingularOrNaNAndLeavesOutputUnchanged) {
  // The first two have determinant zero: ratio 0 flattens space to the centre, and (2, 4, 6) is
  // twice (1, 2, 3). The other two carry a NaN, one in the translation beside a valid matrix and
  // one in the matrix.
  const QORMathTransformation bad[] = {
      QORMathTransformation(QORMathPoint(1, 1, 1), 0.0),
      QORMathTransformation(1, 2, 3, 2, 4, 6, 0, 0, 1, QORMathVector()),
      QORMathTransformation(QORMathVector(kNaN, 0, 0)),
      QORMathTransformation(1, 0, 0, 0, kNaN, 0, 0, 0, 1, QORMathVector())};
  const QORMathTransformation marker(QORMathVector(7, 8, 9));
  for (const QORMathTransformation& t : bad) {
    QORMathTransformation out = marker;
    EXPECT_FALSE(t.ComputeInverse(out));
    EXPECT_EQ(out.GetVector(), marker.GetVector());
    // The marker is a pure translation, so its matrix is the identity. Both parts are checked
    // because an inverse could write one before refusing over the other.
    EXPECT_TRUE(out.GetMatrix() == QORMath3x3Matrix());
  }
}

TEST(QORMathTransformation, Predicates_IdentityOrthogonalAndSimilarity) {
  QORMathTransformation nearIdentity(1 + 1e-9, 0, 0, 0, 1, 1e-9, 0, 0, 1,
                                     QORMathVector(0, 0, -1e-9));
  // The coefficients differ from the identity by about 1e-9, in the matrix and the translation,
  // which lies between the two tolerances.
  EXPECT_TRUE(nearIdentity.IsIdentity(2e-9));
  EXPECT_FALSE(nearIdentity.IsIdentity(5e-10));
  EXPECT_FALSE(QORMathTransformation(QORMathVector(kNaN, 0, 0)).IsIdentity(1.0));

  mathtest::Random random;
  QORMathTransformation rigid = RandomRigid(random);
  // The mirror has determinant -1, yet it keeps lengths and right angles, so it counts as
  // orthogonal and as a similarity. Neither predicate tells a rotation from a reflection.
  QORMathTransformation mirror(1, 0, 0, 0, 1, 0, 0, 0, -1, QORMathVector(1, 2, 3));
  QORMathTransformation scaledRotation = QORMathTransformation(QORMathPoint(), 3.0) * rigid;
  // The stretch keeps the axes at right angles but gives them unequal lengths; the shear also
  // tilts one axis towards another. A similarity must rule out both defects.
  QORMathTransformation stretch(1, 0, 0, 0, 2, 0, 0, 0, 1, QORMathVector());
  QORMathTransformation shear(1, 1, 0, 0, 1, 0, 0, 0, 1, QORMathVector());
  QORMathTransformation zero(QORMathPoint(), 0.0);

  EXPECT_TRUE(rigid.IsOrthogonal(1e-12));
  EXPECT_TRUE(mirror.IsOrthogonal(0.0));
  EXPECT_FALSE(scaledRotation.IsOrthogonal(1e-6));
  EXPECT_FALSE(stretch.IsOrthogonal(1e-6));

  EXPECT_TRUE(rigid.IsSimilarity(1e-12));
  EXPECT_TRUE(mirror.IsSimilarity(0.0));
  EXPECT_TRUE(scaledRotation.IsSimilarity(1e-12));
  EXPECT_NEAR(scaledRotation.GetScaleFactor(), 3.0, 1e-12);
  EXPECT_TRUE(QORMathTransformation(QORMathPoint(), 1e-8).IsSimilarity(1e-12))
      << "the similarity test is relative to the scale";
  EXPECT_FALSE(stretch.IsSimilarity(1e-6));
  EXPECT_FALSE(shear.IsSimilarity(1e-6));
  // Ratio 0 is no similarity even with tolerance 1: there is no scale to measure the error
  // against.
  EXPECT_FALSE(zero.IsSimilarity(1.0));
  // The scale factor is defined for maps that are no similarity too: the determinant is 2, and the
  // factor is its cube root.
  EXPECT_NEAR(stretch.GetScaleFactor(), std::cbrt(2.0), 1e-15);

  QORMathTransformation withNaN(1, 0, 0, 0, kNaN, 0, 0, 0, 1, QORMathVector());
  EXPECT_FALSE(withNaN.IsOrthogonal(1.0));
  EXPECT_FALSE(withNaN.IsSimilarity(1.0));
  EXPECT_TRUE(std::isnan(withNaN.GetScaleFactor()));
  // The NaN stands in the second row, so it reaches the y coordinate of the image.
  EXPECT_TRUE(std::isnan((withNaN * QORMathPoint(1, 1, 1)).GetY()));
}

TEST(QORMathTransformation, RigidMotion_PreservesDistancesAndAngles) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMathTransformation t = RandomRigid(random);
    QORMathPoint a = random.Point();
    QORMathPoint b = random.Point();
    QORMathPoint c = random.Point();
    EXPECT_NEAR((t * a).DistanceTo(t * b), a.DistanceTo(b), 1e-11);
    // The differences are the sides from a to b and from a to c, so this compares the angle of the
    // triangle at a before and after the motion.
    EXPECT_NEAR((t * b - t * a).GetAngle(t * c - t * a), (b - a).GetAngle(c - a), 1e-11);
  }
}
