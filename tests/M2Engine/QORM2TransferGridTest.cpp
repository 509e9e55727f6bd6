// Faces on grids of C2 patches: one B-spline patch, a 2 x 2 grid cut from one B-spline surface, a
// 2 x 2 grid of one plane, a cylinder cut in two halves (with a seam edge, and with two loops
// round it), the split-surface mode, and a grid that is not one surface.
#include "QORCylinder.h"
#include "QORFace.h"
#include "QORKnotVector.h"
#include "QORM2EngineTestSupport.h"
#include "QORMathAxis.h"
#include "QORNurbsSurface.h"
#include "QORPLine.h"
#include "QORLine.h"
#include "QORPlane.h"
#include "QORRevolutionSurface.h"
#include "QORSphere.h"
#include "QORSurfaceKernel.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point2 {
  double u, v;
};

// The helpers build M2 input by hand: EdgeOn turns (u, v) segments into an edge, SquareOnGrid and
// BandWithSeam string such edges into a loop on a face, and each test passes the result to
// Engine()->Transfer and checks the body's counts, validity and area. Segment ends must join
// exactly in (u, v), since nothing here closes a gap.
class QORM2GridTest : public QORM2EngineTest {
protected:
  // An M2 edge made of one M2 p-curve whose pieces are p-lines on the given patches, along the
  // edge.
  QORDXM2Edge*
  EdgeOn(unsigned int id,
         const std::vector<std::pair<QORSurface*, std::pair<Point2, Point2>>>& pieces) {
    QORListPtrQORPCurve list;
    // The pieces are appended in the order given, so the caller must list them as the edge runs,
    // each starting where the one before ended.
    for (const auto& piece : pieces)
      list.Append(Container()->CreatePLine(
          QORSurParam(piece.second.first.u, piece.second.first.v),
          QORSurParam(piece.second.second.u, piece.second.second.v), piece.first));
    QORDXM2Edge* edge = new QORDXM2Edge(Engine(), id);
    // All pieces go into a single p-curve of the edge. A second p-curve means another side of the
    // same edge, as the seams below show.
    edge->AddPCurve(new QORDXM2PCurve(&list, Engine(), 0), 1);
    return edge;
  }

  // A NURBS patch of the kernel B-spline surface (its own knots and poles).
  QORNurbsSurface* Patch(const Handle(Geom_BSplineSurface) & s) {
    // Each distinct knot is stored once with its multiplicity beside it, so the two vectors of a
    // direction must stay the same length. The kernel counts knots from 1, the vectors from 0.
    std::vector<double> uk, vk;
    std::vector<int> um, vm;
    for (int i = 1; i <= s->NbUKnots(); ++i) {
      uk.push_back(s->UKnot(i));
      um.push_back(s->UMultiplicity(i));
    }
    for (int i = 1; i <= s->NbVKnots(); ++i) {
      vk.push_back(s->VKnot(i));
      vm.push_back(s->VMultiplicity(i));
    }
    // The poles are laid out with V running fastest, matching the NbUPoles by NbVPoles counts
    // passed below. Only positions are read, never weights, so the helper suits non-rational
    // surfaces such as Bump() and its pieces.
    std::vector<QORMathPoint> poles;
    for (int i = 1; i <= s->NbUPoles(); ++i)
      for (int j = 1; j <= s->NbVPoles(); ++j)
        poles.emplace_back(s->Pole(i, j).X(), s->Pole(i, j).Y(), s->Pole(i, j).Z());
    return Container()->CreateNurbsSurface(
        QORKnotVector(s->UDegree(), false, static_cast<int>(uk.size()), uk.data(), um.data()),
        QORKnotVector(s->VDegree(), false, static_cast<int>(vk.size()), vk.data(), vm.data()),
        poles.data(), nullptr, s->NbUPoles(), s->NbVPoles());
  }

