// Procedural offset surface of the modeler.
#include "QORProcOffsetSurface.h"

#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_OffsetSurface.hxx>

using namespace QORSurfaceTools;

// Represents a surface at a given distance from a basis surface, with the offset geometry in the
// kernel and the basis and distance stored beside it. The getters answer from the stored values
// while the kernel surface is an offset surface, and otherwise return null or NaN.
QOR_IMPLEMENT_CLASS(QORProcOffsetSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORProcOffsetSurfaceHRX, QORClassPlain, QORProcOffsetSurface, QORNullLateType,
                    "GeometricModeler")

namespace {
bool HasGeometry(const QORProcOffsetSurface* surface) {
  return !Handle(Geom_OffsetSurface)::DownCast(QORKernelOf(surface)->surface).IsNull();
}
} // namespace

QORProcOffsetSurface::QORProcOffsetSurface() = default;
QORProcOffsetSurface::~QORProcOffsetSurface() = default;

QORSurface* QORProcOffsetSurface::GetBasisSurface() const {
  return HasGeometry(this) ? QORKernelOf(this)->basis.Ptr() : nullptr;
}

double QORProcOffsetSurface::GetOffsetDistance() const {
  return HasGeometry(this) ? QORKernelOf(this)->distance : kNaN;
}

bool QORProcOffsetSurface::IsWellFormed() const {
  // The basis is checked apart from the geometry, as they are separate kernel fields.
  return QORSurface::IsWellFormed() && HasGeometry(this) && !QORKernelOf(this)->basis.IsNull();
}

QORProcOffsetSurfaceHRX::QORProcOffsetSurfaceHRX() = default;
QORProcOffsetSurfaceHRX::~QORProcOffsetSurfaceHRX() = default;
int QORProcOffsetSurfaceHRX::GetKindCode() const { return QORKindProcOffsetSurface; }

QORProcOffsetSurface* QORGeoFactory::CreateProcOffsetSurface(QORSurface* basis, double distance) {
  Handle(Geom_Surface) surface = MakeOffsetSurface(basis, *this, distance);
  return MakeSurface<QORProcOffsetSurfaceHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // A kernel offset surface has the same parameters as its basis, so the basis's map and limits
    // fit it unchanged. The basis must have a kernel here, as it is dereferenced without a test.
    kernel.CopyMapAndLimits(*QORKernelOf(basis));
    kernel.distance = distance;
    kernel.basis = basis;
  });
}
