// The healing component's check: gaps, confusions, small edges, orientation and crossings, found
// with the kernel's shape analysis, and the kernel checker's other errors.
#include "PLYXHealingAnomaly.h"
#include "PLYXHealingImpl.h"

#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORHRXCheckBehavior.h"
#include "QORHRXChecker.h"
#include "QORTopologyKernel.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <ShapeExtend_WireData.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

using Finding = PLYXHealingImpl::Finding;

/// Rules of the findings, as the modeler's checker numbers them.
constexpr int kRuleVertexGap = QORHRXCheck::RuleDisconnectedEdges;
constexpr int kRuleOrientation = QORHRXCheck::RuleBadOrientation;
constexpr int kRuleEdgeGap = QORHRXCheck::RuleFreeEdge;
constexpr int kRuleVertexConfusion = QORHRXCheck::RuleVertexTolerance;
constexpr int kRuleEdgeConfusion = QORHRXCheck::RuleEdgeOffFace;
// Small edges have no rule of their own and share RuleOther with a failed analysis, so the rule
// number alone does not tell the two apart.
constexpr int kRuleSmallEdge = QORHRXCheck::RuleOther;
constexpr int kRuleCrossing = QORHRXCheck::RuleSelfIntersectingFace;
// Chooses the category an error is reported under from the type of the finding's first shape.
// Solids, compounds and other types without a case count as the body.
QORHRXCheck::Category CategoryOf(const TopoDS_Shape& shape) {
  switch (shape.ShapeType()) {
  case TopAbs_SHELL:
    return QORHRXCheck::CategoryShell;
  case TopAbs_FACE:
    return QORHRXCheck::CategoryFace;
  case TopAbs_WIRE:
    return QORHRXCheck::CategoryWire;
  case TopAbs_EDGE:
    return QORHRXCheck::CategoryEdge;
  case TopAbs_VERTEX:
    return QORHRXCheck::CategoryVertex;
  default:
    return QORHRXCheck::CategoryBody;
  }
}

/// Points sampled along an edge to measure its distance to another.
constexpr int kSamples = 24;

double LengthOf(const TopoDS_Edge& edge) {
  // A degenerated edge is collapsed to a point and may have no 3D curve, so it is answered before
  // the adaptor is built on it.
  if (BRep_Tool::Degenerated(edge))
    return 0.0;
  BRepAdaptor_Curve curve(edge);
  return GCPnts_AbscissaPoint::Length(curve);
}

/// The distance from point to the piece of curve between its limits.
double DistanceTo(const gp_Pnt& point, const BRepAdaptor_Curve& curve) {
  // The ends are measured first because the extrema are feet of perpendiculars, and a point beyond
  // an end may have none. For a segment from x = 0 to x = 10 and a point at x = 13 on the same
  // line, the end gives the answer, 3.
  double distance = std::min(point.Distance(curve.Value(curve.FirstParameter())),
                             point.Distance(curve.Value(curve.LastParameter())));
  // The extrema come as squared distances, hence the root. If the computation is not done, the
  // distance to the nearer end stands.
  Extrema_ExtPC extrema(point, curve);
  if (extrema.IsDone())
    for (int i = 1; i <= extrema.NbExt(); ++i)
      if (extrema.IsMin(i))
        distance = std::min(distance, std::sqrt(extrema.SquareDistance(i)));
  return distance;
}

/// The largest distance from the points of one edge to the other, both ways.
double LargestDistance(const TopoDS_Edge& first, const TopoDS_Edge& second) {
  // One direction is not enough. An edge of length 1 lying on the start of a straight edge of
  // length 10 is at distance 0 from it, but the far end of the long edge is 9 away from the short
  // one. Taking the larger value keeps such a pair from passing as coincident.
  double largest = 0.0;
  const TopoDS_Edge* pair[2] = {&first, &second};
  for (int k = 0; k < 2; ++k) {
    BRepAdaptor_Curve from(*pair[k]);
    BRepAdaptor_Curve to(*pair[1 - k]);
    // Both ends are included, so 25 points are taken, evenly spaced in parameter and not
    // necessarily in length. The product with i is formed first, in floating point, so the
    // division does not truncate.
    const double t0 = from.FirstParameter(), t1 = from.LastParameter();
    for (int i = 0; i <= kSamples; ++i)
      largest = std::max(largest, DistanceTo(from.Value(t0 + (t1 - t0) * i / kSamples), to));
  }
  return largest;
}

