// Base of the modeler's points, and the kernel's hold on a point's curve.
#include "QORPoint.h"

#include "QORCurve.h"
#include "QORCurveKernel.h"

// Gives a point its kernel, which holds counted references to a curve and a surface and gives them
// back when destroyed.
QOR_IMPLEMENT_CLASS(QORPoint, QORClassPlain, QORGeometry, QORNullLateType, "GeometricModeler")

QORPointKernel::~QORPointKernel() {
  SetCurve(nullptr);
  SetSurface(nullptr);
}

void QORPointKernel::SetCurve(QORCurve* curve) {
  // The new curve is referenced before the old one is released, so setting the same curve again
  // cannot drop its last reference.
  if (curve)
    curve->AddRef();
  QORCurve* old = _curve;
  _curve = curve;
  if (old)
    old->Release();
}

QORPoint::QORPoint() : _kernel(std::make_unique<QORPointKernel>()) {}
QORPoint::~QORPoint() = default;

QORPointKernel* QORKernelOf(const QORPoint* point) {
  return point ? point->_kernel.get() : nullptr;
}

void QORPoint::GetCoord(double& x, double& y, double& z) const {
  QORMathPoint point = GetPoint();
  x = point.GetX();
  y = point.GetY();
  z = point.GetZ();
}
