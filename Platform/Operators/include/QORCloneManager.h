// Copies of modeler objects in a container: curves, p-curves, points, surfaces and bodies.
#pragma once

#include "QOROperator.h"

#include <memory>
#include <vector>

class QORIHRXObject;
namespace QOROperatorKernel {
class Copier;
}

/// How a clone manager treats the objects a copy uses (a p-curve's support, a point's curve, an
/// edge curve's components, a surface's profile or basis).
enum QORCloneManagerType : int {
  /// Shared: the copy uses the original (a copied p-curve lies on the same support), unless that
  /// object was added to the manager too (then its copy is used) or lies in another container
  /// (then it is copied as well).
  QORCloneShared = 1,
  /// Deep: every object a copy uses is copied as well, once.
  QORCloneDeep = 100,
};

/// Copies the objects added to it into its container: each copy is a new root of the container
/// of the same kind (late type) with the same geometry, limits, debug colour and show flag; a
/// body's copy has a copy of its shape and its name. Objects used by a copy are shared or copied
/// as the type says.
///
/// Run answers QORRunOk (every added object has its copy), QORRunInvalidInput (nothing added)
/// or QORRunKernelFailure (the copies made so far stay readable and in the container).
class QORCloneManager : public QOROperator {
  QOR_DECLARE_CLASS(QORCloneManager)
public:
  /// A manager copying into container as type says (QORCloneManagerType; another value is taken
  /// as QORCloneShared). The manager holds container and configuration (both may be null: Run
  /// then fails for a missing container). The caller deletes or removes it.
  QORCloneManager(QORGeoFactory* container, int type,
                  QORSoftwareConfiguration* configuration = nullptr);
  ~QORCloneManager() override;

  /// Adds object to copy at the next Run (held by the manager; an object added twice is copied
  /// once). A shell's copy is the one shell of a new body of the container (with the name of the
  /// shell's body), and each face of the shell has its copied face as image. The target is
  /// accepted for compatibility (null). Returns false (nothing added) for null or a kind that
  /// cannot be copied (cells, domains other than attached shells, clouds, multi-surfaces).
  bool Add(QORIHRXObject* object, QORIHRXObject* target = nullptr);
  /// The copy of object made by the last Run (an added object or one a copy uses that was
  /// copied too); null for another object. Held by the container and by the manager.
  QORIHRXObject* ReadImage(const QORIHRXObject* object) const;
  /// The type (QORCloneManagerType) the manager copies with.
  int GetType() const { return _type; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  int _type;
  std::vector<QOR_var<QORIHRXObject>> _objects;
  std::unique_ptr<QOROperatorKernel::Copier> _copier;
};
