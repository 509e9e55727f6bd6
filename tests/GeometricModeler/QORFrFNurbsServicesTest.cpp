// Makers of clamped free-form definitions from raw B-spline data: agreement with the container's
// NURBS made on the same data, periodic and unclamped inputs clamped with their geometry, knots
// merged under the tolerance, and the inconsistent data that gives null.
#include "QORFrFNurbsServices.h"
#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {
// Bound for comparing two evaluations of the same geometry. Checks on poles that must come through
// unchanged pass 0 to Near instead.
constexpr double kTol = 1e-9;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Raw curve data, by default the rational cubic on {0, 1, 2.5, 4} (multiplicities 4, 1, 2, 4)
// with 7 poles; each bad-data case spoils one field.
struct RawCurve {
  // Order is degree + 1, so this is a cubic. The defaults agree with each other: the
  // multiplicities add up to 11, and 11 - 4 gives the 7 poles. A case that changes one of these
  // numbers has to keep that sum in mind.
  int order = 4;
  std::vector<double> knots{0.0, 1.0, 2.5, 4.0};
  std::vector<int> mults{4, 1, 2, 4};
  int dimension = 3;
  bool rational = true;
  bool periodic = false;
  int nbCurves = 1;
  int nbPoles = 7;
  // Coordinates lie one pole after another, dimension values each: 7 * 3 = 21 here.
  std::vector<double> poles{0, 0, 0, 1, 2, 0, 2, -1, 1, 4, 0, 2, 5, 3, 1, 7, 2, 0, 9, 0, 0};
  std::vector<double> weights{1.0, 0.8, 1.3, 1.0, 0.7, 1.2, 1.0};
  // Each flag passes a null pointer while the vector keeps its contents, so the knot count handed
  // over stays that of the full data.
  bool nullKnots = false, nullMults = false, nullPoles = false, nullWeights = false;

  // The knot count follows the vector's size, but nbPoles is passed as it stands, so a case can
  // claim more poles than the arrays hold. The caller owns the result, and a refusal comes back as
  // an empty pointer.
  std::unique_ptr<QORFrFNurbsMultiForm> Make(const QORTolerance& tolerance) const {
    return std::unique_ptr<QORFrFNurbsMultiForm>(QORFrFNurbsServices::MakeNurbsCurveClamped(
        order, static_cast<int>(knots.size()), nullKnots ? nullptr : knots.data(),
        nullMults ? nullptr : mults.data(), dimension, rational, periodic, nbCurves, nbPoles,
        nullPoles ? nullptr : poles.data(), nullWeights ? nullptr : weights.data(), tolerance));
  }
  // The container's NURBS curve on the same data (unmerged knots).
  QORNurbsCurve* Nurbs(QORGeoFactory& factory) const {
    // Reads three coordinates per pole and one curve whatever dimension and nbCurves say, so it
    // suits data of dimension 3 with a single curve.
    std::vector<QORMathPoint> points;
    for (int i = 0; i < nbPoles; ++i)
      points.emplace_back(poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]);
    // The knot vector is built from the degree, whereas the clamped maker takes the order, hence
    // order - 1.
    return factory.CreateNurbsCurve(QORKnotVector(order - 1, periodic,
                                                  static_cast<int>(knots.size()), knots.data(),
                                                  mults.data()),
                                    points.data(), rational ? weights.data() : nullptr, nbPoles);
  }
};

// Raw surface data, by default degree 2 along u on {0, 0.5, 1} (3, 1, 3: 4 poles) and degree 3
// along v on {0, 2} (4, 4: 4 poles), pole (i, j) = (i, j, sin i cos j), weight 1 + (i + j) / 10.
struct RawSurface {
  // Both directions fit their pole counts: 3 + 1 + 3 - 3 = 4 rows along u and 4 + 4 - 4 = 4
  // columns along v.
  int orderU = 3, orderV = 4;
  std::vector<double> knotsU{0.0, 0.5, 1.0}, knotsV{0.0, 2.0};
  std::vector<int> multsU{3, 1, 3}, multsV{4, 4};
  bool rational = true, periodicU = false, periodicV = false;
  int nbPolesU = 4, nbPolesV = 4;
  std::vector<double> poles, weights;
  // The surface maker takes a bare number where the curve maker takes a QORTolerance, so a case
  // can pass it a negative or NaN value directly.
  double tolerance = 1e-6;
  bool nullPoles = false;

