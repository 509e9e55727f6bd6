// Structure-aware fuzzing of the translators' mapping: one seed file per format (a small solid the
// kernel's writers make) is parsed once; each input's bytes then corrupt entity fields of the
// parsed model (counts, indices, references, numbers), the mapping runs, and the fields are put
// back. The mapping must give every bad entity its outcome, never crash.
#include "QORHostIgesTranslator.h"
#include "QORHostStepTranslator.h"
#include "QORHostTranslation.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_HArray1OfIGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_CircularArc.hxx>
#include <IGESGeom_CompositeCurve.hxx>
#include <IGESGeom_Line.hxx>
#include <IGESSolid_EdgeList.hxx>
#include <IGESSolid_HArray1OfVertexList.hxx>
#include <IGESSolid_VertexList.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_BSplineCurveWithKnots.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Circle.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_Surface.hxx>
#include <StepShape_EdgeCurve.hxx>
#include <StepShape_FaceBound.hxx>
#include <StepShape_Loop.hxx>
#include <StepShape_Vertex.hxx>
#include <StepShape_Edge.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_OrientedEdge.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfXYZ.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

namespace {
// One corruption: the entity it hits, what it changes, and the value it puts.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int Int() {
    int v = 0;
    for (int i = 0; i < 4; ++i)
      v = (v << 8) | Byte();
    return v;
  }
  double Number() {
    // Special values first, then small and huge ones.
    switch (Byte() % 8) {
    case 0:
      return std::numeric_limits<double>::quiet_NaN();
    case 1:
      return std::numeric_limits<double>::infinity();
    case 2:
      return 0.0;
    case 3:
      return 1.0e300;
    case 4:
      return -1.0;
    default:
      return static_cast<double>(Int()) / 1000.0;
    }
  }
};

using Undo = std::vector<std::function<void()>>;
constexpr int kMostCorruptions = 12;

struct Seeds {
  IGESControl_Reader iges;
  STEPControl_Reader step;
  Handle(IGESData_IGESModel) igesModel;
  Handle(StepData_StepModel) stepModel;
};

Seeds& TheSeeds() {
  // A static object, not a leaked one: the seeds are destroyed at exit, before the leak check.
  static Seeds seeds;
  static bool made = [] {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    const TopoDS_Shape part =
        BRepAlgoAPI_Cut(
            BRepPrimAPI_MakeBox(20, 20, 10).Shape(),
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp_Dir(0, 0, 1)), 4, 12).Shape())
            .Shape();
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string igesPath = folder + "/paxdrel-fuzz-seed.igs";
    const std::string stepPath = folder + "/paxdrel-fuzz-seed.stp";
    IGESControl_Controller::Init();
    IGESControl_Writer igesWriter("MM", 1);
    igesWriter.AddShape(part);
    igesWriter.ComputeModel();
    igesWriter.Write(igesPath.c_str());
    STEPControl_Writer stepWriter;
    stepWriter.Transfer(part, STEPControl_AsIs);
    stepWriter.Write(stepPath.c_str());
    seeds.iges.ReadFile(igesPath.c_str());
    seeds.igesModel = seeds.iges.IGESModel();
    seeds.step.ReadFile(stepPath.c_str());
    seeds.stepModel = seeds.step.StepModel();
    return true;
  }();
  (void)made;
  return seeds;
}

// --- IGES ---------------------------------------------------------------------------------------

