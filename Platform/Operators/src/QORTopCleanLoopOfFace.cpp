// Cleaning of the loops of a one-face body.
#include "QORTopCleanLoopOfFace.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORTopData.h"
#include "QORTopologyKernel.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <Geom2dAPI_PointsToBSpline.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Wire.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QOROperatorKernel;

// Simplifies the loops of a body's only face by joining edge ends, dropping small edges on request
// and replacing smooth runs of edges with one fitted edge. Each wire is repaired first, then
// walked from a corner and cut into runs where the direction turns by more than the angular limit;
// a run whose fit strays too far keeps its edges. The rebuilt wires go into an empty copy of the
// face, which is fixed and put back in the body's shape. Two histories, of repairs and of merges,
// are chained to tell the journal where old edges went.
QOR_IMPLEMENT_CLASS(QORTopCleanLoopOfFace, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSamplesPerEdge = 20;
constexpr int kMinDegree = 3;
constexpr int kMaxDegree = 8;

// One edge as the wire walks it: its ends, tangents and (u, v) along the walk.
struct WalkedEdge {
  TopoDS_Edge edge;
  gp_Vec startTangent, endTangent;
  BRepAdaptor_Curve curve;
  // These keep the direction of the curve itself: on a reversed edge the walk begins at last and
  // ends at first.
  double first = 0.0, last = 0.0;
  bool reversed = false;
};

WalkedEdge Walk(const TopoDS_Edge& edge) {
  WalkedEdge walked;
  walked.edge = edge;
  walked.curve.Initialize(edge);
  walked.first = walked.curve.FirstParameter();
  walked.last = walked.curve.LastParameter();
  walked.reversed = edge.Orientation() == TopAbs_REVERSED;
  gp_Pnt p;
  gp_Vec d0, d1;
  walked.curve.D1(walked.first, p, d0);
  walked.curve.D1(walked.last, p, d1);
  // Against the curve, the walk starts at its last point with the tangent turned round: d0 =
  // (1,0,0) and d1 = (0,1,0) give a start tangent of (0,-1,0) and an end tangent of (-1,0,0).
  walked.startTangent = walked.reversed ? -d1 : d0;
  walked.endTangent = walked.reversed ? -d0 : d1;
  return walked;
}

// Angle between two tangents in radians, from 0 to pi. gp_Vec::Angle raises an exception on a null
// vector, so a vanishing tangent is answered as the largest turn, which counts as a corner for any
// limit below 180 degrees.
double Turn(const gp_Vec& a, const gp_Vec& b) {
  if (a.Magnitude() <= gp::Resolution() || b.Magnitude() <= gp::Resolution())
    return kPi;
  return a.Angle(b);
}

// The merged edge of a run of walked edges, fitted in the face's (u, v) within deformation (3D),
// or a null edge when the fit misses it.
TopoDS_Edge MergeRun(const std::vector<WalkedEdge>& run, const TopoDS_Face& face,
                     double deformation, int continuity, bool rebuild) {
  std::vector<gp_Pnt2d> uvs;
  std::vector<gp_Pnt> points;
  for (std::size_t i = 0; i < run.size(); ++i) {
    double f = 0.0, l = 0.0;
    Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(run[i].edge, face, f, l);
    if (pcurve.IsNull())
      return TopoDS_Edge();
    // Edges after the first skip k = 0, because that point is the end of the edge before. Two
    // edges give 21 + 20 = 41 samples.
    for (int k = i == 0 ? 0 : 1; k <= kSamplesPerEdge; ++k) {
      const double s = static_cast<double>(k) / kSamplesPerEdge;
      // Sampling follows the walk. The 2D and the 3D curve each use their own range at the same
      // fraction s, which pairs each entry of uvs with the same entry of points.
      const double t = run[i].reversed ? l + (f - l) * s : f + (l - f) * s;
      const double t3 = run[i].reversed ? run[i].last + (run[i].first - run[i].last) * s
                                        : run[i].first + (run[i].last - run[i].first) * s;
      uvs.push_back(pcurve->Value(t));
      points.push_back(run[i].curve.Value(t3));
    }
  }
  const int count = static_cast<int>(uvs.size());
  TColgp_Array1OfPnt2d poles(1, count);
  TColStd_Array1OfReal params(1, count);
  double length = 0.0;
  for (int i = 0; i < count; ++i) {
    // The parameter of a sample is the chord length walked so far in space: samples 0, 2 and 5
    // units along a straight run get 0, 2 and 5. The merged edge therefore ranges from 0 to
    // length.
    if (i > 0)
      length +=
          points[static_cast<std::size_t>(i - 1)].Distance(points[static_cast<std::size_t>(i)]);
    poles.SetValue(i + 1, uvs[static_cast<std::size_t>(i)]);
    params.SetValue(i + 1, length);
  }
  // This tolerance applies in (u, v), whose units need not match lengths in space, so a finished
  // fit is not enough to accept the edge; the loop further down measures the error in 3D.
  Geom2dAPI_PointsToBSpline fit(poles, params, kMinDegree, kMaxDegree,
                                continuity >= 2 ? GeomAbs_C2 : GeomAbs_C1, 0.5 * deformation);
  if (!fit.IsDone())
    return TopoDS_Edge();
  Handle(Geom2d_BSplineCurve) fitted = fit.Curve();
  // The 2D fit answers its curve on [0, 1]: its knots go back onto the parameters given.
  {
    TColStd_Array1OfReal knots(1, fitted->NbKnots());
    fitted->Knots(knots);
    BSplCLib::Reparametrize(0.0, length, knots);
    fitted->SetKnots(knots);
  }
  // The deformation in space: the fitted edge's points against the run's edges.
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  std::vector<Handle(BRepAdaptor_Curve)> curves;
  for (const WalkedEdge& walked : run)
    curves.push_back(new BRepAdaptor_Curve(walked.edge));
  // Twice the sample count also tests the curve between the samples: 41 samples give 83 positions.
  // A single position farther than deformation from the nearest edge of the run rejects the merge.
  const int checks = 2 * count;
  for (int i = 0; i <= checks; ++i) {
    const double t = length * i / checks;
    const gp_Pnt2d uv = fitted->Value(t);
    const gp_Pnt p = surface->Value(uv.X(), uv.Y());
    double best = HUGE_VAL;
    for (const Handle(BRepAdaptor_Curve) & curve : curves) {
      double parameter = 0.0;
      best = std::min(best, DistanceToCurve(p, *curve, curve->FirstParameter(),
                                            curve->LastParameter(), parameter));
    }
    if (best > deformation)
      return TopoDS_Edge();
  }
  // Standard_True takes the orientation of the edges into account, so these are the ends of the
  // walk. Reusing the vertices of the wire keeps the merged edge joined to its neighbours. The
  // edge is built forward, as the fitted curve already follows the walk.
  const TopoDS_Vertex start = TopExp::FirstVertex(run.front().edge, Standard_True);
  const TopoDS_Vertex end = TopExp::LastVertex(run.back().edge, Standard_True);
  BRep_Builder builder;
  TopoDS_Edge merged;
  builder.MakeEdge(merged);
  const double tolerance = std::max(BRep_Tool::Tolerance(run.front().edge), deformation);
  builder.UpdateEdge(merged, fitted, face, tolerance);
  builder.Add(merged, start.Oriented(TopAbs_FORWARD));
  builder.Add(merged, end.Oriented(TopAbs_REVERSED));
  builder.Range(merged, 0.0, length);
  // Up to here the edge has just its curve on the face; the 3D curve is computed from that one
  // only on request.
  if (rebuild) {
    BRepLib::BuildCurve3d(merged, tolerance);
    BRepLib::SameParameter(merged, tolerance);
  }
  return merged;
}

} // namespace

