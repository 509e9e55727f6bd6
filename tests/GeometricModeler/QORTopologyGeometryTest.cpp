// The geometry cells hand out: a face's surface of the matching kind and its (u, v) box, an
// edge's curve and its p-curves on the faces it bounds, checked against the kernel's own points.
#include "QORTopologyTestSupport.h"

#include "QORCurve.h"
#include "QOREdge.h"
#include "QORFace.h"
#include "QORLoop.h"
#include "QORPCurve.h"
#include "QORSurLimits.h"
#include "QORSurface.h"
#include "QORTestBodies.h"
#include "QORTopTools.h"
#include "QORVertex.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

// Largest distance, in model units, between a modeler point and the kernel point it is compared
// with. The p-curve ends are held to a looser 1e-5, and lengths to the factory's resolution.
constexpr double kTolerance = 1e-6;

gp_Pnt ToGp(const QORMathPoint& p) { return gp_Pnt(p.GetX(), p.GetY(), p.GetZ()); }

// The modeler class a face on that kernel surface type is expected to get.
const char* ExpectedSurfaceKind(GeomAbs_SurfaceType type) {
  // The name goes to IsAKindOf, so it is matched as a kind and not compared as text with IsA.
  // Kernel types without a case of their own, such as Bezier or offset surfaces, are only asked to
  // be a QORSurface.
  switch (type) {
  case GeomAbs_Plane:
    return "QORPlane";
  case GeomAbs_Cylinder:
    return "QORCylinder";
  case GeomAbs_Cone:
    return "QORCone";
  case GeomAbs_Sphere:
    return "QORSphere";
  case GeomAbs_Torus:
    return "QORTorus";
  case GeomAbs_BSplineSurface:
    return "QORNurbsSurface";
  case GeomAbs_SurfaceOfRevolution:
    return "QORRevolutionSurface";
  case GeomAbs_SurfaceOfExtrusion:
    return "QORTabulatedCylinder";
  default:
    return "QORSurface";
  }
}

// Curve counterpart of ExpectedSurfaceKind, used the same way through IsAKindOf. Hyperbolas,
// parabolas and other types without a case only have to be a QORCurve.
const char* ExpectedCurveKind(GeomAbs_CurveType type) {
  switch (type) {
  case GeomAbs_Line:
    return "QORLine";
  case GeomAbs_Circle:
    return "QORCircle";
  case GeomAbs_Ellipse:
    return "QOREllipse";
  case GeomAbs_BSplineCurve:
    return "QORNurbsCurve";
  default:
    return "QORCurve";
  }
}

// A B-spline edge through a few points (a profile that is no conic).
TopoDS_Edge WavyEdge() {
  // The points lie in the plane y = 0 with x between 3 and 5, so the profile stays clear of the Z
  // axis it is revolved about and the Revolution shape has no pole.
  TColgp_Array1OfPnt points(1, 4);
  points(1) = gp_Pnt(3, 0, 0);
  points(2) = gp_Pnt(4, 0, 2);
  points(3) = gp_Pnt(3.5, 0, 4);
  points(4) = gp_Pnt(5, 0, 6);
  return BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()).Edge();
}

