// Join of bodies by sewing their faces, with the journal of the faces' images.
#include "QORHybAssemble.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORTopData.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>

using namespace QOROperatorKernel;

// Joins the faces of several bodies by sewing them within a tolerance. RunOperator gathers the
// faces, sews them in one or two passes, optionally unifies faces and edges, and then sorts out
// lonely faces, those sharing no edge with another face. The joined shape goes to _result and the
// lonely faces to _suppress. One history is chained through all the steps, so that the journal can
// lead from the input faces to the final ones.
QOR_IMPLEMENT_CLASS(QORHybAssemble, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// One sewing of shapes; the history of the input faces, edges and vertices into its result.
TopoDS_Shape Sew(const TopTools_ListOfShape& inputs, double tolerance, bool analyseSmallEdges,
                 bool cutting, bool nonManifold, BRepTools_History& history) {
  BRepBuilderAPI_Sewing sewing(tolerance, /*sewing=*/Standard_True, analyseSmallEdges, cutting,
                               nonManifold);
  for (TopTools_ListOfShape::Iterator it(inputs); it.More(); it.Next())
    sewing.Add(it.Value());
  sewing.Perform();
  const TopoDS_Shape result = sewing.SewedShape();
  // Returned without any history; the callers test for null before using it.
  if (result.IsNull())
    return result;
  // An edge shared by two input faces is entered once, so its image is recorded once.
  TopTools_IndexedMapOfShape originals;
  for (TopTools_ListOfShape::Iterator it(inputs); it.More(); it.Next()) {
    TopExp::MapShapes(it.Value(), TopAbs_FACE, originals);
    TopExp::MapShapes(it.Value(), TopAbs_EDGE, originals);
    TopExp::MapShapes(it.Value(), TopAbs_VERTEX, originals);
  }
  for (int i = 1; i <= originals.Extent(); ++i) {
    const TopoDS_Shape& original = originals(i);
    // A shape that sewing collapsed has no image, so it is recorded as removed instead of
    // modified.
    if (sewing.IsDegenerated(original)) {
      history.Remove(original);
      continue;
    }
    if (!sewing.IsModifiedSubShape(original))
      continue;
    const TopoDS_Shape image = sewing.ModifiedSubShape(original);
    // An image that is the original itself, or of another shape type, is no modification and stays
    // out of the history.
    if (!image.IsNull() && !image.IsSame(original) && image.ShapeType() == original.ShapeType())
      history.AddModified(original, image);
  }
  return result;
}

// Faces of shape none of whose edges is shared with another face.
void LonelyFaces(const TopoDS_Shape& shape, TopTools_MapOfShape& lonely) {
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
  // Unique ancestors count a face once per edge, so the seam of a cylinder does not make its face
  // look joined to another.
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    bool joined = false;
    for (TopExp_Explorer it(faces(i), TopAbs_EDGE); it.More() && !joined; it.Next())
      joined = facesOfEdges.FindFromKey(it.Current()).Extent() > 1;
    if (!joined)
      lonely.Add(faces(i));
  }
}

// Counts the edges that border exactly one face, leaving out degenerated ones. Two squares sewn
// along one side have 7 edges, of which 6 are free.
int CountFreeEdges(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
  int free = 0;
  for (int i = 1; i <= facesOfEdges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(i));
    if (facesOfEdges(i).Extent() == 1 && !BRep_Tool::Degenerated(edge)) {
      // A seam is used twice by its one face: it bounds nothing free.
      const TopoDS_Face& face = TopoDS::Face(facesOfEdges(i).First());
      if (!BRep_Tool::IsClosed(edge, face))
        ++free;
    }
  }
  return free;
}

// The shells and free faces of shape, without those made only of faces in left.
TopoDS_Shape Without(const TopoDS_Shape& shape, const TopTools_MapOfShape& left, bool& any) {
  BRep_Builder builder;
  TopoDS_Compound kept;
  builder.MakeCompound(kept);
  any = false;
  // Keeps a piece whole as soon as one of its faces is not in left: a shell of three faces with
  // one lonely face stays complete. The return also stops it from being added twice.
  auto keep = [&](const TopoDS_Shape& piece) {
    for (TopExp_Explorer it(piece, TopAbs_FACE); it.More(); it.Next())
      if (!left.Contains(it.Current())) {
        builder.Add(kept, piece);
        any = true;
        return;
      }
  };
  for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next())
    keep(it.Current());
  // Visits only faces outside shells, since the loop above dealt with the others.
  for (TopExp_Explorer it(shape, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next())
    keep(it.Current());
  return kept;
}