// Vertex.GapXYZ: consecutive edges of every wire whose shared end is two distinct vertices.
void FindVertexGaps(const TopoDS_Shape& shape, double maxDeformation,
                    std::vector<Finding>& findings) {
  // The map keeps a wire used more than once as one entry, so its gaps are reported once.
  TopTools_IndexedMapOfShape wires;
  TopExp::MapShapes(shape, TopAbs_WIRE, wires);
  ShapeAnalysis_Edge edges;
  for (int w = 1; w <= wires.Extent(); ++w) {
    Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData(TopoDS::Wire(wires(w)));
    const int n = data->NbEdges();
    if (n < 2)
      continue;
    // The wire is walked round: the opening of an open wire is a gap too when it is small.
    for (int i = 1; i <= n; ++i) {
      // For four edges the pairs are 4-1, 1-2, 2-3 and 3-4.
      const TopoDS_Edge& before = data->Edge(i == 1 ? n : i - 1);
      const TopoDS_Edge& after = data->Edge(i);
      const TopoDS_Vertex end = edges.LastVertex(before);
      const TopoDS_Vertex start = edges.FirstVertex(after);
      // A shared vertex is a proper connection. IsSame ignores orientation, which matters because
      // one edge ends on the vertex and the next starts there.
      if (end.IsNull() || start.IsNull() || end.IsSame(start))
        continue;
      const gp_Pnt p = BRep_Tool::Pnt(end), q = BRep_Tool::Pnt(start);
      const double gap = p.Distance(q);
      // A gap equal to the maximal deformation is still reported; a larger one is taken as a real
      // opening.
      if (gap > maxDeformation)
        continue;
      Finding finding;
      finding.kind = "Vertex.GapXYZ";
      finding.rule = kRuleVertexGap;
      finding.message = "two consecutive edges end on distinct vertices";
      const gp_Pnt middle((p.XYZ() + q.XYZ()) / 2.0);
      finding.values = {gap, std::max(BRep_Tool::Tolerance(end), BRep_Tool::Tolerance(start)),
                        middle.X(), middle.Y(), middle.Z()};
      finding.shapes = {end, start};
      findings.push_back(std::move(finding));
    }
  }
}

