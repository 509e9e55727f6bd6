// Tests of the 3D vector and direction: products, normalisation, decomposition and angles.
#include "QORMathVector.h"
#include "QORMathConstants.h"
#include "QORMathDirection.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const QORMathVector kX(1, 0, 0);
const QORMathVector kY(0, 1, 0);
const QORMathVector kZ(0, 0, 1);
} // namespace

TEST(QORMathVector, CrossProduct_BasisIsRightHandedAndAnticommutative) {
  EXPECT_EQ(kX ^ kY, kZ);
  EXPECT_EQ(kY ^ kZ, kX);
  // The three products follow the cycle X, Y, Z; swapping the operands changes the sign.
  EXPECT_EQ(kZ ^ kX, kY);
  EXPECT_EQ(kY ^ kX, -kZ);
}

TEST(QORMathVector, Products_SatisfyLagrangeIdentityOnRandomVectors) {
  mathtest::Random random;
  for (int i = 0; i < 50; ++i) {
    QORMathVector a = random.Vector();
    QORMathVector b = random.Vector();
    QORMathVector cross = a ^ b;
    // The identity says |a x b|^2 + (a . b)^2 = |a|^2 |b|^2. For (1, 0, 0) and (1, 1, 0) it reads
    // 1 + 1 = 1 * 2. The right side also scales the tolerance, since rounding errors grow with the
    // size of the products.
    double scale = a.SquareNorm() * b.SquareNorm();
    EXPECT_NEAR(cross * a, 0.0, 1e-12 * scale);
    EXPECT_NEAR(cross * b, 0.0, 1e-12 * scale);
    EXPECT_NEAR(cross.SquareNorm() + (a * b) * (a * b), scale, 1e-12 * scale);
  }
}

TEST(QORMathVector, Arithmetic_ScalarAndVectorOperationsAreConsistent) {
  QORMathVector a(1, -2, 3);
  QORMathVector b(4, 5, -6);
  EXPECT_EQ(a + b, QORMathVector(5, 3, -3));
  EXPECT_EQ(a - b, QORMathVector(-3, -7, 9));
  EXPECT_EQ(a * 2.0, 2.0 * a);
  EXPECT_EQ(a * 2.0 / 2.0, a);
  EXPECT_DOUBLE_EQ(a * b, 4 - 10 - 18);
  QORMathVector c = a;
  c += b;
  c -= b;
  c *= 4;
  c /= 2;
  // Adding and removing b cancels, and 4 / 2 leaves the factor 2. The values are small integers,
  // so exact equality is justified.
  EXPECT_EQ(c, a * 2.0);
  double coords[3] = {0, 0, 0};
  a.GetCoord(coords);
  EXPECT_EQ(QORMathVector(coords[0], coords[1], coords[2]), a);
  a.GetCoord(nullptr);
}

TEST(QORMathVector, Norm_DoesNotOverflowOrUnderflow) {
  EXPECT_DOUBLE_EQ(QORMathVector(3, 4, 12).Norm(), 13.0);
  EXPECT_DOUBLE_EQ(QORMathVector(3, 4, 12).SquareNorm(), 169.0);
  // The squares here would be about 1e401, beyond the largest double, and those in the next check
  // about 1e-399, which would vanish to zero. The norm must scale its input or use an equivalent
  // method.
  EXPECT_DOUBLE_EQ(QORMathVector(3e200, 4e200, 0).Norm(), 5e200);
  EXPECT_DOUBLE_EQ(QORMathVector(3e-200, 4e-200, 0).Norm(), 5e-200);
}

TEST(QORMathVector, Normalize_GivesUnitLengthAndRefusesZeroOrNonFinite) {
  QORMathVector v(0, 3, 4);
  // The vector is changed in place, and the result tells whether it could be.
  EXPECT_TRUE(v.Normalize());
  EXPECT_TRUE(Near(v, QORMathVector(0, 0.6, 0.8)));

  // The square of 1e-300 underflows to zero, yet the vector is not zero and must be normalised
  // exactly to X.
  QORMathVector tiny(1e-300, 0, 0);
  EXPECT_TRUE(tiny.Normalize());
  EXPECT_EQ(tiny, kX);

  QORMathVector zero;
  EXPECT_FALSE(zero.Normalize());
  EXPECT_EQ(zero, QORMathVector());

  QORMathVector infinite(kInf, 0, 0);
  // An infinite vector has no finite length to divide by; it is refused and keeps its value, as
  // zero does.
  EXPECT_FALSE(infinite.Normalize());
  EXPECT_EQ(infinite.GetX(), kInf);

  QORMathVector withNaN(kNaN, 1, 0);
  EXPECT_FALSE(withNaN.Normalize());
  EXPECT_TRUE(std::isnan(withNaN.GetX()));
  // The finite coordinate is checked too, because dividing by a NaN length would have spoiled it.
  EXPECT_EQ(withNaN.GetY(), 1.0);
}

