// Faces on curved edges given as STEP gives them (3D circles, with or without their p-curves)
// come out valid for the checker with their exact area; loops that cross themselves are refused;
// a face the kernel's checker rejects is never reported made, its diagnostic naming what the
// checker found.
#include "QORCircle.h"
#include "QORDXM2FaceImporter.h"
#include "QORLine.h"
#include "QORM2EngineTestSupport.h"
#include "QORMMMError.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPCircle.h"
#include "QORPLine.h"
#include "QORPlane.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plate [0, a] x [0, b] of the plane z = 0 with a round hole of radius r at (cx, cy).
constexpr double kA = 4.0, kB = 3.0, kCx = 2.0, kCy = 1.5, kR = 0.8;

struct HoleCase {
  const char* name;
  /// The hole as one closed edge (a full circle) or as two half circles.
  bool fullCircle;
  /// The edges carry their p-curves on the plate besides their 3D curves.
  bool pcurves;
};

class QORM2CurvedEdgeTest : public QORM2EngineTest, public ::testing::WithParamInterface<HoleCase> {
protected:
  // An edge with a 3D curve and, when asked, its p-curve on plane.
  QORDXM2Edge* EdgeOn(QORCurve* curve, QORPCurve* pcurve, bool withPCurve) {
    QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 0);
    edge->Set3DCurve(curve, 1);
    if (withPCurve) {
      QORListPtrQORPCurve pieces;
      pieces.Append(pcurve);
      edge->AddPCurve(new QORDXM2PCurve(&pieces, Engine(), 0, 0), 1);
    }
    return edge;
  }

  QORDXM2Face* Plate(const HoleCase& hole, unsigned int id) {
    QORPlane* plane =
        Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 0, 0, kA, kB);
    QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), id);
    face->SetSurface(Surface({plane}, 1, 1), 1);
    const double corners[4][2] = {{0, 0}, {kA, 0}, {kA, kB}, {0, kB}};
    QORDXM2Loop* outer = new QORDXM2Loop(nullptr, Engine(), face, 0);
    for (int k = 0; k < 4; ++k) {
      const double* p = corners[k];
      const double* q = corners[(k + 1) % 4];
      QORLine* line =
          Container()->CreateLine(QORMathPoint(p[0], p[1], 0), QORMathPoint(q[0], q[1], 0));
      QORPLine* pline =
          Container()->CreatePLine(QORSurParam(p[0], p[1]), QORSurParam(q[0], q[1]), plane);
      outer->AddEdge(EdgeOn(line, pline, hole.pcurves), 1);
    }
    face->AddLoop(outer);
    const QORMathPlane circlePlane(QORMathPoint(kCx, kCy, 0), QORMathVector(1, 0, 0),
                                   QORMathVector(0, 1, 0));
    QORDXM2Loop* inner = new QORDXM2Loop(nullptr, Engine(), face, 0);
    const std::vector<double> angles =
        hole.fullCircle ? std::vector<double>{0, 2 * kPi} : std::vector<double>{0, kPi, 2 * kPi};
    for (std::size_t k = 0; k + 1 < angles.size(); ++k) {
      QORCircle* arc = Container()->CreateCircle(kR, circlePlane, angles[k], angles[k + 1]);
      QORPCircle* parc =
          Container()->CreatePCircle(QORMathPoint2D(kCx, kCy), kR, angles[k], angles[k + 1], plane);
      inner->AddEdge(EdgeOn(arc, parc, hole.pcurves), 1);
    }
    face->AddLoop(inner);
    return face;
  }
};

} // namespace

TEST_P(QORM2CurvedEdgeTest, PlateWithRoundHole_ValidWithExactArea) {
  const HoleCase& hole = GetParam();
  QORDXM2Face* face = Plate(hole, 7);
  QORBody* body = Engine()->Transfer(face);
  const std::vector<QORM2Failure> failures = Failures();
  for (const QORM2Failure& failure : failures)
    ADD_FAILURE() << failure.key << ": " << failure.diagnostic;
  ASSERT_NE(body, nullptr);
  const int holeEdges = hole.fullCircle ? 1 : 2;
  ExpectBody(body, {1, 1, 4 + holeEdges, 4 + holeEdges});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  const double expected = kA * kB - kPi * kR * kR;
  EXPECT_NEAR(QORM2Area(body), expected, 1e-6 * expected);
  EXPECT_EQ(CellsOf(face), 1);
}

INSTANTIATE_TEST_SUITE_P(HoleEdges, QORM2CurvedEdgeTest,
                         ::testing::Values(HoleCase{"FullCircleWithPCurves", true, true},
                                           HoleCase{"FullCircle3DOnly", true, false},
                                           HoleCase{"HalfCirclesWithPCurves", false, true},
                                           HoleCase{"HalfCircles3DOnly", false, false}),
                         [](const ::testing::TestParamInfo<HoleCase>& info) {
                           return info.param.name;
                         });

