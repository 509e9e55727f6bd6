// The verifier of kernel geometry and shape bytes accepts everything the encoders write and
// refuses truncations and forged counts, codes and indices before the kernel reads them.
#include "QORBinaryShapeVerifier.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXCodecSupport.h"
#include "QORHRXStream.h"
#include "QORTestBodies.h"
#include "QORVRAXSeeds.h"

#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp.hxx>
#include <gp_Cylinder.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
using Verifier = bool (*)(const std::string&);

// The header text that opens a binary shape, leading newline included. Refuses_AForwardReference
// places it at the head of its hand-made bytes and compares that header with what QOREncodeShape
// writes, so a change of the kernel's wording shows up there.
const char kVersionLine[] = "\nOpen CASCADE Topology V4, (c) Open Cascade\n";

// One valid sample. The name is both the failure message and the key Find looks up, so two samples
// must not share one. The verifier travels with the bytes because each kind of geometry has its
// own.
struct Encoding {
  std::string name;
  std::string bytes;
  Verifier verify;
};

// One cubic span without interior knots: the multiplicities add up to 4 + 4 = 8, which is 4 poles
// + degree 3 + 1, the relation the kernel's constructor demands. The weights must differ from each
// other, since the kernel keeps a curve with equal weights as a non-rational one and the bytes
// would then hold no weights.
Handle(Geom_BSplineCurve) RationalCubic() {
  TColgp_Array1OfPnt poles(1, 4);
  poles(1) = gp_Pnt(0, 0, 0);
  poles(2) = gp_Pnt(1, 2, 0);
  poles(3) = gp_Pnt(3, 2, 1);
  poles(4) = gp_Pnt(4, 0, 0);
  TColStd_Array1OfReal weights(1, 4);
  weights(1) = 1.0;
  weights(2) = 0.8;
  weights(3) = 1.2;
  weights(4) = 1.0;
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(4);
  return new Geom_BSplineCurve(poles, weights, knots, mults, 3);
}

// The multiplicities give 3 + 3 = 6, that is 3 poles + degree 2 + 1. Having a single span keeps
// the curve smooth, so it can also serve as the basis of the "offset 2d" sample; the kernel
// refuses an offset from a basis that is only C0.
Handle(Geom2d_BSplineCurve) Quadratic2d() {
  TColgp_Array1OfPnt2d poles(1, 3);
  poles(1) = gp_Pnt2d(0, 0);
  poles(2) = gp_Pnt2d(1, 2);
  poles(3) = gp_Pnt2d(3, 0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(3);
  return new Geom2d_BSplineCurve(poles, knots, mults, 2);
}

// Degree 1 in U and 2 in V: two poles with multiplicities 2 + 2 = 4 = 2 + 1 + 1, and three poles
// with 3 + 3 = 6 = 3 + 2 + 1. The directions differ on purpose of coverage: counts read in the
// wrong order would no longer fit the degrees.
Handle(Geom_BSplineSurface) BilinearSurface() {
  TColgp_Array2OfPnt poles(1, 2, 1, 3);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j)
      poles(i, j) = gp_Pnt(i, j, i * j * 0.1);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
  uMults.Init(2);
  vMults.Init(3);
  return new Geom_BSplineSurface(poles, knots, knots, uMults, vMults, 1, 2);
}

// Shared sub-shapes under elementary and compound locations.
TopoDS_Shape LocatedCompound() {
  // Moved changes only the location of a shape, so the three additions below refer to the same
  // solid, and the encoding keeps its faces, edges and vertices once beside a table of locations.
  TopoDS_Shape box = QORBoxShape(1, 2, 3);
  gp_Trsf move, turn;
  move.SetTranslation(gp_Vec(1, 2, 3));
  turn.SetRotation(gp::OZ(), 1.0);
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, box.Moved(TopLoc_Location(move)));
  // A product of two transforms, which the format writes as a chain of references to elementary
  // locations and not as a matrix of its own.
  builder.Add(compound, box.Moved(TopLoc_Location(turn) * TopLoc_Location(move)));
  // One transform raised to a power, written as a reference with the exponent 2.
  builder.Add(compound, box.Moved(TopLoc_Location(move).Powered(2)));
  return compound;
}