TEST(QORMathVector, OrthoComponents_SplitIntoAlongAndPerpendicular) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMathVector v = random.Vector();
    QORMathVector axis = random.Vector();
    QORMathVector along;
    QORMathVector ortho;
    v.OrthoComponents(axis, along, ortho);
    EXPECT_TRUE(Near(along + ortho, v));
    // The tolerance follows the lengths of both vectors, since the dot product grows with them.
    EXPECT_NEAR(ortho * axis, 0.0, 1e-12 * axis.Norm() * v.Norm());
    EXPECT_NEAR((along ^ axis).Norm(), 0.0, 1e-12 * axis.Norm() * v.Norm());
    // Neither the length nor the orientation of the axis matters.
    QORMathVector along2;
    QORMathVector ortho2;
    // The factor -7.5 changes the length of the axis and reverses it, so one call tests both.
    v.OrthoComponents(axis * -7.5, along2, ortho2);
    EXPECT_TRUE(Near(along2, along));
    EXPECT_TRUE(Near(ortho2, ortho));
  }
}

TEST(QORMathVector, OrthoComponents_ZeroAxisOrAliasedOutput) {
  QORMathVector v(1, 2, 3);
  QORMathVector along(9, 9, 9);
  QORMathVector ortho;
  // A zero axis has no direction to project on, so the along part becomes zero, replacing the 9s,
  // and the whole vector counts as perpendicular.
  v.OrthoComponents(QORMathVector(), along, ortho);
  EXPECT_EQ(along, QORMathVector());
  EXPECT_EQ(ortho, v);

  // A caller may decompose a vector in place.
  QORMathVector w(1, 2, 3);
  // The vector is both the input and the last output, so its value must be used up before that
  // output is written. Here (1, 2, 3) splits into (0, 0, 3) along Z and (1, 2, 0) across it.
  w.OrthoComponents(kZ, ortho, w);
  EXPECT_EQ(ortho, QORMathVector(0, 0, 3));
  EXPECT_EQ(w, QORMathVector(1, 2, 0));
}

namespace {
// The expected angle is in radians and signed: positive when the turn from the first vector to the
// second is counterclockwise seen from the tip of the normal.
struct OrientedAngleCase {
  QORMathVector from;
  QORMathVector to;
  QORMathVector normal;
  double expected;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as the struct. Without it a failed case would be shown as raw bytes.
void PrintTo(const OrientedAngleCase& c, std::ostream* os) {
  *os << "from " << MathTestText3(c.from) << " to " << MathTestText3(c.to) << " around "
      << MathTestText3(c.normal);
}

class QORMathVectorAngle : public ::testing::TestWithParam<OrientedAngleCase> {};
} // namespace

TEST_P(QORMathVectorAngle, GetAngleTo_OrientedByNormal) {
  const OrientedAngleCase& c = GetParam();
  EXPECT_NEAR(c.from.GetAngleTo(c.to, c.normal), c.expected, 1e-15);
  // The unoriented angle is the size of the oriented one, so the same table serves both methods.
  EXPECT_NEAR(c.from.GetAngle(c.to), std::fabs(c.expected), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QORMathVectorAngle,
    ::testing::Values(OrientedAngleCase{kX, kY, kZ, QORPIBY2},
                      OrientedAngleCase{kX, kY, -kZ, -QORPIBY2},
                      OrientedAngleCase{kX, QORMathVector(1, 1, 0), kZ, QORPI / 4},
                      OrientedAngleCase{kX, QORMathVector(-1, -1, 0), kZ, -3 * QORPI / 4},
                      // The half turn is +pi whatever the normal.
                      OrientedAngleCase{kX, -kX, kZ, QORPI}, OrientedAngleCase{kX, -kX, -kZ, QORPI},
                      OrientedAngleCase{kX, kX * 3.0, kZ, 0.0},
                      // Only the side of the normal matters, not its length or tilt.
                      OrientedAngleCase{kX, kY, QORMathVector(5, 0, 0.1), QORPIBY2},
                      OrientedAngleCase{kX, kY, QORMathVector(-3, 7, -0.1), -QORPIBY2},
                      // A normal in the plane of the vectors, or none, gives the unoriented angle.
                      OrientedAngleCase{kX, kY, kX, QORPIBY2},
                      OrientedAngleCase{kX, kY, QORMathVector(), QORPIBY2},
                      // A zero vector has no angle; atan2(+0, -0) would give pi here.
                      OrientedAngleCase{QORMathVector(), QORMathVector(-1, -1, -1), kZ, 0.0},
                      OrientedAngleCase{QORMathVector(-1, -2, -3), QORMathVector(), kZ, 0.0}));

TEST(QORMathVector, GetAngle_AccurateForNearlyParallelVectors) {
  // acos of the normalised dot product would return 0 here.
  EXPECT_NEAR(kX.GetAngle(QORMathVector(1, 1e-9, 0)), 1e-9, 1e-22);
  // Near the half turn the cosine is just as flat as near zero, so this end needs the same care.
  EXPECT_NEAR(kX.GetAngle(QORMathVector(-1, 1e-9, 0)), QORPI - 1e-9, 1e-15);
}

TEST(QORMathVector, GetAngleTo_InvariantUnderRotationAndReversedBySwap) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMathVector a = random.Vector();
    QORMathVector b = random.Vector();
    QORMathVector n = random.Vector();
    double angle = a.GetAngleTo(b, n);
    // The range leaves out -pi and includes +pi, in line with the half turn in the table above.
    EXPECT_GT(angle, -QORPI);
    EXPECT_LE(angle, QORPI);
    // Swapping the vectors reverses the sign except at the half turn, where both orders give +pi;
    // random vectors do not land on that case in practice.
    EXPECT_NEAR(b.GetAngleTo(a, n), -angle, 1e-12);
    QORMathVector axis = random.Vector();
    axis.Normalize();
    QORMath3x3Matrix r = mathtest::Rotation(axis, random.Uniform(-3, 3));
    // The normal is rotated with the vectors. Leaving it in place could put it on the other side
    // of their plane and reverse the sign.
    EXPECT_NEAR((r * a).GetAngleTo(r * b, r * n), angle, 1e-12);
  }
}

