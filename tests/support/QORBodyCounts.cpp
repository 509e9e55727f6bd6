// Test helper: the topology counts of a body's kernel shape.
#include "QORBodyCounts.h"

#include "QORBody.h"
#include "QORTopologyKernel.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <gtest/gtest.h>

// Counts the distinct shells, faces, edges and vertices of a body by collecting them in indexed
// maps, which ignore orientation: a box gives 12 edges although its faces reach 24. A null body or
// one without a kernel leaves the counts at zero. ExpectBody compares these counts one by one.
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
  // A failed ASSERT leaves this helper but not the calling test, which carries on after the call.
  ASSERT_NE(body, nullptr);
  const QORBodyCounts counts = QORCountBody(body);
  EXPECT_EQ(counts.shells, expected.shells) << "shells of " << body->GetName();
  EXPECT_EQ(counts.faces, expected.faces) << "faces of " << body->GetName();
  EXPECT_EQ(counts.edges, expected.edges) << "edges of " << body->GetName();
  EXPECT_EQ(counts.vertices, expected.vertices) << "vertices of " << body->GetName();
}
