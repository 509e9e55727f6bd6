// Sphere of the modeler.
#include "QORSphere.h"

#include "QORGeoFactory.h"
#include "QORMathConstants.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_SphericalSurface.hxx>

#include <algorithm>

using namespace QORSurfaceTools;

// Creates spheres limited in longitude and latitude and reads radius and axis system back from the
// kernel surface. The kernel works in angles, while the modeler's parameters are those angles
// times the radius, so the factory sets both scales to the radius and the well-formedness test
// holds them to it.
QOR_IMPLEMENT_CLASS(QORSphere, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORSphereHRX, QORClassPlain, QORSphere, QORNullLateType, "GeometricModeler")

namespace {
Handle(Geom_SphericalSurface) SphereOf(const QORSphere* sphere) {
  return Handle(Geom_SphericalSurface)::DownCast(QORKernelOf(sphere)->surface);
}
} // namespace

QORSphere::QORSphere() = default;
QORSphere::~QORSphere() = default;

double QORSphere::GetRadius() const {
  Handle(Geom_SphericalSurface) sphere = SphereOf(this);
  // NaN marks a sphere without a spherical kernel surface, so a caller can tell it from a real
  // radius.
  return sphere.IsNull() ? kNaN : sphere->Radius();
}

QORMathAxis QORSphere::GetAxisSystem() const {
  Handle(Geom_SphericalSurface) sphere = SphereOf(this);
  if (sphere.IsNull())
    return QORMathAxis(NaNPoint(), NaNVector(), NaNVector(), NaNVector());
  return AxisOfFrame(sphere->Position());
}

bool QORSphere::IsWellFormed() const {
  Handle(Geom_SphericalSurface) sphere = SphereOf(this);
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  return QORSurface::IsWellFormed() && !sphere.IsNull() && !kernel->swapUV &&
         kernel->scaleU == sphere->Radius() && kernel->scaleV == sphere->Radius();
}

QORSphereHRX::QORSphereHRX() = default;
QORSphereHRX::~QORSphereHRX() = default;
int QORSphereHRX::GetKindCode() const { return QORKindSphere; }

QORSphere* QORGeoFactory::CreateSphere(const QORMathAxis& axis, double radius, double meridianStart,
                                       double meridianEnd, double parallelStart,
                                       double parallelEnd) {
  gp_Ax3 frame;
  double longitudeLow, longitudeHigh;
  if (!IsUsableRadius(radius, *this) || !FrameOfAxis(axis, frame) ||
      !SortAngles(meridianStart, meridianEnd, longitudeLow, longitudeHigh) ||
      !AllFinite({parallelStart, parallelEnd}))
    return nullptr;
  // Latitudes beyond the poles are the poles.
  const double latitudeLow = std::max(std::min(parallelStart, parallelEnd), -QORPIBY2);
  const double latitudeHigh = std::min(std::max(parallelStart, parallelEnd), QORPIBY2);
  // Start and end may come in either order: -2 and 1 give -pi/2 to 1. Two values past the same
  // pole, such as 2 and 3, give a low of 2 above a high of pi/2 and are refused, as are equal
  // latitudes.
  if (!(latitudeHigh > latitudeLow))
    return nullptr;
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_SphericalSurface(frame, radius);
  });
  return MakeSurface<QORSphereHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // The modeler's parameter becomes a length: with radius 2, a kernel angle of pi/2 reads as pi.
    kernel.scaleU = radius;
    kernel.scaleV = radius;
    // The limits are written straight in kernel angles, so they must not be multiplied by the
    // radius.
    kernel.uFirst = longitudeLow;
    kernel.uLast = longitudeHigh;
    kernel.vFirst = latitudeLow;
    kernel.vLast = latitudeHigh;
  });
}
