// Base of the modeler's domains and cells.
#include "QORTopObject.h"

#include "QORMathBox.h"
#include "QORTopologyShapeTools.h"

// Gives each object its own kernel record, created with it, from which its shape, body and
// bounding box are read.
QOR_IMPLEMENT_CLASS(QORTopObject, QORClassPlain, QORIHRXObject, QORNullLateType, "GeometricModeler")

QORTopObject::QORTopObject() : _kernel(std::make_unique<QORTopObjectKernel>()) {}
QORTopObject::~QORTopObject() = default;

QORTopObjectKernel* QORKernelOf(const QORTopObject* object) {
  return object ? object->_kernel.get() : nullptr;
}

// A null object gives a null shape.
TopoDS_Shape QORShapeOf(const QORTopObject* object) {
  return object ? QORKernelOf(object)->shape : TopoDS_Shape();
}

QORBody* QORTopObject::GetBody() const { return _kernel->body; }

int QORTopObject::GetDimension() const { return -1; }

// The box is emptied first, so a detached object returns false with no stale extent.
bool QORTopObject::GetBoundingBox(QORMathBox& box) const {
  box.SetToEmpty();
  if (!IsAttached())
    return false;
  return QORTopologyShapeTools::Guard(
      false, [&] { return QORTopologyShapeTools::FillBox(_kernel->shape, box); });
}
