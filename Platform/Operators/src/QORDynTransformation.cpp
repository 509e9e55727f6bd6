// Moving a body: a rigidly moved copy of a body, with the journal of its cells.
#include "QORDynTransformation.h"

#include "QORGeoFactory.h"
#include "QOROperatorCopier.h"
#include "QOROperatorKernel.h"
#include "QORTopData.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QORDynTransformation, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORDynTransformation::QORDynTransformation(QORGeoFactory* container, QORTopData* data,
                                           QORBody* body)
    : QOROperator(container, nullptr, data), _body(body) {}

QORDynTransformation::~QORDynTransformation() = default;

void QORDynTransformation::SetTransformation(const QORMathTransformation& transformation) {
  _transformation = transformation;
}

void QORDynTransformation::ClearResults() { _result = nullptr; }

int QORDynTransformation::RunOperator() {
  const TopoDS_Shape shape = ShapeOf(_body);
  gp_Trsf trsf;
  if (shape.IsNull() || !ToRigidTrsf(_transformation, trsf))
    return QORRunInvalidInput;

  // A copy, so that the input body keeps its own geometry and the moved body shares nothing
  // with it that a later change of one would carry to the other.
  BRepBuilderAPI_Transform move(shape, trsf, /*copy=*/Standard_True);
  if (!move.IsDone())
    return QORRunKernelFailure;
  const TopoDS_Shape moved = move.Shape();
  if (moved.IsNull())
    return QORRunKernelFailure;

  _result = MakeBody(GetContainer(), moved);
  if (!_result)
    return QORRunKernelFailure;

  if (QORHRXJournalList* journal = GetTopData() ? GetTopData()->GetJournal() : nullptr) {
    TopTools_ListOfShape arguments;
    arguments.Append(shape);
    QORRecordJournal(journal, _body, _result, arguments, move);
  }
  return QORRunOk;
}

QORDynTransformation* QORCreateDynTransformation(QORGeoFactory* container, QORTopData* data,
                                                 QORBody* body) {
  if (!container || !body)
    return nullptr;
  return new (std::nothrow) QORDynTransformation(container, data, body);
}
