// Base of the modeler's p-curves, and the kernel's hold on a p-curve's support.
#include "QORPCurve.h"

#include "QORCircle.h"
#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QORPCurveSupport.h"
#include "QORPLine.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORTabulatedCylinder.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>

using namespace QORCurveConversions;

// Evaluates curves drawn in the (u, v) of a support surface, by running the kernel's 2D curve
// first and the support second. The 2D curve lives in the modeler's parameters, which may differ
// from the kernel surface's by a swap, scale and offset; work done directly on the kernel surface
// must therefore go through the trace functions. The kernel holds a counted reference on the
// support. The file also finishes new p-curves for the factory and builds their equivalent curves
// in space.
QOR_IMPLEMENT_CLASS(QORPCurve, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")

namespace {
// Relative accuracy asked of the arc-length integration.
constexpr double kLengthAccuracy = 1e-9;

// The comparison is exact on purpose: a map that is only nearly the identity still has to be
// applied.
bool IsIdentityMap(const QORSurfaceKernel& surface) {
  return surface.scaleU == 1.0 && surface.scaleV == 1.0 && surface.offsetU == 0.0 &&
         surface.offsetV == 0.0 && !surface.swapUV;
}

// Samples per side of the grid on which a new support must give the old one's points.
constexpr int kSupportSamples = 4;
// Relative difference below which two values of a parameter map are the same (a clone copies
// them exactly; this only absorbs a round-trip through a file).
constexpr double kMapAccuracy = 1e-12;

// The tolerance is relative for large values and absolute below 1: 0 and 1e-13 are the same, and
// at 1e6 a difference of 1e-7 is within the allowed 1e-6. NaN is never the same as anything.
bool SameValue(double a, double b) {
  return std::fabs(a - b) <= kMapAccuracy * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Whether surface has the kind, the parameter map and the points of support: then a 2D curve in
// support's modeler (u, v) draws the same 3D curve on it.
bool IsSameParametrisation(const QORSurface& support, const QORSurface& surface,
                           double resolution) {
  const QORSurfaceKernel* a = QORKernelOf(&support);
  const QORSurfaceKernel* b = QORKernelOf(&surface);
  // The exact tests come before the sampling. typeid compares the dynamic types, so a surface of a
  // derived class does not match one of its base.
  if (!a || !b || a->surface.IsNull() || b->surface.IsNull() ||
      typeid(support) != typeid(surface) || a->surface->DynamicType() != b->surface->DynamicType())
    return false;
  if (!SameValue(a->scaleU, b->scaleU) || !SameValue(a->scaleV, b->scaleV) ||
      !SameValue(a->offsetU, b->offsetU) || !SameValue(a->offsetV, b->offsetV) ||
      a->swapUV != b->swapUV)
    return false;
  // Both loops include their end, giving 5 by 5 points: a u range of 0 to 8 is sampled at 0, 2, 4,
  // 6 and 8. The range is that of the old support.
  for (int i = 0; i <= kSupportSamples; ++i)
    for (int j = 0; j <= kSupportSamples; ++j) {
      const double u = a->uFirst + (a->uLast - a->uFirst) * i / kSupportSamples;
      const double v = a->vFirst + (a->vLast - a->vFirst) * j / kSupportSamples;
      // Written as a negated comparison so that a NaN distance also counts as a mismatch.
      if (!(a->surface->Value(u, v).Distance(b->surface->Value(u, v)) <= resolution))
        return false;
    }
  return true;
}

// The trace of the p-curve between two of its parameters (low < high) in the support kernel's
// (u, v), or null, also when the kernel fails.
Handle(Geom2d_Curve) TraceBetween(const QORPCurveKernel& kernel, double low, double high) {
  return Guard(Handle(Geom2d_Curve)(), [&] { return QORKernelTraceBetween(kernel, low, high); });
}
} // namespace

// Gives back the reference held on the support.
QORPCurveKernel::~QORPCurveKernel() { SetSupport(nullptr); }

// The new support is referenced before the old one is released, so setting the same surface again
// cannot drop its last reference. The member is switched before the release, so it never points at
// a surface already given up.
void QORPCurveKernel::SetSupport(QORSurface* support) {
  if (support)
    support->AddRef();
  QORSurface* old = _support;
  _support = support;
  if (old)
    old->Release();
}

QORPCurveKernel* QORKernelOf(const QORPCurve* curve) {
  // The inner cast to QORCurve selects the base overload; without it this function would call
  // itself. The outer cast holds because the QORPCurve constructor always installs a
  // QORPCurveKernel.
  return static_cast<QORPCurveKernel*>(QORKernelOf(static_cast<const QORCurve*>(curve)));
}

Handle(Geom2d_Curve) QORKernelTraceBetween(const QORPCurveKernel& kernel, double low, double high) {
  const QORSurfaceKernel* surface = QORKernelOf(kernel.GetSupport());
  // The negated comparison refuses equal, reversed and NaN parameters, none of which bound a
  // piece.
  if (kernel.curve2d.IsNull() || !surface || surface->surface.IsNull() || !(low < high))
    return Handle(Geom2d_Curve)();
  Handle(Geom2d_TrimmedCurve) trimmed =
      new Geom2d_TrimmedCurve(kernel.curve2d, kernel.ToKernel(low), kernel.ToKernel(high));
  // Without a map to apply, the trimmed curve keeps its kind and its parameter.
  if (IsIdentityMap(*surface))
    return trimmed;
  // An affine map of the poles is exact on a (rational) B-spline.
  Handle(Geom2d_BSplineCurve) bspline = Geom2dConvert::CurveToBSplineCurve(trimmed);
  const gp_GTrsf2d map = surface->ModelerToKernel();
  for (int i = 1; i <= bspline->NbPoles(); ++i) {
    gp_XY pole = bspline->Pole(i).XY();
    // Only the poles move; the weights stay as they are under an affine map. The points are exact,
    // but a circle turned into a B-spline is no longer parametrised by its angle, so parameters
    // inside the piece need not match those of the p-curve.
    map.Transforms(pole);
    bspline->SetPole(i, gp_Pnt2d(pole));
  }
  return bspline;
}

Handle(Geom2d_Curve) QORKernelTraceOf(const QORPCurve* curve) {
  const QORPCurveKernel* kernel = QORKernelOf(curve);
  if (!kernel || kernel->limits.IsEmpty())
    return Handle(Geom2d_Curve)();
  // The trace runs from low to high even when the limits run backwards; a caller that needs the
  // direction must take it from the limits.
  return TraceBetween(*kernel, kernel->limits.GetLowParam(), kernel->limits.GetHighParam());
}

// The base class receives the derived kernel here, which is what the cast in QORKernelOf depends
// on.
QORPCurve::QORPCurve() : QORCurve(std::make_unique<QORPCurveKernel>()) {}
QORPCurve::~QORPCurve() = default;

QORSurface* QORPCurve::GetSupport() const { return QORKernelOf(this)->GetSupport(); }

// Exchanges the support only for an equivalent surface of the same container. The kernel is
// changed after the last check, so a refusal leaves the old support in place. A p-curve with no
// support cannot be given one this way.
bool QORPCurve::SetSupport(QORSurface* surface) {
  QORPCurveKernel* kernel = QORKernelOf(this);
  QORSurface* support = kernel->GetSupport();
  if (!surface || !support)
    return false;
  if (surface == support)
    return true;
  if (surface->GetContainer() != support->GetContainer())
    return false;
  const double resolution = support->GetContainer() ? support->GetContainer()->GetResolution()
                                                    : QORGetDefaultTolerance().GetResolution();
  // The comparison evaluates both surfaces, so a kernel failure during it counts as not
  // equivalent.
  if (!Guard(false, [&] { return IsSameParametrisation(*support, *surface, resolution); }))
    return false;
  kernel->SetSupport(surface);
  return true;
}

QORSurParam QORPCurve::EvalSurParam(double t) const {
  const QORPCurveKernel* kernel = QORKernelOf(this);
  // t must be finite before it reaches the kernel; the result is in the modeler's (u, v), not yet
  // mapped to the kernel surface's.
  if (kernel->curve2d.IsNull() || !std::isfinite(t))
    return NaNSurParam();
  return Guard(NaNSurParam(),
               [&] { return SurParamFromGp(kernel->curve2d->Value(kernel->ToKernel(t))); });
}

QORSurParam QORPCurve::GetStartSurParam() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? NaNSurParam() : EvalSurParam(limits.GetStart());
}

QORSurParam QORPCurve::GetEndSurParam() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? NaNSurParam() : EvalSurParam(limits.GetEnd());
}

