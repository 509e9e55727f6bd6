// Tests of the bounding box: the empty state, growth, containment and extents.
#include "QORMathBox.h"

#include "MathTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Checks an axis-aligned box that grows by points and other boxes, starting from an empty state.
// Empty is stored as limits of +infinity for the minimum and -infinity for the maximum, so the
// first point added becomes both limits. Many tests read the box back through ExpectLimits and
// compare exactly, since limits are copied from the inputs and not computed. The remaining tests
// cover containment with a tolerance, NaN points, which must leave the box unchanged, and the ways
// back to empty.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The values go in pairs, minimum then maximum for each axis, in the order GetLimits writes them.
void ExpectLimits(const QORMathBox& box, double xmin, double xmax, double ymin, double ymax,
                  double zmin, double zmax) {
  double l[6] = {};
  box.GetLimits(l[0], l[1], l[2], l[3], l[4], l[5]);
  EXPECT_EQ(l[0], xmin);
  EXPECT_EQ(l[1], xmax);
  EXPECT_EQ(l[2], ymin);
  EXPECT_EQ(l[3], ymax);
  EXPECT_EQ(l[4], zmin);
  EXPECT_EQ(l[5], zmax);
}

QORMathBox UnitCube() { return QORMathBox(QORMathPoint(0, 0, 0), QORMathPoint(1, 1, 1)); }
} // namespace

TEST(QORMathBox, Empty_ContainsNothingAndMeasuresZero) {
  QORMathBox box;
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_FALSE(box.IsContaining(QORMathPoint()));
  // Infinite limits stay infinite when widened by 1e9, so no finite tolerance makes an empty box
  // contain a point.
  EXPECT_FALSE(box.IsContaining(QORMathPoint(), 1e9));
  EXPECT_FALSE(box.IsContaining(UnitCube()));
  // Comparing limits alone would say yes here, since +infinity >= 0 and -infinity <= 1. Emptiness
  // has to be tested separately, and the same holds for the empty box against itself.
  EXPECT_FALSE(UnitCube().IsContaining(box));
  EXPECT_FALSE(box.IsContaining(box));
  // Subtracting the stored limits would give -infinity, so the extents of an empty box are defined
  // as 0.
  EXPECT_EQ(box.GetDX(), 0.0);
  EXPECT_EQ(box.GetDY(), 0.0);
  EXPECT_EQ(box.GetDZ(), 0.0);
  EXPECT_EQ(box.GetDiagonalLength(), 0.0);
  ExpectLimits(box, kInf, -kInf, kInf, -kInf, kInf, -kInf);
  QORMathPoint low;
  QORMathPoint high;
  box.GetExtremities(low, high);
  EXPECT_EQ(low, QORMathPoint(kInf, kInf, kInf));
  EXPECT_EQ(high, QORMathPoint(-kInf, -kInf, -kInf));
}

TEST(QORMathBox, Union_WithEmptyIsTheOtherOperand) {
  QORMathBox box;
  box.AddPoint(QORMathPoint(1, 2, 3));
  EXPECT_FALSE(box.IsEmpty());
  ExpectLimits(box, 1, 1, 2, 2, 3, 3);
  EXPECT_TRUE(box.IsContaining(QORMathPoint(1, 2, 3)));
  // A single point also has a zero diagonal, so a zero size does not mean the box is empty. Use
  // IsEmpty for that.
  EXPECT_EQ(box.GetDiagonalLength(), 0.0);

  QORMathBox grown;
  grown.AddBox(UnitCube());
  ExpectLimits(grown, 0, 1, 0, 1, 0, 1);
  // An empty operand changes nothing: the minimum with +infinity and the maximum with -infinity
  // keep the old limits.
  grown.AddBox(QORMathBox());
  ExpectLimits(grown, 0, 1, 0, 1, 0, 1);
  // The point (1, 2, 3) is already within the cube in X, so only the upper limits of Y and Z move.
  grown.AddBox(box);
  ExpectLimits(grown, 0, 1, 0, 2, 0, 3);
}

TEST(QORMathBox, AddPoint_ResultIndependentOfOrderAndHoldsEveryPoint) {
  std::vector<QORMathPoint> points = {QORMathPoint(1, -2, 3), QORMathPoint(-4, 5, 0.5),
                                      QORMathPoint(0, 0, -6), QORMathPoint(2, 1, 1)};
  QORMathBox reference;
  for (const QORMathPoint& p : points)
    reference.AddPoint(p);
  ExpectLimits(reference, -4, 2, -2, 5, -6, 3);
  // next_permutation visits every order only if it starts from the sorted one, and its comparator
  // must match the one used here. The four X values differ, so the loop runs through 4! = 24
  // orders.
  std::sort(points.begin(), points.end(),
            [](const QORMathPoint& a, const QORMathPoint& b) { return a.GetX() < b.GetX(); });
  do {
    QORMathBox box;
    for (const QORMathPoint& p : points) {
      box.AddPoint(p);
      // Checked right after the insertion, then for all points once the box is complete, so a
      // later point cannot push out an earlier one.
      EXPECT_TRUE(box.IsContaining(p));
    }
    ExpectLimits(box, -4, 2, -2, 5, -6, 3);
    for (const QORMathPoint& p : points)
      EXPECT_TRUE(box.IsContaining(p));
  } while (std::next_permutation(
      points.begin(), points.end(),
      [](const QORMathPoint& a, const QORMathPoint& b) { return a.GetX() < b.GetX(); }));
}

