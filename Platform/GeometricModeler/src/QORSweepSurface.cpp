// Swept surfaces of the modeler.
#include "QORSweepSurface.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORNurbsSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <GeomConvert.hxx>
#include <GeomFill_Pipe.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>

using namespace QORSurfaceTools;

// Builds surfaces by sweeping a profile curve, or a circle of given radius, along a path with the
// kernel's pipe algorithm. Both factory methods turn their curves into kernel pieces, run
// PerformPipe under Guard and hand the result to MakeSweep, which attaches a NURBS form and
// creates the surface. The inputs are kept in general slots of the surface kernel: curve1 for the
// path, curve2 for the profile and basis for the NURBS form. The getters read those same slots, so
// a change of slot must be made on both sides. Failure at a required step gives null.
QOR_IMPLEMENT_CLASS(QORSweepSurface, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORSweepSurfaceHRX, QORClassPlain, QORSweepSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCircularSweep, QORClassPlain, QORSweepSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCircularSweepHRX, QORClassPlain, QORCircularSweep, QORNullLateType,
                    "GeometricModeler")

QORSweepSurface::QORSweepSurface() = default;
QORSweepSurface::~QORSweepSurface() = default;

QORNurbsSurface* QORSweepSurface::GetNurbsSurface() const {
  // The basis slot can hold any kind of surface, so its class is tested before the cast. The
  // result is null when no NURBS form could be made.
  QORSurface* basis = QORKernelOf(this)->basis.Ptr();
  return basis && basis->IsAKindOf("QORNurbsSurface") ? static_cast<QORNurbsSurface*>(basis)
                                                      : nullptr;
}

QORCurve* QORSweepSurface::GetPath() const { return QORKernelOf(this)->curve1.Ptr(); }
// CreateCircularSweep leaves this slot empty, so a circular sweep made there has no profile curve
// to return.
QORCurve* QORSweepSurface::GetProfile() const { return QORKernelOf(this)->curve2.Ptr(); }

QORSweepSurfaceHRX::QORSweepSurfaceHRX() = default;
QORSweepSurfaceHRX::~QORSweepSurfaceHRX() = default;
int QORSweepSurfaceHRX::GetKindCode() const { return QORKindSweepSurface; }

QORCircularSweep::QORCircularSweep() = default;
QORCircularSweep::~QORCircularSweep() = default;

double QORCircularSweep::GetRadius() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  // The negated comparison maps zero, negative and NaN radii alike to NaN.
  return kernel->surface.IsNull() || !(kernel->radius > 0) ? kNaN : kernel->radius;
}

QORCircularSweepHRX::QORCircularSweepHRX() = default;
QORCircularSweepHRX::~QORCircularSweepHRX() = default;
int QORCircularSweepHRX::GetKindCode() const { return QORKindCircularSweep; }

void QORSurfaceTools::AttachNurbsRepresentation(QORGeoFactory& container,
                                                QORSurfaceKernel& kernel) {
  // The piece in use, so that an unbounded kernel surface converts too.
  Handle(Geom_Surface) nurbs = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    // Needs the surface and its limits to be set beforehand. Limits of zero width make the trimmed
    // surface throw, which Guard turns into a null handle.
    return GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
        kernel.surface, kernel.uFirst, kernel.uLast, kernel.vFirst, kernel.vLast));
  });
  // The NURBS form is optional: without it the sweep is still created.
  if (nurbs.IsNull())
    return;
  kernel.basis = QORCreateSurfaceOnKernel(&container, QORKindNurbsSurface, nurbs);
}