// A cylindrical face with a free vertex on one of its edges, carrying the three kinds of point
// representation the binary format knows: a parameter on the 3D curve, a parameter on the curve
// on the face, and (u, v) on the face.
TopoDS_Shape VertexPointRepresentations() {
  // U runs over 3 radians, less than a full turn, so the face has no seam and its boundary edge
  // carries one curve on the face. A seam edge would carry two.
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Cylinder(gp::XOY(), 1.0), 0.0, 3.0, 0.0, 1.0).Face();
  TopExp_Explorer edges(face, TopAbs_EDGE);
  const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
  double first = 0, last = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  const double middle = 0.5 * (first + last);
  // The vertex must not be an end of the edge. For an end vertex the builder would change the
  // edge's parameter range, and no point representation would be stored in the vertex.
  const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(curve->Value(middle)).Vertex();
  BRep_Builder builder;
  builder.UpdateVertex(vertex, middle, edge, 1e-7);     // on the curve and on the curve on the face
  builder.UpdateVertex(vertex, 0.5, 0.5, face, 1e-7);  // on the face
  int onCurve = 0, onCurveOnSurface = 0, onSurface = 0;
  // The counts check the sample itself. If one kind of representation were not stored, the shape
  // would still encode and be accepted, and the tests would quietly stop covering that record.
  for (const auto& representation : Handle(BRep_TVertex)::DownCast(vertex.TShape())->Points()) {
    onCurve += representation->IsPointOnCurve() ? 1 : 0;
    onCurveOnSurface += representation->IsPointOnCurveOnSurface() ? 1 : 0;
    onSurface += representation->IsPointOnSurface() ? 1 : 0;
  }
  EXPECT_EQ(1, onCurve);
  EXPECT_EQ(1, onCurveOnSurface);
  EXPECT_EQ(1, onSurface);
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, face);
  // The face does not refer to the vertex, so it has to be added by itself to reach the encoder.
  builder.Add(compound, vertex);
  return compound;
}