QORTopCleanLoopOfFace::QORTopCleanLoopOfFace(QORGeoFactory* container, QORTopData* data,
                                             QORBody* body)
    : QOROperator(container, nullptr, data), _body(body) {}

QORTopCleanLoopOfFace::~QORTopCleanLoopOfFace() = default;

void QORTopCleanLoopOfFace::ClearResults() {
  _result = nullptr;
  _removed = 0;
}

int QORTopCleanLoopOfFace::RunOperator() {
  const TopoDS_Shape shape = ShapeOf(_body);
  if (shape.IsNull())
    return QORRunInvalidInput;
  TopoDS_Face face;
  int faces = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next(), ++faces)
    face = TopoDS::Face(it.Current());
  if (faces != 1)
    return QORRunInvalidInput;

  const double r = ResolutionOf(GetContainer());
  // Settings that are zero or negative fall back to defaults, the lengths scaled by the
  // resolution: with r = 0.001 the join distance is 0.01, the deformation 0.0005 and the largest
  // repair tolerance 0.1. The angle falls back to 1 degree, about 0.01745 radians.
  const double join = _joinTolerance > 0.0 ? _joinTolerance : 10.0 * r;
  const double deformation = _maxDeformation > 0.0 ? _maxDeformation : 0.5 * r;
  const double angular = (_angularDegrees > 0.0 ? _angularDegrees : 1.0) * kPi / 180.0;
  int edgesIn = 0, edgesOut = 0;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
    ++edgesIn;

  // One context serves the repairs of all wires, so the history read from it after the loop covers
  // the whole face.
  Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape;
  BRepTools_History merges;
  TopoDS_Face cleaned = TopoDS::Face(face.EmptyCopied());
  BRep_Builder builder;
  for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
    const TopoDS_Wire wire = TopoDS::Wire(wires.Current());
    Handle(ShapeFix_Wire) fix = new ShapeFix_Wire(wire, face, join);
    fix->SetContext(context);
    fix->ModifyTopologyMode() = Standard_True;
    fix->SetMaxTolerance(std::max(join, _largeTolerance > 0.0 ? _largeTolerance : 100.0 * r));
    // The edges must be in sequence before the ends of neighbours can be joined, so the reordering
    // comes first.
    fix->FixReorder();
    fix->FixConnected(join);
    if (_smallOn && _smallEdge > 0.0)
      fix->FixSmall(Standard_False, _smallEdge);
    fix->FixDegenerated();
    fix->FixSelfIntersection();
    const TopoDS_Wire fixed = fix->Wire();

    std::vector<WalkedEdge> walked;
    for (BRepTools_WireExplorer it(fixed, face); it.More(); it.Next())
      walked.push_back(Walk(it.Current()));
    const std::size_t n = walked.size();
    // Start the walk at a corner, so that no run wraps round the wire's start.
    std::size_t corner = n;
    // Compares each edge with the one before it, which for i = 0 is the last edge. Take a
    // rectangle whose bottom is split into a and b, walked as b, c, d, e, a: a to b is straight
    // and b to c turns by 90 degrees, so corner is 1. The rotation then gives c, d, e, a, b, with
    // a and b in one run.
    for (std::size_t i = 0; i < n && corner == n; ++i)
      if (Turn(walked[(i + n - 1) % n].endTangent, walked[i].startTangent) > angular)
        corner = i;
    TopoDS_Wire rebuilt;
    builder.MakeWire(rebuilt);
    // A loop without a corner, such as a circle cut into two arcs, has no place where a run could
    // start and keeps its edges unmerged.
    if (corner == n) {
      for (const WalkedEdge& edge : walked)
        builder.Add(rebuilt, edge.edge);
    } else {
      std::rotate(walked.begin(), walked.begin() + static_cast<std::ptrdiff_t>(corner),
                  walked.end());
      std::vector<WalkedEdge> run;
      auto flush = [&] {
        TopoDS_Edge merged;
        // A run of one edge leaves merged null and is added as it is. A refused merge takes the
        // same path, so a failed fit still leaves the loop complete.
        if (run.size() > 1)
          merged = MergeRun(run, face, deformation, _continuity, _rebuild);
        if (merged.IsNull()) {
          for (const WalkedEdge& edge : run)
            builder.Add(rebuilt, edge.edge);
        } else {
          builder.Add(rebuilt, merged);
          for (const WalkedEdge& edge : run)
            merges.AddModified(edge.edge, merged);
        }
        run.clear();
      };
      for (std::size_t i = 0; i < n; ++i) {
        // The turn is measured between neighbours, so a run of many small turns may bend by more
        // than the limit in total; the deformation check in MergeRun then decides.
        if (!run.empty() && Turn(run.back().endTangent, walked[i].startTangent) > angular)
          flush();
        run.push_back(walked[i]);
      }
      // The last run has no corner after it that would flush it.
      flush();
    }
    rebuilt.Orientation(wire.Orientation());
    rebuilt.Closed(Standard_True);
    builder.Add(cleaned, rebuilt);
  }
  ShapeFix_Face fixFace(cleaned);
  fixFace.Perform();
  const TopoDS_Face result = fixFace.Face();
  for (TopExp_Explorer it(result, TopAbs_EDGE); it.More(); it.Next())
    ++edgesOut;

  // The merges took the repaired edges as input, so they are appended after the repairs and not
  // before. An old edge that was replaced by a repair and then merged thus leads straight to the
  // merged edge.
  BRepTools_History steps = *context->History();
  steps.Merge(merges);
  // The journal's history: each old edge with the edges that hold it now. An edge removed as
  // small is held by the new edge that passes through its middle.
  BRepTools_History history;
  history.AddModified(face, result);
  std::vector<TopoDS_Edge> newEdges;
  for (TopExp_Explorer it(result, TopAbs_EDGE); it.More(); it.Next())
    newEdges.push_back(TopoDS::Edge(it.Current()));
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& old = TopoDS::Edge(it.Current());
    // An edge that no step changed has an empty image list and gets no entry.
    if (!steps.IsRemoved(old)) {
      for (TopTools_ListIteratorOfListOfShape image(steps.Modified(old)); image.More();
           image.Next())
        history.AddModified(old, image.Value());
      continue;
    }
    BRepAdaptor_Curve curve(old);
    const gp_Pnt middle = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
    double best = HUGE_VAL;
    TopoDS_Edge holder;
    for (const TopoDS_Edge& edge : newEdges) {
      BRepAdaptor_Curve candidate(edge);
      double parameter = 0.0;
      const double d = DistanceToCurve(middle, candidate, candidate.FirstParameter(),
                                       candidate.LastParameter(), parameter);
      if (d < best) {
        best = d;
        holder = edge;
      }
    }
    // The nearest new edge counts only within the join distance: with join at 0.01, a distance of
    // 0.004 is recorded, while 0.02 leaves the old edge without an entry.
    if (!holder.IsNull() && best <= join)
      history.AddModified(old, holder);
  }
  // Replacing the face inside the body's shape keeps whatever encloses it, such as a shell.
  Handle(ShapeBuild_ReShape) replace = new ShapeBuild_ReShape;
  replace->Replace(face, result);
  _result = MakeBody(GetContainer(), replace->Apply(shape));
  if (!_result)
    return QORRunKernelFailure;
  // Both counts are of edge uses, so a seam counts twice in each. The split rectangle described
  // above goes from 5 edges to 4 and gives 1.
  _removed = edgesIn - edgesOut;
  if (QORHRXJournalList* journal = GetTopData() ? GetTopData()->GetJournal() : nullptr)
    QORRecordJournal(journal, _body, _result, history);
  return QORRunOk;
}

QORTopCleanLoopOfFace* QORCreateTopCleanLoopOfFaceOperator(QORGeoFactory* container,
                                                           QORTopData* data, QORBody* body) {
  if (!container || !body)
    return nullptr;
  return new QORTopCleanLoopOfFace(container, data, body);
}
