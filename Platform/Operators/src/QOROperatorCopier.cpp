// Private helper of the clone and transformation managers: copies and moves of modeler objects.
#include "QOROperatorCopier.h"

#include "QORBody.h"
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORMathTransformation.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QOROperatorKernel.h"
#include "QORPCircle.h"
#include "QORPCurveEquation.h"
#include "QORPEllipse.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPSpline.h"
#include "QORPointOnCurve.h"
#include "QORPointOnSurface.h"
#include "QORSplineCurve.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORTopologyKernel.h"

#include "QORShell.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <memory>

#include <cmath>

namespace QOROperatorKernel {

namespace {

// A new empty object of the same kind (one creation reference), or null.
QORIHRXObject* NewOfSameKind(const QORIHRXObject* object) {
  // Anything that is not a surface, points included, is made from its kind code by the curve
  // factory. Null marks a kind that cannot be copied, and CopyNew gives up on it.
  if (dynamic_cast<const QORSurface*>(object))
    return QORNewSurfaceOfKind(object->GetKindCode());
  return QORNewCurveOfKind(object->GetKindCode());
}

void CopyLooks(const QORIHRXObject* from, QORIHRXObject* to) {
  int r = -1, g = -1, b = -1;
  from->GetDebugColor(r, g, b);
  to->PutDebugColor(r, g, b);
  to->SetNoShow(from->IsNoShow());
}

// Answers new geometry in both cases, so the source's geometry is neither shared nor changed.
// Transformed and Copy return a handle on the general geometry class, hence the cast back to the
// handle's own type. A null handle comes back null, so an object without geometry gives a copy
// without geometry.
template <class TheGeometry>
TheGeometry MovedOrCopied(const TheGeometry& geometry, bool transform, const gp_Trsf& trsf) {
  if (geometry.IsNull())
    return geometry;
  using Type = typename TheGeometry::element_type;
  return transform ? TheGeometry(Handle(Type)::DownCast(geometry->Transformed(trsf)))
                   : TheGeometry(Handle(Type)::DownCast(geometry->Copy()));
}

} // namespace

bool ToRigidTrsf(const QORMathTransformation& transformation, gp_Trsf& trsf) {
  constexpr double kOrthogonality = 1e-9;
  double c[12];
  transformation.GetCoef(c);
  // A NaN or infinite coefficient is refused first, before any tolerance test could give a
  // meaningless answer on it.
  for (double value : c)
    if (!std::isfinite(value))
      return false;
  if (!transformation.IsOrthogonal(kOrthogonality))
    return false;
  try {
    // As passed here, c[0] to c[8] are the matrix row by row and c[9] to c[11] the translation.
    // SetValues wants three rows of four with the translation last, so an identity matrix with
    // c[9] = 5 gives the first row 1 0 0 5, that is x + 5.
    trsf.SetValues(c[0], c[1], c[2], c[9], c[3], c[4], c[5], c[10], c[6], c[7], c[8], c[11]);
  } catch (const Standard_Failure&) {
    // SetValues raises on a singular matrix; the caller sees false and must not use trsf then.
    return false;
  }
  return true;
}

bool ToSimilarityTrsf(const QORMathTransformation& transformation, gp_Trsf& trsf) {
  constexpr double kSimilarity = 1e-9;
  double c[12];
  transformation.GetCoef(c);
  for (double value : c)
    if (!std::isfinite(value))
      return false;
  // Written as a negated comparison so that a NaN scale factor is refused together with zero and
  // negative ones.
  if (!transformation.IsSimilarity(kSimilarity) || !(transformation.GetScaleFactor() > 0.0))
    return false;
  try {
    trsf.SetValues(c[0], c[1], c[2], c[9], c[3], c[4], c[5], c[10], c[6], c[7], c[8], c[11]);
  } catch (const Standard_Failure&) {
    return false;
  }
  return true;
}

bool IsCopiable(const QORIHRXObject* object) {
  if (!object)
    return false;
  if (dynamic_cast<const QORBody*>(object))
    return true;
  // A detached shell is refused because CopyShell starts from the body that owns the shell.
  if (const QORShell* shell = dynamic_cast<const QORShell*>(object))
    return shell->IsAttached();
  if (dynamic_cast<const QORSurface*>(object)) {
    // The factory itself is asked, by making an object and dropping it at once, so the answer
    // agrees with what NewOfSameKind can do later and no second list of kinds has to be kept.
    QORSurface* probe = QORNewSurfaceOfKind(object->GetKindCode());
    if (!probe)
      return false;
    probe->Release();
    return true;
  }
  QORIHRXObject* probe = QORNewCurveOfKind(object->GetKindCode());
  if (!probe)
    return false;
  probe->Release();
  return true;
}

Copier::Copier(QORGeoFactory* container, const gp_Trsf* trsf, bool deep)
    : _container(container), _transform(trsf != nullptr), _deep(deep) {
  // The transformation is copied, so the caller's pointer only has to live through this call.
  // Without one, _trsf stays the identity and _transform keeps it from being applied.
  if (trsf)
    _trsf = *trsf;
}

QORIHRXObject* Copier::ImageOf(const QORIHRXObject* object) const {
  // Uses find rather than the index operator, which would insert a null image for an object that
  // was merely asked about.
  auto it = _images.find(object);
  return it == _images.end() ? nullptr : it->second.Ptr();
}

QORIHRXObject* Copier::Copy(QORIHRXObject* object) {
  if (!object)
    return nullptr;
  if (QORIHRXObject* image = ImageOf(object))
    return image;
  // The image is recorded only once CopyNew has finished, and CopyNew copies used objects by
  // recursion, so the objects must not use each other in a circle. A failure is not recorded: a
  // later request tries again.
  QORIHRXObject* image = CopyNew(object);
  if (image) {
    CopyLooks(object, image);
    _images[object] = image;
  }
  return image;
}

QORIHRXObject* Copier::UsedImage(QORIHRXObject* used) {
  if (!used)
    return nullptr;
  if (QORIHRXObject* image = ImageOf(used))
    return image;
  // For a p-curve copied before its announced support, the support is copied here; the later
  // request for the support then finds that image instead of making a second one.
  if (_deep || _transform || used->GetContainer() != _container || _announced.count(used))
    return Copy(used);
  return used;
}

TopoDS_Shape Copier::Moved(const TopoDS_Shape& shape) const {
  // The copy flag makes the result own moved geometry; without it a rigid motion could be stored
  // as a mere location on geometry shared with the source.
  if (_transform)
    return BRepBuilderAPI_Transform(shape, _trsf, /*copy=*/Standard_True).Shape();
  return BRepBuilderAPI_Copy(shape).Shape();
}

QORIHRXObject* Copier::CopyShell(QORShell* shell) {
  QORBody* from = shell->GetBody();
  if (!from)
    return nullptr;
  const TopoDS_Shape shape = QORShapeOf(shell);
  // Both kernel copies answer the image of each sub-shape, which pairs the faces.
  std::unique_ptr<BRepBuilderAPI_ModifyShape> copier;
  if (_transform)
    copier = std::make_unique<BRepBuilderAPI_Transform>(shape, _trsf, /*copy=*/Standard_True);
  else
    copier = std::make_unique<BRepBuilderAPI_Copy>(shape);
  QORBody* body = QORMakeBodyFromShape(_container, copier->Shape());
  if (!body)
    return nullptr;
  body->SetName(from->GetName());
  // The new body is built from this one shell, so its first domain is the shell's copy. Copy
  // records that domain as the shell's image.
  QORDomain* copy = body->GetDomain(1);
  if (!copy)
    return nullptr;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  // The map holds each face once and counts from 1. With the pairs recorded, a later Copy or
  // UsedImage of a face of this shell answers the face in the new body. Faces without a cell on
  // either side are skipped.
  for (int i = 1; i <= faces.Extent(); ++i) {
    QORCell* face = QORCellOf(from, faces(i));
    QORCell* image = QORCellOf(body, copier->ModifiedShape(faces(i)));
    if (face && image)
      _images[face] = image;
  }
  return copy;
}

QORIHRXObject* Copier::CopyNew(QORIHRXObject* object) {
  // Shells and bodies are handled before NewOfSameKind because their copies are built from a shape
  // by QORMakeBodyFromShape, not from a kind code.
  if (QORShell* shell = dynamic_cast<QORShell*>(object))
    return CopyShell(shell);
  if (QORBody* body = dynamic_cast<QORBody*>(object)) {
    const QORBodyKernel* kernel = QORKernelOf(body);
    QORBody* copy = QORMakeBodyFromShape(_container, Moved(kernel->shape));
    if (copy)
      copy->SetName(body->GetName());
    return copy;
  }

  QORIHRXObject* made = NewOfSameKind(object);
  if (!made)
    return nullptr;
  // The copy is released on every failure road below until the container takes it.
  QOR_var<QORIHRXObject> guard = QOR_var<QORIHRXObject>::Adopt(made);

  if (const QORSurface* surface = dynamic_cast<const QORSurface*>(object)) {
    const QORSurfaceKernel* from = QORKernelOf(surface);
    QORSurfaceKernel* to = QORKernelOf(static_cast<QORSurface*>(made));
    *to = *from;
    // The assignment above brought over the parameter mapping, but also the original's geometry
    // handle and used objects. These are replaced one by one from here on, and the frame has to
    // follow the geometry.
    to->surface = MovedOrCopied(from->surface, _transform, _trsf);
    if (_transform)
      to->frame.Transform(_trsf);
    to->curve1 = static_cast<QORCurve*>(UsedImage(from->curve1.Ptr()));
    to->curve2 = static_cast<QORCurve*>(UsedImage(from->curve2.Ptr()));
    to->basis = static_cast<QORSurface*>(UsedImage(from->basis.Ptr()));
  } else if (const QORCurve* curve = dynamic_cast<const QORCurve*>(object)) {
    const QORCurveKernel* from = QORKernelOf(curve);
    QORCurveKernel* to = QORKernelOf(static_cast<QORCurve*>(made));
    to->curve = MovedOrCopied(from->curve, _transform, _trsf);
    // Shift and limits are kept as they are, which holds for a rigid motion because it keeps
    // lengths: a line limited to 0 to 10 still spans 10 units afterwards.
    to->parameterShift = from->parameterShift;
    to->limits = from->limits;
    to->throughPoints = from->throughPoints;
    if (_transform)
      for (gp_Pnt& p : to->throughPoints)
        p.Transform(_trsf);
    if (const QORPCurve* pcurve = dynamic_cast<const QORPCurve*>(curve)) {
      const QORPCurveKernel* fromP = QORKernelOf(pcurve);
      QORPCurveKernel* toP = QORKernelOf(static_cast<QORPCurve*>(made));
      // The trace stays in the (u, v) of the support: only the support moves.
      toP->curve2d = fromP->curve2d.IsNull()
                         ? fromP->curve2d
                         : Handle(Geom2d_Curve)::DownCast(fromP->curve2d->Copy());
      toP->throughPoints2d = fromP->throughPoints2d;
      toP->SetSupport(static_cast<QORSurface*>(UsedImage(fromP->GetSupport())));
    } else if (const QOREdgeCurve* edgeCurve = dynamic_cast<const QOREdgeCurve*>(curve)) {
      // Works on a copy of the component list: only the curve pointers change, while each
      // component keeps its piece and sense.
      std::vector<QOREdgeCurveComponent> components = QORKernelOf(edgeCurve)->GetComponents();
      for (QOREdgeCurveComponent& component : components)
        component.curve = static_cast<QORCurve*>(UsedImage(component.curve));
      QORKernelOf(static_cast<QOREdgeCurve*>(made))->SetComponents(components);
    }
  } else if (const QORPoint* point = dynamic_cast<const QORPoint*>(object)) {
    const QORPointKernel* from = QORKernelOf(point);
    QORPointKernel* to = QORKernelOf(static_cast<QORPoint*>(made));
    // Parameter, u and v need no conversion, since they designate the same place on the image of
    // the curve or surface.
    to->point = _transform ? from->point.Transformed(_trsf) : from->point;
    to->parameter = from->parameter;
    to->u = from->u;
    to->v = from->v;
    to->SetCurve(static_cast<QORCurve*>(UsedImage(from->GetCurve())));
    to->SetSurface(static_cast<QORSurface*>(UsedImage(from->GetSurface())));
  } else {
    return nullptr;
  }
  // At this point the object has two references, the guard's and this one. If the container
  // refuses it, the Release below and the guard's drop both. If it accepts, only the guard's goes,
  // and the returned pointer lives by the container's.
  made->AddRef(); // the container's reference
  if (!_container->AdoptRoot(made)) {
    made->Release();
    return nullptr;
  }
  return made;
}

bool Mover::Move(QORIHRXObject* object) {
  if (!object)
    return false;
  // Keeps shared objects from moving twice: with a translation of 10, two p-curves on one support
  // shift that support by 10, not 20.
  if (_moved.count(object))
    return true;
  if (dynamic_cast<QORBody*>(object) || dynamic_cast<QORShell*>(object) || !IsCopiable(object))
    return false;
  // A mirror has the scale factor -1 in the kernel, so the absolute value is compared with 1 and a
  // mirror counts as keeping lengths.
  const bool scaled = std::fabs(std::fabs(_trsf.ScaleFactor()) - 1.0) > 1e-12;
  if (scaled && (dynamic_cast<QORSurface*>(object) || dynamic_cast<QORPCurve*>(object) ||
                 dynamic_cast<QOREdgeCurve*>(object)))
    return false;
  // A point on a surface moves through that surface, which a scaling cannot move; it is refused
  // here, before anything is marked or changed.
  if (scaled)
    if (QORPoint* point = dynamic_cast<QORPoint*>(object))
      if (QORKernelOf(point)->GetSurface())
        return false;
  // Marked before the used objects are visited, so that an object reached again during the
  // recursion is not moved a second time.
  _moved.insert(object);
  if (QORSurface* surface = dynamic_cast<QORSurface*>(object)) {
    QORSurfaceKernel* kernel = QORKernelOf(surface);
    // The handle is replaced by moved geometry instead of transforming the geometry itself, so
    // other holders of the old handle are not affected.
    kernel->surface = MovedOrCopied(kernel->surface, true, _trsf);
    kernel->frame.Transform(_trsf);
    Move(kernel->curve1.Ptr());
    Move(kernel->curve2.Ptr());
    Move(kernel->basis.Ptr());
    return true;
  }
  // The trace is expressed in the support's (u, v), so moving the support moves the p-curve.
  if (QORPCurve* pcurve = dynamic_cast<QORPCurve*>(object))
    return Move(pcurve->GetSupport());
  if (QOREdgeCurve* edgeCurve = dynamic_cast<QOREdgeCurve*>(object)) {
    for (const QOREdgeCurveComponent& component : QORKernelOf(edgeCurve)->GetComponents())
      Move(component.curve);
    return true;
  }
  if (QORCurve* curve = dynamic_cast<QORCurve*>(object)) {
    QORCurveKernel* kernel = QORKernelOf(curve);
    // A line's parameter is a length: scaled by 2, with no shift, limits 0 to 10 become 0 to 20,
    // while a circle's angles stay the same. TransformedParameter is asked of the curve as it was
    // before the transformation, so this must come before the curve is replaced.
    if (scaled && !kernel->curve.IsNull() && !kernel->limits.IsEmpty()) {
      const double start =
          kernel->curve->TransformedParameter(kernel->ToKernel(kernel->limits.GetStart()), _trsf);
      const double end =
          kernel->curve->TransformedParameter(kernel->ToKernel(kernel->limits.GetEnd()), _trsf);
      kernel->limits.SetExtremities(kernel->FromKernel(start), kernel->FromKernel(end));
    }
    kernel->curve = MovedOrCopied(kernel->curve, true, _trsf);
    for (gp_Pnt& p : kernel->throughPoints)
      p.Transform(_trsf);
    return true;
  }
  if (QORPoint* point = dynamic_cast<QORPoint*>(object)) {
    QORPointKernel* kernel = QORKernelOf(point);
    // A point on a curve or surface is moved through it, the curve taking precedence; only a free
    // point has its own coordinates transformed.
    if (kernel->GetCurve())
      return Move(kernel->GetCurve());
    if (kernel->GetSurface())
      return Move(kernel->GetSurface());
    kernel->point.Transform(_trsf);
    return true;
  }
  return false;
}

} // namespace QOROperatorKernel
