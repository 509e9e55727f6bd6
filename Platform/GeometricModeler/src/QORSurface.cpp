// Base of the modeler's surfaces and their kernel state.
#include "QORSurface.h"

#include "QORCircle.h"
#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceTools.h"

#include <Adaptor3d_IsoCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <new>

using namespace QORSurfaceTools;

QOR_IMPLEMENT_CLASS(QORSurface, QORClassPlain, QORGeometry, QORNullLateType, "GeometricModeler")

// ---------------------------------------------------------------------------------------------
// Kernel state.

QORSurfaceKernel::QORSurfaceKernel() = default;
QORSurfaceKernel::QORSurfaceKernel(const QORSurfaceKernel& other) = default;
QORSurfaceKernel& QORSurfaceKernel::operator=(const QORSurfaceKernel& other) = default;
QORSurfaceKernel::~QORSurfaceKernel() = default;

gp_GTrsf2d QORSurfaceKernel::ModelerToKernel() const {
  // a = (u - offsetU) / scaleU and b = (v - offsetV) / scaleV, written in the kernel's order.
  gp_GTrsf2d map;
  const int rowA = swapUV ? 2 : 1, rowB = swapUV ? 1 : 2;
  map.SetValue(rowA, 1, 1.0 / scaleU);
  map.SetValue(rowA, 2, 0.0);
  map.SetValue(rowA, 3, -offsetU / scaleU);
  map.SetValue(rowB, 1, 0.0);
  map.SetValue(rowB, 2, 1.0 / scaleV);
  map.SetValue(rowB, 3, -offsetV / scaleV);
  return map;
}

QORSurLimits QORSurfaceKernel::GetLimits() const {
  if (surface.IsNull())
    return QORSurLimits();
  double u0, v0, u1, v1;
  FromKernel(uFirst, vFirst, u0, v0);
  FromKernel(uLast, vLast, u1, v1);
  return QORSurLimits(u0, v0, u1, v1);
}

void QORSurfaceKernel::SetLimits(double uMin, double vMin, double uMax, double vMax) {
  const gp_Pnt2d low = ToKernel(uMin, vMin), high = ToKernel(uMax, vMax);
  uFirst = low.X();
  vFirst = low.Y();
  uLast = high.X();
  vLast = high.Y();
}

void QORSurfaceKernel::CopyMapAndLimits(const QORSurfaceKernel& other) {
  scaleU = other.scaleU;
  scaleV = other.scaleV;
  offsetU = other.offsetU;
  offsetV = other.offsetV;
  swapUV = other.swapUV;
  uFirst = other.uFirst;
  uLast = other.uLast;
  vFirst = other.vFirst;
  vLast = other.vLast;
}