namespace {
// The pipe's surface, with whether its u runs along the path rather than the section.
struct QORPipeResult {
  Handle(Geom_Surface) surface;
  bool exchangeUV = false;
};

// Returns a null surface when the algorithm does not finish, the same result as the fallback its
// callers give to Guard, so MakeSweep has one case to test.
QORPipeResult PerformPipe(GeomFill_Pipe& pipe, double tolerance) {
  QORPipeResult result;
  // A polynomial approximation is not asked for: rational sections (circles) stay exact.
  pipe.Perform(tolerance, Standard_False);
  if (!pipe.IsDone())
    return result;
  result.surface = pipe.Surface();
  result.exchangeUV = pipe.ExchangeUV() == Standard_True;
  return result;
}

template <class Leaf, class Fill>
Leaf* MakeSweep(QORGeoFactory& container, const QORPipeResult& pipe, Fill fill) {
  if (pipe.surface.IsNull())
    return nullptr;
  // The representation is made first, so that the container holds it before the sweep using it.
  QORSurfaceKernel kernel;
  // A temporary kernel, needed because the sweep does not exist yet. It carries just what the
  // conversion reads: the surface and its limits.
  kernel.surface = pipe.surface;
  Guard(false, [&] {
    SetLimitsToBounds(kernel, container.GetModelSize());
    return true;
  });
  AttachNurbsRepresentation(container, kernel);
  Leaf* made = MakeSurface<Leaf>(container, pipe.surface, [&](QORSurfaceKernel& target) {
    // The same bounds as in the temporary kernel, so the sweep and its NURBS form cover the same
    // range. They are set in the kernel's own order of u and v.
    SetLimitsToBounds(target, container.GetModelSize());
    // u along the profile whatever the kernel's order: the kernel exchanges its parameters for
    // some particular surfaces.
    target.swapUV = pipe.exchangeUV;
    target.basis = kernel.basis;
    fill(target);
  });
  // If the sweep could not be allocated, its NURBS form is already in the container and would stay
  // there with nothing using it, so it is taken out again.
  if (!made && !kernel.basis.IsNull())
    container.Remove(kernel.basis.Ptr());
  return made;
}
} // namespace

QORSweepSurface* QORGeoFactory::CreateSweepSurface(QORCurve* path, QORCurve* profile) {
  QORKernelPiece pathPiece, profilePiece;
  // Null limits select the current limits of each curve, so the sweep covers only the part of the
  // path and profile in use.
  if (!KernelPieceOf(path, *this, nullptr, pathPiece) ||
      !KernelPieceOf(profile, *this, nullptr, profilePiece))
    return nullptr;
  QORPipeResult pipe = Guard(QORPipeResult(), [&] {
    // The corrected Frenet frame avoids the sudden flips of the plain Frenet frame where the
    // path's curvature vanishes or changes side.
    GeomFill_Pipe algorithm(TrimmedCurveOf(pathPiece), TrimmedCurveOf(profilePiece),
                            GeomFill_IsCorrectedFrenet);
    return PerformPipe(algorithm, GetResolution());
  });
  // The original curves are stored, not the trimmed copies given to the pipe, so GetPath and
  // GetProfile return what the caller passed.
  return MakeSweep<QORSweepSurfaceHRX>(*this, pipe, [&](QORSurfaceKernel& kernel) {
    kernel.curve1 = path;
    kernel.curve2 = profile;
  });
}

QORCircularSweep* QORGeoFactory::CreateCircularSweep(QORCurve* path, double radius) {
  QORKernelPiece pathPiece;
  // The radius is checked first, so the pipe is not run with one that is zero, not finite or
  // larger than the model.
  if (!KernelPieceOf(path, *this, nullptr, pathPiece) || !IsUsableRadius(radius, *this))
    return nullptr;
  QORPipeResult pipe = Guard(QORPipeResult(), [&] {
    // This constructor makes the circular section itself from the radius, so no profile curve is
    // needed.
    GeomFill_Pipe algorithm(TrimmedCurveOf(pathPiece), radius);
    return PerformPipe(algorithm, GetResolution());
  });
  return MakeSweep<QORCircularSweepHRX>(*this, pipe, [&](QORSurfaceKernel& kernel) {
    kernel.curve1 = path;
    kernel.radius = radius;
  });
}
