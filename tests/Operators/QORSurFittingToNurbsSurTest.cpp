// NURBS fitting of surfaces: each kind within the tolerance over its box, exact conversions,
// the parameter box of the result, arc limits and failure roads.
#include "QORSurFittingToNurbsSur.h"
#include "QORCartesianPoint.h"
#include "QORCylinder.h"
#include "QORFrFNurbsBipar.h"
#include "QORDistanceMinPtSur.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORNurbsSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPlane.h"
#include "QORSphere.h"
#include "QORTorus.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Fits NURBS surfaces to a plane, a cylinder, a sphere and a torus over a given (u, v) box and
// measures each result against the surface it came from. A case carries a maker function, the box
// and what exactness to expect; the parameterised test builds the surface in its own container,
// fits it once rational and once not, and compares result, bipar and input point by point. Two
// plain tests share the fixture and its Fit helper but have no parameter: one drives a single
// operator into failure and then to success by changing its settings, the other separates what the
// create call refuses from what Run refuses.
struct QORSurFittingCase {
  // Doubles as the test name suffix, which gtest restricts to letters, digits and underscores and
  // requires to be unique within the instantiation, so no spaces here.
  const char* name;
  // A function rather than a surface, since the cases are listed at registration, before a test
  // has a container to make the surface in.
  std::function<QORSurface*(QORGeoFactory&)> make;
  // Given as low U, low V, high U, high V: the plane's (-1, 0, 3, 2) runs U from -1 to 3 and V
  // from 0 to 2.
  QORSurLimits limits;
  bool exactWhenRational; // an exact conversion exists (rational or not)
  bool polynomial;        // that conversion is polynomial
};

class QORSurFittingTest : public QOROperatorTest,
                          public ::testing::WithParamInterface<QORSurFittingCase> {
protected:
  // Returns the operator created but not run, so a test can still change its settings. It may hold
  // null, as the create call answers null for input it refuses.
  QOR_var<QORSurFittingToNurbsSur> Fit(QORSurface* surface, const QORSurLimits& limits,
                                       double tolerance, int rational) {
    QORSoftwareConfiguration* configuration = NewConfiguration();
    QORSurFittingToNurbsSur* fit = QORCreateSurFittingToNurbsSur(
        Container(), configuration, surface, limits, tolerance, rational, QORSkillFull);
    // The reference taken here is given up before Run, so callers have no configuration to
    // release.
    configuration->Release();
    return QOR_var<QORSurFittingToNurbsSur>::Adopt(fit);
  }
};

} // namespace