  // Fills the arrays with v running fastest: pole (i, j) starts at 3 * ((i - 1) * 4 + j - 1), so
  // pole (2, 3) starts at 18. The counts are already set when this body runs; changing them later
  // does not resize the arrays, and a test that needs another grid refills poles itself.
  RawSurface() {
    for (int i = 1; i <= nbPolesU; ++i)
      for (int j = 1; j <= nbPolesV; ++j) {
        poles.insert(poles.end(), {double(i), double(j), std::sin(i) * std::cos(j)});
        weights.push_back(1.0 + 0.1 * (i + j));
      }
  }
  std::unique_ptr<QORFrFNurbsBipar> Make() const {
    return std::unique_ptr<QORFrFNurbsBipar>(QORFrFNurbsServices::MakeNurbsSurfaceClamped(
        orderU, static_cast<int>(knotsU.size()), knotsU.data(), multsU.data(), orderV,
        static_cast<int>(knotsV.size()), knotsV.data(), multsV.data(), rational, periodicU,
        periodicV, nbPolesU, nbPolesV, nullPoles ? nullptr : poles.data(), weights.data(),
        tolerance));
  }
  QORNurbsSurface* Nurbs(QORGeoFactory& factory) const {
    std::vector<QORMathPoint> points;
    // The points are counted from the array, not from nbPolesU * nbPolesV, so the two must agree
    // before this is called.
    for (std::size_t p = 0; p < poles.size(); p += 3)
      points.emplace_back(poles[p], poles[p + 1], poles[p + 2]);
    return factory.CreateNurbsSurface(
        QORKnotVector(orderU - 1, periodicU, static_cast<int>(knotsU.size()), knotsU.data(),
                      multsU.data()),
        QORKnotVector(orderV - 1, periodicV, static_cast<int>(knotsV.size()), knotsV.data(),
                      multsV.data()),
        points.data(), rational ? weights.data() : nullptr, nbPolesU, nbPolesV);
  }
};

// Gives n + 1 evenly spaced values with both ends included: Spread(3, 11, 32) steps by 0.25 and
// returns 33 values. n must be at least 1, since it divides.
std::vector<double> Spread(double low, double high, int n = 20) {
  std::vector<double> ts;
  for (int i = 0; i <= n; ++i)
    ts.push_back(low + (high - low) * i / n);
  return ts;
}

::testing::AssertionResult Clamped(const QORKnotVector& knots) {
  // Validity is tested first, so the multiplicities are read from a valid vector. Knots are
  // numbered from 1, which makes the last index the number of knots itself. Clamped means that
  // both end knots have multiplicity degree + 1, 4 for a cubic.
  if (!knots.IsValid() || knots.IsPeriodic() ||
      knots.GetKnotMultiplicity(1) != knots.GetDegree() + 1 ||
      knots.GetKnotMultiplicity(knots.GetNumberOfKnots()) != knots.GetDegree() + 1)
    return ::testing::AssertionFailure() << "not a clamped knot vector";
  return ::testing::AssertionSuccess();
}
} // namespace

// The base fixture supplies _container, which gives the tolerance and makes the reference curves
// and surfaces.
class QORFrFNurbsServicesTest : public QORGeoContainerFixture<> {
protected:
  const QORTolerance& Tolerance() const { return *_container->GetTolerance(); }
  // Whether the form and the container's curve on the same raw data agree on [low, high].
  void ExpectSameCurve(const RawCurve& raw, double low, double high) {
    // A failed ASSERT leaves this helper but not the test that called it, so a test that needs the
    // form afterwards makes its own and checks it again.
    std::unique_ptr<QORFrFNurbsMultiForm> form = raw.Make(Tolerance());
    ASSERT_TRUE(form);
    EXPECT_TRUE(Clamped(form->GetKnotVector()));
    // The caller states the range as a number, because clamping can shorten it: an unclamped input
    // starts and ends at inner knots, not at the first and last ones given.
    EXPECT_DOUBLE_EQ(form->GetLimits().GetStart(), low);
    EXPECT_DOUBLE_EQ(form->GetLimits().GetEnd(), high);
    QORNurbsCurve* nurbs = raw.Nurbs(*_container);
    ASSERT_NE(nurbs, nullptr);
    // Both ends are sampled too, where clamping has replaced poles and knots and a mistake would
    // show first.
    for (double t : Spread(low, high))
      EXPECT_TRUE(Near(form->Evaluate(t), nurbs->EvalPoint(t), kTol)) << t;
  }
};

