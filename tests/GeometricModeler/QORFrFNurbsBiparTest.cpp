// Free-form NURBS surface definitions: the round trip through a modeler NURBS surface, pieces and
// restrictions, the other surface kinds on their modeler parameters, ruled and profile surfaces
// from multi-forms, closure, the arc-length reparametrisation, and the refusals.
#include "QORFrFNurbsBipar.h"
#include "QORCylinder.h"
#include "QORError.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathSetOfPoints.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"
#include "QOROffsetSurface.h"
#include "QORPlane.h"
#include "QORRevolutionSurface.h"
#include "QORSphere.h"
#include "QORTorus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace {
// Looser than exact equality, because evaluation, knot insertion and clamping all add rounding.
// Approximated surfaces use a wider tolerance of their own.
constexpr double kTol = 1e-9;
const double kNaN = std::nan("");

// Degree 2 along u on {0, 0.5, 1} (3, 1, 3: 4 poles), degree 3 along v on {0, 2} (4, 4: 4 poles);
// pole (i, j) = (i, j, sin i cos j), weight 1 + (i + j) / 10.
struct KnownNurbs {
  // The pole counts follow from the knots: the sum of the multiplicities less the degree less 1,
  // so 7 - 2 - 1 = 4 along u and 8 - 3 - 1 = 4 along v.
  QORKnotVector knotsU, knotsV;
  std::vector<QORMathPoint> poles; // v fastest
  std::vector<double> weights;
  static constexpr int kNbU = 4, kNbV = 4;

  KnownNurbs() {
    const double ku[3] = {0.0, 0.5, 1.0}, kv[2] = {0.0, 2.0};
    const int mu[3] = {3, 1, 3}, mv[2] = {4, 4};
    knotsU = QORKnotVector(2, false, 3, ku, mu);
    knotsV = QORKnotVector(3, false, 2, kv, mv);
    // With j in the inner loop, pole (i, j) lands at index 4 (i - 1) + (j - 1), so pole (2, 2) is
    // at index 5. The weights run from 1.2 to 1.8; being unequal, they make the surface truly
    // rational.
    for (int i = 1; i <= kNbU; ++i)
      for (int j = 1; j <= kNbV; ++j) {
        poles.emplace_back(i, j, std::sin(i) * std::cos(j));
        weights.push_back(1.0 + 0.1 * (i + j));
      }
  }
  QORNurbsSurface* Make(QORGeoFactory& factory) const {
    return factory.CreateNurbsSurface(knotsU, knotsV, poles.data(), weights.data(), kNbU, kNbV);
  }
};

// Gives n + 1 evenly spaced values with both ends included: Spread(0, 9, 18) steps by 0.5. The
// count n must not be 0, since it is the divisor.
std::vector<double> Spread(double low, double high, int n = 8) {
  std::vector<double> ts;
  for (int i = 0; i <= n; ++i)
    ts.push_back(low + (high - low) * i / n);
  return ts;
}

// Returns the message id of the modeler error raised by the call, or 0 when nothing is raised.
// Other exception types are not caught here and reach the test framework.
unsigned int RaisedId(const std::function<void()>& call) {
  try {
    call();
  } catch (ThrowSmartPtr<QORError>& error) {
    return error->GetMsgId();
  }
  return 0;
}

// The (u, v) grid of a box, n + 1 values each way.
std::vector<QORSurParam> Grid(const QORSurLimits& box, int n = 6) {
  // The points on the border of the box are part of the grid, so the tests also evaluate at the
  // end knots. The default of 6 gives 49 points.
  std::vector<QORSurParam> grid;
  for (double u : Spread(box.GetLowU(), box.GetHighU(), n))
    for (double v : Spread(box.GetLowV(), box.GetHighV(), n))
      grid.emplace_back(u, v);
  return grid;
}

