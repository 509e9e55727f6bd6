// Point of the modeler defined by a curve and a parameter.
#include "QORPointOnCurve.h"

#include "QORCurve.h"
#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <cmath>
#include <new>

using namespace QORCurveConversions;

// Defines a point by a curve and a parameter held in the kernel. No coordinates are stored:
// GetPoint evaluates the curve on each call, so the point follows the curve when it changes.
// Without a curve the parameter is empty and the coordinates are NaN.
QOR_IMPLEMENT_CLASS(QORPointOnCurve, QORClassPlain, QORPoint, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPointOnCurveHRX, QORClassPlain, QORPointOnCurve, QORNullLateType,
                    "GeometricModeler")

QORPointOnCurve::QORPointOnCurve() = default;
QORPointOnCurve::~QORPointOnCurve() = default;

QORCurve* QORPointOnCurve::GetCurve() const { return QORKernelOf(this)->GetCurve(); }

QORCrvParam QORPointOnCurve::GetParam() const {
  return GetCurve() ? QORCrvParam(QORKernelOf(this)->parameter) : QORCrvParam();
}

QORMathPoint QORPointOnCurve::GetPoint() const {
  const QORPointKernel* kernel = QORKernelOf(this);
  return kernel->GetCurve() ? kernel->GetCurve()->EvalPoint(kernel->parameter) : NaNPoint();
}

void QORPointOnCurve::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  // Appends the curve the point depends on and leaves earlier entries in the list.
  if (QORCurve* curve = GetCurve())
    used.push_back(curve);
}

QORPointOnCurveHRX::QORPointOnCurveHRX() = default;
QORPointOnCurveHRX::~QORPointOnCurveHRX() = default;
int QORPointOnCurveHRX::GetKindCode() const { return QORKindPointOnCurve; }

QORPointOnCurve* QORGeoFactory::CreatePointOnCurve(QORCurve* curve, double t) {
  // The curve must belong to this container. The parameter has to be finite but is not compared
  // with the curve's limits.
  if (!curve || curve->GetContainer() != this || !std::isfinite(t))
    return nullptr;
  QORPointOnCurveHRX* point = new (std::nothrow) QORPointOnCurveHRX;
  if (!point)
    return nullptr;
  QORPointKernel* kernel = QORKernelOf(point);
  // SetCurve takes the point's own reference, and the kernel is filled before AdoptRoot so that
  // the container receives a complete point.
  kernel->SetCurve(curve);
  kernel->parameter = t;
  AdoptRoot(point);
  return point;
}

QORPointOnCurve* QORGeoFactory::CreatePointOnCurve(QORCurve* curve, const QORCrvParam& t) {
  // An empty parameter is refused before its value is read.
  return t.IsEmpty() ? nullptr : CreatePointOnCurve(curve, t.GetParam());
}
