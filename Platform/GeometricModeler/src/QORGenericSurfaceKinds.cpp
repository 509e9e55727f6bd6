// Surface kinds with only the generic behaviour, the table of every surface kind, and the
// creations on an existing surface, on NURBS data and on a kernel surface.
#include "QORGenericSurfaceKinds.h"

#include "QORCone.h"
#include "QORCylinder.h"
#include "QORGenericRuledSurface.h"
#include "QORGeoFactory.h"
#include "QORNurbsSurface.h"
#include "QOROffsetSurface.h"
#include "QORPlane.h"
#include "QORProcOffsetSurface.h"
#include "QORRevolutionSurface.h"
#include "QORRuledSurface.h"
#include "QORSphere.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSurfaceTools.h"
#include "QORSweepSurface.h"
#include "QORTabulatedCylinder.h"
#include "QORTorus.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>

using namespace QORSurfaceTools;

// Implements ten surface kinds that add no behaviour beyond their kind code, and makes surfaces of
// a kind chosen at run time. A table links each kind code to a creation function and to a role,
// and the role decides which creation may make the kind. The creations on a source surface, on
// NURBS data and on a kernel surface check their input first and then meet in MakeOfKind, which
// completes a kernel before it creates the object and hands it to the container.
// QORNewSurfaceOfKind stands apart: it only creates the bare object.
QOR_IMPLEMENT_CLASS(QORFilletSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORFilletSurfaceHRX, QORClassPlain, QORFilletSurface, QORNullLateType,
                    "GeometricModeler")
QORFilletSurface::QORFilletSurface() = default;
QORFilletSurface::~QORFilletSurface() = default;
QORFilletSurfaceHRX::QORFilletSurfaceHRX() = default;
QORFilletSurfaceHRX::~QORFilletSurfaceHRX() = default;
// Must stay the code of the table row that creates this class, otherwise an object asked for under
// one code would report another. The same holds for the other HRX classes below.
int QORFilletSurfaceHRX::GetKindCode() const { return QORKindFilletSurface; }

QOR_IMPLEMENT_CLASS(QORGenericFillet, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORGenericFilletHRX, QORClassPlain, QORGenericFillet, QORNullLateType,
                    "GeometricModeler")
QORGenericFillet::QORGenericFillet() = default;
QORGenericFillet::~QORGenericFillet() = default;
QORGenericFilletHRX::QORGenericFilletHRX() = default;
QORGenericFilletHRX::~QORGenericFilletHRX() = default;
int QORGenericFilletHRX::GetKindCode() const { return QORKindGenericFillet; }

QOR_IMPLEMENT_CLASS(QORChamferSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORChamferSurfaceHRX, QORClassPlain, QORChamferSurface, QORNullLateType,
                    "GeometricModeler")
QORChamferSurface::QORChamferSurface() = default;
QORChamferSurface::~QORChamferSurface() = default;
QORChamferSurfaceHRX::QORChamferSurfaceHRX() = default;
QORChamferSurfaceHRX::~QORChamferSurfaceHRX() = default;
int QORChamferSurfaceHRX::GetKindCode() const { return QORKindChamferSurface; }

QOR_IMPLEMENT_CLASS(QORDraftSurface, QORClassPlain, QORSurface, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORDraftSurfaceHRX, QORClassPlain, QORDraftSurface, QORNullLateType,
                    "GeometricModeler")
QORDraftSurface::QORDraftSurface() = default;
QORDraftSurface::~QORDraftSurface() = default;
QORDraftSurfaceHRX::QORDraftSurfaceHRX() = default;
QORDraftSurfaceHRX::~QORDraftSurfaceHRX() = default;
int QORDraftSurfaceHRX::GetKindCode() const { return QORKindDraftSurface; }

QOR_IMPLEMENT_CLASS(QORDirectionalSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORDirectionalSurfaceHRX, QORClassPlain, QORDirectionalSurface, QORNullLateType,
                    "GeometricModeler")
QORDirectionalSurface::QORDirectionalSurface() = default;
QORDirectionalSurface::~QORDirectionalSurface() = default;
QORDirectionalSurfaceHRX::QORDirectionalSurfaceHRX() = default;
QORDirectionalSurfaceHRX::~QORDirectionalSurfaceHRX() = default;
int QORDirectionalSurfaceHRX::GetKindCode() const { return QORKindDirectionalSurface; }

QOR_IMPLEMENT_CLASS(QORForeignSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORForeignSurfaceHRX, QORClassPlain, QORForeignSurface, QORNullLateType,
                    "GeometricModeler")
