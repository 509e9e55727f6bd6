// A vertex: a 0-D cell of a body.
#include "QORVertex.h"

#include "QORMathPoint.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

// Gives a vertex's position and tolerance, read from its kernel shape on each call. Both queries
// first ask IsAttached, then run under Guard, so a kernel exception becomes the failure answer.
QOR_IMPLEMENT_CLASS(QORVertex, QORClassPlain, QORCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXVertex, QORClassPlain, QORVertex, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

QORVertex::QORVertex() = default;
QORVertex::~QORVertex() = default;

int QORVertex::GetDimension() const { return 0; }

bool QORVertex::GetPoint(QORMathPoint& point) const {
  if (!IsAttached())
    return false;
  return Guard(false, [&] {
    // The caller's point is written only after the kernel has answered, so a failure leaves it
    // alone.
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(QORKernelOf(this)->shape));
    point.SetCoord(p.X(), p.Y(), p.Z());
    return true;
  });
}

// Zero stands for both a detached vertex and a kernel failure.
double QORVertex::GetTolerance() const {
  if (!IsAttached())
    return 0.0;
  return Guard(0.0, [&] { return BRep_Tool::Tolerance(TopoDS::Vertex(QORKernelOf(this)->shape)); });
}

QORCXVertex::QORCXVertex() = default;
QORCXVertex::~QORCXVertex() = default;

int QORCXVertex::GetKindCode() const { return QORKindVertex; }
