// Projection of a point onto a curve: the foot of the perpendicular, an end next to the point at
// the default and at a smaller tolerance, a p-curve projected in 3D, and the refusals.
#include "QORProjectionPtCrv.h"
#include "QORCartesianPoint.h"
#include "QORCylinder.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORNear.h"
#include "QOROperatorTestSupport.h"
#include "QORPLine.h"

#include <cmath>

namespace {
using QORProjectionPtCrvTest = QOROperatorTest;
// Projects points onto a line and onto a p-curve and checks the solutions against distances and
// parameters worked out by hand. Each test has the container make the geometry, creates the
// operator, calls Run and then reads solutions by a number that starts at 1. The tolerance can be
// changed between runs of one operator, and the next Run replaces the earlier solutions.
constexpr double kTight = 1e-9;

// Calls Remove on the operator at scope exit, even when an ASSERT returns early; op is null when
// creation was refused. Do not copy it, since both copies would remove the same operator.
struct Projection {
  QORProjectionPtCrv* op;
  ~Projection() {
    if (op)
      op->Remove();
  }
};
} // namespace

TEST_F(QORProjectionPtCrvTest, Line_TheFootOfThePerpendicularAndTheEndsNextToThePoint) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QORCartesianPoint* off = Container()->CreateCartesianPoint(5, 0.3, 0);
  QORSoftwareConfiguration* configuration = NewConfiguration();
  Projection projection{QORCreateProjection(Container(), configuration, off, line, nullptr)};
  // The test gives up its own reference before Run, so the run must not rely on the caller keeping
  // the configuration.
  configuration->Release();
  ASSERT_NE(projection.op, nullptr);
  EXPECT_DOUBLE_EQ(projection.op->GetTolerance(), Container()->GetResolution());
  ASSERT_EQ(projection.op->Run(), QORRunOk);
  ASSERT_EQ(projection.op->GetNumberOfSolutions(), 1) << "the ends are 5 away";
  EXPECT_NEAR(projection.op->GetDistance(1), 0.3, kTight);
  EXPECT_NEAR(projection.op->GetParam(1).GetParam(), 5.0, kTight);
  // Counted before the first GetPoint, so the check below shows that two calls add a single point
  // to the container.
  const int roots = Container()->GetRootCount();
  QORPoint* foot = projection.op->GetPoint(1);
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(projection.op->GetPoint(1), foot) << "made once";
  EXPECT_EQ(Container()->GetRootCount(), roots + 1);
  EXPECT_TRUE(Near(foot->GetPoint(), QORMathPoint(5, 0, 0), kTight));
  EXPECT_EQ(projection.op->GetPoint(2), nullptr);
  EXPECT_TRUE(std::isnan(projection.op->GetDistance(0)));

  // 0.0005 beyond the end: no perpendicular foot, the end within the default tolerance only.
  QORCartesianPoint* beyond = Container()->CreateCartesianPoint(10.0005, 0, 0);
  // The perpendicular would meet the line at 10.0005, past its end at 10. The end is 0.0005 away,
  // inside the default 0.001 but outside the 0.0001 set later.
  Projection atEnd{QORCreateProjection(Container(), nullptr, beyond, line, nullptr)};
  ASSERT_EQ(atEnd.op->Run(), QORRunOk);
  ASSERT_EQ(atEnd.op->GetNumberOfSolutions(), 1);
  EXPECT_NEAR(atEnd.op->GetParam(1).GetParam(), 10.0, kTight);
  EXPECT_NEAR(atEnd.op->GetDistance(1), 0.0005, kTight);
  atEnd.op->SetTolerance(0.0001);
  EXPECT_EQ(atEnd.op->Run(), QORRunNoSolution);
  EXPECT_EQ(atEnd.op->GetNumberOfSolutions(), 0);
}

TEST_F(QORProjectionPtCrvTest, PCurve_IsProjectedInSpaceOnItsSupport) {
  // An iso-v p-line of a cylinder of radius 2 is a circle arc at height 5 (u = 2 angle).
  QORMathAxis axis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                   QORMathVector(0, 0, 1));
  QORCylinder* cylinder = Container()->CreateCylinder(axis, 2.0, 0.0, 10.0, 0.0, M_PI);
  QORPLine* arc = Container()->CreatePLine(QORSurParam(0, 5), QORSurParam(2 * M_PI, 5), cylinder);
  ASSERT_NE(arc, nullptr);
  QORCartesianPoint* outside = Container()->CreateCartesianPoint(0, 3, 5);
  Projection projection{QORCreateProjection(Container(), nullptr, outside, arc, nullptr)};
  ASSERT_EQ(projection.op->Run(), QORRunOk);
  // The point lies at angle pi / 2, so the nearest foot is (0, 2, 5), at distance 3 - 2 = 1. The
  // count is left open above one.
  ASSERT_GE(projection.op->GetNumberOfSolutions(), 1);
  EXPECT_NEAR(projection.op->GetDistance(1), 1.0, 1e-7);
  EXPECT_NEAR(projection.op->GetParam(1).GetParam(), M_PI, 1e-6) << "u = 2 x (pi / 2)";
}

TEST_F(QORProjectionPtCrvTest, BadInput_NoOperatorOrInvalidInput) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QORCartesianPoint* point = Container()->CreateCartesianPoint(1, 1, 0);
  const QORMathDirection* none = nullptr;
  EXPECT_EQ(QORCreateProjection(nullptr, nullptr, point, line, none), nullptr);
  EXPECT_EQ(QORCreateProjection(Container(), nullptr, nullptr, line, none), nullptr);
  EXPECT_EQ(QORCreateProjection(Container(), nullptr, point, nullptr, none), nullptr);
  Projection projection{QORCreateProjection(Container(), nullptr, point, line, none)};
  // SetTolerance reports nothing; the bad value shows up only as the code of the next Run, which
  // leaves no solutions.
  for (double tolerance : {-1.0, std::nan("")}) {
    projection.op->SetTolerance(tolerance);
    EXPECT_EQ(projection.op->Run(), QORRunInvalidInput);
    EXPECT_EQ(projection.op->GetNumberOfSolutions(), 0);
  }
}