// Builds the valid samples the tests start from: nine kinds of curve in space, the same nine in
// the plane, eleven kinds of surface, and whole shapes. A sample added here is picked up by the
// acceptance and truncation tests without further change.
std::vector<Encoding> Encodings() {
  const gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1));
  const gp_Ax2d frame2d(gp_Pnt2d(1, 2), gp_Dir2d(1, 0));
  const gp_Ax3 ax3(frame);
  Handle(Geom_Curve) line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  Handle(Geom_Curve) circle = new Geom_Circle(frame, 3.0);
  Handle(Geom2d_Curve) line2d = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 1));
  Handle(Geom_Surface) plane = new Geom_Plane(ax3);
  TColgp_Array1OfPnt bezierPoles(1, 3);
  bezierPoles(1) = gp_Pnt(0, 0, 0);
  bezierPoles(2) = gp_Pnt(1, 1, 0);
  bezierPoles(3) = gp_Pnt(2, 0, 1);
  TColgp_Array1OfPnt2d bezierPoles2d(1, 2);
  bezierPoles2d(1) = gp_Pnt2d(0, 0);
  bezierPoles2d(2) = gp_Pnt2d(1, 1);
  TColStd_Array1OfReal bezierWeights(1, 3);
  bezierWeights.Init(1.0);
  // The unequal middle weight makes the second Bezier sample rational. With all weights at 1 the
  // kernel would store it as the plain one.
  bezierWeights(2) = 2.0;
  TColgp_Array2OfPnt patch(1, 2, 1, 2);
  // The corners (1,1) and (2,2) lie at height 1 and the other two at 0, so the patch is twisted
  // and not a flat one.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      patch(i, j) = gp_Pnt(i, j, i == j ? 1.0 : 0.0);
  Handle(Geom_Surface) cylinder = new Geom_CylindricalSurface(ax3, 1.5);

  // These four helpers keep each encoder paired with the verifier of the same kind, so a sample
  // cannot be checked by the wrong one.
  auto curve = [](const char* name, const Handle(Geom_Curve) & c) {
    return Encoding{name, QOREncodeCurve(c), QORVerifyBinaryCurve};
  };
  auto curve2d = [](const char* name, const Handle(Geom2d_Curve) & c) {
    return Encoding{name, QOREncodeCurve2d(c), QORVerifyBinaryCurve2d};
  };
  auto surface = [](const char* name, const Handle(Geom_Surface) & s) {
    return Encoding{name, QOREncodeSurface(s), QORVerifyBinarySurface};
  };
  auto shape = [](const char* name, const TopoDS_Shape& s) {
    return Encoding{name, QOREncodeShape(s), QORVerifyBinaryShape};
  };
  // The order is free, since samples are found by name. Several samples wrap others to exercise
  // nested records: "trimmed offset" is a trimmed curve over an offset curve over a circle, three
  // levels deep.
  return {
      curve("line", line),
      curve("circle", circle),
      curve("ellipse", new Geom_Ellipse(frame, 3.0, 1.0)),
      curve("parabola", new Geom_Parabola(frame, 2.0)),
      curve("hyperbola", new Geom_Hyperbola(frame, 3.0, 1.0)),
      curve("bezier", new Geom_BezierCurve(bezierPoles)),
      curve("rational bezier", new Geom_BezierCurve(bezierPoles, bezierWeights)),
      curve("rational bspline", RationalCubic()),
      curve("trimmed arc", new Geom_TrimmedCurve(circle, 0.25, 2.5)),
      curve("offset", new Geom_OffsetCurve(circle, 0.5, gp_Dir(0, 0, 1))),
      curve("trimmed offset",
            new Geom_TrimmedCurve(new Geom_OffsetCurve(circle, 0.5, gp_Dir(0, 0, 1)), 0, 1)),
      curve2d("line 2d", line2d),
      curve2d("circle 2d", new Geom2d_Circle(frame2d, 3.0)),
      curve2d("ellipse 2d", new Geom2d_Ellipse(frame2d, 3.0, 1.0)),
      curve2d("parabola 2d", new Geom2d_Parabola(frame2d, 2.0)),
      curve2d("hyperbola 2d", new Geom2d_Hyperbola(frame2d, 3.0, 1.0)),
      curve2d("bezier 2d", new Geom2d_BezierCurve(bezierPoles2d)),
      curve2d("bspline 2d", Quadratic2d()),
      curve2d("trimmed 2d", new Geom2d_TrimmedCurve(line2d, 0.0, 3.0)),
      curve2d("offset 2d", new Geom2d_OffsetCurve(Quadratic2d(), 0.25)),
      surface("plane", plane),
      surface("cylinder", cylinder),
      surface("cone", new Geom_ConicalSurface(ax3, 0.3, 2.0)),
      surface("sphere", new Geom_SphericalSurface(ax3, 2.0)),
      surface("torus", new Geom_ToroidalSurface(ax3, 3.0, 1.0)),
      surface("extrusion", new Geom_SurfaceOfLinearExtrusion(RationalCubic(), gp_Dir(0, 0, 1))),
      surface("revolution", new Geom_SurfaceOfRevolution(new Geom_TrimmedCurve(line, 0, 4),
                                                         gp_Ax1(gp::Origin(), gp::DZ()))),
      surface("bezier surface", new Geom_BezierSurface(patch)),
      surface("bspline surface", BilinearSurface()),
      surface("rectangular trimmed",
              new Geom_RectangularTrimmedSurface(cylinder, 0.0, 4.0, 0.0, 6.0)),
      surface("offset surface", new Geom_OffsetSurface(plane, 0.5)),
      shape("box", QORBoxShape(1, 1, 1)),
      shape("open shell", QORSampleOpenShell()),
      shape("cylinder solid", BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape()),
      shape("cone solid", BRepPrimAPI_MakeCone(1.0, 0.0, 2.0).Shape()),
      shape("sphere solid", BRepPrimAPI_MakeSphere(1.5).Shape()),
      shape("torus solid", BRepPrimAPI_MakeTorus(3.0, 1.0).Shape()),
      shape("located compound", LocatedCompound()),
      shape("vertex point representations", VertexPointRepresentations()),
  };
}

// Changes the first occurrence only and may change the length, which suits the counts written as
// text. If the text is not found, the test fails here and gets the bytes back unchanged, so a
// forgery that never took place is not mistaken for a refused one.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos)
    bytes.replace(at, from.size(), to);
  return bytes;
}

// Overwrites in place and keeps the length, so the offsets of all later fields stay valid. A patch
// that would run past the end fails the test and leaves the bytes alone.
std::string Patched(std::string bytes, std::size_t at, const void* value, std::size_t size) {
  EXPECT_LE(at + size, bytes.size());
  if (at + size <= bytes.size())
    std::memcpy(&bytes[at], value, size);
  return bytes;
}

