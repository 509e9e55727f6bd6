// The continuity of a NURBS surface across an inner knot: the measured geometric order and the
// order of the knot's multiplicity, on reference surfaces.
#include "QORNurbsInternalContinuity.h"
#include "QORFreeFormReferences.h"
#include "QOROperatorTestSupport.h"

#include <cmath>
#include <memory>

using namespace QORFreeFormReferences;

namespace {
// Runs the continuity operator on NURBS surfaces whose behaviour at an inner knot is known, and
// compares both orders it reports. The nets come from the shared references or from the two
// builders below, and each is turned into a surface before the operator is made on it. The second
// test feeds bad directions, knot indices and parameters, which must be refused without leaving an
// order behind.
const double kFirstPair[2] = {0.02, M_PI / 360};
const double kSecondPair[2] = {0.01, 0.01};

// S2's net along u with the knot 1 tripled (two insertions): C0 by its knots; raise lifts the
// row at the knot, which makes a crease there.
Net Creased(double raise) {
  // Eleven u knots of a cubic give 11 - 4 = 7 rows of poles. The tripled knot makes the surface
  // pass through row 3. With raise 0.3 that row stands above its neighbours at 0.1, so the slope
  // changes sign there; with raise 0 the rows follow a parabola.
  Net net{{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 1, 1}, {}, 7, 4};
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 4; ++j)
      net.poles.insert(net.poles.end(),
                       {i / 3.0, j / 3.0, 0.05 * j * j + (i == 3 ? raise : 0.1 * (i - 3) * (i - 3))});
  return net;
}

// A V knot at 0.5 doubled, over a plain net.
Net DoubledV() {
  // Ten v knots give 10 - 4 = 6 poles per row, and lifting those at j = 3 bends the surface near
  // the doubled knot.
  Net net{{0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, {}, 4, 6};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 6; ++j)
      net.poles.insert(net.poles.end(), {i / 3.0, j / 5.0, 0.1 * i + (j == 3 ? 0.2 : 0.0)});
  return net;
}
} // namespace

class QORNurbsInternalContinuityTest : public QOROperatorTest {};

TEST_F(QORNurbsInternalContinuityTest, Orders_MeasuredAcrossTheKnotAndFromItsMultiplicity) {
  struct Case {
    const char* name;
    Net net;
    int highest, direction, index, first, second;
  };
  // The last column is the degree less the multiplicity: for a cubic, a single knot gives 2, a
  // doubled one 1 and a tripled one 0.
  const Case cases[] = {
      {"S1c: tangent, first derivatives equal, only C1", S1(0.1), 3, 1, 1, 3, 1},
      {"S1c measured up to 5", S1(0.1), 5, 1, 1, 3, 1},
      {"S1: geometrically C2", S1(), 3, 1, 1, 3, 1},
      {"S1 measured up to 5", S1(), 5, 1, 1, 5, 1},
      {"S2's single knot", S2(), 5, 1, 1, 5, 2},
      {"a crease: position only", Creased(0.3), 5, 1, 1, 1, 0},
      {"a V knot: a doubled knot keeps its first derivatives", DoubledV(), 5, 2, 1, 3, 1},
  };
  for (const Case& c : cases) {
    // Declared before the operator, so the surface is destroyed after the operator that was given
    // its raw pointer.
    std::unique_ptr<QORFrFNurbsBipar> bipar = c.net.Make();
    ASSERT_TRUE(bipar) << c.name;
    std::unique_ptr<QORNurbsInternalContinuity> op =
        std::make_unique<QORNurbsInternalContinuity>(bipar.get());
    ASSERT_TRUE(op->SetContinuityParameters(c.highest, 2, 1, kFirstPair, kSecondPair));
    op->SetDirection(c.direction);
    op->SetKnotIndex(c.index);
    EXPECT_EQ(op->GetFirstOrder(), -1);
    ASSERT_EQ(op->Run(), QORRunOk) << c.name;
    EXPECT_EQ(op->GetFirstOrder(), c.first) << c.name;
    EXPECT_EQ(op->GetSecondOrder(), c.second) << c.name;
  }
}

TEST_F(QORNurbsInternalContinuityTest, Refusals_DirectionIndexAndParameters) {
  std::unique_ptr<QORFrFNurbsBipar> s1 = S1().Make();
  QORNurbsInternalContinuity op(s1.get());
  // Direction 3 does not exist, and the other pairs name no inner knot of S1.
  for (const auto& bad : {std::pair<int, int>{3, 1}, {1, 0}, {1, 2}, {2, 1}}) {
    op.SetDirection(bad.first);
    op.SetKnotIndex(bad.second);
    EXPECT_EQ(op.Run(), QORRunInvalidInput) << bad.first << " " << bad.second;
    EXPECT_EQ(op.GetFirstOrder(), -1);
  }
  const double negative[2] = {-1.0, 0.1};
  // Each call spoils one argument of the set (3, 2, 1) with its two pairs of tolerances.
  EXPECT_FALSE(op.SetContinuityParameters(0, 2, 1, kFirstPair, kSecondPair));
  EXPECT_FALSE(op.SetContinuityParameters(3, 0, 1, kFirstPair, kSecondPair));
  EXPECT_FALSE(op.SetContinuityParameters(3, 2, 2, kFirstPair, kSecondPair));
  EXPECT_FALSE(op.SetContinuityParameters(3, 2, 1, negative, kSecondPair));
  EXPECT_FALSE(op.SetContinuityParameters(3, 2, 1, nullptr, kSecondPair));
  QORNurbsInternalContinuity none(nullptr);
  EXPECT_EQ(none.Run(), QORRunInvalidInput);
}