QORSurfaceKernel* QORKernelOf(const QORSurface* surface) {
  return surface ? surface->_kernel.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// One modeler direction of a surface: where it lives in the kernel and how it maps.

namespace {

struct QORSurfaceDirection {
  bool kernelU; // the direction is the kernel's u
  double scale; // modeler = scale * kernel + offset
  double offset;
  double kernelFirst, kernelLast; // current limits in the kernel
};

QORSurfaceDirection DirectionOf(const QORSurfaceKernel& kernel, bool modelerU) {
  QORSurfaceDirection d;
  d.kernelU = modelerU != kernel.swapUV;
  d.scale = modelerU ? kernel.scaleU : kernel.scaleV;
  d.offset = modelerU ? kernel.offsetU : kernel.offsetV;
  d.kernelFirst = d.kernelU ? kernel.uFirst : kernel.vFirst;
  d.kernelLast = d.kernelU ? kernel.uLast : kernel.vLast;
  return d;
}

bool IsKernelPeriodic(const Handle(Geom_Surface) & surface, bool kernelU) {
  return kernelU ? surface->IsUPeriodic() == Standard_True
                 : surface->IsVPeriodic() == Standard_True;
}

// The period of the direction in the modeler's parameter, 0 when it is not periodic.
double PeriodOf(const QORSurfaceKernel& kernel, bool modelerU) {
  if (kernel.surface.IsNull())
    return 0.0;
  const QORSurfaceDirection d = DirectionOf(kernel, modelerU);
  return Guard(0.0, [&] {
    if (!IsKernelPeriodic(kernel.surface, d.kernelU))
      return 0.0;
    return d.scale * (d.kernelU ? kernel.surface->UPeriod() : kernel.surface->VPeriod());
  });
}

// Maximal interval of the direction in the modeler's parameter (see GetMaxLimits).
bool MaxIntervalOf(const QORSurfaceKernel& kernel, bool modelerU, double modelSize, double& low,
                   double& high) {
  const QORSurfaceDirection d = DirectionOf(kernel, modelerU);
  const double period = PeriodOf(kernel, modelerU);
  if (period > 0) {
    low = d.scale * d.kernelFirst + d.offset;
    high = low + period;
    return true;
  }
  return Guard(false, [&] {
    double u1, u2, v1, v2;
    kernel.surface->Bounds(u1, u2, v1, v2);
    const double first = d.kernelU ? u1 : v1, last = d.kernelU ? u2 : v2;
    low = Precision::IsInfinite(first) ? -modelSize : d.scale * first + d.offset;
    high = Precision::IsInfinite(last) ? modelSize : d.scale * last + d.offset;
    return true;
  });
}

// Whether the kernel surface (through trims and offsets) is a rational B-spline or Bezier.
bool IsKernelRational(Handle(Geom_Surface) surface) {
  for (int depth = 0; depth < 8 && !surface.IsNull(); ++depth) {
    if (auto bspline = Handle(Geom_BSplineSurface)::DownCast(surface))
      return bspline->IsURational() || bspline->IsVRational();
    if (auto bezier = Handle(Geom_BezierSurface)::DownCast(surface))
      return bezier->IsURational() || bezier->IsVRational();
    if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
      surface = trimmed->BasisSurface();
    else if (auto offset = Handle(Geom_OffsetSurface)::DownCast(surface))
      surface = offset->BasisSurface();
    else
      return false;
  }
  return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The surface.

QORSurface::QORSurface() : _kernel(std::make_unique<QORSurfaceKernel>()) {}
QORSurface::~QORSurface() = default;

QORSurLimits QORSurface::GetLimits() const { return _kernel->GetLimits(); }

void QORSurface::GetLimits(QORSurLimits& limits) const { limits = _kernel->GetLimits(); }

bool QORSurface::SetLimits(const QORSurLimits& limits) {
  if (_kernel->surface.IsNull() || limits.IsEmpty())
    return false;
  const double modelSize = ModelSizeOf(this);
  double low[2] = {limits.GetLowU(), limits.GetLowV()};
  double high[2] = {limits.GetHighU(), limits.GetHighV()};
  for (int i = 0; i < 2; ++i) {
    const bool modelerU = i == 0;
    if (std::isnan(low[i]) || std::isnan(high[i]))
      return false;
    const double period = PeriodOf(*_kernel, modelerU);
    if (period > 0) {
      if (!std::isfinite(low[i]) || !std::isfinite(high[i]))
        return false;
      high[i] = std::min(high[i], low[i] + period);
    } else {
      double maxLow, maxHigh;
      if (!MaxIntervalOf(*_kernel, modelerU, modelSize, maxLow, maxHigh))
        return false;
      low[i] = std::max(low[i], maxLow);
      high[i] = std::min(high[i], maxHigh);
    }
    if (!(high[i] > low[i]))
      return false;
  }
  _kernel->SetLimits(low[0], low[1], high[0], high[1]);
  return true;
}

QORSurLimits QORSurface::GetMaxLimits() const {
  if (_kernel->surface.IsNull())
    return QORSurLimits();
  const double modelSize = ModelSizeOf(this);
  double u0, u1, v0, v1;
  if (!MaxIntervalOf(*_kernel, true, modelSize, u0, u1) ||
      !MaxIntervalOf(*_kernel, false, modelSize, v0, v1))
    return QORSurLimits();
  return QORSurLimits(u0, v0, u1, v1);
}

QORSurParam QORSurface::GetLowParam() const {
  if (_kernel->surface.IsNull())
    return QORSurParam(kNaN, kNaN);
  return _kernel->GetLimits().GetLow();
}

QORSurParam QORSurface::GetHighParam() const {
  if (_kernel->surface.IsNull())
    return QORSurParam(kNaN, kNaN);
  return _kernel->GetLimits().GetHigh();
}

QORSurParam QORSurface::CreateParam(double u, double v) const { return QORSurParam(u, v); }

QORMathPoint QORSurface::EvalPoint(const QORSurParam& param) const {
  const Handle(Geom_Surface)& surface = _kernel->surface;
  if (surface.IsNull() || !IsFinite(param))
    return NaNPoint();
  const gp_Pnt2d k = _kernel->ToKernel(param.GetParamU(), param.GetParamV());
  return Guard(NaNPoint(), [&] { return FromGp(surface->Value(k.X(), k.Y())); });
}

QORMathVector QORSurface::EvalNormal(const QORSurParam& param) const {
  const Handle(Geom_Surface)& surface = _kernel->surface;
  if (surface.IsNull() || !IsFinite(param))
    return NaNVector();
  const gp_Pnt2d k = _kernel->ToKernel(param.GetParamU(), param.GetParamV());
  return Guard(NaNVector(), [&] {
    gp_Dir normal;
    // 0: from the first derivatives; 1: estimated at a singular point; above: no normal.
    if (GeomLib::NormEstim(surface, k, Precision::Confusion(), normal) > 1)
      return NaNVector();
    return FromGp(normal) * _kernel->NormalSign();
  });
}

bool QORSurface::EvalFirstDerivs(const QORSurParam& param, QORMathVector& du,
                                 QORMathVector& dv) const {
  du = dv = NaNVector();
  const Handle(Geom_Surface)& surface = _kernel->surface;
  if (surface.IsNull() || !IsFinite(param))
    return false;
  const gp_Pnt2d k = _kernel->ToKernel(param.GetParamU(), param.GetParamV());
  return Guard(false, [&] {
    gp_Pnt point;
    gp_Vec d1u, d1v;
    surface->D1(k.X(), k.Y(), point, d1u, d1v);
    // d/du = d/da / scaleU, a the kernel parameter u is made from.
    const gp_Vec& alongU = _kernel->swapUV ? d1v : d1u;
    const gp_Vec& alongV = _kernel->swapUV ? d1u : d1v;
    du = FromGp(alongU / _kernel->scaleU);
    dv = FromGp(alongV / _kernel->scaleV);
    return true;
  });
}

// ---------------------------------------------------------------------------------------------
// Iso-parametric curves.

namespace {

// Share of the resolution within which an iso-curve that is not exact is approximated, and the
// bounds of the approximation.
constexpr double kIsoApproximation = 0.01;
constexpr int kIsoMaxSegments = 200;
constexpr int kIsoMaxDegree = 9;

// A curve of the curve family on a filled kernel, adopted by container.
template <class Leaf>
QORCurve* AdoptCurve(QORGeoFactory& container, const Handle(Geom_Curve) & curve, double start,
                     double end) {
  Leaf* made = new (std::nothrow) Leaf;
  if (!made)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(made);
  kernel->curve = curve;
  kernel->parameterShift = 0.0;
  kernel->limits = QORCrvLimits(start, end);
  container.AdoptRoot(made);
  return made;
}

// Whether the surface (through trims) is a B-spline surface.
bool IsBSplineSurface(Handle(Geom_Surface) surface) {
  while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
    surface = trimmed->BasisSurface();
  return !Handle(Geom_BSplineSurface)::DownCast(surface).IsNull();
}

// The parameter line of surface at fixed (the kernel's v when it runs along the kernel's u, else
// its u) from first to last, approximated within tolerance with its parameter; null when the
// approximation fails.
Handle(Geom_BSplineCurve)
    ApproximateIso(const Handle(Geom_Surface) & surface, bool alongKernelU, double fixed,
                   double first, double last, double tolerance) {
  Handle(GeomAdaptor_Surface) adaptor = new GeomAdaptor_Surface(surface);
  Handle(Adaptor3d_IsoCurve) line = new Adaptor3d_IsoCurve(
      adaptor, alongKernelU ? GeomAbs_IsoV : GeomAbs_IsoU, fixed, first, last);
  GeomConvert_ApproxCurve approximation(line, tolerance, GeomAbs_C2, kIsoMaxSegments,
                                        kIsoMaxDegree);
  return approximation.HasResult() ? approximation.Curve() : nullptr;
}

// The parameter line of kernel through the modeler's (u, v); see CreateIsoParametricCurve.
QORCurve* MakeIsoCurve(const QORSurfaceKernel& kernel, int kind, double u, double v,
                       QORGeoFactory& container) {
  const bool alongModelerV = kind == QORIsoConstantU;
  const QORSurfaceDirection free = DirectionOf(kernel, !alongModelerV);
  const gp_Pnt2d k = kernel.ToKernel(u, v);
  // The curve runs along the kernel's v when the free direction is the kernel's v: a u-iso.
  Handle(Geom_Curve) iso = free.kernelU ? kernel.surface->VIso(k.Y()) : kernel.surface->UIso(k.X());
  if (iso.IsNull())
    return nullptr;
  const double first = free.kernelFirst, last = free.kernelLast;
  const double low = free.scale * first + free.offset, high = free.scale * last + free.offset;

  // A parameter line reduced to a point (a sphere's pole) is no curve.
  const double resolution = container.GetResolution();
  auto pointAt = [&](double t) {
    return free.kernelU ? kernel.surface->Value(t, k.Y()) : kernel.surface->Value(k.X(), t);
  };
  const gp_Pnt p0 = pointAt(first), p1 = pointAt(0.5 * (first + last)), p2 = pointAt(last);
  if (std::max({p0.Distance(p1), p1.Distance(p2), p0.Distance(p2)}) <= resolution)
    return nullptr;

  while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(iso))
    iso = trimmed->BasisCurve();

  if (auto line = Handle(Geom_Line)::DownCast(iso)) {
    // The line's origin is the point at free parameter 0, so that its arc length is the
    // surface's parameter wherever that parameter is one.
    const gp_Dir direction = line->Position().Direction();
    const gp_Pnt origin = pointAt(-free.offset / free.scale);
    auto made = new Geom_Line(origin, direction);
    const double start = gp_Vec(origin, p0).Dot(gp_Vec(direction));
    const double end = gp_Vec(origin, p2).Dot(gp_Vec(direction));
    return AdoptCurve<QORLineHRX>(container, made, start, end);
  }
  if (auto circle = Handle(Geom_Circle)::DownCast(iso))
    return AdoptCurve<QORCircleHRX>(container, circle, first, last);

  // The parameter lines of a B-spline surface are exact B-splines; any other (a Bezier, a conic
  // other than a circle, the lines of an offset or a swept surface, which the kernel gives as
  // approximations over its whole range) is approximated on the piece in use, which keeps its
  // parameter.
  Handle(Geom_BSplineCurve) exact =
      IsBSplineSurface(kernel.surface) ? Handle(Geom_BSplineCurve)::DownCast(iso) : nullptr;
  Handle(Geom_BSplineCurve) bspline =
      exact.IsNull() ? ApproximateIso(kernel.surface, free.kernelU, free.kernelU ? k.Y() : k.X(),
                                      first, last, kIsoApproximation * resolution)
                     : Handle(Geom_BSplineCurve)::DownCast(exact->Copy());
  if (bspline.IsNull())
    return nullptr;
  // An affine change of the knots is an exact change of parameter: t = scale k + offset.
  TColStd_Array1OfReal knots(1, bspline->NbKnots());
  bspline->Knots(knots);
  for (int i = knots.Lower(); i <= knots.Upper(); ++i)
    knots(i) = free.scale * knots(i) + free.offset;
  bspline->SetKnots(knots);
  return AdoptCurve<QORNurbsCurveHRX>(container, bspline, low, high);
}

} // namespace

QORCurve* QORSurface::CreateIsoParametricCurve(int kind, const QORSurParam& param,
                                               QORGeoFactory* container) const {
  if (!container || (kind != QORIsoConstantU && kind != QORIsoConstantV) || !IsFinite(param) ||
      _kernel->surface.IsNull())
    return nullptr;
  return Guard<QORCurve*>(nullptr, [&] {
    return MakeIsoCurve(*_kernel, kind, param.GetParamU(), param.GetParamV(), *container);
  });
}

// ---------------------------------------------------------------------------------------------
// Closure, periodicity, map.

namespace {
// Parameter lines sampled to tell whether the two ends of the limits meet.
constexpr int kClosureSamples = 8;

// Whether the parameter lines at the low and high limit of the direction are one curve: their
// points at the same parameter of the other direction meet within the resolution.
bool IsClosedIn(const QORSurface& surface, bool modelerU) {
  const QORSurLimits limits = surface.GetLimits();
  if (limits.IsEmpty())
    return false;
  const double resolution = ResolutionOf(&surface);
  for (int i = 0; i <= kClosureSamples; ++i) {
    const double f = double(i) / kClosureSamples;
    const double across = modelerU ? limits.GetLowV() + f * (limits.GetHighV() - limits.GetLowV())
                                   : limits.GetLowU() + f * (limits.GetHighU() - limits.GetLowU());
    const QORSurParam low =
        modelerU ? QORSurParam(limits.GetLowU(), across) : QORSurParam(across, limits.GetLowV());
    const QORSurParam high =
        modelerU ? QORSurParam(limits.GetHighU(), across) : QORSurParam(across, limits.GetHighV());
    const QORMathPoint a = surface.EvalPoint(low), b = surface.EvalPoint(high);
    if (!(a.DistanceTo(b) <= resolution))
      return false;
  }
  return true;
}
} // namespace

bool QORSurface::IsClosedU() const { return IsClosedIn(*this, true); }
bool QORSurface::IsClosedV() const { return IsClosedIn(*this, false); }
bool QORSurface::IsPeriodicU() const { return PeriodOf(*_kernel, true) > 0; }
bool QORSurface::IsPeriodicV() const { return PeriodOf(*_kernel, false) > 0; }
double QORSurface::GetPeriodU() const { return PeriodOf(*_kernel, true); }
double QORSurface::GetPeriodV() const { return PeriodOf(*_kernel, false); }

bool QORSurface::IsRational() const {
  return Guard(false, [&] { return IsKernelRational(_kernel->surface); });
}

QORMathTransformation1D QORSurface::GetParamTransformation(int direction) const {
  if (_kernel->surface.IsNull() || (direction != 1 && direction != 2))
    return QORMathTransformation1D(kNaN, kNaN);
  return direction == 1 ? QORMathTransformation1D(_kernel->scaleU, _kernel->offsetU)
                        : QORMathTransformation1D(_kernel->scaleV, _kernel->offsetV);
}

bool QORSurface::IsWellFormed() const {
  const QORSurfaceKernel& k = *_kernel;
  if (k.surface.IsNull())
    return false;
  if (!AllFinite({k.scaleU, k.scaleV, k.offsetU, k.offsetV, k.uFirst, k.uLast, k.vFirst, k.vLast}))
    return false;
  return k.scaleU > 0 && k.scaleV > 0 && k.uFirst < k.uLast && k.vFirst < k.vLast;
}

void QORSurface::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  if (QORCurve* curve = _kernel->curve1.Ptr())
    used.push_back(curve);
  if (QORCurve* curve = _kernel->curve2.Ptr())
    used.push_back(curve);
  if (QORSurface* basis = _kernel->basis.Ptr())
    used.push_back(basis);
}
