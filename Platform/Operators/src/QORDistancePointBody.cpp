// Smallest distance from a point to a body.
#include "QORDistancePointBody.h"

#include "QORBody.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

using namespace QOROperatorKernel;

// Finds the smallest distance from a point to a body, either to its boundary or to its material.
// In material mode a point inside a solid is at distance zero; otherwise RunOperator measures
// against a compound of the body's shells, free faces, free edges and free vertices. A point must
// have been set before the run.
QOR_IMPLEMENT_CLASS(QORDistancePointBody, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// The body's cells without their volumes: the faces of its shells, its free edges and vertices
// all stay, only the solids are opened into their shells.
TopoDS_Shape BoundaryOf(const TopoDS_Shape& shape) {
  BRep_Builder builder;
  TopoDS_Compound boundary;
  builder.MakeCompound(boundary);
  for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next())
    builder.Add(boundary, it.Current());
  // The third argument skips faces that lie in a shell, as those came in with it; the next two
  // loops do the same for edges in faces and vertices in edges.
  for (TopExp_Explorer it(shape, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next())
    builder.Add(boundary, it.Current());
  for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next())
    builder.Add(boundary, it.Current());
  for (TopExp_Explorer it(shape, TopAbs_VERTEX, TopAbs_EDGE); it.More(); it.Next())
    builder.Add(boundary, it.Current());
  return boundary;
}

bool HasCells(const TopoDS_Shape& shape) {
  return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_VERTEX).More();
}

} // namespace

// The body must not be null, since the container is read from it; the creating function below
// checks that.
QORDistancePointBody::QORDistancePointBody(QORBody* body, QORTopData* data)
    : QOROperator(body->GetContainer(), nullptr, data), _body(body), _distance(kNaN),
      _closest(NaNPoint()) {}

QORDistancePointBody::~QORDistancePointBody() = default;

// An unknown mode is ignored and the earlier one stays.
void QORDistancePointBody::SetVolumeMode(int mode) {
  if (mode == QORDistanceToBoundary || mode == QORDistanceToMaterial)
    _volumeMode = mode;
}

void QORDistancePointBody::SetPoint(const QORMathPoint& point) {
  _point = point;
  _hasPoint = true;
}

void QORDistancePointBody::SetPoint(const QORPoint* point) {
  // A null pointer withdraws a point set before, so the next run answers invalid input.
  _hasPoint = point != nullptr;
  if (point)
    _point = point->GetPoint();
}

void QORDistancePointBody::ClearResults() {
  _distance = kNaN;
  _closest = NaNPoint();
}

int QORDistancePointBody::RunOperator() {
  const TopoDS_Shape shape = ShapeOf(_body);
  if (!_hasPoint || !IsFinite(_point) || !HasCells(shape))
    return QORRunInvalidInput;
  if (_volumeMode == QORDistanceToMaterial &&
      IsInsideSolid(shape, ToGp(_point), ResolutionOf(GetContainer()))) {
    _distance = 0.0;
    _closest = _point;
    return QORRunOk;
  }
  // With solids left whole, a point inside would measure zero; against the opened shells, a point
  // 2 below the nearest face gives 2.
  BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(ToGp(_point)).Shape(),
                                      BoundaryOf(shape));
  if (!distance.IsDone() || distance.NbSolution() < 1)
    return QORRunKernelFailure;
  _distance = distance.Value();
  _closest = FromGp(distance.PointOnShape2(1));
  return QORRunOk;
}

QORDistancePointBody* QORHRXCreateDistancePointBody(QORBody* body, QORTopData* data) {
  return body ? new QORDistancePointBody(body, data) : nullptr;
}