// Always writes four bytes, in the host's order. Used on the two-byte Bezier degree at offset 2,
// the value 0xffff also covers two bytes of the first pole; its X is 0.0, so on a little-endian
// host those zero bytes stay as they were.
std::string PatchedInt(const std::string& bytes, std::size_t at, std::int32_t value) {
  return Patched(bytes, at, &value, sizeof value);
}

// For codes, flags and the low byte of a two-byte degree: writing 26 over the 3 of the cubic
// leaves the high byte at zero and gives degree 26.
std::string PatchedByte(const std::string& bytes, std::size_t at, unsigned char value) {
  return Patched(bytes, at, &value, 1);
}

// Returns a reference into the list, so the caller must keep the vector alive, as the tests do
// with their local copy. An unknown name fails the test and yields the first sample, only to have
// something valid to return.
const Encoding& Find(const std::vector<Encoding>& all, const std::string& name) {
  for (const Encoding& e : all)
    if (e.name == name)
      return e;
  ADD_FAILURE() << name;
  return all.front();
}
} // namespace

TEST(QORBinaryShapeVerifier, Accepts_EveryEncoding) {
  for (const Encoding& e : Encodings()) {
    // Tells an encoder that produced nothing from a verifier that refused good bytes.
    ASSERT_FALSE(e.bytes.empty()) << e.name;
    EXPECT_TRUE(e.verify(e.bytes)) << e.name;
  }
}

TEST(QORBinaryShapeVerifier, Refuses_EveryTruncationAndTrailingByte) {
  for (const Encoding& e : Encodings()) {
    // Runs through every proper prefix, from the empty string to one byte short. The work grows
    // with the square of the encoding's size, which is a reason to keep the samples small.
    for (std::size_t size = 0; size < e.bytes.size(); ++size)
      ASSERT_FALSE(e.verify(e.bytes.substr(0, size))) << e.name << " cut at " << size;
    // The bytes must be used up exactly; one byte left over after a complete record is enough for
    // a refusal.
    EXPECT_FALSE(e.verify(e.bytes + '\0')) << e.name;
  }
}

