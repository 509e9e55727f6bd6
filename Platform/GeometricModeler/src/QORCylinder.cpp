// Circular cylinder of the modeler.
#include "QORCylinder.h"

#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_CylindricalSurface.hxx>

#include <algorithm>

using namespace QORSurfaceTools;

// Builds circular cylinders and answers for their radius, axis system and consistency. The factory
// checks and orders its input, makes the OpenCASCADE surface and stores scale and limits in the
// surface kernel. The queries downcast that kernel's surface each time, so they keep no copy of
// the geometry.
QOR_IMPLEMENT_CLASS(QORCylinder, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCylinderHRX, QORClassPlain, QORCylinder, QORNullLateType, "GeometricModeler")

namespace {
// Null when the kernel has no surface or one of another class; the callers test for it and answer
// NaN or false.
Handle(Geom_CylindricalSurface) CylinderOf(const QORCylinder* cylinder) {
  return Handle(Geom_CylindricalSurface)::DownCast(QORKernelOf(cylinder)->surface);
}
} // namespace

QORCylinder::QORCylinder() = default;
QORCylinder::~QORCylinder() = default;

double QORCylinder::GetRadius() const {
  Handle(Geom_CylindricalSurface) cylinder = CylinderOf(this);
  return cylinder.IsNull() ? kNaN : cylinder->Radius();
}

QORMathAxis QORCylinder::GetAxisSystem() const {
  Handle(Geom_CylindricalSurface) cylinder = CylinderOf(this);
  if (cylinder.IsNull())
    return QORMathAxis(NaNPoint(), NaNVector(), NaNVector(), NaNVector());
  return AxisOfFrame(cylinder->Position());
}

bool QORCylinder::IsWellFormed() const {
  Handle(Geom_CylindricalSurface) cylinder = CylinderOf(this);
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  // The scale is compared exactly, which holds because CreateCylinder gives the same radius to the
  // surface and to scaleU.
  return QORSurface::IsWellFormed() && !cylinder.IsNull() && !kernel->swapUV &&
         kernel->scaleU == cylinder->Radius() && kernel->scaleV == 1.0;
}

QORCylinderHRX::QORCylinderHRX() = default;
QORCylinderHRX::~QORCylinderHRX() = default;
int QORCylinderHRX::GetKindCode() const { return QORKindCylinder; }

// Angles and axial ends may come in either order; they are sorted before use. Null for any
// unusable input.
QORCylinder* QORGeoFactory::CreateCylinder(const QORMathAxis& axis, double radius,
                                           double axialStart, double axialEnd, double angleStart,
                                           double angleEnd) {
  gp_Ax3 frame;
  double angleLow, angleHigh;
  if (!IsUsableRadius(radius, *this) || !FrameOfAxis(axis, frame) ||
      !SortAngles(angleStart, angleEnd, angleLow, angleHigh) || !AllFinite({axialStart, axialEnd}))
    return nullptr;
  const double axialLow = ClampToModel(std::min(axialStart, axialEnd), GetModelSize());
  const double axialHigh = ClampToModel(std::max(axialStart, axialEnd), GetModelSize());
  // Tested after clamping, since two distinct ends beyond the model size can be clamped to the
  // same value and leave no height.
  if (!(axialHigh > axialLow))
    return nullptr;
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_CylindricalSurface(frame, radius);
  });
  return MakeSurface<QORCylinderHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // The surface's u is an angle in radians, so one radian spans radius units of length: with
    // radius 10, a quarter turn is about 15.7 long. Its v is already a length.
    kernel.scaleU = radius;
    kernel.uFirst = angleLow;
    kernel.uLast = angleHigh;
    kernel.vFirst = axialLow;
    kernel.vLast = axialHigh;
  });
}