// Low and high follow the size of the parameter, start and end the direction of travel: with
// limits from 5 to 2, the start is at 5 and the low point at 2.
QORSurParam QORPCurve::GetLowSurParam() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? NaNSurParam() : EvalSurParam(limits.GetLowParam());
}

QORSurParam QORPCurve::GetHighSurParam() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? NaNSurParam() : EvalSurParam(limits.GetHighParam());
}

QORSurLimits QORPCurve::GetUVBox() const { return GetUVBox(QORKernelOf(this)->limits); }

QORSurLimits QORPCurve::GetUVBox(const QORCrvLimits& limits) const {
  const QORPCurveKernel* kernel = QORKernelOf(this);
  if (kernel->curve2d.IsNull() || limits.IsEmpty() || !std::isfinite(limits.GetStart()) ||
      !std::isfinite(limits.GetEnd()))
    return QORSurLimits();
  return Guard(QORSurLimits(), [&] {
    Bnd_Box2d box;
    // The kernel wants increasing parameters, hence low and high rather than start and end. The
    // box bounds the curve itself, not its poles.
    BndLib_Add2dCurve::AddOptimal(kernel->curve2d, kernel->ToKernel(limits.GetLowParam()),
                                  kernel->ToKernel(limits.GetHighParam()), 0.0, box);
    // Reading the bounds of a void box would raise an exception.
    if (box.IsVoid())
      return QORSurLimits();
    double uMin = 0, vMin = 0, uMax = 0, vMax = 0;
    box.Get(uMin, vMin, uMax, vMax);
    return QORSurLimits(uMin, vMin, uMax, vMax);
  });
}

