// Rigid transformations of modeler objects: moved in place or copied moved.
#pragma once

#include "QORMathTransformation.h"
#include "QOROperator.h"

#include <memory>
#include <vector>

class QORIHRXObject;
namespace QOROperatorKernel {
class Copier;
}

/// What a transformation manager does with the objects added to it.
enum QORTransfoManagerType : int {
  /// The copies are made in the container and moved; every object they use is copied and moved
  /// as well (with the identity transformation this is a plain deep copy).
  QORTransfoCopy = 10,
  /// The objects themselves are moved, with everything they use: moving a p-curve moves its
  /// support (and so everything drawn on it), moving a point on a curve moves the curve. Bodies
  /// cannot be moved in place.
  QORTransfoMoveInPlace = 50,
};

/// Applies a rigid transformation (rotation, translation, mirror: an orthogonal linear part;
/// lengths, and so the modeler's parameters, are kept) to the objects added: curves, p-curves,
/// points, surfaces, and in copy mode bodies. The move-in-place mode also applies a similarity
/// (a homothety, say) to 3D curves and free points: a circle keeps its angle parameter, a line's
/// limits are stretched with it; a surface, p-curve or edge curve under a scaling makes Run
/// answer QORRunKernelFailure.
///
/// Run answers QORRunOk, QORRunInvalidInput (nothing added, no container in copy mode, a
/// transformation with NaN values, a shear, or a scaling in copy mode: nothing changed) or
/// QORRunKernelFailure (what was done stays done).
class QORTransfoManager : public QOROperator {
  QOR_DECLARE_CLASS(QORTransfoManager)
public:
  /// A manager applying transformation in container as type says (QORTransfoManagerType;
  /// another value is taken as QORTransfoCopy). The configuration may be null. The caller
  /// deletes or removes it.
  QORTransfoManager(const QORMathTransformation& transformation, QORGeoFactory* container, int type,
                    QORSoftwareConfiguration* configuration = nullptr);
  ~QORTransfoManager() override;

  /// Adds object for the next Run (held by the manager; added twice, handled once). The target
  /// is accepted for compatibility (null). Returns false (nothing added) for null, a kind that
  /// cannot be transformed, or a body in the move-in-place mode.
  bool Add(QORIHRXObject* object, QORIHRXObject* target = nullptr);
  /// After Run: in copy mode the moved copy of object (an added object or one a copy uses); in
  /// move-in-place mode object itself once it was moved. Null otherwise.
  QORIHRXObject* ReadImage(const QORIHRXObject* object) const;
  /// The type (QORTransfoManagerType) the manager works in.
  int GetType() const { return _type; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  QORMathTransformation _transformation;
  int _type;
  std::vector<QOR_var<QORIHRXObject>> _objects;
  std::unique_ptr<QOROperatorKernel::Copier> _copier;
  std::vector<const QORIHRXObject*> _moved;
};