TEST(QORMathVector, NaN_PropagatesThroughNormAndAngles) {
  // The three-argument std::hypot of libstdc++ 12 gives 0 for these.
  EXPECT_TRUE(std::isnan(QORMathVector(0, kNaN, 0).Norm()));
  EXPECT_TRUE(std::isnan(QORMathVector(kNaN, 0, 0).Norm()));
  // An infinite coordinate outranks a NaN, as in the standard hypot: the length is infinite
  // whatever the unknown coordinate is.
  EXPECT_EQ(QORMathVector(kNaN, kInf, 0).Norm(), kInf);
  EXPECT_TRUE(std::isnan(QORMathVector(kNaN, 0, 0).GetAngle(kX)));
  EXPECT_TRUE(std::isnan(kX.GetAngleTo(QORMathVector(0, kNaN, 0), kZ)));
}

namespace {
// Each case is compared with a fixed vector along X; the tolerance belongs to the case because it
// is part of what is tested.
struct ParallelCase {
  QORMathVector other;
  double tolerance;
  bool expected;
};

void PrintTo(const ParallelCase& c, std::ostream* os) {
  *os << MathTestText3(c.other) << " within " << c.tolerance;
}

class QORMathVectorParallel : public ::testing::TestWithParam<ParallelCase> {};
} // namespace

TEST_P(QORMathVectorParallel, IsParallel_BothOrientationsWithinTolerance) {
  const ParallelCase& c = GetParam();
  QORMathVector v(2, 0, 0);
  EXPECT_EQ(v.IsParallel(c.other, c.tolerance), c.expected);
  // Swapping the two vectors must not change the answer, although their lengths differ.
  EXPECT_EQ(c.other.IsParallel(v, c.tolerance), c.expected);
}

// The tilt of 1e-4 passes and that of 1e-3 fails at the same tolerance, 2e-4. A zero vector is
// parallel to nothing, even with tolerance 1, and NaN gives false whether it is in the vector or
// in the tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, QORMathVectorParallel,
                         ::testing::Values(ParallelCase{QORMathVector(5, 0, 0), 0.0, true},
                                           ParallelCase{QORMathVector(-0.1, 0, 0), 0.0, true},
                                           ParallelCase{QORMathVector(1, 1e-4, 0), 2e-4, true},
                                           ParallelCase{QORMathVector(-1, 0, 1e-4), 2e-4, true},
                                           ParallelCase{QORMathVector(1, 1e-3, 0), 2e-4, false},
                                           ParallelCase{QORMathVector(0, 1, 0), 1e-3, false},
                                           ParallelCase{QORMathVector(), 1.0, false},
                                           ParallelCase{QORMathVector(kNaN, 0, 0), 1.0, false},
                                           ParallelCase{QORMathVector(1, 0, 0), kNaN, false}));