  // A bicubic, curved B-spline surface over [0, 1]^2 with one inner knot 0.5 each way (C2).
  static Handle(Geom_BSplineSurface) Bump() {
    // The x and y of the poles are evenly spaced, but the knots are clamped, so u and v are not x
    // and y. The tests therefore take expected areas from the kernel instead of from the parameter
    // square.
    TColgp_Array2OfPnt poles(1, 5, 1, 5);
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j)
        poles(i, j) =
            gp_Pnt((i - 1) / 4.0, (j - 1) / 4.0, 0.3 * std::sin(i * 1.1) * std::cos(j * 0.7));
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0.0;
    knots(2) = 0.5;
    knots(3) = 1.0;
    // The multiplicities must add up to poles + degree + 1: 4 + 1 + 4 = 9 = 5 + 3 + 1. An inner
    // knot of multiplicity 1 at degree 3 is what leaves the surface C2 at 0.5.
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 4;
    mults(2) = 1;
    mults(3) = 4;
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
  }

  static Handle(Geom_BSplineSurface)
      Piece(const Handle(Geom_BSplineSurface) & s, double u1, double u2, double v1, double v2) {
    // Segment cuts the surface in place, so it works on a copy; otherwise the first cut would
    // shrink the surface that the tests cut again and compare with.
    Handle(Geom_BSplineSurface) piece = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    // The piece keeps the parameters of the whole surface: a cut from 0.5 to 1 still runs from 0.5
    // to 1, which lets p-lines use one (u, v) system across the grid.
    piece->Segment(u1, u2, v1, v2);
    return piece;
  }

  // The square [a, b]^2 of (u, v) on a 2 x 2 grid split at 0.5 (patch (i, j) at i 2 + j): each
  // side crosses one seam and is one M2 edge of two pieces.
  QORDXM2Face* SquareOnGrid(QORDXM2Surface* surface, QORSurface* const grid[4], double a,
                            double b) {
    // The split must lie strictly between a and b, or a side would get a piece that is empty or
    // runs backwards.
    const double m = 0.5;
    QORSurface* p00 = grid[0];
    QORSurface* p01 = grid[1];
    QORSurface* p10 = grid[2];
    QORSurface* p11 = grid[3];
    QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 40);
    face->SetSurface(surface, 1);
    QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), face, 41);
    // The four sides go round counter-clockwise in (u, v). With a = 0.2 and b = 0.8 the first runs
    // (0.2, 0.2) to (0.5, 0.2) on p00, then on to (0.8, 0.2) on p10.
    loop->AddEdge(EdgeOn(50, {{p00, {{a, a}, {m, a}}}, {p10, {{m, a}, {b, a}}}}), 1);
    loop->AddEdge(EdgeOn(51, {{p10, {{b, a}, {b, m}}}, {p11, {{b, m}, {b, b}}}}), 1);
    // The top side runs with u falling, so its piece on p11 comes before the one on p01. The left
    // side likewise starts on p01 and ends on p00 at (a, a), closing the loop.
    loop->AddEdge(EdgeOn(52, {{p11, {{b, b}, {m, b}}}, {p01, {{m, b}, {a, b}}}}), 1);
    loop->AddEdge(EdgeOn(53, {{p01, {{a, b}, {a, m}}}, {p00, {{a, m}, {a, a}}}}), 1);
    face->AddLoop(loop);
    return face;
  }

  // The cylinder of radius 1 and height 2 about Z, as two half patches.
  void Halves(QORSurface*& first, QORSurface*& second) {
    const QORMathAxis axis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                           QORMathVector(0, 0, 1));
    // Both halves share one axis and split the turn at pi, so the second starts where the first
    // ends and its end at 2 pi meets the first's start at 0.
    first = Container()->CreateCylinder(axis, 1.0, 0.0, 2.0, 0.0, kPi);
    second = Container()->CreateCylinder(axis, 1.0, 0.0, 2.0, kPi, 2 * kPi);
  }

  // The band of the cylinder with its seam: bottom circle, seam up, top circle back, seam down.
  QORDXM2Face* BandWithSeam(QORSurface* first, QORSurface* second) {
    QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 60);
    // The grid counts are patches along u, then along v: two halves round the cylinder and one
    // patch up its height.
    face->SetSurface(Surface({first, second}, 2, 1), 1);
    // The u values are written as angle times radius. With r = 1 the angle and the arc length are
    // the same number.
    const double r = 1.0;
    QORDXM2Edge* bottom =
        EdgeOn(61, {{first, {{0, 0}, {kPi * r, 0}}}, {second, {{kPi * r, 0}, {2 * kPi * r, 0}}}});
    QORDXM2Edge* top =
        EdgeOn(62, {{first, {{0, 2}, {kPi * r, 2}}}, {second, {{kPi * r, 2}, {2 * kPi * r, 2}}}});
    // The seam runs upwards; its two p-curves are the two sides of the band.
    QORDXM2Edge* seam = EdgeOn(63, {{second, {{2 * kPi * r, 0}, {2 * kPi * r, 2}}}});
    QORListPtrQORPCurve other;
    other.Append(Container()->CreatePLine(QORSurParam(0, 0), QORSurParam(0, 2), first));
    // The seam is one edge with two p-curves: u = 2 pi on the second half and u = 0 on the first.
    // Both run from v = 0 to v = 2, so one sense fits both.
    seam->AddPCurve(new QORDXM2PCurve(&other, Engine(), 0), 1);
    QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), face, 0);
    // The order and senses trace the rectangle 0..2 pi by 0..2 in (u, v). The top was drawn with u
    // rising, so it is taken with -1 to come back from 2 pi to 0, and the seam is used a second
    // time, downwards.
    loop->AddEdge(bottom, 1);
    loop->AddEdge(seam, 1);
    loop->AddEdge(top, -1);
    loop->AddEdge(seam, -1);
    face->AddLoop(loop);
    return face;
  }
};