TEST_P(QORSurFittingTest, EachKind_WithinToleranceOverTheBox) {
  QORSurface* surface = GetParam().make(*Container());
  ASSERT_NE(surface, nullptr);
  const QORSurLimits& box = GetParam().limits;
  // Rational 1 permits the exact form of the curved kinds; rational 0 forces a polynomial result,
  // which for them can only be approximate.
  for (int rational : {1, 0}) {
    SCOPED_TRACE(::testing::Message() << GetParam().name << " rational " << rational);
    const double tolerance = 1e-3;
    QOR_var<QORSurFittingToNurbsSur> fit = Fit(surface, box, tolerance, rational);
    ASSERT_NE(fit, nullptr);
    ASSERT_EQ(fit->Run(), QORRunOk) << "deviation " << fit->GetDeviation();
    EXPECT_LE(fit->GetDeviation(), tolerance);
    // The plane is polynomial and must be exact in both passes. The cylinder, sphere and torus
    // must report exact with rational 1 and not with rational 0.
    EXPECT_EQ(fit->IsExact(),
              GetParam().exactWhenRational && (rational == 1 || GetParam().polynomial));
    QORNurbsSurface* result = fit->GetNurbsSurface();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetContainer(), Container());
    if (rational == 0) {
      EXPECT_FALSE(result->IsRational());
    }
    // The result runs over the same box, its corners at the input's corners.
    const QORSurLimits out = result->GetLimits();
    EXPECT_NEAR(out.GetLowU(), box.GetLowU(), 1e-12);
    EXPECT_NEAR(out.GetHighV(), box.GetHighV(), 1e-12);
    // Equal (u, v) must give nearly equal points, which is stricter than lying on the surface: a
    // shifted or reversed parametrisation fails here.
    for (const QORSurParam& corner : {box.GetLow(), box.GetHigh()})
      EXPECT_LE(result->EvalPoint(corner).DistanceTo(surface->EvalPoint(corner)), tolerance);
    // The result as a bipar is the same surface on the same box.
    std::unique_ptr<QORFrFNurbsBipar> bipar(fit->GetResultBipar());
    // The bipar is handed over to the caller, hence the unique_ptr; the NURBS surface belongs to
    // the container instead.
    ASSERT_TRUE(bipar);
    EXPECT_NEAR(bipar->GetLimits().GetLowU(), box.GetLowU(), 1e-12);
    EXPECT_NEAR(bipar->GetLimits().GetHighV(), box.GetHighV(), 1e-12);
    // V falls while U rises, so the samples run from (low U, high V) to (high U, low V), the two
    // corners the check above leaves out. For the plane's box they start at (-1, 2) and end at (3,
    // 0).
    for (int i = 0; i <= 3; ++i) {
      const QORSurParam uv(box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 3,
                           box.GetLowV() + (box.GetHighV() - box.GetLowV()) * (3 - i) / 3);
      EXPECT_LE(bipar->Evaluate(uv.GetParamU(), uv.GetParamV()).DistanceTo(result->EvalPoint(uv)),
                1e-9);
    }
    // Independently of the operator's own measure: points of the result lie on the input.
    QORCartesianPoint* probe = Container()->CreateCartesianPoint(0, 0, 0);
    // One operator serves all 25 samples: it is bound to the probe, and Run is called again after
    // each move of the probe.
    QORDistanceMinPtSur* distance =
        QORCreateDistanceMin(Container(), nullptr, probe, surface, QORDistanceOnMaxLimits);
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        const QORSurParam uv(box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 4,
                             box.GetLowV() + (box.GetHighV() - box.GetLowV()) * j / 4);
        const QORMathPoint p = result->EvalPoint(uv);
        probe->SetCoord(p.GetX(), p.GetY(), p.GetZ());
        ASSERT_EQ(distance->Run(), QORRunOk);
        EXPECT_LE(distance->GetDistance(), tolerance) << i << " " << j;
      }
    }
    // The operator goes before the probe it was built on. The result is a container object too and
    // is removed by hand, so the second pass does not start with the first one's leftovers.
    distance->Remove();
    Container()->Remove(probe);
    Container()->Remove(result);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QORSurFittingTest,
    ::testing::Values(QORSurFittingCase{"Plane",
                                        [](QORGeoFactory& c) -> QORSurface* {
                                          // A tilted plane off the origin whose first direction
                                          // has length sqrt(2), not 1, so a mistake in origin or
                                          // direction shows in the point comparisons.
                                          return c.CreatePlane(QORMathPlane(
                                              QORMathPoint(1, 2, 3), QORMathVector(1, 1, 0),
                                              QORMathVector(0, 0, 1)));
                                        },
                                        QORSurLimits(-1, 0, 3, 2), true, true},
                      QORSurFittingCase{"Cylinder",
                                        [](QORGeoFactory& c) -> QORSurface* {
                                          // U is a length along the circle, so with radius 2 the
                                          // box from 0.5 to 5.0 covers the angles 0.25 to 2.5; V
                                          // stays within -5 to 5.
                                          return c.CreateCylinder(QORMathAxis(), 2.0, -5, 5, 0,
                                                                  2 * M_PI);
                                        },
                                        QORSurLimits(0.5, -1, 5.0, 3), true, false},
                      QORSurFittingCase{"SpherePatch",
                                        [](QORGeoFactory& c) -> QORSurface* {
                                          return c.CreateSphere(QORMathAxis(), 3.0, 0, 2 * M_PI,
                                                                -M_PI / 2, M_PI / 2);
                                        },
                                        QORSurLimits(0.3, -1.5, 4.0, 2.0), true, false},
                      QORSurFittingCase{"TorusPatch",
                                        [](QORGeoFactory& c) -> QORSurface* {
                                          return c.CreateTorus(QORMathAxis(), 5.0, 0, 2 * M_PI, 1.0,
                                                               0, 2 * M_PI);
                                        },
                                        QORSurLimits(0.0, 0.0, 6.0, 3.0), true, false}),
    [](const ::testing::TestParamInfo<QORSurFittingCase>& info) { return info.param.name; });