TEST_F(QORFrFNurbsServicesTest, Curve_IsTheNurbsOfItsData) {
  ExpectSameCurve(RawCurve(), 0.0, 4.0);
  std::unique_ptr<QORFrFNurbsMultiForm> form = RawCurve().Make(Tolerance());
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->IsRational());
  EXPECT_EQ(form->GetNumberOfPoles(), 7);
  // Poles and weights are numbered from 1, so weight 3 is weights[2].
  EXPECT_DOUBLE_EQ(form->GetWeight(3), 1.3);

  // Two (u, v) curves of two doubles per pole.
  RawCurve flat;
  // Two curves share one knot vector, so 2 * 7 = 14 poles of two doubles are needed. The default
  // weights stay in place but are unused once rational is false.
  flat.dimension = 2;
  flat.rational = false;
  flat.nbCurves = 2;
  flat.poles.clear();
  for (int p = 0; p < 14; ++p)
    flat.poles.insert(flat.poles.end(), {double(p), double(p * p)});
  std::unique_ptr<QORFrFNurbsMultiForm> uv = flat.Make(Tolerance());
  ASSERT_TRUE(uv);
  EXPECT_EQ(uv->GetDimension(), 2);
  EXPECT_EQ(uv->GetNumberOfCurves(), 2);
  double x, y, z;
  // The poles of curve 1 come first, so pole 3 of curve 2 is the tenth one written, p = 9, or (9,
  // 81). The missing third coordinate reads as 0.
  ASSERT_TRUE(uv->GetPole(3, x, y, z, 2));
  EXPECT_TRUE(Near(QORMathPoint(x, y, z), QORMathPoint(9, 81, 0), 0));
}

TEST_F(QORFrFNurbsServicesTest, Curve_PeriodicAndUnclampedInputsAreClampedKeepingTheirGeometry) {
  // A periodic cubic on 5 simple knots (4 poles).
  RawCurve periodic;
  // A periodic vector counts its seam knot once: the multiplicities add up to 5, less 1 for the
  // repeated end, which gives 4 poles.
  periodic.knots = {0, 1, 2, 3, 4};
  periodic.mults = {1, 1, 1, 1, 1};
  periodic.periodic = true;
  periodic.nbPoles = 4;
  periodic.poles = {1, 0, 0, 0, 1, 1, -1, 0, 0, 0, -1, -1};
  periodic.weights = {1.0, 2.0, 1.0, 0.5};
  ExpectSameCurve(periodic, 0.0, 4.0);
  EXPECT_TRUE(periodic.Make(Tolerance())->IsClosed(kTol));

  // The unit circle as a periodic rational quadratic on knots of multiplicity 2 (8 poles).
  RawCurve circle;
  circle.order = 3;
  circle.knots = {0, 1, 2, 3, 4};
  // The same count with double knots: 10 - 2 = 8 poles.
  circle.mults = {2, 2, 2, 2, 2};
  circle.periodic = true;
  circle.nbPoles = 8;
  circle.poles = {1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 1, 0, -1, 0, 0, -1, -1, 0, 0, -1, 0, 1, -1, 0};
  const double h = std::sqrt(0.5);
  // The corner poles of the square take the weight cos 45 degrees, which makes each quarter an
  // exact arc. With equal weights the middle of a quarter would lie at (0.75, 0.75), about 1.06
  // from the centre.
  circle.weights = {1, h, 1, h, 1, h, 1, h};
  ExpectSameCurve(circle, 0.0, 4.0);
  std::unique_ptr<QORFrFNurbsMultiForm> round = circle.Make(Tolerance());
  // 37 steps over four spans put no sample but the two ends on a knot, so the radius is checked
  // inside the arcs and not just where they join.
  for (double t : Spread(0.0, 4.0, 37))
    EXPECT_NEAR(round->Evaluate(t).DistanceTo(QORMathPoint()), 1.0, kTol) << t;

  // Not periodic but unclamped (end multiplicities 1): the curve's range is the inner span.
  RawCurve open;
  open.order = 3;
  // With 6 simple knots and order 3 there are 6 - 3 = 3 poles. The full set of three basis
  // functions is present only between the third and fourth knots, which gives the range [2, 3].
  open.knots = {0, 1, 2, 3, 4, 5};
  open.mults = {1, 1, 1, 1, 1, 1};
  open.rational = false;
  open.nbPoles = 3;
  open.poles = {0, 0, 0, 1, 1, 0, 2, 0, 0};
  ExpectSameCurve(open, 2.0, 3.0);
}

