// NURBS surfaces against a known B-spline, their refusals, and the kinds with only the generic
// behaviour evaluating like the kernel surface they are made on.
#include "QORNurbsSurface.h"
#include "QORGenericSurfaceKinds.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QOROffsetSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {
// Bound on the distance between points. The first derivatives below are compared to the looser
// 1e-10 instead.
constexpr double kTol = 1e-12;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The known surface: degree 2 along u on knots {0, 0.5, 1} (multiplicities 3, 1, 3: 4 poles),
// degree 3 along v on {0, 2} (4, 4: 4 poles); pole (i, j) = (i, j, sin i cos j), weight
// 1 + (i + j) / 10, i and j from 1.
struct KnownNurbs {
  // The pole count of a clamped direction is the sum of its multiplicities less the degree less 1:
  // 3 + 1 + 3 - 2 - 1 = 4 along u and 4 + 4 - 3 - 1 = 4 along v. kNbU and kNbV must follow when a
  // knot vector changes.
  QORKnotVector knotsU, knotsV;
  std::vector<QORMathPoint> poles; // v fastest
  std::vector<double> weights;
  static constexpr int kNbU = 4, kNbV = 4;

  KnownNurbs() {
    const double ku[3] = {0.0, 0.5, 1.0}, kv[2] = {0.0, 2.0};
    const int mu[3] = {3, 1, 3}, mv[2] = {4, 4};
    knotsU = QORKnotVector(2, false, 3, ku, mu);
    knotsV = QORKnotVector(3, false, 2, kv, mv);
    // With j in the inner loop, pole (i, j) lands at index (i - 1) * 4 + j - 1, so (2, 3) is at 6.
    // The refusal test spoils single entries by that index, and weights keep the same order as
    // poles.
    for (int i = 1; i <= kNbU; ++i)
      for (int j = 1; j <= kNbV; ++j) {
        poles.push_back(Pole(i, j));
        weights.push_back(Weight(i, j));
      }
  }
  static QORMathPoint Pole(int i, int j) { return QORMathPoint(i, j, std::sin(i) * std::cos(j)); }
  static double Weight(int i, int j) { return 1.0 + 0.1 * (i + j); }

  // The same surface made directly in the kernel, as the reference.
  Handle(Geom_BSplineSurface) Kernel() const {
    // The kernel arrays carry their own bounds, from 1 here, so (i, j) is used as it stands, with
    // the row running along u. Filling them from Pole and Weight, not from the flat vectors, means
    // a mistake in the flat order shows up as a difference from this reference.
    TColgp_Array2OfPnt p(1, kNbU, 1, kNbV);
    TColStd_Array2OfReal w(1, kNbU, 1, kNbV);
    for (int i = 1; i <= kNbU; ++i)
      for (int j = 1; j <= kNbV; ++j) {
        const QORMathPoint q = Pole(i, j);
        p(i, j) = gp_Pnt(q.GetX(), q.GetY(), q.GetZ());
        w(i, j) = Weight(i, j);
      }
    TColStd_Array1OfReal ku(1, 3), kv(1, 2);
    TColStd_Array1OfInteger mu(1, 3), mv(1, 2);
    ku(1) = 0, ku(2) = 0.5, ku(3) = 1, kv(1) = 0, kv(2) = 2;
    mu(1) = 3, mu(2) = 1, mu(3) = 3, mv(1) = 4, mv(2) = 4;
    // The kernel constructor takes both knot arrays, then both multiplicity arrays, then the two
    // degrees, u before v in each pair.
    return new Geom_BSplineSurface(p, w, ku, kv, mu, mv, 2, 3);
  }
  // Passes the flat arrays with their counts; a false rational passes null in place of the
  // weights, which asks for the non-rational form. The tests do not delete the result, since it is
  // made in the factory.
  QORNurbsSurface* Make(QORGeoFactory& factory, bool rational = true) const {
    return factory.CreateNurbsSurface(knotsU, knotsV, poles.data(),
                                      rational ? weights.data() : nullptr, kNbU, kNbV);
  }
};

QORMathPoint FromGp(const gp_Pnt& p) { return QORMathPoint(p.X(), p.Y(), p.Z()); }

