// The checker's rules: each kind of finding of the kernel's checker, on a body made to show it,
// reaches the behaviour under its rule.
#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORHRXChecker.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Collects the rules of the errors it is asked about; cancels none.
class QORRuleRecorder : public QORHRXCheckBehavior {
public:
  QORRuleRecorder() : QORHRXCheckBehavior(QORHRXCheckGeometric) {
    AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  }
  unsigned char CancelError(QORHRXCheck::Category, const QORIHRXObject*) const override {
    QORUnicodeString message;
    int rule = 0;
    GetCurrentErrorMsg(message, rule);
    rules.insert(rule);
    messages += message.Std() + "; ";
    return 0;
  }
  mutable std::set<int> rules;
  mutable std::string messages;
};

TopoDS_Edge Segment(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b); }

// A face on z = 0 bounded by the sides of a square of side 10, from corner to corner.
// With shared, the sides meet at shared vertices and the last side is left out: a gap in the
// loop. Without, every side has vertices of its own: the sides do not meet.
TopoDS_Shape SquareSides(bool shared) {
  BRep_Builder builder;
  const gp_Pnt corners[] = {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)};
  TopoDS_Vertex vertices[4];
  for (int i = 0; i < 4; ++i)
    builder.MakeVertex(vertices[i], corners[i], 1e-7);
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  for (int i = 0; i < (shared ? 3 : 4); ++i) {
    const int j = (i + 1) % 4;
    builder.Add(wire, shared ? BRepBuilderAPI_MakeEdge(vertices[i], vertices[j]).Edge()
                             : Segment(corners[i], corners[j]));
  }
  TopoDS_Face face;
  builder.MakeFace(face, new Geom_Plane(gp_Pln()), 1e-7);
  builder.Add(face, wire);
  return face;
}

// A face bounded by a bow tie: its one wire crosses itself.
TopoDS_Shape SelfIntersectingWire() {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0),
                                     gp_Pnt(0, 10, 0), Standard_True);
  return BRepBuilderAPI_MakeFace(gp_Pln(), polygon.Wire(), Standard_True).Shape();
}

// A square face on z = 0 one of whose edges has its 3D curve lifted to z = 1 while its p-curve
// stays on the plane.
TopoDS_Shape EdgeOffItsSurface() {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0),
                                     gp_Pnt(0, 10, 0), Standard_True);
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), polygon.Wire(), Standard_True).Face();
  TopExp_Explorer edges(face, TopAbs_EDGE);
  const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  Handle(Geom_Curve) lifted = Handle(Geom_Curve)::DownCast(curve->Translated(gp_Vec(0, 0, 1)));
  BRep_Builder().UpdateEdge(edge, lifted, 1e-7);
  return face;
}

// The faces of a box but one, in a solid: a shell asked to be closed that is open.
TopoDS_Shape OpenShellOfASolid() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  int kept = 0;
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next())
    if (kept++ < 5)
      builder.Add(shell, faces.Current());
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

// A solid on the closed shell of a box with one face turned over: its neighbours disagree with it.
TopoDS_Shape SolidWithAFaceTurnedOver() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  bool first = true;
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next()) {
    builder.Add(shell, first ? faces.Current().Reversed() : faces.Current());
    first = false;
  }
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

// An edge whose vertices lie 1 away from the ends of its line, with a tiny tolerance.
TopoDS_Shape EdgeWithVerticesOffItsEnds() {
  BRep_Builder builder;
  TopoDS_Vertex a, b;
  builder.MakeVertex(a, gp_Pnt(0, 1, 0), 1e-7);
  builder.MakeVertex(b, gp_Pnt(10, 1, 0), 1e-7);
  TopoDS_Edge edge;
  builder.MakeEdge(edge, new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 1e-7);
  builder.Add(edge, a.Oriented(TopAbs_FORWARD));
  builder.Add(edge, b.Oriented(TopAbs_REVERSED));
  builder.Range(edge, 0.0, 10.0);
  return edge;
}

// An edge without a 3D curve, between two vertices.
TopoDS_Shape EdgeWithoutCurve() {
  BRep_Builder builder;
  TopoDS_Vertex a, b;
  builder.MakeVertex(a, gp_Pnt(0, 0, 0), 1e-7);
  builder.MakeVertex(b, gp_Pnt(10, 0, 0), 1e-7);
  TopoDS_Edge edge;
  builder.MakeEdge(edge);
  builder.Add(edge, a.Oriented(TopAbs_FORWARD));
  builder.Add(edge, b.Oriented(TopAbs_REVERSED));
  return edge;
}

// A face of two wires that do not touch each other's nor the face's boundary: a hole outside
// the outer loop.
TopoDS_Shape HoleOutsideItsFace() {
  BRepBuilderAPI_MakePolygon outer(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0),
                                   gp_Pnt(0, 10, 0), Standard_True);
  BRepBuilderAPI_MakePolygon hole(gp_Pnt(20, 0, 0), gp_Pnt(20, 5, 0), gp_Pnt(25, 5, 0),
                                  gp_Pnt(25, 0, 0), Standard_True);
  BRepBuilderAPI_MakeFace face(gp_Pln(), outer.Wire(), Standard_True);
  face.Add(hole.Wire());
  return face.Shape();
}

} // namespace

// One body per finding and the rule the behaviour must hear it under.
TEST(QORHRXCheckerRulesTest, EachFinding_ReachesTheBehaviourUnderItsRule) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> make;
    int rule;
  };
  const Case cases[] = {
      {"edge without a curve", &EdgeWithoutCurve, QORHRXCheck::RuleInvalidGeometry},
      {"face with a gap in its loop", [] { return SquareSides(true); }, QORHRXCheck::RuleOpenWire},
      {"sides of a loop that do not meet", [] { return SquareSides(false); },
       QORHRXCheck::RuleDisconnectedEdges},
      {"solid with a face turned over", &SolidWithAFaceTurnedOver, QORHRXCheck::RuleBadOrientation},
      {"open shell where a closed one is asked", &OpenShellOfASolid, QORHRXCheck::RuleFreeEdge},
      {"vertices off the ends of their edge", &EdgeWithVerticesOffItsEnds,
       QORHRXCheck::RuleVertexTolerance},
      {"edge off its surface", &EdgeOffItsSurface, QORHRXCheck::RuleEdgeOffFace},
      {"hole outside its face", &HoleOutsideItsFace, QORHRXCheck::RuleOther},
      {"self-intersecting wire", &SelfIntersectingWire, QORHRXCheck::RuleSelfIntersectingFace},
  };
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORBody* body = QORMakeBodyFromShape(container, c.make());
    ASSERT_NE(body, nullptr);
    QORRuleRecorder recorder;
    EXPECT_GE(QORHRXChecker::Check(body, &recorder), 1);
    EXPECT_TRUE(recorder.rules.count(c.rule))
        << "rule " << c.rule << " not heard; heard: " << recorder.messages;
    std::string heard;
    for (int rule : recorder.rules)
      heard += std::to_string(rule) + " ";
    RecordProperty(c.name, heard);
  }
}