TEST_F(QORFrFNurbsServicesTest, Curve_PeriodicWrittenOutIsReadAsTheSameNonPeriodicBSpline) {
  // The octagon's cubic as exchange data write a periodic B-spline out: its 8 poles followed by
  // the first three again (11 poles) on the 15 knots 0 .. 14, each given once.
  RawCurve octagon;
  octagon.knots.clear();
  // The flagged data fit the open reading: 15 - 4 = 11 poles, where a periodic vector with these
  // knots would need 15 - 1 = 14. The usable range runs from the fourth knot, 3, to the twelfth,
  // 11.
  for (int k = 0; k <= 14; ++k)
    octagon.knots.push_back(k);
  octagon.mults.assign(15, 1);
  octagon.rational = false;
  octagon.nbPoles = 11;
  octagon.poles.clear();
  // The angle wraps after 8 steps, so poles 8, 9 and 10 repeat poles 0, 1 and 2 up to rounding.
  for (int k = 0; k < 11; ++k)
    octagon.poles.insert(octagon.poles.end(),
                         {2 * std::cos(k * M_PI / 4), 2 * std::sin(k * M_PI / 4), 0.0});
  // Copied once the data are complete, so the two inputs differ in the periodic flag alone.
  RawCurve periodic = octagon;
  periodic.periodic = true;
  std::unique_ptr<QORFrFNurbsMultiForm> asPeriodic = periodic.Make(Tolerance());
  std::unique_ptr<QORFrFNurbsMultiForm> asOpen = octagon.Make(Tolerance());
  ASSERT_TRUE(asPeriodic);
  ASSERT_TRUE(asOpen);
  EXPECT_TRUE(Clamped(asPeriodic->GetKnotVector()));
  EXPECT_DOUBLE_EQ(asPeriodic->GetLimits().GetStart(), 3.0);
  EXPECT_DOUBLE_EQ(asPeriodic->GetLimits().GetEnd(), 11.0);
  for (double t : Spread(3.0, 11.0, 32))
    EXPECT_TRUE(Near(asPeriodic->Evaluate(t), asOpen->Evaluate(t), kTol)) << t;
  // The ends meet although the first and last poles differ.
  EXPECT_TRUE(asPeriodic->IsClosed(kTol));
  // Neither reading fits: null.
  periodic.nbPoles = 9;
  periodic.poles.resize(27);
  EXPECT_FALSE(periodic.Make(Tolerance()));
}

TEST_F(QORFrFNurbsServicesTest, Surface_EachDirectionHasItsOwnPeriodicReading) {
  // Along v a written-out periodic quadratic (4 poles, the first 2 repeated: 6 columns on the 9
  // knots 0 .. 8), along u the default clamped quadratic; only V is flagged periodic.
  RawSurface raw;
  raw.rational = false;
  // Read as open, 9 simple knots with order 3 give 9 - 3 = 6 columns on the range [2, 6]; read as
  // periodic they would need 8.
  raw.orderV = 3;
  raw.knotsV = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  raw.multsV.assign(9, 1);
  raw.nbPolesV = 6;
  raw.poles.clear();
  // The rows keep the constructor's order, v fastest. Columns 4 and 5 repeat columns 0 and 1
  // because the angle wraps after four quarter turns.
  for (int i = 1; i <= raw.nbPolesU; ++i)
    for (int j = 0; j < raw.nbPolesV; ++j)
      raw.poles.insert(raw.poles.end(),
                       {double(i), std::cos(j * M_PI / 2), std::sin(j * M_PI / 2)});
  RawSurface flagged = raw;
  flagged.periodicV = true;
  std::unique_ptr<QORFrFNurbsBipar> open = raw.Make(), periodic = flagged.Make();
  ASSERT_TRUE(open);
  ASSERT_TRUE(periodic);
  EXPECT_TRUE(Clamped(periodic->GetKnotVectorV()));
  EXPECT_DOUBLE_EQ(periodic->GetLimits().GetLowV(), 2.0);
  EXPECT_DOUBLE_EQ(periodic->GetLimits().GetHighV(), 6.0);
  for (double u : Spread(0.0, 1.0, 4))
    for (double v : Spread(2.0, 6.0, 8))
      EXPECT_TRUE(Near(periodic->Evaluate(u, v), open->Evaluate(u, v), kTol)) << u << " " << v;
  EXPECT_TRUE(periodic->IsClosedV(kTol));
  // The first coordinate grows from 1 to 4 along u, so the two u ends lie apart.
  EXPECT_FALSE(periodic->IsClosedU(kTol));
  // The U flag does not change the reading of V: U flagged alone reads U's clamped knots as the
  // non-periodic vector they fit.
  RawSurface uFlagged = raw;
  uFlagged.periodicU = true;
  std::unique_ptr<QORFrFNurbsBipar> same = uFlagged.Make();
  ASSERT_TRUE(same);
  EXPECT_TRUE(Near(same->Evaluate(0.4, 3.3), open->Evaluate(0.4, 3.3), kTol));
}

