// Circle of the modeler.
#include "QORCircle.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORMathConstants.h"

#include <Geom_Circle.hxx>

#include <new>

using namespace QORCurveConversions;

// Wraps an Open CASCADE Geom_Circle as a modeler curve bounded by angular limits. The factory
// functions check the radius, the plane and any angles, then MakeCircle fills the curve kernel
// with the circle and its limits and hands the object to the container. The getters read that same
// kernel: radius, centre, plane and normal come from the Geom_Circle, the two angles from the
// limits. Each getter answers NaN values when its part of the kernel is empty.
QOR_IMPLEMENT_CLASS(QORCircle, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCircleHRX, QORClassPlain, QORCircle, QORNullLateType, "GeometricModeler")

namespace {
// Message identifier of the error raised when an arc of a conic is refused.
constexpr unsigned int kRefusedArc = 131080;

// DownCast gives a null handle when the kernel curve is null or of another kind, so callers test
// IsNull before using the result.
Handle(Geom_Circle) CircleOf(const QORCircle* circle) {
  return Handle(Geom_Circle)::DownCast(QORKernelOf(circle)->curve);
}

// Being noreturn, it lets the checks in CreateCircle go on without a return statement after each
// refusal.
[[noreturn]] void RefuseArc(const char* reason, int line) {
  auto* error = new QORError(kRefusedArc, "QORGeometricModeler", reason);
  error->Throw("QORCircle", line);
}
} // namespace

QORCircle::QORCircle() = default;
QORCircle::~QORCircle() = default;

double QORCircle::GetRadius() const {
  Handle(Geom_Circle) circle = CircleOf(this);
  return circle.IsNull() ? kNaN : circle->Radius();
}

QORMathPoint QORCircle::GetCenter() const {
  Handle(Geom_Circle) circle = CircleOf(this);
  return circle.IsNull() ? NaNPoint() : FromGp(circle->Location());
}

QORMathPlane QORCircle::GetPlane() const {
  Handle(Geom_Circle) circle = CircleOf(this);
  if (circle.IsNull())
    return QORMathPlane(NaNPoint(), NaNVector(), NaNVector());
  // The plane is rebuilt from the X and Y directions of the frame, so an angle measured in it
  // agrees with the circle's parameter.
  const gp_Ax2& frame = circle->Position();
  return QORMathPlane(FromGp(frame.Location()), FromGp(frame.XDirection()),
                      FromGp(frame.YDirection()));
}

QORMathVector QORCircle::GetNormal() const {
  Handle(Geom_Circle) circle = CircleOf(this);
  return circle.IsNull() ? NaNVector() : FromGp(circle->Position().Direction());
}

// Read from the limits, not from the Geom_Circle, which is a full turn whatever the arc. The start
// may be greater than the end.
double QORCircle::GetStartAngle() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetStart();
}

double QORCircle::GetEndAngle() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetEnd();
}

QORCircleHRX::QORCircleHRX() = default;
QORCircleHRX::~QORCircleHRX() = default;
int QORCircleHRX::GetKindCode() const { return QORKindCircle; }

namespace {
QORCircle* MakeCircle(QORGeoFactory& container, double radius, const gp_Ax2& frame, double start,
                      double end) {
  QORCircleHRX* circle = new (std::nothrow) QORCircleHRX;
  if (!circle)
    return nullptr;
  // The curve and its limits are set before AdoptRoot, so the container receives a circle that is
  // already complete.
  QORCurveKernel* kernel = QORKernelOf(circle);
  kernel->curve = new Geom_Circle(frame, radius);
  kernel->limits = QORCrvLimits(start, end);
  container.AdoptRoot(circle);
  return circle;
}
} // namespace

// A full turn from 0 to 2 pi. A bad radius or plane gives a null pointer here, while the overload
// with angles raises an error instead.
QORCircle* QORGeoFactory::CreateCircle(double radius, const QORMathPlane& plane) {
  gp_Ax2 frame;
  if (!IsUsableRadius(radius, GetResolution(), GetModelSize()) || !FrameOfPlane(plane, frame))
    return nullptr;
  return MakeCircle(*this, radius, frame, 0.0, QOR2PI);
}

QORCircle* QORGeoFactory::CreateCircle(double radius, const QORMathPlane& plane, double start,
                                       double end) {
  gp_Ax2 frame;
  if (!IsUsableRadius(radius, GetResolution(), GetModelSize()))
    RefuseArc("CreateCircle: the radius is NaN, not above the resolution or beyond the model size",
              __LINE__);
  if (!FrameOfPlane(plane, frame))
    RefuseArc("CreateCircle: the plane is NaN or its directions are parallel", __LINE__);
  // The angles go on to the limits in the order given: 3 to 1 is stored as start 3 and end 1,
  // which QORCrvLimits marks as reversed.
  if (!IsAcceptableArc(start, end))
    RefuseArc("CreateCircle: the angles are NaN, equal or more than a turn apart", __LINE__);
  return MakeCircle(*this, radius, frame, start, end);
}
