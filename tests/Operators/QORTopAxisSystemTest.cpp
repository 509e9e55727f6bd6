// The axis-system body operator: its body, its refusals and its one-call form.
#include "QORTopAxisSystem.h"

#include "QORBody.h"
#include "QORDomain.h"
#include "QOREdge.h"
#include "QOROperatorTestSupport.h"
#include "QORVertex.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class QORTopAxisSystemTest : public QOROperatorTest {};

// Three wire domains of one edge each, from the shared origin along each direction as given.
TEST_F(QORTopAxisSystemTest, Run_MakesOneEdgePerDirectionFromTheOrigin) {
  const QORMathAxis axis(QORMathPoint(1, 2, 3), QORMathVector(0, 2, 0), QORMathVector(-1, 0, 0),
                         QORMathVector(0, 0, 1));
  QORTopAxisSystem* op = QORCreateTopAxisSystem(Container(), nullptr, nullptr, axis);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->GetRunCode(), QORRunNotRun);
  ASSERT_EQ(op->Run(), QORRunOk);
  QORBody* body = op->GetResult();
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->GetName(), "AxisSystem");
  EXPECT_EQ(body->GetDimension(), 1);
  ASSERT_EQ(body->GetNumberOfDomains(), 3);
  QORListPtrQORCell vertices;
  EXPECT_EQ(body->GetCells(0, vertices), 4);
  const QORMathVector expected[3] = {axis.GetFirstDirection(), axis.GetSecondDirection(),
                                     axis.GetThirdDirection()};
  for (int i = 1; i <= 3; ++i) {
    auto* edge = dynamic_cast<QOREdge*>(body->GetDomain(i)->GetCell(1));
    ASSERT_NE(edge, nullptr);
    QORMathPoint start, end;
    ASSERT_TRUE(edge->GetStartVertex()->GetPoint(start));
    ASSERT_TRUE(edge->GetEndVertex()->GetPoint(end));
    EXPECT_EQ(start.GetX(), 1.0);
    EXPECT_EQ(start.GetY(), 2.0);
    EXPECT_EQ(start.GetZ(), 3.0);
    EXPECT_NEAR(end.GetX() - start.GetX(), expected[i - 1].GetX(), 1e-12) << i;
    EXPECT_NEAR(end.GetY() - start.GetY(), expected[i - 1].GetY(), 1e-12) << i;
    EXPECT_NEAR(end.GetZ() - start.GetZ(), expected[i - 1].GetZ(), 1e-12) << i;
  }
  op->Remove();
  EXPECT_EQ(Container()->GetRootCount(), 1) << "the container keeps the body";
}

// Frames that are no axis system are refused, with no body made; the one-call form answers null
// for them and for a null container.
TEST_F(QORTopAxisSystemTest, Run_RefusesDegenerateFrames) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const QORMathVector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const QORMathAxis refused[] = {
      QORMathAxis(QORMathPoint(nan, 0, 0), x, y, z),
      QORMathAxis(QORMathPoint(inf, 0, 0), x, y, z),
      QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(0, nan, 0), y, z),
      QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 0), y, z),
      QORMathAxis(QORMathPoint(0, 0, 0), x, QORMathVector(0, 0.0001, 0), z), // below resolution
      QORMathAxis(QORMathPoint(0, 0, 0), x, y, QORMathVector(1, 1, 0)),      // coplanar
      QORMathAxis(QORMathPoint(0, 0, 0), x, x, z),                           // parallel
  };
  for (const QORMathAxis& axis : refused) {
    QORTopAxisSystem* op = QORCreateTopAxisSystem(Container(), nullptr, nullptr, axis);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Run(), QORRunInvalidInput);
    EXPECT_EQ(op->GetResult(), nullptr);
    op->Remove();
    EXPECT_EQ(QORCreateCoordSystemBody(Container(), axis), nullptr);
  }
  EXPECT_EQ(Container()->GetRootCount(), 0);
  EXPECT_EQ(QORCreateTopAxisSystem(nullptr, nullptr, nullptr, QORMathAxis()), nullptr);
  EXPECT_EQ(QORCreateCoordSystemBody(nullptr, QORMathAxis()), nullptr);
}

// The one-call form leaves the body in the container; a left-handed frame is kept as it is.
TEST_F(QORTopAxisSystemTest, CreateCoordSystemBody_KeepsLeftHandedFrames) {
  const QORMathAxis left(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 0, 1),
                         QORMathVector(0, 1, 0));
  ASSERT_FALSE(left.IsDirect());
  QORBody* body = QORCreateCoordSystemBody(Container(), left);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetNumberOfDomains(), 3);
  EXPECT_EQ(Container()->GetRootCount(), 1);
}

} // namespace
