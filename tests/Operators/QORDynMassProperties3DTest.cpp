// Mass properties of bodies and cells: exact measures of a unit cube, cells of each dimension,
// accuracies, moved inputs and failure roads.
#include "QORDynMassProperties3D.h"
#include "QORFace.h"
#include "QOROperatorTestSupport.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Pnt.hxx>

#include <cmath>

namespace {
// Tolerance for measures of straight and flat shapes, which leaves room for rounding only.
constexpr double kExact = 1e-12;
}

using QORMassProperties3DTest = QOROperatorTest;

TEST_F(QORMassProperties3DTest, UnitCube_ExactMeasures) {
  QORTopData* data = new QORTopData(NewConfiguration());
  // Released through the data, as no pointer to the new configuration was kept.
  data->GetSoftwareConfiguration()->Release();
  QORBody* cube = Body(QORMakeBoxShape());
  QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(data, cube);
  ASSERT_NE(properties, nullptr);
  EXPECT_EQ(properties->Run(), QORRunOk);
  EXPECT_NEAR(properties->GetVolume(), 1.0, kExact);
  EXPECT_NEAR(properties->GetArea(), 6.0, kExact);
  // Each of the 12 edges counts once, although two faces share it. Summed face by face the length
  // would be 24.
  EXPECT_NEAR(properties->GetLength(), 12.0, kExact);
  // The scalar measure is that of the highest dimension present, here the volume.
  EXPECT_NEAR(properties->GetScalarMeasure(), 1.0, kExact);
  EXPECT_EQ(properties->GetMeasureDimension(), 3);
  const QORMathPoint centre = properties->GetCenterOfGravity();
  EXPECT_NEAR(centre.GetX(), 0.5, kExact);
  EXPECT_NEAR(centre.GetY(), 0.5, kExact);
  EXPECT_NEAR(centre.GetZ(), 0.5, kExact);
  double accuracy = -1.0;
  EXPECT_TRUE(properties->GetVolumeAccuracy(accuracy));
  EXPECT_LE(accuracy, QORDynMassProperties3D::kDefaultAccuracy);
  EXPECT_TRUE(properties->GetAreaAccuracy(accuracy));
  EXPECT_LE(accuracy, QORDynMassProperties3D::kDefaultAccuracy);
  EXPECT_TRUE(properties->GetLengthAccuracy(accuracy));
  EXPECT_EQ(accuracy, 0.0) << "straight edges are exact";
  QORMathVector absolute, relative;
  EXPECT_TRUE(properties->GetCenterOfGravityAccuracy(absolute, relative));
  // The centre is allowed twice the default accuracy.
  EXPECT_LE(absolute.GetX(), 2.0 * QORDynMassProperties3D::kDefaultAccuracy);
  properties->Remove();
  data->Release();
}

TEST_F(QORMassProperties3DTest, MovedCube_SameMeasuresMovedCentre) {
  QORBody* cube = Body(QORMakeBoxShape(10.0, -20.0, 30.0));
  QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, cube);
  ASSERT_NE(properties, nullptr);
  // Read without Run: the first read measures.
  EXPECT_NEAR(properties->GetVolume(), 1.0, kExact);
  EXPECT_NEAR(properties->GetArea(), 6.0, kExact);
  const QORMathPoint centre = properties->GetCenterOfGravity();
  // The centre is the lowest corner plus 0.5 on each axis. The tolerance is wider than kExact, as
  // the coordinates are larger here.
  EXPECT_NEAR(centre.GetX(), 10.5, 1e-10);
  EXPECT_NEAR(centre.GetY(), -19.5, 1e-10);
  EXPECT_NEAR(centre.GetZ(), 30.5, 1e-10);
  // The code shows that the first read really ran the operator, and with success.
  EXPECT_EQ(properties->GetRunCode(), QORRunOk);
  delete properties;
}