::testing::AssertionResult Clamped(const QORKnotVector& knots) {
  // Validity is tested first, so the multiplicities are read only from a usable vector. An end
  // knot repeated degree + 1 times makes the surface start and end on its outer rows of poles.
  if (!knots.IsValid() || knots.IsPeriodic() ||
      knots.GetKnotMultiplicity(1) != knots.GetDegree() + 1 ||
      knots.GetKnotMultiplicity(knots.GetNumberOfKnots()) != knots.GetDegree() + 1)
    return ::testing::AssertionFailure() << "not a clamped knot vector";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameBox(const QORSurLimits& actual, const QORSurLimits& expected) {
  // Only the actual box is tested for being empty, so the expected one must not be. The
  // constructor of the limits takes both low values first and then both high ones: (0, 0, 1, 2) is
  // u in [0, 1] and v in [0, 2].
  if (!actual.IsEmpty() && std::fabs(actual.GetLowU() - expected.GetLowU()) <= kTol &&
      std::fabs(actual.GetHighU() - expected.GetHighU()) <= kTol &&
      std::fabs(actual.GetLowV() - expected.GetLowV()) <= kTol &&
      std::fabs(actual.GetHighV() - expected.GetHighV()) <= kTol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "[" << actual.GetLowU() << ", " << actual.GetHighU() << "] x [" << actual.GetLowV()
         << ", " << actual.GetHighV() << "]";
}
} // namespace

class QORFrFNurbsBiparTest : public QORGeoContainerFixture<> {
protected:
  // The reference belongs to the container and is good only as long as the container lives.
  const QORTolerance& Tolerance() const { return *_container->GetTolerance(); }
  // Three cubic profiles z = 0, 1, 2 on the knots {0, 1, 2} (4, 1, 4: 5 poles), as one multi-form.
  QORFrFNurbsMultiForm Profiles(int nbCurves = 3) const {
    // The multiplicities add up to 9, and 9 - 3 - 1 gives the 5 poles that the loop adds for each
    // curve.
    const double knots[3] = {0, 1, 2};
    const int mults[3] = {4, 1, 4};
    QORMathSetOfPoints poles;
    // The poles go in curve by curve, all 5 of one profile before the next. Profile c lies at z =
    // 2c with its odd poles raised to y = 1 + c, so the second pole of the third profile is (1, 3,
    // 4).
    for (int c = 0; c < nbCurves; ++c)
      for (int i = 0; i < 5; ++i)
        poles.Append(i, (i % 2) * (1.0 + c), 2.0 * c);
    return QORFrFNurbsMultiForm(nullptr, poles, nbCurves, QORKnotVector(3, false, 3, knots, mults),
                                3, false, nullptr, Tolerance());
  }
};

TEST_F(QORFrFNurbsBiparTest, RoundTrip_KeepsTheNurbsSurfaceExactly) {
  const KnownNurbs known;
  QORNurbsSurface* surface = known.Make(*_container);
  ASSERT_NE(surface, nullptr);
  const QORFrFNurbsBipar bipar(nullptr, surface, nullptr, Tolerance());
  ASSERT_TRUE(bipar.IsValid());
  EXPECT_TRUE(bipar.IsRational());
  // The counts are asserted before the loops, so that a wrong size stops the test instead of
  // giving a long list of mismatches.
  ASSERT_EQ(bipar.GetNumberOfPolesU(), 4);
  ASSERT_EQ(bipar.GetNumberOfPolesV(), 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      // The tolerance is 0: poles must come through untouched by arithmetic. Multiplying by a
      // weight and dividing again could already change the last digits.
      EXPECT_TRUE(Near(bipar.GetPole(i, j), surface->GetControlPoint(i, j), 0)) << i << j;
      EXPECT_DOUBLE_EQ(bipar.GetWeight(i, j), surface->GetWeight(i, j)) << i << j;
    }
  // Poles are numbered from 1 to 4 each way. An index outside that range gives NaN instead of
  // raising, so a caller has to check its indexes or the result.
  EXPECT_TRUE(std::isnan(bipar.GetPole(5, 1).GetX()));
  EXPECT_TRUE(std::isnan(bipar.GetWeight(1, 0)));
  EXPECT_EQ(bipar.GetKnotVectorU().GetKnotMultiplicity(2), 1);
  EXPECT_DOUBLE_EQ(bipar.GetKnotVectorV().GetKnotValue(2), 2.0);
  EXPECT_TRUE(SameBox(bipar.GetLimits(), QORSurLimits(0, 0, 1, 2)));
  QORNurbsSurface* back = bipar.CreateNurbsSurface(_container.Ptr());
  ASSERT_NE(back, nullptr);
  // Two paths are checked at the same parameters: evaluation by the bipar itself, and the modeler
  // surface built from it.
  for (const QORSurParam& uv : Grid(bipar.GetLimits())) {
    EXPECT_TRUE(Near(bipar.Evaluate(uv.GetParamU(), uv.GetParamV()), surface->EvalPoint(uv), kTol));
    EXPECT_TRUE(Near(back->EvalPoint(uv), surface->EvalPoint(uv), kTol));
  }
  EXPECT_TRUE(std::isnan(bipar.Evaluate(kNaN, 0.5).GetX()));
  EXPECT_EQ(bipar.CreateNurbsSurface(nullptr), nullptr);

  // The copy is a bipar of its own.
  QORFrFNurbsBipar copy(bipar);
  // Restricting the copy must not reach the original, so the two may not share knots or poles. The
  // assignment below then has to undo the restriction completely.
  ASSERT_TRUE(copy.Restrict(0.2, 0.6, 0.5, 1.5));
  EXPECT_TRUE(SameBox(bipar.GetLimits(), QORSurLimits(0, 0, 1, 2)));
  copy = bipar;
  EXPECT_TRUE(SameBox(copy.GetLimits(), QORSurLimits(0, 0, 1, 2)));
}

TEST_F(QORFrFNurbsBiparTest, Restrict_KeepsThePointsOfTheSubBox) {
  const KnownNurbs known;
  QORNurbsSurface* surface = known.Make(*_container);
  const QORFrFNurbsBipar whole(nullptr, surface, nullptr, Tolerance());
  QORFrFNurbsBipar piece(whole);
  // Either order of each pair.
  ASSERT_TRUE(piece.Restrict(0.8, 0.2, 0.1, 1.5));
  // Note the two orders: Restrict takes the pair for u and then the pair for v, while the limits
  // take the low corner (0.2, 0.1) and then the high corner (0.8, 1.5).
  const QORSurLimits box(0.2, 0.1, 0.8, 1.5);
  EXPECT_TRUE(SameBox(piece.GetLimits(), box));
  // The new start 0.2 was no knot before. It now has multiplicity 3, which is the degree 2 plus 1,
  // so the cut piece is clamped again.
  EXPECT_EQ(piece.GetKnotVectorU().GetKnotMultiplicity(1), 3);
  // The piece keeps the parameters of the whole instead of being rescaled to start at 0, so the
  // same (u, v) gives the same point on both.
  for (const QORSurParam& uv : Grid(box))
    EXPECT_TRUE(Near(piece.Evaluate(uv.GetParamU(), uv.GetParamV()),
                     whole.Evaluate(uv.GetParamU(), uv.GetParamV()), kTol));
  // The bipar of the surface on those limits is the same piece.
  const QORFrFNurbsBipar limited(nullptr, surface, &box, Tolerance());
  // Passing the limits to the constructor has to give the same result as converting the whole
  // surface and restricting it afterwards.
  ASSERT_TRUE(limited.IsValid());
  for (const QORSurParam& uv : Grid(box))
    EXPECT_TRUE(Near(limited.Evaluate(uv.GetParamU(), uv.GetParamV()),
                     piece.Evaluate(uv.GetParamU(), uv.GetParamV()), kTol));
  // Refusals leave the piece as it is.
  const std::vector<std::vector<double>> bad = {{kNaN, 0.5, 0.2, 1.0}, {0.3, 0.3, 0.2, 1.0},
                                                {0.3, 0.5, 1.0, 1.0},  {0.0, 0.5, 0.2, 1.0},
                                                {0.3, 0.5, 0.2, 1.6},  {0.3, 0.5, -5.0, 1.0}};
  // The rows are a NaN, an empty u range, an empty v range, and three ranges that leave the piece.
  // A piece can only shrink: u = 0 lies on the original surface but is refused, because this piece
  // starts at 0.2.
  for (const std::vector<double>& b : bad)
    EXPECT_FALSE(piece.Restrict(b[0], b[1], b[2], b[3])) << b[0] << " " << b[2];
  EXPECT_TRUE(SameBox(piece.GetLimits(), box));
  // Limits beyond the surface's maximal limits, empty or NaN give an invalid bipar.
  const QORSurLimits beyond(-1.0, 0.0, 0.5, 1.0), nan(kNaN, 0.0, 0.5, 1.0), empty;
  // All three boxes are refused rather than trimmed to the surface: the first one starts at u = -1
  // while the surface starts at 0.
  for (const QORSurLimits* limits : {&beyond, &nan, &empty})
    EXPECT_FALSE(QORFrFNurbsBipar(nullptr, surface, limits, Tolerance()).IsValid());
  // The cast names the constructor that takes a surface, since a bare null pointer does not say
  // which kind of argument is meant.
  EXPECT_FALSE(
      QORFrFNurbsBipar(nullptr, static_cast<const QORSurface*>(nullptr), nullptr, Tolerance())
          .IsValid());
}

// A surface kind converted on its modeler parameters: the corners of the box are the surface's
// own (the parameters are mapped onto the box) and every point lies on the surface, within the
// case's tolerance (the resolution for an approximation). A case without a distance keeps the
// surface's own parameters: the bipar agrees with it everywhere.
struct KindCase {
  // The name becomes part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique in the list.
  const char* name;
  // Builds the surface in the factory it is given, so the surface belongs to the test's own
  // container and is made when the test runs.
  std::function<QORSurface*(QORGeoFactory&)> make;
  // Returns how far a point is from the ideal surface, with a sign in some cases; 0 means on it.
  // When it is left null, the test compares point by point at equal parameters.
  std::function<double(const QORMathPoint&)> distanceToSurface;
  double tolerance;
};

// The test framework finds this function by its name and prints the case with it; otherwise it
// would show the raw bytes of the structure.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class QORFrFNurbsBiparKindTest : public QORGeoContainerFixture<::testing::TestWithParam<KindCase>> {
};

