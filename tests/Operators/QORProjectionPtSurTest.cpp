// Projection of a point onto a surface: the feet of the perpendiculars in order of distance, the
// walk over them with its points on the surface, a foot outside the piece, and the refusals.
#include "QORProjectionPtSur.h"
#include "QORCartesianPoint.h"
#include "QORCylinder.h"
#include "QORMathAxis.h"
#include "QORMathDirection.h"
#include "QORMathPlane.h"
#include "QORNear.h"
#include "QOROperatorTestSupport.h"
#include "QORPlane.h"
#include "QORPointOnSurface.h"

#include <cmath>

namespace {
using QORProjectionPtSurTest = QOROperatorTest;
constexpr double kTight = 1e-9;

struct Projection {
  QORProjectionPtSur* op;
  ~Projection() {
    if (op)
      op->Remove();
  }
};

QORMathAxis StandardAxis() {
  return QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                     QORMathVector(0, 0, 1));
}
} // namespace

// On a plane the one foot is the orthogonal projection, its (u, v) the coordinates along the
// plane's directions; the walk reaches it after one step, makes its point once, then ends.
TEST_F(QORProjectionPtSurTest, Plane_OneFootWalkedAsAnIterator) {
  QORPlane* plane = Container()->CreatePlane(
      QORMathPlane(QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  ASSERT_NE(plane, nullptr);
  QORCartesianPoint* point = Container()->CreateCartesianPoint(4, 7, 10);
  QORSoftwareConfiguration* configuration = NewConfiguration();
  Projection projection{QORCreateProjection(Container(), configuration, point, plane, nullptr)};
  configuration->Release();
  ASSERT_NE(projection.op, nullptr);
  ASSERT_EQ(projection.op->Run(), QORRunOk);
  ASSERT_EQ(projection.op->GetNumberOfSolutions(), 1);
  EXPECT_NEAR(projection.op->GetDistance(1), 7.0, kTight);
  EXPECT_NEAR(projection.op->GetParam(1).GetParamU(), 3.0, kTight);
  EXPECT_NEAR(projection.op->GetParam(1).GetParamV(), 5.0, kTight);

  EXPECT_EQ(projection.op->GetPointOnSurface(), nullptr) << "the walk starts before the first";
  EXPECT_EQ(projection.op->BeginningSolution(), 1);
  EXPECT_EQ(projection.op->NextSolution(), 1);
  const int roots = Container()->GetRootCount();
  QORPointOnSurface* foot = projection.op->GetPointOnSurface();
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(projection.op->GetPointOnSurface(), foot) << "made once";
  EXPECT_EQ(Container()->GetRootCount(), roots + 1);
  EXPECT_NEAR(foot->GetSurParam().GetParamU(), 3.0, kTight);
  EXPECT_NEAR(foot->GetSurParam().GetParamV(), 5.0, kTight);
  EXPECT_TRUE(Near(foot->GetPoint(), QORMathPoint(4, 7, 3), kTight));
  EXPECT_EQ(projection.op->NextSolution(), 0);
  EXPECT_EQ(projection.op->GetPointOnSurface(), nullptr);
  EXPECT_EQ(projection.op->NextSolution(), 0) << "the walk stays at its end";
  EXPECT_TRUE(std::isnan(projection.op->GetDistance(2)));
}

// Outside a cylinder of radius 2 the near and the far feet are both solutions, nearest first;
// a piece that holds neither foot gives no solution.
TEST_F(QORProjectionPtSurTest, Cylinder_FeetByDistanceAndWithinThePieceOnly) {
  QORCylinder* whole = Container()->CreateCylinder(StandardAxis(), 2.0, 0.0, 10.0, 0.0, 2 * M_PI);
  ASSERT_NE(whole, nullptr);
  QORCartesianPoint* point = Container()->CreateCartesianPoint(0, 3, 5);
  Projection projection{QORCreateProjection(Container(), nullptr, point, whole, nullptr)};
  ASSERT_EQ(projection.op->Run(), QORRunOk);
  ASSERT_EQ(projection.op->GetNumberOfSolutions(), 2);
  EXPECT_NEAR(projection.op->GetDistance(1), 1.0, 1e-7);
  EXPECT_NEAR(projection.op->GetDistance(2), 5.0, 1e-7);
  EXPECT_TRUE(Near(projection.op->GetPointCoordinates(1), QORMathPoint(0, 2, 5), 1e-7));
  EXPECT_NEAR(projection.op->GetParam(1).GetParamU(), M_PI, 1e-6) << "u = 2 x (pi / 2)";
  EXPECT_NEAR(projection.op->GetParam(1).GetParamV(), 5.0, 1e-7);

  QORCylinder* sector = Container()->CreateCylinder(StandardAxis(), 2.0, 0.0, 10.0, 0.0, M_PI / 4);
  QORCartesianPoint* below = Container()->CreateCartesianPoint(0, -3, 5);
  Projection none{QORCreateProjection(Container(), nullptr, below, sector, nullptr)};
  EXPECT_EQ(none.op->Run(), QORRunNoSolution);
  EXPECT_EQ(none.op->GetNumberOfSolutions(), 0);
  EXPECT_EQ(none.op->NextSolution(), 0);
  EXPECT_EQ(none.op->GetPointOnSurface(), nullptr);
}

TEST_F(QORProjectionPtSurTest, BadInput_NoOperator) {
  QORPlane* plane = Container()->CreatePlane(QORMathPlane());
  QORCartesianPoint* point = Container()->CreateCartesianPoint(1, 1, 1);
  const QORMathDirection* none = nullptr;
  QORSurface* noSurface = nullptr;
  EXPECT_EQ(QORCreateProjection(nullptr, nullptr, point, plane, none), nullptr);
  EXPECT_EQ(QORCreateProjection(Container(), nullptr, nullptr, plane, none), nullptr);
  EXPECT_EQ(QORCreateProjection(Container(), nullptr, point, noSurface, none), nullptr);
  const QORMathDirection along(0, 0, 1);
  EXPECT_EQ(QORCreateProjection(Container(), nullptr, point, plane, &along), nullptr)
      << "only the normal projection";
}
