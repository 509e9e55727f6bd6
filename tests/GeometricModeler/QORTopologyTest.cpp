// Shells, volumes, faces, loops, edge uses, the boundary walk, edges and vertices of bodies on
// kernel primitives, checked against the kernel's own geometry.
#include "QORTopologyTestSupport.h"

#include "QOREdge.h"
#include "QORFace.h"
#include "QORFaceBoundaryIterator.h"
#include "QORLoop.h"
#include "QORMathBox.h"
#include "QORTestBodies.h"
#include "QORVertex.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <gp_Vec.hxx>

#include <vector>

namespace {

class QORTopologyTest : public QORTopologyFixture {
protected:
  // Goes from the body's first domain to that domain's first volume and its first shell. The casts
  // are unchecked, so the body must begin with a lump: a body made of a free shell must not be
  // passed.
  QORShell* BoxShell(QORBody* body) {
    return static_cast<QORVolume*>(body->GetDomain(1)->GetCell(1))->GetDomain(1);
  }
  // A 10 x 10 x 10 box with a vertical cylindrical hole of radius 2 through its middle.
  QORBody* HoledBox() {
    // The cylinder runs from z = -1 to z = 11 and sticks out of the box by 1 at both ends, so the
    // cut never has to deal with end faces lying in the box's own faces.
    BRepAlgoAPI_Cut cut(
        QORBoxShape(10.0, 10.0, 10.0),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 2.0, 12.0).Shape());
    return Body(cut.Shape());
  }
  // The face of body whose points all have z = height, with its two loops.
  QORFace* TopFace(QORBody* body, double height) {
    QORListPtrQORCell faces;
    body->GetCells(2, faces);
    for (int i = 1; i <= faces.Size(); ++i) {
      QORMathBox box;
      faces[i]->GetBoundingBox(box);
      QORMathPoint low, high;
      box.GetExtremities(low, high);
      // Both extremities must lie at height: a side face reaches it only with its high end. The
      // 1e-6 limit relies on bounding boxes that are tight, without a larger margin.
      if (std::abs(low.GetZ() - height) < 1e-6 && std::abs(high.GetZ() - height) < 1e-6)
        return static_cast<QORFace*>(faces[i]);
    }
    return nullptr;
  }
};

gp_Pnt PointOf(const QORVertex* vertex) { return BRep_Tool::Pnt(QORVertexShape(vertex)); }

// Start and end vertices of a use, in the sense the loop runs it.
QORVertex* UseStart(const QOREdgeUse& use) {
  // A negative sense means the loop runs the edge backwards, so the edge's end vertex comes first.
  return use.sense < 0 ? use.edge->GetEndVertex() : use.edge->GetStartVertex();
}
QORVertex* UseEnd(const QOREdgeUse& use) {
  return use.sense < 0 ? use.edge->GetStartVertex() : use.edge->GetEndVertex();
}

// Signed area (about the face's normal direction normal) of the polygon sampled along a loop's
// uses in the loop's sense: positive when the loop turns anticlockwise seen from the normal.
double SignedArea(const QORLoop* loop, const gp_Dir& normal) {
  std::vector<gp_Pnt> points;
  const int samples = 16;
  for (int i = 1; i <= loop->GetNumberOfCells(); ++i) {
    const QOREdgeUse use = loop->GetEdgeUse(i);
    BRepAdaptor_Curve curve(QOREdgeShape(use.edge));
    for (int k = 0; k < samples; ++k) {
      // The ratio stops at 15/16: the end point of a use is the first sample of the next one, and
      // adding it here would double it.
      const double ratio = static_cast<double>(k) / samples;
      const double t =
          use.sense > 0
              ? curve.FirstParameter() + ratio * (curve.LastParameter() - curve.FirstParameter())
              : curve.LastParameter() - ratio * (curve.LastParameter() - curve.FirstParameter());
      points.push_back(curve.Value(t));
    }
  }
  gp_Vec sum(0, 0, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const gp_Pnt& a = points[i];
    // The modulo joins the last sample to the first and closes the polygon. The sum is independent
    // of the origin only for a closed polygon.
    const gp_Pnt& b = points[(i + 1) % points.size()];
    sum += gp_Vec(a.XYZ()).Crossed(gp_Vec(b.XYZ()));
  }
  // Half the summed cross products, measured along the normal, is the area with its sign. The 10 x
  // 10 outer loop gives 100; the hole of radius 2, sampled at 16 points and run clockwise, gives
  // about -12.25, where the true circle has 12.57.
  return 0.5 * sum.Dot(gp_Vec(normal));
}