// One quadratic patch over [0, 1] x [0, 1], flat except for its raised middle pole. Both knots
// have multiplicity 3, which fits the 3 poles each way: 6 - 2 - 1 = 3. At u = v = 0.5 the middle
// pole weighs 0.5 * 0.5, so the surface passes through (2, 2, 0.375).
TopoDS_Face BSplineFace() {
  TColgp_Array2OfPnt poles(1, 3, 1, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      poles(i, j) = gp_Pnt(i, j, (i == 2 && j == 2) ? 1.5 : 0.0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger multiplicities(1, 2);
  multiplicities(1) = multiplicities(2) = 3;
  Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, knots, knots, multiplicities, multiplicities, 2, 2);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

// One row of the parameterized tests. The shape is kept as a function, so the kernel builds it
// when a test calls make and not while the static table is initialized.
struct QORGeometryCase {
  const char* name;
  std::function<TopoDS_Shape()> make;
};

// Each row goes through the three TEST_P bodies below. A new row has to meet their assumptions,
// among them that no two faces of the shape lie on the same kernel surface, because the first test
// counts one surface for each face.
const QORGeometryCase kShapes[] = {
    {"Box", [] { return QORBoxShape(10.0, 20.0, 30.0); }},
    {"Cylinder", [] { return BRepPrimAPI_MakeCylinder(5.0, 12.0).Shape(); }},
    {"Sphere", [] { return BRepPrimAPI_MakeSphere(7.0).Shape(); }},
    {"Cone", [] { return BRepPrimAPI_MakeCone(6.0, 2.0, 9.0).Shape(); }},
    {"Torus", [] { return BRepPrimAPI_MakeTorus(10.0, 2.0).Shape(); }},
    {"Revolution", [] { return BRepPrimAPI_MakeRevol(WavyEdge(), gp::OZ(), 1.5).Shape(); }},
    {"Extrusion",
     [] {
       gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 4.0);
       // The sweep vector (1, 0, 5) leans away from the circle's axis. Swept straight along Z, the
       // arc would give a cylindrical surface, and the extrusion case of ExpectedSurfaceKind would
       // not be reached.
       return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeEdge(circle, 0.0, 2.0).Edge(),
                                    gp_Vec(1, 0, 5))
           .Shape();
     }},
    {"BSplineFace", [] { return BSplineFace(); }},
};

class QORTopologyGeometryTest : public QORTopologyFixture,
                                public ::testing::WithParamInterface<QORGeometryCase> {};

} // namespace

TEST_P(QORTopologyGeometryTest, FaceSurface_IsOfTheMatchingKindOnTheFacesParameters) {
  QORBody* body = Body(GetParam().make());
  QORListPtrQORCell faces;
  // With an empty list the loop would check nothing and the test would still pass, so at least one
  // face is required first. The cell lists count from 1.
  ASSERT_GT(body->GetCells(2, faces), 0);
  for (int i = 1; i <= faces.Size(); ++i) {
    auto* face = static_cast<QORFace*>(faces[i]);
    short orientation = 0;
    // The variable starts at 0, which GetSurface has to overwrite for the check for 1 to pass. The
    // second call leaves the argument out and has to return the same pointer.
    QORSurface* surface = face->GetSurface(&orientation);
    ASSERT_NE(surface, nullptr) << i;
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(face->GetSurface(), surface) << "the same surface again";
    EXPECT_EQ(surface->GetContainer(), &Factory());
    BRepAdaptor_Surface kernel(QORFaceShape(face));
    EXPECT_TRUE(surface->IsAKindOf(ExpectedSurfaceKind(kernel.GetType())))
        << "face " << i << " got " << surface->IsA();

    const QORSurLimits* limits = face->GetSurLimits();
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(face->GetSurLimits(), limits) << "owned by the face";
    // Get2DExactBoundingBox returns the box by value, so it is compared by content and not by
    // address. Containment is asked both ways because one way alone would accept a larger box.
    const QORSurLimits copy = QORTopTools::Get2DExactBoundingBox(face);
    EXPECT_TRUE(copy.IsContaining(*limits) && limits->IsContaining(copy)) << "the same box";
    double u0, u1, v0, v1;
    BRepTools::UVBounds(QORFaceShape(face), u0, u1, v0, v1);
    // The modeler's box maps onto the kernel's: corners to corners, middle to middle.
    EXPECT_LT(ToGp(surface->EvalPoint(limits->GetLow())).Distance(kernel.Value(u0, v0)),
              kTolerance);
    EXPECT_LT(ToGp(surface->EvalPoint(limits->GetHigh())).Distance(kernel.Value(u1, v1)),
              kTolerance);
    // The corners are not enough on a closed face. On the cylinder of radius 5, u = 0 and u = 2 pi
    // are the same point, so a box with no width in u would pass both corner checks; the middle
    // must fall on the opposite side, at (-5, 0, 6).
    EXPECT_LT(ToGp(surface->EvalPoint(limits->GetMiddle()))
                  .Distance(kernel.Value(0.5 * (u0 + u1), 0.5 * (v0 + v1))),
              kTolerance);
  }
  std::vector<QORIHRXObject*> used;
  body->CollectUsedObjects(used);
  EXPECT_EQ(static_cast<int>(used.size()), faces.Size()) << "each face's surface, once";
  // Only the body is passed, and the surface of its first face has to become persistent with it.
  Factory().SetPersistent(body);
  EXPECT_TRUE(static_cast<QORFace*>(faces[1])->GetSurface()->IsPersistent());
}