TEST(QORMathVector, IsNullAndIsEqual_CompareLengthsWithTolerance) {
  EXPECT_TRUE(QORMathVector().IsNull(0.0));
  // The length is 5e-11, so the first tolerance just admits the vector and 4.9e-11 does not.
  EXPECT_TRUE(QORMathVector(3e-11, 4e-11, 0).IsNull(5e-11));
  EXPECT_FALSE(QORMathVector(3e-11, 4e-11, 0).IsNull(4.9e-11));
  EXPECT_FALSE(QORMathVector(kNaN, 0, 0).IsNull(1.0));
  EXPECT_TRUE(kX.IsEqual(QORMathVector(1, 3e-7, 4e-7), 5e-7));
  // The two differing coordinates are 3e-7 and 4e-7 apart, but the length of the difference is
  // 5e-7. It fails at 4e-7 because the length is compared, not one coordinate at a time.
  EXPECT_FALSE(kX.IsEqual(QORMathVector(1, 3e-7, 4e-7), 4e-7));
  EXPECT_FALSE(QORMathVector(kNaN, 0, 0) == QORMathVector(kNaN, 0, 0));
  EXPECT_FALSE(QORMathVector(kNaN, 0, 0).IsEqual(QORMathVector(kNaN, 0, 0), 1.0));
}

TEST(QORMathDirection, Construction_NormalisesAndHandlesDegenerateInput) {
  EXPECT_EQ(QORMathDirection(), QORMathDirection(1, 0, 0));
  EXPECT_TRUE(Near(QORMathDirection(0, 3, 4), QORMathVector(0, 0.6, 0.8)));
  EXPECT_TRUE(Near(QORMathDirection(QORMathVector(0, -1e-250, 0)), -kY));
  // A direction must have some value, so zero becomes X here, whereas Normalize refuses a zero
  // vector and leaves it alone.
  EXPECT_EQ(QORMathDirection(QORMathVector()), kX);
  for (const QORMathVector& bad : {QORMathVector(kNaN, 0, 0), QORMathVector(0, kInf, 0)}) {
    QORMathDirection d(bad);
    // A NaN or infinite coordinate makes all three coordinates NaN, so bad input stays visible
    // instead of turning into a plausible direction.
    EXPECT_TRUE(std::isnan(d.GetX()) && std::isnan(d.GetY()) && std::isnan(d.GetZ()));
  }
  QORMathDirection d;
  // Setting coordinates follows the same rules as construction: (0, 0, -2) is normalised and zero
  // becomes X.
  d.SetCoord(0, 0, -2);
  EXPECT_EQ(d, -kZ);
  d.SetCoord(0, 0, 0);
  EXPECT_EQ(d, kX);
}

TEST(QORMathDirection, VectorOperations_ReturnPlainVectors) {
  QORMathDirection d(0, 1, 0);
  QORMathVector scaled = d * 3.0;
  // The product is a plain vector and keeps its length 3; a direction would have been brought back
  // to length 1.
  EXPECT_DOUBLE_EQ(scaled.Norm(), 3.0);
  EXPECT_EQ(QORMathDirection(1, 0, 0) ^ d, kZ);
  // Copying into a vector drops the unit length rule, so the copy can be scaled freely.
  QORMathVector copy = d;
  copy *= 2;
  EXPECT_EQ(copy, QORMathVector(0, 2, 0));
}

TEST(QORMathDirection, GetOrthogonalDirection_FollowsTheFrameRule) {
  // The result starts from the world axis least aligned with the direction, and a tie goes to the
  // earlier of X, Y, Z. Z ties X with Y and gives X, X ties Y with Z and gives Y, and Y ties X
  // with Z and gives X.
  EXPECT_EQ(QORMathDirection(0, 0, 1).GetOrthogonalDirection(), kX);
  EXPECT_EQ(QORMathDirection(0, 0, -1).GetOrthogonalDirection(), kX);
  EXPECT_EQ(QORMathDirection(1, 0, 0).GetOrthogonalDirection(), kY);
  EXPECT_EQ(QORMathDirection(0, 1, 0).GetOrthogonalDirection(), kX);
  // Z is the least aligned world axis of (1, 1, 0.1).
  QORMathDirection tilted(1, 1, 0.1);
  // The part of Z along the direction, about 0.07 times the direction, is removed, and what
  // remains is perpendicular to it. It must then be normalised because the removal shortens it
  // slightly.
  QORMathVector expected = kZ - tilted * (kZ * tilted);
  expected.Normalize();
  EXPECT_TRUE(Near(tilted.GetOrthogonalDirection(), expected));

  mathtest::Random random;
  for (int i = 0; i < 50; ++i) {
    QORMathDirection d(random.Vector());
    QORMathDirection o = d.GetOrthogonalDirection();
    EXPECT_NEAR(o.Norm(), 1.0, 1e-15);
    EXPECT_NEAR(o * d, 0.0, 1e-15);
  }
}
