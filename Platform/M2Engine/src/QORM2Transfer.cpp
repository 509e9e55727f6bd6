// One transfer of an M2 object: faces on their supports, shared edges and vertices, sewing, the
// body and the resulting cells.
#include "QORM2Transfer.h"

#include "QORBody.h"
#include "QORDXM2Curve.h"
#include "QORDXM2Face.h"
#include "QORDXM2FaceImporter.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Surface.h"
#include "QORGeoFactory.h"
#include "QORM2Topology.h"
#include "QORMMMEdge.h"
#include "QORMMMEngine.h"
#include "QORMMMFace.h"
#include "QORMMMShell.h"
#include "QORSurface.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <set>

// Turns an M2 object into a body and tells the M2 objects which cells came of them. Run picks the
// path by object type. On the face path, loops are read into one edge table, shared edges are
// built once, faces are laid over them, p-curves are brought onto the 3D curves, and thin faces
// are dropped before sewing and checking. _edges, _alias, _built and _ranges share one edge index,
// so the table must be filled before BuildEdges sizes the others. A chain of FinalMap functions
// follows a face or edge through fixing, splitting and sewing to its final images.
QORM2Transfer::QORM2Transfer(QORMMMEngine& engine)
    : _engine(engine), _geometric(engine.GetGeometricTolerance()),
      _confusion(engine.GetConfusionTolerance()), _edges(engine.GetGeometricTolerance()) {}

QORM2Transfer::~QORM2Transfer() = default;

// Records a failure against one object and returns, so the caller can leave that object out and go
// on with the rest. Raise is for failures that end the whole transfer.
void QORM2Transfer::Fail(QORMMMObject* object, QORMMMErrorCode code, const std::string& text) {
  _engine.RecordFailure(object, new QORMMMError(code, text.c_str()));
}

// Used where no partial result can be kept, such as a failed sewing or a body that cannot be made.
// Callers rely on control not coming back: MakeBody has no error path of its own after it.
void QORM2Transfer::Raise(QORMMMErrorCode code, const std::string& text) {
  QORMMMError* error = new QORMMMError(code, text.c_str());
  error->Throw("QORM2Transfer", __LINE__);
}

// Returns null when nothing was transferred, after the reason was recorded on the object. A shell
// without faces is not stopped here: its empty job list goes through TransferFaces, keeps no face,
// and ends in NothingTransferred as an empty shell.
QORBody* QORM2Transfer::Run(QORMMMObject* object) {
  if (!_engine.GetContainer())
    Raise(QORMMMErrorNoContainer, "the engine has no geometric container to make bodies in");
  switch (object->GetType()) {
  case QORMMMTypeShell: {
    QORMMMShell* shell = static_cast<QORMMMShell*>(object);
    std::vector<FaceJob> jobs;
    for (int i = 1; i <= shell->GetNumberOfFaces(); ++i) {
      FaceJob job;
      // The sense the shell gives its face is later multiplied into the face's orientation, so the
      // same face can be forward in one shell and reversed in another.
      job.face = shell->GetFace(i, &job.sense);
      jobs.push_back(job);
    }
    return TransferFaces(jobs, shell);
  }
  case QORMMMTypeFace: {
    FaceJob job;
    job.face = static_cast<QORMMMFace*>(object);
    return TransferFaces({job}, nullptr);
  }
  case QORMMMTypeSurface:
    return TransferSurface(static_cast<QORDXM2Surface*>(object));
  case QORMMMTypeEdge: {
    EdgeJob job;
    job.edge = static_cast<QORMMMEdge*>(object);
    return TransferEdges({job}, nullptr, false);
  }
  case QORMMMTypeLoop: {
    QORDXM2Loop* loop = static_cast<QORDXM2Loop*>(object);
    std::vector<EdgeJob> jobs;
    for (int i = 1; i <= loop->GetNumberOfEdges(); ++i) {
      short sense = 0;
      EdgeJob job;
      job.edge = loop->GetEdge(i, &sense);
      // A sense of zero counts as forward; a negative one alone reverses the edge.
      job.dir = sense < 0 ? -1 : 1;
      jobs.push_back(job);
    }
    if (jobs.empty()) {
      Fail(loop, QORMMMErrorEmptyLoop, QORM2Format("loop %u has no edge", loop->GetId()));
      return nullptr;
    }
    return TransferEdges(jobs, loop, true);
  }
  case QORMMMTypeCurve:
    return TransferCurve(static_cast<QORDXM2Curve*>(object));
  default:
    Fail(object, QORMMMErrorNotTransferable,
         QORM2Format("M2 object %u of kind %d is not transferred alone", object->GetId(),
                     object->GetType()));
    return nullptr;
  }
}

// Builds the support of a surface once per transfer, however many faces lie on it. Failures are
// remembered too, with their reason, so a second face on a bad surface reports the same text
// without a second attempt. why is written only when the result is null. The keys are surface
// pointers, so a surface must stay alive and unchanged while the transfer uses it.
std::shared_ptr<const QORM2Support> QORM2Transfer::SupportOf(QORDXM2Surface* surface,
                                                             std::string& why) {
  auto known = _supports.find(surface);
  if (known != _supports.end())
    return known->second;
  auto failed = _supportErrors.find(surface);
  if (failed != _supportErrors.end()) {
    why = failed->second;
    return nullptr;
  }
  auto support = std::make_shared<QORM2Support>();
  if (!QORM2BuildSupport(*surface, _geometric, *support, why)) {
    _supportErrors.emplace(surface, why);
    return nullptr;
  }
  _supports.emplace(surface, support);
  return support;
}

