// A (u, v) segment laid over a grid of patches: one p-line per patch crossed, in order, sharing
// their ends, with the grid's closure and what lies beyond the grid.
#include "QORPLineOnMultiSurface.h"
#include "QORError.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMultiSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORCylinder.h"
#include "QORSurParam.h"

#include <cmath>
#include <vector>

namespace {

struct Expected {
  int patch; // position in the grid's list, from 0
  double ua, va, ub, vb;
};

class QORPLineOnMultiSurfaceTest : public QOROperatorTest {
protected:
  // The 2 x 2 grid of the plane z = 0 over [0, 2]^2 cut at u = 1 and v = 1, u-major.
  QORMultiSurface* PlaneGrid() {
    QORListPtrQORSurface patches;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        QORPlane* plane = Container()->CreatePlane(QORMathPlane(QORMathPoint(0, 0, 0),
                                                                QORMathVector(1, 0, 0),
                                                                QORMathVector(0, 1, 0)));
        plane->SetLimits(QORSurLimits(i, j, i + 1, j + 1));
        patches.Append(plane);
      }
    return new QORMultiSurface(2, 2, patches);
  }
  void Check(QORMultiSurface* grid, const QORMathPoint2D& start, const QORMathPoint2D& end,
             const std::vector<Expected>& expected, const char* name) {
    std::unique_ptr<QORPLineOnMultiSurface> op(
        QORPGMCreatePLineOnMultiSurface(Container(), nullptr, grid, start, end));
    ASSERT_TRUE(op) << name;
    ASSERT_EQ(op->Run(), QORRunOk) << name;
    QORListPtrQORPCurve plines;
    op->GetResult(plines);
    ASSERT_EQ(plines.Size(), static_cast<int>(expected.size())) << name;
    for (int k = 0; k < plines.Size(); ++k) {
      auto* pline = dynamic_cast<QORPLine*>(plines[k + 1]);
      ASSERT_NE(pline, nullptr) << name;
      const Expected& e = expected[static_cast<std::size_t>(k)];
      const int nbV = grid->GetNbV();
      EXPECT_EQ(pline->GetSupport(), grid->GetPatch(e.patch / nbV + 1, e.patch % nbV + 1))
          << name << " piece " << k;
      QORSurParam a, b;
      pline->GetPoints(a, b);
      EXPECT_NEAR(a.GetParamU(), e.ua, 1e-12) << name << k;
      EXPECT_NEAR(a.GetParamV(), e.va, 1e-12) << name << k;
      EXPECT_NEAR(b.GetParamU(), e.ub, 1e-12) << name << k;
      EXPECT_NEAR(b.GetParamV(), e.vb, 1e-12) << name << k;
      if (k > 0) {
        QORSurParam pa, pb;
        dynamic_cast<QORPLine*>(plines[k])->GetPoints(pa, pb);
        // A p-line keeps its origin, direction and length: its end is recomputed.
        // Across the end of a grid closed along u the two sides are a turn apart.
        const double width = grid->GetPatchLimits(grid->GetNbU(), 1).GetHighU() -
                             grid->GetPatchLimits(1, 1).GetLowU();
        const double gap = pb.GetParamU() - a.GetParamU();
        EXPECT_NEAR(grid->IsClosedU() ? std::remainder(gap, width) : gap, 0.0, 1e-14)
            << name << " shared end";
        EXPECT_NEAR(pb.GetParamV(), a.GetParamV(), 1e-14) << name << " shared end";
      }
    }
  }
};

} // namespace