// BRep_Tool::IsClosed with a face answers whether the edge has two p-curves on that face, which is
// how the kernel stores a seam. One such edge on one face is enough.
bool HasSeam(const QORBody* body) {
  for (TopExp_Explorer face(QORKernelOf(body)->shape, TopAbs_FACE); face.More(); face.Next())
    for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next())
      if (BRep_Tool::IsClosed(TopoDS::Edge(edge.Current()), TopoDS::Face(face.Current())))
        return true;
  return false;
}

} // namespace

TEST_F(QORM2GridTest, SinglePatch_FaceOnThePatch) {
  Handle(Geom_BSplineSurface) bump = Bump();
  QORNurbsSurface* patch = Patch(bump);
  ASSERT_NE(patch, nullptr);
  // The same patch fills all four places, so the two pieces of each side lie on one surface and
  // meet inside it at 0.5. They must still give one edge a side, hence four edges and four
  // vertices.
  QORSurface* grid[4] = {patch, patch, patch, patch};
  QORDXM2Face* face = SquareOnGrid(Surface({patch}, 1, 1), grid, 0.2, 0.8);
  QORBody* body = Engine()->Transfer(face);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  // The reference is a kernel face trimmed straight from the uncut surface to the same parameter
  // square. The comparison is relative, to one part in a million.
  const double expected =
      QORM2FaceArea(BRepBuilderAPI_MakeFace(bump, 0.2, 0.8, 0.2, 0.8, 1e-7).Face());
  EXPECT_NEAR(QORM2Area(body), expected, 1e-6 * expected);
  QORListPtrQORCell cells;
  ASSERT_EQ(face->GetResultingCells(cells), 1);
  // The pointers are compared, so another surface object with the same geometry would not pass.
  // The cell list counts from 1.
  EXPECT_EQ(static_cast<QORFace*>(cells[1])->GetSurface(), patch) << "the face answers its patch";
}

