// Kernel shapes with defects for the healing tests.
#include "QORDefectiveShapes.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <vector>

namespace {
// Builds kernel shapes with chosen defects, and a few sound ones, from a box or square of side 10.
// The box variants mostly start from loose copies of the six faces, pick out the top one by its
// height and sew what should be joined. Where a defect must survive, the wire or shell is put
// together with BRep_Builder, which adds parts without checking that they connect.
constexpr double kSide = 10.0;

// Checking the vertices is enough because the box faces are planar: a side face has vertices at z
// = 0 and fails. A shift along X leaves z unchanged, so the test also works on the moved top face.
bool IsTop(const TopoDS_Face& face) {
  // The top face of the box is the one whose points all lie at z = side.
  for (TopExp_Explorer vertices(face, TopAbs_VERTEX); vertices.More(); vertices.Next())
    if (BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())).Z() < kSide - 1e-9)
      return false;
  return true;
}

/// The six faces of the box, unshared, the top one shifted along X.
std::vector<TopoDS_Shape> LooseFaces(double shift) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(kSide, kSide, kSide).Shape();
  std::vector<TopoDS_Shape> faces;
  gp_Trsf move;
  move.SetTranslation(gp_Vec(shift, 0.0, 0.0));
  for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next()) {
    // Both branches duplicate the geometry, even for a zero shift. Faces taken straight from the
    // box would still share their edges, and there would be nothing left for sewing to join or
    // leave open.
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    if (IsTop(face))
      faces.push_back(BRepBuilderAPI_Transform(face, move, Standard_True).Shape());
    else
      faces.push_back(BRepBuilderAPI_Copy(face).Shape());
  }
  return faces;
}

TopoDS_Shape SewnFaces(const std::vector<TopoDS_Shape>& faces, double tolerance) {
  // No cutting: a free edge stays whole, as a face importer leaves it.
  BRepBuilderAPI_Sewing sewing(tolerance, Standard_True, Standard_True, Standard_False);
  for (const TopoDS_Shape& face : faces)
    sewing.Add(face);
  // Perform has to follow the last Add and precede SewedShape. The result need not be a single
  // shell, so callers that want one search it with an explorer.
  sewing.Perform();
  return sewing.SewedShape();
}
} // namespace

// With the defaults, the shift of 0.005 exceeds the tolerance of 0.001, so four edges stay free
// around the top face and four on the rim of the sides.
TopoDS_Shape QORShiftedTopBoxShape(double shift, double tolerance) {
  return SewnFaces(LooseFaces(shift), tolerance);
}

TopoDS_Shape QORShellWithGapShape(double shift) {
  // The five faces sewn, then the shifted top face put into the same shell.
  std::vector<TopoDS_Shape> faces = LooseFaces(shift);
  TopoDS_Shape top;
  std::vector<TopoDS_Shape> others;
  for (const TopoDS_Shape& face : faces) {
    if (IsTop(TopoDS::Face(face)))
      top = face;
    else
      others.push_back(face);
  }
  // The five copies coincide exactly along their common edges, so a tight tolerance joins them.
  // The top face is kept out of the sewing, as its edges must stay separate from the rim.
  const TopoDS_Shape sewn = SewnFaces(others, 1e-6);
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (TopExp_Explorer it(sewn, TopAbs_FACE); it.More(); it.Next())
    builder.Add(shell, it.Current());
  builder.Add(shell, top);
  // The shell holds six faces but still has free edges along the gap, so it is marked open.
  shell.Closed(Standard_False);
  return shell;
}

TopoDS_Shape QOROpenBoxShape() {
  std::vector<TopoDS_Shape> others;
  for (const TopoDS_Shape& face : LooseFaces(0.0))
    if (!IsTop(TopoDS::Face(face)))
      others.push_back(face);
  const TopoDS_Shape sewn = SewnFaces(others, 1e-6);
  // Returns the first shell found, without any compound around it; the sewn result itself is the
  // fallback when it contains no shell.
  for (TopExp_Explorer it(sewn, TopAbs_SHELL); it.More(); it.Next())
    return it.Current();
  return sewn;
}