// The face's own normal (its surface's, the face taken forward) at the middle of its (u, v) box.
gp_Dir NormalAtMiddle(const QORFace* face, gp_Pnt& middle) {
  const TopoDS_Face shape = QORFaceShape(face);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(shape, u0, u1, v0, v1);
  BRepGProp_Face props(shape);
  gp_Vec normal;
  // The middle of the (u, v) box lies on the surface but not always on the face. gp_Dir raises an
  // error for a zero vector, so the surface must have a normal at that point.
  props.Normal(0.5 * (u0 + u1), 0.5 * (v0 + v1), middle, normal);
  return gp_Dir(normal);
}

} // namespace

TEST_F(QORTopologyTest, ShellFaceOrientations_PointOutOfTheMaterial) {
  QORBody* body = Box(10.0, 20.0, 30.0);
  QORShell* shell = BoxShell(body);
  ASSERT_EQ(shell->GetNumberOfCells(), 6);
  // The centre of the box, inside the material, so a vector from here to a point on any face leads
  // outwards.
  const gp_Pnt centre(5.0, 10.0, 15.0);
  for (int i = 1; i <= 6; ++i) {
    short orientation = 0;
    auto* face = static_cast<QORFace*>(shell->GetCell(i, &orientation));
    ASSERT_TRUE(orientation == 1 || orientation == -1) << i;
    EXPECT_EQ(shell->GetFaceOrientation(face), orientation);
    gp_Pnt middle;
    const gp_Dir normal = NormalAtMiddle(face, middle);
    // On the face at x = 0 the vector is (-5, 0, 0). If the surface normal is +X the dot product
    // is -5, and only orientation -1 makes the result positive.
    EXPECT_GT(orientation * gp_Vec(centre, middle).Dot(gp_Vec(normal)), 0.0)
        << "face " << i << " used with its outward normal";
  }
  // Starts at a value that is no orientation, to show that a failed lookup resets it to 0.
  short orientation = 5;
  EXPECT_EQ(shell->GetCell(7, &orientation), nullptr);
  EXPECT_EQ(orientation, 0);
  EXPECT_EQ(shell->GetFaceOrientation(nullptr), 0);
  QORListPtrQORCell otherFaces;
  Box()->GetCells(2, otherFaces);
  EXPECT_EQ(shell->GetFaceOrientation(static_cast<QORFace*>(otherFaces[1])), 0)
      << "a face of another body";
  short inVolume = 0;
  static_cast<QORVolume*>(body->GetDomain(1)->GetCell(1))->GetDomain(1, &inVolume);
  EXPECT_EQ(inVolume, 1);
}

TEST_F(QORTopologyTest, Shells_AreClosedOnlyWithoutFreeEdges) {
  QORBody* box = Box();
  EXPECT_TRUE(BoxShell(box)->IsClosed());
  // Five of the box's faces make an open shell.
  QORBody* open = Factory().CreateBody();
  QORDomain* shell = open->CreateDomain(2);
  QORShell* source = BoxShell(box);
  for (int i = 1; i <= 5; ++i) {
    short orientation = 0;
    QORCell* face = source->GetCell(i, &orientation);
    // The new shell uses the box's own faces, each with the orientation it has there.
    ASSERT_NE(shell->AddCell(face, orientation), nullptr);
  }
  EXPECT_FALSE(shell->IsClosed());
  EXPECT_TRUE(shell->IsShell());
  // Leaving out one face loses no edge or vertex, since its neighbours still use them. Its four
  // edges are now used once each, and these free edges keep the shell open.
  ExpectBody(open, {1, 5, 12, 8});
  // The sphere has a single face that meets itself along the seam, so closedness cannot depend on
  // finding two different faces at an edge.
  QORBody* sphere = Body(BRepPrimAPI_MakeSphere(3.0).Shape());
  EXPECT_TRUE(BoxShell(sphere)->IsClosed()) << "seam and poles are no free edges";
}

