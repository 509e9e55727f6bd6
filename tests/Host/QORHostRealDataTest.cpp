// Every shared CAD file through two roads in one process: the kernel's own reading and ours
// (translator, module import, VRAX file, read back). The translator is judged against the
// kernel's faces; the module's outcome against the ratchet file's lines. Each file writes its row
// of the comparison table; the table step joins them into realdata.md.
#include "QORExchangeModelBody.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVolume.h"
#include "QORHostImport.h"
#include "QORHostLedger.h"
#include "QORHostModule.h"
#include "QORHostShapeMeasure.h"
#include "QORHostTranslation.h"
#include "QORHostTranslator.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESToBRep.hxx>
#include <IGESToBRep_CurveAndSurface.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <StepData_StepModel.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The comparison's tolerance on areas.
constexpr double kAreaTolerance = 0.005;
// The comparison's tolerance on the volumes of closed shells.
constexpr double kVolumeTolerance = 0.005;
// How far an edge's curve may end from its vertices (mm), at the least.
constexpr double kVertexTolerance = 0.01;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The shared files, by name; the list is read when the suite is made.
std::vector<std::string> SharedFiles() {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(PAXDREL_CAD_DIR, error)) {
    const std::string ending = Lower(entry.path().extension().string());
    if (ending == ".igs" || ending == ".iges" || ending == ".stp" || ending == ".step")
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The sanitized build runs the files up to this size only (the kernel's reading under the
// sanitizers is several times slower); the plain build runs them all.
std::uintmax_t LargestFile() {
#ifdef PAXDREL_REALDATA_LARGEST
  return PAXDREL_REALDATA_LARGEST;
#else
  return 0;
#endif
}

// The kernel's reading of each entity: the shapes its transfer made, keyed by the entity's number
// as the file writes it (the IGES directory entry's sequence number, the STEP instance number).
std::map<int, TopoDS_Shape> KernelEntities(XSControl_Reader& reader) {
  std::map<int, TopoDS_Shape> shapes;
  const Handle(XSControl_TransferReader)& transfer = reader.WS()->TransferReader();
  if (transfer.IsNull())
    return shapes;
  const Handle(Transfer_TransientProcess)& process = transfer->TransientProcess();
  const Handle(Interface_InterfaceModel) model = reader.WS()->Model();
  if (process.IsNull() || model.IsNull())
    return shapes;
  const Handle(StepData_StepModel) step = Handle(StepData_StepModel)::DownCast(model);
  for (int i = 1; i <= process->NbMapped(); ++i) {
    const Handle(Standard_Transient)& entity = process->Mapped(i);
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process, entity);
    if (shape.IsNull())
      continue;
    const int number = step.IsNull() ? 2 * model->Number(entity) - 1 : step->IdentLabel(entity);
    if (number > 0)
      shapes.emplace(number, shape);
  }
  return shapes;
}

// The entity number an element's info starts with ("D123 144", "D123:4 504", "#123 EDGE_CURVE"),
// 0 when it starts with none.
int ReferenceOf(QORExchangeModelElement& element) {
  char* info = element.GetInfo();
  int number = 0;
  if (info && (info[0] == 'D' || info[0] == '#'))
    number = std::atoi(info + 1);
  std::free(info);
  return number;
}

std::string InfoOf(QORExchangeModelElement& element) {
  char* info = element.GetInfo();
  std::string text = info ? info : "";
  std::free(info);
  return text;
}

// The kernel's edges of one entity's shape, with their boxes, ready to project points onto.
struct KernelEdge {
  BRepAdaptor_Curve curve;
  double low[3], high[3];
  double tolerance;
};
using KernelEdges = std::vector<std::unique_ptr<KernelEdge>>;

// Where the kernel places each edge in its whole reading: the same edge under every location
// its instances give it (IGES subfigures, transformed entities, STEP assemblies).
using KernelPlacements = std::map<const TopoDS_TShape*, std::vector<TopoDS_Edge>>;
KernelPlacements PlacementsOf(const TopoDS_Shape& whole) {
  KernelPlacements placements;
  if (whole.IsNull())
    return placements;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(whole, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i)
    placements[edges(i).TShape().get()].push_back(TopoDS::Edge(edges(i)));
  return placements;
}

// The kernel's edges of shape, each also where the whole reading places it.
KernelEdges EdgesOf(const TopoDS_Shape& shape, const KernelPlacements& placements) {
  KernelEdges edges;
  TopTools_IndexedMapOfShape own, all;
  TopExp::MapShapes(shape, TopAbs_EDGE, own);
  for (int i = 1; i <= own.Extent(); ++i) {
    all.Add(own(i));
    auto placed = placements.find(own(i).TShape().get());
    if (placed != placements.end())
      for (const TopoDS_Edge& edge : placed->second)
        all.Add(edge);
  }
  for (int i = 1; i <= all.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(all(i));
    if (BRep_Tool::Degenerated(edge))
      continue;
    try {
      auto kernel = std::make_unique<KernelEdge>();
      kernel->curve.Initialize(edge);
      Bnd_Box box;
      BRepBndLib::Add(edge, box);
      if (box.IsVoid())
        continue;
      box.Get(kernel->low[0], kernel->low[1], kernel->low[2], kernel->high[0], kernel->high[1],
              kernel->high[2]);
      kernel->tolerance = BRep_Tool::Tolerance(edge);
      edges.push_back(std::move(kernel));
    } catch (const Standard_Failure&) {
      // An edge the kernel cannot evaluate is no reference.
    }
  }
  return edges;
}

// The distance from p to the nearest of edges, with that edge's tolerance; HUGE_VAL when none.
double DistanceTo(const KernelEdges& edges, const gp_Pnt& p, double& tolerance) {
  double best = HUGE_VAL;
  for (const auto& edge : edges) {
    double outside = 0.0;
    const double at[3] = {p.X(), p.Y(), p.Z()};
    for (int k = 0; k < 3; ++k) {
      const double d = std::max({edge->low[k] - at[k], at[k] - edge->high[k], 0.0});
      outside += d * d;
    }
    if (std::sqrt(outside) >= best)
      continue;
    try {
      gp_Pnt projected;
      double parameter = 0.0;
      const double distance = ShapeAnalysis_Curve().Project(edge->curve, p, Precision::Confusion(),
                                                            projected, parameter, Standard_False);
      if (distance < best) {
        best = distance;
        tolerance = edge->tolerance;
      }
    } catch (const Standard_Failure&) {
      // No projection onto this edge: the others decide.
    }
  }
  return best;
}

// The kernel's road: its reader, TransferRoots, ShapeFix_Shape.
struct KernelRoad {
  bool read = false;
  QORHostMeasures measures;
  double seconds = 0.0;
  /// The shape the transfer made of each entity it maps, by entity number.
  std::map<int, TopoDS_Shape> entities;
  /// The whole reading, before the fixer.
  TopoDS_Shape whole;
  /// The reader, kept for what the comparison asks the kernel to read on its own.
  std::shared_ptr<XSControl_Reader> reader;
};
// The kernel's reading of an IGES curve entity on its own (with its own transformation), for
// the curves its transfer of a trimmed surface does not map, as it rebuilds the face's edges:
// null for another kind, another format, or what the kernel cannot read.
TopoDS_Shape KernelCurve(const KernelRoad& road, int number) {
  if (!road.reader || number <= 0 || number % 2 == 0)
    return TopoDS_Shape();
  const Handle(IGESData_IGESModel) model =
      Handle(IGESData_IGESModel)::DownCast(road.reader->WS()->Model());
  if (model.IsNull() || (number + 1) / 2 > model->NbEntities())
    return TopoDS_Shape();
  const Handle(IGESData_IGESEntity) entity = model->Entity((number + 1) / 2);
  if (entity.IsNull() || !IGESToBRep::IsTopoCurve(entity))
    return TopoDS_Shape();
  try {
    IGESToBRep_CurveAndSurface reader;
    reader.SetModel(model);
    reader.SetTransferProcess(road.reader->WS()->TransferReader()->TransientProcess());
    return reader.TransferGeometry(entity);
  } catch (const Standard_Failure&) {
    return TopoDS_Shape();
  }
}

KernelRoad ReadWithKernel(const std::string& path) {
  KernelRoad road;
  const Clock::time_point start = Clock::now();
  try {
    const std::string ending = Lower(fs::path(path).extension().string());
    std::shared_ptr<XSControl_Reader> reader;
    if (ending == ".igs" || ending == ".iges")
      reader = std::make_shared<IGESControl_Reader>();
    else
      reader = std::make_shared<STEPControl_Reader>();
    road.reader = reader;
    if (reader->ReadFile(path.c_str()) != IFSelect_RetDone)
      return road;
    reader->TransferRoots();
    const TopoDS_Shape shape = reader->OneShape();
    road.read = true;
    road.entities = KernelEntities(*reader);
    road.whole = shape;
    // The kernel's fixer does not take a null shape (a file of annotation only).
    if (shape.IsNull())
      return road;
    ShapeFix_Shape fix(shape);
    fix.Perform();
    road.measures = QORHostMeasureShape(fix.Shape());
  } catch (const Standard_Failure&) {
    road.read = false;
  }
  road.seconds = SecondsSince(start);
  return road;
}

// The translator's faces: those of every handed volume, shell and face, once each.
struct ExchangeFaces {
  int faces = 0;
  int measured = 0;
  double area = 0.0;
  int edges = 0;
  /// Edges whose curve, evaluated at the edge's start and end parameters, misses its vertices.
  int edgesOffVertices = 0;
  std::string firstOff;
  /// The closed shells (once per placement) and the volume they enclose, each taken positive as
  /// the kernel's measure takes it; shells whose volume cannot be integrated are not counted.
  int closedShells = 0;
  double volume = 0.0;
  /// The faces, once each, in the order first met.
  std::vector<QORExchangeModelFace*> list;
  /// The faces that stand for handed trimmed surfaces (the same support and loops), kept for
  /// as long as the list points at them.
  std::vector<QOR_var<QORExchangeModelFace>> ofTrimmedSurfaces;
};

// The curve of an edge evaluated where the edge starts and ends lies on the edge's vertices:
// the check that curves, their parameters and their units were read as the file means them.
bool CurveReachesVertices(const QORExchangeModelEdge& edge, double tolerance) {
  const QORExchangeModelCurve* curve = edge.Curve();
  double start = 0.0, end = 0.0;
  if (!curve || !edge.StartVertex() || !edge.EndVertex() || !edge.StartEndParameters(start, end))
    return false;
  QORMathVector d[2];
  if (!curve->Evaluate(start, 0, d))
    return false;
  const QORMathPoint a(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  if (!curve->Evaluate(end, 0, d))
    return false;
  const QORMathPoint b(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  return (a - edge.StartVertex()->Point()).Norm() <= tolerance &&
         (b - edge.EndVertex()->Point()).Norm() <= tolerance;
}
// The volume factor of a placement: the absolute determinant of its matrix (1 for the rigid
// placements of assemblies); areas scale by its power 2/3.
double VolumeFactor(const QORExchangeModelDitto& ditto) {
  double rotation[9], translation[3];
  if (const_cast<QORExchangeModelDitto&>(ditto).GetTransformation(rotation, translation, nullptr) !=
      S_OK)
    return 1.0;
  const double det = rotation[0] * (rotation[4] * rotation[8] - rotation[5] * rotation[7]) -
                     rotation[1] * (rotation[3] * rotation[8] - rotation[5] * rotation[6]) +
                     rotation[2] * (rotation[3] * rotation[7] - rotation[4] * rotation[6]);
  return std::fabs(det);
}

// The faces the module is handed: those of every handed volume, shell and face once each, and
// those an instance places once per instance (as the kernel's reading repeats them), with the
// volume factor its placement gives them; the shells the same way.
ExchangeFaces FacesOf(const QORHostTranslation& translation) {
  std::vector<QOR_var<QORExchangeModelFace>> ofTrimmedSurfaces;
  std::map<QORExchangeModelTrimmedSurface*, QORExchangeModelFace*> trimmedFaces;
  std::map<QORExchangeModelFace*, double> faces;
  std::vector<std::pair<QORExchangeModelFace*, double>> placed;
  std::map<QORExchangeModelShell*, double> shells;
  std::vector<std::pair<QORExchangeModelShell*, double>> placedShells;
  std::function<void(QORBaseUnknown*, double, int)> add = [&](QORBaseUnknown* element,
                                                              double factor, int depth) {
    auto face = [&](QORExchangeModelFace* f) {
      if (!f)
        return;
      if (depth == 0)
        faces.emplace(f, factor);
      else
        placed.emplace_back(f, factor);
    };
    auto shell = [&](QORExchangeModelShell* s) {
      if (!s)
        return;
      if (depth == 0)
        shells.emplace(s, factor);
      else
        placedShells.emplace_back(s, factor);
      for (int f = 1; f <= s->FaceCount(); ++f)
        face(s->Face(f));
    };
    auto volume = [&](QORExchangeModelVolume* v) {
      for (int s = 1; v && s <= v->ShellCount(); ++s)
        shell(v->Shell(s));
    };
    if (auto* v = dynamic_cast<QORExchangeModelVolume*>(element))
      volume(v);
    else if (auto* s = dynamic_cast<QORExchangeModelShell*>(element))
      shell(s);
    else if (auto* f = dynamic_cast<QORExchangeModelFace*>(element))
      face(f);
    else if (auto* t = dynamic_cast<QORExchangeModelTrimmedSurface*>(element)) {
      // A trimmed surface is measured as the face of its support and loops, one per surface.
      QORExchangeModelFace*& standIn = trimmedFaces[t];
      if (!standIn) {
        QOR_var<QORExchangeModelFace> made =
            QOR_var<QORExchangeModelFace>::Adopt(new QORExchangeModelFace);
        made->SetSurface(t->Surface());
        for (int l = 1; l <= t->LoopCount(); ++l)
          made->AddLoop(t->Loop(l));
        standIn = made.Ptr();
        ofTrimmedSurfaces.push_back(made);
      }
      face(standIn);
    } else if (auto* body = dynamic_cast<QORExchangeModelBody*>(element)) {
      for (int i = 1; i <= body->VolumeCount(); ++i)
        volume(body->Volume(i));
      for (int i = 1; i <= body->ShellCount(); ++i)
        shell(body->Shell(i));
      for (int i = 1; i <= body->FaceCount(); ++i)
        face(body->Face(i));
    } else if (auto* ditto = dynamic_cast<QORExchangeModelDitto*>(element)) {
      // Instances nest as deep as the assembly; a file's structure stays far below this.
      if (depth > 64)
        return;
      for (int m = 1; m <= ditto->Count(); ++m)
        add(ditto->Member(m), factor * VolumeFactor(*ditto), depth + 1);
    }
  };
  for (const QORBaseUnknown_var& handed : translation.Handed())
    add(handed.Ptr(), 1.0, 0);
  std::vector<std::pair<QORExchangeModelFace*, double>> all(faces.begin(), faces.end());
  all.insert(all.end(), placed.begin(), placed.end());
  ExchangeFaces result;
  result.ofTrimmedSurfaces = ofTrimmedSurfaces;
  std::set<QORExchangeModelEdge*> edges;
  std::map<QORExchangeModelFace*, double> areas;
  for (const auto& [face, factor] : all) {
    auto known = areas.find(face);
    if (known == areas.end()) {
      double area = -1.0;
      face->GetGeometricProperties(area);
      known = areas.emplace(face, area).first;
      result.list.push_back(face);
    }
    const double area = known->second;
    ++result.faces;
    if (area >= 0.0) {
      ++result.measured;
      result.area += area * std::pow(factor, 2.0 / 3.0);
    }
    for (int l = 1; l <= face->LoopCount(); ++l)
      for (int u = 1; u <= face->Loop(l)->Count(); ++u)
        if (QORExchangeModelEdge* edge = face->Loop(l)->Use(u)->Edge())
          edges.insert(edge);
  }
  // The kernel measures each closed shell's volume on its own, voids included, as a positive
  // figure: so does this.
  std::vector<std::pair<QORExchangeModelShell*, double>> allShells(shells.begin(), shells.end());
  allShells.insert(allShells.end(), placedShells.begin(), placedShells.end());
  std::map<QORExchangeModelShell*, double> volumes;
  for (const auto& [shell, factor] : allShells) {
    auto known = volumes.find(shell);
    if (known == volumes.end()) {
      double volume = -1.0;
      known =
          volumes.emplace(shell, shell->EnclosedVolume(volume) ? std::fabs(volume) : -1.0).first;
    }
    if (known->second < 0.0)
      continue;
    ++result.closedShells;
    result.volume += known->second * factor;
  }
  // Files place their vertices within their own tolerance of the curves, which is often coarser
  // than the resolution they state.
  const double tolerance = std::max(kVertexTolerance, 10.0 * translation.Units().Tolerance());
  for (QORExchangeModelEdge* edge : edges) {
    ++result.edges;
    if (CurveReachesVertices(*edge, tolerance))
      continue;
    if (result.edgesOffVertices++ == 0) {
      char* info = edge->GetInfo();
      result.firstOff = info ? info : "";
      std::free(info);
    }
  }
  return result;
}

// A placement: p -> R p + t.
struct Placement {
  double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double t[3] = {0, 0, 0};
  void Apply(const double p[3], double out[3]) const {
    for (int i = 0; i < 3; ++i)
      out[i] = r[3 * i] * p[0] + r[3 * i + 1] * p[1] + r[3 * i + 2] * p[2] + t[i];
  }
  // This placement after inner: p -> this(inner(p)).
  Placement After(const Placement& inner) const {
    Placement result;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        result.r[3 * i + j] =
            r[3 * i] * inner.r[j] + r[3 * i + 1] * inner.r[3 + j] + r[3 * i + 2] * inner.r[6 + j];
    }
    Apply(inner.t, result.t);
    return result;
  }
};

// The exchange curves against the kernel's edge curves: every edge of the faces, sampled along
// its curve between its extents (and placed by its face's own transformation), lies on the
// kernel's reading of the same entity. An edge is paired through the first entity its
// references name that the kernel reads: the edge itself (a STEP edge curve the transfer maps,
// an IGES curve the kernel reads on its own), else its loop (an IGES loop, whose wire the
// transfer maps), else its face; it is compared with the nearest edge of what the kernel made of
// that entity, wherever the kernel's whole reading places it. The kind of shape the kernel made
// tells how close the pairing is: an edge, a wire, or only a face whose edges the kernel made
// itself (a STEP curve-bounded surface, the boundary of an untrimmed surface). An edge none of
// its references names is counted as not comparable.
struct CurveComparison {
  int byEdge = 0;
  int byLoop = 0;
  int byFace = 0;
  int notComparable = 0;
  /// Edges with a sample further from the kernel's curve than the tolerance.
  int off = 0;
  double worst = 0.0;
  std::string worstEdge;
};

// Points sampled inside each edge (its ends are the vertex check's).
constexpr int kCurveSamples = 8;

CurveComparison CompareCurves(const std::vector<QORExchangeModelFace*>& faces,
                              const KernelRoad& kernel, double tolerance) {
  CurveComparison result;
  const KernelPlacements placements = PlacementsOf(kernel.whole);
  struct Reference {
    TopoDS_Shape shape;
    KernelEdges edges;
    TopAbs_ShapeEnum kind = TopAbs_SHAPE;
  };
  std::map<int, Reference> references;
  auto referenceOf = [&](int number) -> const Reference* {
    auto known = references.find(number);
    if (known == references.end()) {
      Reference made;
      auto mapped = kernel.entities.find(number);
      made.shape = mapped != kernel.entities.end() ? mapped->second : KernelCurve(kernel, number);
      if (!made.shape.IsNull()) {
        made.edges = EdgesOf(made.shape, placements);
        // A curve read on its own is the edge's own entity, whatever shape holds it.
        made.kind = mapped != kernel.entities.end() ? made.shape.ShapeType() : TopAbs_EDGE;
      }
      known = references.emplace(number, std::move(made)).first;
    }
    return known->second.edges.empty() ? nullptr : &known->second;
  };
  std::set<QORExchangeModelEdge*> seen;
  for (QORExchangeModelFace* face : faces) {
    Placement placement;
    if (face->HasTransformation())
      face->GetTransformation(placement.r, placement.t);
    const int faceNumber = ReferenceOf(*face);
    for (int l = 1; l <= face->LoopCount(); ++l) {
      QORExchangeModelLoop* loop = face->Loop(l);
      const int loopNumber = ReferenceOf(*loop);
      for (int u = 1; u <= loop->Count(); ++u) {
        QORExchangeModelEdge* edge = loop->Use(u)->Edge();
        if (!edge || !seen.insert(edge).second)
          continue;
        const QORExchangeModelCurve* curve = edge->Curve();
        double start = 0.0, end = 0.0;
        if (!curve || !edge->StartEndParameters(start, end))
          continue; // a degenerate edge: nothing to sample
        const Reference* reference = referenceOf(ReferenceOf(*edge));
        if (!reference)
          reference = referenceOf(loopNumber);
        if (!reference)
          reference = referenceOf(faceNumber);
        if (!reference) {
          ++result.notComparable;
          continue;
        }
        ++(reference->kind == TopAbs_EDGE   ? result.byEdge
           : reference->kind == TopAbs_WIRE ? result.byLoop
                                            : result.byFace);
        double worst = 0.0, allowed = tolerance;
        for (int k = 0; k < kCurveSamples; ++k) {
          const double t = start + (end - start) * (k + 0.5) / kCurveSamples;
          QORMathVector d[2];
          if (!curve->Evaluate(t, 0, d)) {
            worst = HUGE_VAL;
            break;
          }
          const double local[3] = {d[0].GetX(), d[0].GetY(), d[0].GetZ()};
          double at[3];
          placement.Apply(local, at);
          const gp_Pnt p(at[0], at[1], at[2]);
          double edgeTolerance = 0.0;
          const double distance = DistanceTo(reference->edges, p, edgeTolerance);
          allowed = std::max(allowed, 2.0 * edgeTolerance);
          worst = std::max(worst, distance);
        }
        if (worst > allowed)
          ++result.off;
        if (worst > result.worst || result.worstEdge.empty()) {
          result.worst = std::max(result.worst, worst);
          result.worstEdge = InfoOf(*edge);
        }
      }
    }
  }
  return result;
}

// One line of the ratchet file: the least the module's road must give for a file today.
struct Ratchet {
  bool written = false;
  int created = 0;
  int valid = 0;
  /// Whether the translator's faces must match the kernel's (count, area within 0.5%).
  bool translator = false;
};
std::map<std::string, Ratchet> ReadRatchet() {
  std::map<std::string, Ratchet> lines;
  std::ifstream file(PAXDREL_RATCHET_FILE);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream words(line);
    std::string name;
    Ratchet ratchet;
    int written = 0, translator = 0;
    if (words >> name >> written >> ratchet.created >> ratchet.valid >> translator) {
      ratchet.written = written != 0;
      ratchet.translator = translator != 0;
      lines[name] = ratchet;
    }
  }
  return lines;
}

// Files whose kernel reading is not all valid, or holds no faces the translator is asked for.
bool KernelIsTheJudge(const KernelRoad& kernel) {
  return kernel.read && kernel.measures.faces > 0 &&
         kernel.measures.validFaces == kernel.measures.faces;
}

class QORHostRealDataTest : public testing::TestWithParam<std::string> {
protected:
  static void SetUpTestSuite() {
    static QORHostModule module(PAXDREL_MODULE_PATH);
    ASSERT_TRUE(module.IsLoaded()) << module.Error();
  }
};

std::string Ratio(double ours, double theirs) {
  if (!(theirs > 0.0))
    return "-";
  std::ostringstream text;
  text << std::fixed << std::setprecision(4) << ours / theirs;
  return text.str();
}
} // namespace

