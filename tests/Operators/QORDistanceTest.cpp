// Distances point-body, body-body, point-curve, point-surface and curve-curve against known
// values, moved inputs and failure roads.
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORDistanceMinBodyBody.h"
#include "QORDistanceMinCrvCrv.h"
#include "QORDistanceMinPtCrv.h"
#include "QORDistanceMinPtSur.h"
#include "QORDistancePointBody.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QOROperatorTestSupport.h"
#include "QORPCircle.h"
#include "QORPlane.h"

#include <BRepBuilderAPI_MakeVertex.hxx>

#include <cmath>

namespace {
// Absolute tolerance for cases with a closed answer. The checks on cylinders use wider ones, from
// 1e-7 to 1e-6.
constexpr double kTight = 1e-9;
using QORDistanceTest = QOROperatorTest;
} // namespace

TEST_F(QORDistanceTest, PointBody_KnownValuesAndVolumeMode) {
  QORTopData* data = new QORTopData;
  QORBody* cube = Body(QORMakeBoxShape());
  QORDistancePointBody* distance = QORHRXCreateDistancePointBody(cube, data);
  ASSERT_NE(distance, nullptr);
  distance->SetVolumeMode(QORDistanceToMaterial);
  struct Case {
    QORMathPoint point;
    double material, boundary;
  };
  // The two distances differ only for a point inside, where the material is at 0 and the boundary
  // at the nearest face: from z = 0.4 down to z = 0 is 0.4. Facing a vertex, (2, 3, -2) is off the
  // corner (1, 1, 0) by 1, 2 and 2, which gives 3.
  const Case cases[] = {
      {{3, 0.5, 0.5}, 2.0, 2.0},                            // facing a face
      {{2, 2, 0.5}, std::sqrt(2.0), std::sqrt(2.0)},        // facing an edge
      {{2, 3, -2}, std::sqrt(1 + 4 + 4.0), std::sqrt(9.0)}, // facing a vertex
      {{0.5, 0.5, 0.4}, 0.0, 0.4},                          // inside
  };
  for (const Case& c : cases) {
    // Set again in each round, because the round before left the operator in boundary mode.
    distance->SetVolumeMode(QORDistanceToMaterial);
    distance->SetPoint(c.point);
    ASSERT_EQ(distance->Run(), QORRunOk);
    EXPECT_NEAR(distance->GetDistance(), c.material, kTight) << c.point.GetX();
    // Changing the mode takes effect at the next Run. The point set before is kept.
    distance->SetVolumeMode(QORDistanceToBoundary);
    ASSERT_EQ(distance->Run(), QORRunOk);
    EXPECT_NEAR(distance->GetDistance(), c.boundary, kTight) << c.point.GetX();
    // The point answered must be the one the distance was measured to, also from inside the cube.
    EXPECT_NEAR(distance->GetClosestPoint().DistanceTo(c.point), c.boundary, kTight);
  }
  // A modeler point gives the same.
  QORCartesianPoint* point = Container()->CreateCartesianPoint(3, 0.5, 0.5);
  // Replaces the coordinates set in the loop. The mode is still the boundary one, which agrees
  // with the material mode outside the cube.
  distance->SetPoint(point);
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), 2.0, kTight);
  // The operator goes before the data it was created with.
  distance->Remove();
  data->Release();
}

TEST_F(QORDistanceTest, BodyBody_KnownValuesReplaceAndMoved) {
  QORBody* cube = Body(QORMakeBoxShape());
  // The cubes have side 1 and are placed by their lowest corner: from x = 1 to x = 3 is a gap of
  // 2.
  QORBody* far = Body(QORMakeBoxShape(3, 0, 0));
  QORBody* diagonal = Body(QORMakeBoxShape(2, 2, 2));
  QORBody* touching = Body(QORMakeBoxShape(1, 0, 0));
  QORDistanceMinBodyBody* distance = new QORDistanceMinBodyBody(Container(), nullptr, cube, far);
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), 2.0, kTight);
  EXPECT_NEAR(distance->GetPointOnBody(1).DistanceTo(distance->GetPointOnBody(2)), 2.0, kTight);
  // Without an index the second body is replaced. The cube stays first, and from its corner (1, 1,
  // 1) to (2, 2, 2) is sqrt(3). Replacing the first would leave the far and the diagonal cube,
  // which are sqrt(2) apart.
  ASSERT_TRUE(distance->ReplaceBody(diagonal));
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), std::sqrt(3.0), kTight);
  ASSERT_TRUE(distance->ReplaceBody(touching));
  ASSERT_EQ(distance->Run(), QORRunOk);
  // The two cubes share the face x = 1, so contact counts as distance 0.
  EXPECT_NEAR(distance->GetDistance(), 0.0, kTight);
  // Bodies are numbered 1 and 2. Another number is refused, and the operator goes on working with
  // the bodies it has.
  EXPECT_FALSE(distance->ReplaceBody(cube, 3));
  // A body inside the other's volume meets its material.
  ASSERT_TRUE(distance->ReplaceBody(Body(QORMakeBoxShape(-5, -5, -5, 20.0)), 1));
  ASSERT_EQ(distance->Run(), QORRunOk);
  // The big box spans -5 to 15 on each axis and holds the other cube entirely. The boundaries are
  // well apart, so only the material can give 0.
  EXPECT_EQ(distance->GetDistance(), 0.0);

  // Metamorphic: both bodies moved together keep their distance.
  ASSERT_TRUE(distance->ReplaceBody(Body(QORMakeBoxShape(-5, 7, 1)), 1));
  // The cubes now span x = -5 to -4 and x = -3 to -2 at the same y and z, which leaves a gap of 1.
  ASSERT_TRUE(distance->ReplaceBody(Body(QORMakeBoxShape(-3, 7, 1)), 2));
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), 1.0, kTight);
  delete distance;
}