TEST_F(QORTopologyTest, Loops_OuterFirstAndChainedWithTheFaceOnTheirLeft) {
  QORBody* body = HoledBox();
  // The hole adds one face to the box's 6, two circles and a seam to its 12 edges, and the two
  // vertices of the circles to its 8.
  ExpectBody(body, {1, 7, 15, 10});
  QORFace* top = TopFace(body, 10.0);
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->GetNumberOfLoops(), 2);
  // Loops are numbered from 1 to 2 here; the numbers just outside give null.
  EXPECT_EQ(top->GetLoop(0), nullptr);
  EXPECT_EQ(top->GetLoop(3), nullptr);
  QORLoop* outer = top->GetLoop(1);
  QORLoop* inner = top->GetLoop(2);
  EXPECT_STREQ(outer->IsA(), "QORCXLoop");
  EXPECT_EQ(outer->GetKind(0), QORLoopKindOuter);
  EXPECT_EQ(inner->GetKind(0), QORLoopKindInner);
  EXPECT_EQ(outer->GetFace(), top);
  EXPECT_EQ(top->GetLoop(1), outer) << "the same loop object again";
  EXPECT_EQ(outer->GetNumberOfCells(), 4);
  EXPECT_EQ(inner->GetNumberOfCells(), 1) << "the hole is one closed circle";

  gp_Pnt middle;
  // The middle of this face falls into the hole at (5, 5). That does no harm, because a plane has
  // the same normal everywhere.
  const gp_Dir normal = NormalAtMiddle(top, middle);
  EXPECT_GT(SignedArea(outer, normal), 0.0);
  EXPECT_LT(SignedArea(inner, normal), 0.0);
  for (QORLoop* loop : {outer, inner}) {
    const int count = loop->GetNumberOfCells();
    for (int i = 1; i <= count; ++i) {
      const QOREdgeUse use = loop->GetEdgeUse(i);
      // Wraps from the last use to the first: with four uses, 4 leads to 1. In the hole's loop the
      // only use is its own successor, which checks that the circle closes at its vertex.
      const QOREdgeUse next = loop->GetEdgeUse(i % count + 1);
      ASSERT_NE(use.edge, nullptr);
      EXPECT_EQ(use.loop, loop);
      EXPECT_TRUE(use.sense == 1 || use.sense == -1);
      EXPECT_EQ(UseEnd(use), UseStart(next)) << "use " << i << " ends where the next starts";
      short sense = 0;
      EXPECT_EQ(loop->GetCell(i, 0, &sense), use.edge);
      EXPECT_EQ(sense, use.sense);
    }
    short sense = 7;
    EXPECT_EQ(loop->GetCell(count + 1, 0, &sense), nullptr);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(loop->GetEdgeUse(0).edge, nullptr);
  }
}

TEST_F(QORTopologyTest, SeamEdge_IsUsedTwiceInOppositeSenses) {
  QORBody* body = Body(BRepPrimAPI_MakeCylinder(5.0, 12.0).Shape());
  QORListPtrQORCell faces;
  body->GetCells(2, faces);
  QORFace* lateral = nullptr;
  // The lateral face's loop runs one circle, the seam, the other circle and the seam again, four
  // uses in all, while each cap has a single circle.
  for (int i = 1; i <= faces.Size(); ++i)
    if (static_cast<QORFace*>(faces[i])->GetLoop(1)->GetNumberOfCells() == 4)
      lateral = static_cast<QORFace*>(faces[i]);
  ASSERT_NE(lateral, nullptr);
  QORLoop* loop = lateral->GetLoop(1);
  std::vector<QOREdgeUse> uses;
  for (int i = 1; i <= loop->GetNumberOfCells(); ++i)
    uses.push_back(loop->GetEdgeUse(i));
  int seamUses = 0;
  // Compares each pair of uses once, so an edge used twice counts as one seam.
  for (std::size_t i = 0; i < uses.size(); ++i)
    for (std::size_t j = i + 1; j < uses.size(); ++j)
      if (uses[i].edge == uses[j].edge) {
        ++seamUses;
        EXPECT_EQ(uses[i].sense, -uses[j].sense);
        // The kernel calls an edge closed on a face when it has two parameter curves there, one
        // for each side of the seam.
        EXPECT_TRUE(BRep_Tool::IsClosed(QOREdgeShape(uses[i].edge), QORFaceShape(lateral)));
      }
  EXPECT_EQ(seamUses, 1);
}