TEST(QORBinaryShapeVerifier, Refuses_ForgedCountsCodesAndIndices) {
  // Kept in a local because the references below point into it.
  const std::vector<Encoding> all = Encodings();
  const std::string& bspline = Find(all, "rational bspline").bytes;
  const std::string& bezier = Find(all, "bezier").bytes;
  const std::string& surfaceSpline = Find(all, "bspline surface").bytes;
  const std::string& trimmed = Find(all, "trimmed arc").bytes;
  const std::string& box = Find(all, "box").bytes;
  const std::string& located = Find(all, "located compound").bytes;
  // B-spline curve: code, rational, periodic, degree (2 bytes), poles, knots.
  constexpr std::size_t kCurveDegree = 3, kCurvePoles = 5, kCurveKnots = 9;
  // B-spline surface: code, four flags, two degrees, then the four counts.
  constexpr std::size_t kSurfaceUPoles = 9, kSurfaceVPoles = 13;
  // The root reference closes a shape: orientation, backward index, location.
  const std::size_t root = box.size() - 9;
  // A chain of trimmed curves deeper than anything written.
  std::string deep = trimmed;
  // The first 17 bytes of a trimmed curve are its code and two 8-byte parameters; the basis curve
  // follows. Each round puts one more such header in front, which ends in 41 trims around one
  // circle. Every level is well formed, so only the depth can cause the refusal.
  for (int i = 0; i < 40; ++i)
    deep = trimmed.substr(0, 17) + deep;

  struct Forgery {
    const char* name;
    std::string bytes;
    Verifier verify;
  };
  // The box has 34 shapes: 1 solid, 1 shell, 6 faces, 6 wires, 12 edges and 8 vertices, so root
  // index 35 is the first one past the table. Its 6 faces with 4 edges each give the 24 curves in
  // the plane. In "surface poles overflow" each count is plausible alone, but 0x10000 * 0x10000 is
  // 2^32, which wraps to 0 in 32 bits. The count 99999999999 does not fit a 32-bit integer at all.
  const Forgery forgeries[] = {
      {"unknown curve code", PatchedByte(bspline, 0, 10), QORVerifyBinaryCurve},
      {"zero curve code", PatchedByte(bspline, 0, 0), QORVerifyBinaryCurve},
      {"huge pole count", PatchedInt(bspline, kCurvePoles, 0x7fffffff), QORVerifyBinaryCurve},
      {"negative pole count", PatchedInt(bspline, kCurvePoles, -4), QORVerifyBinaryCurve},
      {"huge knot count", PatchedInt(bspline, kCurveKnots, 0x7fffffff), QORVerifyBinaryCurve},
      {"degree zero", PatchedByte(bspline, kCurveDegree, 0), QORVerifyBinaryCurve},
      {"degree beyond the kernel", PatchedByte(bspline, kCurveDegree, 26), QORVerifyBinaryCurve},
      {"bezier degree 65535", PatchedInt(bezier, 2, 0xffff), QORVerifyBinaryCurve},
      {"rational flag not a bool", PatchedByte(bspline, 1, 7), QORVerifyBinaryCurve},
      {"multiplicity zero", PatchedInt(bspline, bspline.size() - 4, 0), QORVerifyBinaryCurve},
      {"trimmed nesting", deep, QORVerifyBinaryCurve},
      {"unknown 2d curve code", PatchedByte(Find(all, "line 2d").bytes, 0, 42),
       QORVerifyBinaryCurve2d},
      {"unknown surface code", PatchedByte(surfaceSpline, 0, 12), QORVerifyBinarySurface},
      {"surface poles overflow",
       PatchedInt(PatchedInt(surfaceSpline, kSurfaceUPoles, 0x10000), kSurfaceVPoles, 0x10000),
       QORVerifyBinarySurface},
      {"huge surface knot count", PatchedInt(surfaceSpline, kSurfaceVPoles + 4, 0x7fffffff),
       QORVerifyBinarySurface},
      {"version", Replaced(box, "Topology V4", "Topology V9"), QORVerifyBinaryShape},
      {"shape count", Replaced(box, "TShapes 34", "TShapes 999999999"), QORVerifyBinaryShape},
      {"shape count too large", Replaced(box, "TShapes 34", "TShapes 99999999999"),
       QORVerifyBinaryShape},
      {"curve count", Replaced(box, "Curves 12", "Curves 2000000000"), QORVerifyBinaryShape},
      {"2d curve count", Replaced(box, "Curve2ds 24", "Curve2ds 25"), QORVerifyBinaryShape},
      {"surface count", Replaced(box, "Surfaces 6", "Surfaces 7"), QORVerifyBinaryShape},
      {"location count", Replaced(box, "Locations 0", "Locations 1"), QORVerifyBinaryShape},
      {"polygons", Replaced(box, "Polygon3D 0", "Polygon3D 1"), QORVerifyBinaryShape},
      {"triangulations", Replaced(box, "Triangulations 0", "Triangulations 3"),
       QORVerifyBinaryShape},
      {"table name", Replaced(box, "Surfaces", "Surfacez"), QORVerifyBinaryShape},
      {"root orientation", PatchedByte(box, root, 4), QORVerifyBinaryShape},
      {"root index zero", PatchedInt(box, root + 1, 0), QORVerifyBinaryShape},
      {"root index past the table", PatchedInt(box, root + 1, 35), QORVerifyBinaryShape},
      {"root location", PatchedInt(box, root + 5, 1), QORVerifyBinaryShape},
      {"compound location index", PatchedInt(located, located.rfind("Curve2ds") - 12, 9),
       QORVerifyBinaryShape},
      {"compound location power zero", PatchedInt(located, located.rfind("Curve2ds") - 8, 0),
       QORVerifyBinaryShape},
  };
  // Each forgery starts from a sample that Accepts_EveryEncoding shows to be accepted, so the
  // altered field is what gets refused. EXPECT lets one run name every forgery that slips through.
  for (const Forgery& f : forgeries)
    EXPECT_FALSE(f.verify(f.bytes)) << f.name;
}