TopoDS_Shape CompoundOf(const TopTools_MapOfShape& faces) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (TopTools_MapOfShape::Iterator it(faces); it.More(); it.Next())
    builder.Add(compound, it.Value());
  return compound;
}

} // namespace

// The container must not be null, as the default tolerance is read from it; Make checks this. The
// pointers are copied into _bodies, so the caller's array is needed only during the call.
QORHybAssemble::QORHybAssemble(QORGeoFactory* container, QORTopData* data, int count,
                               QORBody* const* bodies, bool nonManifold)
    : QOROperator(container, nullptr, data), _nonManifold(nonManifold),
      _tolerance(container->GetTolerance()->GetJoinTolerance()) {
  for (int i = 0; i < count; ++i)
    _bodies.emplace_back(bodies[i]);
}

QORHybAssemble::~QORHybAssemble() = default;

void QORHybAssemble::SetFirstPassMode(int mode) { _firstPassMode = mode; }
void QORHybAssemble::SetBorderMode(int mode) { _borderMode = mode; }
void QORHybAssemble::SetSuppressMode(int mode) { _suppressMode = mode; }
void QORHybAssemble::SetSimplifyMode(int mode) { _simplifyMode = mode; }
void QORHybAssemble::SetKeepSmallEdges(int mode) { _keepSmallEdges = mode; }

void QORHybAssemble::SetTolerance(double tolerance) {
  // An unusable value is ignored and the tolerance set before remains.
  if (IsUsableTolerance(tolerance))
    _tolerance = tolerance;
}

void QORHybAssemble::ClearResults() {
  _result = nullptr;
  _suppress = nullptr;
  _freeEdges = 0;
}

int QORHybAssemble::RunOperator() {
  TopTools_ListOfShape inputs;
  for (const QORBody_var& body : _bodies) {
    const TopoDS_Shape shape = ShapeOf(body);
    if (shape.IsNull())
      return QORRunInvalidInput;
    // Only faces are sewn; free edges and vertices of the bodies do not reach the result.
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
      inputs.Append(it.Current());
  }
  if (inputs.IsEmpty())
    return QORRunInvalidInput;
  // Counts over all bodies together, so two bodies of which only one has a face also end up here.
  if (inputs.Extent() == 1)
    return RunOnOneFace();

  const bool analyseSmallEdges = _keepSmallEdges == 0;
  const bool cutting = _borderMode != 0;
  BRepTools_History history;
  TopoDS_Shape sewn;
  const double resolution = ResolutionOf(GetContainer());
  // With first pass mode 1, what already meets within the resolution is joined first, and the
  // wider tolerance then acts on the rest. If the resolution is not the smaller of the two, one
  // pass does.
  if (_firstPassMode == 1 && resolution < _tolerance) {
    BRepTools_History tight;
    const TopoDS_Shape first =
        Sew(inputs, resolution, analyseSmallEdges, cutting, _nonManifold, tight);
    if (first.IsNull())
      return QORRunKernelFailure;
    TopTools_ListOfShape again;
    again.Append(first);
    sewn = Sew(again, _tolerance, analyseSmallEdges, cutting, _nonManifold, history);
    // The order matters: tight leads from the inputs to the first result and history from there to
    // the second. If F became F1 and F1 became F2, the merged history says F became F2.
    tight.Merge(history);
    history = tight;
  } else {
    sewn = Sew(inputs, _tolerance, analyseSmallEdges, cutting, _nonManifold, history);
  }
  if (sewn.IsNull())
    return QORRunKernelFailure;

  if (_simplifyMode == 1) {
    ShapeUpgrade_UnifySameDomain unify(sewn, /*UnifyEdges=*/Standard_True,
                                       /*UnifyFaces=*/Standard_True,
                                       /*ConcatBSplines=*/Standard_False);
    unify.Build();
    sewn = unify.Shape();
    // Extends the chain by the unification; without it the journal would refer to faces that may
    // since have been merged into others.
    history.Merge(unify.History());
  }

  TopTools_MapOfShape lonely;
  LonelyFaces(sewn, lonely);
  // Stays true unless Without finds nothing to keep. Outside suppress mode 1 the whole sewn shape
  // is the result, and lonely faces appear both there and in _suppress.
  bool any = true;
  const TopoDS_Shape kept = _suppressMode == 1 ? Without(sewn, lonely, any) : sewn;

  QORGeoFactory* container = GetContainer();
  if (!lonely.IsEmpty()) {
    _suppress = MakeBody(container, CompoundOf(lonely));
    if (!_suppress)
      return QORRunKernelFailure;
  }
  // When all faces are lonely and suppressed, there is no result body: the run answers no
  // solution, while _suppress still holds the faces.
  if (any) {
    _result = MakeBody(container, kept);
    if (!_result)
      return QORRunKernelFailure;
    // Counted on what is kept, so the borders of suppressed faces do not add to it.
    _freeEdges = CountFreeEdges(kept);
  }

  // The journal is optional. Each input body is recorded against both outputs, as its faces may
  // have gone to either.
  if (QORHRXJournalList* journal = GetTopData() ? GetTopData()->GetJournal() : nullptr) {
    for (const QORBody_var& body : _bodies) {
      if (_result)
        QORRecordJournal(journal, body, _result, history);
      if (_suppress)
        QORRecordJournal(journal, body, _suppress, history);
    }
  }
  return _result ? QORRunOk : QORRunNoSolution;
}