TEST_F(QORM2GridTest, TwoByTwoBSplineGrid_OneC2FaceAcrossTheSeams) {
  Handle(Geom_BSplineSurface) bump = Bump();
  // The order follows patch (i, j) at 2 i + j: the v half changes first, then the u half. Swapping
  // the middle two would put the p-lines of SquareOnGrid on the wrong patches.
  QORSurface* grid[4] = {Patch(Piece(bump, 0, 0.5, 0, 0.5)), Patch(Piece(bump, 0, 0.5, 0.5, 1)),
                         Patch(Piece(bump, 0.5, 1, 0, 0.5)), Patch(Piece(bump, 0.5, 1, 0.5, 1))};
  QORDXM2Surface* surface = Surface({grid[0], grid[1], grid[2], grid[3]}, 2, 2);
  QORDXM2Face* face = SquareOnGrid(surface, grid, 0.2, 0.8);
  QORBody* body = Engine()->Transfer(face);
  // Each side is built from two patches, yet four edges and four vertices are expected: the
  // crossing points at 0.5 must not become vertices.
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  const double expected =
      QORM2FaceArea(BRepBuilderAPI_MakeFace(bump, 0.2, 0.8, 0.2, 0.8, 1e-7).Face());
  EXPECT_NEAR(QORM2Area(body), expected, 1e-6 * expected);
  EXPECT_EQ(CellsOf(face), 1);
  // The face lies on one B-spline rebuilt from the grid, C2 across the joints.
  TopExp_Explorer shape(QORKernelOf(body)->shape, TopAbs_FACE);
  // DownCast gives a null handle when the face lies on another kind of surface, so the assertion
  // has to come before the handle is used.
  Handle(Geom_BSplineSurface) rebuilt =
      Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(shape.Current())));
  ASSERT_FALSE(rebuilt.IsNull());
  // Three distinct knots each way are 0, 0.5 and 1: the joint stays as a knot and no others are
  // added.
  EXPECT_EQ(rebuilt->NbUKnots(), 3);
  EXPECT_EQ(rebuilt->NbVKnots(), 3);
  // A joint knot of multiplicity 2 or 3 at degree 3 would leave only C1 or C0 and fail here, even
  // where the shape itself is smooth.
  EXPECT_TRUE(rebuilt->IsCNu(2));
  EXPECT_TRUE(rebuilt->IsCNv(2));
  // The point lies at u below 0.5 and v above it, so on grid[1]. Comparing at equal parameters
  // also checks that the rebuilt surface keeps the parametrisation, not just the shape.
  EXPECT_LT(rebuilt->Value(0.3, 0.7).Distance(bump->Value(0.3, 0.7)), 1e-9);
}

TEST_F(QORM2GridTest, TwoByTwoGridOfOnePlane_OneFace) {
  QORSurface* grid[4];
  // The last four arguments are the low corner and then the high corner. For i = 1 and j = 0 the
  // patch at index 2 covers u from 0.5 to 1 and v from 0 to 0.5.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      grid[2 * i + j] = Plane(QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                              0.5 * i, 0.5 * j, 0.5 * (i + 1), 0.5 * (j + 1));
  QORDXM2Face* face =
      SquareOnGrid(Surface({grid[0], grid[1], grid[2], grid[3]}, 2, 2), grid, 0.1, 0.9);
  QORBody* body = Engine()->Transfer(face);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  // The trimmed square has side 0.9 - 0.1 = 0.8, so its area is 0.64.
  EXPECT_NEAR(QORM2Area(body), 0.64, 1e-9);
}

