// The free boundary of faces as a wire body, one-face bodies on a body's face, and vertex bodies
// whose vertex follows its point: the pieces a check of points against the made faces measures
// with.
#include "QORTopBoundary.h"
#include "QORCartesianPoint.h"
#include "QORDistanceMinBodyBody.h"
#include "QORDistancePointBody.h"
#include "QORFace.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QOROperatorTestSupport.h"
#include "QORTestBodies.h"
#include "QORTopSkin.h"
#include "QORTopologyKernel.h"
#include "QORVertex.h"
#include "QORVertexDomain.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

namespace {

class QORTopBoundaryTest : public QOROperatorTest {
protected:
  double LengthOf(QORIHRXObject* object) {
    QORMassProperties1D* length = QORCreateMassProperties1D(nullptr, object);
    const double value = length->GetLength();
    length->Remove();
    return value;
  }
  // Runs the boundary of body (restricted to cell when given); the run code and, through
  // result, the boundary body (held by the container), null without one.
  int Boundary(QORBody* body, QORCell* cell, QORBody*& result) {
    QORTopData_var data = QORTopData_var::Adopt(new QORTopData);
    QORTopBoundary* op = QORCreateTopBoundary(Container(), data.Ptr(), body, nullptr, cell, 0);
    EXPECT_NE(op, nullptr);
    if (!op)
      return -1;
    const int code = op->Run();
    result = op->GetResult();
    op->Remove();
    return code;
  }
};

// The lateral face of a cylinder of radius 1 and height 2 alone in a shell: its seam is used
// twice by the face and is no boundary; the two circles are.
TopoDS_Shape CylinderSideShell() {
  const TopoDS_Shape solid =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1.0, 2.0).Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (TopExp_Explorer it(solid, TopAbs_FACE); it.More(); it.Next())
    if (BRepAdaptor_Surface(TopoDS::Face(it.Current())).GetType() == GeomAbs_Cylinder)
      builder.Add(shell, it.Current());
  return shell;
}

} // namespace

TEST_F(QORTopBoundaryTest, Boundary_EdgesOfOneFaceOnlyAsWires) {
  struct Case {
    const char* name;
    QORBody* body;
    int code;
    QORBodyCounts counts; // of the boundary body
    double length;
  };
  const Case cases[] = {
      {"five faces of the unit cube", QORMakeShellBody(Container(), 5), QORRunOk, {0, 0, 4, 4}, 4},
      {"one face", QORMakeShellBody(Container(), 1), QORRunOk, {0, 0, 4, 4}, 4},
      {"cylinder side: the seam is inside",
       Body(CylinderSideShell()),
       QORRunOk,
       {0, 0, 2, 2},
       4 * QORPI},
      {"closed cube shell", QORMakeShellBody(Container(), 6), QORRunNoSolution, {}, 0},
      {"solid box", QORMakeBoxBody(Container()), QORRunNoSolution, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.body, nullptr);
    QORBody* boundary = nullptr;
    EXPECT_EQ(Boundary(c.body, nullptr, boundary), c.code);
    if (c.code != QORRunOk) {
      EXPECT_EQ(boundary, nullptr);
      continue;
    }
    ASSERT_NE(boundary, nullptr);
    ExpectBody(boundary, c.counts);
    EXPECT_NEAR(LengthOf(boundary), c.length, 1e-9);
    EXPECT_EQ(boundary->GetNumberOfDomains(), c.counts.edges == 2 ? 2 : 1)
        << "one wire per connected run";
  }
}

TEST_F(QORTopBoundaryTest, Boundary_OfOneCellAndBadRestrictions) {
  QORBody* cube = QORMakeShellBody(Container(), 6);
  QORListPtrQORCell faces, edges;
  ASSERT_EQ(cube->GetCells(2, faces), 6);
  ASSERT_EQ(cube->GetCells(1, edges), 12);
  QORBody* boundary = nullptr;
  ASSERT_EQ(Boundary(cube, faces[3], boundary), QORRunOk) << "a face of a closed shell alone";
  ExpectBody(boundary, {0, 0, 4, 4});

  QORBody* other = QORMakeShellBody(Container(), 2, 5.0);
  QORListPtrQORCell otherFaces;
  ASSERT_EQ(other->GetCells(2, otherFaces), 2);
  EXPECT_EQ(Boundary(cube, otherFaces[1], boundary), QORRunInvalidInput) << "another body's face";
  EXPECT_EQ(Boundary(cube, edges[1], boundary), QORRunInvalidInput) << "not a face";
  EXPECT_EQ(boundary, nullptr);
  EXPECT_EQ(QORCreateTopBoundary(Container(), nullptr, nullptr), nullptr);
  EXPECT_EQ(QORCreateTopBoundary(nullptr, nullptr, cube), nullptr);
}

