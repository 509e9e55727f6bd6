// Split of a shell by a wire: the wire's edges laid on the faces, the faces cut by the kernel's
// splitter, the pieces sorted to the wire's sides and one side kept as a new shell.
#include "QORHybSplit.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORTopData.h"
#include "QORTopologyKernel.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <deque>
#include <vector>

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QORHybSplit, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// Samples along an edge checked against its laid image.
constexpr int kLaySamples = 16;

// Side flags of a piece.
enum Side : unsigned { kSideNone = 0, kSideLeft = 1, kSideRight = 2, kSideBoth = 3 };

// The edge laid on the face's surface: its 3D curve projected there and rebuilt from the trace,
// so that the splitter meets it on the face; null when the edge strays from the surface by more
// than tolerance anywhere (it may lie on another face of the shell).
TopoDS_Edge LayOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face, double tolerance) {
  double first = 0.0, last = 0.0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull() || BRep_Tool::Degenerated(edge))
    return TopoDS_Edge();
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull())
    return TopoDS_Edge();
  ShapeConstruct_ProjectCurveOnSurface projection;
  projection.Init(surface, Precision::Confusion());
  Handle(Geom2d_Curve) trace;
  if (!projection.Perform(curve, first, last, trace) || trace.IsNull())
    return TopoDS_Edge();
  for (int k = 0; k <= kLaySamples; ++k) {
    const double t = first + (last - first) * k / kLaySamples;
    if (curve->Value(t).Distance(surface->Value(trace->Value(t).X(), trace->Value(t).Y())) >
        tolerance)
      return TopoDS_Edge();
  }
  BRepBuilderAPI_MakeEdge make(trace, surface, first, last);
  if (!make.IsDone())
    return TopoDS_Edge();
  TopoDS_Edge laid = make.Edge();
  BRepLib::BuildCurves3d(laid);
  laid.Orientation(edge.Orientation());
  return laid;
}

// The unit tangent of an oriented edge at the point of its curve closest to point; false when the
// edge has no 3D curve or the tangent vanishes.
bool TangentAt(const TopoDS_Edge& edge, const gp_Pnt& point, gp_Vec& tangent) {
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull())
    return false;
  GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
  const double t =
      projection.NbPoints() > 0 ? projection.LowerDistanceParameter() : 0.5 * (first + last);
  gp_Pnt p;
  curve->D1(t, p, tangent);
  if (tangent.Magnitude() < gp::Resolution())
    return false;
  tangent.Normalize();
  if (edge.Orientation() == TopAbs_REVERSED)
    tangent.Reverse();
  return true;
}

// On which side of the wire a piece lies along one of its edges that is an image of wire edge
// tool. A face keeps its material on the left of its boundary edges as it uses them (seen from
// its normal as used), so the piece is on the wire's left where that use runs with the wire.
unsigned SideAlong(const TopoDS_Face& piece, const TopoDS_Edge& used, const TopoDS_Edge& tool) {
  if (used.Orientation() != TopAbs_FORWARD && used.Orientation() != TopAbs_REVERSED)
    return kSideBoth; // an internal edge: the piece lies on both sides of the wire
  if (BRep_Tool::IsClosed(used, piece))
    return kSideBoth;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(used, first, last);
  if (curve.IsNull())
    return kSideNone;
  gp_Pnt middle;
  gp_Vec along;
  curve->D1(0.5 * (first + last), middle, along);
  if (along.Magnitude() < gp::Resolution())
    return kSideNone;
  if (used.Orientation() == TopAbs_REVERSED)
    along.Reverse();
  gp_Vec wire;
  if (!TangentAt(tool, middle, wire))
    return kSideNone;
  const double cosine = along.Normalized().Dot(wire);
  if (cosine > 0.5)
    return kSideLeft;
  if (cosine < -0.5)
    return kSideRight;
  return kSideNone;
}

