// Clouds: the cells of a cloud body (clouds, polygons, scans) and plain clouds of points.
#include "QORCldBody.h"
#include "QORCldCloud.h"
#include "QORCldPolygon.h"
#include "QORCldScan.h"
#include "QORCloudOfPoints.h"
#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORMathBox.h"
#include "QORTopologyKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// GoogleTest calls TearDown after the test body has returned, so factories declared in the body
// are already destroyed, with the objects they own, when the balance is checked. A factory kept as
// a member here would still hold its objects at that moment.
class QORCloudTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// The four arrays run in parallel: index c must pick the same kind of cell in each, so a new kind
// needs an entry in all of them and a larger loop bound.
TEST_F(QORCloudTest, Cells_NumberTheirPointsFromOne) {
  QORGeoFactory factory;
  QORCldCell* cells[] = {factory.CreateCldCloud(), factory.CreateCldPolygon(),
                         factory.CreateCldScan()};
  const char* leaves[] = {"QORCldCloudHRX", "QORCldPolygonHRX", "QORCldScanHRX"};
  const unsigned int types[] = {QORCldTypeCloud, QORCldTypePolygon, QORCldTypeScan};
  const int kinds[] = {QORKindCldCloud, QORKindCldPolygon, QORKindCldScan};
  for (int c = 0; c < 3; ++c) {
    QORCldCell* cell = cells[c];
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->IsA(), leaves[c]);
    EXPECT_TRUE(cell->IsAKindOf("QORCldUniCell"));
    EXPECT_EQ(cell->GetKindCode(), kinds[c]);
    EXPECT_EQ(cell->GetCellType(), types[c]);
    // IsCellType accepts the general cell type as well as the exact one, so it is wider than a
    // comparison with GetCellType.
    EXPECT_TRUE(cell->IsCellType(QORCldTypeCell));
    EXPECT_TRUE(cell->IsCellType(types[c]));
    EXPECT_FALSE(cell->IsCellType(QORCldTypeSetOfScans));
    EXPECT_EQ(cell->GetNumberOfPoints(1), 0);
    QORMathBox box;
    EXPECT_FALSE(cell->GetBoundingBox(box));

    // AddPoint answers the number of the point it stored. Numbers start at 1, which leaves 0 free
    // to mean a refusal, as for the two non-finite points below.
    EXPECT_EQ(cell->AddPoint(QORMathPoint(1, 2, 3)), 1);
    EXPECT_EQ(cell->AddPoint(QORMathPoint(-4, 5, 6)), 2);
    EXPECT_EQ(cell->AddPoint(QORMathPoint(kNaN, 0, 0)), 0) << "a NaN point is refused";
    EXPECT_EQ(cell->AddPoint(QORMathPoint(0, kInf, 0)), 0);
    // Four calls stored two points: a refused point takes no number and leaves no gap.
    EXPECT_EQ(cell->GetNumberOfPoints(1), 2);
    EXPECT_EQ(cell->GetPointIndex(1), 1);
    EXPECT_EQ(cell->GetPointIndex(2), 2);
    EXPECT_EQ(cell->GetPointIndex(0), 0);
    EXPECT_EQ(cell->GetPointIndex(3), 0);
    QORMathPoint point;
    ASSERT_TRUE(cell->GetPoint(2, point));
    EXPECT_EQ(point, QORMathPoint(-4, 5, 6));
    double xyz[3] = {0, 0, 0};
    ASSERT_TRUE(cell->GetPointCoord(1, xyz));
    EXPECT_EQ(xyz[0], 1.0);
    EXPECT_EQ(xyz[2], 3.0);
    EXPECT_FALSE(cell->GetPoint(3, point));
    EXPECT_FALSE(cell->GetPointCoord(1, nullptr));
    ASSERT_TRUE(cell->GetBoundingBox(box));
    // The points (1, 2, 3) and (-4, 5, 6) span x from -4 to 1, hence the width of 5. The tested
    // corner is neither point: it joins the x of the second with the y and z of the first.
    EXPECT_TRUE(box.IsContaining(QORMathPoint(-4, 2, 3)));
    EXPECT_DOUBLE_EQ(box.GetDX(), 5.0);
  }
}

TEST_F(QORCloudTest, Polygon_KeepsItsSmoothVerticesSorted) {
  QORGeoFactory factory;
  QORCldPolygon* polygon = factory.CreateCldPolygon();
  // Point number n is made with i = n - 1, so number 4 is (3, 9, 0).
  for (int i = 0; i < 5; ++i)
    polygon->AddPoint(QORMathPoint(i, i * i, 0));
  EXPECT_TRUE(polygon->SetSmoothVertex(4));
  EXPECT_TRUE(polygon->SetSmoothVertex(2));
  EXPECT_TRUE(polygon->SetSmoothVertex(4)) << "marking twice keeps one entry";
  EXPECT_FALSE(polygon->SetSmoothVertex(6));
  EXPECT_FALSE(polygon->SetSmoothVertex(0));
  EXPECT_EQ(polygon->GetNumberOfSmoothVertices(), 2);
  EXPECT_EQ(polygon->GetSmoothVertices(), (std::vector<int>{2, 4}));
  EXPECT_TRUE(polygon->IsSmoothVertex(2));
  EXPECT_FALSE(polygon->IsSmoothVertex(3));
  EXPECT_TRUE(polygon->SetSmoothVertex(2, false));
  EXPECT_EQ(polygon->GetSmoothVertices(), (std::vector<int>{4}));
  QORMathPoint vertex;
  // An entry of the smooth list is a point number counted from one and can go straight into
  // GetPoint.
  ASSERT_TRUE(polygon->GetPoint(polygon->GetSmoothVertices()[0], vertex));
  EXPECT_EQ(vertex, QORMathPoint(3, 9, 0));
  EXPECT_TRUE(factory.Remove(polygon));
}