TEST_F(QORFrFNurbsServicesTest, Curve_KnotsCloserThanTheToleranceAreMerged) {
  // Each case gives the cubic's knots {0, 1, 2.5, 4} with multiplicities {4, 1, 2, 4} once merged.
  struct Case {
    const char* name;
    std::vector<double> knots;
    std::vector<int> mults;
  };
  // The multiplicities of merged knots add up: 1 + 1 = 2 at 2.5, and 3 + 1 = 4 at either end. In
  // the second row the knots step back by 1e-8, which counts as rounding within the tolerance and
  // not as a decreasing vector.
  const Case cases[] = {
      {"inner pair", {0, 1, 2.5, 2.5 + 1e-8, 4}, {4, 1, 1, 1, 4}},
      {"rounding below", {0, 1, 2.5, 2.5 - 1e-8, 4}, {4, 1, 1, 1, 4}},
      {"first knot", {0, 1e-8, 1, 2.5, 4}, {3, 1, 1, 2, 4}},
      {"last knot", {0, 1, 2.5, 4 - 1e-8, 4}, {4, 1, 2, 3, 1}},
  };
  const RawCurve reference;
  for (const Case& c : cases) {
    RawCurve raw;
    raw.knots = c.knots;
    raw.mults = c.mults;
    std::unique_ptr<QORFrFNurbsMultiForm> form = raw.Make(Tolerance());
    ASSERT_TRUE(form) << c.name;
    const QORKnotVector knots = form->GetKnotVector();
    ASSERT_EQ(knots.GetNumberOfKnots(), 4) << c.name;
    for (int i = 1; i <= 4; ++i) {
      // The bound of 1e-8 leaves open which of two merged inner values is kept.
      EXPECT_NEAR(knots.GetKnotValue(i), reference.knots[i - 1], 1e-8) << c.name << i;
      EXPECT_EQ(knots.GetKnotMultiplicity(i), reference.mults[i - 1]) << c.name << i;
    }
    // The first and last values given stay the ends of the range.
    EXPECT_EQ(form->GetLimits().GetStart(), c.knots.front()) << c.name;
    EXPECT_EQ(form->GetLimits().GetEnd(), c.knots.back()) << c.name;
  }
  // Under a finer tolerance the two knots stay apart.
  RawCurve apart;
  apart.knots = cases[0].knots;
  apart.mults = cases[0].mults;
  // The number given is not itself the knot gap: the two knots are 1e-8 apart, less than 1e-7, and
  // still five knots are expected.
  std::unique_ptr<QORFrFNurbsMultiForm> fine = apart.Make(QORTolerance(1e-7));
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->GetKnotVector().GetNumberOfKnots(), 5);
}

