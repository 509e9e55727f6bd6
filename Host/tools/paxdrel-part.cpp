// Makes the main job's part with the kernel's modelling tools and writes it as IGES and STEP: a
// plate with a through hole and a boss, a fillet round the boss' foot and a fillet of varying
// radius along one edge of the plate, so its faces lie on planes, cylinders, a torus and a
// B-spline surface.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <iostream>
#include <string>

namespace {
// The plate, the hole and the boss (mm).
constexpr double kLength = 80.0, kWidth = 60.0, kThickness = 10.0;
constexpr double kHoleRadius = 8.0, kBossRadius = 10.0, kBossHeight = 15.0;
constexpr double kFootFillet = 3.0, kEdgeFilletStart = 2.0, kEdgeFilletEnd = 6.0;

TopoDS_Shape MakePart() {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(kLength, kWidth, kThickness).Shape();
  const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 30, -1), gp_Dir(0, 0, 1)),
                                                     kHoleRadius, kThickness + 2.0)
                                .Shape();
  const TopoDS_Shape boss =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(55, 30, kThickness), gp_Dir(0, 0, 1)), kBossRadius,
                               kBossHeight)
          .Shape();
  TopoDS_Shape part = BRepAlgoAPI_Fuse(BRepAlgoAPI_Cut(plate, hole).Shape(), boss).Shape();

  // The boss' foot: the circle where it meets the plate's top, rounded (a torus).
  BRepFilletAPI_MakeFillet foot(part);
  for (TopExp_Explorer edges(part, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
      continue;
    const gp_Pnt p = curve->Value(first);
    if (std::fabs(p.Z() - kThickness) < 1e-6 &&
        std::fabs(std::hypot(p.X() - 55.0, p.Y() - 30.0) - kBossRadius) < 1e-6)
      foot.Add(kFootFillet, edge);
  }
  part = foot.Shape();

  // One vertical edge of the plate, rounded with a radius that grows from bottom to top (a
  // B-spline surface).
  BRepFilletAPI_MakeFillet side(part);
  for (TopExp_Explorer edges(part, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
    if (pa.Distance(gp_Pnt(kLength, kWidth, 0)) + pb.Distance(gp_Pnt(kLength, kWidth, kThickness)) <
            1e-6 ||
        pb.Distance(gp_Pnt(kLength, kWidth, 0)) + pa.Distance(gp_Pnt(kLength, kWidth, kThickness)) <
            1e-6) {
      side.Add(kEdgeFilletStart, kEdgeFilletEnd, edge);
      break;
    }
  }
  return side.Shape();
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: paxdrel-part FOLDER   (writes FOLDER/part.igs and FOLDER/part.stp)\n";
    return 2;
  }
  const std::string folder = argv[1];
  try {
    // The writers report on the kernel's messenger; the job prints its own lines.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    const TopoDS_Shape part = MakePart();
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(part, TopAbs_FACE, faces);
    IGESControl_Controller::Init();
    IGESControl_Writer iges("MM",
                            1); // B-rep mode: solid, shell, faces, loops, edge and vertex lists
    iges.AddShape(part);
    iges.ComputeModel();
    STEPControl_Writer step;
    if (!iges.Write((folder + "/part.igs").c_str()) ||
        step.Transfer(part, STEPControl_AsIs) != IFSelect_RetDone ||
        step.Write((folder + "/part.stp").c_str()) != IFSelect_RetDone) {
      std::cerr << "paxdrel-part: the part could not be written to " << folder << '\n';
      return 1;
    }
    std::cout << "paxdrel-part: wrote a part of " << faces.Extent() << " faces to " << folder
              << "/part.igs and " << folder << "/part.stp\n";
  } catch (const Standard_Failure& failure) {
    std::cerr << "paxdrel-part: the part cannot be made: " << failure.GetMessageString() << '\n';
    return 1;
  }
  return 0;
}