QORForeignSurface::QORForeignSurface() = default;
QORForeignSurface::~QORForeignSurface() = default;
QORForeignSurfaceHRX::QORForeignSurfaceHRX() = default;
QORForeignSurfaceHRX::~QORForeignSurfaceHRX() = default;
int QORForeignSurfaceHRX::GetKindCode() const { return QORKindForeignSurface; }

QOR_IMPLEMENT_CLASS(QORLinearTransfoSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORLinearTransfoSurfaceHRX, QORClassPlain, QORLinearTransfoSurface,
                    QORNullLateType, "GeometricModeler")
QORLinearTransfoSurface::QORLinearTransfoSurface() = default;
QORLinearTransfoSurface::~QORLinearTransfoSurface() = default;
QORLinearTransfoSurfaceHRX::QORLinearTransfoSurfaceHRX() = default;
QORLinearTransfoSurfaceHRX::~QORLinearTransfoSurfaceHRX() = default;
int QORLinearTransfoSurfaceHRX::GetKindCode() const { return QORKindLinearTransfoSurface; }

QOR_IMPLEMENT_CLASS(QORNonLinearTransfoSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORNonLinearTransfoSurfaceHRX, QORClassPlain, QORNonLinearTransfoSurface,
                    QORNullLateType, "GeometricModeler")
QORNonLinearTransfoSurface::QORNonLinearTransfoSurface() = default;
QORNonLinearTransfoSurface::~QORNonLinearTransfoSurface() = default;
QORNonLinearTransfoSurfaceHRX::QORNonLinearTransfoSurfaceHRX() = default;
QORNonLinearTransfoSurfaceHRX::~QORNonLinearTransfoSurfaceHRX() = default;
int QORNonLinearTransfoSurfaceHRX::GetKindCode() const { return QORKindNonLinearTransfoSurface; }

QOR_IMPLEMENT_CLASS(QORSubdivCellSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORSubdivCellSurfaceHRX, QORClassPlain, QORSubdivCellSurface, QORNullLateType,
                    "GeometricModeler")
QORSubdivCellSurface::QORSubdivCellSurface() = default;
QORSubdivCellSurface::~QORSubdivCellSurface() = default;
QORSubdivCellSurfaceHRX::QORSubdivCellSurfaceHRX() = default;
QORSubdivCellSurfaceHRX::~QORSubdivCellSurfaceHRX() = default;
int QORSubdivCellSurfaceHRX::GetKindCode() const { return QORKindSubdivCellSurface; }

QOR_IMPLEMENT_CLASS(QORSubdivGridSurface, QORClassPlain, QORSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORSubdivGridSurfaceHRX, QORClassPlain, QORSubdivGridSurface, QORNullLateType,
                    "GeometricModeler")
QORSubdivGridSurface::QORSubdivGridSurface() = default;
QORSubdivGridSurface::~QORSubdivGridSurface() = default;
QORSubdivGridSurfaceHRX::QORSubdivGridSurfaceHRX() = default;
QORSubdivGridSurfaceHRX::~QORSubdivGridSurfaceHRX() = default;
int QORSubdivGridSurfaceHRX::GetKindCode() const { return QORKindSubdivGridSurface; }

