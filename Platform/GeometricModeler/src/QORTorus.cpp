// Torus of the modeler, degenerated tori included.
#include "QORTorus.h"

#include "QORGeoFactory.h"
#include "QORMathConstants.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_ToroidalSurface.hxx>

using namespace QORSurfaceTools;

// Builds tori on the kernel's Geom_ToroidalSurface and answers questions about them. Both factory
// methods check their input, settle the two angle ranges and end in MakeTorus, which stores the
// ranges, the radii as scales and the part code in the surface kernel. The queries read radii and
// axes from the kernel surface, but tell a whole torus from an apple or lemon by the part code.
// IsWellFormed checks that the two records agree.
QOR_IMPLEMENT_CLASS(QORTorus, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORTorusHRX, QORClassPlain, QORTorus, QORNullLateType, "GeometricModeler")

namespace {
// Must differ from the apple and lemon codes, since IsDegenerated takes every other value for a
// degenerated part.
constexpr int kFullTorus = -1;

// Null when the stored surface is of another kind; the queries below then answer NaN or false.
Handle(Geom_ToroidalSurface) TorusOf(const QORTorus* torus) {
  return Handle(Geom_ToroidalSurface)::DownCast(QORKernelOf(torus)->surface);
}

QORTorus* MakeTorus(QORGeoFactory& container, const gp_Ax3& frame, double major, double minor,
                    double uLow, double uHigh, double vLow, double vHigh, int part) {
  // The kernel constructor raises for a negative radius; Guard turns that into a null handle.
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_ToroidalSurface(frame, major, minor);
  });
  return MakeSurface<QORTorusHRX>(container, surface, [&](QORSurfaceKernel& kernel) {
    // The scales repeat the radii exactly, because IsWellFormed compares them with the kernel
    // surface by plain equality. Code that changes a radius has to update both.
    kernel.scaleU = major;
    kernel.scaleV = minor;
    kernel.uFirst = uLow;
    kernel.uLast = uHigh;
    kernel.vFirst = vLow;
    kernel.vLast = vHigh;
    kernel.torusPart = part;
  });
}
} // namespace

QORTorus::QORTorus() = default;
QORTorus::~QORTorus() = default;

double QORTorus::GetMajorRadius() const {
  Handle(Geom_ToroidalSurface) torus = TorusOf(this);
  return torus.IsNull() ? kNaN : torus->MajorRadius();
}

double QORTorus::GetMinorRadius() const {
  Handle(Geom_ToroidalSurface) torus = TorusOf(this);
  return torus.IsNull() ? kNaN : torus->MinorRadius();
}

QORMathAxis QORTorus::GetAxisSystem() const {
  Handle(Geom_ToroidalSurface) torus = TorusOf(this);
  if (torus.IsNull())
    return QORMathAxis(NaNPoint(), NaNVector(), NaNVector(), NaNVector());
  return AxisOfFrame(torus->Position());
}

bool QORTorus::IsDegenerated() const {
  return !TorusOf(this).IsNull() && QORKernelOf(this)->torusPart != kFullTorus;
}

bool QORTorus::IsApplePart() const {
  return !TorusOf(this).IsNull() && QORKernelOf(this)->torusPart == QORTorusApple;
}

bool QORTorus::IsWellFormed() const {
  Handle(Geom_ToroidalSurface) torus = TorusOf(this);
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  if (!QORSurface::IsWellFormed() || torus.IsNull() || kernel->swapUV ||
      kernel->scaleU != torus->MajorRadius() || kernel->scaleV != torus->MinorRadius())
    return false;
  // Same border as in CreateDegeneratedTorus: equal radii already count as degenerated.
  const bool degenerated = torus->MinorRadius() >= torus->MajorRadius();
  const int part = kernel->torusPart;
  return degenerated ? part == QORTorusApple || part == QORTorusLemon : part == kFullTorus;
}

QORTorusHRX::QORTorusHRX() = default;
QORTorusHRX::~QORTorusHRX() = default;
int QORTorusHRX::GetKindCode() const { return QORKindTorus; }

// Null for a refused axis, radius or angle range. Radii 10 and 3 pass, 10 and 10 do not. A major
// radius larger by no more than the resolution is refused here and by CreateDegeneratedTorus too.
QORTorus* QORGeoFactory::CreateTorus(const QORMathAxis& axis, double majorRadius, double uStart,
                                     double uEnd, double minorRadius, double vStart, double vEnd) {
  gp_Ax3 frame;
  double uLow, uHigh, vLow, vHigh;
  if (!IsUsableRadius(majorRadius, *this) || !IsUsableRadius(minorRadius, *this) ||
      !FrameOfAxis(axis, frame) || !SortAngles(uStart, uEnd, uLow, uHigh) ||
      !SortAngles(vStart, vEnd, vLow, vHigh))
    return nullptr;
  // A tube that reaches the axis makes a degenerated torus (CreateDegeneratedTorus).
  if (!(majorRadius - minorRadius > GetResolution()))
    return nullptr;
  return MakeTorus(*this, frame, majorRadius, minorRadius, uLow, uHigh, vLow, vHigh, kFullTorus);
}

QORTorus* QORGeoFactory::CreateDegeneratedTorus(const QORMathAxis& axis, double majorRadius,
                                                double uStart, double uEnd, double minorRadius,
                                                int part) {
  gp_Ax3 frame;
  double uLow, uHigh;
  if ((part != QORTorusApple && part != QORTorusLemon) || !IsUsableRadius(majorRadius, *this) ||
      !IsUsableRadius(minorRadius, *this) || !FrameOfAxis(axis, frame) ||
      !SortAngles(uStart, uEnd, uLow, uHigh) || minorRadius < majorRadius)
    return nullptr;
  // The lemon is the arc beyond the axis; a horn torus (r = R) has none.
  if (part == QORTorusLemon && !(minorRadius - majorRadius > GetResolution()))
    return nullptr;
  // The tube meets the axis where R + r cos v = 0, so w = acos(-R / r); r >= R, checked above,
  // keeps the ratio within the range of acos. For R = 1 and r = 2, w is 120 degrees: the apple
  // runs from -120 to 120 and the lemon from 120 to 240. For r = R, w is 180 degrees and the apple
  // takes the whole tube circle.
  const double w = std::acos(-majorRadius / minorRadius);
  const double vLow = part == QORTorusApple ? -w : w;
  const double vHigh = part == QORTorusApple ? w : QOR2PI - w;
  return MakeTorus(*this, frame, majorRadius, minorRadius, uLow, uHigh, vLow, vHigh, part);
}
