// Rigid transformations of modeler objects.
#include "QORTransfoManager.h"

#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QOROperatorCopier.h"
#include "QORShell.h"

#include <algorithm>

using namespace QOROperatorKernel;

// Applies one transformation to a list of objects, moving them in place or copying them into the
// container. Add fills the list, RunOperator processes it in order, and ReadImage answers from
// what the run recorded: _moved for a move, _copier for copies. ClearResults drops those records
// but keeps the list.
QOR_IMPLEMENT_CLASS(QORTransfoManager, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORTransfoManager::QORTransfoManager(const QORMathTransformation& transformation,
                                     QORGeoFactory* container, int type,
                                     QORSoftwareConfiguration* configuration)
    : QOROperator(container, configuration), _transformation(transformation),
      _type(type == QORTransfoMoveInPlace ? type : QORTransfoCopy) {}

QORTransfoManager::~QORTransfoManager() = default;

bool QORTransfoManager::Add(QORIHRXObject* object, QORIHRXObject*) {
  // Bodies and shells are refused only for a move in place.
  if (!IsCopiable(object) ||
      (_type == QORTransfoMoveInPlace &&
       (dynamic_cast<const QORBody*>(object) || dynamic_cast<const QORShell*>(object))))
    return false;
  // A duplicate still answers true but is held once, so a run visits it once.
  if (std::none_of(_objects.begin(), _objects.end(),
                   [&](const QOR_var<QORIHRXObject>& held) { return held.Ptr() == object; }))
    _objects.emplace_back(object);
  return true;
}

QORIHRXObject* QORTransfoManager::ReadImage(const QORIHRXObject* object) const {
  if (_type == QORTransfoMoveInPlace) {
    // A moved object is its own image.
    const bool moved = std::find(_moved.begin(), _moved.end(), object) != _moved.end();
    return moved ? const_cast<QORIHRXObject*>(object) : nullptr;
  }
  return _copier ? _copier->ImageOf(object) : nullptr;
}

void QORTransfoManager::ClearResults() {
  _copier.reset();
  _moved.clear();
}

int QORTransfoManager::RunOperator() {
  gp_Trsf trsf;
  if (_objects.empty())
    return QORRunInvalidInput;
  if (_type == QORTransfoMoveInPlace) {
    if (!ToSimilarityTrsf(_transformation, trsf))
      return QORRunInvalidInput;
    Mover mover(trsf);
    for (const QOR_var<QORIHRXObject>& object : _objects) {
      // Objects are recorded only after their move succeeds: if the third fails, _moved holds the
      // first two here.
      if (!mover.Move(object))
        return QORRunKernelFailure;
      _moved.push_back(object.Ptr());
    }
    return QORRunOk;
  }
  if (!ToRigidTrsf(_transformation, trsf))
    return QORRunInvalidInput;
  // Only copying needs a container; the move branch has already returned.
  if (!GetContainer())
    return QORRunInvalidInput;
  _copier = std::make_unique<Copier>(GetContainer(), &trsf, /*deep=*/true);
  for (const QOR_var<QORIHRXObject>& object : _objects)
    if (!_copier->Copy(object))
      return QORRunKernelFailure;
  return QORRunOk;
}