namespace {

// What a kind needs beyond its kernel surface, which decides the creations that may make it.
enum class QORKindRole {
  // The creations below that take geometry refuse this role, because a kernel surface alone would
  // leave such an object without the rest of its state. QORNewSurfaceOfKind still makes the bare
  // object.
  kCanonical, // more state than a kernel surface: made only by its own Create
  // QORCreateSurfaceOnKernel checks the type by a downcast and refuses any other surface, and
  // CreateSurfaceOfKind does not accept this role.
  kNurbs,     // a Geom_BSplineSurface
  // Checked by a downcast like kNurbs; the offset distance is also read from the kernel surface
  // into the modeler's kernel.
  kOffset,    // a Geom_OffsetSurface
  // MakeOfKind attaches the NURBS representation, which belongs to the container as an object of
  // its own and so has to be removed again if the sweep cannot be made.
  kSweep,     // any surface, with its NURBS representation
  // The surface needs no type check and no companion object, so only the kernel surface and its
  // limits have to be set.
  kGeneric,   // any surface
};

// One line of the kind table. The create function returns the base type, and the callers cast it
// statically to QORSurface, so a row may only name a class derived from QORSurface.
struct QORSurfaceKindRow {
  int kindCode;
  QORBaseUnknown* (*create)();
  QORKindRole role;
};

// Every surface kind, in the order of their codes.
const QORSurfaceKindRow* FindKind(int kindCode) {
  // Built once, on the first call, and kept until the program ends, so the row pointers handed out
  // stay valid. A new surface kind needs a row here, with the role that matches the state it
  // requires; without one, every creation in these functions returns null for its code.
  static const QORSurfaceKindRow kKinds[] = {
      {QORKindPlane, &QORPlaneHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindCylinder, &QORCylinderHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindCone, &QORConeHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindSphere, &QORSphereHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindTorus, &QORTorusHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindNurbsSurface, &QORNurbsSurfaceHRX::CreateItself, QORKindRole::kNurbs},
      {QORKindRevolutionSurface, &QORRevolutionSurfaceHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindTabulatedCylinder, &QORTabulatedCylinderHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindRuledSurface, &QORRuledSurfaceHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindGenericRuledSurface, &QORGenericRuledSurfaceHRX::CreateItself,
       QORKindRole::kCanonical},
      {QORKindOffsetSurface, &QOROffsetSurfaceHRX::CreateItself, QORKindRole::kOffset},
      {QORKindProcOffsetSurface, &QORProcOffsetSurfaceHRX::CreateItself, QORKindRole::kCanonical},
      {QORKindSweepSurface, &QORSweepSurfaceHRX::CreateItself, QORKindRole::kSweep},
      {QORKindCircularSweep, &QORCircularSweepHRX::CreateItself, QORKindRole::kSweep},
      {QORKindFilletSurface, &QORFilletSurfaceHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindGenericFillet, &QORGenericFilletHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindChamferSurface, &QORChamferSurfaceHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindDraftSurface, &QORDraftSurfaceHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindDirectionalSurface, &QORDirectionalSurfaceHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindForeignSurface, &QORForeignSurfaceHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindLinearTransfoSurface, &QORLinearTransfoSurfaceHRX::CreateItself,
       QORKindRole::kGeneric},
      {QORKindNonLinearTransfoSurface, &QORNonLinearTransfoSurfaceHRX::CreateItself,
       QORKindRole::kGeneric},
      {QORKindSubdivCellSurface, &QORSubdivCellSurfaceHRX::CreateItself, QORKindRole::kGeneric},
      {QORKindSubdivGridSurface, &QORSubdivGridSurfaceHRX::CreateItself, QORKindRole::kGeneric},
  };
  // A linear search by code, so the result does not depend on the order of the rows as long as no
  // code appears twice; with a duplicate, the first row would win.
  for (const QORSurfaceKindRow& row : kKinds)
    if (row.kindCode == kindCode)
      return &row;
  // An unknown code is an ordinary result here, not an error: the callers test for null and return
  // null themselves.
  return nullptr;
}

// A kind that CreateSurfaceOfKind makes: the generic kinds and the sweeps.
const QORSurfaceKindRow* FindMadeFromSurfaceKind(int kindCode) {
  // For example, QORKindPlane does have a row, but its role is kCanonical, so the result is null
  // just as for an unknown code. QORKindSweepSurface has the role kSweep and its row is returned.
  const QORSurfaceKindRow* row = FindKind(kindCode);
  return row && (row->role == QORKindRole::kGeneric || row->role == QORKindRole::kSweep) ? row
                                                                                         : nullptr;
}

// A new root of the row's kind in container on the kernel surface, the rest of its kernel set by
// fill; null when the allocation fails. Everything that may fail is done before the object is
// made.
template <class Fill>
QORSurface* MakeOfKind(QORGeoFactory& container, const QORSurfaceKindRow& row,
                       const Handle(Geom_Surface) & surface, Fill fill) {
  // The kernel is completed in a local value, so a failure in fill or in the NURBS representation
  // leaves no half-made surface behind. fill runs before the representation is attached, which
  // therefore starts from a kernel that already has its limits.
  QORSurfaceKernel prepared;
  prepared.surface = surface;
  fill(prepared);
  // The representation goes into the container before the sweep that uses it.
  if (row.role == QORKindRole::kSweep)
    AttachNurbsRepresentation(container, prepared);
  // The static cast does no check at run time; it relies on the table naming only surface classes.
  auto* made = static_cast<QORSurface*>(row.create());
  // Without the sweep nothing would use the representation that was just put into the container,
  // so it is taken out again. For the other roles no representation was attached.
  if (!made) {
    if (!prepared.basis.IsNull())
      container.Remove(prepared.basis.Ptr());
    return nullptr;
  }
  *QORKernelOf(made) = prepared;
  // The object is adopted only after its kernel is assigned, so the container never receives a
  // surface that is still without geometry.
  container.AdoptRoot(made);
  return made;
}

} // namespace