TEST_P(QORFrFNurbsBiparKindTest, Conversion_FollowsTheModelerParameters) {
  const KindCase& kind = GetParam();
  QORSurface* surface = kind.make(*_container);
  ASSERT_NE(surface, nullptr);
  const QORFrFNurbsBipar bipar(nullptr, surface, nullptr, *_container->GetTolerance());
  ASSERT_TRUE(bipar.IsValid());
  // No limits were passed to the bipar, so it has to follow the surface's current ones, including
  // those changed by SetLimits as in the plane case.
  const QORSurLimits box = surface->GetLimits();
  EXPECT_TRUE(SameBox(bipar.GetLimits(), box));
  EXPECT_TRUE(Clamped(bipar.GetKnotVectorU()));
  EXPECT_TRUE(Clamped(bipar.GetKnotVectorV()));
  // At the corners the points must agree with the surface itself, which fixes the direction and
  // the ends of both parameters. Being on the surface would not be enough to catch a swap or a
  // reversal.
  for (double u : {box.GetLowU(), box.GetHighU()})
    for (double v : {box.GetLowV(), box.GetHighV()})
      EXPECT_TRUE(Near(bipar.Evaluate(u, v), surface->EvalPoint(QORSurParam(u, v)), kind.tolerance))
          << u << " " << v;
  for (const QORSurParam& uv : Grid(box, 10)) {
    const QORMathPoint p = bipar.Evaluate(uv.GetParamU(), uv.GetParamV());
    // A rational form of a circle does not turn at constant speed, so inside the box equal
    // parameters may give different points of the same surface. Such kinds are therefore tested by
    // distance only.
    if (kind.distanceToSurface)
      EXPECT_NEAR(kind.distanceToSurface(p), 0.0, kind.tolerance);
    else
      EXPECT_TRUE(Near(p, surface->EvalPoint(uv), kind.tolerance));
  }
  QORNurbsSurface* nurbs = bipar.CreateNurbsSurface(_container.Ptr());
  ASSERT_NE(nurbs, nullptr);
  // One point in the middle is enough here, because the round trip test compares the created
  // surface over a whole grid.
  EXPECT_TRUE(Near(nurbs->EvalPoint(box.GetMiddle()),
                   bipar.Evaluate(box.GetMiddle().GetParamU(), box.GetMiddle().GetParamV()), kTol));
}

