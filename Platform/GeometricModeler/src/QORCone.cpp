// Circular cone of the modeler.
#include "QORCone.h"

#include "QORGeoFactory.h"
#include "QORMathConstants.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"
#include "QORTolerance.h"

#include <Geom_ConicalSurface.hxx>

#include <algorithm>

using namespace QORSurfaceTools;

// Wraps an Open CASCADE conical surface, bounded by angles around the axis and by lengths along
// the rule. CreateCone converts the rule angle to a half angle, orders and checks the bounds, and
// stores them in the surface kernel as the u range (angles) and the v range (rule lengths). The
// mean radius of the piece becomes the scale of u. The getters read these values back and give NaN
// when the kernel surface is not a cone.
QOR_IMPLEMENT_CLASS(QORCone, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORConeHRX, QORClassPlain, QORCone, QORNullLateType, "GeometricModeler")

namespace {
// Gives a null handle for an empty kernel or another kind of surface; the getters use that as
// their test for NaN.
Handle(Geom_ConicalSurface) ConeOf(const QORCone* cone) {
  return Handle(Geom_ConicalSurface)::DownCast(QORKernelOf(cone)->surface);
}
} // namespace

QORCone::QORCone() = default;
QORCone::~QORCone() = default;

// The mean radius is not recomputed: it is the u scale that CreateCone stored.
double QORCone::GetMediumRadius() const {
  return ConeOf(this).IsNull() ? kNaN : QORKernelOf(this)->scaleU;
}

double QORCone::GetRadius() const {
  Handle(Geom_ConicalSurface) cone = ConeOf(this);
  return cone.IsNull() ? kNaN : cone->RefRadius();
}

double QORCone::GetHalfAngle() const {
  Handle(Geom_ConicalSurface) cone = ConeOf(this);
  return cone.IsNull() ? kNaN : cone->SemiAngle();
}

// A cone without a surface has a NaN half angle, and the comparison with NaN answers false.
bool QORCone::IsExpanding() const { return GetHalfAngle() > 0; }

QORMathAxis QORCone::GetAxisSystem() const {
  Handle(Geom_ConicalSurface) cone = ConeOf(this);
  if (cone.IsNull())
    return QORMathAxis(NaNPoint(), NaNVector(), NaNVector(), NaNVector());
  return AxisOfFrame(cone->Position());
}

void QORCone::GetAxialExtents(double& low, double& high) const {
  Handle(Geom_ConicalSurface) cone = ConeOf(this);
  if (cone.IsNull()) {
    low = high = kNaN;
    return;
  }
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  // The v range is measured along the rule, so its projection on the axis is shorter by the cosine
  // of the half angle: a length of 20 at 30 degrees becomes about 17.3.
  const double cosine = std::cos(cone->SemiAngle());
  low = kernel->vFirst * cosine;
  high = kernel->vLast * cosine;
}

void QORCone::GetRuleLengths(double& low, double& high) const {
  const bool empty = ConeOf(this).IsNull();
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  low = empty ? kNaN : kernel->vFirst;
  high = empty ? kNaN : kernel->vLast;
}

double QORCone::GetStartAngle() const {
  return ConeOf(this).IsNull() ? kNaN : QORKernelOf(this)->uFirst;
}

double QORCone::GetEndAngle() const {
  return ConeOf(this).IsNull() ? kNaN : QORKernelOf(this)->uLast;
}

// The getters take u as an angle and v as a length along the rule with no conversion, which holds
// as long as u and v are not swapped and v is not scaled.
bool QORCone::IsWellFormed() const {
  const QORSurfaceKernel* kernel = QORKernelOf(this);
  return QORSurface::IsWellFormed() && !ConeOf(this).IsNull() && !kernel->swapUV &&
         kernel->scaleV == 1.0;
}

QORConeHRX::QORConeHRX() = default;
QORConeHRX::~QORConeHRX() = default;
int QORConeHRX::GetKindCode() const { return QORKindCone; }

QORCone* QORGeoFactory::CreateCone(const QORMathAxis& axis, double radius, double ruleAngle,
                                   double angleStart, double angleEnd, double ruleStart,
                                   double ruleEnd) {
  gp_Ax3 frame;
  double angleLow, angleHigh;
  // Radius 0 is allowed and puts the origin of the axis system on the apex. The finite test comes
  // first because NaN would pass both comparisons on the radius.
  if (!AllFinite({radius, ruleAngle, ruleStart, ruleEnd}) || radius < 0 ||
      radius > GetModelSize() || !FrameOfAxis(axis, frame) ||
      !SortAngles(angleStart, angleEnd, angleLow, angleHigh))
    return nullptr;
  // The rule makes ruleAngle with the plane normal to the axis: the half angle is its
  // complement. A half angle of 0 (a cylinder) or of a quarter turn (a plane) is no cone.
  const double halfAngle = QORPIBY2 - ruleAngle;
  const double angularTolerance = GetTolerance()->GetAngularTolerance();
  // Written as negated comparisons so that NaN is refused too. A negative half angle is accepted
  // and describes a cone that narrows along its axis.
  if (!(std::fabs(halfAngle) > angularTolerance) ||
      !(std::fabs(halfAngle) < QORPIBY2 - angularTolerance))
    return nullptr;
  // The rule bounds may come in either order. They are compared after the clamping, since that
  // step can change them.
  const double ruleLow = ClampToModel(std::min(ruleStart, ruleEnd), GetModelSize());
  const double ruleHigh = ClampToModel(std::max(ruleStart, ruleEnd), GetModelSize());
  if (!(ruleHigh > ruleLow))
    return nullptr;
  // Radius at the middle of the rule range. With radius 10, half angle 30 degrees and rule lengths
  // 0 to 20, it is 10 + 0.5 * 0.5 * 20 = 15. The absolute value covers a piece beyond the apex,
  // where the signed radius is negative.
  const double mediumRadius = std::fabs(radius + std::sin(halfAngle) * 0.5 * (ruleLow + ruleHigh));
  // u is an angle times Rm: a piece centred on the apex has no scale for it.
  if (!(mediumRadius > GetResolution()))
    return nullptr;
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_ConicalSurface(frame, halfAngle, radius);
  });
  // Angles are stored unscaled in the u range; the scale that turns them into lengths is kept
  // beside them in scaleU.
  return MakeSurface<QORConeHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    kernel.scaleU = mediumRadius;
    kernel.uFirst = angleLow;
    kernel.uLast = angleHigh;
    kernel.vFirst = ruleLow;
    kernel.vLast = ruleHigh;
  });
}