TEST_P(QORHostRealDataTest, BothRoads_TranslatorMatchesTheKernel_ModuleHoldsItsRatchet) {
  const std::string name = GetParam();
  const std::string path = std::string(PAXDREL_CAD_DIR) + "/" + name;
  if (LargestFile() > 0 && fs::file_size(path) > LargestFile())
    GTEST_SKIP() << name << " is above the sanitized build's size bound";

  const KernelRoad kernel = ReadWithKernel(path);

  // Our road: the translator alone first, then the whole import.
  std::unique_ptr<QORHostTranslator> translator = QORHostTranslatorFor(path);
  ASSERT_NE(translator, nullptr);
  QORHostTranslation translation;
  ASSERT_TRUE(translator->Translate(path, translation)) << translation.Error();
  const ExchangeFaces exchange = FacesOf(translation);
  // As for the vertices: the file's resolution is often finer than the precision it holds.
  const CurveComparison curves = CompareCurves(
      exchange.list, kernel, std::max(kVertexTolerance, 10.0 * translation.Units().Tolerance()));

  const fs::path output = fs::temp_directory_path() / ("paxdrel-realdata-" + name + ".VRAX");
  fs::remove(output);
  const Clock::time_point start = Clock::now();
  const QORHostImportReport report = QORHostImportFile(path, output.string());
  const double ourSeconds = SecondsSince(start);
  fs::remove(output);
  ASSERT_NE(report.translation, nullptr) << report.error;
  const QORHostLedger ledger(*report.translation);

  // The row of the table.
  {
    fs::create_directories(PAXDREL_REALDATA_ROWS);
    std::ofstream row(std::string(PAXDREL_REALDATA_ROWS) + "/" + name + ".row");
    row << "| " << name << " | " << report.translation->EntityCount() << " | "
        << ledger.Count(QORHostOutcome::Created) << " / " << ledger.Count(QORHostOutcome::Failed)
        << " / " << ledger.Count(QORHostOutcome::NoImporter) << " / "
        << ledger.Count(QORHostOutcome::PartOf) << " / " << ledger.Count(QORHostOutcome::Skipped)
        << " / " << ledger.Count(QORHostOutcome::Unsupported) << " / "
        << ledger.Count(QORHostOutcome::Invalid) << " | " << kernel.measures.faces << " ("
        << kernel.measures.validFaces << ") | " << exchange.faces << " (" << exchange.measured
        << ") | " << exchange.edges << " (" << exchange.edgesOffVertices << ") | " << curves.byEdge
        << " / " << curves.byLoop << " / " << curves.byFace << " / " << curves.notComparable << " ("
        << curves.off << ") | " << std::setprecision(3) << curves.worst << " " << curves.worstEdge
        << " | " << report.measures.bodies << " | " << report.measures.faces << " ("
        << report.measures.validFaces << ") | " << std::setprecision(8) << kernel.measures.area
        << " | " << exchange.area << " | " << Ratio(exchange.area, kernel.measures.area) << " | "
        << report.measures.area << " | " << kernel.measures.volume << " ("
        << kernel.measures.closedShells << ") | " << exchange.volume << " ("
        << exchange.closedShells << ") | " << Ratio(exchange.volume, kernel.measures.volume)
        << " | " << report.measures.volume << " | " << std::setprecision(3) << kernel.seconds
        << " | " << ourSeconds << " |\n";
  }

  // Every element accounted for: each entity has its line or is a parameter of another, and
  // every handed element was settled by the import.
  EXPECT_EQ(ledger.Recorded() + ledger.Parameters(), report.translation->EntityCount());
  EXPECT_EQ(ledger.Count(QORHostOutcome::Handed), 0);

  static const std::map<std::string, Ratchet> ratchet = ReadRatchet();
  auto line = ratchet.find(name);
  ASSERT_NE(line, ratchet.end()) << name << " has no line in the ratchet file";

  // The translator against the kernel, where the kernel's reading is the judge and the file's
  // line holds the translator to it.
  if (KernelIsTheJudge(kernel) && line->second.translator) {
    EXPECT_EQ(exchange.faces, kernel.measures.faces) << name;
    EXPECT_EQ(exchange.measured, exchange.faces) << name << ": faces whose area is not integrated";
    EXPECT_NEAR(exchange.area, kernel.measures.area, kAreaTolerance * kernel.measures.area) << name;
    EXPECT_EQ(exchange.edgesOffVertices, 0) << name << ": " << exchange.firstOff;
    EXPECT_EQ(curves.off, 0) << name << ": the worst edge " << curves.worstEdge << " lies "
                             << curves.worst << " mm off the kernel's";
    // Where the kernel's reading gives closed shells, ours enclose the same volume.
    if (kernel.measures.closedShells > 0) {
      EXPECT_EQ(exchange.closedShells, kernel.measures.closedShells) << name;
      EXPECT_NEAR(exchange.volume, kernel.measures.volume,
                  kVolumeTolerance * kernel.measures.volume)
          << name;
    }
  }

  // The module's road against its ratchet line.
  if (line->second.written) {
    EXPECT_TRUE(report.written) << name << ": " << report.error;
  }
  EXPECT_GE(report.measures.faces, line->second.created) << name;
  EXPECT_GE(report.measures.validFaces, line->second.valid) << name;
  // The written area is held to the kernel's only when no handed element failed: a volume whose
  // shell lost faces writes what it kept, and faces its conversion split (a periodic face in two)
  // can bring the count to the kernel's while faces are missing.
  if (report.measures.faces > 0 && KernelIsTheJudge(kernel) &&
      report.measures.faces == kernel.measures.faces &&
      ledger.Count(QORHostOutcome::Failed) == 0) {
    EXPECT_NEAR(report.measures.area, kernel.measures.area, kAreaTolerance * kernel.measures.area)
        << name;
  }
}

