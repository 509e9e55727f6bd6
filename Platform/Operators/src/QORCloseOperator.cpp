// Closing of a body's closed shells into volumes.
#include "QORCloseOperator.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORTopData.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

using namespace QOROperatorKernel;

// Turns the closed shells of a body into solids, after sewing the open ones together, and gathers
// them in one compound with the solids it already had. A shell that stays open ends the run before
// the body is touched. The compound then either replaces the body's shape or becomes a new body,
// and the face history of the sewing goes to the reshaping or to the journal accordingly.
QOR_IMPLEMENT_CLASS(QORCloseOperator, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// Sews the faces of the open shells at tolerance and records the faces' images in history; the
// shells of the result are appended to shells.
bool SewOpenShells(const std::vector<TopoDS_Shape>& open, double tolerance,
                   std::vector<TopoDS_Shape>& shells, BRepTools_History& history) {
  BRepBuilderAPI_Sewing sewing(tolerance);
  // All open shells go into one sewing, so two halves that are open by themselves can join into
  // one closed shell.
  for (const TopoDS_Shape& shell : open)
    sewing.Add(shell);
  sewing.Perform();
  const TopoDS_Shape sewn = sewing.SewedShape();
  if (sewn.IsNull())
    return false;
  for (const TopoDS_Shape& shell : open) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shell, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      // Only faces that the sewing replaced by another face enter the history; the untouched ones
      // have no entry.
      if (!sewing.IsModifiedSubShape(faces(i)))
        continue;
      const TopoDS_Shape image = sewing.ModifiedSubShape(faces(i));
      if (!image.IsNull() && !image.IsSame(faces(i)) && image.ShapeType() == TopAbs_FACE)
        history.AddModified(faces(i), image);
    }
  }
  bool faceOutsideShell = false;
  // The third argument makes the explorer skip faces that belong to a shell, so one step of this
  // loop proves a loose face.
  for (TopExp_Explorer it(sewn, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next())
    faceOutsideShell = true;
  for (TopExp_Explorer it(sewn, TopAbs_SHELL); it.More(); it.Next())
    shells.push_back(it.Current());
  // A face left alone by the sewing bounds nothing.
  return !faceOutsideShell;
}

} // namespace

// The resolution is read from the container here, so it must not be null; the factory checks this
// first.
QORCloseOperator::QORCloseOperator(QORGeoFactory* container, QORTopData* data, QORBody* body)
    : QOROperator(container, nullptr, data), _body(body), _tolerance(container->GetResolution()) {}

QORCloseOperator::~QORCloseOperator() = default;

void QORCloseOperator::SetTolerance(double tolerance) {
  if (IsUsableTolerance(tolerance))
    _tolerance = tolerance;
}

void QORCloseOperator::ClearResults() { _result = nullptr; }

int QORCloseOperator::RunOperator() {
  const TopoDS_Shape shape = ShapeOf(_body);
  if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_FACE).More())
    return QORRunInvalidInput;

  BRep_Builder builder;
  TopoDS_Compound volumes;
  builder.MakeCompound(volumes);
  std::vector<TopoDS_Shape> closed, open;
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next())
    builder.Add(volumes, it.Current());
  // Shells inside solids are skipped, since their solids were added above and would otherwise
  // appear twice. A body with one solid, one closed shell and two open halves that sew together
  // ends with three volumes.
  for (TopExp_Explorer it(shape, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next())
    (BRep_Tool::IsClosed(it.Current()) ? closed : open).push_back(it.Current());
  // Faces outside any shell are refused before the sewing, which is given shells only.
  if (TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More())
    return QORRunNotClosed;

  BRepTools_History history;
  if (!open.empty()) {
    std::vector<TopoDS_Shape> sewn;
    if (!SewOpenShells(open, _tolerance, sewn, history))
      return QORRunNotClosed;
    for (const TopoDS_Shape& shell : sewn) {
      // Gaps wider than the tolerance survive the sewing, so each shell is tested again before it
      // may become a solid.
      if (!BRep_Tool::IsClosed(shell))
        return QORRunNotClosed;
      closed.push_back(shell);
    }
  }
  for (const TopoDS_Shape& shell : closed) {
    BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shell));
    if (!make.IsDone())
      return QORRunKernelFailure;
    TopoDS_Solid solid = make.Solid();
    // The material is inside: a shell whose faces point inwards is turned over.
    if (!BRepLib::OrientClosedSolid(solid))
      return QORRunKernelFailure;
    builder.Add(volumes, solid);
  }

  // In place, the result is the input body itself, completed after its shape is replaced, and no
  // journal entry is written here.
  if (_inPlace) {
    if (!QORReshapeBody(_body, volumes, history))
      return QORRunKernelFailure;
    _body->Complete();
    _result = _body;
    return QORRunOk;
  }
  _result = MakeBody(GetContainer(), volumes);
  if (!_result)
    return QORRunKernelFailure;
  // The top data may be null or carry no journal; the new body is then returned without a record.
  if (QORHRXJournalList* journal = GetTopData() ? GetTopData()->GetJournal() : nullptr)
    QORRecordJournal(journal, _body, _result, history);
  return QORRunOk;
}

QORCloseOperator* QORCreateCloseOperator(QORGeoFactory* container, QORTopData* data,
                                         QORBody* body) {
  if (!container || !body)
    return nullptr;
  return new QORCloseOperator(container, data, body);
}