// Edge.GapXYZ: free edges paired with their nearest free edge within the maximal deformation.
void FindEdgeGaps(const TopoDS_Shape& shape, double maxDeformation,
                  std::vector<Finding>& findings) {
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  // Lists the distinct faces around each edge. An edge that belongs to no face gets an empty list.
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
  struct Free {
    TopoDS_Edge edge;
    Bnd_Box box;
  };
  std::vector<Free> free;
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(faces.FindKey(i));
    // Exactly one face makes an edge a candidate; wire edges have none and joined edges have two
    // or more.
    if (faces(i).Extent() != 1 || BRep_Tool::Degenerated(edge))
      continue;
    // A seam also has a single distinct face, but that face uses it on both sides, so it is not a
    // free border.
    if (BRep_Tool::IsClosed(edge, TopoDS::Face(faces(i).First())))
      continue;
    Free entry{edge, Bnd_Box()};
    BRepBndLib::Add(edge, entry.box);
    // Enlarging by the maximal deformation ensures that the boxes of edges within that distance
    // meet. Meeting boxes do not prove closeness, so the distance is still measured afterwards.
    entry.box.Enlarge(maxDeformation);
    free.push_back(entry);
  }
  // Sweep along x so that only edges whose boxes meet are measured.
  std::sort(free.begin(), free.end(), [](const Free& a, const Free& b) {
    double ax0, ay0, az0, ax1, ay1, az1, bx0, by0, bz0, bx1, by1, bz1;
    a.box.Get(ax0, ay0, az0, ax1, ay1, az1);
    b.box.Get(bx0, by0, bz0, bx1, by1, bz1);
    return ax0 < bx0;
  });
  const std::size_t n = free.size();
  // Holds, for each free edge, the index of its nearest partner in the sorted array, with -1 for
  // none; distance has a meaning only where an index is set.
  std::vector<int> nearest(n, -1);
  std::vector<double> distance(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double x0, y0, z0, x1, y1, z1;
    free[i].box.Get(x0, y0, z0, x1, y1, z1);
    for (std::size_t j = i + 1; j < n; ++j) {
      double u0, v0, w0, u1, v1, w1;
      free[j].box.Get(u0, v0, w0, u1, v1, w1);
      // The boxes are sorted by their lower x, so once one starts beyond the upper x of this box,
      // the later ones do too. Without the sort this break would lose pairs.
      if (u0 > x1)
        break;
      if (free[i].box.IsOut(free[j].box))
        continue;
      const double d = LargestDistance(free[i].edge, free[j].edge);
      if (d > maxDeformation)
        continue;
      // One measurement serves both edges of the pair. The strict comparison keeps the partner
      // found first when two are equally near.
      for (std::size_t k : {i, j}) {
        const std::size_t other = k == i ? j : i;
        if (nearest[k] < 0 || d < distance[k]) {
          nearest[k] = static_cast<int>(other);
          distance[k] = d;
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int j = nearest[i];
    // One anomaly per pair: from the first of two edges that are each other's nearest, or from
    // an edge whose nearest prefers another.
    if (j < 0)
      continue;
    // Take sorted edges A, B and C with A-B at 0.3, B-C at 0.1 and A-C too far. A reports A-B,
    // because B prefers C; B reports B-C; C is skipped, because that pair is mutual and B comes
    // first.
    const bool mutual = nearest[static_cast<std::size_t>(j)] == static_cast<int>(i);
    if (mutual && static_cast<std::size_t>(j) < i)
      continue;
    Finding finding;
    finding.kind = "Edge.GapXYZ";
    finding.rule = kRuleEdgeGap;
    finding.message = "a free edge lies within the maximal deformation of another";
    finding.values = {distance[i], LengthOf(free[i].edge)};
    finding.shapes = {free[i].edge, free[static_cast<std::size_t>(j)].edge};
    findings.push_back(std::move(finding));
  }
}

// Vertex.ConfusionOnGeometry: a vertex off the end of one of its edges by more than its tolerance.
void FindVertexConfusions(const TopoDS_Shape& shape, std::vector<Finding>& findings) {
  TopTools_IndexedDataMapOfShapeListOfShape edges;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Vertex& vertex = TopoDS::Vertex(edges.FindKey(i));
    const gp_Pnt point = BRep_Tool::Pnt(vertex);
    const double tolerance = BRep_Tool::Tolerance(vertex);
    // A vertex with no measurable edge keeps 0.0 and so gives no finding.
    double largest = 0.0;
    for (TopTools_ListIteratorOfListOfShape it(edges(i)); it.More(); it.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
      if (BRep_Tool::Degenerated(edge))
        continue;
      double first = 0.0, last = 0.0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      if (curve.IsNull())
        continue;
      // On a closed edge the same vertex stands at both ends, so the walk meets it twice and both
      // ends are measured. The largest offset over the edges is kept, which gives at most one
      // finding per vertex.
      for (TopExp_Explorer ends(edge, TopAbs_VERTEX); ends.More(); ends.Next()) {
        if (!ends.Current().IsSame(vertex))
          continue;
        const double t = BRep_Tool::Parameter(TopoDS::Vertex(ends.Current()), edge);
        largest = std::max(largest, curve->Value(t).Distance(point));
      }
    }
    if (largest <= tolerance)
      continue;
    Finding finding;
    finding.kind = "Vertex.ConfusionOnGeometry";
    finding.rule = kRuleVertexConfusion;
    finding.message = "a vertex lies off an end of its edge";
    // The count covers every distinct edge at the vertex, including degenerated ones that the loop
    // did not measure.
    finding.values = {largest, tolerance, static_cast<double>(edges(i).Extent())};
    finding.shapes = {vertex};
    findings.push_back(std::move(finding));
  }
}

// Edge.ConfusionOnGeometry: an edge whose 3D curve and p-curve on a face are too far apart.
void FindEdgeConfusions(const TopoDS_Shape& shape, std::vector<Finding>& findings) {
  ShapeAnalysis_Edge analysis;
  // A p-curve belongs to an edge on a particular face, so edges are examined face by face. An edge
  // shared by two faces can therefore give two findings, each naming its own face.
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
      // The comparison needs both representations; an edge lacking either has nothing to disagree
      // with.
      if (BRep_Tool::Degenerated(edge) || !analysis.HasCurve3d(edge) ||
          !analysis.HasPCurve(edge, face))
        continue;
      double deviation = 0.0;
      if (!analysis.CheckSameParameter(edge, face, deviation))
        continue;
      const double tolerance = BRep_Tool::Tolerance(edge);
      // A deviation equal to the tolerance is accepted.
      if (deviation <= tolerance)
        continue;
      Finding finding;
      finding.kind = "Edge.ConfusionOnGeometry";
      finding.rule = kRuleEdgeConfusion;
      finding.message = "the 3D curve and the p-curve of an edge disagree";
      finding.values = {deviation, tolerance};
      finding.shapes = {edge, face};
      findings.push_back(std::move(finding));
    }
  }
}