// Accepts every kind of the table, the canonical ones included, since no geometry is involved. The
// object has no kernel surface set here and is not adopted by a container; both are left to the
// caller. An unknown code gives null.
QORSurface* QORNewSurfaceOfKind(int kindCode) {
  const QORSurfaceKindRow* row = FindKind(kindCode);
  return row ? static_cast<QORSurface*>(row->create()) : nullptr;
}

// Makes a root of the given kind directly on the kernel surface passed in. The surface is not
// copied, so a caller that must not share it has to copy it first, as CreateSurfaceOfKind does for
// its source. Null for a missing container or surface, an unknown or canonical kind, or a surface
// whose type does not fit the role.
QORSurface* QORCreateSurfaceOnKernel(QORGeoFactory* container, int kindCode,
                                     const Handle(Geom_Surface) & surface) {
  const QORSurfaceKindRow* row = FindKind(kindCode);
  if (!container || surface.IsNull() || !row || row->role == QORKindRole::kCanonical)
    return nullptr;
  // The downcast serves only as a type test: a B-spline surface passes, while a plane given for
  // QORKindNurbsSurface is refused.
  if (row->role == QORKindRole::kNurbs && Handle(Geom_BSplineSurface)::DownCast(surface).IsNull())
    return nullptr;
  // Kept outside the role test because the fill step below uses it again. It is null for any
  // surface that is not an offset surface.
  Handle(Geom_OffsetSurface) offset = Handle(Geom_OffsetSurface)::DownCast(surface);
  if (row->role == QORKindRole::kOffset && offset.IsNull())
    return nullptr;
  const double modelSize = container->GetModelSize();
  // The null passed first is the result to fall back on when the kernel fails while the surface is
  // being prepared.
  return Guard<QORSurface*>(nullptr, [&] {
    return MakeOfKind(*container, *row, surface, [&](QORSurfaceKernel& kernel) {
      SetLimitsToBounds(kernel, modelSize);
      // Tests the surface and not the role, so a generic or sweep kind laid on an offset surface
      // receives the distance too.
      if (!offset.IsNull())
        kernel.distance = offset->Offset();
    });
  });
}

// Makes a surface of another kind with the geometry of an existing one. The source must belong to
// this same container and have a kernel surface. Its parameter map and limits are carried over, so
// the new surface covers the same range with the same parameters, whereas QORCreateSurfaceOnKernel
// takes the limits from the bounds of the surface.
QORSurface* QORGeoFactory::CreateSurfaceOfKind(int kindCode, const QORSurface* source) {
  const QORSurfaceKindRow* row = FindMadeFromSurfaceKind(kindCode);
  const QORSurfaceKernel* sourceKernel = QORKernelOf(source);
  // The kernel is tested before the source is dereferenced for its container, so the order of
  // these conditions matters.
  if (!row || !sourceKernel || source->GetContainer() != this || sourceKernel->surface.IsNull())
    return nullptr;
  // A copy, so that the new surface never shares mutable kernel geometry with its source.
  Handle(Geom_Surface) surface = Guard(Handle(Geom_Surface)(), [&] {
    // Copy returns the general geometry type of OpenCASCADE, hence the downcast back to a surface.
    return Handle(Geom_Surface)::DownCast(sourceKernel->surface->Copy());
  });
  // Covers a failed copy, for which the guard above yields an empty handle.
  if (surface.IsNull())
    return nullptr;
  return Guard<QORSurface*>(nullptr, [&] {
    // Capturing sourceKernel by reference is sound because MakeOfKind calls fill before it
    // returns.
    return MakeOfKind(*this, *row, surface,
                      [&](QORSurfaceKernel& kernel) { kernel.CopyMapAndLimits(*sourceKernel); });
  });
}

// Builds a B-spline surface from the knots, poles and weights and makes the kind on it. There is
// no source to copy limits from, so they come from the bounds of the new surface.
QORSurface* QORGeoFactory::CreateSurfaceOfKind(int kindCode, const QORKnotVector& knotsU,
                                               const QORKnotVector& knotsV,
                                               const QORMathPoint* poles, const double* weights,
                                               int nbPolesU, int nbPolesV) {
  // Has to be tested here, since QORCreateSurfaceOnKernel would also accept QORKindNurbsSurface
  // for a B-spline surface. Testing first also avoids building a surface for a kind that is
  // refused anyway.
  if (!FindMadeFromSurfaceKind(kindCode))
    return nullptr;
  Handle(Geom_BSplineSurface) surface =
      MakeBSplineSurface(knotsU, knotsV, poles, weights, nbPolesU, nbPolesV);
  // An empty handle from MakeBSplineSurface needs no test of its own, because the called function
  // returns null for it.
  return QORCreateSurfaceOnKernel(this, kindCode, surface);
}