// The third direction is x, so the round surfaces turn about a line parallel to x through y = 2, z
// = 3. That is why the distances below measure radii in y and z.
const QORMathAxis kAxis(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1),
                        QORMathVector(1, 0, 0));

INSTANTIATE_TEST_SUITE_P(
    Kinds, QORFrFNurbsBiparKindTest,
    ::testing::Values(
        KindCase{"Plane",
                 [](QORGeoFactory& f) -> QORSurface* {
                   QORPlane* plane = f.CreatePlane(QORMathPlane(
                       QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
                   // The limits are off-centre and different in u and v, so that swapped
                   // parameters or limits starting at 0 would show up.
                   plane->SetLimits(QORSurLimits(-2, 1, 3, 4));
                   return plane;
                 },
                 [](const QORMathPoint& p) { return p.GetZ() - 3.0; }, kTol},
        KindCase{
            "Cylinder",
            [](QORGeoFactory& f) -> QORSurface* {
              // The heights, -1 to 3, come before the angles, 0.5 to 4. The arc is more than half
              // a turn but not closed.
              return f.CreateCylinder(kAxis, 2.0, -1.0, 3.0, 0.5, 4.0);
            },
            [](const QORMathPoint& p) { return std::hypot(p.GetY() - 2.0, p.GetZ() - 3.0) - 2.0; },
            kTol},
        KindCase{"Sphere",
                 [](QORGeoFactory& f) -> QORSurface* {
                   // The angle around the axis runs from 0 to 5 and the latitude from -1 to 1.2,
                   // so neither pole is reached.
                   return f.CreateSphere(kAxis, 1.5, 0.0, 5.0, -1.0, 1.2);
                 },
                 [](const QORMathPoint& p) { return p.DistanceTo(QORMathPoint(1, 2, 3)) - 1.5; },
                 kTol},
        KindCase{"Torus",
                 [](QORGeoFactory& f) -> QORSurface* {
                   return f.CreateTorus(kAxis, 5.0, 0.0, 3.0, 1.0, 1.0, 5.0);
                 },
                 [](const QORMathPoint& p) {
                   // The first distance is measured from the centre circle of radius 5, within its
                   // plane; the second adds the offset along x and takes off the tube radius 1.
                   // For (1, 8, 3) the ring value is 6 - 5 = 1, and 1 - 1 = 0 puts the point on
                   // the torus.
                   const double ring = std::hypot(p.GetY() - 2.0, p.GetZ() - 3.0) - 5.0;
                   return std::hypot(ring, p.GetX() - 1.0) - 1.0;
                 },
                 kTol},
        // The revolution's modeler u is the kernel's v: the conversion exchanges them.
        KindCase{"Revolution",
                 [](QORGeoFactory& f) -> QORSurface* {
                   // The radius grows by 1 while z rises by 4, so the surface is a cone with
                   // radius 2 + z / 4: 2 at the bottom and 3 at z = 4.
                   QORLine* profile = f.CreateLine(QORMathPoint(2, 0, 0), QORMathPoint(3, 0, 4));
                   return f.CreateRevolutionSurface(
                       profile,
                       QORMathAxis(QORMathPoint(), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                                   QORMathVector(0, 0, 1)),
                       0.25, 2.5);
                 },
                 [](const QORMathPoint& p) {
                   return std::hypot(p.GetX(), p.GetY()) - (2.0 + p.GetZ() / 4.0);
                 },
                 kTol},
        // No exact form: approximated within the resolution (radius 2 moved by 0.5 to one side).
        KindCase{"OffsetCylinder",
                 [](QORGeoFactory& f) -> QORSurface* {
                   return f.CreateOffsetSurface(f.CreateCylinder(kAxis, 2.0, -1.0, 3.0, 0.5, 4.0),
                                                0.5);
                 },
                 [](const QORMathPoint& p) {
                   const double radius = std::hypot(p.GetY() - 2.0, p.GetZ() - 3.0);
                   // Which side the offset goes to depends on the direction of the cylinder's
                   // normal, so both 2.5 and 1.5 are accepted as radii.
                   return std::min(std::fabs(radius - 2.5), std::fabs(radius - 1.5));
                 },
                 1e-3},
        // Periodic along u, used across the period's origin: cut and clamped, same parameters.
        KindCase{"PeriodicNurbs",
                 [](QORGeoFactory& f) -> QORSurface* {
                   // The knots run from 0 to 4, which is one period, and the 4 poles are the ones
                   // of a single turn.
                   const double ku[5] = {0, 1, 2, 3, 4}, kv[2] = {0, 1};
                   const int mu[5] = {1, 1, 1, 1, 1}, mv[2] = {2, 2};
                   std::vector<QORMathPoint> poles;
                   for (int i = 0; i < 4; ++i)
                     for (int j = 0; j < 2; ++j)
                       poles.emplace_back(std::cos(i * QORPIBY2), std::sin(i * QORPIBY2),
                                          j + 0.1 * i);
                   // The null weights make this surface non-rational, unlike the one in
                   // KnownNurbs.
                   QORNurbsSurface* s = f.CreateNurbsSurface(QORKnotVector(3, true, 5, ku, mu),
                                                             QORKnotVector(1, false, 2, kv, mv),
                                                             poles.data(), nullptr, 4, 2);
                   // The u range from -1.5 to 2 crosses 0, where the period begins, so the
                   // conversion has to join pieces of two periods and still keep the negative
                   // parameters.
                   s->SetLimits(QORSurLimits(-1.5, 0.2, 2.0, 0.9));
                   return s;
                 },
                 nullptr, kTol}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST_F(QORFrFNurbsBiparTest, Ruled_JoinsTwoCurvesOfAMultiForm) {
  const double knots[4] = {0.0, 1.0, 2.5, 4.0};
  const int mults[4] = {4, 1, 2, 4};
  const QORMathPoint wavePoles[7] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 0, 2},
                                     {5, 3, 1}, {7, 2, 0}, {9, 0, 0}};
  // The multiplicities add up to 11, and 11 - 3 - 1 gives the 7 poles. The curve runs over [0, 4],
  // unlike the line, which has length 9.
  QORNurbsCurve* wave =
      _container->CreateNurbsCurve(QORKnotVector(3, false, 4, knots, mults), wavePoles, nullptr, 7);
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 5), QORMathPoint(9, 0, 5));
  const QORFrFNurbsMultiForm straight(nullptr, line, nullptr, Tolerance());
  const QORFrFNurbsMultiForm bent(nullptr, wave, nullptr, Tolerance());
  const QORFrFNurbsMultiForm* forms[2] = {&straight, &bent};
  // Both curves are brought onto one set of knots over [0, 9], the range of the line, so that one
  // u serves both. Curve 1 is then the line and curve 2 the wave, in the order of the array.
  const QORFrFNurbsMultiForm both = QORFrFNurbsMultiForm::MakeCompatible(forms, 2);
  ASSERT_TRUE(both.IsValid());

  const QORFrFNurbsBipar ruled(both, 1, 2, Tolerance());
  ASSERT_TRUE(ruled.IsValid());
  // Degree 1 with two poles along v is a straight blend: v = 0 gives the first curve asked for and
  // v = 1 the second.
  EXPECT_EQ(ruled.GetKnotVectorV().GetDegree(), 1);
  EXPECT_EQ(ruled.GetNumberOfPolesV(), 2);
  EXPECT_TRUE(SameBox(ruled.GetLimits(), QORSurLimits(0, 0, 9, 1)));
  for (double t : Spread(0.0, 9.0, 18)) {
    EXPECT_TRUE(Near(ruled.Evaluate(t, 0.0), both.Evaluate(t, 1), kTol)) << t;
    EXPECT_TRUE(Near(ruled.Evaluate(t, 1.0), both.Evaluate(t, 2), kTol)) << t;
    // Straight rulings: the middle of each one is the middle of its ends.
    const QORMathPoint a = both.Evaluate(t, 1), b = both.Evaluate(t, 2);
    EXPECT_TRUE(Near(ruled.Evaluate(t, 0.5), a + (b - a) * 0.5, kTol)) << t;
  }
  // Exchanging the indexes exchanges the two edges, so v = 0 now gives the wave.
  const QORFrFNurbsBipar reversed(both, 2, 1, Tolerance());
  ASSERT_TRUE(reversed.IsValid());
  EXPECT_TRUE(Near(reversed.Evaluate(3.0, 0.0), both.Evaluate(3.0, 2), kTol));

  // Indexes out of range or equal, coinciding curves, a 2D form, an invalid form.
  const QORFrFNurbsMultiForm* twice[2] = {&bent, &bent};
  // The same form given twice makes a valid pair of curves with nothing between them, so it is the
  // surface that has to be refused, not the form.
  const QORFrFNurbsMultiForm same = QORFrFNurbsMultiForm::MakeCompatible(twice, 2);
  QORMathSetOfPoints flatPoles;
  for (int i = 0; i < 4; ++i)
    flatPoles.Append(i, i * i, 0);
  const double flatKnots[2] = {0, 1};
  const int flatMults[2] = {2, 2};
  // The 4 poles make two curves of 2 poles each, and these do not coincide. Together with the
  // check that the form is valid, this leaves its dimension, 2, as the only reason for the
  // refusal.
  const QORFrFNurbsMultiForm flat(nullptr, flatPoles, 2,
                                  QORKnotVector(1, false, 2, flatKnots, flatMults), 2, false,
                                  nullptr, Tolerance());
  ASSERT_TRUE(flat.IsValid());
  const QORFrFNurbsMultiForm invalid;
  // The case keeps a reference, so the forms have to be declared before the table and outlive it.
  struct Case {
    const char* name;
    const QORFrFNurbsMultiForm& form;
    int first, second;
  };
  const Case cases[] = {{"equal indexes", both, 1, 1}, {"index 0", both, 0, 2},
                        {"index 3", both, 1, 3},       {"coinciding curves", same, 1, 2},
                        {"2D form", flat, 1, 2},       {"invalid form", invalid, 1, 2}};
  for (const Case& c : cases)
    EXPECT_FALSE(QORFrFNurbsBipar(c.form, c.first, c.second, Tolerance()).IsValid()) << c.name;
}

