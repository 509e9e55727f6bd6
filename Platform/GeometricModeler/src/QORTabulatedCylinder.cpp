// Tabulated cylinder of the modeler.
#include "QORTabulatedCylinder.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_SurfaceOfLinearExtrusion.hxx>

#include <algorithm>

using namespace QORSurfaceTools;

// Makes and reads back a surface swept by moving a directrix curve along a direction. The factory
// method checks its input, builds the kernel extrusion and records the parameter box and directrix
// in the surface's kernel record. The getters read from that same record, but first check that the
// kernel surface really is a linear extrusion.
QOR_IMPLEMENT_CLASS(QORTabulatedCylinder, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORTabulatedCylinderHRX, QORClassPlain, QORTabulatedCylinder, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_SurfaceOfLinearExtrusion) ExtrusionOf(const QORTabulatedCylinder* surface) {
  // DownCast gives a null handle for another surface type or a null surface, and every caller
  // tests for that.
  return Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(QORKernelOf(surface)->surface);
}
} // namespace

QORTabulatedCylinder::QORTabulatedCylinder() = default;
QORTabulatedCylinder::~QORTabulatedCylinder() = default;

QORCurve* QORTabulatedCylinder::GetDirectrix() const {
  return ExtrusionOf(this).IsNull() ? nullptr : QORKernelOf(this)->curve1.Ptr();
}

// Leaves the argument untouched when there is no extrusion.
void QORTabulatedCylinder::GetDirection(QORMathDirection& direction) const {
  Handle(Geom_SurfaceOfLinearExtrusion) extrusion = ExtrusionOf(this);
  if (!extrusion.IsNull())
    direction = QORMathDirection(FromGp(extrusion->Direction()));
}

// NaN marks the missing extrusion, since 0 is a valid length.
double QORTabulatedCylinder::GetBeginLength() const {
  return ExtrusionOf(this).IsNull() ? kNaN : QORKernelOf(this)->vFirst;
}

double QORTabulatedCylinder::GetEndLength() const {
  return ExtrusionOf(this).IsNull() ? kNaN : QORKernelOf(this)->vLast;
}

// Swapped or scaled parameters would break the reading of vFirst and vLast as lengths along the
// direction.
bool QORTabulatedCylinder::IsWellFormed() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  return QORSurface::IsWellFormed() && !ExtrusionOf(this).IsNull() && !kernel->swapUV &&
         kernel->scaleU == 1.0 && kernel->scaleV == 1.0 && !kernel->curve1.IsNull();
}

QORTabulatedCylinderHRX::QORTabulatedCylinderHRX() = default;
QORTabulatedCylinderHRX::~QORTabulatedCylinderHRX() = default;
int QORTabulatedCylinderHRX::GetKindCode() const { return QORKindTabulatedCylinder; }

QORTabulatedCylinder* QORGeoFactory::CreateTabulatedCylinder(QORCurve* directrix,
                                                             const QORMathVector& direction,
                                                             double b0, double b1) {
  QORKernelPiece piece;
  // The negated comparison also refuses a NaN norm; a zero vector must stop here because gp_Dir
  // raises on it.
  if (!KernelPieceOf(directrix, *this, nullptr, piece) || !IsFinite(direction) ||
      !(direction.Norm() > 0) || !AllFinite({b0, b1}))
    return nullptr;
  // The ends may come in either order: b0 = 5 and b1 = -2 give the range -2 to 5, if the model
  // size allows it.
  const double lengthLow = ClampToModel(std::min(b0, b1), GetModelSize());
  const double lengthHigh = ClampToModel(std::max(b0, b1), GetModelSize());
  // Refuses equal ends, including ends that only become equal through the clamping.
  if (!(lengthHigh > lengthLow))
    return nullptr;
  // gp_Dir is normalised, so v measures true length whatever the norm of the given vector.
  const gp_Dir kernelDirection(ToGp(direction));
  // A directrix along the direction sweeps no area.
  const gp_Pnt start = Guard(gp_Pnt(), [&] { return piece.curve->Value(piece.first); });
  if (IsPieceOnLine(piece, start, kernelDirection, GetResolution()))
    return nullptr;
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_SurfaceOfLinearExtrusion(piece.curve, kernelDirection);
  });
  return MakeSurface<QORTabulatedCylinderHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // u is the directrix's modeler parameter k - shift.
    kernel.offsetU = -piece.shift;
    // These are kernel parameters, before offsetU is applied.
    kernel.uFirst = std::min(piece.first, piece.last);
    kernel.uLast = std::max(piece.first, piece.last);
    kernel.vFirst = lengthLow;
    kernel.vLast = lengthHigh;
    // Keeps the caller's curve itself, which GetDirectrix hands back.
    kernel.curve1 = directrix;
  });
}
