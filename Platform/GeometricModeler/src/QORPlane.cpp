// Plane of the modeler.
#include "QORPlane.h"

#include "QORGeoFactory.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"
#include "QORTolerance.h"

#include <Geom_Plane.hxx>

using namespace QORSurfaceTools;

// Wraps a kernel plane and translates it to and from an origin with two directions. CreatePlane
// takes finite, orthogonal directions and sets limits around the origin; the getters read the
// kernel frame back and give NaN values when the kernel surface is not a plane.
QOR_IMPLEMENT_CLASS(QORPlane, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPlaneHRX, QORClassPlain, QORPlane, QORNullLateType, "GeometricModeler")

namespace {
Handle(Geom_Plane) PlaneOf(const QORPlane* plane) {
  return Handle(Geom_Plane)::DownCast(QORKernelOf(plane)->surface);
}
} // namespace

QORPlane::QORPlane() = default;
QORPlane::~QORPlane() = default;

QORMathPlane QORPlane::GetPlane() const {
  Handle(Geom_Plane) plane = PlaneOf(this);
  if (plane.IsNull())
    return QORMathPlane(NaNPoint(), NaNVector(), NaNVector());
  const gp_Ax3& frame = plane->Position();
  return QORMathPlane(FromGp(frame.Location()), FromGp(frame.XDirection()),
                      FromGp(frame.YDirection()));
}

void QORPlane::GetOriginAndNormal(QORMathPoint& origin, QORMathDirection& normal) const {
  Handle(Geom_Plane) plane = PlaneOf(this);
  // Both outputs are overwritten here too, so the caller's earlier values do not survive.
  if (plane.IsNull()) {
    origin = NaNPoint();
    normal = QORMathDirection(kNaN, kNaN, kNaN);
    return;
  }
  const gp_Ax3& frame = plane->Position();
  origin = FromGp(frame.Location());
  // X ^ Y, which is the frame's main direction only for a right-handed frame.
  normal = QORMathDirection(FromGp(frame.XDirection().Crossed(frame.YDirection())));
}

// Adds to the base check that the kernel surface really is a plane.
bool QORPlane::IsWellFormed() const {
  return QORSurface::IsWellFormed() && !PlaneOf(this).IsNull();
}

QORPlaneHRX::QORPlaneHRX() = default;
QORPlaneHRX::~QORPlaneHRX() = default;
int QORPlaneHRX::GetKindCode() const { return QORKindPlane; }

QORPlane* QORGeoFactory::CreatePlane(const QORMathPlane& plane) {
  const QORMathPoint& origin = plane.GetOrigin();
  const QORMathDirection& first = plane.GetFirstDirection();
  const QORMathDirection& second = plane.GetSecondDirection();
  if (!IsFinite(origin) || !IsFinite(first) || !IsFinite(second))
    return nullptr;
  // (u, v) follow the directions only when they are orthogonal; rounding is accepted.
  const double angularTolerance = GetTolerance()->GetAngularTolerance();
  // For unit directions the product is the cosine of their angle, which near a right angle is the
  // deviation in radians: 89.9 degrees gives about 0.0017. Parallel directions give 1 or -1 and
  // are refused before their cross product, which would be zero.
  if (std::fabs(first * second) > angularTolerance)
    return nullptr;
  // With first ^ second as main direction and first as X, the frame's Y is main ^ X, which points
  // along second. This makes u follow first and v follow second.
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&]() -> Handle(Geom_Surface) {
    return new Geom_Plane(gp_Ax3(ToGp(origin), gp_Dir(ToGp(first ^ second)), gp_Dir(ToGp(first))));
  });
  const double size = GetModelSize();
  return MakeSurface<QORPlaneHRX>(*this, surface, [&](QORSurfaceKernel& kernel) {
    // The parameters are lengths from the origin, so this is a square of side 2 * size centred on
    // it.
    kernel.SetLimits(-size, -size, size, size);
  });
}
