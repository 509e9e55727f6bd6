// Test helpers of the topology family: bodies on kernel primitives, the one-call topology count
// check, and kernel views of cells for checking their geometry.
#pragma once

#include "QORTopologyKernel.h"

#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORShell.h"
#include "QORTestBodies.h"
#include "QORVolume.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <gtest/gtest.h>

#include <memory>

/// Topology counts of a body: every shell (free or bounding a volume) and its distinct faces,
/// edges and vertices.
struct QORTopologyCounts {
  int shells;
  int faces;
  int edges;
  int vertices;
};

/// Number of shells of body: its shell domains and the shells of its lumps' volumes.
inline int QORCountShells(const QORBody* body) {
  int shells = 0;
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i) {
    QORDomain* domain = body->GetDomain(i);
    if (domain->IsShell())
      ++shells;
    if (domain->GetDimension() != 3)
      continue;
    for (int j = 1; j <= domain->GetNumberOfCells(); ++j)
      shells += static_cast<QORVolume*>(domain->GetCell(j))->GetNumberOfDomains();
  }
  return shells;
}

/// Checks body's counts, each with its own message.
inline void ExpectBody(const QORBody* body, const QORTopologyCounts& expected) {
  ASSERT_NE(body, nullptr);
  QORListPtrQORCell cells;
  EXPECT_EQ(QORCountShells(body), expected.shells) << "shells";
  EXPECT_EQ(body->GetCells(2, cells), expected.faces) << "faces";
  EXPECT_EQ(body->GetCells(1, cells), expected.edges) << "edges";
  EXPECT_EQ(body->GetCells(0, cells), expected.vertices) << "vertices";
}

/// The forward kernel shapes behind cells.
inline TopoDS_Face QORFaceShape(const QORCell* face) { return TopoDS::Face(QORShapeOf(face)); }
inline TopoDS_Edge QOREdgeShape(const QORCell* edge) { return TopoDS::Edge(QORShapeOf(edge)); }
inline TopoDS_Vertex QORVertexShape(const QORCell* vertex) {
  return TopoDS::Vertex(QORShapeOf(vertex));
}

/// Base fixture: a container per test, and a live-object check once the container went.
class QORTopologyFixture : public ::testing::Test {
protected:
  void TearDown() override {
    _factory.reset();
    _live.ExpectBalanced();
  }
  QORGeoFactory& Factory() { return *_factory; }
  /// A body on shape in the test's container.
  QORBody* Body(const TopoDS_Shape& shape) { return QORMakeBodyFromShape(_factory.get(), shape); }
  /// The box [0, dx] x [0, dy] x [0, dz].
  QORBody* Box(double dx = 10.0, double dy = 20.0, double dz = 30.0) {
    return Body(QORBoxShape(dx, dy, dz));
  }

  QORLiveObjectCheck _live;
  std::unique_ptr<QORGeoFactory> _factory = std::make_unique<QORGeoFactory>();
};
