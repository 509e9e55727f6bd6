// P-circle of the modeler.
#include "QORPCircle.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"

#include <Geom2d_Circle.hxx>
#include <gp_Ax22d.hxx>

#include <new>

using namespace QORCurveConversions;

// Describes a circular arc drawn in the (u, v) plane of a support surface. Radius and centre come
// from the kernel's 2D circle, while the arc's angles are the curve's limits. The factory method
// checks support, centre, radius and arc, then leaves filling and adoption to
// QORPCurveSupport::Finish.
QOR_IMPLEMENT_CLASS(QORPCircle, QORClassPlain, QORPCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPCircleHRX, QORClassPlain, QORPCircle, QORNullLateType, "GeometricModeler")

namespace {
Handle(Geom2d_Circle) CircleOf(const QORPCircle* circle) {
  return Handle(Geom2d_Circle)::DownCast(QORKernelOf(circle)->curve2d);
}
} // namespace

QORPCircle::QORPCircle() = default;
QORPCircle::~QORPCircle() = default;

double QORPCircle::GetRadius() const {
  Handle(Geom2d_Circle) circle = CircleOf(this);
  return circle.IsNull() ? kNaN : circle->Radius();
}

QORSurParam QORPCircle::GetCenter() const {
  Handle(Geom2d_Circle) circle = CircleOf(this);
  return circle.IsNull() ? NaNSurParam() : SurParamFromGp(circle->Location());
}

double QORPCircle::GetStartAngle() const {
  // The circle is created with no parameter shift, so its limits are directly angles in radians.
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetStart();
}

double QORPCircle::GetEndAngle() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetEnd();
}

QORPCircleHRX::QORPCircleHRX() = default;
QORPCircleHRX::~QORPCircleHRX() = default;
int QORPCircleHRX::GetKindCode() const { return QORKindPCircle; }

QORPCircle* QORGeoFactory::CreatePCircle(const QORMathPoint2D& centre, double radius, double start,
                                         double end, QORSurface* support) {
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !IsFinite(centre) ||
      !IsUsableRadius(radius, GetResolution(), GetModelSize()) || !IsAcceptableArc(start, end))
    return nullptr;
  // Angles start at the u axis and grow towards v: with centre (1, 1) and radius 2, angle 0 gives
  // (3, 1) and a quarter turn gives (1, 3).
  Handle(Geom2d_Curve) circle =
      new Geom2d_Circle(gp_Ax22d(ToGp(centre), gp_Dir2d(1.0, 0.0), gp_Dir2d(0.0, 1.0)), radius);
  // A failed allocation passes null to Finish, which returns null for it.
  return static_cast<QORPCircle*>(QORPCurveSupport::Finish(
      *this, new (std::nothrow) QORPCircleHRX, circle, 0.0, QORCrvLimits(start, end), support));
}
