// Base of every object of the geometric modeler.
#include "QORIHRXObject.h"

#include "QORHRXStreamAttribute.h"

#include <algorithm>
#include <cstring>

// Holds what modeler objects share: a debug colour, attributes keyed by name, and interface lookup
// along the class chain. The object owns its attributes and keeps at most one per name, comparing
// names as text. Kind code 0 and the empty list of used objects are defaults for derived classes
// to replace: saving refuses kind 0 and follows CollectUsedObjects to write dependencies first.
QOR_IMPLEMENT_CLASS(QORIHRXObject, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "GeometricModeler")

QORIHRXObject::QORIHRXObject() = default;
QORIHRXObject::~QORIHRXObject() = default;

namespace {
constexpr int kMaxDebugChannel = 15;
} // namespace

void QORIHRXObject::GetDebugColor(int& r, int& g, int& b) const {
  r = _debugColor[0];
  g = _debugColor[1];
  b = _debugColor[2];
}

// One negative channel clears the whole colour, so the channels are either all -1 or all within 0
// to 15: (20, 3, 0) is stored as 15, 3, 0, and (20, 3, -1) as -1, -1, -1.
void QORIHRXObject::PutDebugColor(int r, int g, int b) {
  if (r < 0 || g < 0 || b < 0) {
    _debugColor[0] = _debugColor[1] = _debugColor[2] = -1;
    return;
  }
  _debugColor[0] = std::min(r, kMaxDebugChannel);
  _debugColor[1] = std::min(g, kMaxDebugChannel);
  _debugColor[2] = std::min(b, kMaxDebugChannel);
}

// Takes ownership. Any attribute of the same name is destroyed first, so the argument must not be
// one this object already holds.
void QORIHRXObject::AddAttribute(QORHRXStreamAttribute* attribute) {
  if (!attribute)
    return;
  RemoveAttribute(attribute->GetAttributeDef().name);
  _attributes.emplace_back(attribute);
}

// The object keeps ownership; the pointer is good until the attribute is removed or replaced.
QORHRXStreamAttribute* QORIHRXObject::GetAttribute(const char* name) const {
  if (!name)
    return nullptr;
  for (const auto& attribute : _attributes)
    if (std::strcmp(attribute->GetAttributeDef().name, name) == 0)
      return attribute.get();
  return nullptr;
}

std::vector<QORHRXStreamAttribute*> QORIHRXObject::GetAttributes() const {
  std::vector<QORHRXStreamAttribute*> result;
  for (const auto& attribute : _attributes)
    result.push_back(attribute.get());
  return result;
}

bool QORIHRXObject::RemoveAttribute(const char* name) {
  if (!name)
    return false;
  auto found = std::find_if(_attributes.begin(), _attributes.end(), [&](const auto& attribute) {
    return std::strcmp(attribute->GetAttributeDef().name, name) == 0;
  });
  if (found == _attributes.end())
    return false;
  _attributes.erase(found);
  return true;
}

int QORIHRXObject::GetKindCode() const { return 0; }

void QORIHRXObject::CollectUsedObjects(std::vector<QORIHRXObject*>&) const {}

// Answers for the id of any class in the object's chain, so a QORLineHRX is also found as QORLine
// or QORCurve. QORBaseUnknown's own id is left to the base implementation.
void* QORIHRXObject::QueryOwnInterface(const IID& iid) {
  // Single inheritance from QORBaseUnknown: every class of the chain shares this address.
  for (const QORMetaClass* meta = GetMetaObject(); meta; meta = meta->GetBaseMetaClass())
    if (meta->GetClassId() == iid && meta != QORBaseUnknown::MetaObject())
      return this;
  return QORBaseUnknown::QueryOwnInterface(iid);
}