// The box spans nearly a full turn: the circumference is 4 pi, about 12.57, and U stops 0.1 short
// of it. One cubic arc cannot follow that within 1e-8.
TEST_F(QORSurFittingTest, ArcLimitsAndSettings_ToleranceNotReached) {
  QORSurface* cylinder = Container()->CreateCylinder(QORMathAxis(), 2.0, -5, 5, 0, 2 * M_PI);
  // Counted after the cylinder is made, so an equal count later proves that the failed run left
  // nothing in the container.
  const int roots = Container()->GetRootCount();
  QOR_var<QORSurFittingToNurbsSur> fit =
      Fit(cylinder, QORSurLimits(0, 0, 4 * M_PI - 0.1, 1), 1e-8, 0);
  fit->SetForceApproximation();
  fit->SetCubic();
  fit->SetContinuity(2, 2);
  fit->SetMaxNbArcsU(1);
  fit->SetMaxNbArcsV(1);
  fit->SetRetry(0);
  EXPECT_EQ(fit->Run(), QORRunToleranceNotReached);
  EXPECT_EQ(fit->GetResultSurface(), nullptr);
  EXPECT_EQ(fit->GetResultBipar(), nullptr);
  EXPECT_EQ(Container()->GetRootCount(), roots);

  // With room for arcs the same settings reach a looser tolerance.
  fit->SetMaxNbArcsU(32);
  fit->SetMaxNbArcsV(4);
  fit->SetTolerance(1e-3);
  ASSERT_EQ(fit->Run(), QORRunOk) << fit->GetDeviation();
  EXPECT_LE(fit->GetNurbsSurface()->GetDegreeU(), 3);
  EXPECT_LE(fit->GetNurbsSurface()->GetNumberOfArcsU(), 32);
  EXPECT_FALSE(fit->IsExact());
}

// A null container, a null surface and a zero tolerance are refused at creation with null. A box
// without width in U passes creation and is refused by Run.
TEST_F(QORSurFittingTest, FailureRoads_NullAndFlatBox) {
  QORSurface* plane = Container()->CreatePlane(QORMathPlane());
  EXPECT_EQ(QORCreateSurFittingToNurbsSur(nullptr, nullptr, plane, QORSurLimits(), 1e-3), nullptr);
  EXPECT_EQ(QORCreateSurFittingToNurbsSur(Container(), nullptr, nullptr, QORSurLimits(), 1e-3),
            nullptr);
  EXPECT_EQ(QORCreateSurFittingToNurbsSur(Container(), nullptr, plane, QORSurLimits(), 0.0),
            nullptr);
  QOR_var<QORSurFittingToNurbsSur> flat = Fit(plane, QORSurLimits(0, 0, 0, 1), 1e-3, 1);
  EXPECT_EQ(flat->Run(), QORRunInvalidInput);
  // NaN marks that no deviation was measured. It needs isnan, because NaN compares unequal even to
  // itself.
  EXPECT_TRUE(std::isnan(flat->GetDeviation()));
  EXPECT_EQ(flat->GetResultSurface(), nullptr);
}