TEST_F(QORTopologyTest, BoundaryIterator_WalksEveryUseOnceAndRestarts) {
  QORBody* body = HoledBox();
  QORFace* top = TopFace(body, 10.0);
  ASSERT_NE(top, nullptr);
  std::unique_ptr<QORFaceBoundaryIterator> walk(top->CreateBoundaryIterator());
  ASSERT_NE(walk, nullptr);
  // Four uses of the outer square and one of the hole's circle.
  EXPECT_EQ(walk->GetNumberOfUses(), 5);
  // The second pass shows that Restart brings back the same sequence from the beginning.
  for (int pass = 0; pass < 2; ++pass) {
    int index = 0;
    for (int l = 1; l <= top->GetNumberOfLoops(); ++l) {
      QORLoop* expectedLoop = top->GetLoop(l);
      for (int i = 1; i <= expectedLoop->GetNumberOfCells(); ++i, ++index) {
        short side = 0, newLoop = 0;
        QORLoop* loop = nullptr;
        QOREdge* edge = walk->Next(&side, &loop, &newLoop);
        const QOREdgeUse use = expectedLoop->GetEdgeUse(i);
        EXPECT_EQ(edge, use.edge) << index;
        EXPECT_EQ(side, use.sense) << index;
        EXPECT_EQ(loop, expectedLoop) << index;
        // The flag is set only on the first use of each loop, so a caller can see where a new loop
        // begins.
        EXPECT_EQ(newLoop, i == 1 ? 1 : 0) << index;
      }
    }
    // All three outputs start with values that differ from the expected ones, so the checks below
    // prove that the end clears them.
    short side = 9, newLoop = 9;
    QORLoop* loop = top->GetLoop(1);
    EXPECT_EQ(walk->Next(&side, &loop, &newLoop), nullptr);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(loop, nullptr);
    EXPECT_EQ(newLoop, 0);
    EXPECT_EQ(walk->Next(), nullptr) << "the end stays the end";
    walk->Restart();
  }
  // The walk keeps its edges valid after the body went.
  QOREdge* first = walk->Next();
  Factory().Remove(body);
  EXPECT_FALSE(first->IsAttached());
}

TEST_F(QORTopologyTest, EdgesAndVertices_FollowTheKernelGeometry) {
  QORBody* body = Box(10.0, 20.0, 30.0);
  QORListPtrQORCell edges;
  ASSERT_EQ(body->GetCells(1, edges), 12);
  for (int i = 1; i <= 12; ++i) {
    auto* edge = static_cast<QOREdge*>(edges[i]);
    EXPECT_STREQ(edge->IsA(), "QORCXEdge");
    EXPECT_FALSE(edge->IsDegenerated());
    EXPECT_FALSE(edge->IsClosed());
    EXPECT_GT(edge->GetTolerance(), 0.0);
    QORVertex* start = edge->GetStartVertex();
    QORVertex* end = edge->GetEndVertex();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_NE(start, end);
    EXPECT_STREQ(start->IsA(), "QORCXVertex");
    BRepAdaptor_Curve curve(QOREdgeShape(edge));
    // Holds because the edge's shape is taken forward: the first parameter then belongs to the
    // start vertex and the last to the end vertex.
    EXPECT_LT(curve.Value(curve.FirstParameter()).Distance(PointOf(start)), 1e-9);
    EXPECT_LT(curve.Value(curve.LastParameter()).Distance(PointOf(end)), 1e-9);
    QORMathPoint point;
    ASSERT_TRUE(start->GetPoint(point));
    EXPECT_LT(PointOf(start).Distance(gp_Pnt(point.GetX(), point.GetY(), point.GetZ())), 1e-12);
    EXPECT_GT(start->GetTolerance(), 0.0);
    // The temporary box lives until the end of the statement; only the success of the call is
    // checked here.
    EXPECT_TRUE(edge->GetBoundingBox(*std::make_unique<QORMathBox>()));
  }
  QORBody* sphere = Body(BRepPrimAPI_MakeSphere(3.0).Shape());
  QORListPtrQORCell sphereEdges;
  sphere->GetCells(1, sphereEdges);
  // The sphere has three edges: one at each pole, shrunk to a point, and the seam. The seam runs
  // from pole to pole between two vertices, so it counts as neither degenerated nor closed.
  int degenerated = 0, closed = 0;
  for (int i = 1; i <= sphereEdges.Size(); ++i) {
    auto* edge = static_cast<QOREdge*>(sphereEdges[i]);
    degenerated += edge->IsDegenerated() ? 1 : 0;
    closed += edge->IsClosed() ? 1 : 0;
  }
  EXPECT_EQ(degenerated, 2) << "the poles";
  EXPECT_EQ(closed, 2) << "a pole's edge starts and ends at its vertex";
}
