// Base of every object of the object modeler.
#include "QORBaseUnknown.h"

#include "QORDictionary.h"
#include "QORObjectAllocator.h"

#include <atomic>
#include <cassert>

// {00000000-0000-0000-C000-000000000046}: the identifier every base object answers.
const IID IID_QORBaseUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {
// Number of constructed and not yet destroyed objects, extensions included: both constructors add
// one and the destructor takes one off.
std::atomic<long> gLiveObjects{0};
} // namespace

QORBaseUnknown::QORBaseUnknown() { ++gLiveObjects; }

// A copy is a new object: it starts with its own creation reference and no extensions.
QORBaseUnknown::QORBaseUnknown(const QORBaseUnknown&) { ++gLiveObjects; }

// Copies nothing on purpose: the target keeps its own reference count, extensions and attachment,
// since other holders still count on them.
QORBaseUnknown& QORBaseUnknown::operator=(const QORBaseUnknown&) { return *this; }

// Deletes the extensions along with their object; they hold no count of their own that could keep
// them alive.
QORBaseUnknown::~QORBaseUnknown() {
  if (_extensions) {
    for (auto& [meta, extension] : *_extensions) {
      (void)meta;
      // Cut the link first, otherwise an AddRef, Release or QueryInterface made while the
      // extension is destroyed would be forwarded to this dying object.
      extension->_attachedTo = nullptr;
      delete extension;
    }
    delete _extensions;
  }
  --gLiveObjects;
}

long QORBaseUnknown::LiveObjectCount() { return gLiveObjects.load(); }

// Tries the cheapest answers first: the base identifier, then interfaces the class implements
// itself, then a TIE found through the dictionary. An attached extension passes the question to
// its host, so both give the same answers. On success the caller owns one reference.
HRESULT QORBaseUnknown::QueryInterface(const IID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  if (_attachedTo)
    return _attachedTo->QueryInterface(iid, out);
  if (iid == IID_QORBaseUnknown) {
    AddRef();
    *out = this;
    return S_OK;
  }
  // The pointer returned here can differ from this, so the reference is taken on this and the
  // other pointer is handed out.
  if (void* own = QueryOwnInterface(iid)) {
    AddRef();
    *out = own;
    return S_OK;
  }
  // No AddRef here: the pointer that comes back is the TIE made by the dictionary's creator, not
  // this object.
  return QORDictionaryQuery(this, iid, out);
}

// An attached extension counts on its host, so a reference to either one keeps both alive.
QORULONG32 QORBaseUnknown::AddRef() {
  if (_attachedTo)
    return _attachedTo->AddRef();
  return ++_refCount;
}

QORULONG32 QORBaseUnknown::Release() {
  if (_attachedTo)
    return _attachedTo->Release();
  assert(_refCount > 0 && "Release of an object without references");
  // The count is kept in a local because the member is gone once the object has deleted itself.
  QORULONG32 count = --_refCount;
  if (count == 0)
    delete this;
  return count;
}

HRESULT QORBaseUnknown::GetTypeInfoCount(unsigned int* count) {
  if (!count)
    return E_INVALIDARG;
  *count = 0;
  return S_OK;
}

HRESULT QORBaseUnknown::GetTypeInfo(unsigned int, QORULONG32, void** info) {
  if (info)
    *info = nullptr;
  return E_NOTIMPL;
}

HRESULT QORBaseUnknown::GetIDsOfNames(const IID&, char**, unsigned int, QORULONG32, QORLONG32*) {
  return E_NOTIMPL;
}

HRESULT QORBaseUnknown::Invoke(QORLONG32, const IID&, QORULONG32, unsigned short, void*, void*,
                               void*, unsigned int*) {
  return E_NOTIMPL;
}

QORBaseUnknown* QORBaseUnknown::GetImpl(int) { return this; }

QORMetaClass* QORBaseUnknown::MetaObject() {
  static QORMetaClass* meta = [] {
    QORMetaClass* made = fct_RetrieveMetaObject("QORBaseUnknown", QORClassPlain, nullptr,
                                                QORNullLateType, "System", sizeof(QORBaseUnknown));
    // Replaces the identifier that the record derived from the class name, so that ClassId()
    // equals IID_QORBaseUnknown.
    made->SetClassId(IID_QORBaseUnknown);
    return made;
  }();
  return meta;
}

const char* QORBaseUnknown::ClassName() { return MetaObject()->GetClassName(); }
const IID& QORBaseUnknown::ClassId() { return MetaObject()->GetClassId(); }
QORMetaClass* QORBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char* QORBaseUnknown::IsA() const { return GetMetaObject()->GetClassName(); }
int QORBaseUnknown::IsAKindOf(const char* name) const {
  return GetMetaObject()->IsAKindOf(name) ? 1 : 0;
}
void* QORBaseUnknown::QueryOwnInterface(const IID&) { return nullptr; }
const char* QORBaseUnknown::GetLateType() const { return GetMetaObject()->GetClassName(); }
QORBaseUnknown* QORBaseUnknown::GetAttachedObject() const { return _attachedTo; }
void QORBaseUnknown::OnAttach(QORBaseUnknown*) {}

// For an attached extension this is the host's count; its own stays at 0.
QORULONG32 QORBaseUnknown::GetRefCount() const {
  return _attachedTo ? _attachedTo->GetRefCount() : _refCount;
}

QORBaseUnknown* QORBaseUnknown::FindExtension(const QORMetaClass* extensionMeta) const {
  if (!_extensions)
    return nullptr;
  for (auto& [meta, extension] : *_extensions)
    if (meta == extensionMeta)
      return extension;
  return nullptr;
}

// Takes ownership of an extension that has only its creation reference. From then on FindExtension
// returns it for extensionMeta, and the destructor deletes it.
void QORBaseUnknown::AttachExtension(QORMetaClass* extensionMeta, QORBaseUnknown* extension) {
  assert(extension && !extension->_attachedTo && "an extension is attached to one object");
  if (!_extensions)
    _extensions = new std::vector<std::pair<const QORMetaClass*, QORBaseUnknown*>>;
  _extensions->emplace_back(extensionMeta, extension);
  // The extension's creation reference is dropped: from now on it lives by this object's count.
  extension->_refCount = 0;
  extension->_attachedTo = this;
  // Called last, so that an override already finds the extension listed and forwarding to its
  // host.
  extension->OnAttach(this);
}

void* QORBaseUnknown::operator new(std::size_t size) {
  void* memory = QORObjectAllocator::Allocate(size);
  if (!memory)
    throw std::bad_alloc();
  return memory;
}

void* QORBaseUnknown::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return QORObjectAllocator::Allocate(size);
}

void QORBaseUnknown::operator delete(void* memory) noexcept { QORObjectAllocator::Free(memory); }

// Called by the language when a constructor throws after the non-throwing new has supplied the
// memory.
void QORBaseUnknown::operator delete(void* memory, const std::nothrow_t&) noexcept {
  QORObjectAllocator::Free(memory);
}