TEST_F(QORFrFNurbsBiparTest, Profiles_AreTheRowsOfPoles) {
  const QORFrFNurbsMultiForm profiles = Profiles();
  ASSERT_TRUE(profiles.IsValid());
  // The multiplicities give 6 - 2 - 1 = 3 poles along v, which must equal the number of profiles:
  // each profile supplies one pole of every row along v.
  const double knots[2] = {0, 1};
  const int mults[2] = {3, 3};
  const QORKnotVector quadratic(2, false, 2, knots, mults);
  const QORFrFNurbsBipar bipar(nullptr, profiles, quadratic, 0, Tolerance());
  ASSERT_TRUE(bipar.IsValid());
  ASSERT_EQ(bipar.GetNumberOfPolesU(), 5);
  ASSERT_EQ(bipar.GetNumberOfPolesV(), 3);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 3; ++j) {
      double x, y, z;
      // The last argument picks the profile, so pole i of profile j must become pole (i, j) of the
      // surface. u runs along the profiles and v across them.
      profiles.GetPole(i, x, y, z, j);
      EXPECT_TRUE(Near(bipar.GetPole(i, j), QORMathPoint(x, y, z), 0)) << i << j;
    }
  // A clamped V vector passes through the first and last profiles.
  for (double u : Spread(0.0, 2.0)) {
    EXPECT_TRUE(Near(bipar.Evaluate(u, 0.0), profiles.Evaluate(u, 1), kTol)) << u;
    EXPECT_TRUE(Near(bipar.Evaluate(u, 1.0), profiles.Evaluate(u, 3), kTol)) << u;
  }
  // The first and last profiles lie 4 apart in z, far beyond the tolerance of 0.1.
  EXPECT_FALSE(bipar.IsClosedV(0.1));

  // A periodic V vector expecting 3 poles closes the surface along v.
  const double periodicKnots[4] = {0, 1, 2, 3};
  const int periodicMults[4] = {1, 1, 1, 1};
  const QORKnotVector loop(2, true, 4, periodicKnots, periodicMults);
  // This count has to match the 3 profiles, or the refusal tested further down would apply here
  // too.
  ASSERT_EQ(loop.GetNumberOfControlPoints(), 3);
  const QORFrFNurbsBipar closed(nullptr, profiles, loop, 0, Tolerance());
  ASSERT_TRUE(closed.IsValid());
  // The periodic vector is replaced by a clamped one, so the knots no longer tell that the surface
  // closes. Only a comparison of its two v edges does.
  EXPECT_FALSE(closed.GetKnotVectorV().IsPeriodic());
  EXPECT_TRUE(closed.IsClosedV(kTol));
  // Along u each profile runs from x = 0 to x = 4, so the surface stays open in that direction.
  EXPECT_FALSE(closed.IsClosedU(0.1));
  // A negative tolerance gives false even though the surface does close along v.
  EXPECT_FALSE(closed.IsClosedV(-1.0));

  // A V vector expecting another number of poles, 2D profiles, an invalid form.
  const double cubicKnots[2] = {0, 1};
  const int cubicMults[2] = {4, 4};
  // The multiplicities ask for 8 - 3 - 1 = 4 poles along v, but there are only 3 profiles. The
  // constructor reports this through IsValid instead of raising.
  EXPECT_FALSE(QORFrFNurbsBipar(nullptr, profiles,
                                QORKnotVector(3, false, 2, cubicKnots, cubicMults), 0, Tolerance())
                   .IsValid());
  EXPECT_FALSE(QORFrFNurbsBipar(nullptr, profiles, QORKnotVector(), 0, Tolerance()).IsValid());
  EXPECT_FALSE(
      QORFrFNurbsBipar(nullptr, QORFrFNurbsMultiForm(), quadratic, 0, Tolerance()).IsValid());
}