TEST_F(QORPLineOnMultiSurfaceTest, Segment_OneLinePerPatchCrossed) {
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(PlaneGrid());
  // The diagonal crosses u = 1 at v = 0.8, then v = 1 at u = 0.2 + 1.6 x 0.9 / 1.4.
  const double u = 0.2 + 1.6 * (0.9 / 1.4);
  Check(grid, {0.2, 0.1}, {1.8, 1.5},
        {{0, 0.2, 0.1, 1.0, 0.8}, {2, 1.0, 0.8, u, 1.0}, {3, u, 1.0, 1.8, 1.5}}, "diagonal");
  Check(grid, {1.8, 1.5}, {0.2, 0.1},
        {{3, 1.8, 1.5, u, 1.0}, {2, u, 1.0, 1.0, 0.8}, {0, 1.0, 0.8, 0.2, 0.1}}, "backwards");
  Check(grid, {0.5, 0.5}, {0.5, 0.9}, {{0, 0.5, 0.5, 0.5, 0.9}}, "inside one patch");
  // Beyond the grid, a piece stays on the nearest boundary patch.
  Check(grid, {-0.5, 0.5}, {0.5, 0.5}, {{0, -0.5, 0.5, 0.5, 0.5}}, "starting before the grid");
  Check(grid, {1.5, 1.5}, {2.5, 1.5}, {{3, 1.5, 1.5, 2.5, 1.5}}, "ending after it");
  // Closed along u (width 2): what passes the end comes back at the start.
  grid->SetClosedU(true);
  Check(grid, {1.5, 1.5}, {2.5, 1.5}, {{3, 1.5, 1.5, 2.0, 1.5}, {1, 0.0, 1.5, 0.5, 1.5}},
        "closed along u");
}

TEST_F(QORPLineOnMultiSurfaceTest, Cylinder_TheRimOfAFullTurnOnTwoHalves) {
  // The halves of a cylinder of radius 2 (u = 2 x angle): [0, 2 pi] and [2 pi, 4 pi] x [0, 3].
  QORListPtrQORSurface halves;
  for (int h = 0; h < 2; ++h)
    halves.Append(Container()->CreateCylinder(QORMathAxis(), 2.0, 0.0, 3.0, h * M_PI,
                                              (h + 1) * M_PI));
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(new QORMultiSurface(2, 1, halves));
  Check(grid, {0, 0}, {4 * M_PI, 0},
        {{0, 0, 0, 2 * M_PI, 0}, {1, 2 * M_PI, 0, 4 * M_PI, 0}}, "rim");
}

TEST_F(QORPLineOnMultiSurfaceTest, Points_AreRelativeToTheFirstPatchsLowCorner) {
  QORListPtrQORSurface patches;
  for (int i = 0; i < 2; ++i) {
    QORPlane* plane = Container()->CreatePlane(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
    plane->SetLimits(QORSurLimits(10 + i, 20, 11 + i, 21));
    patches.Append(plane);
  }
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(new QORMultiSurface(2, 1, patches));
  Check(grid, {0.5, 0.5}, {1.5, 0.5}, {{0, 10.5, 20.5, 11, 20.5}, {1, 11, 20.5, 11.5, 20.5}},
        "shifted grid");
}

TEST_F(QORPLineOnMultiSurfaceTest, InvalidInput_RaisesAndShortPiecesAreNotMade) {
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(PlaneGrid());
  QORMultiSurface_var empty = QORMultiSurface_var::Adopt(new QORMultiSurface());
  auto raises = [&](QORGeoFactory* container, QORMultiSurface* g, QORMathPoint2D a) {
    try {
      delete QORPGMCreatePLineOnMultiSurface(container, nullptr, g, a, {1, 1});
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      return error->GetMsgId() == 131300u;
    }
    return false;
  };
  EXPECT_TRUE(raises(Container(), empty, {0, 0}));
  EXPECT_TRUE(raises(Container(), nullptr, {0, 0}));
  EXPECT_TRUE(raises(nullptr, grid, {0, 0}));
  EXPECT_TRUE(raises(Container(), grid, {NAN, 0}));
  EXPECT_FALSE(raises(Container(), grid, {0, 0}));
  // A segment shorter than the resolution gives no p-line.
  std::unique_ptr<QORPLineOnMultiSurface> dot(
      QORPGMCreatePLineOnMultiSurface(Container(), nullptr, grid, {0.5, 0.5}, {0.5, 0.5001}));
  EXPECT_EQ(dot->Run(), QORRunNoSolution);
  EXPECT_EQ(dot->GetNumberOfResults(), 0);
}
