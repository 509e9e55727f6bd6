// Tests of the 3D axis system: the derived frame rule and frames kept as given.
#include "QORMathAxis.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
// Checks the two ways a 3D axis system gets its directions. Built from one direction, it derives
// an orthonormal right-handed frame; built from three, it keeps them exactly and only reports
// their handedness. The derived frames, from a table and from random directions, go through a
// common helper that tests lengths, right angles and orientation. NaN is followed through both
// ways and must never end in a frame reported as direct.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QORMathVector kX(1, 0, 0);
const QORMathVector kY(0, 1, 0);
const QORMathVector kZ(0, 0, 1);

void ExpectOrthonormalDirect(const QORMathAxis& axis) {
  const QORMathVector& f = axis.GetFirstDirection();
  const QORMathVector& s = axis.GetSecondDirection();
  const QORMathVector& t = axis.GetThirdDirection();
  // Unit lengths and zero dot products allow a few rounding errors only. These checks alone would
  // accept a mirrored frame, which is why IsDirect is tested last.
  EXPECT_NEAR(f.Norm(), 1.0, 1e-15);
  EXPECT_NEAR(s.Norm(), 1.0, 1e-15);
  EXPECT_NEAR(t.Norm(), 1.0, 1e-15);
  EXPECT_NEAR(f * s, 0.0, 1e-15);
  EXPECT_NEAR(f * t, 0.0, 1e-15);
  EXPECT_NEAR(s * t, 0.0, 1e-15);
  EXPECT_TRUE(axis.IsDirect());
}
} // namespace

TEST(QORMathAxis, Construction_DefaultIsTheWorldFrame) {
  QORMathAxis axis;
  EXPECT_EQ(axis.GetOrigin(), QORMathPoint());
  EXPECT_EQ(axis.GetFirstDirection(), kX);
  EXPECT_EQ(axis.GetSecondDirection(), kY);
  EXPECT_EQ(axis.GetThirdDirection(), kZ);
  EXPECT_TRUE(axis.IsDirect());
}

namespace {
struct FrameCase {
  QORMathVector direction;
  QORMathVector first;
  QORMathVector second;
  QORMathVector third;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << "direction " << MathTestText3(c.direction);
}

class QORMathAxisFrame : public ::testing::TestWithParam<FrameCase> {};
} // namespace

// In the table the third direction is the cross product of the first and second: for Y the second
// is X, and Y × X = -Z.
TEST_P(QORMathAxisFrame, DerivedFrame_FollowsTheDocumentedRule) {
  const FrameCase& c = GetParam();
  QORMathAxis axis(QORMathPoint(1, 2, 3), c.direction);
  EXPECT_EQ(axis.GetOrigin(), QORMathPoint(1, 2, 3));
  EXPECT_TRUE(Near(axis.GetFirstDirection(), c.first));
  EXPECT_TRUE(Near(axis.GetSecondDirection(), c.second));
  EXPECT_TRUE(Near(axis.GetThirdDirection(), c.third));
  ExpectOrthonormalDirect(axis);
}

// The first case has length 4 and expects unit Z, so it also shows that the direction is
// normalised.
INSTANTIATE_TEST_SUITE_P(Cases, QORMathAxisFrame,
                         ::testing::Values(FrameCase{kZ * 4.0, kZ, kX, kY},
                                           FrameCase{kX, kX, kY, kZ}, FrameCase{kY, kY, kX, -kZ},
                                           FrameCase{-kZ, -kZ, kX, -kY},
                                           // A zero direction is taken as X.
                                           FrameCase{QORMathVector(), kX, kY, kZ}));

TEST(QORMathAxis, DerivedFrame_OrthonormalDirectAndIndependentOfLength) {
  mathtest::Random random;
  for (int i = 0; i < 50; ++i) {
    QORMathVector direction = random.Vector();
    QORMathAxis axis(QORMathPoint(), direction);
    ExpectOrthonormalDirect(axis);
    // Multiplying the unit direction by the original length must give the input back; 1e-13 is
    // tighter than the default tolerance.
    EXPECT_TRUE(Near(axis.GetFirstDirection() * direction.Norm(), direction, 1e-13));
    // Shrinking the input a million times must not change the frame, so the choice of second
    // direction cannot depend on an absolute length.
    QORMathAxis scaled(QORMathPoint(), direction * 1e-6);
    EXPECT_TRUE(Near(scaled.GetSecondDirection(), axis.GetSecondDirection()));
    EXPECT_TRUE(Near(scaled.GetThirdDirection(), axis.GetThirdDirection()));
  }
}

TEST(QORMathAxis, GivenFrame_KeptExactlyAndTestedForHandedness) {
  QORMathVector first(2, 0, 0);
  QORMathVector second(1, 1, 0);
  // Neither unit nor perpendicular on purpose. The triple product is 2 × 1 × 3 = 6, and its
  // positive sign makes the frame direct.
  QORMathAxis axis(QORMathPoint(1, 1, 1), first, second, QORMathVector(0, 0, 3));
  EXPECT_EQ(axis.GetFirstDirection(), first);
  EXPECT_EQ(axis.GetSecondDirection(), second);
  EXPECT_EQ(axis.GetThirdDirection(), QORMathVector(0, 0, 3));
  EXPECT_TRUE(axis.IsDirect());

  axis.SetThirdDirection(-kZ);
  EXPECT_FALSE(axis.IsDirect());
  // X lies in the plane of the first two directions, so the triple product is 0. Direct means
  // strictly positive.
  axis.SetThirdDirection(kX);
  EXPECT_FALSE(axis.IsDirect()) << "coplanar directions";
  axis.SetDirections(kX, kY, QORMathVector(0, 0, kNaN));
  EXPECT_FALSE(axis.IsDirect());

  axis.SetOrigin(QORMathPoint(4, 5, 6));
  // The single setters replace one direction each and leave the others alone. Y, X, -Z is direct
  // again because Y × X = -Z, which also shows that the NaN set above leaves no trace.
  axis.SetFirstDirection(kY);
  axis.SetSecondDirection(kX);
  axis.SetThirdDirection(-kZ);
  EXPECT_EQ(axis.GetOrigin(), QORMathPoint(4, 5, 6));
  EXPECT_EQ(axis.GetFirstDirection(), kY);
  EXPECT_TRUE(axis.IsDirect());
}

// NaN is not treated like a zero direction: it stays visible in the frame instead of turning into
// X.
TEST(QORMathAxis, DerivedFrame_NaNDirectionPropagates) {
  QORMathAxis axis(QORMathPoint(), QORMathVector(kNaN, 0, 1));
  EXPECT_TRUE(std::isnan(axis.GetFirstDirection().GetX()));
  EXPECT_TRUE(std::isnan(axis.GetSecondDirection().Norm()));
  EXPECT_FALSE(axis.IsDirect());
}