TEST_F(QORFrFNurbsBiparTest, Closure_OfAFullCylinderIsAlongU) {
  QORCylinder* cylinder = _container->CreateCylinder(kAxis, 2.0, 0.0, 3.0, 0.0, QOR2PI);
  // The u parameter is a length on the circle of radius 2, so the full turn runs from 0 to 4 pi.
  // The edges at u = 0 and 4 pi coincide, while the two v edges are 3 apart.
  const QORFrFNurbsBipar full(nullptr, cylinder, nullptr, Tolerance());
  ASSERT_TRUE(full.IsValid());
  EXPECT_TRUE(full.IsClosedU(kTol));
  EXPECT_FALSE(full.IsClosedV(kTol));
  QORFrFNurbsBipar half(full);
  // u = 2 angle: half a turn.
  ASSERT_TRUE(half.Restrict(0.0, 2.0 * QORPI, 0.0, 3.0));
  // After half a turn the two u edges are opposite each other, a diameter of 4 apart. Closure must
  // therefore be judged on the current piece, not remembered from the full cylinder.
  EXPECT_FALSE(half.IsClosedU(kTol));
  // A NaN tolerance gives false although this cylinder is closed, as with the negative one above.
  EXPECT_FALSE(full.IsClosedU(kNaN));
}

