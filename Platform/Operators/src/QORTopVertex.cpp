// A vertex body made on a point.
#include "QORTopVertex.h"

#include "QOROperatorKernel.h"
#include "QORPoint.h"

#include <BRepBuilderAPI_MakeVertex.hxx>

using namespace QOROperatorKernel;

// Makes a body of one vertex at the position a point object has when the operator runs, and
// refuses a position that is not finite before the kernel gets it.
QOR_IMPLEMENT_CLASS(QORTopVertex, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORTopVertex::QORTopVertex(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                           QORTopData* data, QORPoint* point)
    : QOROperator(container, configuration, data), _point(point) {}

QORTopVertex::~QORTopVertex() = default;

void QORTopVertex::ClearResults() { _result = nullptr; }

int QORTopVertex::RunOperator() {
  // The point is not tested for null here, because the creating function below refuses to make an
  // operator without one.
  const QORMathPoint position = _point->GetPoint();
  if (!IsFinite(position))
    return QORRunInvalidInput;
  BRepBuilderAPI_MakeVertex vertex(ToGp(position));
  _result = MakeBody(GetContainer(), vertex.Vertex());
  return _result ? QORRunOk : QORRunKernelFailure;
}

QORTopVertex* QORCreateTopVertex(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                                 QORTopData* data, QORPoint* point) {
  if (!container || !point)
    return nullptr;
  return new QORTopVertex(container, configuration, data, point);
}
