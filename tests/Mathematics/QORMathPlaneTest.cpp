// Tests of the plane: its direction rule, projection coordinates and signed distance.
#include "QORMathPlane.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
// The world axes are exact unit vectors with coordinates 0 and 1, so directions can be compared
// with them by plain equality instead of a tolerance.
const QORMathVector kX(1, 0, 0);
const QORMathVector kY(0, 1, 0);
const QORMathVector kZ(0, 0, 1);

// Orthogonal foot of point on plane, computed from the normal only.
QORMathPoint Foot(const QORMathPlane& plane, const QORMathPoint& point) {
  // The distance is signed, so subtracting it along the unit normal reaches the plane from either
  // side. For the plane z = 1 with normal +Z, the point (5, 6, 4) has distance 3 and foot (5, 6,
  // 1).
  return point - plane.GetNormal() * plane.DistanceTo(point);
}
} // namespace

TEST(QORMathPlane, NormalConstructor_DirectionsFollowTheFrameRule) {
  QORMathPlane standard;
  EXPECT_EQ(standard.GetFirstDirection(), kX);
  EXPECT_EQ(standard.GetSecondDirection(), kY);
  EXPECT_EQ(standard.GetNormal(), kZ);

  // The normal has length 3 here, yet the directions must match those of the default plane: its
  // length plays no part.
  QORMathPlane horizontal(QORMathPoint(0, 0, 5), kZ * 3.0);
  EXPECT_EQ(horizontal.GetFirstDirection(), kX);
  EXPECT_EQ(horizontal.GetSecondDirection(), kY);
  QORMathPlane side(QORMathPoint(), kX);
  EXPECT_EQ(side.GetFirstDirection(), kY);
  EXPECT_EQ(side.GetSecondDirection(), kZ);

  mathtest::Random random;
  for (int i = 0; i < 50; ++i) {
    QORMathVector normal = random.Vector();
    QORMathPlane plane(random.Point(), normal);
    QORMathDirection first;
    QORMathDirection second;
    plane.GetDirections(first, second);
    EXPECT_NEAR(first * second, 0.0, 1e-15);
    EXPECT_NEAR(first * normal, 0.0, 1e-14);
    // The frame must be right-handed as well as orthogonal, so the normal has to come back with
    // its sign unchanged.
    EXPECT_TRUE(Near(plane.GetNormal(), QORMathDirection(normal), 1e-15));
  }
}

TEST(QORMathPlane, DirectionConstructor_NormalisesAndReplacesZero) {
  QORMathPlane plane(QORMathPoint(), QORMathVector(0, 2, 0), QORMathVector(0, 0, 0.5));
  EXPECT_EQ(plane.GetFirstDirection(), kY);
  EXPECT_EQ(plane.GetSecondDirection(), kZ);
  EXPECT_EQ(plane.GetNormal(), kX);
  // A zero first direction becomes X, while (0, 3, 0) is normalised to Y as usual.
  plane.SetDirections(QORMathVector(), QORMathVector(0, 3, 0));
  EXPECT_EQ(plane.GetFirstDirection(), kX);
  EXPECT_EQ(plane.GetSecondDirection(), kY);
  plane.SetOrigin(QORMathPoint(1, 2, 3));
  EXPECT_EQ(plane.GetOrigin(), QORMathPoint(1, 2, 3));
}

TEST(QORMathPlane, Project_GivesCoordinatesOfTheOrthogonalFoot) {
  mathtest::Random random;
  // Orthonormal, then oblique directions: the oblique case needs the 2x2 solve.
  QORMathPlane planes[] = {
      QORMathPlane(QORMathPoint(1, -2, 3), QORMathVector(1, 2, 3)),
      QORMathPlane(QORMathPoint(1, -2, 3), QORMathVector(1, 0, 0), QORMathVector(1, 1, 0)),
      QORMathPlane(QORMathPoint(), QORMathVector(1, 0.2, 0.1), QORMathVector(1, 0.3, -0.2))};
  for (const QORMathPlane& plane : planes) {
    for (int i = 0; i < 20; ++i) {
      QORMathPoint point = random.Point();
      double u = 0;
      double v = 0;
      plane.Project(point, u, v);
      // With oblique directions u and v are not plain dot products. An offset of (2, 2, 6) from
      // the second plane's origin has dot product 2 with its first direction, yet the right answer
      // is u = 0, v = 2*sqrt(2), because the second direction already covers the whole in-plane
      // part.
      EXPECT_TRUE(Near(plane.EvalPoint(u, v), Foot(plane, point), 1e-10));
      // Moving the point along the normal does not change its coordinates.
      double u2 = 0;
      double v2 = 0;
      plane.Project(point + plane.GetNormal() * 7.0, u2, v2);
      EXPECT_NEAR(u2, u, 1e-10);
      EXPECT_NEAR(v2, v, 1e-10);
    }
  }
}

TEST(QORMathPlane, Project_InvertsEvalPointOnObliqueDirections) {
  QORMathPlane plane(QORMathPoint(2, 0, 0), QORMathVector(1, 0, 0), QORMathVector(1, 1, 0));
  double u = 0;
  double v = 0;
  // The second direction is stored with unit length, so v counts distance along (0.707, 0.707, 0),
  // not multiples of (1, 1, 0). The evaluated point is about (0.586, -1.414, 0) from the origin
  // plus (3 - 0.586, 0, 0)... and must come back as (3, -2).
  plane.Project(plane.EvalPoint(3, -2), u, v);
  EXPECT_NEAR(u, 3.0, 1e-14);
  EXPECT_NEAR(v, -2.0, 1e-14);
}

TEST(QORMathPlane, DistanceTo_SignedBySideOfNormal) {
  QORMathPlane plane(QORMathPoint(0, 0, 1), kZ);
  EXPECT_DOUBLE_EQ(plane.DistanceTo(QORMathPoint(5, 6, 4)), 3.0);
  EXPECT_DOUBLE_EQ(plane.DistanceTo(QORMathPoint(5, 6, -1)), -2.0);
  EXPECT_DOUBLE_EQ(plane.DistanceTo(QORMathPoint(5, 6, 1)), 0.0);
  // Reversing the normal leaves the plane in place and changes the sign of the distance.
  QORMathPlane flipped(QORMathPoint(0, 0, 1), -kZ);
  EXPECT_DOUBLE_EQ(flipped.DistanceTo(QORMathPoint(5, 6, 4)), -3.0);
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(plane.DistanceTo(QORMathPoint(0, 0, nan))));
}

TEST(QORMathPlane, DegeneratePlane_ParallelDirectionsGiveDefinedResults) {
  QORMathPlane plane(QORMathPoint(), QORMathVector(0, 1, 0), QORMathVector(0, -2, 0));
  // The cross product of parallel directions is zero, and a zero direction becomes X.
  EXPECT_EQ(plane.GetNormal(), kX);
  // Starting from 99 proves that both outputs are written even when the 2x2 system is singular.
  // The point has coordinate 4 along Y, which goes wholly to u and leaves v at 0.
  double u = 99;
  double v = 99;
  plane.Project(QORMathPoint(1, 4, 2), u, v);
  EXPECT_DOUBLE_EQ(u, 4.0);
  EXPECT_DOUBLE_EQ(v, 0.0);
}
