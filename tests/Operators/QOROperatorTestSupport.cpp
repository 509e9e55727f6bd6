// Test helpers of the operators.
#include "QOROperatorTestSupport.h"

#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Pnt.hxx>

QORBodyCounts QORCountBody(const QORBody* body) {
  QORBodyCounts counts;
  const QORBodyKernel* kernel = body ? QORKernelOf(body) : nullptr;
  if (!kernel)
    return counts;
  TopTools_IndexedMapOfShape shells, faces, edges, vertices;
  TopExp::MapShapes(kernel->shape, TopAbs_SHELL, shells);
  TopExp::MapShapes(kernel->shape, TopAbs_FACE, faces);
  TopExp::MapShapes(kernel->shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(kernel->shape, TopAbs_VERTEX, vertices);
  counts.shells = shells.Extent();
  counts.faces = faces.Extent();
  counts.edges = edges.Extent();
  counts.vertices = vertices.Extent();
  return counts;
}

void ExpectBody(const QORBody* body, const QORBodyCounts& expected) {
  ASSERT_NE(body, nullptr);
  const QORBodyCounts counts = QORCountBody(body);
  EXPECT_EQ(counts.shells, expected.shells) << "shells of " << body->GetName();
  EXPECT_EQ(counts.faces, expected.faces) << "faces of " << body->GetName();
  EXPECT_EQ(counts.edges, expected.edges) << "edges of " << body->GetName();
  EXPECT_EQ(counts.vertices, expected.vertices) << "vertices of " << body->GetName();
}

TopoDS_Shape QORMakeBoxShape(double dx, double dy, double dz, double size) {
  return BRepPrimAPI_MakeBox(gp_Pnt(dx, dy, dz), size, size, size).Shape();
}

std::vector<TopoDS_Shape> QORMakeSeparateCubeFaces(double dx, double dy, double dz) {
  std::vector<TopoDS_Shape> faces;
  for (TopExp_Explorer it(QORMakeBoxShape(dx, dy, dz), TopAbs_FACE); it.More(); it.Next())
    faces.push_back(BRepBuilderAPI_Copy(it.Current()).Shape());
  return faces;
}

QOROperatorTest::QOROperatorTest() : _container(QORGeoFactory_var::Adopt(new QORGeoFactory)) {}

void QOROperatorTest::TearDown() {
  _container.Reset();
  _live.ExpectBalanced();
}

QORBody* QOROperatorTest::Body(const TopoDS_Shape& shape) {
  return QORMakeBodyFromShape(Container(), shape);
}