// The kernel's reader takes a sub-shape by its number among the shapes already read; a record that
// names a shape not read yet (a forward or self reference) would make it read past its table.
// Records made by hand: two compounds, one holding the other.
TEST(QORBinaryShapeVerifier, Refuses_AForwardReference) {
  // All geometry tables are empty and two shapes are announced, so the cases below differ only in
  // their references.
  const std::string tables = std::string(kVersionLine) +
                             "Locations 0\nCurve2ds 0\nCurves 0\nPolygon3D 0\n"
                             "PolygonOnTriangulations 0\nSurfaces 0\nTriangulations 0\n\n"
                             "TShapes 2\n";
  // A shape: type 0 (compound), seven flags, its sub-shape references, the end mark.
  const std::string flags("\x00\x01\x00\x00\x00\x00\x00", 7);
  // Zero bytes are part of the record, so the strings are built with explicit lengths; a plain
  // literal would end at its first zero.
  auto shape = [&](const std::string& references) {
    return std::string(1, '\0') + flags + references + "*";
  };
  // A reference: orientation, how many shapes back from the last one (1 is the last), location.
  auto reference = [](char back) { return std::string("\x00", 1) + back + std::string(7, '\0'); };
  // Nine bytes: one for the orientation, four for the index with its low byte first, four for the
  // location. Among two shapes, an index of 1 means number 2 - 1 + 1 = 2, and an index of 2 means
  // number 1.
  const std::string root = reference('\x01'); // the second shape

  // The second compound holds the first, already read: what the kernel itself writes.
  const std::string backward = tables + shape("") + shape(reference('\x02')) + root;
  // The control case: it shows that the hand-made layout is accepted, so the refusals below come
  // from the references alone.
  EXPECT_TRUE(QORVerifyBinaryShape(backward));
  {
    BRep_Builder builder;
    TopoDS_Compound outer, inner;
    builder.MakeCompound(outer);
    builder.MakeCompound(inner);
    builder.Add(outer, inner);
    // Only the header is compared, up to and including the shape count; the records after it are
    // not.
    EXPECT_EQ(QOREncodeShape(outer).substr(0, tables.size()), tables) << "the hand-made layout";
  }
  // The first compound holds the second, which is read after it; the second holds itself.
  EXPECT_FALSE(QORVerifyBinaryShape(tables + shape(reference('\x01')) + shape("") + root));
  // While the second shape is being read, index 1 resolves to number 2, the shape itself, which is
  // not in the table yet.
  EXPECT_FALSE(QORVerifyBinaryShape(tables + shape("") + shape(reference('\x01')) + root));
}

// The decoders refuse what the verifier refuses with the reader's error, before the kernel's
// readers allocate for a forged count.
TEST(QORBinaryShapeVerifier, Decode_ForgedBytesRaiseTheReadersError) {
  const std::vector<Encoding> all = Encodings();
  constexpr std::size_t kCurvePoles = 5;
  // The pole count sits at offset 5 in both the space and the plane encoding, so one constant
  // serves both.
  const std::string hugeCurve =
      PatchedInt(Find(all, "rational bspline").bytes, kCurvePoles, 0x7fffffff);
  const std::string hugeCurve2d =
      PatchedInt(Find(all, "bspline 2d").bytes, kCurvePoles, 0x7fffffff);
  const std::string hugeSurface = PatchedInt(Find(all, "bspline surface").bytes, 9, 0x7fffffff);
  const std::string hugeShape = Replaced(Find(all, "box").bytes, "TShapes 34", "TShapes 99999999");
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  // The stream stays empty, because the decoders get their bytes as an argument and the reader is
  // there only to be passed along. Container and stream are declared before the reader so that
  // they outlive it.
  QORHRXStream stream;
  QORHRXObjectReader in(stream, *container);
  const std::function<void()> decodes[] = {
      [&] { QORDecodeCurve(in, hugeCurve, "curve"); },
      [&] { QORDecodeCurve2d(in, hugeCurve2d, "curve 2d"); },
      [&] { QORDecodeSurface(in, hugeSurface, "surface"); },
      [&] { QORDecodeShape(in, hugeShape, "shape"); },
  };
  for (const auto& decode : decodes) {
    // Starts empty for each decoder, so one that returns without throwing leaves no message and
    // fails the check below.
    std::string error;
    try {
      decode();
    } catch (...) {
      // Called inside the handler, where the exception is still the current one.
      error = QORCatchPlatformError()->GetNLSDiagnostic().Std();
    }
    EXPECT_NE(error.find("kernel geometry is malformed"), std::string::npos) << error;
  }
  // The same reader goes on to decode valid bytes after four failures, which also shows that the
  // decoders do not refuse everything.
  EXPECT_FALSE(QORDecodeCurve(in, Find(all, "rational bspline").bytes, "curve").IsNull());
  EXPECT_FALSE(QORDecodeShape(in, Find(all, "located compound").bytes, "shape").IsNull());
}