// Edge.Small: edges shorter than the resolution (errors) or the maximal deformation (warnings).
void FindSmallEdges(const TopoDS_Shape& shape, double resolution, double maxDeformation,
                    std::vector<Finding>& findings) {
  TopTools_IndexedMapOfShape edges;
  // Mapping the edges first reports a small edge once, however many faces share it.
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
      continue;
    const double length = LengthOf(edge);
    // The negated form also skips a length that is NaN.
    if (!(length < maxDeformation))
      continue;
    Finding finding;
    finding.kind = "Edge.Small";
    // With a resolution of 0.001 and a maximal deformation of 0.01, a length of 0.0005 is an
    // error, 0.005 a warning, and 0.02 was already skipped above.
    finding.error = length < resolution;
    finding.rule = kRuleSmallEdge;
    finding.message = "a small edge";
    finding.values = {length};
    finding.shapes = {edge};
    findings.push_back(std::move(finding));
  }
}

// Face.Orientation: faces of a shell that use more than half of their shared edges in the sense
// their neighbour uses them (a reversed face turns all its shared edges; its neighbours one).
void FindMisorientedFaces(const TopoDS_Shape& shape, std::vector<Finding>& findings) {
  for (TopExp_Explorer shells(shape, TopAbs_SHELL); shells.More(); shells.Next()) {
    // Uses of each edge by the faces of the shell, with their sense.
    std::map<int, std::vector<std::pair<int, TopAbs_Orientation>>> uses;
    TopTools_IndexedMapOfShape faceMap, edgeMap;
    for (TopExp_Explorer faces(shells.Current(), TopAbs_FACE); faces.More(); faces.Next()) {
      // The maps number from 1 and ignore orientation. Two opposite uses of an edge thus fall
      // under one key, and the sense has to be stored beside the face index.
      const int f = faceMap.Add(faces.Current());
      for (TopExp_Explorer edges(faces.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
        // A face runs through its own seam in both senses, which says nothing about its
        // neighbours.
        if (BRep_Tool::Degenerated(edge) ||
            BRep_Tool::IsClosed(edge, TopoDS::Face(faces.Current())))
          continue;
        uses[edgeMap.Add(edge)].emplace_back(f, edge.Orientation());
      }
    }
    // The extra slot lets the map's indices, which start at 1, be used directly; slot 0 stays
    // unused.
    std::vector<int> shared(static_cast<std::size_t>(faceMap.Extent()) + 1, 0);
    std::vector<int> bad(shared.size(), 0);
    for (const auto& entry : uses) {
      const auto& list = entry.second;
      // Only an edge between exactly two different faces can be judged. Free borders and edges
      // where three or more faces meet are left out of both counts.
      if (list.size() != 2 || list[0].first == list[1].first)
        continue;
      for (const auto& use : list)
        ++shared[static_cast<std::size_t>(use.first)];
      // In a consistently oriented shell, neighbours run through a shared edge in opposite senses.
      // Equal senses count against both faces, since one edge cannot tell which of them is
      // reversed.
      if (list[0].second == list[1].second)
        for (const auto& use : list)
          ++bad[static_cast<std::size_t>(use.first)];
    }
    for (int f = 1; f <= faceMap.Extent(); ++f) {
      const std::size_t k = static_cast<std::size_t>(f);
      // In a box with one reversed face, that face has 4 bad edges of 4 shared, and 8 > 4 reports
      // it. Each of its four neighbours has 1 of 4, and 2 <= 4 clears it. In a shell of two faces
      // joined by one edge, a clash reports both, as 2 > 1.
      if (bad[k] == 0 || 2 * bad[k] <= shared[k])
        continue;
      Finding finding;
      finding.kind = "Face.Orientation";
      finding.rule = kRuleOrientation;
      finding.message = "a face is used against its neighbours";
      finding.values = {static_cast<double>(bad[k])};
      finding.shapes = {faceMap(f)};
      findings.push_back(std::move(finding));
    }
  }
}

/// Records every error the modeler's checker finds, and cancels it so that nothing stays.
class Recorder : public QORHRXCheckBehavior {
public:
  // One error as the checker announced it. The object pointer is borrowed and is used only until
  // FindKernelErrors returns.
  struct Error {
    int rule = 0;
    QORUnicodeString message;
    const QORIHRXObject* object = nullptr;
  };
  Recorder() : QORHRXCheckBehavior(QORHRXCheckGeometric) {
    AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  }
  // The rule and message are those of the error being announced, so they are read inside this
  // call. Returning 1 cancels it. The method is const, which is why the list it fills is mutable.
  unsigned char CancelError(QORHRXCheck::Category, const QORIHRXObject* object) const override {
    Error error;
    GetCurrentErrorMsg(error.message, error.rule);
    error.object = object;
    errors.push_back(error);
    return 1;
  }
  mutable std::vector<Error> errors;
};

/// Whether one of the shapes is shape, holds it or is held by it.
bool Related(const TopoDS_Shape& shape, const std::vector<TopoDS_Shape>& named) {
  // The map contains the shape itself as well as its sub-shapes, so equality is covered by the
  // first test. The second map, built for each named shape, covers the opposite case, such as an
  // error on an edge of a named face.
  TopTools_IndexedMapOfShape below;
  TopExp::MapShapes(shape, below);
  for (const TopoDS_Shape& other : named) {
    if (below.Contains(other))
      return true;
    TopTools_IndexedMapOfShape otherBelow;
    TopExp::MapShapes(other, otherBelow);
    if (otherBelow.Contains(shape))
      return true;
  }
  return false;
}

// Runs the modeler's checker with a Recorder, then turns the recorded errors into findings. It
// must follow the other searches, because their findings decide which errors are dropped as
// duplicates. The body must not be null.
void FindKernelErrors(QORBody* body, const TopoDS_Shape& shape, std::vector<Finding>& findings) {
  Recorder recorder;
  QORHRXChecker::Check(body, &recorder);
  // The named shapes are gathered once, before the loop adds findings, so errors of the checker do
  // not suppress one another.
  std::vector<TopoDS_Shape> named;
  for (const Finding& finding : findings)
    named.insert(named.end(), finding.shapes.begin(), finding.shapes.end());
  for (const Recorder::Error& error : recorder.errors) {
    // An error on the body itself is placed on the whole shape; another object is traced to its
    // own kernel shape.
    TopoDS_Shape on = error.object == body ? shape : TopoDS_Shape();
    if (on.IsNull()) {
      const auto* object = dynamic_cast<const QORTopObject*>(error.object);
      if (object)
        on = QORShapeOf(object);
    }
    // An error that cannot be placed also falls on the whole shape. That shape holds the cells
    // found earlier, so such an error is kept only when the other searches named none.
    if (on.IsNull())
      on = shape;
    // An error on a cell another finding already names is that finding's.
    if (!named.empty() && Related(on, named))
      continue;
    // Crossings get their own kind and a fixed value of 1, while other rules keep the checker's
    // number and message under Shape.Invalid.
    if (error.rule == kRuleCrossing) {
      Finding finding;
      finding.kind = "Wire.SelfIntersection";
      finding.rule = kRuleCrossing;
      finding.message = "a wire of a face crosses itself or another wire";
      finding.values = {1.0};
      finding.shapes = {on};
      findings.push_back(std::move(finding));
      continue;
    }
    Finding finding;
    finding.kind = "Shape.Invalid";
    finding.rule = error.rule;
    finding.message = error.message.ConvertToChar();
    finding.shapes = {on};
    findings.push_back(std::move(finding));
  }
}

} // namespace

