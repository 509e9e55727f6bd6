// Point of the modeler defined by a surface and a parameter, and the kernel's hold on the
// surface.
#include "QORPointOnSurface.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"
#include "QORSurface.h"

#include <new>

using namespace QORCurveConversions;

// Defines a point by a surface and a (u, v) pair held in the kernel, and supplies the kernel's
// counted hold on that surface. GetPoint evaluates the surface on each call, so the point follows
// the surface when it changes. CreatePointOnSurface fills the kernel first and then passes the
// point to the container.
QOR_IMPLEMENT_CLASS(QORPointOnSurface, QORClassPlain, QORPoint, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPointOnSurfaceHRX, QORClassPlain, QORPointOnSurface, QORNullLateType,
                    "GeometricModeler")

void QORPointKernel::SetSurface(QORSurface* surface) {
  // Same order as SetCurve: add, swap, release. Null is accepted and just drops the hold, which is
  // how the kernel's destructor uses it.
  if (surface)
    surface->AddRef();
  QORSurface* old = _surface;
  _surface = surface;
  if (old)
    old->Release();
}

QORPointOnSurface::QORPointOnSurface() = default;
QORPointOnSurface::~QORPointOnSurface() = default;

QORSurface* QORPointOnSurface::GetSurface() const { return QORKernelOf(this)->GetSurface(); }

QORSurParam QORPointOnSurface::GetSurParam() const {
  const QORPointKernel* kernel = QORKernelOf(this);
  // The stored u and v mean something only together with a surface, so without one the pair is
  // reported as NaN.
  return kernel->GetSurface() ? QORSurParam(kernel->u, kernel->v) : NaNSurParam();
}

QORMathPoint QORPointOnSurface::GetPoint() const {
  const QORPointKernel* kernel = QORKernelOf(this);
  const QORSurface* surface = kernel->GetSurface();
  return surface ? surface->EvalPoint(QORSurParam(kernel->u, kernel->v)) : NaNPoint();
}

void QORPointOnSurface::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  if (QORSurface* surface = GetSurface())
    used.push_back(surface);
}

QORPointOnSurfaceHRX::QORPointOnSurfaceHRX() = default;
QORPointOnSurfaceHRX::~QORPointOnSurfaceHRX() = default;
int QORPointOnSurfaceHRX::GetKindCode() const { return QORKindPointOnSurface; }

QORPointOnSurface* QORGeoFactory::CreatePointOnSurface(QORSurface* surface,
                                                       const QORSurParam& param) {
  // The surface meets the same conditions as the support of a p-curve: not null, in this container
  // and with kernel geometry.
  if (!QORPCurveSupport::IsUsableSupport(surface, this) || !IsFinite(param))
    return nullptr;
  QORPointOnSurfaceHRX* point = new (std::nothrow) QORPointOnSurfaceHRX;
  if (!point)
    return nullptr;
  QORPointKernel* kernel = QORKernelOf(point);
  // The reference taken here keeps the surface alive as long as the kernel holds it.
  kernel->SetSurface(surface);
  kernel->u = param.GetParamU();
  kernel->v = param.GetParamV();
  AdoptRoot(point);
  return point;
}