QORCrvLimits QORPCurve::GetMaxLimits() const {
  const QORPCurveKernel* kernel = QORKernelOf(this);
  const Handle(Geom2d_Curve)& curve = kernel->curve2d;
  if (curve.IsNull())
    return QORCrvLimits();
  const double modelSize = ModelSizeOf(this);
  double bound = modelSize;
  if (Handle(Geom2d_Hyperbola) hyperbola = Handle(Geom2d_Hyperbola)::DownCast(curve)) {
    // Beyond this |t| the point (a cosh t, b sinh t) leaves the model's region.
    const double radius = std::fmax(hyperbola->MajorRadius(), hyperbola->MinorRadius());
    // With a model size of 1000 and a larger radius of 10, the bound is asinh(100), about 5.3,
    // where 10 sinh t reaches 1000.
    bound = radius > 0 ? std::asinh(modelSize / radius) : 0.0;
  }
  const double first = curve->FirstParameter(), last = curve->LastParameter();
  // Only infinite ends are replaced by the bound, which is used as it stands; finite ends are
  // converted from the kernel's parameter.
  const double low = Precision::IsInfinite(first) ? -bound : kernel->FromKernel(first);
  const double high = Precision::IsInfinite(last) ? bound : kernel->FromKernel(last);
  return QORCrvLimits(low, high);
}

bool QORPCurve::IsPeriodic() const {
  const Handle(Geom2d_Curve)& curve = QORKernelOf(this)->curve2d;
  return !curve.IsNull() && Guard(false, [&] { return curve->IsPeriodic() == Standard_True; });
}

double QORPCurve::GetPeriod() const {
  // Asking a curve that is not periodic for its period raises an exception in the kernel, so zero
  // is returned first.
  if (!IsPeriodic())
    return 0.0;
  return Guard(0.0, [&] { return QORKernelOf(this)->curve2d->Period(); });
}

QORMathPoint QORPCurve::EvalPoint(double t) const {
  const QORSurface* support = GetSupport();
  QORSurParam uv = EvalSurParam(t);
  if (!support || !IsFinite(uv))
    return NaNPoint();
  return support->EvalPoint(uv);
}

