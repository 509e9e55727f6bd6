// Cartesian point of the modeler.
#include "QORCartesianPoint.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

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
  QORKernelOf(this)->point = ToGp(point);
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