// A single face has nothing to be sewn to, yet callers join it to have it as a shell they can cut
// or close: it is answered as a shell of its own whatever the suppress mode.
int QORHybAssemble::RunOnOneFace() {
  // The null test in the loop stops at the first face found; RunOperator has made sure that there
  // is exactly one.
  TopoDS_Shape face;
  for (const QORBody_var& body : _bodies)
    for (TopExp_Explorer it(ShapeOf(body), TopAbs_FACE); it.More() && face.IsNull(); it.Next())
      face = it.Current();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, face);
  _result = MakeBody(GetContainer(), shell);
  if (!_result)
    return QORRunKernelFailure;
  // A lone square face gives 4 free edges.
  _freeEdges = CountFreeEdges(shell);
  // The face enters the shell unchanged, so an empty history is enough.
  if (QORHRXJournalList* journal = GetTopData() ? GetTopData()->GetJournal() : nullptr)
    for (const QORBody_var& body : _bodies)
      QORRecordJournal(journal, body, _result, BRepTools_History());
  return QORRunOk;
}

QORHybAssemble* QORHybAssemble::Make(QORGeoFactory* container, QORTopData* data, int count,
                                     QORBody* const* bodies, bool nonManifold) {
  // An empty list arrives here with count 0 and gives null, as does any null body among the
  // others.
  if (!container || count < 1 || !bodies)
    return nullptr;
  for (int i = 0; i < count; ++i)
    if (!bodies[i])
      return nullptr;
  return new QORHybAssemble(container, data, count, bodies, nonManifold);
}

namespace {
std::vector<QORBody*> ToVector(const QORListPtrQORBody& bodies) {
  std::vector<QORBody*> out;
  // The list counts from 1, the vector from 0.
  for (int i = 1; i <= bodies.Size(); ++i)
    out.push_back(bodies[i]);
  return out;
}
} // namespace

QORHybAssemble* QORCreateTopAssemble(QORGeoFactory* container, QORTopData* data,
                                     const QORListPtrQORBody& bodies) {
  // The vector only has to outlive the call, since the operator keeps its own copy of the
  // pointers.
  const std::vector<QORBody*> list = ToVector(bodies);
  return QORCreateTopAssemble(container, data, static_cast<int>(list.size()), list.data());
}

QORHybAssemble* QORCreateTopAssemble(QORGeoFactory* container, QORTopData* data, int count,
                                     QORBody* const* bodies) {
  return QORHybAssemble::Make(container, data, count, bodies, false);
}

QORHybAssemble* QORCreateNewTopAssemble(QORGeoFactory* container, QORTopData* data,
                                        const QORListPtrQORBody& bodies) {
  const std::vector<QORBody*> list = ToVector(bodies);
  return QORCreateNewTopAssemble(container, data, static_cast<int>(list.size()), list.data());
}

QORHybAssemble* QORCreateNewTopAssemble(QORGeoFactory* container, QORTopData* data, int count,
                                        QORBody* const* bodies) {
  // The one difference from QORCreateTopAssemble is this true, which lets the sewing build
  // non-manifold joins.
  return QORHybAssemble::Make(container, data, count, bodies, true);
}