namespace {

// Faces that pass the engine's own checks and that the kernel's checker rejects, given as
// polygons on the plane z = 0 (the first the outer loop; a point met twice is one vertex).
using Polygon = std::vector<std::array<double, 2>>;
struct RejectedCase {
  const char* name;
  std::vector<Polygon> loops;
};

Polygon Square(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// The loops as vertex indices of model, equal points sharing a vertex.
std::vector<std::vector<int>> LoopsIn(QORM2PlanarModel& model, const std::vector<Polygon>& loops) {
  std::map<std::array<double, 2>, int> vertices;
  std::vector<std::vector<int>> result;
  for (const Polygon& polygon : loops) {
    std::vector<int> loop;
    for (const std::array<double, 2>& p : polygon) {
      auto known = vertices.find(p);
      if (known == vertices.end())
        known = vertices.emplace(p, model.AddVertex(p[0], p[1], 0)).first;
      loop.push_back(known->second);
    }
    result.push_back(loop);
  }
  return result;
}

// The same face made with the kernel alone: the outer loop counter-clockwise about +z, the
// others clockwise, equal points one vertex.
TopoDS_Face KernelFace(const std::vector<Polygon>& loops) {
  BRep_Builder builder;
  std::map<std::array<double, 2>, TopoDS_Vertex> vertices;
  auto vertex = [&](const std::array<double, 2>& p) {
    auto known = vertices.find(p);
    if (known == vertices.end())
      known = vertices.emplace(p, BRepBuilderAPI_MakeVertex(gp_Pnt(p[0], p[1], 0)).Vertex()).first;
    return known->second;
  };
  TopoDS_Face face;
  builder.MakeFace(face, new Geom_Plane(gp::XOY()), 1e-7);
  for (std::size_t l = 0; l < loops.size(); ++l) {
    Polygon polygon = loops[l];
    if (l > 0)
      std::reverse(polygon.begin(), polygon.end());
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (std::size_t k = 0; k < polygon.size(); ++k)
      builder.Add(wire, BRepBuilderAPI_MakeEdge(vertex(polygon[k]),
                                                vertex(polygon[(k + 1) % polygon.size()]))
                            .Edge());
    builder.Add(face, wire);
  }
  return face;
}

// The texts of every status the kernel's analyser finds on face and its sub-shapes.
std::vector<std::string> CheckerStatuses(const TopoDS_Face& face) {
  BRepCheck_Analyzer analyzer(face, Standard_True);
  std::vector<std::string> texts;
  auto note = [&texts](const BRepCheck_ListOfStatus& statuses) {
    for (BRepCheck_ListIteratorOfListOfStatus it(statuses); it.More(); it.Next()) {
      if (it.Value() == BRepCheck_NoError)
        continue;
      std::ostringstream text;
      BRepCheck::Print(it.Value(), text);
      std::string line = text.str();
      while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
      texts.push_back(line);
    }
  };
  TopTools_IndexedMapOfShape shapes;
  TopExp::MapShapes(face, shapes);
  for (int i = 1; i <= shapes.Extent(); ++i) {
    const Handle(BRepCheck_Result)& result = analyzer.Result(shapes(i));
    if (result.IsNull())
      continue;
    note(result->Status());
    if (result->IsStatusOnShape(face))
      note(result->StatusOnShape(face));
  }
  return texts;
}

class QORM2CheckerRuleTest : public QORM2EngineTest,
                             public ::testing::WithParamInterface<RejectedCase> {
protected:
  void SetUp() override {
    QORM2EngineTest::SetUp();
    const TopoDS_Face face = KernelFace(GetParam().loops);
    ASSERT_FALSE(BRepCheck_Analyzer(face).IsValid()) << "the fixture must be a face the kernel's "
                                                        "checker rejects";
    _statuses = CheckerStatuses(face);
    ASSERT_FALSE(_statuses.empty());
  }

  // The failure of a face the checker rejected, its diagnostic naming the checker's findings.
  void ExpectRejectedByTheChecker(const QORM2Failure& failure, const QORMMMObject* face) const {
    EXPECT_EQ(failure.object, face);
    EXPECT_EQ(failure.catalog, QORMMMCatalogEngine);
    EXPECT_EQ(failure.key, "InvalidFaceERR_405");
    EXPECT_NE(failure.diagnostic.find("kernel's checker"), std::string::npos) << failure.diagnostic;
    bool named = false;
    for (const std::string& status : _statuses)
      named = named || failure.diagnostic.find(status) != std::string::npos;
    EXPECT_TRUE(named) << failure.diagnostic << " names none of the checker's statuses, such as "
                       << _statuses.front();
  }

  std::vector<std::string> _statuses;
};

class RecordingFaceImporter : public QORDXM2FaceImporter {
public:
  void OnM2FaceTransferred(QORDXM2Face& face, int transferred) override {
    calls.emplace_back(face.GetId(), transferred);
  }
  std::vector<std::pair<unsigned int, int>> calls;
};

} // namespace

TEST_P(QORM2CheckerRuleTest, FaceTheCheckerRejects_ListedNotMade) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Face* face = model.AddFace(LoopsIn(model, GetParam().loops), 7);
  RecordingFaceImporter importer;
  face->SetPartFace(&importer);
  EXPECT_EQ(Engine()->Transfer(face), nullptr);
  const std::vector<QORM2Failure> failures = Failures();
  ASSERT_EQ(failures.size(), 1u);
  ExpectRejectedByTheChecker(failures[0], face);
  EXPECT_EQ(CellsOf(face), 0);
  ASSERT_EQ(importer.calls.size(), 1u);
  EXPECT_EQ(importer.calls[0].second, 0) << "told it failed";
}

