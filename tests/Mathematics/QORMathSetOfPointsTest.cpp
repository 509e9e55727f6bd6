// Tests of the point sets: order, bounds of access, and the dimension rules of the N-D set.
#include "QORMathSetOfPoints.h"
#include "QORMathSetOfPointsND.h"

#include <gtest/gtest.h>

TEST(QORMathSetOfPoints, Append_KeepsOrderAndRefusesOutOfRangeAccess) {
  QORMathSetOfPoints set;
  EXPECT_EQ(set.GetNumberOfPoints(), 0);
  set.Append(QORMathPoint(1, 2, 3));
  set.Append(4, 5, 6);
  // The assertion stops the test here on a wrong count, before points are read by index.
  ASSERT_EQ(set.GetNumberOfPoints(), 2);
  QORMathPoint point;
  ASSERT_TRUE(set.GetPoint(0, point));
  EXPECT_EQ(point, QORMathPoint(1, 2, 3));
  ASSERT_TRUE(set.GetPoint(1, point));
  EXPECT_EQ(point, QORMathPoint(4, 5, 6));
  // The two indices lie just outside the valid range 0 to 1: one below the first point and one
  // equal to the count.
  for (int bad : {-1, 2}) {
    QORMathPoint untouched(9, 9, 9);
    EXPECT_FALSE(set.GetPoint(bad, untouched));
    // A refused read must leave the caller's point as it was.
    EXPECT_EQ(untouched, QORMathPoint(9, 9, 9));
  }
  // Packing must not change the number of points, whatever it does to the storage.
  set.Pack();
  EXPECT_EQ(set.GetNumberOfPoints(), 2);
  set.Reset();
  EXPECT_EQ(set.GetNumberOfPoints(), 0);
  EXPECT_FALSE(set.GetPoint(0, point));
}

TEST(QORMathSetOfPointsND, Append_XYZFillsAsManyCoordinatesAsTheDimension) {
  QORMathSetOfPointsND plane(2);
  // A set of dimension 2 keeps x and y and drops the third coordinate.
  plane.Append(1, 2, 3);
  double uv[2] = {};
  ASSERT_TRUE(plane.GetPoint(0, uv));
  EXPECT_EQ(uv[0], 1.0);
  EXPECT_EQ(uv[1], 2.0);

  QORMathSetOfPointsND weighted(4);
  weighted.Append(1, 2, 3);
  // The buffer starts at 9 so that the 0 found in the fourth place must have been written by
  // GetPoint: coordinates beyond z are filled with zero.
  double xyzw[4] = {9, 9, 9, 9};
  ASSERT_TRUE(weighted.GetPoint(0, xyzw));
  EXPECT_EQ(xyzw[2], 3.0);
  EXPECT_EQ(xyzw[3], 0.0);
  const double pole[4] = {5, 6, 7, 0.5};
  EXPECT_TRUE(weighted.Append(pole));
  // A null point is refused and adds nothing, so the count below is 2: one point from x, y, z and
  // one from the array.
  EXPECT_FALSE(weighted.Append(nullptr));
  ASSERT_EQ(weighted.GetNumberOfPoints(), 2);
  ASSERT_TRUE(weighted.GetPoint(1, xyzw));
  EXPECT_EQ(xyzw[3], 0.5);
}

TEST(QORMathSetOfPointsND, Dimension_ClampedKeptByResetAndCopied) {
  // Dimensions below 1 are raised to 1, for zero and for negative values alike.
  QORMathSetOfPointsND degenerate(0);
  EXPECT_EQ(degenerate.GetDimension(), 1);
  degenerate.Append(7, 8, 9);
  EXPECT_EQ(degenerate.GetNumberOfPoints(), 1);
  EXPECT_EQ(QORMathSetOfPointsND(-3).GetDimension(), 1);

  QORMathSetOfPointsND source(3);
  source.Append(1, 2, 3);
  source.Append(4, 5, 6);
  QORMathSetOfPointsND copy(source);
  EXPECT_EQ(copy.GetDimension(), 3);
  ASSERT_EQ(copy.GetNumberOfPoints(), 2);
  double xyz[3] = {};
  ASSERT_TRUE(copy.GetPoint(1, xyz));
  EXPECT_EQ(xyz[0], 4.0);

  // Reset removes the points but keeps the dimension, so the set can be filled again with points
  // of the same size. Emptying the copy must leave the source with its two points.
  copy.Reset();
  EXPECT_EQ(copy.GetNumberOfPoints(), 0);
  EXPECT_EQ(copy.GetDimension(), 3);
  EXPECT_EQ(source.GetNumberOfPoints(), 2) << "the copy owns its own points";
  source.Pack();
  ASSERT_TRUE(source.GetPoint(0, xyz));
  EXPECT_EQ(xyz[2], 3.0);
}

TEST(QORMathSetOfPointsND, GetPoint_RefusesBadIndexOrNullBuffer) {
  QORMathSetOfPointsND set(2);
  set.Append(1, 2, 0);
  double uv[2] = {9, 9};
  EXPECT_FALSE(set.GetPoint(-1, uv));
  EXPECT_FALSE(set.GetPoint(1, uv));
  // Index 0 is valid, so the null buffer alone causes this refusal.
  EXPECT_FALSE(set.GetPoint(0, nullptr));
  EXPECT_EQ(uv[0], 9.0);
}