TopoDS_Shape QORSquareWithSmallEdgeShape(double small) {
  BRepBuilderAPI_MakePolygon polygon;
  polygon.Add(gp_Pnt(0.0, 0.0, 0.0));
  polygon.Add(gp_Pnt(kSide, 0.0, 0.0));
  // With the default of 0.0005 the right side runs to (10, 9.9995), and the short edge covers the
  // rest up to (10, 10).
  polygon.Add(gp_Pnt(kSide, kSide - small, 0.0));
  polygon.Add(gp_Pnt(kSide, kSide, 0.0));
  polygon.Add(gp_Pnt(0.0, kSide, 0.0));
  polygon.Close();
  return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

TopoDS_Shape QORSquareWithGapShape(double gap) {
  const TopoDS_Vertex v1 = BRepBuilderAPI_MakeVertex(gp_Pnt(0.0, 0.0, 0.0));
  const TopoDS_Vertex v2 = BRepBuilderAPI_MakeVertex(gp_Pnt(kSide, 0.0, 0.0));
  const TopoDS_Vertex v3 = BRepBuilderAPI_MakeVertex(gp_Pnt(kSide, kSide, 0.0));
  // A separate vertex, at (10.003, 10) by default. The other corners are shared by their two
  // edges, so this is the one break in the wire.
  const TopoDS_Vertex v3b = BRepBuilderAPI_MakeVertex(gp_Pnt(kSide + gap, kSide, 0.0));
  const TopoDS_Vertex v4 = BRepBuilderAPI_MakeVertex(gp_Pnt(0.0, kSide, 0.0));
  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  // The builder accepts the disconnected edges as they are; BRepBuilderAPI_MakeWire would report
  // the wire as disconnected.
  builder.Add(wire, BRepBuilderAPI_MakeEdge(v1, v2).Edge());
  builder.Add(wire, BRepBuilderAPI_MakeEdge(v2, v3).Edge());
  builder.Add(wire, BRepBuilderAPI_MakeEdge(v3b, v4).Edge());
  builder.Add(wire, BRepBuilderAPI_MakeEdge(v4, v1).Edge());
  TopoDS_Face face;
  builder.MakeFace(face, new Geom_Plane(gp_Pln()), 1e-7);
  builder.Add(face, wire);
  return face;
}

TopoDS_Shape QORBoxWithReversedFaceShape() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(kSide, kSide, kSide).Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    // Reversed returns a shape with flipped orientation on the same edges, so the shell stays
    // connected and the top normal alone points the wrong way.
    builder.Add(shell, IsTop(face) ? face.Reversed() : TopoDS_Shape(face));
  }
  shell.Closed(Standard_True);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

TopoDS_Shape QORTwoCoplanarFacesShape() {
  // Equal planes in two separate objects: comparing handles tells them apart, comparing geometry
  // does not. The U ranges 0 to 10 and 10 to 20 meet at x = 10, where sewing merges the two edges.
  Handle(Geom_Plane) first = new Geom_Plane(gp_Pln());
  Handle(Geom_Plane) second = new Geom_Plane(gp_Pln());
  const TopoDS_Face left = BRepBuilderAPI_MakeFace(first, 0.0, kSide, 0.0, kSide, 1e-7).Face();
  const TopoDS_Face right =
      BRepBuilderAPI_MakeFace(second, kSide, 2 * kSide, 0.0, kSide, 1e-7).Face();
  const TopoDS_Shape sewn = SewnFaces({left, right}, 1e-6);
  for (TopExp_Explorer it(sewn, TopAbs_SHELL); it.More(); it.Next())
    return it.Current();
  return sewn;
}

TopoDS_Shape QORTwoFacesOnOnePlaneShape() {
  // One handle serves both faces, in contrast to QORTwoCoplanarFacesShape, whose layout is
  // otherwise the same.
  Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln());
  const TopoDS_Face left = BRepBuilderAPI_MakeFace(plane, 0.0, kSide, 0.0, kSide, 1e-7).Face();
  const TopoDS_Face right =
      BRepBuilderAPI_MakeFace(plane, kSide, 2 * kSide, 0.0, kSide, 1e-7).Face();
  const TopoDS_Shape sewn = SewnFaces({left, right}, 1e-6);
  for (TopExp_Explorer it(sewn, TopAbs_SHELL); it.More(); it.Next())
    return it.Current();
  return sewn;
}
