// XGM blend surface.
#include "QORXGMBlendSurface.h"

#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORMathTransformation2D.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORXGMKinds.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_BSplineSurfaceKnotSplitting.hxx>
#include <GeomFill_Pipe.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

QOR_IMPLEMENT_CLASS(QORXGMBlendSurface, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMBlendSurface::QORXGMBlendSurface() = default;
QORXGMBlendSurface::~QORXGMBlendSurface() = default;

int QORXGMBlendSurface::GetType() const { return QORXGMKindBlendSurface; }

HRESULT QORXGMBlendSurface::SetSupportsAndSpine(QORXGMCurve* spine, QORXGMSurface* support1,
                                                QORXGMSurface* support2) {
  if (!spine || !support1 || !support2)
    return E_INVALIDARG;
  _spine = spine;
  _supports[0] = support1;
  _supports[1] = support2;
  return S_OK;
}

HRESULT QORXGMBlendSurface::SetOrientations(int orientation1, int orientation2) {
  _orientations[0] = orientation1;
  _orientations[1] = orientation2;
  _hasOrientations = true;
  return S_OK;
}

HRESULT QORXGMBlendSurface::SetRadius(double radius) {
  if (!std::isfinite(radius) || radius < 0.0)
    return E_INVALIDARG;
  _radius = radius;
  _hasRadius = true;
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetSupports(QORXGMSurface_var& support1,
                                        QORXGMSurface_var& support2) const {
  if (_supports[0].IsNull())
    return E_FAIL;
  support1 = _supports[0];
  support2 = _supports[1];
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetSpine(QORXGMCurve_var& spine) const {
  if (_spine.IsNull())
    return E_FAIL;
  spine = _spine;
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetOrientations(int& orientation1, int& orientation2) const {
  if (!_hasOrientations)
    return E_FAIL;
  orientation1 = _orientations[0];
  orientation2 = _orientations[1];
  return S_OK;
}

HRESULT QORXGMBlendSurface::GetRadius(double& radius) const {
  if (!_hasRadius)
    return E_FAIL;
  radius = _radius;
  return S_OK;
}

namespace {

/// Spine samples at which the contact points are computed: per knot span of a B-spline spine, and
/// at least this many in all.
constexpr int kSamplesPerSpan = 8;
constexpr int kMinSamples = 41;
/// Points per side of the check grid.
constexpr int kCheckGrid = 20;
/// The pipe's approximation: largest degree and number of segments.
constexpr int kPipeMaxDegree = 11;
constexpr int kPipeMaxSegments = 30;

// The modeler objects a computation makes for its inputs, removed from the container at the end.
struct Inputs {
  QORGeoFactory* container = nullptr;
  QORCurve* spine = nullptr;
  QORSurface* supports[2] = {nullptr, nullptr};
  ~Inputs() {
    if (!container)
      return;
    if (spine)
      container->Remove(spine);
    for (QORSurface* support : supports)
      if (support)
        container->Remove(support);
  }
};

// The kernel curve of a modeler curve on its limits, in the kernel's parameter; null for a curve
// without own geometry.
Handle(Geom_Curve) KernelSpine(const QORCurve* curve, double& first, double& last) {
  const QORCurveKernel* kernel = QORKernelOf(curve);
  if (!kernel || kernel->curve.IsNull() || kernel->limits.IsEmpty())
    return Handle(Geom_Curve)();
  first = kernel->ToKernel(kernel->limits.GetLowParam());
  last = kernel->ToKernel(kernel->limits.GetHighParam());
  if (!(last > first))
    return Handle(Geom_Curve)();
  return new Geom_TrimmedCurve(kernel->curve, first, last);
}

// The foot of the perpendicular from point onto the support nearest to it, with the modeler's
// unit normal there; false when the kernel finds none.
bool Foot(const QORSurfaceKernel& support, const gp_Pnt& point, gp_Pnt& foot, gp_Vec& normal) {
  GeomAPI_ProjectPointOnSurf projection(point, support.surface);
  if (!projection.IsDone() || projection.NbPoints() < 1)
    return false;
  foot = projection.NearestPoint();
  double u = 0.0, v = 0.0;
  projection.LowerDistanceParameters(u, v);
  GeomLProp_SLProps props(support.surface, u, v, 1, Precision::Confusion());
  if (!props.IsNormalDefined())
    return false;
  normal = gp_Vec(props.Normal()) * support.NormalSign();
  return true;
}

// The distance from point to the curve (its nearest point), +infinity when none is found.
double DistanceToCurve(const gp_Pnt& point, const Handle(Geom_Curve) & curve, double first,
                       double last) {
  GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
  double best = std::min(point.Distance(curve->Value(first)), point.Distance(curve->Value(last)));
  if (projection.NbPoints() > 0)
    best = std::min(best, projection.LowerDistance());
  return best;
}

double DistanceToSurface(const gp_Pnt& point, const Handle(Geom_Surface) & surface) {
  GeomAPI_ProjectPointOnSurf projection(point, surface);
  if (!projection.IsDone() || projection.NbPoints() < 1)
    return 1e300;
  return projection.LowerDistance();
}

} // namespace

HRESULT QORXGMBlendSurface::ComputeC2Surfaces(QORListPtrQORSurface& surfaces, int& nbU,
                                              int& nbV, int, void*) {
  nbU = 0;
  nbV = 0;
  _closedU = false;
  QORGeoFactory* container = GetGeoFactory();
  if (!container || _spine.IsNull() || _supports[0].IsNull() || _supports[1].IsNull() ||
      !_hasRadius || !(_radius > 0.0))
    return E_FAIL; // a cliff edge (radius 0) has no C2 surface
  const double resolution = container->GetResolution();
  Inputs inputs;
  inputs.container = container;
  if (FAILED(_spine->CreateCurve(container, inputs.spine)) || !inputs.spine)
    return E_FAIL;
  const QORSurfaceKernel* supports[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    QORMathTransformation2D toModeler;
    if (FAILED(_supports[k]->CreateSurface(container, inputs.supports[k], toModeler)) ||
        !inputs.supports[k])
      return E_FAIL;
    supports[k] = QORKernelOf(inputs.supports[k]);
    if (!supports[k] || supports[k]->surface.IsNull())
      return E_FAIL;
  }
  try {
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) spine = KernelSpine(inputs.spine, first, last);
    if (spine.IsNull())
      return E_FAIL;
    int spans = 1;
    if (auto bspline = Handle(Geom_BSplineCurve)::DownCast(
            Handle(Geom_TrimmedCurve)::DownCast(spine)->BasisCurve()))
      spans = bspline->NbKnots() - 1;
    const int samples = std::max(kMinSamples, kSamplesPerSpan * spans + 1);

    // The contact points: the feet of the perpendiculars from the ball's centre onto each
    // support, at the radius, on the side each orientation asks for.
    TColgp_Array1OfPnt contacts[2] = {TColgp_Array1OfPnt(1, samples),
                                      TColgp_Array1OfPnt(1, samples)};
    TColStd_Array1OfReal parameters(1, samples);
    for (int i = 1; i <= samples; ++i) {
      const double t = first + (last - first) * (i - 1) / (samples - 1);
      parameters.SetValue(i, t);
      const gp_Pnt centre = spine->Value(t);
      for (int k = 0; k < 2; ++k) {
        gp_Pnt foot;
        gp_Vec normal;
        if (!Foot(*supports[k], centre, foot, normal))
          return E_FAIL;
        if (std::fabs(centre.Distance(foot) - _radius) > resolution)
          return E_FAIL; // the ball does not touch this support
        const double side = gp_Vec(foot, centre).Dot(normal);
        const int orientation = _hasOrientations ? _orientations[k] : 0;
        if ((orientation > 0 && !(side > 0.0)) || (orientation < 0 && !(side < 0.0)))
          return E_FAIL; // the centre is on the other side of the support
        contacts[k].SetValue(i, foot);
      }
    }
    Handle(Geom_BSplineCurve) contactCurves[2];
    for (int k = 0; k < 2; ++k) {
      GeomAPI_PointsToBSpline fit(contacts[k], parameters, 3, 8, GeomAbs_C2, resolution / 10.0);
      if (!fit.IsDone())
        return E_FAIL;
      contactCurves[k] = fit.Curve();
    }

    GeomFill_Pipe pipe(spine, contactCurves[0], contactCurves[1], _radius);
    pipe.Perform(resolution, Standard_False, GeomAbs_C2, kPipeMaxDegree, kPipeMaxSegments);
    if (!pipe.IsDone())
      return E_FAIL;
    Handle(Geom_BSplineSurface) blend = Handle(Geom_BSplineSurface)::DownCast(pipe.Surface());
    if (blend.IsNull())
      blend = GeomConvert::SurfaceToBSplineSurface(pipe.Surface());
    // The pipe runs along its section in u: U along the spine, V along the arc from the first
    // contact to the second.
    blend->ExchangeUV();
    double u1, u2, v1, v2;
    blend->Bounds(u1, u2, v1, v2);
    const double uMid = 0.5 * (u1 + u2);
    const double tMid = 0.5 * (first + last);
    if (blend->Value(uMid, v1).Distance(contactCurves[0]->Value(tMid)) >
        blend->Value(uMid, v2).Distance(contactCurves[0]->Value(tMid)))
      blend->VReverse();
    blend->Bounds(u1, u2, v1, v2);

    // Every point at the radius from the spine, the contact boundaries on their supports, the
    // exposed arc (less than a half turn, towards the supports).
    for (int i = 0; i < kCheckGrid; ++i) {
      const double u = u1 + (u2 - u1) * i / (kCheckGrid - 1);
      for (int j = 0; j < kCheckGrid; ++j) {
        const double v = v1 + (v2 - v1) * j / (kCheckGrid - 1);
        const gp_Pnt p = blend->Value(u, v);
        if (std::fabs(DistanceToCurve(p, spine, first, last) - _radius) > resolution)
          return E_FAIL;
      }
      if (DistanceToSurface(blend->Value(u, v1), supports[0]->surface) > resolution ||
          DistanceToSurface(blend->Value(u, v2), supports[1]->surface) > resolution)
        return E_FAIL;
    }
    {
      const gp_Pnt centre = spine->Value(tMid);
      const gp_Vec toFirst(centre, blend->Value(uMid, v1));
      const gp_Vec toSecond(centre, blend->Value(uMid, v2));
      const gp_Vec toMiddle(centre, blend->Value(uMid, 0.5 * (v1 + v2)));
      if (!(toMiddle.Dot(toFirst + toSecond) > 0.0))
        return E_FAIL;
    }

    // The grid of C2 pieces, U piece outer.
    GeomConvert_BSplineSurfaceKnotSplitting splitting(blend, 2, 2);
    TColStd_Array1OfInteger uSplits(1, splitting.NbUSplits());
    TColStd_Array1OfInteger vSplits(1, splitting.NbVSplits());
    splitting.Splitting(uSplits, vSplits);
    std::vector<QORSurface*> made;
    for (int i = 1; i < uSplits.Length(); ++i)
      for (int j = 1; j < vSplits.Length(); ++j) {
        Handle(Geom_BSplineSurface) piece = Handle(Geom_BSplineSurface)::DownCast(blend->Copy());
        piece->Segment(blend->UKnot(uSplits(i)), blend->UKnot(uSplits(i + 1)),
                       blend->VKnot(vSplits(j)), blend->VKnot(vSplits(j + 1)));
        QORSurface* surface = QORCreateSurfaceOnKernel(container, QORKindNurbsSurface, piece);
        if (!surface) {
          for (QORSurface* other : made)
            container->Remove(other);
          return E_FAIL;
        }
        made.push_back(surface);
      }
    for (QORSurface* surface : made)
      surfaces.Append(surface);
    nbU = uSplits.Length() - 1;
    nbV = vSplits.Length() - 1;
    _closedU = spine->IsClosed() || inputs.spine->IsClosed();
    return S_OK;
  } catch (const Standard_Failure&) {
    return E_FAIL;
  }
}

int QORXGMBlendSurface::IsClosedU() const { return _closedU ? 1 : 0; }