QORMathVector QORPCurve::EvalFirstDeriv(double t) const {
  const QORPCurveKernel* kernel = QORKernelOf(this);
  const QORSurface* support = GetSupport();
  if (!support || kernel->curve2d.IsNull() || !std::isfinite(t))
    return NaNVector();
  gp_Pnt2d uv;
  gp_Vec2d duv;
  // Guard returns true only after D1 has run to its end, so uv and duv are not read after a
  // failure.
  if (!Guard(false, [&] {
        kernel->curve2d->D1(kernel->ToKernel(t), uv, duv);
        return true;
      }))
    return NaNVector();
  QORMathVector du, dv;
  if (!support->EvalFirstDerivs(SurParamFromGp(uv), du, dv))
    return NaNVector();
  // This is the chain rule: with du = (2, 0, 0), dv = (0, 3, 0) and a 2D derivative of (1, 1), the
  // result is (2, 3, 0).
  return du * duv.X() + dv * duv.Y();
}

double QORPCurve::ComputeLength(const QORCrvLimits& limits) const {
  const QORPCurveKernel* kernel = QORKernelOf(this);
  const QORSurfaceKernel* surface = QORKernelOf(GetSupport());
  if (limits.IsEmpty() || !std::isfinite(limits.GetStart()) || !std::isfinite(limits.GetEnd()) ||
      kernel->curve2d.IsNull() || !surface || surface->surface.IsNull())
    return kNaN;
  // Equal ends must be settled here, because TraceBetween gives null for them and the length would
  // become NaN instead of zero.
  if (limits.GetLowParam() == limits.GetHighParam())
    return 0.0;
  Handle(Geom2d_Curve) trace = TraceBetween(*kernel, limits.GetLowParam(), limits.GetHighParam());
  if (trace.IsNull())
    return kNaN;
  return Guard(kNaN, [&] {
    // The adaptor works on the raw kernel surface, so it needs the mapped trace rather than
    // curve2d. The integration uses the trace's own parameter range.
    Adaptor3d_CurveOnSurface onSurface(new Geom2dAdaptor_Curve(trace),
                                       new GeomAdaptor_Surface(surface->surface));
    return GCPnts_AbscissaPoint::Length(onSurface, trace->FirstParameter(), trace->LastParameter(),
                                        kLengthAccuracy);
  });
}

bool QORPCurve::IsPCurve() const { return true; }

void QORPCurve::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  if (QORSurface* support = GetSupport())
    used.push_back(support);
}

namespace QORPCurveSupport {

// The support must have geometry and belong to the factory that makes the p-curve.
bool IsUsableSupport(const QORSurface* surface, const QORGeoFactory* container) {
  const QORSurfaceKernel* kernel = QORKernelOf(surface);
  return kernel && surface->GetContainer() == container && !kernel->surface.IsNull();
}

// Takes over pcurve: without a 2D curve the object is released here, otherwise the container
// adopts it. The kernel is filled before adoption. Limits and support are stored unchecked, so
// callers must have tested them.
QORPCurve* Finish(QORGeoFactory& container, QORPCurve* pcurve, const Handle(Geom2d_Curve) & curve2d,
                  double parameterShift, const QORCrvLimits& limits, QORSurface* support) {
  if (!pcurve)
    return nullptr;
  if (curve2d.IsNull()) {
    pcurve->Release();
    return nullptr;
  }
  QORPCurveKernel* kernel = QORKernelOf(pcurve);
  kernel->curve2d = curve2d;
  kernel->parameterShift = parameterShift;
  kernel->limits = limits;
  kernel->SetSupport(support);
  container.AdoptRoot(pcurve);
  return pcurve;
}

} // namespace QORPCurveSupport

// ---------------------------------------------------------------------------------------------
// The p-curve's own curve in space.