// Finds pairs of table edges that are the same piece of boundary seen from two faces, and aliases
// one to the other so both faces share one kernel edge. It compares vertices through pool.Root, so
// the joints of the loops must already be united. An edge falls in one group at most, so an alias
// leads straight to a built edge and chains cannot form.
void QORM2Transfer::MergeCoincidentEdges(QORM2VertexPool& pool, const std::vector<int>& faceOf) {
  // Candidates: edges used once, by one face, between two distinct vertices, by their vertices.
  std::map<std::pair<int, int>, std::vector<int>> byEnds;
  // A negative faceOf drops unused edges and those used more than once, seams included: these are
  // already shared or not needed. Closed edges drop out below, since both their ends have one
  // root.
  for (int e = 0; e < _edges.Size(); ++e) {
    if (faceOf[static_cast<std::size_t>(e)] < 0 || _edges.Geometry(e).degenerated)
      continue;
    const int start = pool.Root(2 * e), end = pool.Root(2 * e + 1);
    // The smaller root goes first, so direction does not matter: edges from 3 to 8 and from 8 to 3
    // both land under {3, 8}.
    if (start != end)
      byEnds[{std::min(start, end), std::max(start, end)}].push_back(e);
  }
  for (const auto& entry : byEnds) {
    // Only the plain case, two edges of two faces; the sewing settles every other.
    if (entry.second.size() != 2)
      continue;
    int target = entry.second[0], merged = entry.second[1];
    if (faceOf[static_cast<std::size_t>(target)] == faceOf[static_cast<std::size_t>(merged)])
      continue;
    // The one with a 3D curve is kept, so that no curve is made for it.
    if (_edges.Geometry(target).curve.IsNull() && !_edges.Geometry(merged).curve.IsNull())
      std::swap(target, merged);
    // Tells whether both edges start at the same vertex. With target running 3 to 8 and merged 8
    // to 3, the start roots differ, along is false, the comparison is made with one edge reversed,
    // and the alias gets direction -1.
    const bool along = pool.Root(2 * target) == pool.Root(2 * merged);
    if (!QORM2Geometry::Coincide(_edges.Geometry(target), _edges.Geometry(merged), !along,
                                 _geometric))
      continue;
    _alias[static_cast<std::size_t>(merged)] = {target, along ? 1 : -1};
  }
}

// Makes one kernel edge for each used, unmerged table edge. The order is fixed: joints are united
// first, then coincident edges merged by the resulting vertices, and only then are vertices
// requested, because the pool takes no more unions after the first VertexOf. Without faceOf no
// merging is tried.
void QORM2Transfer::BuildEdges(const std::vector<bool>& used,
                               const std::vector<std::pair<int, int>>& joints,
                               const std::vector<int>* faceOf) {
  QORM2VertexPool pool(_edges, used, _geometric);
  for (const auto& joint : joints)
    pool.Union(joint.first, joint.second);
  // Every edge first stands for itself in its own direction; merging then overwrites the entries
  // of the edges it gives up.
  _alias.resize(static_cast<std::size_t>(_edges.Size()));
  for (int e = 0; e < _edges.Size(); ++e)
    _alias[static_cast<std::size_t>(e)] = {e, 1};
  if (faceOf)
    MergeCoincidentEdges(pool, *faceOf);
  BRep_Builder builder;
  _built.assign(static_cast<std::size_t>(_edges.Size()), TopoDS_Edge());
  // The range 0 to 1 stays in force for edges without a 3D curve. BuildFace puts their p-curves on
  // it, and MakeSameParameter sets it on the edge before making the 3D curve.
  _ranges.assign(static_cast<std::size_t>(_edges.Size()), {0.0, 1.0});
  for (int e = 0; e < _edges.Size(); ++e) {
    // Unused and merged edges keep a null entry in _built, which later loops must skip. A merged
    // edge is reached through the alias to its target instead.
    if (!used[static_cast<std::size_t>(e)] || _alias[static_cast<std::size_t>(e)].first != e)
      continue;
    const QORM2Geometry::EdgeGeometry& g = _edges.Geometry(e);
    TopoDS_Edge edge;
    // An edge known by its p-curves gets its 3D curve from them once they are on their faces.
    if (g.curve.IsNull())
      builder.MakeEdge(edge);
    else
      builder.MakeEdge(edge, g.curve, _geometric);
    if (g.degenerated)
      builder.Degenerated(edge, Standard_True);
    // The forward vertex belongs to the start of the edge's range and the reversed one to its end,
    // as the kernel expects. Slots 2 e and 2 e + 1 keep that order whatever direction the loops
    // run in.
    builder.Add(edge, pool.VertexOf(2 * e).Oriented(TopAbs_FORWARD));
    builder.Add(edge, pool.VertexOf(2 * e + 1).Oriented(TopAbs_REVERSED));
    if (!g.curve.IsNull()) {
      builder.Range(edge, g.first, g.last);
      _ranges[static_cast<std::size_t>(e)] = {g.first, g.last};
    }
    _built[static_cast<std::size_t>(e)] = edge;
  }
}

