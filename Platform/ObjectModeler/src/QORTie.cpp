// TIE services of the object modeler.
#include "QORTie.h"

#include <map>
#include <unordered_map>
#include <utility>

namespace {
// Does the work behind TIEs, the small objects that present one interface of an implementation.
// Tie_Construct finds or creates the implementation and takes a reference on it, Tie_Query and the
// counting functions serve the TIE's life, and Tie_Destruct gives the reference back. Reused TIEs
// are also entered in a table where Tie_Link finds them by object and interface. A context, passed
// in or installed for the process, lets Tie_StackCtx track or redirect calls.
QORTieContext* gInstalledContext = nullptr;

// Reused TIEs by (served object, interface). A TIE holds a reference on what it serves, so a key
// never outlives its object.
using TieKey = std::pair<QORBaseUnknown*, _GUID>;
// Holds plain pointers without references; Tie_Destruct takes a TIE out before it is gone.
std::map<TieKey, QORBaseUnknown*>& LinkedTies() {
  static auto* ties = new std::map<TieKey, QORBaseUnknown*>;
  return *ties;
}
// The key each linked TIE was entered under, so that a TIE leaves the table without a scan of it.
std::unordered_map<QORBaseUnknown*, TieKey>& LinkedKeys() {
  static auto* keys = new std::unordered_map<QORBaseUnknown*, TieKey>;
  return *keys;
}

bool IsExtensionKind(int classType) {
  return classType == QORClassDataExtension || classType == QORClassCodeExtension ||
         classType == QORClassPropertyExtension;
}

// The implementation a TIE of classMeta serves for object, with a reference for the TIE.
QORBaseUnknown* ResolveImplementation(QORBaseUnknown* object, QORMetaClass* classMeta,
                                      int typeOfClass, QORBaseUnknown* (*createItself)()) {
  if (!object)
    return createItself ? createItself() : nullptr; // the creation reference goes to the TIE
  // An object of the class, or of one derived from it, serves the TIE directly.
  if (object->GetMetaObject()->IsAKindOf(classMeta->GetClassName())) {
    object->AddRef();
    return object;
  }
  if (!IsExtensionKind(typeOfClass) || !createItself)
    return nullptr;
  // One extension per object and class: later TIEs find the one attached by the first and so share
  // its data.
  QORBaseUnknown* extension = object->FindExtension(classMeta);
  if (!extension) {
    extension = createItself();
    if (!extension)
      return nullptr;
    object->AttachExtension(classMeta, extension);
  }
  // Must follow AttachExtension, which sets the extension's count to 0. The reference now goes to
  // the host: a host at 1 rises to 2 and stays alive as long as the TIE.
  extension->AddRef();
  return extension;
}
} // namespace

// Returns the previous context so that the caller can put it back.
QORTieContext* QORInstallTieContext(QORTieContext* ctx) {
  QORTieContext* previous = gInstalledContext;
  gInstalledContext = ctx;
  return previous;
}

void* Tie_Construct(QORBaseUnknown* tie, QORMetaClass* tieMeta, QORBaseUnknown** implField, int,
                    QORBaseUnknown* object, const _GUID&, int typeOfClass, void*,
                    QORBaseUnknown* (*createItself)(), void* context, void** linkWord) {
  void* callContext = context ? context : gInstalledContext;
  if (!implField || !tieMeta || !tieMeta->GetImplementationMeta())
    return callContext;
  *implField =
      ResolveImplementation(object, tieMeta->GetImplementationMeta(), typeOfClass, createItself);
  if (*implField && object && tieMeta->GetClassType() == QORClassTieReused) {
    // Keyed by the object asked, not by the extension that may serve it, because Tie_Link looks up
    // by that object.
    const TieKey key{object, tieMeta->GetClassId()};
    LinkedTies()[key] = tie;
    LinkedKeys()[tie] = key;
    if (linkWord)
      *linkWord = object;
  }
  return callContext;
}

// Returns the linked TIE with one reference added for the caller, or null when none is linked.
QORBaseUnknown* Tie_Link(QORBaseUnknown* object, void*, const IID& iid) {
  if (!object)
    return nullptr;
  auto found = LinkedTies().find({object, iid});
  if (found == LinkedTies().end())
    return nullptr;
  found->second->AddRef();
  return found->second;
}

// The TIE answers for its own interface; other identifiers go to the implementation, so one
// interface can be reached from another.
HRESULT Tie_Query(QORBaseUnknown* tie, QORBaseUnknown* impl, void*, QORMetaClass* tieMeta, int,
                  const IID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  if (tieMeta && iid == tieMeta->GetClassId()) {
    tie->AddRef();
    *out = tie;
    return S_OK;
  }
  if (!impl)
    return E_NOINTERFACE;
  return impl->QueryInterface(iid, out);
}

QORULONG32 Tie_AddRef(QORBaseUnknown*, int, QORULONG32& refCount) { return ++refCount; }

// Only reports through deleteFlag that the last reference is gone; deleting is left to the caller.
// A count of 2 gives 1 and flag 0, a count of 1 gives 0 and flag 1.
QORULONG32 Tie_Release(int& deleteFlag, QORBaseUnknown*&, void*, int, QORULONG32& refCount) {
  deleteFlag = 0;
  // Decrementing an unsigned 0 would wrap to the largest value.
  if (refCount == 0)
    return 0;
  if (--refCount == 0)
    deleteFlag = 1;
  return refCount;
}

void Tie_Destruct(QORBaseUnknown* tie, QORBaseUnknown*& implField, int, QORULONG32&) {
  auto& keys = LinkedKeys();
  auto entered = keys.find(tie);
  if (entered != keys.end()) {
    // A later TIE may have taken the key over; that one stays.
    auto& linked = LinkedTies();
    auto found = linked.find(entered->second);
    if (found != linked.end() && found->second == tie)
      linked.erase(found);
    keys.erase(entered);
  }
  QORBaseUnknown* impl = implField;
  // Cleared before the release, which may destroy the implementation and run further code.
  implField = nullptr;
  if (impl)
    impl->Release();
}

HRESULT Tie_GetTypeInfoCount(QORMetaClass*, unsigned int* count) {
  if (!count)
    return E_INVALIDARG;
  *count = 0;
  return S_OK;
}

HRESULT Tie_GetTypeInfo(QORMetaClass*, unsigned int, QORULONG32, void** info) {
  if (info)
    *info = nullptr;
  return E_NOTIMPL;
}

HRESULT Tie_GetIDsOfNames(QORMetaClass*, const IID&, char**, unsigned int, QORULONG32, QORLONG32*) {
  return E_NOTIMPL;
}

HRESULT Tie_Invoke(QORMetaClass*, QORLONG32, const IID&, QORULONG32, unsigned short, void*, void*,
                   void*, unsigned int*) {
  return E_NOTIMPL;
}

// Restores what Run saved, so nested calls must end in reverse order, as objects on the stack do.
Tie_StackCtx::~Tie_StackCtx() {
  if (!_context)
    return;
  _context->current = _saved;
  --_context->depth;
}

// Makes object the context's current one until this Tie_StackCtx is destroyed. Call it once per
// instance, since a second call would overwrite the saved value. Without a context, object comes
// back unchanged and the destructor does nothing.
QORBaseUnknown* Tie_StackCtx::Run(void* context, QORBaseUnknown* object) {
  auto* ctx = static_cast<QORTieContext*>(context);
  if (!ctx)
    return object;
  _context = ctx;
  _saved = ctx->current;
  ctx->current = object;
  ++ctx->depth;
  // A redirect set in the context receives the call in place of the object.
  return ctx->redirect ? ctx->redirect : object;
}