namespace {

// A curve of the curve family on a filled kernel, adopted by container.
template <class Leaf>
QORCurve* AdoptSpaceCurve(QORGeoFactory& container, const Handle(Geom_Curve) & curve, double shift,
                          const QORCrvLimits& limits) {
  Leaf* made = new (std::nothrow) Leaf;
  if (!made)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(made);
  kernel->curve = curve;
  kernel->parameterShift = shift;
  kernel->limits = limits;
  container.AdoptRoot(made);
  return made;
}

// The image on a plane whose (u, v) are its kernel's: the 2D curve of each exact kind carried
// into space keeps its parameter, hence the p-curve's shift and limits.
QORCurve* OnPlane(const QORPCurveKernel& kernel, const Handle(Geom_Plane) & plane,
                  QORGeoFactory& container) {
  const gp_Pln frame = plane->Pln();
  const Handle(Geom2d_Curve)& curve2d = kernel.curve2d;
  const double shift = kernel.parameterShift;
  // The class made must match the kind of 2D curve, because getters such as those of the NURBS
  // curve downcast the kernel curve to the kind they expect.
  if (Handle(Geom2d_Line)::DownCast(curve2d))
    return AdoptSpaceCurve<QORLineHRX>(container, GeomAPI::To3d(curve2d, frame), shift,
                                       kernel.limits);
  if (Handle(Geom2d_Circle)::DownCast(curve2d))
    return AdoptSpaceCurve<QORCircleHRX>(container, GeomAPI::To3d(curve2d, frame), shift,
                                         kernel.limits);
  if (Handle(Geom2d_Ellipse)::DownCast(curve2d))
    return AdoptSpaceCurve<QOREllipseHRX>(container, GeomAPI::To3d(curve2d, frame), shift,
                                          kernel.limits);
  if (Handle(Geom2d_BSplineCurve)::DownCast(curve2d))
    return AdoptSpaceCurve<QORNurbsCurveHRX>(container, GeomAPI::To3d(curve2d, frame), shift,
                                             kernel.limits);
  // Other kinds get no space curve, as the caller returns this result without trying another way.
  return nullptr;
}

// A copy of curve in container with the same kernel state (a p-curve keeps its support, an
// edge curve its components); null for a kind without a copy.
QORCurve* CopyOf(const QORCurve& source, QORGeoFactory& container) {
  QORIHRXObject* fresh = QORNewCurveOfKind(source.GetKindCode());
  QORCurve* copy = dynamic_cast<QORCurve*>(fresh);
  // The cast gives null both for a missing object and for one that is not a curve; only the latter
  // has to be released.
  if (!copy) {
    if (fresh)
      fresh->Release();
    return nullptr;
  }
  const QORCurveKernel* from = QORKernelOf(&source);
  QORCurveKernel* to = QORKernelOf(copy);
  // Geometry is duplicated, so changing the copy's curve leaves the source alone.
  if (!from->curve.IsNull())
    to->curve = Handle(Geom_Curve)::DownCast(from->curve->Copy());
  to->parameterShift = from->parameterShift;
  to->limits = from->limits;
  to->throughPoints = from->throughPoints;
  if (const auto* pcurve = dynamic_cast<const QORPCurve*>(&source)) {
    const QORPCurveKernel* pfrom = QORKernelOf(pcurve);
    // The cast relies on the copy having been made from the source's own kind code.
    QORPCurveKernel* pto = QORKernelOf(static_cast<QORPCurve*>(copy));
    if (!pfrom->curve2d.IsNull())
      pto->curve2d = Handle(Geom2d_Curve)::DownCast(pfrom->curve2d->Copy());
    pto->throughPoints2d = pfrom->throughPoints2d;
    // SetSupport adds a reference, so source and copy each hold the shared support on their own.
    pto->SetSupport(pfrom->GetSupport());
  }
  if (const auto* edge = dynamic_cast<const QOREdgeCurve*>(&source))
    QORKernelOf(static_cast<QOREdgeCurve*>(copy))
        ->SetComponents(QORKernelOf(edge)->GetComponents());
  container.AdoptRoot(copy);
  return copy;
}

} // namespace

