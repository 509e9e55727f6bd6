// Cartesian points and points on curves: model-space coordinates, moving, the hold on the curve,
// and the refusals. (Points on surfaces are tested with the p-curves, on a plane.)
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORPointOnCurve.h"
#include "QORPointOnSurface.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks how Cartesian points and points on curves answer, change and refuse bad input. The
// creation tests go through the container, which gives back null for bad input and holds what it
// makes as roots. A point on a curve works out its position from the curve and a parameter on each
// query, so moving the curve moves the point, and its hold on the curve outlasts the curve's
// removal. The last test makes objects through CreateItself instead, to see what they answer
// before any geometry is set.
class QORPointTest : public QORGeoContainerFixture<> {};

TEST_F(QORPointTest, Cartesian_CoordinatesGetAndSet) {
  QORCartesianPoint* point = _container->CreateCartesianPoint(1.5, -2, 3);
  ASSERT_NE(point, nullptr);
  EXPECT_STREQ(point->IsA(), "QORCartesianPointHRX");
  EXPECT_TRUE(point->IsAKindOf("QORPoint"));
  EXPECT_TRUE(point->IsAKindOf("QORGeometry"));
  EXPECT_EQ(point->GetKindCode(), QORKindCartesianPoint);
  EXPECT_EQ(point->GetX(), 1.5);
  EXPECT_EQ(point->GetY(), -2);
  EXPECT_EQ(point->GetZ(), 3);
  ASSERT_TRUE(point->SetCoord(4, 5, 6));
  double x = 0, y = 0, z = 0;
  point->GetCoord(x, y, z);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(z, 6);
  // Both setters refuse a coordinate that is not finite, and the comparison after them shows that
  // a refused call leaves (4, 5, 6) in place.
  EXPECT_FALSE(point->SetCoord(std::nan(""), 0, 0));
  EXPECT_FALSE(point->SetPoint(QORMathPoint(0, INFINITY, 0)));
  EXPECT_EQ(point->GetPoint(), QORMathPoint(4, 5, 6));

  EXPECT_EQ(_container->CreateCartesianPoint(0, 0, std::nan("")), nullptr);
  EXPECT_EQ(_container->CreateCartesianPoint(-INFINITY, 0, 0), nullptr);
  EXPECT_NE(_container->CreateCartesianPoint(0, 0, 0), nullptr);
}

TEST_F(QORPointTest, OnCurve_IsTheCurvePointAndFollowsTheCurve) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  QORCurve* circle =
      _container->CreateCircle(2.0, QORMathPlane(QORMathPoint(1, 1, 1), QORMathVector(0, 0, 1)));
  // A quarter turn on the circle of radius 2 about (1, 1, 1) gives (1, 1 + 2, 1) = (1, 3, 1),
  // within rounding of the cosine.
  QORPointOnCurve* onCircle = _container->CreatePointOnCurve(circle, QORPIBY2);
  QORPointOnCurve* onLine = _container->CreatePointOnCurve(line, QORCrvParam(1.0));
  ASSERT_NE(onCircle, nullptr);
  ASSERT_NE(onLine, nullptr);
  EXPECT_STREQ(onCircle->IsA(), "QORPointOnCurveHRX");
  EXPECT_EQ(onCircle->GetKindCode(), QORKindPointOnCurve);
  EXPECT_EQ(onCircle->GetCurve(), circle);
  EXPECT_EQ(onCircle->GetParam().GetParam(), QORPIBY2);
  EXPECT_LE(onCircle->GetPoint().DistanceTo(QORMathPoint(1, 3, 1)), 1e-12);
  EXPECT_NEAR(onCircle->GetY(), 3.0, 1e-12);
  // Beyond the line's limits, the point is on its extension.
  QORPointOnCurve* beyond = _container->CreatePointOnCurve(line, 6.0);
  EXPECT_EQ(beyond->GetPoint(), QORMathPoint(6, 0, 0));

  // The point follows a re-placed line.
  ASSERT_TRUE(line->SetPoints(QORMathPoint(0, 0, 5), QORMathPoint(0, 3, 5)));
  // A line's parameter is a length from its start: 1.0 on the new line of length 3 is (0, 1, 5),
  // not its end.
  EXPECT_LE(onLine->GetPoint().DistanceTo(QORMathPoint(0, 1, 5)), 1e-12);

  std::vector<QORIHRXObject*> used;
  onLine->CollectUsedObjects(used);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0], line);

  // The point keeps its curve alive once the container lets it go.
  const long alive = QORBaseUnknown::LiveObjectCount();
  // The count stays the same because the point still holds the circle. Removing the point then
  // frees both, hence the drop by 2.
  ASSERT_TRUE(_container->Remove(circle));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive);
  EXPECT_NEAR(onCircle->GetY(), 3.0, 1e-12);
  ASSERT_TRUE(_container->Remove(onCircle));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive - 2);
}

TEST_F(QORPointTest, OnCurve_BadInputGivesNull) {
  QORGeoFactory other;
  QORCurve* foreign = other.CreateCircle(1.0, QORMathPlane());
  QORCurve* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  EXPECT_EQ(_container->CreatePointOnCurve(nullptr, 0.0), nullptr);
  EXPECT_EQ(_container->CreatePointOnCurve(foreign, 0.0), nullptr);
  EXPECT_EQ(_container->CreatePointOnCurve(line, std::nan("")), nullptr);
  EXPECT_EQ(_container->CreatePointOnCurve(line, INFINITY), nullptr);
  // A default-constructed parameter is refused rather than read as 0.
  EXPECT_EQ(_container->CreatePointOnCurve(line, QORCrvParam()), nullptr);
  // The one root is the line; the refused calls add none, and the foreign circle counts in its own
  // container.
  EXPECT_EQ(_container->GetRootCount(), 1);
}

TEST_F(QORPointTest, WithoutGeometry_AnswersNaN) {
  QORBaseUnknown* (*const creators[])() = {&QORPointOnCurveHRX::CreateItself,
                                           &QORPointOnSurfaceHRX::CreateItself};
  for (auto create : creators) {
    QORPoint_var point = QORPoint_var::Adopt(static_cast<QORPoint*>(create()));
    ASSERT_TRUE(point);
    EXPECT_TRUE(std::isnan(point->GetX())) << point->IsA();
    std::vector<QORIHRXObject*> used;
    point->CollectUsedObjects(used);
    EXPECT_TRUE(used.empty());
  }
  // A Cartesian point depends on no other object, so without any setup it answers the default
  // point and not NaN.
  QORCartesianPoint_var origin = QORCartesianPoint_var::Adopt(
      static_cast<QORCartesianPoint*>(QORCartesianPointHRX::CreateItself()));
  EXPECT_EQ(origin->GetPoint(), QORMathPoint());
}