// Kinds expected to evaluate through the generic behaviour alone. Both GenericKinds tests run over
// this list, one from NURBS data and one from a kernel surface, so a code added here must be
// accepted by both creation paths.
const int kGenericKinds[] = {QORKindFilletSurface,        QORKindGenericFillet,
                             QORKindChamferSurface,       QORKindDraftSurface,
                             QORKindDirectionalSurface,   QORKindForeignSurface,
                             QORKindLinearTransfoSurface, QORKindNonLinearTransfoSurface,
                             QORKindSubdivCellSurface,    QORKindSubdivGridSurface};
} // namespace

// The factories are locals of the test bodies, so they and the surfaces they hold are gone before
// TearDown runs the balance check. A factory kept as a member of this fixture would still be alive
// at that moment and would upset the count.
class QORNurbsSurfaceTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
  KnownNurbs _known;
};

TEST_F(QORNurbsSurfaceTest, Accessors_GiveBackTheDefinition) {
  QORGeoFactory factory;
  QORNurbsSurface* surface = _known.Make(factory);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetDegreeU(), 2);
  EXPECT_EQ(surface->GetDegreeV(), 3);
  EXPECT_EQ(surface->GetNumberOfControlPointsU(), 4);
  EXPECT_EQ(surface->GetNumberOfControlPointsV(), 4);
  // An arc is the span between two neighbouring distinct knots: 0, 0.5, 1 make two along u, and 0,
  // 2 make one along v.
  EXPECT_EQ(surface->GetNumberOfArcsU(), 2);
  EXPECT_EQ(surface->GetNumberOfArcsV(), 1);
  EXPECT_TRUE(surface->IsRational());

  const QORKnotVector u = surface->GetKnotVectorU(), v = surface->GetKnotVectorV();
  ASSERT_TRUE(u.IsValid());
  ASSERT_TRUE(v.IsValid());
  EXPECT_EQ(u.GetDegree(), 2);
  EXPECT_FALSE(u.IsPeriodic());
  ASSERT_EQ(u.GetNumberOfKnots(), 3);
  EXPECT_DOUBLE_EQ(u.GetKnotValue(2), 0.5);
  EXPECT_EQ(u.GetKnotMultiplicity(1), 3);
  EXPECT_EQ(u.GetKnotMultiplicity(2), 1);
  // The knot vector works this out by itself: multiplicities 3 + 1 + 3, less degree 2, less 1,
  // give 4.
  EXPECT_EQ(u.GetNumberOfControlPoints(), 4);
  EXPECT_EQ(v.GetDegree(), 3);
  EXPECT_DOUBLE_EQ(v.GetKnotValue(2), 2.0);
  EXPECT_EQ(v.GetKnotMultiplicity(2), 4);

  // The poles were given v fastest: (i, j) is the one at (i - 1) nbV + j - 1.
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(surface->GetControlPoint(i, j), KnownNurbs::Pole(i, j)) << i << ", " << j;
      EXPECT_DOUBLE_EQ(surface->GetWeight(i, j), KnownNurbs::Weight(i, j));
    }
  // Indices run from 1 to 4, so 0 and 5 lie just outside at either end; the accessors answer NaN
  // there and do not clamp to the nearest pole.
  EXPECT_TRUE(std::isnan(surface->GetControlPoint(0, 1).GetX()));
  EXPECT_TRUE(std::isnan(surface->GetControlPoint(1, 5).GetX()));
  EXPECT_TRUE(std::isnan(surface->GetWeight(5, 1)));

  // With no limits set, the surface spans its whole knot range: 0 to 1 along u and 0 to 2 along v.
  const QORSurLimits limits = surface->GetLimits();
  EXPECT_EQ(limits.GetLowU(), 0.0);
  EXPECT_EQ(limits.GetHighU(), 1.0);
  EXPECT_EQ(limits.GetLowV(), 0.0);
  EXPECT_EQ(limits.GetHighV(), 2.0);
  EXPECT_FALSE(surface->IsClosedU());
  EXPECT_FALSE(surface->IsPeriodicU());
}

