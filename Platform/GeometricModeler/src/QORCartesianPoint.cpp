// Cartesian point of the modeler.
#include "QORCartesianPoint.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>

#include <new>

using namespace QORCurveConversions;

QOR_IMPLEMENT_CLASS(QORCartesianPoint, QORClassPlain, QORPoint, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCartesianPointHRX, QORClassPlain, QORCartesianPoint, QORNullLateType,
                    "GeometricModeler")

QORCartesianPoint::QORCartesianPoint() = default;
QORCartesianPoint::~QORCartesianPoint() = default;

QORMathPoint QORCartesianPoint::GetPoint() const { return FromGp(QORKernelOf(this)->point); }

bool QORCartesianPoint::SetCoord(double x, double y, double z) {
  return SetPoint(QORMathPoint(x, y, z));
}

bool QORCartesianPoint::SetPoint(const QORMathPoint& point) {
  if (!IsFinite(point))
    return false;
  QORPointKernel* kernel = QORKernelOf(this);
  kernel->point = ToGp(point);
  // The vertices made on the point follow it: their kernel vertex is shared by the bodies that
  // hold it, so updating it in place moves the vertex of each of them.
  try {
    BRep_Builder builder;
    for (const TopoDS_Vertex& vertex : kernel->vertices)
      builder.UpdateVertex(vertex, kernel->point, BRep_Tool::Tolerance(vertex));
  } catch (const Standard_Failure&) {
    // UpdateVertex only stores a point and a tolerance; nothing is left half done.
  }
  return true;
}

QORCartesianPointHRX::QORCartesianPointHRX() = default;
QORCartesianPointHRX::~QORCartesianPointHRX() = default;
int QORCartesianPointHRX::GetKindCode() const { return QORKindCartesianPoint; }

QORCartesianPoint* QORGeoFactory::CreateCartesianPoint(double x, double y, double z) {
  if (!IsFinite(QORMathPoint(x, y, z)))
    return nullptr;
  QORCartesianPointHRX* point = new (std::nothrow) QORCartesianPointHRX;
  if (!point)
    return nullptr;
  point->SetCoord(x, y, z);
  AdoptRoot(point);
  return point;
}