TEST_F(QORCloudTest, Body_HoldsItsCellsAndSelectsThemByType) {
  QORGeoFactory factory;
  QORCldBody* body = factory.CreateCldBody();
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->IsA(), "QORCldBodyHRX");
  EXPECT_EQ(body->GetKindCode(), QORKindCldBody);
  QORCldCloud* cloud = factory.CreateCldCloud();
  QORCldPolygon* polygon = factory.CreateCldPolygon();
  QORCldScan* scan = factory.CreateCldScan();
  cloud->AddPoint(QORMathPoint(0, 0, 0));
  polygon->AddPoint(QORMathPoint(10, 10, 10));
  EXPECT_TRUE(body->AddCell(cloud));
  EXPECT_TRUE(body->AddCell(polygon));
  EXPECT_TRUE(body->AddCell(scan));
  EXPECT_FALSE(body->AddCell(cloud)) << "a cell held already";
  EXPECT_FALSE(body->AddCell(nullptr));
  QORGeoFactory other;
  EXPECT_FALSE(body->AddCell(other.CreateCldCloud())) << "a cell of another container";
  EXPECT_FALSE(body->IsComplete());
  EXPECT_EQ(body->Complete(), 3);
  EXPECT_TRUE(body->IsComplete());

  QORListPtrQORCldCell cells;
  // The list is numbered from one in the order of AddCell. A later query replaces its content:
  // after the next one cells[1] is the polygon, no longer the cloud.
  EXPECT_EQ(body->GetCells(QORCldTypeCell, 0, cells), 3);
  EXPECT_EQ(cells[1], cloud);
  EXPECT_EQ(cells[3], scan);
  EXPECT_EQ(body->GetCells(QORCldTypePolygon, 0, cells), 1);
  EXPECT_EQ(cells[1], polygon);
  EXPECT_EQ(body->GetCells(QORCldTypeSetOfScans, 0, cells), 0);
  QORMathBox box;
  ASSERT_TRUE(body->GetBoundingBox(box));
  // The scan has no points and adds nothing to the box, which runs from (0, 0, 0) to (10, 10, 10):
  // the diagonal is sqrt(3 * 100).
  EXPECT_DOUBLE_EQ(box.GetDiagonalLength(), std::sqrt(300.0));
  std::vector<QORIHRXObject*> used;
  body->CollectUsedObjects(used);
  EXPECT_EQ(used.size(), 3u);

  // The cells are roots: removing one from the container leaves the body's reference.
  QORCldScan_var held(scan);
  EXPECT_TRUE(factory.Remove(scan));
  EXPECT_EQ(body->GetNumberOfCells(), 3);
  // Once the body gives up its reference the handle still keeps the scan alive, so the second call
  // gets a valid pointer.
  EXPECT_TRUE(body->RemoveCell(scan));
  EXPECT_FALSE(body->RemoveCell(scan));
  EXPECT_FALSE(body->IsComplete());
  EXPECT_EQ(body->GetNumberOfCells(), 2);
  factory.SetPersistent(body);
  EXPECT_TRUE(cloud->IsPersistent()) << "a kept body keeps its cells";
}

// Unlike the cells of a body, this cloud numbers from 0, so its refusal value is -1. With three
// points the valid range is 0 to 2, and the next point added gets 3.
TEST_F(QORCloudTest, CloudOfPoints_NumbersItsPointsFromZero) {
  QORGeoFactory factory;
  const QORMathPoint points[] = {QORMathPoint(1, 0, 0), QORMathPoint(0, 2, 0),
                                 QORMathPoint(0, 0, 3)};
  QORCloudOfPoints* cloud = factory.CreateCloudOfPoints(points, 3);
  ASSERT_NE(cloud, nullptr);
  EXPECT_STREQ(cloud->IsA(), "QORCloudOfPointsHRX");
  EXPECT_EQ(cloud->GetKindCode(), QORKindCloudOfPoints);
  EXPECT_EQ(cloud->GetNumberOfPoints(), 3);
  QORMathPoint point;
  ASSERT_TRUE(cloud->GetPoint(0, point));
  EXPECT_EQ(point, points[0]);
  double xyz[3];
  ASSERT_TRUE(cloud->GetPointCoord(2, xyz));
  EXPECT_EQ(xyz[2], 3.0);
  EXPECT_FALSE(cloud->GetPoint(3, point));
  EXPECT_FALSE(cloud->GetPoint(-1, point));
  EXPECT_EQ(cloud->AddPoint(QORMathPoint(4, 4, 4)), 3);
  EXPECT_EQ(cloud->AddPoint(QORMathPoint(kNaN, 4, 4)), -1);
  EXPECT_EQ(cloud->GetNumberOfPoints(), 4);

  EXPECT_EQ(factory.CreateCloudOfPoints()->GetNumberOfPoints(), 0);
  // A null array gives an empty cloud whatever the count says, while a negative count with a real
  // array is refused below.
  EXPECT_EQ(factory.CreateCloudOfPoints(nullptr, 5)->GetNumberOfPoints(), 0);
  const QORMathPoint bad[] = {QORMathPoint(0, 0, 0), QORMathPoint(0, kNaN, 0)};
  // The count is taken after the clouds above were made, so the comparison sees just the two
  // refused calls.
  const int roots = factory.GetRootCount();
  EXPECT_EQ(factory.CreateCloudOfPoints(bad, 2), nullptr);
  EXPECT_EQ(factory.CreateCloudOfPoints(points, -1), nullptr);
  EXPECT_EQ(factory.GetRootCount(), roots) << "a refused cloud is not left in the container";
}
