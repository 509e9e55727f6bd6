// Surface of revolution of the modeler.
#include "QORRevolutionSurface.h"

#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"

#include <Geom_SurfaceOfRevolution.hxx>

#include <algorithm>

using namespace QORSurfaceTools;

// Sweeps a profile curve about an axis and presents the result with u along the profile and v as
// the angle, the reverse of the kernel's order. Kernel fields bridge the two: swapUV exchanges the
// parameters, offsetU and scaleU map the profile parameter, and scaleV acts on the angle.
// CreateRevolutionSurface sets the swap and offset, and the getters depend on the same
// conventions.
QOR_IMPLEMENT_CLASS(QORRevolutionSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORRevolutionSurfaceHRX, QORClassPlain, QORRevolutionSurface, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_SurfaceOfRevolution) RevolutionOf(const QORRevolutionSurface* surface) {
  return Handle(Geom_SurfaceOfRevolution)::DownCast(QORKernelOf(surface)->surface);
}
} // namespace

QORRevolutionSurface::QORRevolutionSurface() = default;
QORRevolutionSurface::~QORRevolutionSurface() = default;

QORCurve* QORRevolutionSurface::GetProfile() const {
  return RevolutionOf(this).IsNull() ? nullptr : QORKernelOf(this)->curve1.Ptr();
}

QORMathAxis QORRevolutionSurface::GetAxisSystem() const {
  if (RevolutionOf(this).IsNull())
    return QORMathAxis(NaNPoint(), NaNVector(), NaNVector(), NaNVector());
  return AxisOfFrame(QORKernelOf(this)->frame);
}

// The kernel's u is the angle: the modeler's v.
double QORRevolutionSurface::GetStartAngle() const {
  return RevolutionOf(this).IsNull() ? kNaN : QORKernelOf(this)->uFirst;
}

double QORRevolutionSurface::GetEndAngle() const {
  return RevolutionOf(this).IsNull() ? kNaN : QORKernelOf(this)->uLast;
}

bool QORRevolutionSurface::SetVParamFactor(double k) {
  // Zero and negative factors are refused along with infinite ones and NaN, and a refusal keeps
  // the old factor.
  if (RevolutionOf(this).IsNull() || !std::isfinite(k) || !(k > 0))
    return false;
  // The limits are kept in the kernel's angles, so they follow the new factor.
  QORKernelOf(this)->scaleV = k;
  return true;
}

double QORRevolutionSurface::GetVParamFactor() const {
  return RevolutionOf(this).IsNull() ? kNaN : QORKernelOf(this)->scaleV;
}

QORMathTransformation1D QORRevolutionSurface::GetUToProfileTransformation() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  if (RevolutionOf(this).IsNull() || !kernel->curve1)
    return QORMathTransformation1D(kNaN, kNaN);
  // u = scaleU k + offsetU for the kernel's profile parameter k, and t = k - shift.
  const double shift = QORKernelOf(kernel->curve1.Ptr())->parameterShift;
  // Solving for the profile gives t = u / scaleU - offsetU / scaleU - shift. For scaleU 2, offsetU
  // 6 and shift 1 this is 0.5 u - 4, so u = 10 gives t = 1; the long way, k is (10 - 6) / 2 = 2
  // and t is 2 - 1.
  return QORMathTransformation1D(1.0 / kernel->scaleU, -kernel->offsetU / kernel->scaleU - shift);
}

bool QORRevolutionSurface::IsWellFormed() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  // The swap flag is required because the angle getters read the kernel's u as the angle.
  return QORSurface::IsWellFormed() && !RevolutionOf(this).IsNull() && kernel->swapUV &&
         !kernel->curve1.IsNull();
}

QORRevolutionSurfaceHRX::QORRevolutionSurfaceHRX() = default;
QORRevolutionSurfaceHRX::~QORRevolutionSurfaceHRX() = default;
int QORRevolutionSurfaceHRX::GetKindCode() const { return QORKindRevolutionSurface; }

QORRevolutionSurface* QORGeoFactory::CreateRevolutionSurface(QORCurve* profile,
                                                             const QORMathAxis& frame,
                                                             double startAngle, double endAngle) {
  QORKernelPiece piece;
  gp_Ax3 axis;
  double angleLow, angleHigh;
  // The tests also fill piece, axis and the two angles, so these are read only after the whole
  // chain has passed.
  if (!KernelPieceOf(profile, *this, nullptr, piece) || !FrameOfAxis(frame, axis) ||
      !SortAngles(startAngle, endAngle, angleLow, angleHigh))
    return nullptr;
  // A profile lying on the axis sweeps nothing.
  if (IsPieceOnLine(piece, axis.Location(), axis.Direction(), GetResolution()))
    return nullptr;
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_SurfaceOfRevolution(piece.curve, axis.Axis());
  });
  return MakeSurface<QORRevolutionSurfaceHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // u is the profile's modeler parameter k - shift; v the angle (the kernel's u).
    kernel.swapUV = true;
    // This is u = k - shift written as an offset: for a shift of -pi/2 the offset is pi/2, and k =
    // 0 gives u = pi/2.
    kernel.offsetU = -piece.shift;
    kernel.uFirst = angleLow;
    kernel.uLast = angleHigh;
    // The piece's ends may come in either order, and the limits need the lower first: ends 5 and 2
    // become 2 and 5. They are kernel values, without the offset.
    kernel.vFirst = std::min(piece.first, piece.last);
    kernel.vLast = std::max(piece.first, piece.last);
    // The kernel surface was given just the main axis, so the whole frame is kept for
    // GetAxisSystem to return its X and Y directions.
    kernel.frame = axis;
    kernel.curve1 = profile;
  });
}
