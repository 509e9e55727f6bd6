// NURBS surface of the modeler.
#include "QORNurbsSurface.h"

#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_BSplineSurface.hxx>

using namespace QORSurfaceTools;

// Presents a Geom_BSplineSurface as the modeler's NURBS surface. The getters downcast the kernel's
// surface on each call and read degrees, knots, poles and weights directly from it; a missing
// B-spline gives zero for the degrees and counts and NaN for points and weights. Creation is left
// to the shared surface helpers.
QOR_IMPLEMENT_CLASS(QORNurbsSurface, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORNurbsSurfaceHRX, QORClassPlain, QORNurbsSurface, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_BSplineSurface) BSplineOf(const QORNurbsSurface* surface) {
  return Handle(Geom_BSplineSurface)::DownCast(QORKernelOf(surface)->surface);
}

// Pole indices count from 1 in both directions. With 4 by 3 poles, (4, 3) passes while (0, 1) and
// (5, 1) fail. The null test comes first because the counts are read through the handle.
bool IsPoleIndex(const Handle(Geom_BSplineSurface) & surface, int i, int j) {
  return !surface.IsNull() && i >= 1 && i <= surface->NbUPoles() && j >= 1 &&
         j <= surface->NbVPoles();
}
} // namespace

QORNurbsSurface::QORNurbsSurface() = default;
QORNurbsSurface::~QORNurbsSurface() = default;

// The flag passed to KnotVectorOf selects the direction: true for U here, false for V below.
QORKnotVector QORNurbsSurface::GetKnotVectorU() const {
  return KnotVectorOf(BSplineOf(this), true);
}

QORKnotVector QORNurbsSurface::GetKnotVectorV() const {
  return KnotVectorOf(BSplineOf(this), false);
}

int QORNurbsSurface::GetDegreeU() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return surface.IsNull() ? 0 : surface->UDegree();
}

int QORNurbsSurface::GetDegreeV() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return surface.IsNull() ? 0 : surface->VDegree();
}

// NbUKnots counts distinct knots, without multiplicity, so knots 0, 1, 2 give 2 arcs however often
// the end knots are repeated.
int QORNurbsSurface::GetNumberOfArcsU() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return surface.IsNull() ? 0 : surface->NbUKnots() - 1;
}

int QORNurbsSurface::GetNumberOfArcsV() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return surface.IsNull() ? 0 : surface->NbVKnots() - 1;
}

int QORNurbsSurface::GetNumberOfControlPointsU() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return surface.IsNull() ? 0 : surface->NbUPoles();
}

int QORNurbsSurface::GetNumberOfControlPointsV() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return surface.IsNull() ? 0 : surface->NbVPoles();
}

QORMathPoint QORNurbsSurface::GetControlPoint(int i, int j) const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  return IsPoleIndex(surface, i, j) ? FromGp(surface->Pole(i, j)) : NaNPoint();
}

double QORNurbsSurface::GetWeight(int i, int j) const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  // NaN rather than zero marks a bad index, so it cannot be taken for a weight.
  return IsPoleIndex(surface, i, j) ? surface->Weight(i, j) : kNaN;
}

bool QORNurbsSurface::IsRational() const {
  Handle(Geom_BSplineSurface) surface = BSplineOf(this);
  // Being rational in one direction is enough.
  return !surface.IsNull() && (surface->IsURational() || surface->IsVRational());
}

bool QORNurbsSurface::IsWellFormed() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  // The getters ignore the kernel's parameter map. The surface is therefore well formed only when
  // the map is the identity; with a swap, scale or offset, the knots and degrees they return would
  // not match the modeler's (u, v).
  return QORSurface::IsWellFormed() && !BSplineOf(this).IsNull() && !kernel->swapUV &&
         kernel->scaleU == 1.0 && kernel->scaleV == 1.0 && kernel->offsetU == 0.0 &&
         kernel->offsetV == 0.0;
}

QORNurbsSurfaceHRX::QORNurbsSurfaceHRX() = default;
QORNurbsSurfaceHRX::~QORNurbsSurfaceHRX() = default;
int QORNurbsSurfaceHRX::GetKindCode() const { return QORKindNurbsSurface; }

QORNurbsSurface* QORGeoFactory::CreateNurbsSurface(const QORKnotVector& knotsU,
                                                   const QORKnotVector& knotsV,
                                                   const QORMathPoint* poles, const double* weights,
                                                   int nbPolesU, int nbPolesV) {
  Handle(Geom_BSplineSurface) surface =
      MakeBSplineSurface(knotsU, knotsV, poles, weights, nbPolesU, nbPolesV);
  // The cast is unchecked: it relies on QORKindNurbsSurface yielding an object derived from
  // QORNurbsSurface.
  return static_cast<QORNurbsSurface*>(
      QORCreateSurfaceOnKernel(this, QORKindNurbsSurface, surface));
}