QORCurve* QORPCurve::CreateSpaceCurve(QORGeoFactory* container) const {
  const QORPCurveKernel* kernel = QORKernelOf(this);
  QORSurface* support = kernel ? kernel->GetSupport() : nullptr;
  const QORSurfaceKernel* surface = support ? QORKernelOf(support) : nullptr;
  if (!container || !surface || surface->surface.IsNull() || kernel->curve2d.IsNull() ||
      kernel->limits.IsEmpty())
    return nullptr;
  const double resolution = container->GetResolution();
  QORCurve* made = Guard<QORCurve*>(nullptr, [&]() -> QORCurve* {
    // On a plane with the identity map, each exact kind of 2D curve has a direct image. Otherwise
    // only a p-line along one of the parameter directions is handled.
    if (auto plane = Handle(Geom_Plane)::DownCast(surface->surface))
      if (IsIdentityMap(*surface))
        return OnPlane(*kernel, plane, *container);

    const auto* pline = dynamic_cast<const QORPLine*>(this);
    if (!pline)
      return nullptr;
    const QORSurParam start = GetStartSurParam(), end = GetEndSurParam();
    const double du = end.GetParamU() - start.GetParamU(), dv = end.GetParamV() - start.GetParamV();
    const double angular = container->GetTolerance()->GetAngularTolerance();
    const double span = std::hypot(du, dv);
    // Refuses a line whose ends coincide in (u, v), and also NaN ends.
    if (!(span > 0.0))
      return nullptr;
    // The ratio of the smaller difference to the span is the sine of the line's angle to the axis.
    // With a tolerance of 0.001, du = 10 and dv = 0.005 pass as constant v, since 0.005 is below
    // 0.01.
    const bool alongU = std::fabs(dv) <= angular * span; // v constant
    const bool alongV = std::fabs(du) <= angular * span; // u constant
    if (!alongU && !alongV)
      return nullptr;

    // The directrix of a tabulated cylinder is its parameter line at v = 0, u its own parameter.
    if (alongU && std::fabs(start.GetParamV()) <= resolution)
      if (const auto* tabulated = dynamic_cast<const QORTabulatedCylinder*>(support))
        if (const QORCurve* directrix = tabulated->GetDirectrix()) {
          QORCurve* copy = CopyOf(*directrix, *container);
          // CopyOf has already had the container adopt the copy, so a failure must remove it from
          // there. Using the start and end u as limits keeps the p-line's direction.
          if (copy && !copy->SetLimits(QORCrvLimits(start.GetParamU(), end.GetParamU()))) {
            container->Remove(copy);
            return nullptr;
          }
          return copy;
        }

    // A line that runs along u has v constant, and the start point fixes which parameter line is
    // taken.
    QORCurve* iso = support->CreateIsoParametricCurve(alongU ? QORIsoConstantV : QORIsoConstantU,
                                                      start, container);
    if (!iso)
      return nullptr;
    // The parameter line runs over the surface's limits along its free direction, its own
    // parameter an affine image of the surface's there.
    const QORSurLimits box = support->GetLimits();
    const double low = alongU ? box.GetLowU() : box.GetLowV();
    const double high = alongU ? box.GetHighU() : box.GetHighV();
    const QORCrvLimits full = iso->GetLimits();
    // Maps linearly from the surface's range to the curve's: with low = 0, high = 10 and curve
    // limits from 0 to 1, s = 2.5 gives 0.25.
    auto onIso = [&](double s) {
      return full.GetStart() + (s - low) * (full.GetEnd() - full.GetStart()) / (high - low);
    };
    const double s0 = alongU ? start.GetParamU() : start.GetParamV();
    const double s1 = alongU ? end.GetParamU() : end.GetParamV();
    // The range test comes first so that onIso never divides by zero. Taking s0 before s1 keeps
    // the direction of the p-line, even when it runs towards lower parameters.
    if (!(high > low) || !iso->SetLimits(QORCrvLimits(onIso(s0), onIso(s1)))) {
      container->Remove(iso);
      return nullptr;
    }
    return iso;
  });
  // Whatever the road, the curve must join the p-curve's ends.
  if (made && (!(made->GetStartPoint().DistanceTo(GetStartPoint()) <= resolution) ||
               !(made->GetEndPoint().DistanceTo(GetEndPoint()) <= resolution))) {
    // The negated comparisons also reject NaN distances. The curve is already in the container, so
    // it is removed there and null is returned.
    container->Remove(made);
    made = nullptr;
  }
  return made;
}
