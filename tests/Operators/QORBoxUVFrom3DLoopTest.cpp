// The (u, v) box a loop of curves covers on a NURBS surface.
#include "QORBoxUVFrom3DLoop.h"
#include "QORFreeFormReferences.h"
#include "QORFrFNurbsBipar.h"
#include "QORNurbsSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPLine.h"
#include "QORSurParam.h"

#include <memory>

using namespace QORFreeFormReferences;

class QORBoxUVFrom3DLoopTest : public QOROperatorTest {};

TEST_F(QORBoxUVFrom3DLoopTest, Box_OfTheBoundaryOfARectangleOnTheSurface) {
  std::unique_ptr<QORFrFNurbsBipar> s2 = S2().Make();
  ASSERT_TRUE(s2);
  QORNurbsSurface* surface = s2->CreateNurbsSurface(Container());
  ASSERT_NE(surface, nullptr);
  // The boundary of [0.5, 1.5] x [0.25, 0.75] as curves lying on the surface.
  const QORSurParam corners[4] = {{0.5, 0.25}, {1.5, 0.25}, {1.5, 0.75}, {0.5, 0.75}};
  QORSoftwareConfiguration* configuration = NewConfiguration();
  std::unique_ptr<QORBoxUVFrom3DLoop> op(
      QORCreateBoxUVFrom3DLoop(Container(), configuration, s2.get()));
  // The test drops its own reference at once, before the operator runs.
  configuration->Release();
  ASSERT_TRUE(op);
  // A run without curves is refused but leaves the operator usable: the same one succeeds below
  // once it has its sides.
  EXPECT_EQ(op->Run(), QORRunInvalidInput) << "no curve";
  for (int k = 0; k < 4; ++k) {
    // The modulo closes the loop: for k = 3 the side runs from (0.5, 0.75) back to corner 0 at
    // (0.5, 0.25).
    QORPLine* side = Container()->CreatePLine(corners[k], corners[(k + 1) % 4], surface);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(op->AddCurve(side, side->GetLimits()));
  }
  // A refused curve does not spoil those already added, as the run below still succeeds.
  EXPECT_FALSE(op->AddCurve(nullptr, QORCrvLimits(0, 1)));
  op->SetTolerance(10 * Container()->GetResolution());
  ASSERT_EQ(op->Run(), QORRunOk);
  double uMin, vMin, uMax, vMax;
  op->GetBoxUV(uMin, vMin, uMax, vMax);
  // The expected box is the smallest and largest u and v among the four corners, since the sides
  // are straight in (u, v).
  EXPECT_NEAR(uMin, 0.5, 1e-6);
  EXPECT_NEAR(vMin, 0.25, 1e-6);
  EXPECT_NEAR(uMax, 1.5, 1e-6);
  EXPECT_NEAR(vMax, 0.75, 1e-6);
  EXPECT_EQ(QORCreateBoxUVFrom3DLoop(Container(), nullptr, nullptr), nullptr);
  EXPECT_EQ(QORCreateBoxUVFrom3DLoop(nullptr, nullptr, s2.get()), nullptr);
}
