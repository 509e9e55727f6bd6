// Codecs of the surfaces of the modeler in saved streams. One layout serves every kind:
//   kernel surface, scaleU, scaleV, offsetU, offsetV, swapUV, uFirst, uLast, vFirst, vLast,
//   torus part, frame (origin, Z, X, right-handed flag), distance, radius,
//   tags of curve1, curve2, basis (0 when unset), curveLimits1, curveLimits2.
#include "QORHRXCodecTables.h"

#include "QORCurve.h"
#include "QORHRXCodecSupport.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>

#include <cmath>

namespace {
// Saves and restores surfaces as one flat sequence of fields, the same for each kind in the table.
// WriteSurface and ReadSurface must visit those fields in the same order, because nothing in them
// marks where a field begins, so a change to one needs the same change in the other. Reading
// starts from an empty surface of the requested kind, fills its kernel and stops through Fail as
// soon as a value breaks a rule. ReadKind binds a kind to ReadSurface at compile time, and the
// table at the end pairs each kind and class name with these functions.
void WriteAxis(QORHRXObjectWriter& out, const gp_Ax3& frame) {
  const gp_Pnt& o = frame.Location();
  const gp_Dir& z = frame.Direction();
  const gp_Dir& x = frame.XDirection();
  for (double value : {o.X(), o.Y(), o.Z(), z.X(), z.Y(), z.Z(), x.X(), x.Y(), x.Z()})
    out.WriteDouble(value);
  // Y is not stored, since Z and X fix it up to its sign. This flag carries the sign.
  out.WriteLong(frame.Direct() ? 1 : 0);
}

// Rebuilds the frame that WriteAxis stored, reading nine numbers and then the handedness flag. The
// checks come before the gp constructors, which throw on a null direction or on parallel axes, so
// that bad data is reported through Fail instead.
gp_Ax3 ReadAxis(QORHRXObjectReader& in) {
  double v[9];
  for (double& value : v) {
    value = in.ReadDouble("frame");
    if (!std::isfinite(value))
      in.Fail("frame is not finite", "surface");
  }
  bool direct = in.ReadBoundedLong("frame handedness", 0, 1) != 0;
  gp_Vec z(v[3], v[4], v[5]), x(v[6], v[7], v[8]);
  // The cross product vanishes when X is parallel to Z, which leaves no plane for X and Y. With Z
  // (0,0,1) and X (0,0,2) both lengths pass, but the product is zero and the frame is refused.
  if (z.Magnitude() < 1e-12 || x.Magnitude() < 1e-12 || z.Crossed(x).Magnitude() < 1e-12)
    in.Fail("degenerate frame", "surface");
  gp_Ax3 frame(gp_Pnt(v[0], v[1], v[2]), gp_Dir(z), gp_Dir(x));
  // The constructor yields a right-handed frame with Y = Z ^ X. For Z (0,0,1), X (1,0,0) and a
  // stored flag of 0, Y turns from (0,1,0) to (0,-1,0).
  if (frame.Direct() != direct)
    frame.YReverse();
  return frame;
}

// The kernel surface each kind is built on; an empty handle type name means any surface.
bool HasKindGeometry(int kind, const Handle(Geom_Surface) & surface) {
  if (surface.IsNull())
    return false;
  // IsKind also accepts classes derived from the one named. Kinds without a case, such as sweeps
  // and fillets, have no fixed kernel class and pass with any geometry that is not null.
  switch (kind) {
  case QORKindPlane:
    return surface->IsKind(STANDARD_TYPE(Geom_Plane));
  case QORKindCylinder:
    return surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface));
  case QORKindCone:
    return surface->IsKind(STANDARD_TYPE(Geom_ConicalSurface));
  case QORKindSphere:
    return surface->IsKind(STANDARD_TYPE(Geom_SphericalSurface));
  case QORKindTorus:
    return surface->IsKind(STANDARD_TYPE(Geom_ToroidalSurface));
  case QORKindNurbsSurface:
  case QORKindRuledSurface:
  case QORKindGenericRuledSurface:
    return surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface));
  case QORKindRevolutionSurface:
    return surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution));
  case QORKindTabulatedCylinder:
    return surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion));
  case QORKindOffsetSurface:
  case QORKindProcOffsetSurface:
    return surface->IsKind(STANDARD_TYPE(Geom_OffsetSurface));
  default:
    return true;
  }
}

// Writes each field whatever the kind, so a plane also stores its distance, radius and curve tags.
// The cast is unchecked: the function must be registered for surface kinds alone, as in the table
// below.
void WriteSurface(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORSurfaceKernel* k = QORKernelOf(static_cast<const QORSurface*>(&object));
  out.WriteBytes(QOREncodeSurface(k->surface));
  for (double value : {k->scaleU, k->scaleV, k->offsetU, k->offsetV})
    out.WriteDouble(value);
  out.WriteLong(k->swapUV ? 1 : 0);
  for (double value : {k->uFirst, k->uLast, k->vFirst, k->vLast})
    out.WriteDouble(value);
  out.WriteLong(k->torusPart);
  WriteAxis(out, k->frame);
  out.WriteDouble(k->distance);
  out.WriteDouble(k->radius);
  out.WriteReference(k->curve1.Ptr());
  out.WriteReference(k->curve2.Ptr());
  out.WriteReference(k->basis.Ptr());
  QORWriteLimits(out, k->curveLimits1);
  QORWriteLimits(out, k->curveLimits2);
}