TEST_F(QORDistanceTest, PointCurve_LineEndsCircleAndReplacedPoint) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  ASSERT_NE(line, nullptr);
  QORCartesianPoint* above = Container()->CreateCartesianPoint(4, 3, 0);
  QORDistanceMinPtCrv* distance = QORCreateDistanceMin(Container(), above, line, 0);
  ASSERT_NE(distance, nullptr);
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), 3.0, kTight);
  // The parameter on a line is the length from its start, so the foot at x = 4 has parameter 4.
  EXPECT_NEAR(distance->GetParam().GetParam(), 4.0, kTight);
  EXPECT_NEAR(distance->GetPointOnCurve().GetX(), 4.0, kTight);
  // Beyond the end the closest point is the end.
  distance->SetPoint(Container()->CreateCartesianPoint(13, 4, 0));
  ASSERT_EQ(distance->Run(), QORRunOk);
  // From (13, 4) to the end (10, 0) the differences are 3 and 4, hence 5. The unbounded line would
  // give 4.
  EXPECT_NEAR(distance->GetDistance(), 5.0, kTight);
  EXPECT_NEAR(distance->GetParam().GetParam(), 10.0, kTight);
  // Limits choose the piece searched.
  distance->SetLimits(QORCrvLimits(2.0, 3.0));
  // Setting a point does not reset the limits: the piece from 2 to 3 is still the one searched,
  // and the answer is its end at x = 3, off by 1 and 3.
  distance->SetPoint(above);
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), std::sqrt(1.0 + 9.0), kTight);
  distance->Remove();

  // The circle has radius 2 about (1, 2, 3). The outside point is 5 from the centre along y, so it
  // is 3 from the circle, at the angle pi / 2. A circle's parameter is the angle, not the length.
  const QORMathPlane plane(QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORCircle* circle = Container()->CreateCircle(2.0, plane);
  ASSERT_NE(circle, nullptr);
  QORCartesianPoint* outside = Container()->CreateCartesianPoint(1, 7, 3);
  QORDistanceMinPtCrv* toCircle = CreateDistanceMin(Container(), outside, circle);
  ASSERT_EQ(toCircle->Run(), QORRunOk);
  EXPECT_NEAR(toCircle->GetDistance(), 3.0, kTight);
  EXPECT_NEAR(toCircle->GetParam().GetParam(), M_PI / 2, 1e-9);
  // The centre is equally far from every point: one of them answers.
  toCircle->SetPoint(Container()->CreateCartesianPoint(1, 2, 3));
  ASSERT_EQ(toCircle->Run(), QORRunOk);
  // Only the distance is checked here, since the parameter could be that of any point on the
  // circle.
  EXPECT_NEAR(toCircle->GetDistance(), 2.0, kTight);
  toCircle->Remove();
}