void CorruptIges(const Handle(IGESData_IGESModel) & model, Reader& in, Undo& undo) {
  const int count = model->NbEntities();
  if (count < 1)
    return;
  Handle(IGESData_IGESEntity) entity =
      model->Entity(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  Handle(IGESData_IGESEntity) other =
      model->Entity(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  const int field = in.Byte();
  if (Handle(IGESGeom_Line) line = Handle(IGESGeom_Line)::DownCast(entity)) {
    const gp_XYZ a = line->StartPoint().XYZ(), b = line->EndPoint().XYZ();
    gp_XYZ changed = field % 2 ? a : b;
    changed.SetCoord(1 + field % 3, in.Number());
    line->Init(field % 2 ? changed : a, field % 2 ? b : changed);
    undo.push_back([line, a, b] { line->Init(a, b); });
    return;
  }
  if (Handle(IGESGeom_CircularArc) arc = Handle(IGESGeom_CircularArc)::DownCast(entity)) {
    const double z = arc->ZPlane();
    const gp_XY c = arc->Center().XY(), s = arc->StartPoint().XY(), e = arc->EndPoint().XY();
    gp_XY changed = c;
    changed.SetCoord(1 + field % 2, in.Number());
    arc->Init(z, changed, s, e);
    undo.push_back([arc, z, c, s, e] { arc->Init(z, c, s, e); });
    return;
  }
  if (Handle(IGESGeom_CompositeCurve) composite =
          Handle(IGESGeom_CompositeCurve)::DownCast(entity)) {
    const int n = composite->NbCurves();
    if (n < 1)
      return;
    Handle(IGESData_HArray1OfIGESEntity) before = new IGESData_HArray1OfIGESEntity(1, n);
    for (int i = 1; i <= n; ++i)
      before->SetValue(i, composite->Curve(i));
    Handle(IGESData_HArray1OfIGESEntity) after = new IGESData_HArray1OfIGESEntity(1, n);
    after->ChangeArray1() = before->Array1();
    // A member replaced by another entity: one of another type, or the composite itself.
    after->SetValue(1 + field % n, field & 0x80 ? Handle(IGESData_IGESEntity)(composite) : other);
    composite->Init(after);
    undo.push_back([composite, before] { composite->Init(before); });
    return;
  }
  if (Handle(IGESSolid_VertexList) vertices = Handle(IGESSolid_VertexList)::DownCast(entity)) {
    const int n = vertices->NbVertices();
    if (n < 1)
      return;
    Handle(TColgp_HArray1OfXYZ) before = new TColgp_HArray1OfXYZ(1, n);
    for (int i = 1; i <= n; ++i)
      before->SetValue(i, vertices->Vertex(i).XYZ());
    Handle(TColgp_HArray1OfXYZ) after = new TColgp_HArray1OfXYZ(1, n);
    after->ChangeArray1() = before->Array1();
    gp_XYZ changed = after->Value(1 + field % n);
    changed.SetCoord(1 + field % 3, in.Number());
    after->SetValue(1 + field % n, changed);
    vertices->Init(after);
    undo.push_back([vertices, before] { vertices->Init(before); });
    return;
  }
  if (Handle(IGESSolid_EdgeList) edges = Handle(IGESSolid_EdgeList)::DownCast(entity)) {
    const int n = edges->NbEdges();
    if (n < 1)
      return;
    Handle(IGESData_HArray1OfIGESEntity) curves = new IGESData_HArray1OfIGESEntity(1, n);
    Handle(IGESSolid_HArray1OfVertexList) startLists = new IGESSolid_HArray1OfVertexList(1, n);
    Handle(IGESSolid_HArray1OfVertexList) endLists = new IGESSolid_HArray1OfVertexList(1, n);
    Handle(TColStd_HArray1OfInteger) starts = new TColStd_HArray1OfInteger(1, n);
    Handle(TColStd_HArray1OfInteger) ends = new TColStd_HArray1OfInteger(1, n);
    for (int i = 1; i <= n; ++i) {
      curves->SetValue(i, edges->Curve(i));
      startLists->SetValue(i, edges->StartVertexList(i));
      endLists->SetValue(i, edges->EndVertexList(i));
      starts->SetValue(i, edges->StartVertexIndex(i));
      ends->SetValue(i, edges->EndVertexIndex(i));
    }
    Handle(TColStd_HArray1OfInteger) changedStarts = new TColStd_HArray1OfInteger(1, n);
    changedStarts->ChangeArray1() = starts->Array1();
    Handle(IGESData_HArray1OfIGESEntity) changedCurves = new IGESData_HArray1OfIGESEntity(1, n);
    changedCurves->ChangeArray1() = curves->Array1();
    if (field & 1)
      changedStarts->SetValue(1 + field % n, in.Int()); // an index out of range, perhaps
    else
      changedCurves->SetValue(1 + field % n, other); // a curve of the wrong type, perhaps
    edges->Init(changedCurves, startLists, changedStarts, endLists, ends);
    undo.push_back([edges, curves, startLists, starts, endLists, ends] {
      edges->Init(curves, startLists, starts, endLists, ends);
    });
  }
}

// --- STEP ---------------------------------------------------------------------------------------

void CorruptStep(const Handle(StepData_StepModel) & model, Reader& in, Undo& undo) {
  const int count = model->NbEntities();
  if (count < 1)
    return;
  Handle(Standard_Transient) entity =
      model->Value(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  Handle(Standard_Transient) other =
      model->Value(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  const int field = in.Byte();
  auto changedReals = [&](const Handle(TColStd_HArray1OfReal) & values) {
    Handle(TColStd_HArray1OfReal) copy =
        new TColStd_HArray1OfReal(values->Lower(), values->Upper());
    copy->ChangeArray1() = values->Array1();
    copy->SetValue(values->Lower() + field % values->Length(), in.Number());
    return copy;
  };
  if (Handle(StepGeom_CartesianPoint) point = Handle(StepGeom_CartesianPoint)::DownCast(entity)) {
    Handle(TColStd_HArray1OfReal) before = point->Coordinates();
    if (before.IsNull() || before->Length() < 1)
      return;
    point->SetCoordinates(changedReals(before));
    undo.push_back([point, before] { point->SetCoordinates(before); });
    return;
  }
  if (Handle(StepGeom_Direction) direction = Handle(StepGeom_Direction)::DownCast(entity)) {
    Handle(TColStd_HArray1OfReal) before = direction->DirectionRatios();
    if (before.IsNull() || before->Length() < 1)
      return;
    direction->SetDirectionRatios(changedReals(before));
    undo.push_back([direction, before] { direction->SetDirectionRatios(before); });
    return;
  }
  if (Handle(StepGeom_Circle) circle = Handle(StepGeom_Circle)::DownCast(entity)) {
    const double before = circle->Radius();
    circle->SetRadius(in.Number());
    undo.push_back([circle, before] { circle->SetRadius(before); });
    return;
  }
  if (Handle(StepGeom_BSplineCurveWithKnots) spline =
          Handle(StepGeom_BSplineCurveWithKnots)::DownCast(entity)) {
    const int degree = spline->Degree();
    Handle(TColStd_HArray1OfInteger) multiplicities = spline->KnotMultiplicities();
    Handle(TColStd_HArray1OfReal) knots = spline->Knots();
    if (field & 1) {
      spline->SetDegree(in.Int() % 64);
    } else if (!multiplicities.IsNull() && multiplicities->Length() > 0) {
      // A count that disagrees with the data (10^9 included).
      Handle(TColStd_HArray1OfInteger) changed =
          new TColStd_HArray1OfInteger(multiplicities->Lower(), multiplicities->Upper());
      changed->ChangeArray1() = multiplicities->Array1();
      changed->SetValue(multiplicities->Lower() + field % multiplicities->Length(), in.Int());
      spline->SetKnotMultiplicities(changed);
    }
    undo.push_back([spline, degree, multiplicities, knots] {
      spline->SetDegree(degree);
      spline->SetKnotMultiplicities(multiplicities);
      spline->SetKnots(knots);
    });
    return;
  }
  if (Handle(StepShape_EdgeCurve) edge = Handle(StepShape_EdgeCurve)::DownCast(entity)) {
    Handle(StepShape_Vertex) start = edge->EdgeStart();
    Handle(StepGeom_Curve) curve = edge->EdgeGeometry();
    if (field & 1)
      edge->SetEdgeStart(Handle(StepShape_Vertex)::DownCast(other)); // null or another vertex
    else
      edge->SetEdgeGeometry(Handle(StepGeom_Curve)::DownCast(other));
    undo.push_back([edge, start, curve] {
      edge->SetEdgeStart(start);
      edge->SetEdgeGeometry(curve);
    });
    return;
  }
  if (Handle(StepShape_OrientedEdge) oriented = Handle(StepShape_OrientedEdge)::DownCast(entity)) {
    Handle(StepShape_Edge) before = oriented->EdgeElement();
    oriented->SetEdgeElement(Handle(StepShape_Edge)::DownCast(other));
    undo.push_back([oriented, before] { oriented->SetEdgeElement(before); });
    return;
  }
  if (Handle(StepShape_FaceBound) bound = Handle(StepShape_FaceBound)::DownCast(entity)) {
    Handle(StepShape_Loop) before = bound->Bound();
    bound->SetBound(Handle(StepShape_Loop)::DownCast(other));
    undo.push_back([bound, before] { bound->SetBound(before); });
    return;
  }
  if (Handle(StepShape_FaceSurface) face = Handle(StepShape_FaceSurface)::DownCast(entity)) {
    Handle(StepGeom_Surface) before = face->FaceGeometry();
    face->SetFaceGeometry(Handle(StepGeom_Surface)::DownCast(other));
    undo.push_back([face, before] { face->SetFaceGeometry(before); });
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  Seeds& seeds = TheSeeds();
  Reader in{data + 1, size - 1};
  const bool iges = data[0] & 1;
  Undo undo;
  try {
    for (int i = 0; i < kMostCorruptions && in.More(); ++i) {
      if (iges)
        CorruptIges(seeds.igesModel, in, undo);
      else
        CorruptStep(seeds.stepModel, in, undo);
    }
  } catch (const Standard_Failure&) {
    // The kernel's entity classes refuse some values outright; what was changed is put back.
  }
  QORHostTranslation translation;
  if (iges)
    QORHostIgesTranslator().TranslateModel(seeds.igesModel, translation);
  else
    QORHostStepTranslator().TranslateModel(seeds.stepModel, translation);
  for (auto it = undo.rbegin(); it != undo.rend(); ++it)
    (*it)();
  return 0;
}
