// The lay-down end to end: the boundary of a cylinder sector laid down by the curve tools on a
// grid of patches, the p-curves turned by hand into M2 objects the way the face, loop and edge
// importers will, and transferred by the real M2 engine into one valid face.
#include "QORPartCurveTools.h"

#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORLine.h"
#include "QORM2EngineTestSupport.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORPCurve.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace paxdrel_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

class QORPartCurveToolsLayDownFaceTest : public QORM2EngineTest {
protected:
  QORPartCurveToolsLayDownFaceTest() : _document(MakeDocument()) {
    _document->SetContainer(Container());
  }
  void TearDown() override {
    for (QORListPtrQORPCurve* list : _lists)
      delete list;
    _lists.clear();
    QORPartCurveTools::DeleteInstance();
    _document.Reset();
    QORM2EngineTest::TearDown();
  }

  QORTestDocument_var _document;
  std::vector<QORListPtrQORPCurve*> _lists;
};

} // namespace

TEST_F(QORPartCurveToolsLayDownFaceTest, CylinderSector_LaidOnTwoByTwoPatchesBecomesOneFace) {
  // The sector r = 10, angle [0, pi/2], height [0, 20] as 2 x 2 cylinder patches cut at the angle
  // pi/4 and the height 10, in the grid order (patch (iU, iV) at iU nbV + iV + 1).
  const double r = 10.0;
  const QORMathAxis axis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                         QORMathVector(0, 0, 1));
  QORListPtrQORSurface patches;
  std::vector<QORSurface*> grid;
  for (int iU = 0; iU < 2; ++iU)
    for (int iV = 0; iV < 2; ++iV) {
      QORCylinder* patch = Container()->CreateCylinder(axis, r, iV * 10.0, (iV + 1) * 10.0,
                                                       iU * kPi / 4, (iU + 1) * kPi / 4);
      ASSERT_NE(patch, nullptr);
      patches.Append(patch);
      grid.push_back(patch);
    }

  // Its boundary as the loop runs on the surface: the bottom arc, the line up at pi/2, the top
  // arc back, the line down at angle 0.
  const QORMathPlane bottom(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  const QORMathPlane top(QORMathPoint(0, 0, 20), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORListPtrQORCurve boundary;
  boundary.Append(Container()->CreateCircle(r, bottom, 0.0, kPi / 2));
  boundary.Append(Container()->CreateLine(QORMathPoint(0, r, 0), QORMathPoint(0, r, 20)));
  boundary.Append(Container()->CreateCircle(r, top, kPi / 2, 0.0));
  boundary.Append(Container()->CreateLine(QORMathPoint(r, 0, 20), QORMathPoint(r, 0, 0)));
  for (int i = 1; i <= boundary.Size(); ++i)
    ASSERT_NE(boundary[i], nullptr) << "curve " << i;

  RecordingSink sink(QORPartMessageLevel::kErrors);
  _lists.assign(4, nullptr);
  int nbPCurves = -1, flag = -1, curveIndex = -7, surfaceIndex = -7;
  double largest = -7.0;
  ASSERT_EQ(QORPartCurveTools::GetInstance()->Posage(&patches, &boundary, _lists.data(), 2, 2,
                                                     &nbPCurves, &flag, _document.Ptr(), &largest,
                                                     &curveIndex, &surfaceIndex),
            1);
  EXPECT_EQ(nbPCurves, 8);
  EXPECT_EQ(flag, 0);
  EXPECT_LE(largest, Container()->GetResolution());
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(_lists[i], nullptr);
    EXPECT_EQ(_lists[i]->Size(), 2) << "each boundary curve crosses one patch border";
  }

  // One M2 face on the grid, one loop of four M2 edges, each edge's p-curve the pieces laid.
  auto* face = new QORDXM2Face(nullptr, Engine(), 1);
  face->SetSurface(Surface(grid, 2, 2), 1);
  auto* loop = new QORDXM2Loop(nullptr, Engine(), face, 0);
  for (int i = 0; i < 4; ++i) {
    auto* edge = new QORDXM2Edge(Engine(), 10 + i);
    edge->AddPCurve(new QORDXM2PCurve(_lists[i], Engine(), 0), 1);
    loop->AddEdge(edge, 1);
  }
  face->AddLoop(loop);

  QORBody* body = Engine()->Transfer(face);
  ASSERT_NE(body, nullptr);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 100.0 * kPi, 1e-3);
  EXPECT_TRUE(Failures().empty());
  EXPECT_EQ(CellsOf(face), 1);
}
