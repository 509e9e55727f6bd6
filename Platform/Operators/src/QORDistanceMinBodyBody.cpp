// Smallest distance between two bodies.
#include "QORDistanceMinBodyBody.h"

#include "QORBody.h"
#include "QOROperatorKernel.h"

#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using namespace QOROperatorKernel;

// Finds the smallest distance between two bodies with one closest point on each. RunOperator first
// asks the kernel for the distance between the two shapes; a positive answer gets a second test,
// whether a vertex of either body lies within the solid of the other, and that turns the distance
// into zero. Callers name the bodies by rank 1 and 2, which the arrays hold at index 0 and 1.
QOR_IMPLEMENT_CLASS(QORDistanceMinBodyBody, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

QORDistanceMinBodyBody::QORDistanceMinBodyBody(QORGeoFactory* container, QORTopData* data,
                                               QORBody* first, QORBody* second)
    : QOROperator(container, nullptr, data), _bodies{first, second},
      _distance(kNaN), _points{NaNPoint(), NaNPoint()} {}

QORDistanceMinBodyBody::~QORDistanceMinBodyBody() = default;

bool QORDistanceMinBodyBody::ReplaceBody(QORBody* body, int rank) {
  if (rank != 1 && rank != 2)
    return false;
  _bodies[rank - 1] = body;
  return true;
}

QORMathPoint QORDistanceMinBodyBody::GetPointOnBody(int rank) const {
  return rank == 1 || rank == 2 ? _points[rank - 1] : NaNPoint();
}

QORBody* QORDistanceMinBodyBody::GetBody(int rank) const {
  return rank == 1 || rank == 2 ? _bodies[rank - 1].Ptr() : nullptr;
}

void QORDistanceMinBodyBody::ClearResults() {
  _distance = kNaN;
  _points[0] = _points[1] = NaNPoint();
}

int QORDistanceMinBodyBody::RunOperator() {
  const TopoDS_Shape first = ShapeOf(_bodies[0]), second = ShapeOf(_bodies[1]);
  // A null shape, or one without a single vertex, ends the run before the kernel is asked.
  for (const TopoDS_Shape& shape : {first, second})
    if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_VERTEX).More())
      return QORRunInvalidInput;
  BRepExtrema_DistShapeShape distance(first, second);
  if (!distance.IsDone() || distance.NbSolution() < 1)
    return QORRunKernelFailure;
  _distance = distance.Value();
  // Several pairs may share the minimum; the first one is kept.
  _points[0] = FromGp(distance.PointOnShape1(1));
  _points[1] = FromGp(distance.PointOnShape2(1));
  if (_distance > 0.0) {
    // Apart boundaries may still be one inside the other's volume: then a vertex of the inner
    // body is inside, and the material meets.
    const double tolerance = ResolutionOf(GetContainer());
    // Either body may be the inner one, so both roles are tried.
    for (int rank = 0; rank < 2; ++rank) {
      const TopoDS_Shape& outer = rank == 0 ? first : second;
      const TopoDS_Shape& inner = rank == 0 ? second : first;
      for (TopExp_Explorer it(inner, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        if (IsInsideSolid(outer, p, tolerance)) {
          // The vertex lies in both bodies, so it is the closest point on each: a distance of 3
          // becomes 0 here.
          _distance = 0.0;
          _points[0] = _points[1] = FromGp(p);
          return QORRunOk;
        }
      }
    }
  }
  return QORRunOk;
}