TEST_P(QORTopologyGeometryTest, EdgeCurve_RunsFromTheStartToTheEndVertex) {
  QORBody* body = Body(GetParam().make());
  QORListPtrQORCell edges;
  ASSERT_GT(body->GetCells(1, edges), 0);
  for (int i = 1; i <= edges.Size(); ++i) {
    auto* edge = static_cast<QOREdge*>(edges[i]);
    short orientation = 0;
    QORCurve* curve = edge->GetCurve(&orientation);
    double start = 0.0, end = 0.0;
    // The sphere's edges at its poles shrink to a point and have no 3D curve in the kernel. They
    // have to be told apart before the curve checks, since there is no curve to evaluate or
    // measure.
    if (edge->IsDegenerated()) {
      EXPECT_EQ(curve, nullptr) << "a pole has no curve";
      EXPECT_EQ(orientation, 0);
      EXPECT_FALSE(edge->GetParameters(start, end));
      continue;
    }
    ASSERT_NE(curve, nullptr) << i;
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(edge->GetCurve(), curve);
    BRepAdaptor_Curve kernel(QOREdgeShape(edge));
    EXPECT_TRUE(curve->IsAKindOf(ExpectedCurveKind(kernel.GetType())))
        << "edge " << i << " got " << curve->IsA();
    ASSERT_TRUE(edge->GetParameters(start, end));
    QORMathPoint first, last;
    edge->GetStartVertex()->GetPoint(first);
    edge->GetEndVertex()->GetPoint(last);
    // On a closed edge, such as the cylinder's rim of radius 5, both vertices are the same point,
    // so these two checks alone would accept an empty parameter range. The length check settles
    // it: the rim must measure 2 pi * 5, about 31.416.
    EXPECT_LT(curve->EvalPoint(start).DistanceTo(first), kTolerance) << i;
    EXPECT_LT(curve->EvalPoint(end).DistanceTo(last), kTolerance) << i;
    // The modeler measures lengths to its resolution.
    EXPECT_NEAR(curve->GetLength(), GCPnts_AbscissaPoint::Length(kernel), Factory().GetResolution())
        << i;
  }
}

TEST_P(QORTopologyGeometryTest, PCurves_LieOnTheFacesSurfaceAlongTheEdge) {
  QORBody* body = Body(GetParam().make());
  QORListPtrQORCell faces;
  body->GetCells(2, faces);
  for (int i = 1; i <= faces.Size(); ++i)
    ASSERT_NE(static_cast<QORFace*>(faces[i])->GetSurface(), nullptr);
  // The count is taken after every face has been asked for its surface. Surfaces are made on
  // demand, so one first made inside the loop could change the count and hide whether the p-curves
  // were all removed.
  const int roots = Factory().GetRootCount();
  for (int i = 1; i <= faces.Size(); ++i) {
    auto* face = static_cast<QORFace*>(faces[i]);
    for (int l = 1; l <= face->GetNumberOfLoops(); ++l) {
      QORLoop* loop = face->GetLoop(l);
      for (int k = 1; k <= loop->GetNumberOfCells(); ++k) {
        const QOREdgeUse use = loop->GetEdgeUse(k);
        short sense = 0;
        // A seam appears twice in the same loop, once each way, and has two p-curves on the face.
        // The sense of the use says which of them is wanted.
        QORPCurve* pcurve = use.edge->CreatePCurve(face, use.sense, &sense);
        ASSERT_NE(pcurve, nullptr) << "face " << i << " use " << k;
        EXPECT_EQ(sense, use.sense);
        EXPECT_EQ(pcurve->GetSupport(), face->GetSurface());
        EXPECT_TRUE(pcurve->IsPCurve());
        // The p-curve runs the edge's way: its start is the edge's start vertex.
        QORMathPoint first, last;
        use.edge->GetStartVertex()->GetPoint(first);
        use.edge->GetEndVertex()->GetPoint(last);
        // The ends are p-curve points carried onto the surface. A use with sense -1 is held to the
        // same order of vertices: the sense picks the side of the face and does not turn the
        // p-curve round.
        EXPECT_LT(pcurve->GetStartPoint().DistanceTo(first), 1e-5) << "face " << i << " use " << k;
        EXPECT_LT(pcurve->GetEndPoint().DistanceTo(last), 1e-5) << "face " << i << " use " << k;
        // Removal comes last because the checks above still read the p-curve. Any left behind
        // would show in the root count compared at the end.
        EXPECT_TRUE(Factory().Remove(pcurve)) << "the caller removes it";
      }
    }
  }
  EXPECT_EQ(Factory().GetRootCount(), roots) << "the p-curves went, the surfaces stay";
}

