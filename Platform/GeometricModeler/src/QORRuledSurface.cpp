// Ruled surface of the modeler.
#include "QORRuledSurface.h"

#include "QORCurve.h"
#include "QORGenericRuledSurface.h"
#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_BSplineSurface.hxx>

using namespace QORSurfaceTools;

// Builds ruled surfaces from two curves and reads back the curves and limits they were built from.
// Both factory methods go through MakeRuled, which turns the curves into kernel pieces, makes the
// surface between them and records curves and limits in the surface's kernel. The getters and the
// well-formedness test then read that record, but only while the kernel surface is a B-spline.
QOR_IMPLEMENT_CLASS(QORRuledSurface, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORRuledSurfaceHRX, QORClassPlain, QORRuledSurface, QORNullLateType,
                    "GeometricModeler")

namespace {
// The downcast gives a null handle for a null surface and for another kind of surface alike, so
// both count as no geometry. The argument itself must not be null.
bool HasGeometry(const QORRuledSurface* surface) {
  return !Handle(Geom_BSplineSurface)::DownCast(QORKernelOf(surface)->surface).IsNull();
}
} // namespace

QORRuledSurface::QORRuledSurface() = default;
QORRuledSurface::~QORRuledSurface() = default;

QORCurve* QORRuledSurface::GetFirstCurve() const {
  return HasGeometry(this) ? QORKernelOf(this)->curve1.Ptr() : nullptr;
}

QORCurve* QORRuledSurface::GetSecondCurve() const {
  return HasGeometry(this) ? QORKernelOf(this)->curve2.Ptr() : nullptr;
}

QORCrvLimits QORRuledSurface::GetFirstCurveLimits() const {
  return HasGeometry(this) ? QORKernelOf(this)->curveLimits1 : QORCrvLimits();
}

QORCrvLimits QORRuledSurface::GetSecondCurveLimits() const {
  return HasGeometry(this) ? QORKernelOf(this)->curveLimits2 : QORCrvLimits();
}

bool QORRuledSurface::IsWellFormed() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  // The base test runs first and covers finite values, positive scales and increasing limits. What
  // is added here is that u and v are not exchanged and that both curves are set with limits that
  // are not empty.
  return QORSurface::IsWellFormed() && HasGeometry(this) && !kernel->swapUV &&
         !kernel->curve1.IsNull() && !kernel->curve2.IsNull() && !kernel->curveLimits1.IsEmpty() &&
         !kernel->curveLimits2.IsEmpty();
}

QORRuledSurfaceHRX::QORRuledSurfaceHRX() = default;
QORRuledSurfaceHRX::~QORRuledSurfaceHRX() = default;
int QORRuledSurfaceHRX::GetKindCode() const { return QORKindRuledSurface; }

namespace {
template <class Leaf>
Leaf* MakeRuled(QORGeoFactory& container, QORCurve* first, const QORCrvLimits* firstLimits,
                QORCurve* second, const QORCrvLimits* secondLimits) {
  QORKernelPiece piece1, piece2;
  // Both pieces must be obtained before the curves are dereferenced for their limits below.
  if (!KernelPieceOf(first, container, firstLimits, piece1) ||
      !KernelPieceOf(second, container, secondLimits, piece2))
    return nullptr;
  const QORCrvLimits limits1 = firstLimits ? *firstLimits : first->GetLimits();
  const QORCrvLimits limits2 = secondLimits ? *secondLimits : second->GetLimits();
  Handle(Geom_Surface) surface = MakeRuledSurface(piece1, piece2, container.GetResolution());
  return MakeSurface<Leaf>(container, surface, [&](QORSurfaceKernel& kernel) {
    // Set in the modeler's parameters and converted by the map the kernel holds at this moment.
    kernel.SetLimits(0.0, 0.0, 1.0, 1.0);
    kernel.curve1 = first;
    kernel.curve2 = second;
    // The surface keeps its own copy, so later changes to the curve's limits do not reach it.
    kernel.curveLimits1 = QORCrvLimits(limits1.GetStart(), limits1.GetEnd());
    kernel.curveLimits2 = QORCrvLimits(limits2.GetStart(), limits2.GetEnd());
  });
}
} // namespace

QORRuledSurface* QORGeoFactory::CreateRuledSurface(QORCurve* first, QORCurve* second) {
  // Null limits make MakeRuled take the limits each curve has at this moment.
  return MakeRuled<QORRuledSurfaceHRX>(*this, first, nullptr, second, nullptr);
}

QORGenericRuledSurface* QORGeoFactory::CreateGenericRuledSurface(QORCurve* first,
                                                                 const QORCrvLimits& firstLimits,
                                                                 QORCurve* second,
                                                                 const QORCrvLimits& secondLimits) {
  return MakeRuled<QORGenericRuledSurfaceHRX>(*this, first, &firstLimits, second, &secondLimits);
}
