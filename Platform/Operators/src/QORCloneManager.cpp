// Copies of modeler objects in a container.
#include "QORCloneManager.h"

#include "QORGeoFactory.h"
#include "QOROperatorCopier.h"

#include <algorithm>

using namespace QOROperatorKernel;

// Copies the added objects into the container through one Copier per run. The copier is kept
// afterwards because ReadImage looks up the images in it, until ClearResults drops it and
// ReadImage answers null.
QOR_IMPLEMENT_CLASS(QORCloneManager, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORCloneManager::QORCloneManager(QORGeoFactory* container, int type,
                                 QORSoftwareConfiguration* configuration)
    : QOROperator(container, configuration), _type(type == QORCloneDeep ? type : QORCloneShared) {}

QORCloneManager::~QORCloneManager() = default;

bool QORCloneManager::Add(QORIHRXObject* object, QORIHRXObject*) {
  if (!IsCopiable(object))
    return false;
  // An object already held is not stored again, yet the answer is still true.
  if (std::none_of(_objects.begin(), _objects.end(),
                   [&](const QOR_var<QORIHRXObject>& held) { return held.Ptr() == object; }))
    _objects.emplace_back(object);
  return true;
}

QORIHRXObject* QORCloneManager::ReadImage(const QORIHRXObject* object) const {
  return _copier ? _copier->ImageOf(object) : nullptr;
}

void QORCloneManager::ClearResults() { _copier.reset(); }

int QORCloneManager::RunOperator() {
  if (!GetContainer() || _objects.empty())
    return QORRunInvalidInput;
  _copier = std::make_unique<Copier>(GetContainer(), nullptr, _type == QORCloneDeep);
  // Every object is announced before the first copy, so the copier knows the whole set even when
  // one object uses another that comes later in the list.
  for (const QOR_var<QORIHRXObject>& object : _objects)
    _copier->Announce(object);
  for (const QOR_var<QORIHRXObject>& object : _objects)
    if (!_copier->Copy(object))
      return QORRunKernelFailure;
  return QORRunOk;
}