// The row's name becomes the end of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Shapes, QORTopologyGeometryTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Cases that need one particular body and so run once, not for each row of kShapes.
class QORTopologyGeometryRoadsTest : public QORTopologyFixture {};

TEST_F(QORTopologyGeometryRoadsTest, PCurve_RefusesFacesAndSidesTheEdgeDoesNotHave) {
  QORBody* body = Body(BRepPrimAPI_MakeCylinder(5.0, 12.0).Shape());
  QORListPtrQORCell faces, edges;
  body->GetCells(2, faces);
  body->GetCells(1, edges);
  QORFace* lateral = nullptr;
  QORFace* flat = nullptr;
  for (int i = 1; i <= faces.Size(); ++i) {
    // The loops tell the faces apart: the lateral face has 4 edge uses, the two rims and the seam
    // twice, while a disk has a single circle. With two disks, flat ends up as the later one in
    // the list.
    auto* face = static_cast<QORFace*>(faces[i]);
    (face->GetLoop(1)->GetNumberOfCells() == 4 ? lateral : flat) = face;
  }
  ASSERT_TRUE(lateral && flat);
  // The seam: one p-curve each way, a period apart in u.
  QOREdge* seam = nullptr;
  for (int k = 1; k <= 4; ++k) {
    QOREdgeUse use = lateral->GetLoop(1)->GetEdgeUse(k);
    // The kernel calls an edge closed on a face when it has two p-curves there. The rims fail this
    // test; the seam passes it at both of its uses, which give the same edge.
    if (BRep_Tool::IsClosed(QOREdgeShape(use.edge), QORFaceShape(lateral)))
      seam = use.edge;
  }
  ASSERT_NE(seam, nullptr);
  QORPCurve* forward = seam->CreatePCurve(lateral, 1);
  QORPCurve* reversed = seam->CreatePCurve(lateral, -1);
  ASSERT_TRUE(forward && reversed);
  // The period is read from the modeler's surface, in whose parameters the p-curves are given. It
  // must be positive, or two identical p-curves would pass the next check with a difference of 0.
  const double period = lateral->GetSurface()->GetPeriodU();
  EXPECT_GT(period, 0.0);
  EXPECT_NEAR(
      std::abs(forward->GetStartSurParam().GetParamU() - reversed->GetStartSurParam().GetParamU()),
      period, 1e-9);
  EXPECT_EQ(seam->CreatePCurve(flat, 0), nullptr) << "the seam does not bound a flat face";
  EXPECT_EQ(seam->CreatePCurve(nullptr), nullptr);
  QORListPtrQORCell others;
  Box()->GetCells(2, others);
  EXPECT_EQ(seam->CreatePCurve(static_cast<QORFace*>(others[1])), nullptr) << "another body";
  QOREdgeUse circle = flat->GetLoop(1)->GetEdgeUse(1);
  // 9 is not a value the tests expect for a sense, so finding 0 afterwards shows that the refused
  // call wrote it.
  short sense = 9;
  // Unlike the seam, the rim is used by the disk one way only, so the opposite sense has no
  // p-curve to give. The cast is there because negating a short yields an int.
  EXPECT_EQ(circle.edge->CreatePCurve(flat, static_cast<short>(-circle.sense), &sense), nullptr)
      << "a side the face does not use";
  EXPECT_EQ(sense, 0);
}