TEST_F(QORFrFNurbsBiparTest, NormalReparametrisation_KeepsTheSurface) {
  const KnownNurbs known;
  const QORFrFNurbsBipar before(nullptr, known.Make(*_container), nullptr, Tolerance());
  // The first flag is for u and the second for v: 1 says that the direction is already C1 and 0
  // asks for its parameter to be reworked. The pair with both set is tested on its own below.
  for (const auto& flags : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {0, 0}}) {
    QORFrFNurbsBipar after(before);
    ASSERT_TRUE(after.NormalReparametrisationForC1(flags.first, flags.second));
    EXPECT_TRUE(SameBox(after.GetLimits(), before.GetLimits()));
    // Along u the inner knot moves; each arc is the same piece, its parameter mapped linearly.
    const QORKnotVector oldU = before.GetKnotVectorU(), newU = after.GetKnotVectorU();
    // The knot count must stay at 3, because the mapping below relies on a single inner knot.
    ASSERT_EQ(newU.GetNumberOfKnots(), 3);
    const double k = oldU.GetKnotValue(2), k2 = newU.GetKnotValue(2);
    // A direction flagged already C1 keeps its knots.
    if (flags.first == 1) {
      EXPECT_DOUBLE_EQ(k2, k);
    }
    // Only u needs mapping: v has no inner knot and its limits are kept, so its parameter stays as
    // it was.
    for (const QORSurParam& uv : Grid(before.GetLimits())) {
      const double u = uv.GetParamU();
      // Each side of the inner knot is stretched on its own. If the knot moved from 0.5 to 0.4, u
      // = 0.25 would map to 0.2 and u = 0.75 to 0.4 + 0.25 * 0.6 / 0.5 = 0.7. With an unmoved knot
      // the mapping changes nothing.
      const double mapped = u <= k ? u * k2 / k : k2 + (u - k) * (1.0 - k2) / (1.0 - k);
      EXPECT_TRUE(Near(after.Evaluate(mapped, uv.GetParamV()), before.Evaluate(u, uv.GetParamV()),
                       Tolerance().GetResolution()))
          << flags.first << flags.second << " " << u;
    }
  }
  QORFrFNurbsBipar same(before);
  // With both directions flagged there is nothing to rework, and the call still counts as a
  // success.
  EXPECT_TRUE(same.NormalReparametrisationForC1(1, 1));
  EXPECT_TRUE(SameBox(same.GetLimits(), before.GetLimits()));
  EXPECT_DOUBLE_EQ(same.GetKnotVectorU().GetKnotValue(2), before.GetKnotVectorU().GetKnotValue(2));
  // Flags other than 0 and 1 are answered with false on a valid bipar; the raised error is kept
  // for a bipar that is itself invalid.
  EXPECT_FALSE(same.NormalReparametrisationForC1(2, 1));
  EXPECT_FALSE(same.NormalReparametrisationForC1(1, -1));
}

