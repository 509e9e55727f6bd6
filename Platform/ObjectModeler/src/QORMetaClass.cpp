// Class record of the object modeler and the registry of records by name.
#include "QORMetaClass.h"

#include <cstring>
#include <map>

namespace {
// Keeps one record per class name for the whole process, holding the class's kind, base,
// identifier and late types. fct_RetrieveMetaObject creates a record on first request and returns
// the same one afterwards, so records can be compared by pointer. The links to base records form
// the chain that IsAKindOf and the dictionary walk. TIE records come from a second constructor,
// which does not enter them in the registry.
struct Registry {
  std::map<std::string, QORMetaClass*> byName;
  std::vector<QORMetaClass*> inOrder;
};

// Made on first use, so static initializers can register classes in whatever order they run.
Registry& TheRegistry() {
  static Registry* registry = new Registry; // never freed: records outlive every static user
  return *registry;
}
} // namespace

QORMetaClass::QORMetaClass(const char* className, int classType, QORMetaClass* base,
                           const char* lateType, const char* framework, std::size_t objectSize)
    : _name(className ? className : ""), _type(classType), _base(base),
      _framework(framework ? framework : ""), _size(objectSize) {
  if (lateType && std::strcmp(lateType, QORNullLateType) != 0)
    AddLateType(lateType);
  // Default identifier; SetClassId can replace it.
  _classId = QORMakeGuidFromName(_name.c_str());
}

// Record of a TIE. Its name joins both parts, so interface IShape and class Part give
// "TIE_IShapePart". Its identifier is that of the interface, which Tie_Query and the table of
// reused TIEs rely on, and its base is the interface's record.
QORMetaClass::QORMetaClass(const _GUID& iid, const char* interfaceName, QORMetaClass* interfaceMeta,
                           QORMetaClass* classMeta, int tieKind)
    : _name(std::string("TIE_") + (interfaceName ? interfaceName : "") +
            (classMeta ? classMeta->GetClassName() : "")),
      _type(tieKind), _base(interfaceMeta), _classId(iid), _interfaceMeta(interfaceMeta),
      _classMeta(classMeta) {
  if (classMeta)
    _framework = classMeta->GetFrameworkName();
}

// With several late types, the one added first is reported.
const char* QORMetaClass::GetLateType() const {
  return _lateTypes.empty() ? QORNullLateType : _lateTypes.front().c_str();
}

bool QORMetaClass::ExtendsLateType(const char* lateType) const {
  if (!lateType)
    return false;
  for (const std::string& name : _lateTypes)
    if (name == lateType)
      return true;
  return false;
}

void QORMetaClass::SetFrameworkName(const char* framework) {
  _framework = framework ? framework : "";
}

void QORMetaClass::SetExtensionOf(QORMetaClass* lateTypeMeta) {
  if (lateTypeMeta)
    AddLateType(lateTypeMeta->GetClassName());
}

// Null, empty and already listed names are ignored.
void QORMetaClass::AddLateType(const char* lateType) {
  if (!lateType || !*lateType || ExtendsLateType(lateType))
    return;
  _lateTypes.emplace_back(lateType);
}

// Compares names, starting with the class itself, so a class is a kind of itself.
bool QORMetaClass::IsAKindOf(const char* name) const {
  if (!name)
    return false;
  for (const QORMetaClass* meta = this; meta; meta = meta->_base)
    if (meta->_name == name)
      return true;
  return false;
}

// For a known name the other arguments are ignored: the first registration decides kind, base and
// size.
QORMetaClass* fct_RetrieveMetaObject(const char* className, int classType, QORMetaClass* base,
                                     const char* lateType, const char* framework,
                                     std::size_t objectSize) {
  if (!className)
    return nullptr;
  Registry& registry = TheRegistry();
  auto found = registry.byName.find(className);
  if (found != registry.byName.end())
    return found->second;
  auto* meta = new QORMetaClass(className, classType, base, lateType, framework, objectSize);
  registry.byName.emplace(className, meta);
  registry.inOrder.push_back(meta);
  return meta;
}

QORMetaClass* fct_FindMetaObject(const char* name) {
  if (!name)
    return nullptr;
  Registry& registry = TheRegistry();
  auto found = registry.byName.find(name);
  return found == registry.byName.end() ? nullptr : found->second;
}

std::vector<QORMetaClass*> QORListMetaObjects() { return TheRegistry().inOrder; }

// Derives the identifier from the name alone, so the same name gives the same one in each process.
// A null name counts as empty.
_GUID QORMakeGuidFromName(const char* name) {
  // Two 64-bit FNV-1a hashes with different seeds fill the 128 bits.
  std::uint64_t h1 = 1469598103934665603ull, h2 = 1099511628211ull * 31u;
  for (const char* p = name ? name : ""; *p; ++p) {
    h1 = (h1 ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    h2 = (h2 ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
  }
  _GUID id;
  // The three fields split the first hash without overlap: bits 63 to 32, 31 to 16 and 15 to 0.
  // The second hash fills Data4, lowest byte first.
  id.Data1 = static_cast<std::uint32_t>(h1 >> 32);
  id.Data2 = static_cast<std::uint16_t>(h1 >> 16);
  id.Data3 = static_cast<std::uint16_t>(h1);
  for (int i = 0; i < 8; ++i)
    id.Data4[i] = static_cast<std::uint8_t>(h2 >> (8 * i));
  return id;
}
