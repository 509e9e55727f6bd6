// Mapping of exchange types to importers.
#include "QORExchangeMapping.h"

#include <atomic>

namespace {

// Finds the importer for an element by going through a list of constructors in the order they were
// added. One Construct asks the element itself through QueryInterface, the other compares
// interface ids for equality; in both, the first constructor that yields a non-null importer wins.
// One mapping can be installed for the process, which then owns it: SetStaticMapping deletes the
// mapping it replaces.
std::atomic<QORExchangeMapping*>& Installed() {
  static std::atomic<QORExchangeMapping*> mapping{nullptr};
  return mapping;
}

// Whether object answers iid; the reference the answer holds is given back at once.
bool Answers(QORBaseUnknown* object, const IID& iid) {
  void* out = nullptr;
  if (FAILED(object->QueryInterface(iid, &out)) || !out)
    return false;
  // Every interface pointer of the object modeler is a QORBaseUnknown at the same address.
  static_cast<QORBaseUnknown*>(out)->Release();
  return true;
}

} // namespace

QORExchangeMapping::QORExchangeMapping() = default;
QORExchangeMapping::~QORExchangeMapping() = default;

HRESULT QORExchangeMapping::Add(QORExchangeInstanceConstructor* constructor) {
  if (!constructor)
    return E_INVALIDARG;
  // Duplicates are not refused: a later entry for the same interface serves only when the earlier
  // ones construct nothing.
  _constructors.emplace_back(constructor);
  return S_OK;
}

QORBaseUnknown_var QORExchangeMapping::Construct(QORBaseUnknown* element) const {
  if (!element)
    return QORBaseUnknown_var();
  for (const auto& constructor : _constructors) {
    // An element can answer several interfaces, so a more specific one has to be added before a
    // general one to be chosen.
    if (!Answers(element, constructor->GetInterfaceId()))
      continue;
    QORBaseUnknown_var importer = constructor->Construct();
    // A null importer does not end the search; the next matching entry gets its turn.
    if (!importer.IsNull())
      return importer;
  }
  return QORBaseUnknown_var();
}

QORBaseUnknown_var QORExchangeMapping::Construct(const IID& interfaceId) const {
  for (const auto& constructor : _constructors) {
    if (constructor->GetInterfaceId() != interfaceId)
      continue;
    QORBaseUnknown_var importer = constructor->Construct();
    if (!importer.IsNull())
      return importer;
  }
  return QORBaseUnknown_var();
}

const QORExchangeInstanceConstructor* QORExchangeMapping::Find(const IID& interfaceId) const {
  for (const auto& constructor : _constructors)
    if (constructor->GetInterfaceId() == interfaceId)
      return constructor.get();
  return nullptr;
}

const QORExchangeInstanceConstructor* QORExchangeMapping::Get(int i) const {
  // Positions count from 1: Get(1) reads _constructors[0], while 0 and Size() + 1 give null.
  if (i < 1 || i > Size())
    return nullptr;
  return _constructors[static_cast<std::size_t>(i - 1)].get();
}

QORExchangeMapping* StaticMapping() { return Installed().load(); }

void SetStaticMapping(QORExchangeMapping* mapping) {
  QORExchangeMapping* previous = Installed().exchange(mapping);
  // Installing the current mapping again must not delete it, as it stays in use.
  if (previous != mapping)
    delete previous;
}

// The exchange gives the pointer to one caller only, so a second call gets null, and deleting null
// does nothing.
void DeleteInstanceMapping() { delete Installed().exchange(nullptr); }
