// Attributes of modeler objects that write themselves into saved files.
#include "QORHRXStreamAttribute.h"

#include <map>
#include <string>

namespace {
struct AttributeClass {
  short number;
  QORHRXAttributeCreator creator;
};

// Built on first use, so static initialisers in other files can already register classes, and
// never deleted, so it still exists while other statics are destroyed at exit.
std::map<std::string, AttributeClass>& Registry() {
  static auto* registry = new std::map<std::string, AttributeClass>;
  return *registry;
}

const QORHRXAttributeDef kBaseDefinition = {"QORHRXStreamAttribute", "GeometricModeler"};

QORHRXStreamAttribute* CreateBaseAttribute() { return new QORHRXStreamAttribute; }
} // namespace

// Gives an attribute class its number by name. A new name gets the registry size plus one, so the
// third distinct name becomes 3; a known name keeps its number and first creator. A missing name
// or creator returns -1 and leaves the id unset.
short QORHRXAttrId::SecureInit(const char* attributeName, const char*, const QORHRXAttrId*, int,
                               QORHRXAttributeCreator creator, const QORHRXAttributeDef*) {
  // A positive number is final: later calls return it whatever their arguments.
  if (_number > 0)
    return _number;
  if (!attributeName || !*attributeName || !creator)
    return -1;
  auto& registry = Registry();
  auto found = registry.find(attributeName);
  if (found == registry.end())
    found = registry
                .emplace(attributeName,
                         AttributeClass{static_cast<short>(registry.size() + 1), creator})
                .first;
  _number = found->second.number;
  return _number;
}

// Finds only names that SecureInit has registered before; for others the loader gets null and
// leaves the attribute out.
QORHRXAttributeCreator QORHRXAttrId::FindCreator(const char* attributeName) {
  if (!attributeName)
    return nullptr;
  auto found = Registry().find(attributeName);
  return found == Registry().end() ? nullptr : found->second.creator;
}

QORHRXStreamAttribute::~QORHRXStreamAttribute() = default;

const QORHRXAttributeDef& QORHRXStreamAttribute::GetAttributeDef() const { return kBaseDefinition; }

void QORHRXStreamAttribute::Stream(QORHRXStream&) const {}

void QORHRXStreamAttribute::UnStream(QORHRXStream&) {}

// The first call registers the base class and its creator; on later calls SecureInit returns at
// once with the number already set.
const QORHRXAttrId& QORHRXStreamAttribute::BaseId() {
  static QORHRXAttrId id;
  id.SecureInit(kBaseDefinition.name, kBaseDefinition.applicationName, nullptr, 1,
                &CreateBaseAttribute, &kBaseDefinition);
  return id;
}