TEST(QORMathBox, Extents_DeltasAndDiagonal) {
  // The larger corner comes first: the constructor sorts each coordinate itself. The extents 3, 4
  // and 12 give a diagonal of exactly 13.
  QORMathBox box(QORMathPoint(4, 5, 13), QORMathPoint(1, 1, 1));
  ExpectLimits(box, 1, 4, 1, 5, 1, 13);
  EXPECT_EQ(box.GetDX(), 3.0);
  EXPECT_EQ(box.GetDY(), 4.0);
  EXPECT_EQ(box.GetDZ(), 12.0);
  EXPECT_DOUBLE_EQ(box.GetDiagonalLength(), 13.0);
  QORMathPoint low;
  QORMathPoint high;
  box.GetExtremities(low, high);
  EXPECT_EQ(low, QORMathPoint(1, 1, 1));
  EXPECT_EQ(high, QORMathPoint(4, 5, 13));
}

TEST(QORMathBox, IsContaining_BoxesByInclusion) {
  QORMathBox cube = UnitCube();
  EXPECT_TRUE(cube.IsContaining(cube));
  // Shared faces count as inside, since this box touches the cube at X = 1 and Z = 1. The next box
  // overlaps the cube but sticks out to X = 1.5, which is not containment.
  EXPECT_TRUE(cube.IsContaining(QORMathBox(QORMathPoint(0.2, 0.2, 0.2), QORMathPoint(1, 0.5, 1))));
  EXPECT_FALSE(cube.IsContaining(QORMathBox(QORMathPoint(0.5, 0.5, 0.5), QORMathPoint(1.5, 1, 1))));
  EXPECT_FALSE(cube.IsContaining(QORMathBox(QORMathPoint(2, 2, 2), QORMathPoint(3, 3, 3))));
  EXPECT_FALSE(QORMathBox(QORMathPoint(0.2, 0.2, 0.2), QORMathPoint(1, 0.5, 1)).IsContaining(cube));
}

namespace {
struct PointCase {
  QORMathPoint point;
  double tolerance;
  bool expected;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << MathTestText3(c.point) << " within " << c.tolerance;
}

class QORMathBoxPoint : public ::testing::TestWithParam<PointCase> {};
} // namespace

// A positive tolerance widens the box on every side and a negative one shrinks it.
TEST_P(QORMathBoxPoint, IsContaining_PointWithTolerance) {
  const PointCase& c = GetParam();
  EXPECT_EQ(UnitCube().IsContaining(c.point, c.tolerance), c.expected);
}

// With -0.1 the cube shrinks to 0.1 to 0.9, so Z = 0.95 is out and 0.85 is in. A NaN coordinate or
// tolerance gives false, even for the centre of the cube.
INSTANTIATE_TEST_SUITE_P(Cases, QORMathBoxPoint,
                         ::testing::Values(PointCase{QORMathPoint(0.5, 0.5, 0.5), 0.0, true},
                                           PointCase{QORMathPoint(1, 0, 1), 0.0, true},
                                           PointCase{QORMathPoint(1.001, 0.5, 0.5), 0.0, false},
                                           PointCase{QORMathPoint(1.001, 0.5, 0.5), 0.01, true},
                                           PointCase{QORMathPoint(0.5, -0.02, 0.5), 0.01, false},
                                           PointCase{QORMathPoint(0.5, 0.5, 0.95), -0.1, false},
                                           PointCase{QORMathPoint(0.5, 0.5, 0.85), -0.1, true},
                                           PointCase{QORMathPoint(0.5, kNaN, 0.5), 1.0, false},
                                           PointCase{QORMathPoint(0.5, 0.5, 0.5), kNaN, false}));

TEST(QORMathBox, NaNPoints_AreIgnored) {
  QORMathBox box;
  box.AddPoint(QORMathPoint(kNaN, 0, 0));
  EXPECT_TRUE(box.IsEmpty());
  box.AddPoint(QORMathPoint(1, 1, 1));
  // One NaN coordinate discards the whole point; otherwise 5 and -5 would have widened X and Z.
  box.AddPoint(QORMathPoint(5, kNaN, -5));
  ExpectLimits(box, 1, 1, 1, 1, 1, 1);
  // The corner with NaN is dropped, and the result is empty rather than a box around the remaining
  // corner.
  EXPECT_TRUE(QORMathBox(QORMathPoint(0, 0, 0), QORMathPoint(0, 0, kNaN)).IsEmpty());
}

TEST(QORMathBox, InvertAndSetToEmpty_ReturnToTheStateOfANewBox) {
  QORMathBox box = UnitCube();
  box.Invert();
  EXPECT_TRUE(box.IsEmpty());
  ExpectLimits(box, kInf, -kInf, kInf, -kInf, kInf, -kInf);
  // An inverted box can be used again: the next point sets all six limits, with nothing left of
  // the cube.
  box.AddPoint(QORMathPoint(2, 3, 4));
  ExpectLimits(box, 2, 2, 3, 3, 4, 4);
  box.SetToEmpty();
  EXPECT_TRUE(box.IsEmpty());
  // A single-point box is not empty, so a plain swap of its corners would not empty it.
  box.AddPoint(QORMathPoint(2, 3, 4));
  box.Invert();
  EXPECT_TRUE(box.IsEmpty());
}