TEST_F(QORDistanceTest, PointCurve_PCurveOnCylinderMeasuredIn3D) {
  const double r = 2.0;
  QORCylinder* cylinder = Container()->CreateCylinder(QORMathAxis(), r, -5, 5, 0, 2 * M_PI);
  ASSERT_NE(cylinder, nullptr);
  // The p-circle of radius 1 around (u, v) = (pi r, 0): a closed curve on the far side.
  QORPCircle* pcircle =
      Container()->CreatePCircle(QORMathPoint2D(M_PI * r, 0), 1.0, 0, 2 * M_PI, cylinder);
  ASSERT_NE(pcircle, nullptr);
  // From (-10, 0, 0) the closest points of the cylinder's far side are on the line u = pi r;
  // the p-circle crosses it at v = +/-1, the points (-r, 0, +/-1).
  QORCartesianPoint* point = Container()->CreateCartesianPoint(-10, 0, 0);
  QORDistanceMinPtCrv* distance = QORCreateDistanceMin(Container(), nullptr, point, pcircle, 0);
  ASSERT_EQ(distance->Run(), QORRunOk);
  // The point is 8 in front of the line u = pi r and the p-circle is 1 above or below it:
  // sqrt(65), about 8.06. Where the p-circle crosses v = 0 the cylinder curves away, and the
  // distance is larger, about 8.30.
  EXPECT_NEAR(distance->GetDistance(), std::sqrt(8.0 * 8.0 + 1.0), 1e-7);
  // The upper and the lower point are equally close, so either sign is right.
  EXPECT_NEAR(std::abs(distance->GetPointOnCurve().GetZ()), 1.0, 1e-6);
  const QORMathPoint foot = distance->GetPointOnCurve();
  EXPECT_NEAR(pcircle->EvalPoint(distance->GetParam().GetParam()).DistanceTo(foot), 0.0, 1e-9)
      << "the parameter is the p-circle's own";
  distance->Remove();
}

TEST_F(QORDistanceTest, PointSurface_InsideBoundaryAndMaxLimits) {
  const QORMathPlane xy(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORPlane* plane = Container()->CreatePlane(xy);
  ASSERT_NE(plane, nullptr);
  // Given as the lowest u and v, then the highest u and v: the unit square.
  ASSERT_TRUE(plane->SetLimits(QORSurLimits(0, 0, 1, 1)));
  QORCartesianPoint* point = Container()->CreateCartesianPoint(0.25, 0.75, 2.0);
  QORDistanceMinPtSur* distance = QORCreateDistanceMin(Container(), nullptr, point, plane, 0, 1);
  ASSERT_NE(distance, nullptr);
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), 2.0, kTight);
  EXPECT_NEAR(distance->GetParam().GetParamU(), 0.25, kTight);
  EXPECT_NEAR(distance->GetParam().GetParamV(), 0.75, kTight);

  // Outside the limits the closest point is on the boundary (an edge, then a corner).
  distance->SetPoint(Container()->CreateCartesianPoint(3, 0.5, 4));
  ASSERT_EQ(distance->Run(), QORRunOk);
  // u is held at 1, so the point is 2 away in x and 4 in z, while v = 0.5 stays inside.
  EXPECT_NEAR(distance->GetDistance(), std::sqrt(4.0 + 16.0), kTight);
  EXPECT_NEAR(distance->GetParam().GetParamU(), 1.0, kTight);
  distance->SetPoint(Container()->CreateCartesianPoint(-1, -1, 0));
  ASSERT_EQ(distance->Run(), QORRunOk);
  // Both parameters are held at 0, and the corner (0, 0) is 1 away along each axis.
  EXPECT_NEAR(distance->GetDistance(), std::sqrt(2.0), kTight);
  EXPECT_NEAR(distance->GetParam().GetParamV(), 0.0, kTight);
  distance->Remove();

  // The same point over the whole plane is right above it.
  QORCartesianPoint* far = Container()->CreateCartesianPoint(30, -40, 5);
  // The option puts aside the limits set on the plane above. With them the closest point would be
  // the corner (1, 0) and the distance nearly 50 instead of 5.
  QORDistanceMinPtSur* whole =
      QORCreateDistanceMin(Container(), nullptr, far, plane, QORDistanceOnMaxLimits);
  ASSERT_EQ(whole->Run(), QORRunOk);
  EXPECT_NEAR(whole->GetDistance(), 5.0, kTight);
  whole->Remove();

  // Cylinder: the (u, v) answered is the modeler's (u = r angle).
  const double r = 2.0;
  QORCylinder* cylinder = Container()->CreateCylinder(QORMathAxis(), r, -5, 5, 0, 2 * M_PI);
  QORCartesianPoint* side = Container()->CreateCartesianPoint(0, 7, 1.5);
  QORDistanceMinPtSur* toCylinder = QORCreateDistanceMin(Container(), nullptr, side, cylinder);
  ASSERT_EQ(toCylinder->Run(), QORRunOk);
  // The point is 7 from the axis of a cylinder of radius 2. It lies at the angle pi / 2, so u = 2
  // x pi / 2 = pi.
  EXPECT_NEAR(toCylinder->GetDistance(), 5.0, 1e-7);
  EXPECT_NEAR(toCylinder->GetParam().GetParamU(), r * M_PI / 2, 1e-6);
  EXPECT_NEAR(toCylinder->GetParam().GetParamV(), 1.5, 1e-7);
  toCylinder->Remove();
}