// Side of every piece of cut: from the wire images bounding it, then spread to the pieces that
// share an edge which is no wire image. Answers false when a piece lies on both sides, the spread
// meets two sides, or a piece is left without one: the wire does not divide the shell.
bool SidesOfPieces(const TopoDS_Shape& cut, const TopTools_DataMapOfShapeShape& toolOfImage,
                   const TopTools_IndexedMapOfShape& pieces, std::vector<unsigned>& sides) {
  sides.assign(pieces.Extent(), kSideNone);
  for (int i = 1; i <= pieces.Extent(); ++i) {
    const TopoDS_Face& piece = TopoDS::Face(pieces(i));
    for (TopExp_Explorer it(piece, TopAbs_EDGE); it.More(); it.Next()) {
      const TopoDS_Edge& used = TopoDS::Edge(it.Current());
      if (toolOfImage.IsBound(used))
        sides[i - 1] |= SideAlong(piece, used, TopoDS::Edge(toolOfImage.Find(used)));
    }
    if (sides[i - 1] == kSideBoth)
      return false;
  }
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
  TopExp::MapShapesAndUniqueAncestors(cut, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
  std::deque<int> todo;
  for (int i = 1; i <= pieces.Extent(); ++i)
    if (sides[i - 1] != kSideNone)
      todo.push_back(i);
  while (!todo.empty()) {
    const int i = todo.front();
    todo.pop_front();
    for (TopExp_Explorer it(pieces(i), TopAbs_EDGE); it.More(); it.Next()) {
      if (toolOfImage.IsBound(it.Current()) || !facesOfEdges.Contains(it.Current()))
        continue;
      for (TopTools_ListOfShape::Iterator n(facesOfEdges.FindFromKey(it.Current())); n.More();
           n.Next()) {
        const int j = pieces.FindIndex(n.Value());
        if (j == 0 || j == i)
          continue;
        if (sides[j - 1] == kSideNone) {
          sides[j - 1] = sides[i - 1];
          todo.push_back(j);
        } else if (sides[j - 1] != sides[i - 1]) {
          return false;
        }
      }
    }
  }
  return std::none_of(sides.begin(), sides.end(), [](unsigned side) { return side == kSideNone; });
}

bool HasFaceClosedOnItself(const TopoDS_Shape& shape) {
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
      if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), TopoDS::Face(f.Current())))
        return true;
  return false;
}

} // namespace

QORHybSplit::QORHybSplit(QORGeoFactory* container, QORTopData* data, QORBody* shell, QORBody* wire,
                         int selection, int extrapolation)
    : QOROperator(container, nullptr, data), _shell(shell), _wire(wire), _selection(selection),
      _extrapolation(extrapolation) {}

QORHybSplit::~QORHybSplit() = default;

void QORHybSplit::ClearResults() { _result = nullptr; }