TEST_F(QORM2GridTest, CylinderHalvesWithSeamEdge_OneClosedFace) {
  QORSurface *first = nullptr, *second = nullptr;
  Halves(first, second);
  QORDXM2Face* face = BandWithSeam(first, second);
  QORBody* body = Engine()->Transfer(face);
  // The three edges are the two circles and the seam, the two vertices the seam's ends. The joint
  // of the halves at u = pi must leave neither an edge nor a vertex.
  ExpectBody(body, {1, 1, 3, 2});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_TRUE(HasSeam(body));
  // The band is the circumference 2 pi times the height 2.
  EXPECT_NEAR(QORM2Area(body), 4 * kPi, 1e-6);
  EXPECT_EQ(CellsOf(face), 1);
  EXPECT_EQ(CellsOf(Engine()->Find(63)), 1) << "the seam is one edge";
}

TEST_F(QORM2GridTest, SplitSurfaceMode_ClosedFaceBecomesTwo) {
  // The mode is set before Transfer, because the same face gives one closed face without it, as
  // the test above expects.
  Engine()->SetMode(QORMMMModeSplitSurface);
  ASSERT_TRUE(Engine()->IsSplitSurfaceMode());
  QORSurface *first = nullptr, *second = nullptr;
  Halves(first, second);
  QORDXM2Face* face = BandWithSeam(first, second);
  QORBody* body = Engine()->Transfer(face);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(QORCountBody(body).faces, 2);
  // Each half covers only half the turn, so no edge is used twice by one face. The total area
  // stays 4 pi.
  EXPECT_FALSE(HasSeam(body));
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 4 * kPi, 1e-6);
  EXPECT_EQ(CellsOf(face), 2) << "both halves are the face's cells";
}

TEST_F(QORM2GridTest, TwoLoopsRoundTheCylinder_SeamAdded) {
  QORSurface *first = nullptr, *second = nullptr;
  Halves(first, second);
  QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 70);
  face->SetSurface(Surface({first, second}, 2, 1), 1);
  const double r = 1.0;
  QORDXM2Loop* bottom = new QORDXM2Loop(nullptr, Engine(), face, 0);
  bottom->AddEdge(
      EdgeOn(71, {{first, {{0, 0}, {kPi * r, 0}}}, {second, {{kPi * r, 0}, {2 * kPi * r, 0}}}}), 1);
  QORDXM2Loop* top = new QORDXM2Loop(nullptr, Engine(), face, 0);
  // The two loops run in opposite senses, the bottom with u rising and the top with u falling, so
  // that the band between them lies on the left of both in (u, v).
  top->AddEdge(
      EdgeOn(72, {{first, {{0, 2}, {kPi * r, 2}}}, {second, {{kPi * r, 2}, {2 * kPi * r, 2}}}}),
      -1);
  face->AddLoop(bottom);
  face->AddLoop(top);
  QORBody* body = Engine()->Transfer(face);
  // The counts are those of the band with a given seam, though only two edges went in: the third
  // edge is the one the transfer adds.
  ExpectBody(body, {1, 1, 3, 2});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_TRUE(HasSeam(body));
  EXPECT_NEAR(QORM2Area(body), 4 * kPi, 1e-6);
  EXPECT_EQ(CellsOf(Engine()->Find(71)), 1);
  EXPECT_EQ(CellsOf(Engine()->Find(72)), 1);
  // The added seam joins both circles into one wire, so each loop must answer with a cell. Both
  // loops have id 0, so they are asked for by pointer and not through Find.
  EXPECT_EQ(CellsOf(bottom), 1) << "both loops are the face's one wire";
  EXPECT_EQ(CellsOf(top), 1);
}

TEST_F(QORM2GridTest, SurfaceAlone_SkinOverTheWholeGrid) {
  QORSurface *first = nullptr, *second = nullptr;
  Halves(first, second);
  // The surface goes to Transfer without a face or loop, so the border comes from the grid itself.
  // The halves close on each other, which again gives two circles and a seam.
  QORDXM2Surface* surface = Surface({first, second}, 2, 1, 80);
  QORBody* body = Engine()->Transfer(surface);
  ExpectBody(body, {1, 1, 3, 2});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 4 * kPi, 1e-6);
  EXPECT_EQ(CellsOf(surface), 1);
}