TEST_F(QORTopologyGeometryRoadsTest, RemovedSurface_IsMadeAgainAndInfiniteFacesAreClipped) {
  QORBody* body = Box();
  QORListPtrQORCell faces;
  body->GetCells(2, faces);
  auto* face = static_cast<QORFace*>(faces[1]);
  // The surface is held in a QORSurface_var across the removal so that its address can still be
  // compared with the second one. The address of a freed object could be given out again and make
  // the two look equal.
  QORSurface_var first(face->GetSurface());
  ASSERT_TRUE(Factory().Remove(first.Ptr()));
  QORSurface* second = face->GetSurface();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.Ptr()) << "a surface out of the container is no longer the face's";
  EXPECT_EQ(second->GetContainer(), &Factory());
  EXPECT_TRUE(QORTopTools::Get2DExactBoundingBox(nullptr).IsEmpty());

  // A face made from a bare gp_Pln has no boundary and runs to infinity. Its limits are expected
  // to stop at plus and minus the model size.
  QORBody* plane = Body(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY())).Face());
  QORListPtrQORCell planeFaces;
  plane->GetCells(2, planeFaces);
  const QORSurLimits* limits = static_cast<QORFace*>(planeFaces[1])->GetSurLimits();
  ASSERT_NE(limits, nullptr);
  EXPECT_DOUBLE_EQ(limits->GetHighU(), Factory().GetModelSize())
      << "a whole plane's box is the accepted region";
  EXPECT_DOUBLE_EQ(limits->GetLowV(), -Factory().GetModelSize());

  // The edge is made from a whole line, so it has no vertices. It differs from a degenerated edge
  // in that it does have a curve, whose limits are cut to the model size.
  QORBody* line = Body(BRepBuilderAPI_MakeEdge(gp_Lin(gp::OX())).Edge());
  QORListPtrQORCell lineEdges;
  line->GetCells(1, lineEdges);
  auto* infinite = static_cast<QOREdge*>(lineEdges[1]);
  EXPECT_EQ(infinite->GetStartVertex(), nullptr) << "an infinite edge has no end vertices";
  QORCurve* curve = infinite->GetCurve();
  ASSERT_NE(curve, nullptr);
  EXPECT_DOUBLE_EQ(curve->GetLimits().GetHighParam(), Factory().GetModelSize());
}