TEST_F(QORFrFNurbsBiparTest, InvalidBipar_EditsRaiseAndQueriesAreNeutral) {
  // The knots are good and the poles are null, so the bipar is invalid for want of poles. The
  // constructor itself does not raise.
  QORFrFNurbsBipar invalid(nullptr, KnownNurbs().knotsU, KnownNurbs().knotsV, nullptr, nullptr, 4,
                           4, Tolerance());
  EXPECT_FALSE(invalid.IsValid());
  // Editing an invalid bipar raises, even with arguments that would be acceptable on a valid one.
  EXPECT_EQ(RaisedId([&] { invalid.Restrict(0, 1, 0, 1); }), QORFrFNurbsBipar::kInvalidBiparError);
  EXPECT_EQ(RaisedId([&] { invalid.NormalReparametrisationForC1(1, 1); }),
            QORFrFNurbsBipar::kInvalidBiparError);
  // Queries do not raise; they answer false, 0, empty or NaN. Code that only reads a bipar
  // therefore has to test IsValid to notice the failure.
  EXPECT_FALSE(invalid.IsRational());
  EXPECT_EQ(invalid.GetNumberOfPolesU(), 0);
  EXPECT_FALSE(invalid.GetKnotVectorV().IsValid());
  EXPECT_TRUE(invalid.GetLimits().IsEmpty());
  EXPECT_TRUE(std::isnan(invalid.Evaluate(0.5, 0.5).GetX()));
  EXPECT_FALSE(invalid.IsClosedU(1.0));
  EXPECT_EQ(invalid.CreateNurbsSurface(_container.Ptr()), nullptr);

  // The poles constructor refuses what the container's NURBS surface refuses.
  const KnownNurbs known;
  std::vector<QORMathPoint> nanPoles = known.poles;
  // Index 5 is pole (2, 2), an inner one, so checking only the corners would miss it.
  nanPoles[5] = QORMathPoint(kNaN, 0, 0);
  std::vector<double> zeroWeights = known.weights;
  // Index 3 is the weight of pole (1, 4). A single zero among positive weights is enough for a
  // refusal.
  zeroWeights[3] = 0.0;
  // This unchanged call is the baseline: it shows that the refusals below come from the one
  // argument each of them alters.
  EXPECT_TRUE(QORFrFNurbsBipar(nullptr, known.knotsU, known.knotsV, known.poles.data(),
                               known.weights.data(), 4, 4, Tolerance())
                  .IsValid());
  // The count of 5 does not fit the V knots, which call for 4 poles.
  EXPECT_FALSE(QORFrFNurbsBipar(nullptr, known.knotsU, known.knotsV, known.poles.data(),
                                known.weights.data(), 4, 5, Tolerance())
                   .IsValid());
  // The weights are null here, so the NaN pole is the only thing left to refuse.
  EXPECT_FALSE(QORFrFNurbsBipar(nullptr, known.knotsU, known.knotsV, nanPoles.data(), nullptr, 4, 4,
                                Tolerance())
                   .IsValid());
  EXPECT_FALSE(QORFrFNurbsBipar(nullptr, known.knotsU, known.knotsV, known.poles.data(),
                                zeroWeights.data(), 4, 4, Tolerance())
                   .IsValid());
}