TEST_F(QORM2GridTest, PatchesThatDoNotMeet_SurfaceGridError) {
  Handle(Geom_BSplineSurface) bump = Bump();
  Handle(Geom_BSplineSurface) moved = Piece(bump, 0.5, 1, 0, 1);
  // The second half is lifted by 0.5, so the borders at u = 0.5 run parallel, 0.5 apart. Piece
  // returned a copy, so bump and the first half stay where they were.
  moved->Translate(gp_Vec(0, 0, 0.5));
  QORSurface* grid[2] = {Patch(Piece(bump, 0, 0.5, 0, 1)), Patch(moved)};
  QORDXM2Surface* surface = Surface({grid[0], grid[1]}, 2, 1);
  EXPECT_EQ(Engine()->Transfer(surface), nullptr);
  const std::vector<QORM2Failure> failures = Failures();
  // The assertion guards the indexing below and also demands that one cause is reported once only.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].object, surface);
  EXPECT_EQ(failures[0].key, "SurfaceGridERR_402");
  EXPECT_NE(failures[0].diagnostic.find("do not meet"), std::string::npos)
      << failures[0].diagnostic;
}

TEST_F(QORM2GridTest, SphereCapThroughItsPole_DegeneratedEdge) {
  // The upper half of the unit sphere: the equator, the seam up, the pole (a point in 3D), the
  // seam down.
  const QORMathAxis axis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                         QORMathVector(0, 0, 1));
  QORSurface* sphere = Container()->CreateSphere(axis, 1.0, 0.0, 2 * kPi, 0.0, kPi / 2);
  ASSERT_NE(sphere, nullptr);
  QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 90);
  face->SetSurface(Surface({sphere}, 1, 1), 1);
  const double top = kPi / 2;
  QORDXM2Edge* equator = EdgeOn(91, {{sphere, {{0, 0}, {2 * kPi, 0}}}});
  QORDXM2Edge* seam = EdgeOn(92, {{sphere, {{2 * kPi, 0}, {2 * kPi, top}}}});
  QORListPtrQORPCurve other;
  other.Append(Container()->CreatePLine(QORSurParam(0, 0), QORSurParam(0, top), sphere));
  seam->AddPCurve(new QORDXM2PCurve(&other, Engine(), 0), 1);
  // Every point of the p-line at v = pi / 2 is the same point in space, but the loop needs it:
  // without it the boundary would jump from u = 2 pi to u = 0 in the parameter plane.
  QORDXM2Edge* pole = EdgeOn(93, {{sphere, {{2 * kPi, top}, {0, top}}}});
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), face, 0);
  loop->AddEdge(equator, 1);
  loop->AddEdge(seam, 1);
  loop->AddEdge(pole, 1);
  loop->AddEdge(seam, -1);
  face->AddLoop(loop);
  QORBody* body = Engine()->Transfer(face);
  ASSERT_NE(body, nullptr);
  // A body can come back along with recorded failures, so each one is turned into a test failure
  // with its key and text.
  for (const QORM2Failure& failure : Failures())
    ADD_FAILURE() << failure.key << ": " << failure.diagnostic;
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  // Half of the unit sphere's area 4 pi.
  EXPECT_NEAR(QORM2Area(body), 2 * kPi, 1e-6);
  bool degenerated = false;
  // The kernel keeps the pole as an edge flagged degenerated, with no extent in space. At least
  // one is required.
  for (TopExp_Explorer edge(QORKernelOf(body)->shape, TopAbs_EDGE); edge.More(); edge.Next())
    degenerated = degenerated || BRep_Tool::Degenerated(TopoDS::Edge(edge.Current()));
  EXPECT_TRUE(degenerated) << "the pole";
}