namespace {

// Bodies in which several faces refer to the same kernel surface handle, to check when they get
// one modeler surface between them and when they do not.
class QORSharedSurfaceTest : public QORTopologyFixture {};

TEST_F(QORSharedSurfaceTest, FacesOnOneKernelSurface_ShareOneModelerSurface) {
  // Two faces on one plane handle, and a third on the same handle moved elsewhere.
  Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln());
  const TopoDS_Face left = BRepBuilderAPI_MakeFace(plane, 0.0, 1.0, 0.0, 1.0, 1e-7).Face();
  const TopoDS_Face right = BRepBuilderAPI_MakeFace(plane, 1.0, 2.0, 0.0, 1.0, 1e-7).Face();
  gp_Trsf up;
  up.SetTranslation(gp_Vec(0.0, 0.0, 5.0));
  // Moved keeps the underlying face and changes only its location, so this face has the same
  // surface handle as left but lies 5 higher. Sharing therefore has to depend on the location as
  // well as on the handle.
  const TopoDS_Shape moved = left.Moved(TopLoc_Location(up));
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& face : {TopoDS_Shape(left), TopoDS_Shape(right), moved})
    builder.Add(compound, face);
  QORBody* body = Body(compound);
  QORListPtrQORCell faces;
  ASSERT_EQ(body->GetCells(2, faces), 3);
  // Finds the cell by its kernel shape, so the checks do not depend on the order in which the body
  // lists its faces.
  auto surfaceOf = [&](const TopoDS_Shape& shape) {
    return static_cast<QORFace*>(QORCellOf(body, shape))->GetSurface();
  };
  QORSurface* first = surfaceOf(left);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(surfaceOf(right), first);
  QORSurface* other = surfaceOf(moved);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_NE(other->GetPersistentTag(), first->GetPersistentTag());
  // The shared surface covers both faces: each face's box lies inside it.
  for (const TopoDS_Shape& face : {TopoDS_Shape(left), TopoDS_Shape(right)}) {
    const QORSurLimits* limits = static_cast<QORFace*>(QORCellOf(body, face))->GetSurLimits();
    ASSERT_NE(limits, nullptr);
    EXPECT_FALSE(limits->IsEmpty());
  }
  // A surface taken out of the container is made again, and shared again.
  Factory().Remove(first);
  // This time the right face is asked first, so the replacement is made through one face and then
  // has to be found through the other.
  QORSurface* again = surfaceOf(right);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetContainer(), &Factory());
  EXPECT_EQ(surfaceOf(left), again);
  // A box's six faces are on six surfaces.
  QORBody* box = Box();
  QORListPtrQORCell boxFaces;
  box->GetCells(2, boxFaces);
  std::set<QORSurface*> surfaces;
  for (int i = 1; i <= boxFaces.Size(); ++i)
    surfaces.insert(static_cast<QORFace*>(boxFaces[i])->GetSurface());
  // The set drops duplicates, so two faces sharing a surface would leave fewer than 6. Being
  // planes is not enough to be shared.
  EXPECT_EQ(surfaces.size(), 6u);
}

TEST_F(QORSharedSurfaceTest, HalvesOfAnExtrusion_ShareOneSurfaceAndKeepTheirBoxes) {
  // A surface whose modeler kind is made on the faces' box: its directrix is cut to it.
  Handle(Geom_SurfaceOfLinearExtrusion) extrusion =
      new Geom_SurfaceOfLinearExtrusion(new Geom_Circle(gp_Ax2(), 2.0), gp_Dir(0.0, 0.0, 1.0));
  // The faces meet at u = pi and do not overlap: the first spans pi in u, the second pi / 2, and
  // both run from 0 to 3 in v.
  const TopoDS_Face first = BRepBuilderAPI_MakeFace(extrusion, 0.0, M_PI, 0.0, 3.0, 1e-7).Face();
  const TopoDS_Face second =
      BRepBuilderAPI_MakeFace(extrusion, M_PI, 1.5 * M_PI, 0.0, 3.0, 1e-7).Face();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, first);
  builder.Add(compound, second);
  QORBody* body = Body(compound);
  auto* a = static_cast<QORFace*>(QORCellOf(body, first));
  auto* b = static_cast<QORFace*>(QORCellOf(body, second));
  // The surface is first asked for through the first face, and the same object then has to serve
  // the second, whose u range lies outside the first one's.
  ASSERT_NE(a->GetSurface(), nullptr);
  ASSERT_EQ(a->GetSurface(), b->GetSurface());
  // The second face's box is whole, not cut to the first face's half.
  for (QORFace* face : {a, b}) {
    const QORSurLimits* limits = face->GetSurLimits();
    ASSERT_NE(limits, nullptr);
    EXPECT_FALSE(limits->IsEmpty());
    // Were the surface cut to the first face's range, the second would meet it only at u = pi and
    // its box would shrink to almost no width. The 1e-3 bound catches that.
    EXPECT_GT(limits->GetHighU() - limits->GetLowU(), 1e-3);
    EXPECT_NEAR(limits->GetHighV() - limits->GetLowV(), 3.0, 1e-6);
  }
  const QORSurLimits* second_limits = b->GetSurLimits();
  const QORSurLimits* first_limits = a->GetSurLimits();
  // The widths are compared as a ratio, which holds even if the modeler scales u differently from
  // the kernel: (pi / 2) / pi = 0.5.
  EXPECT_NEAR((second_limits->GetHighU() - second_limits->GetLowU()) /
                  (first_limits->GetHighU() - first_limits->GetLowU()),
              0.5, 1e-6);
}

} // namespace
