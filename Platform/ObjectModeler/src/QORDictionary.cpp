// Dictionary of the object modeler.
#include "QORDictionary.h"

#include "QORBaseUnknown.h"
#include "QORMetaClass.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
// Records which class implements which interface and makes the TIE through which an object answers
// an interface. QORFillDictionary adds entries to one process-wide table with two indexes; lookups
// go by class chain or by late type. QORDictionaryQuery is the last step of
// QORBaseUnknown::QueryInterface and tries the class chain before extensions of the late type,
// while QORCreateLateTypeObject starts from a late type name without an object. Interface names
// are kept in a separate map.
struct InterfaceRecord {
  _GUID metaClassId;
  std::string name;
  std::string entryName;
};

struct Dictionary {
  std::vector<QORDictionaryEntry> entries;
  std::map<_GUID, InterfaceRecord> interfaces;
  // Indexes into entries, kept as entries are added: the one entry of an (implementation,
  // interface) pair, and the entries of each interface in the order they were added. Every
  // interface query went through all entries before.
  std::map<std::pair<const QORMetaClass*, _GUID>, std::size_t> byClass;
  std::map<_GUID, std::vector<std::size_t>> byInterface;
};

Dictionary& TheDictionary() {
  static Dictionary* dictionary = new Dictionary; // lives as long as the process
  return *dictionary;
}

bool IsExtensionKind(int classType) {
  return classType == QORClassDataExtension || classType == QORClassCodeExtension ||
         classType == QORClassPropertyExtension;
}
} // namespace

// The first entry for an implementation and interface pair stays; later ones are ignored. The
// interface's identifier is read here, so it must be set on the meta object before this call.
void QORFillDictionary(QORMetaClass* implementation, QORMetaClass* interfaceMeta,
                       QORTieCreator creator, QORTieCreator secondCreator, int flag) {
  if (!implementation || !interfaceMeta || !creator)
    return;
  Dictionary& dictionary = TheDictionary();
  const _GUID iid = interfaceMeta->GetClassId();
  if (dictionary.byClass.count({implementation, iid}))
    return;
  // Both indexes take the size before the push, which is the position the new entry will get: with
  // 5 entries they store 5, and the entry lands at index 5.
  dictionary.byClass[{implementation, iid}] = dictionary.entries.size();
  dictionary.byInterface[iid].push_back(dictionary.entries.size());
  dictionary.entries.push_back({implementation, interfaceMeta, creator, secondCreator, flag});
}

// Unlike QORFillDictionary, a second call for the same iid replaces the earlier record.
void QORFillDictionaryInterface(const IID& iid, const _GUID& metaClassId, const char* name,
                                const char* entryName) {
  TheDictionary().interfaces[iid] = {metaClassId, name ? name : "", entryName ? entryName : ""};
}

// Null for an unknown iid. The returned text belongs to the dictionary and holds until the same
// iid is recorded again.
const char* QORFindInterfaceName(const IID& iid) {
  const Dictionary& dictionary = TheDictionary();
  auto found = dictionary.interfaces.find(iid);
  return found == dictionary.interfaces.end() ? nullptr : found->second.name.c_str();
}

// Walks from the object's class up to its bases, so the entry of the nearest class wins over an
// inherited one. The pointer refers into the entries vector and is good only until another entry
// is added.
const QORDictionaryEntry* QORDictionaryFindForClass(const QORMetaClass* objectClass,
                                                    const IID& iid) {
  const Dictionary& dictionary = TheDictionary();
  for (const QORMetaClass* meta = objectClass; meta; meta = meta->GetBaseMetaClass()) {
    auto found = dictionary.byClass.find({meta, iid});
    if (found != dictionary.byClass.end())
      return &dictionary.entries[found->second];
  }
  return nullptr;
}

const QORDictionaryEntry* QORDictionaryFindForLateType(const char* lateType, const IID& iid) {
  if (!lateType)
    return nullptr;
  const Dictionary& dictionary = TheDictionary();
  auto found = dictionary.byInterface.find(iid);
  if (found == dictionary.byInterface.end())
    return nullptr;
  // Indexes are in order of addition, so the earliest matching entry wins.
  for (std::size_t index : found->second)
    if (dictionary.entries[index].implementation->ExtendsLateType(lateType))
      return &dictionary.entries[index];
  return nullptr;
}

// Returns a copy, so a caller can go through it while new entries are added.
std::vector<QORDictionaryEntry> QORDictionaryEntries() { return TheDictionary().entries; }

HRESULT QORDictionaryQuery(QORBaseUnknown* object, const IID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  if (!object)
    return E_NOINTERFACE;
  const QORDictionaryEntry* entry = QORDictionaryFindForClass(object->GetMetaObject(), iid);
  if (!entry) {
    entry = QORDictionaryFindForLateType(object->GetLateType(), iid);
    // An extension can be attached to the existing object; another kind of implementation would be
    // an object of its own and could not answer for this one.
    if (entry && !IsExtensionKind(entry->implementation->GetClassType()))
      entry = nullptr;
  }
  if (!entry)
    return E_NOINTERFACE;
  // The creator's result is passed on without a further AddRef.
  QORBaseUnknown* tie = entry->creator(object, nullptr);
  if (!tie)
    return E_NOINTERFACE;
  *out = tie;
  return S_OK;
}

HRESULT QORCreateLateTypeObject(const char* lateType, const IID& iid, void** out) {
  if (!lateType || !out)
    return E_INVALIDARG;
  *out = nullptr;
  const QORDictionaryEntry* entry = QORDictionaryFindForLateType(lateType, iid);
  if (!entry)
    return E_NOINTERFACE;
  // With no object to serve, the creator gets null; ResolveImplementation in the TIE code answers
  // that case by creating the implementation.
  QORBaseUnknown* tie = entry->creator(nullptr, nullptr);
  if (!tie)
    return E_OUTOFMEMORY;
  *out = tie;
  return S_OK;
}

// A name already registered returns its record unchanged, and the iid and framework given are then
// ignored.
QORMetaClass* QORMakeInterfaceMeta(const char* name, const IID& iid, const char* framework) {
  if (QORMetaClass* known = fct_FindMetaObject(name))
    return known;
  QORMetaClass* meta = fct_RetrieveMetaObject(name, QORClassInterface, QORBaseUnknown::MetaObject(),
                                              QORNullLateType, framework, 0);
  // Must come before the next call, which reads the identifier back from the record.
  meta->SetClassId(iid);
  QORFillDictionaryInterface(iid, meta->GetClassId(), name, "MetaObject");
  meta->SetFrameworkName(framework);
  return meta;
}
