// Knot vectors: counts and values, validity rules, continuity on a domain and the arc of a
// parameter, as tables.
#include "QORKnotVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// One table row's knot vector: it owns the arrays, so a case can be written as a literal, and Make
// turns it into the object under test. The tests keep these literals as the expected values and
// compare the answers with them.
struct Vector {
  int degree;
  bool periodic;
  std::vector<double> knots;
  std::vector<int> mults;
  // The count comes from knots alone, so mults needs as many entries or the constructor is given
  // too short an array. Some tests call this on a temporary, so the result must not depend on
  // these arrays after that statement.
  QORKnotVector Make() const {
    return QORKnotVector(degree, periodic, static_cast<int>(knots.size()), knots.data(),
                         mults.data());
  }
};
} // namespace

// Open vectors have the sum of the multiplicities minus degree minus 1 control points: the cubic
// gives 4 + 1 + 2 + 4 - 3 - 1 = 7. In periodic ones the two ends are the same knot and count once:
// the double-knot quadratic gives 2 + 1 + 2 - 2 = 3.
TEST(QORKnotVectorTest, Counts_FollowTheBSplineRules) {
  struct Case {
    const char* name;
    Vector vector;
    int controlPoints;
  };
  const Case cases[] = {
      {"Bezier of degree 5 on {s, e}", {5, false, {2, 7}, {6, 6}}, 6},
      {"degree-1 line", {1, false, {0, 10}, {2, 2}}, 2},
      {"clamped cubic with inner knots", {3, false, {0, 1, 2, 4}, {4, 1, 2, 4}}, 7},
      {"ends below degree + 1", {2, false, {0, 1, 2, 3}, {2, 1, 1, 2}}, 3},
      {"periodic cubic", {3, true, {0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}}, 4},
      {"periodic quadratic, double knots", {2, true, {0, 1, 2}, {2, 1, 2}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORKnotVector vector = c.vector.Make();
    ASSERT_TRUE(vector.IsValid());
    EXPECT_EQ(vector.GetDegree(), c.vector.degree);
    EXPECT_EQ(vector.IsPeriodic(), c.vector.periodic);
    EXPECT_EQ(vector.GetNumberOfKnots(), static_cast<int>(c.vector.knots.size()));
    EXPECT_EQ(vector.GetNumberOfArcs(), static_cast<int>(c.vector.knots.size()) - 1);
    EXPECT_EQ(vector.GetNumberOfControlPoints(), c.controlPoints);
    // Knots are numbered from 1, the table's arrays from 0.
    for (int i = 1; i <= vector.GetNumberOfKnots(); ++i) {
      EXPECT_EQ(vector.GetKnotValue(i), c.vector.knots[i - 1]) << i;
      EXPECT_EQ(vector.GetKnotMultiplicity(i), c.vector.mults[i - 1]) << i;
    }
    // An index outside 1..n gives NaN for a value and 0 for a multiplicity, which no valid knot
    // has.
    EXPECT_TRUE(std::isnan(vector.GetKnotValue(0)));
    EXPECT_TRUE(std::isnan(vector.GetKnotValue(vector.GetNumberOfKnots() + 1)));
    EXPECT_EQ(vector.GetKnotMultiplicity(0), 0);
  }
}

// Refusal is all or nothing: whichever rule is broken, the vector reports no knots, arcs, control
// points or degree, so callers never see half of the bad data.
TEST(QORKnotVectorTest, Invalid_VectorsAnswerNothing) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    Vector vector;
  };
  const Case cases[] = {
      {"degree 0", {0, false, {0, 1}, {1, 1}}},
      {"degree above 25", {26, false, {0, 1}, {27, 27}}},
      {"one knot", {2, false, {0}, {3}}},
      {"knots not increasing", {2, false, {0, 2, 1}, {3, 1, 3}}},
      {"equal knots", {2, false, {0, 1, 1}, {3, 1, 3}}},
      {"NaN knot", {2, false, {0, nan}, {3, 3}}},
      {"infinite knot", {2, false, {0, INFINITY}, {3, 3}}},
      {"zero multiplicity", {2, false, {0, 1, 2}, {3, 0, 3}}},
      {"end multiplicity above degree + 1", {2, false, {0, 1}, {4, 3}}},
      {"inner multiplicity above degree", {2, false, {0, 1, 2}, {3, 3, 3}}},
      {"periodic ends unequal", {2, true, {0, 1, 2}, {1, 1, 2}}},
      {"periodic end above degree", {2, true, {0, 1}, {3, 3}}},
      {"a single control point", {1, false, {0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORKnotVector vector = c.vector.Make();
    EXPECT_FALSE(vector.IsValid());
    EXPECT_EQ(vector.GetNumberOfKnots(), 0);
    EXPECT_EQ(vector.GetNumberOfControlPoints(), 0);
    EXPECT_EQ(vector.GetNumberOfArcs(), 0);
    EXPECT_EQ(vector.GetDegree(), 0);
    EXPECT_TRUE(std::isnan(vector.GetKnotValue(1)));
    EXPECT_FALSE(vector.IsContinuousOnDomain(0, 1, 1));
    // Arcs count from 1, so 0 means no arc.
    EXPECT_EQ(vector.SearchArcFromParameter(0.5), 0);
  }
  const double knots[2] = {0, 1};
  // Missing arrays are refused although the degree and the count are acceptable.
  EXPECT_FALSE(QORKnotVector(2, false, 2, knots, nullptr).IsValid());
  EXPECT_FALSE(QORKnotVector(2, false, 2, nullptr, nullptr).IsValid());
  EXPECT_FALSE(QORKnotVector().IsValid());
}

TEST(QORKnotVectorTest, IsContinuousOnDomain_LooksAtTheInnerKnotsOnly) {
  // Cubic; inner knots 1 (mult 1: C2), 2 (mult 2: C1), 3 (mult 3: C0).
  const QORKnotVector vector = Vector{3, false, {0, 1, 2, 3, 4}, {4, 1, 2, 3, 4}}.Make();
  ASSERT_TRUE(vector.IsValid());
  struct Case {
    int order, first, last;
    bool expected;
  };
  // A single arc has no inner knot, so even order 5 holds on arc 4. A reversed range, an arc
  // outside 1..4 and a negative order give false.
  const Case cases[] = {
      {2, 1, 2, true},  {3, 1, 2, false}, {2, 1, 3, false}, {1, 1, 3, true},
      {1, 2, 4, false}, {0, 1, 4, true},  {1, 3, 3, true},  {5, 4, 4, true},
      {2, 2, 1, false}, {0, 0, 2, false}, {0, 1, 5, false}, {-1, 1, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vector.IsContinuousOnDomain(c.order, c.first, c.last), c.expected)
        << "C" << c.order << " on arcs " << c.first << ".." << c.last;
}

// A parameter on a knot belongs to the arc that starts there, so 1.0 is in arc 2. The open vector
// sends values beyond its ends to the first or last arc, and its end 4.0 stays in arc 3. The
// periodic one wraps by its period of 4: -0.5 becomes 3.5 in arc 3, 9.0 becomes 1.0 in arc 2, and
// 4.0 becomes 0 in arc 1.
TEST(QORKnotVectorTest, SearchArcFromParameter_HalfOpenArcsAndEnds) {
  const QORKnotVector open = Vector{2, false, {0, 1, 2.5, 4}, {3, 1, 1, 3}}.Make();
  const QORKnotVector periodic = Vector{2, true, {0, 1, 2.5, 4}, {1, 1, 1, 1}}.Make();
  ASSERT_TRUE(open.IsValid());
  ASSERT_TRUE(periodic.IsValid());
  struct Case {
    double t;
    int open, periodic;
  };
  // Infinity still has a nearest end on the open vector but can't be wrapped, so the periodic one
  // answers 0. NaN gives 0 for both.
  const Case cases[] = {
      {0.0, 1, 1}, {0.5, 1, 1},      {1.0, 2, 2},       {2.4, 2, 2},          {2.5, 3, 3},
      {4.0, 3, 1}, {-0.5, 1, 3},     {5.0, 3, 2},       {9.0, 3, 2},          {-3.5, 1, 1},
      {1e9, 3, 1}, {INFINITY, 3, 0}, {-INFINITY, 1, 0}, {std::nan(""), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open.SearchArcFromParameter(c.t), c.open) << c.t;
    EXPECT_EQ(periodic.SearchArcFromParameter(c.t), c.periodic) << c.t;
  }
}