int QORHybSplit::RunOperator() {
  if (_extrapolation != 0 || _selection < QORHybSelectRight ||
      _selection > QORHybSelectLeftFromBack)
    return QORRunInvalidInput;
  const TopoDS_Shape shellShape = ShapeOf(_shell);
  const TopoDS_Shape wireShape = ShapeOf(_wire);
  if (shellShape.IsNull() || wireShape.IsNull())
    return QORRunInvalidInput;
  TopExp_Explorer anyFace(shellShape, TopAbs_FACE);
  if (!anyFace.More())
    return QORRunInvalidInput;

  std::vector<TopoDS_Edge> edges;
  double tolerance = GetContainer()->GetTolerance()->GetJoinTolerance();
  for (TopExp_Explorer it(wireShape, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    if (BRep_Tool::Degenerated(edge))
      continue;
    edges.push_back(edge);
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(edge));
  }
  if (edges.empty())
    return QORRunInvalidInput;

  // A face closed on itself is halved first: its seam would otherwise bound both sides.
  BRepTools_History history;
  TopoDS_Shape shape = shellShape;
  if (HasFaceClosedOnItself(shellShape)) {
    ShapeUpgrade_ShapeDivideClosed divide(shellShape);
    divide.SetNbSplitPoints(1);
    divide.Perform();
    shape = divide.Result();
    if (shape.IsNull())
      return QORRunKernelFailure;
    if (Handle(BRepTools_History) divided = divide.GetContext()->History(); !divided.IsNull())
      history.Merge(divided);
  }

  TopTools_ListOfShape tools;
  for (const TopoDS_Edge& edge : edges) {
    TopoDS_Edge laid;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More() && laid.IsNull(); it.Next())
      laid = LayOnFace(edge, TopoDS::Face(it.Current()), tolerance);
    tools.Append(laid.IsNull() ? edge : laid);
  }

  TopTools_ListOfShape arguments;
  arguments.Append(shape);
  BRepAlgoAPI_Splitter splitter;
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.SetFuzzyValue(tolerance);
  splitter.SetNonDestructive(Standard_True);
  splitter.Build();
  if (splitter.HasErrors() || !splitter.IsDone())
    return QORRunKernelFailure;
  const TopoDS_Shape cut = splitter.Shape();
  if (cut.IsNull())
    return QORRunKernelFailure;
  history.Merge(arguments, splitter);

  // The edges of the cut that come from the wire, each with the wire edge it came from.
  TopTools_DataMapOfShapeShape toolOfImage;
  for (TopTools_ListOfShape::Iterator it(tools); it.More(); it.Next()) {
    const TopTools_ListOfShape& images = splitter.Modified(it.Value());
    if (images.IsEmpty() && !splitter.IsDeleted(it.Value()))
      toolOfImage.Bind(it.Value(), it.Value());
    for (TopTools_ListOfShape::Iterator image(images); image.More(); image.Next())
      if (!toolOfImage.IsBound(image.Value()))
        toolOfImage.Bind(image.Value(), it.Value());
  }

  TopTools_IndexedMapOfShape pieces;
  for (TopExp_Explorer it(cut, TopAbs_FACE); it.More(); it.Next())
    pieces.Add(it.Current());
  std::vector<unsigned> sides;
  if (!SidesOfPieces(cut, toolOfImage, pieces, sides))
    return QORRunNoSolution;
  const unsigned wanted = _selection == QORHybSelectLeft || _selection == QORHybSelectRightFromBack
                              ? kSideLeft
                              : kSideRight;

  Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape;
  BRep_Builder builder;
  TopoDS_Shell kept;
  builder.MakeShell(kept);
  bool any = false;
  const double resolution = ResolutionOf(GetContainer());
  for (int i = 1; i <= pieces.Extent(); ++i) {
    if (sides[i - 1] != wanted)
      continue;
    const TopoDS_Face& piece = TopoDS::Face(pieces(i));
    ShapeFix_Face fix(piece);
    fix.SetContext(context);
    fix.SetPrecision(resolution);
    fix.SetMaxTolerance(tolerance);
    fix.Perform();
    for (TopExp_Explorer it(context->Apply(piece), TopAbs_FACE); it.More(); it.Next()) {
      builder.Add(kept, it.Current());
      any = true;
    }
  }
  if (!any)
    return QORRunNoSolution;
  if (Handle(BRepTools_History) fixed = context->History(); !fixed.IsNull())
    history.Merge(fixed);
  kept.Closed(BRep_Tool::IsClosed(kept));
  if (!BRepCheck_Analyzer(kept).IsValid())
    return QORRunKernelFailure;

  _result = MakeBody(GetContainer(), kept);
  if (!_result)
    return QORRunKernelFailure;
  if (QORHRXJournalList* journal = GetTopData() ? GetTopData()->GetJournal() : nullptr)
    QORRecordJournal(journal, _shell, _result, history);
  return QORRunOk;
}

QORHybSplit* QORCreateTopSplitShell(QORGeoFactory* container, QORTopData* data, QORBody* shell,
                                    QORBody* wire, int selection, int extrapolation) {
  if (!container || !shell || !wire)
    return nullptr;
  return new QORHybSplit(container, data, shell, wire, selection, extrapolation);
}