// A one-face body on a face of a closed shell: the very kernel face, the surface object its cell
// hands out, and so a boundary of the face's own four edges.
TEST_F(QORTopBoundaryTest, MonoShellMonoFace_SharesTheFace) {
  QORBody* cube = QORMakeShellBody(Container(), 6);
  QORListPtrQORCell faces, edges;
  ASSERT_EQ(cube->GetCells(2, faces), 6);
  auto* face = dynamic_cast<QORFace*>(faces[2]);
  ASSERT_NE(face, nullptr);
  QORBody* single = CreateBodyMonoShellMonoFace(face, Container(), nullptr, 0);
  ASSERT_NE(single, nullptr);
  ExpectBody(single, {1, 1, 4, 4});
  EXPECT_EQ(single->GetContainer(), Container());
  QORListPtrQORCell singleFaces;
  ASSERT_EQ(single->GetCells(2, singleFaces), 1);
  auto* made = dynamic_cast<QORFace*>(singleFaces[1]);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, face) << "a cell of the new body";
  EXPECT_TRUE(QORKernelOf(made)->shape.IsSame(QORKernelOf(face)->shape));
  EXPECT_EQ(made->GetSurface(), face->GetSurface());
  QORBody* boundary = nullptr;
  ASSERT_EQ(Boundary(single, nullptr, boundary), QORRunOk);
  ExpectBody(boundary, {0, 0, 4, 4});

  ASSERT_EQ(cube->GetCells(1, edges), 12);
  EXPECT_EQ(CreateBodyMonoShellMonoFace(nullptr, Container(), nullptr, 0), nullptr);
  EXPECT_EQ(CreateBodyMonoShellMonoFace(edges[1], Container(), nullptr, 0), nullptr);
  EXPECT_EQ(CreateBodyMonoShellMonoFace(face, nullptr, nullptr, 0), nullptr);
}

// A vertex body made on a cartesian point follows the point: a distance operator that is given
// the body again measures from where the point is now, as the one before measured from where it
// was.
TEST_F(QORTopBoundaryTest, VertexDomain_FollowsItsPoint) {
  QORBody* cube = QORMakeBoxBody(Container(), 0.0, 1.0, 1.0, 1.0);
  QORBody* vertexBody = Container()->CreateBody(1, "Unknown", 0);
  QORCartesianPoint* point = Container()->CreateCartesianPoint(0, 0, 0);
  ASSERT_TRUE(cube && vertexBody && point);
  QORVertexDomain* domain = vertexBody->CreateVertexDomain(point);
  ASSERT_NE(domain, nullptr);
  ASSERT_EQ(vertexBody->GetNumberOfDomains(), 1);
  ExpectBody(vertexBody, {0, 0, 0, 1});
  auto* vertex = dynamic_cast<QORVertex*>(domain->GetCell(1));
  ASSERT_NE(vertex, nullptr);

  QORTopData_var data = QORTopData_var::Adopt(new QORTopData);
  auto* distance = new QORDistanceMinBodyBody(Container(), data.Ptr(), cube, vertexBody);
  struct Step {
    QORMathPoint to;
    double distance;
  };
  for (const Step& step :
       {Step{{3, 0.5, 0.5}, 2.0}, Step{{0.5, 0.5, 4}, 3.0}, Step{{-1, 0.5, 0.5}, 1.0}}) {
    SCOPED_TRACE(step.distance);
    ASSERT_TRUE(point->SetPoint(step.to));
    QORMathPoint at;
    ASSERT_TRUE(vertex->GetPoint(at));
    EXPECT_LT(at.DistanceTo(step.to), 1e-12) << "the vertex stands where the point went";
    ASSERT_TRUE(distance->ReplaceBody(vertexBody));
    ASSERT_EQ(distance->Run(), QORRunOk);
    EXPECT_NEAR(distance->GetDistance(), step.distance, 1e-9);
  }
  distance->Remove();

  EXPECT_FALSE(point->SetCoord(std::nan(""), 0, 0));
  QORMathPoint at;
  ASSERT_TRUE(vertex->GetPoint(at));
  EXPECT_LT(at.DistanceTo(QORMathPoint(-1, 0.5, 0.5)), 1e-12) << "a refused move moves nothing";
  EXPECT_EQ(vertexBody->CreateVertexDomain(nullptr), nullptr);
  EXPECT_EQ(vertexBody->GetNumberOfDomains(), 1);
}
