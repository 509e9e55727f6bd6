// Tests of the 3x3 and 2x2 matrices: layout, products, determinant and inverse.
#include "QORMath2x2Matrix.h"
#include "QORMath3x3Matrix.h"

#include "MathTestSupport.h"

#include <cmath>
#include <limits>

using mathtest::Near;

namespace {
// Checks the 3x3 and 2x2 matrices: how constructor arguments map to elements, products,
// determinants and inverses. Products and inverses of random 3x3 matrices are tested through
// identities such as (a * b) * v = a * (b * v), while small integer matrices have exact expected
// results. Both sizes share the same rules at the edges. A bad index reads as NaN and is ignored
// on writing, and a refused inverse returns false with the output unchanged.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes the generator by reference so that successive calls give different matrices; a copy would
// repeat the same one.
QORMath3x3Matrix RandomMatrix(mathtest::Random& random) {
  return QORMath3x3Matrix(random.Vector(), random.Vector(), random.Vector());
}
} // namespace

TEST(QORMath3x3Matrix, Layout_VectorsAreColumnsValuesAreRows) {
  // Three vectors fill columns, while nine numbers fill rows as they are read on the page. Mixing
  // the two up yields the transpose.
  QORMath3x3Matrix byColumns(QORMathVector(1, 4, 7), QORMathVector(2, 5, 8),
                             QORMathVector(3, 6, 9));
  QORMath3x3Matrix byRows(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(byColumns, byRows);
  EXPECT_EQ(byRows.GetElement(0, 2), 3.0);
  EXPECT_EQ(byRows.GetElement(2, 0), 7.0);
  EXPECT_EQ(byRows.GetColumn(1), QORMathVector(2, 5, 8));
  // Multiplying by X picks out the first column, which fixes the product as matrix times column
  // vector.
  EXPECT_EQ(byRows * QORMathVector(1, 0, 0), QORMathVector(1, 4, 7));
  EXPECT_EQ(byRows.GetTranspose(), QORMath3x3Matrix(1, 4, 7, 2, 5, 8, 3, 6, 9));
  EXPECT_EQ(QORMath3x3Matrix(), QORMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, 1));
}

TEST(QORMath3x3Matrix, ElementAccess_OutOfRangeIsNaNAndIgnored) {
  QORMath3x3Matrix m;
  m.SetElement(1, 2, 5.0);
  EXPECT_EQ(m.GetElement(1, 2), 5.0);
  // These are the first invalid values on each side. Row and column need separate checks: in a
  // flat row-by-row array, (0, 3) would land on element (1, 0).
  for (int bad : {-1, 3}) {
    EXPECT_TRUE(std::isnan(m.GetElement(bad, 0)));
    EXPECT_TRUE(std::isnan(m.GetElement(0, bad)));
    m.SetElement(bad, 0, 9.0);
    m.SetElement(0, bad, 9.0);
    EXPECT_TRUE(std::isnan(m.GetColumn(bad).GetX()));
  }
  // Only the valid write of 5 remains, so none of the bad writes reached another element.
  EXPECT_EQ(m, QORMath3x3Matrix(1, 0, 0, 0, 1, 5, 0, 0, 1));
}

TEST(QORMath3x3Matrix, Products_AssociativeAndDeterminantMultiplicative) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMath3x3Matrix a = RandomMatrix(random);
    QORMath3x3Matrix b = RandomMatrix(random);
    QORMathVector v = random.Vector();
    // Entries reach 10, so a result can run into the thousands, and the tolerance is wider than
    // the default to allow for its rounding.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-10));
    double product = a.GetDeterminant() * b.GetDeterminant();
    // Relative to the product, as determinants of these matrices can be large; the floor of 1
    // keeps the bound usable when the product is near zero.
    EXPECT_NEAR((a * b).GetDeterminant(), product, 1e-10 * std::fmax(1.0, std::fabs(product)));
    EXPECT_NEAR(a.GetTranspose().GetDeterminant(), a.GetDeterminant(),
                1e-12 * std::fmax(1.0, std::fabs(a.GetDeterminant())));
  }
  EXPECT_DOUBLE_EQ(QORMath3x3Matrix(2, 0, 0, 0, 3, 0, 0, 0, 4).GetDeterminant(), 24.0);
  EXPECT_DOUBLE_EQ(QORMath3x3Matrix(0, 1, 0, 1, 0, 0, 0, 0, 1).GetDeterminant(), -1.0);
}

TEST(QORMath3x3Matrix, ComputeInverse_MultipliesBackToIdentity) {
  mathtest::Random random;
  for (int i = 0; i < 20; ++i) {
    QORMath3x3Matrix a = RandomMatrix(random);
    QORMath3x3Matrix inverse;
    ASSERT_TRUE(a.ComputeInverse(inverse));
    // Both orders are tested, so the result is a right and a left inverse.
    EXPECT_TRUE(Near(a * inverse, QORMath3x3Matrix(), 1e-10));
    EXPECT_TRUE(Near(inverse * a, QORMath3x3Matrix(), 1e-10));
  }
  // The singularity test is relative: a tiny but well-conditioned matrix inverts.
  QORMath3x3Matrix tiny(1e-9, 0, 0, 0, 2e-9, 0, 0, 0, 1e-9);
  QORMath3x3Matrix inverse;
  ASSERT_TRUE(tiny.ComputeInverse(inverse));
  // Elements near 1e9 with an error of 1e-6 mean about fifteen correct digits.
  EXPECT_TRUE(Near(inverse, QORMath3x3Matrix(1e9, 0, 0, 0, 5e8, 0, 0, 0, 1e9), 1e-6));
}