TEST_F(QORNurbsSurfaceTest, Evaluation_IsTheKernelBSpline) {
  QORGeoFactory factory;
  QORNurbsSurface* surface = _known.Make(factory);
  ASSERT_NE(surface, nullptr);
  Handle(Geom_BSplineSurface) reference = _known.Kernel();
  // The u values take in both ends and the inner knot 0.5. That knot has multiplicity 1 at degree
  // 2, so the surface is still C1 there and the first derivative is the same from either side,
  // which makes the comparison at the knot meaningful.
  for (double u : {0.0, 0.2, 0.5, 0.8, 1.0})
    for (double v : {0.0, 0.7, 1.3, 2.0}) {
      gp_Pnt p;
      gp_Vec du, dv;
      reference->D1(u, v, p, du, dv);
      EXPECT_LE(surface->EvalPoint(QORSurParam(u, v)).DistanceTo(FromGp(p)), kTol);
      QORMathVector mu, mv;
      ASSERT_TRUE(surface->EvalFirstDerivs(QORSurParam(u, v), mu, mv));
      EXPECT_LE((mu - QORMathVector(du.X(), du.Y(), du.Z())).Norm(), 1e-10);
      EXPECT_LE((mv - QORMathVector(dv.X(), dv.Y(), dv.Z())).Norm(), 1e-10);
    }
}

TEST_F(QORNurbsSurfaceTest, Weights_NullGivesANonRationalSurface) {
  QORGeoFactory factory;
  QORNurbsSurface* surface = _known.Make(factory, false);
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->IsRational());
  // The fixture's own weight at (2, 3) is 1.5, so reading 1.0 shows that null weights stand for
  // unit weights and that nothing of the fixture's weights came through.
  EXPECT_DOUBLE_EQ(surface->GetWeight(2, 3), 1.0);
}

TEST_F(QORNurbsSurfaceTest, Closure_PeriodicAndClampedClosedGrids) {
  QORGeoFactory factory;
  // Periodic along u: degree 2 on knots {0, 1, 2, 3} of multiplicity 1: 3 poles, period 3.
  const double ku[4] = {0, 1, 2, 3}, kv[2] = {0, 1};
  // On a periodic knot vector the last knot repeats the first, so its multiplicity is not counted:
  // 1 + 1 + 1 = 3 poles. The linear direction is clamped: 2 + 2 - 1 - 1 = 2 poles.
  const int mu[4] = {1, 1, 1, 1}, mv[2] = {2, 2};
  const QORKnotVector periodic(2, true, 4, ku, mu), linear(1, false, 2, kv, mv);
  std::vector<QORMathPoint> ring;
  // Three poles at 0, 120 and 240 degrees, each at z = 0 and z = 1, with z as the fast index to
  // match v. The first pole is not repeated at the end, because periodicity closes the ring.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      ring.emplace_back(std::cos(QOR2PI * i / 3), std::sin(QOR2PI * i / 3), j);
  QORNurbsSurface* tube = factory.CreateNurbsSurface(periodic, linear, ring.data(), nullptr, 3, 2);
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(tube->IsPeriodicU());
  EXPECT_DOUBLE_EQ(tube->GetPeriodU(), 3.0);
  EXPECT_TRUE(tube->IsClosedU());
  EXPECT_FALSE(tube->IsClosedV());
  EXPECT_TRUE(tube->GetKnotVectorU().IsPeriodic());

  // Clamped along u with the first and last pole rows equal: closed on its whole range only.
  const double kc[2] = {0, 1};
  // Multiplicity 3 at both ends with degree 2 gives 3 + 3 - 2 - 1 = 3 poles and makes the surface
  // start on its first pole row and end on its last.
  const int mc[2] = {3, 3};
  const QORKnotVector clamped(2, false, 2, kc, mc);
  std::vector<QORMathPoint> loop;
  const QORMathPoint rows[3] = {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0),
                                QORMathPoint(0, 0, 0)};
  for (const QORMathPoint& row : rows)
    for (int j = 0; j < 2; ++j)
      loop.push_back(row + QORMathVector(0, 0, j));
  QORNurbsSurface* closed = factory.CreateNurbsSurface(clamped, linear, loop.data(), nullptr, 3, 2);
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->IsClosedU());
  // Cuts u to 0 to 0.6 and leaves v whole. At u = 0.6 the middle row has the factor 2 * 0.6 * 0.4
  // = 0.48, so the edge lies at (0.48, 0.96), away from the start at (0, 0): closure depends on
  // the limits and not on the poles alone.
  ASSERT_TRUE(closed->SetLimits(QORSurLimits(0.0, 0.0, 0.6, 1.0)));
  EXPECT_FALSE(closed->IsClosedU());
}