TEST_F(QORMassProperties3DTest, Cells_MeasureTheirOwnDimension) {
  QORBody* cube = Body(QORMakeBoxShape());
  QORListPtrQORCell faces;
  ASSERT_EQ(cube->GetCells(2, faces), 6);
  QORDynMassProperties3D* face = QORDynCreateMassProperties3D(nullptr, faces[1]);
  ASSERT_NE(face, nullptr);
  // A face answers its own area and the length of its boundary, four sides of 1. The volume is
  // exactly 0.
  EXPECT_NEAR(face->GetArea(), 1.0, kExact);
  EXPECT_NEAR(face->GetLength(), 4.0, kExact);
  EXPECT_EQ(face->GetVolume(), 0.0);
  EXPECT_EQ(face->GetMeasureDimension(), 2);
  double accuracy = -1.0;
  EXPECT_FALSE(face->GetVolumeAccuracy(accuracy)) << "a face has no volume";
  // When there is no such measure the call returns false and leaves the caller's value as it was.
  EXPECT_EQ(accuracy, -1.0);
  face->Remove();

  QORListPtrQORCell edges;
  ASSERT_EQ(cube->GetCells(1, edges), 12);
  QORDynMassProperties3D* edge = QORDynCreateMassProperties3D(nullptr, edges[1]);
  ASSERT_NE(edge, nullptr);
  EXPECT_NEAR(edge->GetLength(), 1.0, kExact);
  EXPECT_EQ(edge->GetArea(), 0.0);
  EXPECT_EQ(edge->GetMeasureDimension(), 1);
  EXPECT_FALSE(edge->GetAreaAccuracy(accuracy));
  edge->Remove();

  QORBody* vertex = Body(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape());
  QORDynMassProperties3D* point = QORDynCreateMassProperties3D(nullptr, vertex);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetMeasureDimension(), 0);
  // A vertex has nothing to measure, so the scalar is 0, yet its centre of gravity is still
  // defined: the point itself.
  EXPECT_EQ(point->GetScalarMeasure(), 0.0);
  EXPECT_NEAR(point->GetCenterOfGravity().GetZ(), 3.0, kExact);
  point->Remove();
}

TEST_F(QORMassProperties3DTest, Cylinder_ApproximateWithinTolerance) {
  const double r = 2.0, h = 3.0;
  QORBody* cylinder = Body(BRepPrimAPI_MakeCylinder(r, h).Shape());
  for (double tolerance : {1e-3, 1e-6, 1e-9}) {
    QORDynMassProperties3D* properties = QORCreateMassProperties3DAPP(nullptr, cylinder, tolerance);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->Run(), QORRunOk);
    // The volume is 12 pi and the area 20 pi, side and two discs together.
    const double volume = M_PI * r * r * h, area = 2 * M_PI * r * h + 2 * M_PI * r * r;
    // The tolerance is relative, so it is scaled by the measure to get an absolute bound.
    EXPECT_NEAR(properties->GetVolume(), volume, 2 * tolerance * volume) << tolerance;
    EXPECT_NEAR(properties->GetArea(), area, 2 * tolerance * area) << tolerance;
    // Two circles of 4 pi and the seam of length 3, which counts as one edge: about 28.1, with 30
    // as a round figure for the scale.
    EXPECT_NEAR(properties->GetLength(), 2 * (2 * M_PI * r) + h, 2 * tolerance * 30) << tolerance;
    double accuracy = -1.0;
    EXPECT_TRUE(properties->GetVolumeAccuracy(accuracy));
    EXPECT_LE(accuracy, tolerance);
    EXPECT_NEAR(properties->GetCenterOfGravity().GetZ(), h / 2, 1e-6);
    properties->Remove();
  }
}

TEST_F(QORMassProperties3DTest, BadInputs_NullOperatorOrInvalidRun) {
  EXPECT_EQ(QORDynCreateMassProperties3D(nullptr, nullptr), nullptr);
  EXPECT_EQ(QORCreateMassProperties3DAPP(nullptr, nullptr), nullptr);

  // A cell whose body went away is detached: the run reports it and the measures are empty.
  QORBody* cube = Body(QORMakeBoxShape());
  QORListPtrQORCell faces;
  ASSERT_EQ(cube->GetCells(2, faces), 6);
  // Taken before the body is removed, so that the face object outlives its body and can still be
  // handed to the operator.
  QORCell_var face = faces[1];
  Container()->Remove(cube);
  QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, face);
  ASSERT_NE(properties, nullptr);
  // The cell is not null, so creation succeeds. That it no longer has a body comes out in Run.
  EXPECT_EQ(properties->Run(), QORRunInvalidInput);
  EXPECT_EQ(properties->GetArea(), 0.0);
  // The area falls back to 0, but the centre is not a number, so it cannot be mistaken for the
  // origin.
  EXPECT_TRUE(std::isnan(properties->GetCenterOfGravity().GetX()));
  double accuracy = -1.0;
  EXPECT_FALSE(properties->GetAreaAccuracy(accuracy));
  properties->Remove();
}