// The assemblies and subfigures: every instance places its part where the kernel's reading
// places it. The vertices of every placed face, through the instances' transformations, span the
// box the kernel's vertices span; a placement read the wrong way round, or not applied, moves
// the parts.
struct Box {
  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  void Add(const double p[3]) {
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], p[i]);
      high[i] = std::max(high[i], p[i]);
    }
  }
  double Diagonal() const {
    return std::sqrt((high[0] - low[0]) * (high[0] - low[0]) +
                     (high[1] - low[1]) * (high[1] - low[1]) +
                     (high[2] - low[2]) * (high[2] - low[2]));
  }
};
Box PlacedVertices(const QORHostTranslation& translation) {
  Box box;
  std::function<void(QORBaseUnknown*, const Placement&, int)> add =
      [&](QORBaseUnknown* element, const Placement& placement, int depth) {
        auto face = [&](QORExchangeModelFace* f) {
          for (int l = 1; f && l <= f->LoopCount(); ++l)
            for (int u = 1; u <= f->Loop(l)->Count(); ++u)
              if (QORExchangeModelEdge* edge = f->Loop(l)->Use(u)->Edge())
                for (QORExchangeModelVertex* vertex : {edge->StartVertex(), edge->EndVertex()})
                  if (vertex) {
                    const double p[3] = {vertex->Point().GetX(), vertex->Point().GetY(),
                                         vertex->Point().GetZ()};
                    double placed[3];
                    placement.Apply(p, placed);
                    box.Add(placed);
                  }
        };
        auto shell = [&](QORExchangeModelShell* s) {
          for (int f = 1; s && f <= s->FaceCount(); ++f)
            face(s->Face(f));
        };
        auto volume = [&](QORExchangeModelVolume* v) {
          for (int s = 1; v && s <= v->ShellCount(); ++s)
            shell(v->Shell(s));
        };
        if (auto* v = dynamic_cast<QORExchangeModelVolume*>(element))
          volume(v);
        else if (auto* s = dynamic_cast<QORExchangeModelShell*>(element))
          shell(s);
        else if (auto* f = dynamic_cast<QORExchangeModelFace*>(element))
          face(f);
        else if (auto* t = dynamic_cast<QORExchangeModelTrimmedSurface*>(element)) {
          QOR_var<QORExchangeModelFace> standIn =
              QOR_var<QORExchangeModelFace>::Adopt(new QORExchangeModelFace);
          for (int l = 1; l <= t->LoopCount(); ++l)
            standIn->AddLoop(t->Loop(l));
          face(standIn.Ptr());
        } else if (auto* body = dynamic_cast<QORExchangeModelBody*>(element)) {
          for (int i = 1; i <= body->VolumeCount(); ++i)
            volume(body->Volume(i));
          for (int i = 1; i <= body->ShellCount(); ++i)
            shell(body->Shell(i));
        } else if (auto* ditto = dynamic_cast<QORExchangeModelDitto*>(element)) {
          Placement own;
          if (depth > 64 || ditto->GetTransformation(own.r, own.t, nullptr) != S_OK)
            return;
          const Placement inner = placement.After(own);
          for (int m = 1; m <= ditto->Count(); ++m)
            add(ditto->Member(m), inner, depth + 1);
        }
      };
  for (const QORBaseUnknown_var& handed : translation.Handed())
    add(handed.Ptr(), Placement(), 0);
  return box;
}