TEST_F(QORNurbsSurfaceTest, Refusals_GiveNullAndAddNothing) {
  QORGeoFactory factory;
  const double kv[2] = {0, 1};
  const int bad[2] = {0, 0};
  // Zero multiplicities make the knot vector itself unusable, while the counts passed with it stay
  // 4 by 4.
  const QORKnotVector invalid(2, false, 2, kv, bad);
  std::vector<QORMathPoint> nanPole = _known.poles;
  // Each copy is spoiled at one place: index 5 is pole (2, 2), and the weights at 3, 7 and 0
  // belong to (1, 4), (2, 4) and (1, 1). A check that looked at the first entry alone would miss
  // most of them.
  nanPole[5] = QORMathPoint(kNaN, 0, 0);
  std::vector<double> zeroWeight = _known.weights, negativeWeight = _known.weights,
                      nanWeight = _known.weights;
  zeroWeight[3] = 0.0;
  negativeWeight[7] = -1.0;
  nanWeight[0] = kNaN;
  // The lambdas capture by reference and run in the loop below, so the spoiled arrays must stay
  // declared in this scope.
  const struct {
    const char* name;
    std::function<QORSurface*()> make;
  } cases[] = {
      {"null poles",
       [&] {
         return factory.CreateNurbsSurface(_known.knotsU, _known.knotsV, nullptr, nullptr, 4, 4);
       }},
      {"counts other than the knot vectors'",
       [&] {
         // 2 times 8 is still the 16 poles supplied, so the total looks right; the refusal has to
         // come from comparing each count with the 4 its knot vector asks for.
         return factory.CreateNurbsSurface(_known.knotsU, _known.knotsV, _known.poles.data(),
                                           nullptr, 2, 8);
       }},
      {"invalid knot vector",
       [&] {
         return factory.CreateNurbsSurface(invalid, _known.knotsV, _known.poles.data(), nullptr, 4,
                                           4);
       }},
      {"NaN pole",
       [&] {
         return factory.CreateNurbsSurface(_known.knotsU, _known.knotsV, nanPole.data(), nullptr, 4,
                                           4);
       }},
      {"zero weight",
       [&] {
         return factory.CreateNurbsSurface(_known.knotsU, _known.knotsV, _known.poles.data(),
                                           zeroWeight.data(), 4, 4);
       }},
      {"negative weight",
       [&] {
         return factory.CreateNurbsSurface(_known.knotsU, _known.knotsV, _known.poles.data(),
                                           negativeWeight.data(), 4, 4);
       }},
      {"NaN weight",
       [&] {
         return factory.CreateNurbsSurface(_known.knotsU, _known.knotsV, _known.poles.data(),
                                           nanWeight.data(), 4, 4);
       }},
      {"generic kind on bad data",
       [&] {
         return factory.CreateSurfaceOfKind(QORKindFilletSurface, _known.knotsU, _known.knotsV,
                                            nanPole.data(), nullptr, 4, 4);
       }},
      {"canonical kind on NURBS data",
       [&] {
         // The data are good here. The kind is what is refused: a plane is not defined by poles
         // and knots.
         return factory.CreateSurfaceOfKind(QORKindPlane, _known.knotsU, _known.knotsV,
                                            _known.poles.data(), nullptr, 4, 4);
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.make(), nullptr) << c.name;
    // Counted after each case on the one shared factory, so a surface left behind by a refusal is
    // reported under the case that left it.
    EXPECT_EQ(factory.GetRootCount(), 0) << c.name;
  }
}

TEST_F(QORNurbsSurfaceTest, GenericKinds_OnNurbsDataEvaluateLikeTheKernelBSpline) {
  QORGeoFactory factory;
  Handle(Geom_BSplineSurface) reference = _known.Kernel();
  for (int code : kGenericKinds) {
    // The weights go in as well, so that IsRational below and the comparison with the rational
    // reference both depend on them having been kept.
    QORSurface* surface = factory.CreateSurfaceOfKind(
        code, _known.knotsU, _known.knotsV, _known.poles.data(), _known.weights.data(), 4, 4);
    ASSERT_NE(surface, nullptr) << code;
    EXPECT_EQ(surface->GetKindCode(), code);
    EXPECT_TRUE(surface->IsWellFormed());
    EXPECT_TRUE(surface->IsRational());
    EXPECT_FALSE(surface->IsAKindOf("QORNurbsSurface")) << "only the generic behaviour";
    for (double u : {0.1, 0.5, 0.9})
      for (double v : {0.3, 1.7})
        EXPECT_LE(surface->EvalPoint(QORSurParam(u, v)).DistanceTo(FromGp(reference->Value(u, v))),
                  kTol);
  }
}

TEST_F(QORNurbsSurfaceTest, GenericKinds_OnAnyKernelSurfaceEvaluateLikeIt) {
  QORGeoFactory factory;
  // Three ranges are covered: a sphere bounded both ways, an extruded circle with no bounds along
  // v, and the B-spline with its own knot range.
  const Handle(Geom_Surface)
      surfaces[] = {new Geom_SphericalSurface(gp_Ax3(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 2.0),
                    new Geom_SurfaceOfLinearExtrusion(
                        new Geom_Circle(gp_Ax2(gp_Pnt(), gp_Dir(0, 0, 1)), 1.5), gp_Dir(0, 1, 1)),
                    _known.Kernel()};
  for (const Handle(Geom_Surface) & kernel : surfaces)
    for (int code : kGenericKinds) {
      QORSurface* surface = QORCreateSurfaceOnKernel(&factory, code, kernel);
      ASSERT_NE(surface, nullptr) << code;
      EXPECT_EQ(surface->GetContainer(), &factory);
      double u1, u2, v1, v2;
      // Along u all three are bounded, so the limits must equal the kernel's bounds. Along v the
      // extrusion is open and the modeler puts its model size in place of the missing bound.
      kernel->Bounds(u1, u2, v1, v2);
      const QORSurLimits limits = surface->GetLimits();
      EXPECT_DOUBLE_EQ(limits.GetLowU(), u1);
      EXPECT_DOUBLE_EQ(limits.GetHighU(), u2);
      // The kernel writes an unbounded side as a huge finite number, which isinf does not catch;
      // hence the second test against -1e100.
      if (!std::isinf(v1) && v1 > -1e100)
        EXPECT_DOUBLE_EQ(limits.GetLowV(), v1);
      else
        EXPECT_DOUBLE_EQ(limits.GetLowV(), -factory.GetModelSize()) << "unbounded side";
      for (double fu : {0.2, 0.6})
        for (double fv : {0.3, 0.8}) {
          // The sample points are fractions of the surface's own limits and not of the kernel's
          // bounds, whose huge values on the open side would leave no usable precision.
          const QORSurParam p(limits.GetLowU() + fu * (limits.GetHighU() - limits.GetLowU()),
                              limits.GetLowV() + fv * (limits.GetHighV() - limits.GetLowV()));
          const gp_Pnt expected = kernel->Value(p.GetParamU(), p.GetParamV());
          EXPECT_LE(surface->EvalPoint(p).DistanceTo(FromGp(expected)), kTol);
        }
    }
}

TEST_F(QORNurbsSurfaceTest, KernelCreation_RefusesKindsThatNeedMoreState) {
  QORGeoFactory factory;
  Handle(Geom_Surface) plane = new Geom_Plane(gp_Ax3());
  // An offset surface at 0.25 from the plane: the one input here that fits the offset kind, used
  // at the end once the refusals are done.
  Handle(Geom_Surface) offset = new Geom_OffsetSurface(plane, 0.25);
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, QORKindPlane, plane), nullptr) << "canonical";
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, QORKindRevolutionSurface, plane), nullptr);
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, QORKindNurbsSurface, plane), nullptr)
      << "a NURBS kind needs a B-spline";
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, QORKindOffsetSurface, plane), nullptr)
      << "an offset kind needs an offset surface";
  // A code that is no known kind, then one known kind that is refused, a missing container and a
  // null surface.
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, 999, plane), nullptr);
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, QORKindMultiSurface, plane), nullptr);
  EXPECT_EQ(QORCreateSurfaceOnKernel(nullptr, QORKindFilletSurface, plane), nullptr);
  EXPECT_EQ(QORCreateSurfaceOnKernel(&factory, QORKindFilletSurface, nullptr), nullptr);
  // Must come before the successful creation below, which adds a root.
  EXPECT_EQ(factory.GetRootCount(), 0);

  QORSurface* made = QORCreateSurfaceOnKernel(&factory, QORKindOffsetSurface, offset);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsAKindOf("QOROffsetSurface"));
  // The distance is read from the kernel surface, as no argument of the creation carries it.
  EXPECT_DOUBLE_EQ(QORKernelOf(made)->distance, 0.25);
  // The default axes put P(u, v) at (u, v, 0) with the normal along z, so (1, 2) moves up by the
  // offset to (1, 2, 0.25).
  EXPECT_LE(made->EvalPoint(QORSurParam(1, 2)).DistanceTo(QORMathPoint(1, 2, 0.25)), kTol);
}
