// Offset surface of the modeler.
#include "QOROffsetSurface.h"

#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_OffsetSurface.hxx>

using namespace QORSurfaceTools;

// Presents a Geom_OffsetSurface as the modeler's offset surface, built from a basis surface and a
// distance, and well formed only while the kernel holds that kind of surface.
QOR_IMPLEMENT_CLASS(QOROffsetSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QOROffsetSurfaceHRX, QORClassPlain, QOROffsetSurface, QORNullLateType,
                    "GeometricModeler")

QOROffsetSurface::QOROffsetSurface() = default;
QOROffsetSurface::~QOROffsetSurface() = default;

bool QOROffsetSurface::IsWellFormed() const {
  return QORSurface::IsWellFormed() &&
         !Handle(Geom_OffsetSurface)::DownCast(QORKernelOf(this)->surface).IsNull();
}

QOROffsetSurfaceHRX::QOROffsetSurfaceHRX() = default;
QOROffsetSurfaceHRX::~QOROffsetSurfaceHRX() = default;
int QOROffsetSurfaceHRX::GetKindCode() const { return QORKindOffsetSurface; }

QOROffsetSurface* QORGeoFactory::CreateOffsetSurface(QORSurface* basis, double distance) {
  Handle(Geom_Surface) surface = MakeOffsetSurface(basis, *this, distance);
  return MakeSurface<QOROffsetSurfaceHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // A point of the offset lies on the basis normal at the same (u, v), so the basis's parameter
    // map and limits hold for the offset too. The distance is kept in the kernel beside the
    // geometry.
    kernel.CopyMapAndLimits(*QORKernelOf(basis));
    kernel.distance = distance;
  });
}
