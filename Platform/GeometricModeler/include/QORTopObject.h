// Base of the modeler's domains and cells: a stable handle onto one sub-shape of a body.
#pragma once

#include "QORIHRXObject.h"

#include <memory>

class QORBody;
class QORMathBox;
struct QORTopObjectKernel;

/// Orientation of a use: a face in a shell, an edge in a loop or a wire, a shell in a volume.
/// INTERNAL and EXTERNAL uses (material on both sides or on none) answer QORTopOrientationOther.
enum QORTopOrientation : short {
  QORTopOrientationReversed = -1,
  QORTopOrientationOther = 0,
  QORTopOrientationForward = 1,
};

/// Location code of a domain in its body. Every domain made from a shape is free.
constexpr int QORDomainLocationFree = 3;

/// A domain or cell is a handle that its body made for one of the sub-shapes of the body's shape
/// (the shape is the truth; the handle keeps the tag, attributes and extensions of that
/// sub-shape). The body holds one reference on it and returns the same object each time the
/// sub-shape is asked for. Once the body dies or no longer holds the sub-shape, the object is
/// detached: GetBody is null and every query answers its failure value (null, 0, false, an
/// empty box). A handle taken on it keeps the object, not the body, alive.
class QORTopObject : public QORIHRXObject {
  QOR_DECLARE_CLASS(QORTopObject)
public:
  ~QORTopObject() override;
  QORTopObject(const QORTopObject&) = delete;
  QORTopObject& operator=(const QORTopObject&) = delete;

  /// The body the object belongs to (not referenced); null when detached.
  QORBody* GetBody() const;
  /// Whether the object still stands for a sub-shape of a body.
  bool IsAttached() const { return GetBody() != nullptr; }
  /// Dimension of the kind: 0 vertex and vertex domain, 1 edge, loop and wire, 2 face and shell,
  /// 3 volume and lump; -1 for this base.
  virtual int GetDimension() const;
  /// Empties box, then sets it to the bounding box of the sub-shape (tight on the geometry, not
  /// grown by tolerances; infinite sides for unbounded geometry). Returns false with an empty box
  /// when detached, when the sub-shape has no geometry, or when the kernel fails.
  bool GetBoundingBox(QORMathBox& box) const;

protected:
  QORTopObject();

private:
  friend QORTopObjectKernel* QORKernelOf(const QORTopObject* object);
  std::unique_ptr<QORTopObjectKernel> _kernel;
};

using QORTopObject_var = QOR_var<QORTopObject>;
