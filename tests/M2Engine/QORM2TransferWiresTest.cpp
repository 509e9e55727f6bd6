// Transfer of M2 objects into wire bodies: an edge, a loop and an M2 curve.
#include "QORCircle.h"
#include "QORDXM2Curve.h"
#include "QORLine.h"
#include "QORM2EngineTestSupport.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORTopologyKernel.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>

namespace {

class QORM2WireTest : public QORM2EngineTest {};

// Stands in for an importer by handing a fixed set of curves to the M2 curve when CreateC2 is
// called. It stores plain pointers and never deletes them.
class CurveImporter : public QORDXM2CurveImporter {
public:
  explicit CurveImporter(std::vector<QORCurve*> curves) : _curves(std::move(curves)) {}
  void CreateC2(QORListPtrQORCurve& curves) override {
    // The curves are passed on in the order given, so a test can shuffle them to make the chaining
    // do some work.
    for (QORCurve* curve : _curves)
      curves.Append(curve);
  }

private:
  std::vector<QORCurve*> _curves;
};

int Wires(const QORBody* body) {
  int wires = 0;
  // Domains count from 1, and a wire is a domain of dimension 1.
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i)
    wires += body->GetDomain(i)->GetDimension() == 1 ? 1 : 0;
  return wires;
}

} // namespace

TEST_F(QORM2WireTest, EdgeFromItsPCurve_WireOfOneEdge) {
  QORPlane* plane =
      Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 0, 0, 5, 5);
  QORListPtrQORPCurve pieces;
  // The edge gets no 3D curve, so its shape has to come from the p-line on the plane, from (1, 1)
  // to (4, 1).
  pieces.Append(Container()->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 1), plane));
  QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 3);
  edge->AddPCurve(new QORDXM2PCurve(&pieces, Engine(), 0), 1);
  QORBody* body = Engine()->Transfer(edge);
  ExpectBody(body, {0, 0, 1, 2});
  EXPECT_EQ(Wires(body), 1);
  EXPECT_EQ(CellsOf(edge), 1);
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
}

TEST_F(QORM2WireTest, VertexTolerances_KeptOnTheEdgeEnds) {
  QOR_var<QORBaseUnknown> vertex = QOR_var<QORBaseUnknown>::Adopt(new QORBaseUnknown);
  QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 3);
  edge->Set3DCurve(Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
  // The last argument names the end: -1 is the start and 1 the end of the edge. An answer of 1
  // means the setting was taken.
  ASSERT_EQ(edge->SetTolOnVertex(vertex, 0.05, -1), 1);
  // A null vertex and a NaN tolerance are accepted here too. The NaN must not reach the kernel,
  // which the check on the end vertex below shows.
  ASSERT_EQ(edge->SetTolOnVertex(nullptr, std::nan(""), 1), 1);
  EXPECT_EQ(edge->GetVertex(-1), vertex.Ptr());
  QORBody* body = Engine()->Transfer(edge);
  ASSERT_NE(body, nullptr);
  TopExp_Explorer it(QORKernelOf(body)->shape, TopAbs_EDGE);
  TopoDS_Vertex start, end;
  // TopExp::Vertices fills the start vertex first, then the end one, so the two tolerances can be
  // told apart.
  TopExp::Vertices(TopoDS::Edge(it.Current()), start, end);
  EXPECT_GE(BRep_Tool::Tolerance(start), 0.05);
  EXPECT_LT(BRep_Tool::Tolerance(end), 0.01) << "an unusable tolerance is the geometric one";
}

TEST_F(QORM2WireTest, LoopOfThreeLines_ClosedWire) {
  const QORMathPoint a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
  // The loop has no face, so its edges have no surface to lie on and are given 3D lines.
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), nullptr, 4);
  // The second line is drawn from c to b but added with -1, so the loop runs a to b, b to c, c to
  // a. With a sense of 1 the chain would break at b.
  const QORMathPoint* ends[3][2] = {{&a, &b}, {&c, &b}, {&c, &a}};
  const short senses[3] = {1, -1, 1};
  for (int k = 0; k < 3; ++k) {
    QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 10 + k);
    edge->Set3DCurve(Container()->CreateLine(*ends[k][0], *ends[k][1]));
    loop->AddEdge(edge, senses[k]);
  }
  QORBody* body = Engine()->Transfer(loop);
  ExpectBody(body, {0, 0, 3, 3});
  ASSERT_EQ(body->GetNumberOfDomains(), 1);
  EXPECT_TRUE(body->GetDomain(1)->IsClosed());
  EXPECT_EQ(CellsOf(loop), 3);
}

TEST_F(QORM2WireTest, M2Curve_ChainedIntoWires) {
  // A circle, and two lines apart from it that meet each other: two wires.
  QORCircle* circle = Container()->CreateCircle(
      1.0, QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  QORLine* first = Container()->CreateLine(QORMathPoint(5, 0, 0), QORMathPoint(6, 0, 0));
  QORLine* second = Container()->CreateLine(QORMathPoint(7, 1, 0), QORMathPoint(6, 0, 0));
  // The circle stands between the two lines that meet, so neighbours in the list are not
  // neighbours in a wire. The second line also ends at the shared point (6, 0, 0) and must be
  // turned round.
  CurveImporter importer({first, circle, second});
  QORDXM2Curve* curve = new QORDXM2Curve(&importer, Engine(), 5);
  QORBody* body = Engine()->Transfer(curve);
  // The circle closes on one vertex, and the two lines have three between them, which gives three
  // edges and four vertices.
  ExpectBody(body, {0, 0, 3, 4});
  EXPECT_EQ(Wires(body), 2);
  EXPECT_EQ(CellsOf(curve), 3);
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
}

TEST_F(QORM2WireTest, EmptyObjects_Refused) {
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), nullptr, 4);
  EXPECT_EQ(Engine()->Transfer(loop), nullptr);
  std::vector<QORM2Failure> failures = Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].key, "EmptyLoopERR_403");
  QORDXM2Curve* curve = new QORDXM2Curve(nullptr, Engine(), 5);
  EXPECT_EQ(Engine()->Transfer(curve), nullptr);
  failures = Failures();
  // The count is one again after the second Transfer, so the earlier refusal must no longer be
  // listed.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].key, "EdgeGeometryERR_404");
  // An edge with neither a 3D curve nor a p-curve has nothing to build from and gets the same key
  // as the curve without an importer.
  QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 6);
  EXPECT_EQ(Engine()->Transfer(edge), nullptr);
  failures = Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].object, edge);
  EXPECT_EQ(failures[0].key, "EdgeGeometryERR_404");
}