TEST_F(QORFrFNurbsServicesTest, Curve_InconsistentDataGivesNull) {
  struct Case {
    const char* name;
    std::function<void(RawCurve&)> spoil;
  };
  const Case cases[] = {
      {"order 1", [](RawCurve& r) { r.order = 1; }},
      {"order 27", [](RawCurve& r) { r.order = 27; }},
      {"one knot",
       [](RawCurve& r) {
         // The multiplicities are shortened as well, because the knot count is taken from knots
         // alone.
         r.knots = {0};
         r.mults = {4};
       }},
      {"null knots", [](RawCurve& r) { r.nullKnots = true; }},
      {"null multiplicities", [](RawCurve& r) { r.nullMults = true; }},
      {"NaN knot", [](RawCurve& r) { r.knots[1] = kNaN; }},
      {"infinite knot", [](RawCurve& r) { r.knots[3] = kInf; }},
      {"decreasing knots",
       [](RawCurve& r) {
         r.knots = {0, 2.5, 1, 4};
       }},
      {"all knots merged",
       [](RawCurve& r) {
         r.knots = {0, 0, 0, 0};
       }},
      {"zero multiplicity",
       [](RawCurve& r) {
         // The sum is still 4 + 0 + 3 + 4 = 11, so the pole count fits and the zero itself must be
         // caught.
         r.mults = {4, 0, 3, 4};
       }},
      {"negative multiplicity",
       [](RawCurve& r) {
         // Again 4 - 1 + 4 + 4 = 11: a check of the sum alone would accept this.
         r.mults = {4, -1, 4, 4};
       }},
      {"inner multiplicity above the degree",
       [](RawCurve& r) {
         r.mults = {4, 4, 2, 4};
       }},
      {"merged multiplicity above the degree",
       [](RawCurve& r) {
         // Each knot is within the degree by itself; merging the two at 1 gives 2 + 2 = 4, above
         // 3. The limit therefore has to hold after merging.
         r.knots = {0, 1, 1 + 1e-9, 4};
         r.mults = {4, 2, 2, 4};
       }},
      {"end multiplicity above degree + 1",
       [](RawCurve& r) {
         // The sum remains 11, so the limit on the first knot is what refuses it.
         r.mults = {5, 1, 2, 3};
       }},
      {"one pole too many", [](RawCurve& r) { r.nbPoles = 8; }},
      {"one pole too few", [](RawCurve& r) { r.nbPoles = 6; }},
      {"negative pole count", [](RawCurve& r) { r.nbPoles = -7; }},
      {"null poles", [](RawCurve& r) { r.nullPoles = true; }},
      {"NaN pole", [](RawCurve& r) { r.poles[4] = kNaN; }},
      {"infinite pole", [](RawCurve& r) { r.poles[20] = -kInf; }},
      {"rational without weights", [](RawCurve& r) { r.nullWeights = true; }},
      {"zero weight", [](RawCurve& r) { r.weights[2] = 0.0; }},
      {"negative weight", [](RawCurve& r) { r.weights[2] = -1.0; }},
      {"NaN weight", [](RawCurve& r) { r.weights[6] = kNaN; }},
      {"dimension 1", [](RawCurve& r) { r.dimension = 1; }},
      {"dimension 4", [](RawCurve& r) { r.dimension = 4; }},
      {"no curve", [](RawCurve& r) { r.nbCurves = 0; }},
      {"pole counts overflowing", [](RawCurve& r) { r.nbCurves = 1 << 30; }},
      {"periodic ends unequal",
       [](RawCurve& r) {
         r.periodic = true;
         r.mults = {1, 1, 2, 2};
       }},
  };
  // Each case starts from fresh default data, so no change carries over to the next. Cases that
  // raise nbPoles or nbCurves leave the arrays short, so the counts must be refused before the
  // poles are read; 7 * 2^30 poles would not fit a 32-bit int either.
  for (const Case& c : cases) {
    RawCurve raw;
    c.spoil(raw);
    EXPECT_FALSE(raw.Make(Tolerance())) << c.name;
  }
  // The weights of a non-rational curve are not read.
  RawCurve plain;
  plain.rational = false;
  plain.nullWeights = true;
  EXPECT_TRUE(plain.Make(Tolerance()));
}