TEST(QORMath3x3Matrix, ComputeInverse_RefusesSingularAndLeavesOutputUnchanged) {
  // In the 1 to 9 matrix the third row is twice the second minus the first. The nearly dependent
  // one has determinant 1e-13 and is refused, although the tiny matrix above, with 2e-27, inverts:
  // size alone does not decide. NaN and infinity are refused too.
  const QORMath3x3Matrix singular[] = {
      QORMath3x3Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0), QORMath3x3Matrix(1, 2, 3, 4, 5, 6, 7, 8, 9),
      // Rows one and two dependent up to a relative 1e-14.
      QORMath3x3Matrix(1, 2, 3, 2, 4.0000000000001, 6, 0, 0, 1),
      QORMath3x3Matrix(1, 0, 0, 0, 1, 0, 0, 0, kNaN),
      QORMath3x3Matrix(1, 0, 0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0, 1)};
  for (const QORMath3x3Matrix& m : singular) {
    // Starts as twice the identity, because a default matrix would hide a failure that resets the
    // output to the identity.
    QORMath3x3Matrix out(2, 0, 0, 0, 2, 0, 0, 0, 2);
    EXPECT_FALSE(m.ComputeInverse(out));
    EXPECT_EQ(out, QORMath3x3Matrix(2, 0, 0, 0, 2, 0, 0, 0, 2));
  }
}

TEST(QORMath2x2Matrix, Construction_TwoValuesAreTheDiagonalFourAreRows) {
  // Two numbers are the diagonal, not a row or a column, so (2, 3) has zeros elsewhere.
  QORMath2x2Matrix diagonal(2, 3);
  EXPECT_EQ(diagonal, QORMath2x2Matrix(2, 0, 0, 3));
  QORMath2x2Matrix m(1, 2, 3, 4);
  EXPECT_EQ(m.GetElement(0, 1), 2.0);
  EXPECT_EQ(m.GetElement(1, 0), 3.0);
  EXPECT_EQ(QORMath2x2Matrix(), QORMath2x2Matrix(1, 0, 0, 1));
  EXPECT_EQ(m.GetTranspose(), QORMath2x2Matrix(1, 3, 2, 4));
  EXPECT_TRUE(std::isnan(m.GetElement(2, 0)));
  EXPECT_TRUE(std::isnan(m.GetElement(0, -1)));
  // The bad row is ignored, and only the valid write after it changes the matrix.
  m.SetElement(-1, 0, 7);
  m.SetElement(1, 1, 7);
  EXPECT_EQ(m, QORMath2x2Matrix(1, 2, 3, 7));
}

TEST(QORMath2x2Matrix, Products_DeterminantAndInverse) {
  QORMath2x2Matrix a(1, 2, 3, 4);
  QORMath2x2Matrix b(0, 1, -1, 0);
  EXPECT_EQ(a * b, QORMath2x2Matrix(-2, 1, -4, 3));
  EXPECT_EQ(a * QORMathVector2D(1, 1), QORMathVector2D(3, 7));
  EXPECT_EQ((a * b) * QORMathVector2D(5, -2), a * (b * QORMathVector2D(5, -2)));
  EXPECT_DOUBLE_EQ(a.GetDeterminant(), -2.0);
  QORMath2x2Matrix inverse;
  ASSERT_TRUE(a.ComputeInverse(inverse));
  // Swapping the diagonal, negating the rest and dividing by -2 gives values that binary holds
  // exactly, so equality is fair here.
  EXPECT_EQ(inverse, QORMath2x2Matrix(-2, 1, 1.5, -0.5));
  EXPECT_EQ(a * inverse, QORMath2x2Matrix());
  // The determinant is only 1e-20, yet the matrix is a scaled identity and must invert, as in the
  // 3x3 case.
  ASSERT_TRUE(QORMath2x2Matrix(1e-10, 1e-10).ComputeInverse(inverse));
  EXPECT_DOUBLE_EQ(inverse.GetElement(0, 0), 1e10);
}

TEST(QORMath2x2Matrix, ComputeInverse_RefusesSingularAndLeavesOutputUnchanged) {
  // The cases are a zero matrix, a second row twice the first, and diagonals holding NaN or
  // infinity.
  const QORMath2x2Matrix singular[] = {
      QORMath2x2Matrix(0, 0), QORMath2x2Matrix(1, 2, 2, 4), QORMath2x2Matrix(kNaN, 1),
      QORMath2x2Matrix(1, std::numeric_limits<double>::infinity())};
  for (const QORMath2x2Matrix& m : singular) {
    QORMath2x2Matrix out(5, 5);
    EXPECT_FALSE(m.ComputeInverse(out));
    EXPECT_EQ(out, QORMath2x2Matrix(5, 5));
  }
}