// Runs the searches in turn and appends to findings without clearing it. The kernel check comes
// last because it compares its errors with what is already listed, and it is left out when there
// is no body. A null shape gives no findings.
void PLYXHealingImpl::FindAnomalies(QORBody* body, const TopoDS_Shape& shape, double resolution,
                                    double maxDeformation, std::vector<Finding>& findings) {
  if (shape.IsNull())
    return;
  try {
    FindVertexGaps(shape, maxDeformation, findings);
    FindEdgeGaps(shape, maxDeformation, findings);
    FindVertexConfusions(shape, findings);
    FindEdgeConfusions(shape, findings);
    FindSmallEdges(shape, resolution, maxDeformation, findings);
    FindMisorientedFaces(shape, findings);
    if (body)
      FindKernelErrors(body, shape, findings);
  } catch (const Standard_Failure&) {
    // Findings made before the exception stay in the list. The failure becomes one more error on
    // the whole shape, so an interrupted analysis does not look like a shape without anomalies.
    Finding finding;
    finding.kind = "Shape.Invalid";
    finding.rule = QORHRXCheck::RuleOther;
    finding.message = "the shape analysis failed";
    finding.shapes = {shape};
    findings.push_back(std::move(finding));
  }
}

// Validates the whole list first, then handles each body in turn: FindAnomalies collects, and each
// finding is translated to persistent tags, counted, reported if it is an error, and appended as
// an anomaly. An empty list answers S_OK with zero counts.
HRESULT PLYXHealingImpl::Check(QORGeoFactory* container, QORListPtrQORBody& bodies,
                               int& checkedCount, int& errorCount, int& warningCount,
                               int& filteredErrorCount, QORListValQORBaseUnknown_var& reports) {
  // The counts are cleared before validation, so they are zero on E_INVALIDARG as well. The
  // reports list is not cleared.
  checkedCount = errorCount = warningCount = filteredErrorCount = 0;
  if (!BodiesOf(container, bodies))
    return E_INVALIDARG;
  const double resolution = container->GetResolution();
  // MaxDeformation dereferences the container, which BodiesOf has just shown not to be null.
  const double maxDeformation = MaxDeformation(container);
  const QORHRXCheckBehavior* behavior = QORHRXCheckBehavior::GetInstalled();
  for (int b = 1; b <= bodies.Size(); ++b) {
    QORBody* body = bodies[b];
    // BodiesOf has already refused bodies without a kernel, so the pointer can be followed here.
    const TopoDS_Shape shape = QORKernelOf(body)->shape;
    std::vector<Finding> findings;
    FindAnomalies(body, shape, resolution, maxDeformation, findings);
    ++checkedCount;
    for (Finding& finding : findings) {
      std::vector<QORLONG32> ids;
      QORIHRXObject* first = nullptr;
      for (const TopoDS_Shape& cellShape : finding.shapes) {
        // The whole shape stands for the body; other shapes are looked up as cells, then as
        // domains. A shape found by neither adds no tag, so ids can be shorter than the finding's
        // shapes.
        QORIHRXObject* cell = cellShape.IsSame(shape) ? static_cast<QORIHRXObject*>(body)
                                                      : QORCellOf(body, cellShape);
        if (!cell)
          cell = QORDomainOf(body, cellShape);
        if (!cell)
          continue;
        if (!first)
          first = cell;
        ids.push_back(static_cast<QORLONG32>(cell->GetPersistentTag()));
      }
      if (finding.error) {
        ++errorCount;
        const QORHRXCheck::Category category =
            CategoryOf(finding.shapes.empty() ? shape : finding.shapes.front());
        // A zero answer counts the error as filtered, on top of errorCount: three errors with one
        // cancelled give 3 and 1. The body stands in when no shape led to an object.
        if (!QORHRXChecker::ReportError(behavior, finding.rule, finding.message.c_str(), category,
                                        first ? first : body))
          ++filteredErrorCount;
      } else {
        ++warningCount;
      }
      // The tags and values are moved out, so this must remain the last use of both.
      PLYXHealingAnomaly* anomaly =
          PLYXHealingAnomaly::Make(finding.kind.c_str(), std::move(ids), std::move(finding.values));
      // Reports and counts gathered so far remain with the caller when this return is taken.
      if (!anomaly)
        return E_OUTOFMEMORY;
      reports.Append(QORBaseUnknown_var::Adopt(anomaly));
    }
  }
  return S_OK;
}