TEST_F(QORFrFNurbsServicesTest, Surface_IsTheNurbsOfItsDataPeriodicOrNot) {
  const RawSurface raw;
  std::unique_ptr<QORFrFNurbsBipar> bipar = raw.Make();
  ASSERT_TRUE(bipar);
  EXPECT_TRUE(bipar->IsRational());
  EXPECT_TRUE(Near(bipar->GetPole(2, 3), QORMathPoint(2, 3, std::sin(2) * std::cos(3)), 0));
  // Weight (4, 1) is 1 + (4 + 1) / 10 = 1.5. The unequal indices would expose rows and columns
  // being swapped.
  EXPECT_DOUBLE_EQ(bipar->GetWeight(4, 1), 1.5);
  QORNurbsSurface* nurbs = raw.Nurbs(*_container);
  ASSERT_NE(nurbs, nullptr);
  for (double u : Spread(0.0, 1.0, 6))
    for (double v : Spread(0.0, 2.0, 6))
      EXPECT_TRUE(Near(bipar->Evaluate(u, v), nurbs->EvalPoint(QORSurParam(u, v)), kTol));

  // Periodic along u (a cubic on 5 simple knots: 4 rows), knots to merge along v.
  RawSurface periodic;
  // 5 simple periodic knots need 5 - 1 = 4 rows, the default number, so the pole and weight arrays
  // serve unchanged.
  periodic.orderU = 4;
  periodic.knotsU = {0, 1, 2, 3, 4};
  periodic.multsU = {1, 1, 1, 1, 1};
  periodic.periodicU = true;
  std::unique_ptr<QORFrFNurbsBipar> closed = periodic.Make();
  ASSERT_TRUE(closed);
  EXPECT_TRUE(Clamped(closed->GetKnotVectorU()));
  EXPECT_TRUE(closed->IsClosedU(kTol));
  EXPECT_FALSE(closed->IsClosedV(kTol));
  QORNurbsSurface* periodicNurbs = periodic.Nurbs(*_container);
  ASSERT_NE(periodicNurbs, nullptr);
  for (double u : Spread(0.0, 4.0, 8))
    for (double v : Spread(0.0, 2.0, 4))
      EXPECT_TRUE(Near(closed->Evaluate(u, v), periodicNurbs->EvalPoint(QORSurParam(u, v)), kTol));

  RawSurface merged;
  // The first two knots merge to multiplicity 3 + 1 = 4, which restores the default {0, 2} with
  // {4, 4}; the surface must then match the one made from the default data.
  merged.knotsV = {0.0, 1e-8, 2.0};
  merged.multsV = {3, 1, 4};
  std::unique_ptr<QORFrFNurbsBipar> same = merged.Make();
  ASSERT_TRUE(same);
  EXPECT_EQ(same->GetKnotVectorV().GetNumberOfKnots(), 2);
  EXPECT_TRUE(Near(same->Evaluate(0.3, 1.1), bipar->Evaluate(0.3, 1.1), kTol));
}

TEST_F(QORFrFNurbsServicesTest, Surface_InconsistentDataGivesNull) {
  struct Case {
    const char* name;
    std::function<void(RawSurface&)> spoil;
  };
  const Case cases[] = {
      {"rows not what the U knots expect", [](RawSurface& r) { r.nbPolesU = 5; }},
      {"columns not what the V knots expect", [](RawSurface& r) { r.nbPolesV = 3; }},
      {"NaN knot", [](RawSurface& r) { r.knotsU[1] = kNaN; }},
      {"decreasing knots",
       [](RawSurface& r) {
         r.knotsV = {2.0, 0.0};
       }},
      {"order 0", [](RawSurface& r) { r.orderV = 0; }},
      {"null poles", [](RawSurface& r) { r.nullPoles = true; }},
      {"NaN pole", [](RawSurface& r) { r.poles[7] = kNaN; }},
      {"negative weight", [](RawSurface& r) { r.weights[5] = -2.0; }},
      {"negative tolerance", [](RawSurface& r) { r.tolerance = -1.0; }},
      {"NaN tolerance", [](RawSurface& r) { r.tolerance = kNaN; }},
      {"pole counts overflowing",
       [](RawSurface& r) {
         // The product is 2^40, which wraps to 0 in 32 bits, while the arrays hold 16 poles. The
         // counts have to be refused before anything is read.
         r.nbPolesU = 1 << 20;
         r.nbPolesV = 1 << 20;
       }},
  };
  // As for curves, a new default surface is spoiled for each row, so the rows are independent and
  // can be reordered.
  for (const Case& c : cases) {
    RawSurface raw;
    c.spoil(raw);
    EXPECT_FALSE(raw.Make()) << c.name;
  }
}