TEST_F(QORDistanceTest, CurveCurve_SkewParallelAndCrossingLines) {
  QORLine* x = Container()->CreateLine(QORMathPoint(-5, 0, 0), QORMathPoint(5, 0, 0));
  QORLine* skew = Container()->CreateLine(QORMathPoint(2, -5, 3), QORMathPoint(2, 5, 3));
  QORLine* parallel = Container()->CreateLine(QORMathPoint(-1, 4, 0), QORMathPoint(1, 4, 0));
  QORLine* apart = Container()->CreateLine(QORMathPoint(8, 1, 0), QORMathPoint(8, 5, 0));
  QORDistanceMinCrvCrv* distance = QORCreateDistanceMin(x, skew, 0);
  ASSERT_NE(distance, nullptr);
  ASSERT_EQ(distance->Run(), QORRunOk);
  EXPECT_NEAR(distance->GetDistance(), 3.0, kTight);
  // Curves are numbered from 1 in the order given at creation. The closest pair is (2, 0, 0) and
  // (2, 0, 3), and the second is 5 along its line from the start at y = -5.
  EXPECT_NEAR(distance->GetPointOnCurve(1).GetX(), 2.0, kTight);
  EXPECT_NEAR(distance->GetParam(2).GetParam(), 5.0, kTight);
  EXPECT_FALSE(distance->IsParallel());
  distance->Remove();

  QORDistanceMinCrvCrv* toParallel = QORCreateDistanceMin(Container(), nullptr, x, parallel);
  ASSERT_EQ(toParallel->Run(), QORRunOk);
  EXPECT_NEAR(toParallel->GetDistance(), 4.0, kTight);
  // Parallel lines that overlap have endlessly many closest pairs. The flag tells the caller so,
  // and no particular point is expected.
  EXPECT_TRUE(toParallel->IsParallel());
  toParallel->Remove();

  // Bounded lines: the closest pair is an end of one and a point of the other.
  QORDistanceMinCrvCrv* toApart = QORCreateDistanceMin(x, apart);
  ASSERT_EQ(toApart->Run(), QORRunOk);
  // Extended without end, the two lines would meet at (8, 0, 0). Within their limits the pair is
  // (5, 0, 0) and (8, 1, 0), off by 3 and 1.
  EXPECT_NEAR(toApart->GetDistance(), std::sqrt(9.0 + 1.0), kTight);
  toApart->Remove();
}

TEST_F(QORDistanceTest, FailureRoads_NullAndNaN) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  // The casts choose the point-curve overload, which bare null pointers could not do.
  EXPECT_EQ(QORCreateDistanceMin(Container(), nullptr, static_cast<QORPoint*>(nullptr),
                                 static_cast<QORCurve*>(nullptr)),
            nullptr);
  EXPECT_EQ(QORCreateDistanceMin(line, nullptr), nullptr);
  EXPECT_EQ(QORHRXCreateDistancePointBody(nullptr, nullptr), nullptr);

  // A missing point is accepted at creation, because SetPoint can supply it later. Run is what
  // reports it.
  QORDistanceMinPtCrv* noPoint = QORCreateDistanceMin(Container(), nullptr, line);
  ASSERT_NE(noPoint, nullptr);
  EXPECT_EQ(noPoint->Run(), QORRunInvalidInput);
  // After a failed run the distance is not a number rather than 0, which would read as contact.
  EXPECT_TRUE(std::isnan(noPoint->GetDistance()));
  EXPECT_FALSE(noPoint->HasSolution());
  EXPECT_TRUE(noPoint->GetParam().IsEmpty());
  noPoint->Remove();

  QORDistancePointBody* toBody = QORHRXCreateDistancePointBody(Body(QORMakeBoxShape()), nullptr);
  EXPECT_EQ(toBody->Run(), QORRunInvalidInput) << "no point set";
  // A point has been set this time, but a coordinate that is not a number makes the run just as
  // invalid as no point.
  toBody->SetPoint(QORMathPoint(std::nan(""), 0, 0));
  EXPECT_EQ(toBody->Run(), QORRunInvalidInput);
  EXPECT_TRUE(std::isnan(toBody->GetDistance()));
  toBody->Remove();

  // Built with new, so the null body reaches Run instead of being refused by a create function.
  QORDistanceMinBodyBody* missing =
      new QORDistanceMinBodyBody(Container(), nullptr, Body(QORMakeBoxShape()), nullptr);
  EXPECT_EQ(missing->Run(), QORRunInvalidInput);
  EXPECT_TRUE(std::isnan(missing->GetDistance()));
  missing->Remove();
}