TEST_F(QORM2GridTest, FaceWithoutLoop_WholeSurface) {
  QORSurface* grid[2] = {
      Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 0, 0, 1, 3),
      Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 1, 0, 2, 3)};
  QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 95);
  // The sense -1 turns the face over, which changes neither the counts nor the area. With no loop
  // added, the face is bounded by the whole grid, u from 0 to 2 and v from 0 to 3.
  face->SetSurface(Surface({grid[0], grid[1]}, 2, 1), -1);
  QORBody* body = Engine()->Transfer(face);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 6.0, 1e-9);
  EXPECT_EQ(CellsOf(face), 1);
}

TEST_F(QORM2GridTest, RevolutionHalvesOrPieces_OneSkinOfTheWholeTurn) {
  const QORMathAxis axis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                         QORMathVector(0, 0, 1));
  {
    // Two half turns of one frustum: one surface of revolution.
    QORCurve* profile = Container()->CreateLine(QORMathPoint(2, 0, 0), QORMathPoint(4, 0, 5));
    // Both are made as full turns and then limited to one half each. The profile runs along u and
    // the turn along v, so only the v limits change and the grid is 1 x 2.
    QORRevolutionSurface* first = Container()->CreateRevolutionSurface(profile, axis, 0, 2 * kPi);
    QORRevolutionSurface* second = Container()->CreateRevolutionSurface(profile, axis, 0, 2 * kPi);
    ASSERT_TRUE(first && second);
    QORSurLimits limits = first->GetLimits();
    first->SetLimits(QORSurLimits(limits.GetLowU(), 0.0, limits.GetHighU(), kPi));
    second->SetLimits(QORSurLimits(limits.GetLowU(), kPi, limits.GetHighU(), 2 * kPi));
    QORBody* body = Engine()->Transfer(Surface({first, second}, 1, 2, 90));
    ExpectBody(body, {1, 1, 3, 2});
    EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
    // The side of a frustum is pi times the sum of the radii times the slant: 2 + 4 = 6, and the
    // slant over a width of 2 and a height of 5 is sqrt(29).
    EXPECT_NEAR(QORM2Area(body), kPi * 6 * std::sqrt(29.0), 1e-6);
  }
  {
    // A half turn of two profiles, the second's parameter going on from the first's: pieces of
    // two surfaces, joined as B-splines.
    const double r2 = std::sqrt(2.0);
    QORLine* lower = Container()->CreateLine(QORMathPoint(2, 0, 0), QORMathVector(1, 0, 1));
    // The origin is lowered so that parameter r2 falls on (3, 0, 1), where the lower line ends
    // after running r2 from (2, 0, 0). Changing one line's limits means moving the other to match.
    QORLine* upper = Container()->CreateLine(QORMathPoint(3, 0, 1 - r2), QORMathVector(0, 0, 1));
    ASSERT_TRUE(lower && upper);
    ASSERT_TRUE(lower->SetLimits(QORCrvLimits(0.0, r2)));
    ASSERT_TRUE(upper->SetLimits(QORCrvLimits(r2, r2 + 2.0)));
    QORRevolutionSurface* first = Container()->CreateRevolutionSurface(lower, axis, 0, kPi);
    QORRevolutionSurface* second = Container()->CreateRevolutionSurface(upper, axis, 0, kPi);
    ASSERT_TRUE(first && second);
    QORBody* body = Engine()->Transfer(Surface({first, second}, 2, 1, 91));
    // A half turn does not close, so there is no seam: four border edges remain, and the circle
    // where the profiles meet must not be one of them.
    ExpectBody(body, {1, 1, 4, 4});
    EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
    // Over half a turn the cone part gives pi (2 + 3) / 2 times sqrt(2), the cylinder part pi
    // times radius 3 times height 2. The tolerance is 1e-3, against 1e-6 for the frustum above.
    EXPECT_NEAR(QORM2Area(body), kPi * (2.5 * r2 + 6.0), 1e-3);
  }
}
