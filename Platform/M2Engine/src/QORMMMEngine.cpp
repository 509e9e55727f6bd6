// The MMM transfer engine: ownership and lookup of the M2 objects, modes, and the failures of the
// last transfer (the transfer itself is QORM2Transfer's).
#include "QORMMMEngine.h"

#include "QORM2Transfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Resolution of a container made without a value, for an engine without container.
constexpr double kDefaultResolution = 0.001;
constexpr unsigned int kFirstGeneratedId = 2147483647u;

bool IsUsableTolerance(double value) { return std::isfinite(value) && value > 0.0; }
} // namespace

QORMMMEngine::QORMMMEngine(QORGeoFactory* container, double geometricTolerance,
                           double confusionTolerance)
    : _container(container) {
  const double resolution = container ? container->GetResolution() : kDefaultResolution;
  _geometricTolerance = IsUsableTolerance(geometricTolerance) ? geometricTolerance : resolution;
  _confusionTolerance =
      std::isfinite(confusionTolerance) && confusionTolerance >= _geometricTolerance
          ? confusionTolerance
          : _geometricTolerance;
}

QORMMMEngine::~QORMMMEngine() {
  _dying = true;
  _failures.clear();
  // Last made first, so that an object never outlives one made before it that it may name.
  std::vector<QORMMMObject*> objects;
  objects.swap(_objects);
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    delete *it;
  _byId.clear();
}

void QORMMMEngine::SetMode(const char* mode) {
  if (!mode || !*mode)
    return;
  if (std::strcmp(mode, QORMMMModeSplitSurface) == 0)
    _splitSurface = true;
  else if (std::strcmp(mode, QORMMMModeIGES143) == 0)
    _iges143 = true;
  else
    _inputTypeMode = mode;
}

QORMMMObject* QORMMMEngine::Find(unsigned int id) const {
  if (id == 0)
    return nullptr;
  auto it = _byId.find(id);
  return it == _byId.end() ? nullptr : it->second;
}

unsigned int QORMMMEngine::GenerateId() {
  while (_nextGenerated > 0 && _byId.count(_nextGenerated) != 0)
    --_nextGenerated;
  // 2^31 - 1 identifiers are far more than any engine makes; wrap rather than answer 0.
  if (_nextGenerated == 0)
    _nextGenerated = kFirstGeneratedId;
  return _nextGenerated--;
}

unsigned int QORMMMEngine::Adopt(QORMMMObject* object, unsigned int id) {
  _objects.push_back(object);
  if (id == 0)
    return GenerateId();
  _byId.emplace(id, object);
  return id;
}

bool QORMMMEngine::Owns(const QORMMMObject* object) const {
  return object && object->GetEngine() == this;
}

void QORMMMEngine::Forget(QORMMMObject* object) {
  if (_dying)
    return;
  _objects.erase(std::remove(_objects.begin(), _objects.end(), object), _objects.end());
  for (auto it = _byId.begin(); it != _byId.end();)
    it = it->second == object ? _byId.erase(it) : std::next(it);
  _failures.erase(std::remove_if(_failures.begin(), _failures.end(),
                                 [&](const Failure& f) { return f.object == object; }),
                  _failures.end());
  for (QORMMMObject* other : _objects)
    other->ForgetObject(object);
}

void QORMMMEngine::RecordFailure(QORMMMObject* object, QORMMMError* error) {
  QOR_var<QORMMMError> held = QOR_var<QORMMMError>::Adopt(error);
  for (const Failure& failure : _failures)
    if (failure.object == object)
      return;
  Failure failure;
  failure.object = object;
  failure.error = held;
  _failures.push_back(failure);
}

QORBody* QORMMMEngine::Transfer(QORMMMObject* object) {
  _failures.clear();
  if (!object)
    return nullptr;
  if (!Owns(object)) {
    RecordFailure(object, new QORMMMError(QORMMMErrorNotTransferable,
                                          "the object was not made on this engine"));
    _failures.back().foreign = true;
    return nullptr;
  }
  QORM2Transfer transfer(*this);
  return transfer.Run(object);
}

int QORMMMEngine::GetUnsuccessfullObjects(QORListPtr<QORMMMObject>& objects,
                                          QORListPtr<QORMMMError>& errors,
                                          QORListPtr<QORGeometry>& geometries) const {
  for (const Failure& failure : _failures) {
    objects.Append(failure.object);
    errors.Append(static_cast<QORMMMError*>(failure.error->CloneSelf()));
    // An object of another engine is only named: it may be gone already.
    if (!failure.foreign)
      QORM2Transfer::CollectGeometry(failure.object, geometries);
  }
  return static_cast<int>(_failures.size());
}
