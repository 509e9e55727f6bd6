// Test helpers of the operators.
#include "QOROperatorTestSupport.h"

#include "QORTestBodies.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pnt.hxx>

// Makes the shapes, bodies and container that the operator tests share, and checks after each test
// that its objects are gone.
TopoDS_Shape QORMakeBoxShape(double dx, double dy, double dz, double size) {
  return QORBoxShape(size, size, size, gp_Pnt(dx, dy, dz));
}

std::vector<TopoDS_Shape> QORMakeSeparateCubeFaces(double dx, double dy, double dz) {
  std::vector<TopoDS_Shape> faces;
  // Each face is copied so that neighbours no longer share edges or vertices.
  for (TopExp_Explorer it(QORMakeBoxShape(dx, dy, dz), TopAbs_FACE); it.More(); it.Next())
    faces.push_back(BRepBuilderAPI_Copy(it.Current()).Shape());
  return faces;
}

QOROperatorTest::QOROperatorTest() : _container(QORGeoFactory_var::Adopt(new QORGeoFactory)) {}

void QOROperatorTest::TearDown() {
  // The container goes first, since objects it still holds would upset the balance.
  _container.Reset();
  _live.ExpectBalanced();
}

QORBody* QOROperatorTest::Body(const TopoDS_Shape& shape) {
  return QORMakeBodyFromShape(Container(), shape);
}