class QORHostAssemblyTest : public testing::TestWithParam<std::string> {};

TEST_P(QORHostAssemblyTest, InstancesPlaceTheirPartsWhereTheKernelDoes) {
  const std::string path = std::string(PAXDREL_CAD_DIR) + "/" + GetParam();
  if (LargestFile() > 0 && fs::file_size(path) > LargestFile())
    GTEST_SKIP() << GetParam() << " is above the sanitized build's size bound";
  std::unique_ptr<XSControl_Reader> reader;
  if (path.find(".igs") != std::string::npos)
    reader = std::make_unique<IGESControl_Reader>();
  else
    reader = std::make_unique<STEPControl_Reader>();
  ASSERT_EQ(reader->ReadFile(path.c_str()), IFSelect_RetDone);
  reader->TransferRoots();
  Box kernel;
  for (TopExp_Explorer vertex(reader->OneShape(), TopAbs_VERTEX); vertex.More(); vertex.Next()) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    const double at[3] = {p.X(), p.Y(), p.Z()};
    kernel.Add(at);
  }

  std::unique_ptr<QORHostTranslator> translator = QORHostTranslatorFor(path);
  QORHostTranslation translation;
  ASSERT_TRUE(translator->Translate(path, translation)) << translation.Error();
  ASSERT_TRUE(translation.Document()->HasProducts());
  const Box ours = PlacedVertices(translation);
  const double tolerance = 1e-4 * kernel.Diagonal();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ours.low[i], kernel.low[i], tolerance) << "coordinate " << i;
    EXPECT_NEAR(ours.high[i], kernel.high[i], tolerance) << "coordinate " << i;
  }

  // The top instances are what the module is handed; the parts they place are a part of them,
  // and every instance has its line in the ledger.
  const QORHostLedger ledger(translation);
  EXPECT_EQ(ledger.Recorded() + ledger.Parameters(), translation.EntityCount());
  int instances = 0;
  for (const QORHostRecord& record : translation.Records())
    if (record.entity.type == "NEXT_ASSEMBLY_USAGE_OCCURRENCE" || record.entity.type == "408") {
      ++instances;
      EXPECT_TRUE(record.outcome == QORHostOutcome::Handed ||
                  record.outcome == QORHostOutcome::PartOf)
          << record.entity.reference << ": " << record.reason;
    } else if (record.outcome == QORHostOutcome::Handed) {
      EXPECT_NE(dynamic_cast<QORExchangeModelDitto*>(record.element.Ptr()), nullptr)
          << record.entity.reference << " is handed though an instance places it";
    }
  EXPECT_GT(instances, 0);
}

INSTANTIATE_TEST_SUITE_P(SharedAssemblies, QORHostAssemblyTest,
                         testing::Values("as1-tu-203.stp", "box_sides.STEP", "bug33327.igs"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(SharedFiles, QORHostRealDataTest, testing::ValuesIn(SharedFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });
