// The geometric container.
#include "QORGeoFactory.h"

#include "QORTopHiddenSeamCellQuery.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Owns root objects and gives every object it holds a tag. Two structures carry the state: _roots
// lists the roots in order of adoption, and _byTag maps a tag to its object for roots and
// registered parts alike. Adoption goes through RegisterPartWithTag, which sets the object's
// container and tag before it joins _roots; Remove undoes both steps and then releases the object.
// _lastTag is where the search for a free tag starts.
QOR_IMPLEMENT_CLASS(QORGeoFactory, QORClassPlain, QORIHRXObject, QORNullLateType,
                    "GeometricModeler")

namespace {
constexpr double kDefaultResolution = 0.001;
// The accepted region spans 1e8 resolutions each way from the origin.
constexpr double kModelSizeInResolutions = 1e8;
} // namespace

// A zero, negative, infinite or NaN resolution falls back to the default; NaN fails the comparison
// with 0. _tolerance copies _resolution, so _resolution has to be initialised first.
QORGeoFactory::QORGeoFactory(double resolution)
    : _resolution(resolution > 0 && std::isfinite(resolution) ? resolution : kDefaultResolution),
      _tolerance(_resolution) {}

QORGeoFactory::~QORGeoFactory() {
  RemoveAll();
  // The query is kept by address: a container made later at this address must not inherit it.
  QORTopHiddenSeamCellQuery::Forget(this);
}

double QORGeoFactory::GetResolution(int) const { return _resolution; }

// With the default resolution this gives 1e8 * 0.001 = 100000.
double QORGeoFactory::GetModelSize() const { return kModelSizeInResolutions * _resolution; }

// Tag 0 means "no tag", so it is skipped when the counter wraps, as are tags in use: with _lastTag
// 7 and tag 8 taken, the result is 9.
QORULONG32 QORGeoFactory::NewTag() {
  do
    ++_lastTag;
  while (_lastTag == 0 || _byTag.count(_lastTag));
  return _lastTag;
}

QORIHRXObject* QORGeoFactory::AdoptRoot(QORIHRXObject* object) {
  return AdoptRootWithTag(object, 0);
}

QORIHRXObject* QORGeoFactory::AdoptRootWithTag(QORIHRXObject* object, QORULONG32 tag) {
  // An object that already has a container, even this one, is refused, so it cannot enter _roots
  // twice.
  if (!object || object->_container)
    return nullptr;
  RegisterPartWithTag(object, tag);
  object->_root = true;
  _roots.push_back(object);
  return object;
}

void QORGeoFactory::RegisterPart(QORIHRXObject* object) { RegisterPartWithTag(object, 0); }

QORULONG32 QORGeoFactory::RegisterPartWithTag(QORIHRXObject* object, QORULONG32 tag) {
  if (!object)
    return 0;
  // A taken tag is replaced, not refused, so callers must read the returned value: asking for 5
  // when 5 is in use and _lastTag is 9 gives 10 if that is free.
  if (tag == 0 || _byTag.count(tag))
    tag = NewTag();
  else if (tag > _lastTag)
    _lastTag = tag;
  object->_container = this;
  object->_tag = tag;
  _byTag[tag] = object;
  return tag;
}

void QORGeoFactory::UnregisterPart(QORIHRXObject* object) {
  if (!object || object->_container != this)
    return;
  auto found = _byTag.find(object->_tag);
  // The entry is erased only if it still names this object, so another object's tag is left alone.
  if (found != _byTag.end() && found->second == object)
    _byTag.erase(found);
  object->_container = nullptr;
}

bool QORGeoFactory::Remove(QORIHRXObject* object, int) {
  if (!object || object->_container != this || !object->_root)
    return false;
  // Searched from the end: the objects removed are mostly the latest made (temporaries, and
  // RemoveAll's last-first order), which keeps removing n roots linear rather than quadratic.
  auto found = std::find(_roots.rbegin(), _roots.rend(), object);
  if (found == _roots.rend())
    return false;
  // A reverse iterator's base() is one element further on. With roots A, B, C and found at B,
  // found.base() is C and next(found).base() is B.
  _roots.erase(std::next(found).base());
  // The tag and flags are read and written before Release, which may destroy the object.
  UnregisterPart(object);
  object->_root = false;
  object->Release();
  return true;
}

// Returns null at the end and also when previous is no longer a root, so fetch the next root
// before removing the current one.
QORIHRXObject* QORGeoFactory::Next(const QORIHRXObject* previous, int selector) const {
  if (selector != QORNextRootObject || _roots.empty())
    return nullptr;
  if (!previous)
    return _roots.front();
  auto found = std::find(_roots.begin(), _roots.end(), previous);
  if (found == _roots.end() || ++found == _roots.end())
    return nullptr;
  return *found;
}

QORIHRXObject* QORGeoFactory::FindObjectFromTag(QORULONG32 tag) const {
  auto found = _byTag.find(tag);
  return found == _byTag.end() ? nullptr : found->second;
}

void QORGeoFactory::ReserveTagsThrough(QORULONG32 tag) {
  if (tag > _lastTag)
    _lastTag = tag;
}

void QORGeoFactory::ResetLastTag(QORULONG32 floor) {
  // The map is ordered by tag, so its last key is the highest in use. With floor 10 and highest
  // tag 25, _lastTag becomes 25.
  QORULONG32 highest = _byTag.empty() ? 0 : _byTag.rbegin()->first;
  _lastTag = std::max(floor, highest);
}

// Unlike registration, a tag held by another object makes this fail and leaves everything
// unchanged.
bool QORGeoFactory::ChangeTag(QORIHRXObject* object, QORULONG32 tag) {
  if (!object || object->_container != this || tag == 0)
    return false;
  if (object->_tag == tag)
    return true;
  if (_byTag.count(tag))
    return false;
  _byTag.erase(object->_tag);
  object->_tag = tag;
  _byTag[tag] = object;
  ReserveTagsThrough(tag);
  return true;
}

void QORGeoFactory::SetPersistent(QORIHRXObject* object) {
  std::vector<QORIHRXObject*> pending;
  if (object)
    pending.push_back(object);
  // Each object is visited once even when uses form a cycle.
  while (!pending.empty()) {
    QORIHRXObject* current = pending.back();
    pending.pop_back();
    if (!current || current->_persistent)
      continue;
    current->_persistent = true;
    current->CollectUsedObjects(pending);
  }
}

int QORGeoFactory::RemoveNonPersistent() {
  // Collected first because Remove erases from _roots, which would invalidate the loop over it.
  std::vector<QORIHRXObject*> doomed;
  for (QORIHRXObject* root : _roots)
    if (!root->_persistent)
      doomed.push_back(root);
  for (QORIHRXObject* root : doomed)
    Remove(root, 1);
  return static_cast<int>(doomed.size());
}

void QORGeoFactory::RemoveAll() {
  // Last made first: later objects may use earlier ones.
  while (!_roots.empty())
    Remove(_roots.back(), 0);
  // Parts still registered are only detached, not released, so none keeps a pointer to this
  // container.
  for (auto& [tag, object] : _byTag) {
    (void)tag;
    object->_container = nullptr;
  }
  _byTag.clear();
}