TEST_P(QORM2CheckerRuleTest, FaceTheCheckerRejectsInShell_LeftOutOthersSewn) {
  QORM2PlanarModel model(*this, Container(), Engine());
  // Two unit squares side by side; the rejected face is moved off beside them.
  const int a = model.AddVertex(0, 0, 0), b = model.AddVertex(1, 0, 0),
            c = model.AddVertex(2, 0, 0);
  const int d = model.AddVertex(0, 1, 0), e = model.AddVertex(1, 1, 0),
            f = model.AddVertex(2, 1, 0);
  QORDXM2Shell* shell = new QORDXM2Shell(Engine(), 1);
  shell->AddFace(model.AddFace({{a, b, e, d}}, 21), 1);
  shell->AddFace(model.AddFace({{b, c, f, e}}, 22), 1);
  QORDXM2Face* rejected = model.AddFace(LoopsIn(model, GetParam().loops), 23);
  shell->AddFace(rejected, 1);
  QORBody* body = Engine()->Transfer(shell);
  ExpectBody(body, {1, 2, 7, 6});
  const std::vector<QORM2Failure> failures = Failures();
  ASSERT_EQ(failures.size(), 1u);
  ExpectRejectedByTheChecker(failures[0], rejected);
  EXPECT_EQ(CellsOf(rejected), 0);
  EXPECT_EQ(CellsOf(shell), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, QORM2CheckerRuleTest,
    ::testing::Values(
        // A hole inside another hole: each hole lies inside the outer loop and no loops cross.
        RejectedCase{"HoleInsideAHole",
                     {Square(10, 0, 20, 10), Square(11, 1, 19, 9), Square(13, 3, 16, 6)}},
        // One loop round two squares that touch at a corner, passing that vertex twice.
        RejectedCase{"LoopThroughOneVertexTwice",
                     {{{10, 0}, {12, 0}, {12, 2}, {14, 2}, {14, 5}, {12, 5}, {12, 2}, {10, 2}}}}),
    [](const ::testing::TestParamInfo<RejectedCase>& info) { return info.param.name; });

TEST_F(QORM2EngineTest, StraightEdgeWhosePCurveStraysWithinConfusion_ValidFace) {
  // The square [0, 4]^2 with 3D lines and p-lines, the first p-line ending 0.02 off its 3D line:
  // within the confusion tolerance, so the edge takes a tolerance that covers it.
  QORPlane* plane =
      Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 0, 0, 4, 4);
  QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 7);
  face->SetSurface(Surface({plane}, 1, 1), 1);
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), face, 0);
  const double corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  for (int k = 0; k < 4; ++k) {
    const double* p = corners[k];
    const double* q = corners[(k + 1) % 4];
    QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 0);
    edge->Set3DCurve(
        Container()->CreateLine(QORMathPoint(p[0], p[1], 0), QORMathPoint(q[0], q[1], 0)), 1);
    const double stray = k == 0 ? 0.02 : 0.0;
    QORListPtrQORPCurve pieces;
    pieces.Append(
        Container()->CreatePLine(QORSurParam(p[0], p[1]), QORSurParam(q[0], q[1] + stray), plane));
    edge->AddPCurve(new QORDXM2PCurve(&pieces, Engine(), 0, 0), 1);
    loop->AddEdge(edge, 1);
  }
  face->AddLoop(loop);
  QORBody* body = Engine()->Transfer(face);
  for (const QORM2Failure& failure : Failures())
    ADD_FAILURE() << failure.key << ": " << failure.diagnostic;
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
}