QORIHRXObject* ReadSurface(QORHRXObjectReader& in, int kind) {
  QOR_var<QORSurface> surface = QOR_var<QORSurface>::Adopt(QORNewSurfaceOfKind(kind));
  // The lines after each Fail count on it not returning; here the surface would be dereferenced
  // while null.
  if (surface.IsNull())
    in.Fail("unknown surface kind", "surface");
  QORSurfaceKernel* k = QORKernelOf(surface.Ptr());
  k->surface = QORDecodeSurface(in, in.ReadBytes("surface geometry"), "surface geometry");
  // Checked before the other fields are read, so that a kind is never paired with geometry of
  // another class, for instance a cylinder kind holding a plane.
  if (!HasKindGeometry(kind, k->surface))
    in.Fail("surface without geometry of its kind", surface->IsA());
  k->scaleU = in.ReadDouble("scale U");
  k->scaleV = in.ReadDouble("scale V");
  // Written as !(x > 0) so that NaN fails too, which x <= 0 would let through. Infinity passes
  // that comparison and needs the separate finite test.
  if (!(k->scaleU > 0) || !(k->scaleV > 0) || !std::isfinite(k->scaleU) ||
      !std::isfinite(k->scaleV))
    in.Fail("parameter scales must be positive", surface->IsA());
  k->offsetU = in.ReadDouble("offset U");
  k->offsetV = in.ReadDouble("offset V");
  k->swapUV = in.ReadBoundedLong("swap", 0, 1) != 0;
  k->uFirst = in.ReadDouble("limits");
  k->uLast = in.ReadDouble("limits");
  k->vFirst = in.ReadDouble("limits");
  k->vLast = in.ReadDouble("limits");
  // The negated comparison refuses NaN as well as reversed limits. Equal ends are accepted, so 2
  // to 2 passes while 3 to 2 fails.
  if (!(k->uFirst <= k->uLast) || !(k->vFirst <= k->vLast))
    in.Fail("surface limits are not ordered", surface->IsA());
  k->torusPart = static_cast<int>(in.ReadBoundedLong("torus part", -1, 1));
  k->frame = ReadAxis(in);
  k->distance = in.ReadDouble("distance");
  k->radius = in.ReadDouble("radius");
  k->curve1 = QOR_var<QORCurve>(in.ReadReference("first curve", true));
  k->curve2 = QOR_var<QORCurve>(in.ReadReference("second curve", true));
  k->basis = QOR_var<QORSurface>(in.ReadReference("basis surface", true));
  k->curveLimits1 = QORReadLimits(in);
  k->curveLimits2 = QORReadLimits(in);
  QORSurface* made = surface.Ptr();
  // The local holder gives up its own reference on return. The one added here keeps the surface
  // alive and passes to the caller; without it the returned pointer would dangle.
  made->AddRef();
  return made;
}

// A table entry holds a plain function that takes just the reader, so the kind has to be part of
// the function itself. Each instantiation supplies one.
template <int Kind>
QORIHRXObject* ReadKind(QORHRXObjectReader& in) {
  return ReadSurface(in, Kind);
}

#define QOR_SURFACE_CODEC(Kind, Name)                                                              \
  { Kind, Name, &WriteSurface, &ReadKind<Kind> }
// The rows share WriteSurface and differ in their reader. Those from QORKindSweepSurface down take
// the default branch of HasKindGeometry, so a new kind that needs a particular kernel class also
// needs a case there.
const QORHRXKindCodec kSurfaceCodecs[] = {
    QOR_SURFACE_CODEC(QORKindPlane, "QORPlaneHRX"),
    QOR_SURFACE_CODEC(QORKindCylinder, "QORCylinderHRX"),
    QOR_SURFACE_CODEC(QORKindCone, "QORConeHRX"),
    QOR_SURFACE_CODEC(QORKindSphere, "QORSphereHRX"),
    QOR_SURFACE_CODEC(QORKindTorus, "QORTorusHRX"),
    QOR_SURFACE_CODEC(QORKindNurbsSurface, "QORNurbsSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindRevolutionSurface, "QORRevolutionSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindTabulatedCylinder, "QORTabulatedCylinderHRX"),
    QOR_SURFACE_CODEC(QORKindRuledSurface, "QORRuledSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindGenericRuledSurface, "QORGenericRuledSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindOffsetSurface, "QOROffsetSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindProcOffsetSurface, "QORProcOffsetSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindSweepSurface, "QORSweepSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindCircularSweep, "QORCircularSweepHRX"),
    QOR_SURFACE_CODEC(QORKindFilletSurface, "QORFilletSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindGenericFillet, "QORGenericFilletHRX"),
    QOR_SURFACE_CODEC(QORKindChamferSurface, "QORChamferSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindDraftSurface, "QORDraftSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindDirectionalSurface, "QORDirectionalSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindForeignSurface, "QORForeignSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindLinearTransfoSurface, "QORLinearTransfoSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindNonLinearTransfoSurface, "QORNonLinearTransfoSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindSubdivCellSurface, "QORSubdivCellSurfaceHRX"),
    QOR_SURFACE_CODEC(QORKindSubdivGridSurface, "QORSubdivGridSurfaceHRX"),
};
#undef QOR_SURFACE_CODEC
} // namespace

QORHRXCodecTable QORSurfaceCodecTable() {
  // The count follows the array, so adding a row needs no change here. The array has static
  // storage and outlives any table returned.
  return {kSurfaceCodecs, sizeof kSurfaceCodecs / sizeof kSurfaceCodecs[0]};
}