// Assembles a face from the edges BuildEdges made, and so must run after it. Wires are filled
// first while the uses are gathered by built edge; the p-curves follow, since a seam needs both of
// its uses at once. Returns a null face with why set when an edge is used in a way the kernel's
// edge cannot express. The built edges are shared between faces, so p-curves added here also
// appear on the edge seen from a neighbour.
TopoDS_Face QORM2Transfer::BuildFace(const QORM2FacePrep& prep, std::string& why) {
  const QORM2Support& support = *prep.support;
  BRep_Builder builder;
  if (prep.loops.empty()) {
    // A face without loop is its whole surface.
    BRepBuilderAPI_MakeFace make(support.surface, support.u1, support.u2, support.v1, support.v2,
                                 _geometric);
    if (!make.IsDone()) {
      why = "the kernel cannot make the face over its whole surface";
      return TopoDS_Face();
    }
    return make.Face();
  }
  TopoDS_Face face;
  builder.MakeFace(face, support.surface, _geometric);
  // The face is bounded by its wires, so it must not be marked as covering the natural bounds of
  // its surface.
  builder.NaturalRestriction(face, Standard_False);
  // The p-curves of each edge on this face: one use, or the two uses of a seam.
  std::map<int, std::vector<const QORM2Use*>> usesOfEdge;
  for (const QORM2LoopPrep& loop : prep.loops) {
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (const QORM2Use& use : loop.uses) {
      const TopoDS_Edge& edge = Built(use);
      // BuiltDir gives the direction against the built edge, not the M2 one: a use of a merged
      // edge may run opposite to the edge that replaced it.
      builder.Add(wire, edge.Oriented(BuiltDir(use) > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
      usesOfEdge[Target(use)].push_back(&use);
    }
    wire.Closed(Standard_True);
    builder.Add(face, wire);
  }
  for (const auto& entry : usesOfEdge) {
    const TopoDS_Edge& edge = _built[static_cast<std::size_t>(entry.first)];
    const double first = _ranges[static_cast<std::size_t>(entry.first)].first;
    const double last = _ranges[static_cast<std::size_t>(entry.first)].second;
    const std::vector<const QORM2Use*>& uses = entry.second;
    // All p-curves of an edge must share its parameter range, so each trace is put on the range of
    // the built edge, reversed when the use runs against it.
    auto pcurve = [&](const QORM2Use& use) {
      return QORM2Geometry::Reparametrised(use.trace, BuiltDir(use) < 0, first, last);
    };
    if (uses.size() == 1) {
      builder.UpdateEdge(edge, pcurve(*uses[0]), face, _geometric);
      continue;
    }
    // A seam is run once each way. Two uses in one direction, or three and more, cannot be told
    // apart by the edge's orientation in the wire, which is how the kernel chooses between two
    // p-curves on one face.
    if (uses.size() != 2 || BuiltDir(*uses[0]) == BuiltDir(*uses[1])) {
      why = QORM2Format("edge %u is used %d times by the face, not as a seam",
                        _edges.Edge(entry.first)->GetId(), static_cast<int>(uses.size()));
      return TopoDS_Face();
    }
    // The kernel takes the p-curve for the forward edge first. With directions -1 and 1 in loop
    // order, the second use becomes forward and the first reversed.
    const QORM2Use& forward = BuiltDir(*uses[0]) > 0 ? *uses[0] : *uses[1];
    const QORM2Use& reversed = BuiltDir(*uses[0]) > 0 ? *uses[1] : *uses[0];
    builder.UpdateEdge(edge, pcurve(forward), pcurve(reversed), face, _geometric);
  }
  return face;
}

namespace {
// A 2D or 3D curve that is one straight segment with a parameter proportional to length.
bool IsSegment(const Handle(Geom2d_Curve) & curve) {
  if (curve.IsNull())
    return false;
  if (curve->IsKind(STANDARD_TYPE(Geom2d_Line)))
    return true;
  Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
  // A rational curve is excluded even when straight, because its speed varies: with weights 1 and
  // 3 the middle parameter lies three quarters of the way along, not half.
  return !bspline.IsNull() && bspline->Degree() == 1 && bspline->NbPoles() == 2 &&
         !bspline->IsRational();
}

bool IsSegment(const Handle(Geom_Curve) & curve) {
  if (curve.IsNull())
    return false;
  if (curve->IsKind(STANDARD_TYPE(Geom_Line)))
    return true;
  Handle(Geom_BSplineCurve) bspline = Handle(Geom_BSplineCurve)::DownCast(curve);
  return !bspline.IsNull() && bspline->Degree() == 1 && bspline->NbPoles() == 2 &&
         !bspline->IsRational();
}

// Whether every p-curve of edge is a segment on a plane and its 3D curve a segment, all on one
// range, and they agree at the ends within the edge's tolerance: the plane's parameters being
// lengths, each p-curve then runs along the 3D curve at its speed, never further from it than at
// its ends, and the edge is same-parameter as built.
bool IsSegmentOnPlanes(const TopoDS_Edge& edge) {
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (!IsSegment(curve))
    return false;
  const double tolerance = BRep_Tool::Tolerance(edge);
  const gp_Pnt start = curve->Value(first), end = curve->Value(last);
  Handle(Geom2d_Curve) pcurve;
  Handle(Geom_Surface) surface;
  TopLoc_Location location;
  double f = 0.0, l = 0.0;
  int count = 0;
  // The kernel numbers an edge's p-curves from 1 and gives a null curve past the last, which ends
  // the loop.
  for (int index = 1;; ++index) {
    BRep_Tool::CurveOnSurface(edge, pcurve, surface, location, f, l, index);
    if (pcurve.IsNull())
      break;
    ++count;
    // The ranges are compared exactly, since BuildFace puts the p-curves on the very numbers kept
    // for the edge. A placed surface is refused because the points below are computed on the
    // surface without its location.
    if (!surface->IsKind(STANDARD_TYPE(Geom_Plane)) || !IsSegment(pcurve) || f != first ||
        l != last || !location.IsIdentity())
      return false;
    const gp_Pnt2d a = pcurve->Value(f), b = pcurve->Value(l);
    if (surface->Value(a.X(), a.Y()).Distance(start) > tolerance ||
        surface->Value(b.X(), b.Y()).Distance(end) > tolerance)
      return false;
  }
  return count > 0;
}
} // namespace

// Measures a flat face with straight sides directly from its traces, sparing the kernel's
// integration. Returns false as soon as a side is not a two-pole, degree 1 trace; perimeter may
// then hold a partial sum and area is not set, so the caller has to compute both.
bool QORM2Transfer::PolygonOnPlane(const QORM2FacePrep& prep, double& area, double& perimeter) {
  if (prep.loops.empty() || !prep.support->surface->IsKind(STANDARD_TYPE(Geom_Plane)))
    return false;
  double signedArea = 0.0;
  perimeter = 0.0;
  for (const QORM2LoopPrep& loop : prep.loops)
    for (const QORM2Use& use : loop.uses) {
      if (use.trace->Degree() != 1 || use.trace->NbPoles() != 2)
        return false;
      const gp_Pnt2d a = use.trace->Pole(1), b = use.trace->Pole(2);
      // The shoelace term of one side. For a square of side 2 from the origin the four sides give
      // 0, 2, 2 and 0, so 4. The sum is signed across loops: a hole run opposite to the outer loop
      // subtracts its area. The order of the sides does not matter.
      signedArea += 0.5 * (a.X() * b.Y() - b.X() * a.Y());
      perimeter += a.Distance(b);
    }
  area = std::abs(signedArea);
  return true;
}

// Gives edges without a 3D curve one made from their p-curves, then brings the p-curves and the
// curve onto one parameter. It must follow BuildFace for all faces, because each shared edge needs
// the p-curves of its neighbours first. Edges are treated once; those that fail then take down the
// faces that use them, on both sides of a shared edge.
void QORM2Transfer::MakeSameParameter(const std::vector<QORM2FacePrep>& preps,
                                      std::vector<bool>& alive) {
  // Why each edge cannot be used (empty when it can).
  std::vector<std::string> refused(_built.size());
  BRep_Builder builder;
  for (std::size_t e = 0; e < _built.size(); ++e) {
    TopoDS_Edge& edge = _built[e];
    if (edge.IsNull() || BRep_Tool::Degenerated(edge))
      continue;
    try {
      if (_edges.Geometry(static_cast<int>(e)).curve.IsNull()) {
        // The range must be set before the curve is built, because an edge made without a 3D curve
        // has had none set in BuildEdges.
        builder.Range(edge, _ranges[e].first, _ranges[e].second);
        BRepLib::BuildCurve3d(edge, _geometric);
      }
      if (IsSegmentOnPlanes(edge))
        continue;
      // The kernel makes an edge flagged same-parameter and its computation then does nothing;
      // the p-curves were only stretched onto the 3D curve's range (and a 3D curve made from one
      // face's p-curve says nothing of the other face's), so the flag is cleared to have the
      // p-curves really brought onto the 3D curve's parameter. The new p-curves are fitted to the
      // kernel's confusion, not to g: fitted to g they would carry up to g of error into the
      // face's boundary (and area); the edge's tolerance only grows from g where they cannot.
      builder.SameParameter(edge, Standard_False);
      BRepLib::SameParameter(edge, Precision::Confusion());
      const double reached = BRep_Tool::Tolerance(edge);
      if (!BRep_Tool::SameParameter(edge))
        refused[e] = "its p-curves cannot be brought onto its 3D curve's parameter";
      else if (!(reached <= _confusion))
        refused[e] = QORM2Format("its 3D curve and p-curves are %g apart, beyond the confusion "
                                 "tolerance %g",
                                 reached, _confusion);
    } catch (const Standard_Failure& failure) {
      refused[e] = QORM2Format("the kernel failed on its curves: %s", failure.GetMessageString());
    }
  }
  for (std::size_t i = 0; i < preps.size(); ++i) {
    if (!alive[i])
      continue;
    for (const QORM2LoopPrep& loop : preps[i].loops)
      for (const QORM2Use& use : loop.uses) {
        // Looked up by the built edge, so a refused edge also reaches the face whose own edge was
        // merged into it. The message still names that face's own M2 edge.
        const std::string& why = refused[static_cast<std::size_t>(Target(use))];
        // The test of alive inside the loops keeps a face to one recorded failure even when
        // several of its edges are refused.
        if (why.empty() || !alive[i])
          continue;
        alive[i] = false;
        Fail(preps[i].face, QORMMMErrorEdgeGeometry,
             QORM2Format("face %u, loop %d: edge %u: %s", preps[i].face->GetId(), loop.position,
                         _edges.Edge(use.edge)->GetId(), why.c_str()));
      }
  }
}

// Divides closed faces, such as a full cylinder, and extends split so that shapes from before the
// division lead to their pieces. When the divider reports nothing done, both the shape and split
// stay as they were.
TopoDS_Shape QORM2Transfer::SplitClosedFaces(const TopoDS_Shape& shape, FinalMap& split) {
  ShapeUpgrade_ShapeDivideClosed divider(shape);
  // One cut makes two pieces of a closed face.
  divider.SetNbSplitPoints(1);
  if (!divider.Perform())
    return shape;
  Handle(ShapeBuild_ReShape) context = divider.GetContext();
  // The earlier map is copied before split is replaced; a lambda that captured split itself would
  // end up calling itself. The context is held by handle and so outlives the divider.
  const FinalMap before = split;
  split = [before, context](const TopoDS_Shape& shape, int type) {
    std::vector<TopoDS_Shape> result;
    for (const TopoDS_Shape& piece : before(shape, type))
      for (const TopoDS_Shape& sub :
           QORM2SubShapes(context->Apply(piece), static_cast<TopAbs_ShapeEnum>(type)))
        result.push_back(sub);
    return result;
  };
  return divider.Result();
}

// Puts the finished shape into the engine's container, whose presence Run has checked. The result
// is not null: a failure raises.
QORBody* QORM2Transfer::MakeBody(const TopoDS_Shape& shape) {
  QORBody* body = QORMakeBodyFromShape(_engine.GetContainer(), shape);
  if (!body)
    Raise(QORMMMErrorKernelFailure, "the transferred shape cannot be made a body");
  return body;
}

// Gives an object the cells of the final images of its shapes, each once and in order of first
// appearance. An edge shared by two faces is listed twice in shapes but yields its cell once.
// Images without a cell in the body are passed over, and the object's earlier cells are replaced.
void QORM2Transfer::SetCells(QORMMMObject* object, QORBody* body,
                             const std::vector<TopoDS_Shape>& shapes, const FinalMap& final,
                             int type) {
  std::vector<QORCell*> cells;
  std::set<QORCell*> seen;
  for (const TopoDS_Shape& shape : shapes)
    for (const TopoDS_Shape& result : final(shape, type))
      if (QORCell* cell = QORCellOf(body, result))
        if (seen.insert(cell).second)
          cells.push_back(cell);
  object->SetResultingCells(cells);
}

// Caches the answers of a map, since the checker and the cell assignment ask for the same faces
// and edges several times. The key is the shape without its orientation and without the type, so a
// given shape must be asked for one type throughout: faces as faces, edges as edges. The cache is
// shared by copies of the returned function.
QORM2Transfer::FinalMap QORM2Transfer::Remembered(const FinalMap& final) {
  using Images =
      NCollection_DataMap<TopoDS_Shape, std::vector<TopoDS_Shape>, TopTools_ShapeMapHasher>;
  auto known = std::make_shared<Images>();
  return [final, known](const TopoDS_Shape& shape, int type) {
    if (const std::vector<TopoDS_Shape>* images = known->Seek(shape))
      return *images;
    std::vector<TopoDS_Shape> images = final(shape, type);
    known->Bind(shape, images);
    return images;
  };
}

// The common ending when no face is left, whether they fell before sewing or at the checker. It
// clears the cells of the shell and the faces and tells part faces of the failure with 0, so that
// listeners hear of it on this path too. The returned null is passed on as the result of the
// transfer.
QORBody* QORM2Transfer::NothingTransferred(const std::vector<FaceJob>& jobs, QORMMMShell* shell) {
  if (shell) {
    shell->SetResultingCells({});
    Fail(shell, QORMMMErrorEmptyShell,
         QORM2Format("shell %u: none of its %d faces transferred", shell->GetId(),
                     shell->GetNumberOfFaces()));
  }
  for (const FaceJob& job : jobs)
    if (QORDXM2Face* face = dynamic_cast<QORDXM2Face*>(job.face)) {
      face->SetResultingCells({});
      if (face->GetPartFace())
        face->GetPartFace()->OnM2FaceTransferred(*face, 0);
    }
  return nullptr;
}

// Checks the final images of each living face and removes those of the rejected ones. One bad
// piece rejects the whole M2 face, including its good pieces, and clears its alive entry. Returns
// a null shape when no face is left. As kept faces are not rebuilt, final still leads to faces
// present in the result.
TopoDS_Shape QORM2Transfer::WithoutRejectedFaces(const TopoDS_Shape& shape,
                                                 const std::vector<QORM2FacePrep>& preps,
                                                 const std::vector<TopoDS_Face>& faces,
                                                 const FinalMap& final, std::vector<bool>& alive) {
  Handle(BRepTools_ReShape) removal;
  bool anyLeft = false;
  // One check for all the faces checks each shared edge and vertex alone once.
  QORM2FaceCheck check;
  for (std::size_t i = 0; i < preps.size(); ++i) {
    if (!alive[i])
      continue;
    const std::vector<TopoDS_Shape> results = final(faces[i], QORM2TypeFace);
    std::string why;
    for (std::size_t k = 0; k < results.size() && why.empty(); ++k)
      why = check.Findings(TopoDS::Face(results[k]));
    if (why.empty()) {
      anyLeft = true;
      continue;
    }
    alive[i] = false;
    Fail(preps[i].face, QORMMMErrorInvalidFace,
         QORM2Format("face %u is rejected by the kernel's checker: %s", preps[i].face->GetId(),
                     why.c_str()));
    if (removal.IsNull())
      removal = new BRepTools_ReShape;
    for (const TopoDS_Shape& result : results)
      removal->Remove(result);
  }
  if (!anyLeft)
    return TopoDS_Shape();
  // The faces kept are not rebuilt by the removal, only the shells and compounds holding them.
  return removal.IsNull() ? shape : removal->Apply(shape);
}

// The main path. Errors of single faces are recorded and the face is left out; a kernel failure
// during sewing or in the steps around it raises, since it concerns them all. preps, faces and
// alive share one index, which differs from the job index once a face fails in preparation.
QORBody* QORM2Transfer::TransferFaces(const std::vector<FaceJob>& jobs, QORMMMObject* owner) {
  QORM2PrepSettings settings;
  settings.geometric = _geometric;
  settings.confusion = _confusion;
  settings.iges143 = _engine.IsIGES143Mode();

  // Preparation of every face; a face that fails is recorded and left out.
  std::vector<QORM2FacePrep> preps;
  for (const FaceJob& job : jobs) {
    QORMMMFace* face = job.face;
    // Cells of an earlier transfer are cleared first, so a face that fails below ends with none,
    // which the call-backs at the end read as failure.
    face->SetResultingCells({});
    int orientation = 0;
    QORDXM2Surface* surface = face->GetSurface(&orientation);
    if (!surface) {
      Fail(face, QORMMMErrorNoSurface, QORM2Format("face %u has no surface", face->GetId()));
      continue;
    }
    std::string why;
    std::shared_ptr<const QORM2Support> support = SupportOf(surface, why);
    if (!support) {
      Fail(face, surface->GetNbSurfaces() == 0 ? QORMMMErrorNoSurface : QORMMMErrorSurfaceGrid,
           QORM2Format("face %u: surface %u: %s", face->GetId(), surface->GetId(), why.c_str()));
      continue;
    }
    QORM2FacePrep prep;
    prep.face = face;
    prep.support = support;
    // The product of three signs: the face against its surface, the shell's sense, and the
    // support's normal against that of the M2 surface. With 1, -1 and -1 the face comes out
    // forward, the last two cancelling.
    prep.orientation = orientation * job.sense * (support->normalSign < 0 ? -1 : 1);
    try {
      if (QORMMMError* error = QORM2PrepareFace(prep, _edges, settings)) {
        _engine.RecordFailure(face, error);
        continue;
      }
    } catch (const Standard_Failure& failure) {
      Fail(face, QORMMMErrorKernelFailure,
           QORM2Format("face %u: the kernel failed while reading its loops: %s", face->GetId(),
                       failure.GetMessageString()));
      continue;
    }
    preps.push_back(std::move(prep));
  }

  // Vertices and edges, shared by every face that uses them.
  std::vector<bool> used(static_cast<std::size_t>(_edges.Size()), false);
  // The face using each edge once, -1 when none, -2 when used more than once.
  std::vector<int> faceOf(static_cast<std::size_t>(_edges.Size()), -1);
  std::vector<std::pair<int, int>> joints;
  for (std::size_t i = 0; i < preps.size(); ++i)
    for (const QORM2LoopPrep& loop : preps[i].loops)
      for (std::size_t k = 0; k < loop.uses.size(); ++k) {
        const std::size_t e = static_cast<std::size_t>(loop.uses[k].edge);
        used[e] = true;
        // A seam counts as two uses by one face and so gets -2, which keeps it out of the merging
        // of coincident edges.
        faceOf[e] = faceOf[e] == -1 ? static_cast<int>(i) : -2;
        // The end of each use meets the start of the next, the last wrapping to the first: with 3
        // uses, k = 2 joins to use 0. In a loop of a single use, k + 1 wraps to that use itself,
        // so its two ends become one vertex.
        joints.emplace_back(QORM2VertexPool::EndSlot(loop.uses[k]),
                            QORM2VertexPool::StartSlot(loop.uses[(k + 1) % loop.uses.size()]));
      }
  BuildEdges(used, joints, &faceOf);

  // Faces.
  std::vector<TopoDS_Face> faces(preps.size());
  std::vector<bool> alive(preps.size(), false);
  for (std::size_t i = 0; i < preps.size(); ++i) {
    std::string why;
    try {
      faces[i] = BuildFace(preps[i], why);
    } catch (const Standard_Failure& failure) {
      why = failure.GetMessageString();
      faces[i] = TopoDS_Face();
    }
    if (faces[i].IsNull()) {
      Fail(preps[i].face, QORMMMErrorInvalidFace,
           QORM2Format("face %u cannot be built: %s", preps[i].face->GetId(), why.c_str()));
      continue;
    }
    alive[i] = true;
  }
  // Run once for all faces, after their p-curves are in place and before fixing and measuring,
  // which need usable 3D curves.
  MakeSameParameter(preps, alive);
  // One context for the kernel's face fixing, so that edges it replaced are followed too.
  Handle(ShapeBuild_ReShape) fixes;
  for (std::size_t i = 0; i < preps.size(); ++i) {
    if (!alive[i])
      continue;
    try {
      if (preps[i].needsFix) {
        if (fixes.IsNull())
          fixes = new ShapeBuild_ReShape;
        ShapeFix_Face fix(faces[i]);
        fix.SetContext(fixes);
        fix.SetPrecision(_geometric);
        fix.SetMaxTolerance(_confusion);
        fix.Perform();
        faces[i] = fix.Face();
      }
      // A face narrower than the confusion tolerance would collapse when sewn.
      double area = 0.0, perimeter = 0.0;
      // A fixed face may no longer match the loops it was prepared from, so it is measured on the
      // kernel's own face rather than on the traces.
      if (preps[i].needsFix || !PolygonOnPlane(preps[i], area, perimeter)) {
        GProp_GProps surface, boundary;
        BRepGProp::SurfaceProperties(faces[i], surface);
        // An edge known by its p-curve alone has no curve the length integration can read.
        BRepLib::BuildCurves3d(faces[i]);
        BRepGProp::LinearProperties(faces[i], boundary);
        area = std::abs(surface.Mass());
        perimeter = boundary.Mass();
      }
      // For a long strip this is close to its short side: 10 by 0.01 has area 0.1 and perimeter
      // 20.02, giving about 0.00999. A square gives half its side. A zero perimeter gives width 0,
      // and the negated test below also refuses a width that is not a number.
      const double width = perimeter > 0.0 ? 2.0 * area / perimeter : 0.0;
      if (!(width >= _confusion)) {
        alive[i] = false;
        Fail(preps[i].face, QORMMMErrorThinFace,
             QORM2Format("face %u is %g wide (area %g, perimeter %g), below the confusion "
                         "tolerance %g",
                         preps[i].face->GetId(), width, area, perimeter, _confusion));
        continue;
      }
    } catch (const Standard_Failure& failure) {
      alive[i] = false;
      Fail(preps[i].face, QORMMMErrorInvalidFace,
           QORM2Format("face %u cannot be built: %s", preps[i].face->GetId(),
                       failure.GetMessageString()));
      continue;
    }
    // Set after fixing, which may replace the face. Only this reference is turned, not the shared
    // shape, so lookups through final, which ignore orientation, still find it.
    faces[i].Orientation(preps[i].orientation > 0 ? TopAbs_FORWARD : TopAbs_REVERSED);
  }

  std::vector<TopoDS_Shape> kept;
  bool anyClosed = false;
  for (std::size_t i = 0; i < preps.size(); ++i)
    if (alive[i]) {
      kept.push_back(faces[i]);
      anyClosed = anyClosed || preps[i].support->IsClosedU() || preps[i].support->IsClosedV();
    }
  QORMMMShell* shell =
      owner && owner->GetType() == QORMMMTypeShell ? static_cast<QORMMMShell*>(owner) : nullptr;
  if (kept.empty())
    return NothingTransferred(jobs, shell);

  TopoDS_Shape shape;
  // The first link of the chain: from a face or edge as built to what the fixing made of it. It is
  // created after the fixing loop, when the context is complete or still null.
  FinalMap split = [fixes](const TopoDS_Shape& s, int type) {
    return QORM2SubShapes(fixes.IsNull() ? s : fixes->Apply(s),
                          static_cast<TopAbs_ShapeEnum>(type));
  };
  QORBody* body = nullptr;
  FinalMap final;
  try {
    // The compound shares its sub-shapes with kept, so the tolerances raised here are seen by the
    // shape taken from kept next and by the lookups made later through faces.
    BRepLib::UpdateTolerances(QORM2CompoundOf(kept), Standard_False);
    shape = kept.size() == 1 ? kept.front() : TopoDS_Shape(QORM2CompoundOf(kept));
    if (_engine.IsSplitSurfaceMode() && anyClosed)
      shape = SplitClosedFaces(shape, split);
    std::shared_ptr<BRepBuilderAPI_Sewing> sewing;
    // Counted after splitting, so that a single closed face cut in two is sewn as well, while one
    // plain face skips the sewing.
    if (QORM2SubShapes(shape, TopAbs_FACE).size() > 1) {
      sewing = std::make_shared<BRepBuilderAPI_Sewing>(_confusion);
      sewing->Add(shape);
      sewing->Perform();
      if (!sewing->SewedShape().IsNull())
        shape = QORM2WithConsistentShells(sewing->SewedShape());
      else
        sewing.reset();
    }
    // The full chain from a built shape to its images: fixing, splitting, then sewing. The sewing
    // is captured by shared pointer because final is used after this block has ended. A sub-shape
    // may turn into several, so the sub-shapes of the asked type are collected from each image.
    final = [split, sewing](const TopoDS_Shape& s, int type) {
      std::vector<TopoDS_Shape> result;
      for (const TopoDS_Shape& piece : split(s, type)) {
        TopoDS_Shape image = piece;
        if (sewing) {
          if (sewing->IsModifiedSubShape(piece))
            image = sewing->ModifiedSubShape(piece);
          else if (sewing->IsModified(piece))
            image = sewing->Modified(piece);
        }
        for (const TopoDS_Shape& sub : QORM2SubShapes(image, static_cast<TopAbs_ShapeEnum>(type)))
          result.push_back(sub);
      }
      return result;
    };
    final = Remembered(final);
    shape = WithoutRejectedFaces(shape, preps, faces, final, alive);
    if (!shape.IsNull())
      body = MakeBody(shape);
  } catch (const Standard_Failure& failure) {
    Raise(QORMMMErrorKernelFailure,
          QORM2Format("the kernel failed while sewing the faces: %s", failure.GetMessageString()));
  }
  // Reached when the checker rejected the last of the faces.
  if (!body)
    return NothingTransferred(jobs, shell);

  // Resulting cells of every object reached.
  std::map<QORMMMObject*, std::vector<TopoDS_Shape>> byObject;
  std::vector<TopoDS_Shape> allFaces;
  for (std::size_t i = 0; i < preps.size(); ++i) {
    if (!alive[i])
      continue;
    const QORM2FacePrep& prep = preps[i];
    SetCells(prep.face, body, {faces[i]}, final, QORM2TypeFace);
    allFaces.push_back(faces[i]);
    QORDXM2Surface* surface = prep.face->GetSurface();
    byObject[surface].push_back(faces[i]);
    // A face on one patch answers that patch as its surface.
    if (prep.support->single && prep.support->single->GetContainer() == _engine.GetContainer())
      for (const TopoDS_Shape& result : final(faces[i], QORM2TypeFace))
        if (BRep_Tool::Surface(TopoDS::Face(result)) == prep.support->surface)
          if (QORCell* cell = QORCellOf(body, result))
            QORKernelOf(cell)->geometry = prep.support->single;
    for (const QORM2LoopPrep& loop : prep.loops) {
      std::vector<TopoDS_Shape> loopEdges;
      for (const QORM2Use& use : loop.uses) {
        const TopoDS_Edge& edge = Built(use);
        loopEdges.push_back(edge);
        QORMMMEdge* m2Edge = _edges.Edge(use.edge);
        byObject[m2Edge].push_back(edge);
        // The index in the use counts from 0, with a negative value for no p-curve, while
        // GetPCurve counts from 1: index 0 asks for the first p-curve.
        if (use.pcurve >= 0)
          byObject[m2Edge->GetPCurve(use.pcurve + 1)].push_back(edge);
      }
      // The wires of the face's results that hold the loop's edges.
      TopTools_MapOfShape edgeImages;
      for (const TopoDS_Shape& edge : loopEdges)
        for (const TopoDS_Shape& image : final(edge, QORM2TypeEdge))
          edgeImages.Add(image);
      std::vector<QORCell*> wires;
      for (const TopoDS_Shape& result : final(faces[i], QORM2TypeFace))
        for (TopExp_Explorer wire(result, TopAbs_WIRE); wire.More(); wire.Next()) {
          bool holds = false;
          // One edge of the loop is enough to claim a wire. After a split, a loop may thus be
          // spread over several wires, or one wire may hold edges of two loops and be given to
          // both.
          for (TopExp_Explorer edge(wire.Current(), TopAbs_EDGE); edge.More() && !holds;
               edge.Next())
            holds = edgeImages.Contains(edge.Current());
          if (holds)
            if (QORCell* cell = QORCellOf(body, wire.Current()))
              if (std::find(wires.begin(), wires.end(), cell) == wires.end())
                wires.push_back(cell);
        }
      const_cast<QORDXM2Loop*>(loop.loop)->SetResultingCells(wires);
    }
  }
  // Surfaces answer with faces; the other keys gathered are edges and p-curves, which answer with
  // edges.
  for (auto& entry : byObject)
    SetCells(entry.first, body, entry.second, final,
             entry.first->GetType() == QORMMMTypeSurface ? QORM2TypeFace : QORM2TypeEdge);
  if (shell)
    SetCells(shell, body, allFaces, final, QORM2TypeFace);

  // Call-backs, in the order the faces were given.
  for (const FaceJob& job : jobs) {
    QORDXM2Face* face = dynamic_cast<QORDXM2Face*>(job.face);
    if (!face || !face->GetPartFace())
      continue;
    QORListPtrQORCell cells;
    face->GetPartFace()->OnM2FaceTransferred(*face, face->GetResultingCells(cells) > 0 ? 1 : 0);
  }
  return body;
}

// Transfers a surface without loops as a face over its full bounds, following the same steps as
// the face path except for edges and sewing. Returns null with the failure recorded when the
// surface has no support, or when its face cannot be made or is rejected.
QORBody* QORM2Transfer::TransferSurface(QORDXM2Surface* surface) {
  surface->SetResultingCells({});
  std::string why;
  std::shared_ptr<const QORM2Support> support = SupportOf(surface, why);
  if (!support) {
    Fail(surface, surface->GetNbSurfaces() == 0 ? QORMMMErrorNoSurface : QORMMMErrorSurfaceGrid,
         QORM2Format("surface %u: %s", surface->GetId(), why.c_str()));
    return nullptr;
  }
  QORBody* body = nullptr;
  TopoDS_Shape shape;
  // Starts as a plain lookup of sub-shapes; SplitClosedFaces wraps it when the face is divided, so
  // the code below is the same either way.
  FinalMap final = [](const TopoDS_Shape& s, int type) {
    return QORM2SubShapes(s, static_cast<TopAbs_ShapeEnum>(type));
  };
  try {
    BRepBuilderAPI_MakeFace make(support->surface, support->u1, support->u2, support->v1,
                                 support->v2, _geometric);
    if (!make.IsDone()) {
      Fail(surface, QORMMMErrorInvalidFace,
           QORM2Format("surface %u: the kernel cannot make a face over it", surface->GetId()));
      return nullptr;
    }
    TopoDS_Face face = make.Face();
    // Turns the face when the support's normal runs opposite to that of the M2 surface, as the
    // third sign does for faces with loops.
    face.Orientation(support->normalSign < 0 ? TopAbs_REVERSED : TopAbs_FORWARD);
    shape = face;
    if (_engine.IsSplitSurfaceMode() && (support->IsClosedU() || support->IsClosedV()))
      shape = SplitClosedFaces(shape, final);
    // All pieces are checked before a body is made, so a rejection leaves nothing behind in the
    // container. Here one bad piece rejects the whole surface, there being no other face to keep.
    for (const TopoDS_Shape& result : final(face, QORM2TypeFace)) {
      const std::string rejected = QORM2CheckFace(TopoDS::Face(result));
      if (!rejected.empty()) {
        Fail(surface, QORMMMErrorInvalidFace,
             QORM2Format("surface %u: its face is rejected by the kernel's checker: %s",
                         surface->GetId(), rejected.c_str()));
        return nullptr;
      }
    }
    body = MakeBody(shape);
    SetCells(surface, body, {face}, final, QORM2TypeFace);
    if (support->single && support->single->GetContainer() == _engine.GetContainer())
      for (const TopoDS_Shape& result : final(face, QORM2TypeFace))
        if (QORCell* cell = QORCellOf(body, result))
          QORKernelOf(cell)->geometry = support->single;
  } catch (const Standard_Failure& failure) {
    Raise(QORMMMErrorKernelFailure, QORM2Format("surface %u: the kernel failed: %s",
                                                surface->GetId(), failure.GetMessageString()));
  }
  return body;
}
