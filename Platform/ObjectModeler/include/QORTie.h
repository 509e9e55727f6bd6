// TIE objects: one interface of an implementation object, every operation forwarded to it.
//
// A TIE holds, in this order, its operation table (from its C++ class), the implementation object
// it serves, its own reference count and a link word filled by Tie_Construct. The TIE services
// below are the object modeler's side; QORTieBase and QORCreateTie are the module's side, which
// every `CreateTIE<Interface><Class>` expands to.
#pragma once

#include "QORBaseUnknown.h"
#include "QORObjectAllocator.h"

/// A call context that a host may install for the TIEs built after it (interception of calls).
/// While a call passes through a TIE built under a context, `current` is the object being
/// served; `redirect`, when set, is the object the call goes to instead (it must be of the same
/// implementation class).
struct QORTieContext {
  QORBaseUnknown* redirect = nullptr;
  QORBaseUnknown* current = nullptr;
  int depth = 0;
};

/// Installs ctx as the context given to the TIEs built from now on when their creator is given
/// none; null removes it. Returns the context it replaces.
QORTieContext* QORInstallTieContext(QORTieContext* ctx);

/// Builds a TIE: resolves the implementation object it serves into *implField (the object
/// itself when it is of the implementation class; for an extension class, the extension of that
/// class attached to object, made with createItself and attached when there is none yet; with a
/// null object, a new object made with createItself) and takes a reference on it; for a reused
/// TIE (kind 7 record) records it for Tie_Link. Returns the TIE context the TIE calls through:
/// context when given, else the installed context (see QORInstallTieContext). When no
/// implementation can be had, *implField is left null.
void* Tie_Construct(QORBaseUnknown* tie, QORMetaClass* tieMeta, QORBaseUnknown** implField, int one,
                    QORBaseUnknown* object, const _GUID& classId, int typeOfClass,
                    void* currentContext, QORBaseUnknown* (*createItself)(), void* context,
                    void** linkWord);
/// A reused TIE already built for object and iid, with a new reference; null when there is none.
QORBaseUnknown* Tie_Link(QORBaseUnknown* object, void* context, const IID& iid);
/// Query through a TIE: its own interface (the TIE record's identifier) answers the TIE itself;
/// every other identifier is asked of the implementation object.
HRESULT Tie_Query(QORBaseUnknown* tie, QORBaseUnknown* impl, void* linkWord, QORMetaClass* tieMeta,
                  int one, const IID& iid, void** out);
QORULONG32 Tie_AddRef(QORBaseUnknown* impl, int typeOfClass, QORULONG32& refCount);
/// Drops a reference; sets deleteFlag to 1 when the TIE must now delete itself.
QORULONG32 Tie_Release(int& deleteFlag, QORBaseUnknown*& implField, void* linkWord, int typeOfClass,
                       QORULONG32& refCount);
/// Undoes Tie_Construct: forgets a reused TIE and releases the implementation reference.
void Tie_Destruct(QORBaseUnknown* tie, QORBaseUnknown*& implField, int typeOfClass,
                  QORULONG32& refCount);
HRESULT Tie_GetTypeInfoCount(QORMetaClass* tieMeta, unsigned int* count);
HRESULT Tie_GetTypeInfo(QORMetaClass* tieMeta, unsigned int index, QORULONG32 locale, void** info);
HRESULT Tie_GetIDsOfNames(QORMetaClass* tieMeta, const IID& iid, char** names, unsigned int count,
                          QORULONG32 locale, QORLONG32* ids);
HRESULT Tie_Invoke(QORMetaClass* tieMeta, QORLONG32 id, const IID& iid, QORULONG32 locale,
                   unsigned short flags, void* params, void* result, void* exception,
                   unsigned int* argError);

/// Frame of one forwarded call through a TIE context: Run answers the object to call and saves
/// the context's state, which the frame writes back when it ends, whether the call returned or
/// threw.
class Tie_StackCtx {
public:
  Tie_StackCtx() = default;
  Tie_StackCtx(const Tie_StackCtx&) = delete;
  Tie_StackCtx& operator=(const Tie_StackCtx&) = delete;
  ~Tie_StackCtx();
  /// The object to call for object under context (null context: object itself).
  QORBaseUnknown* Run(void* context, QORBaseUnknown* object);

private:
  QORTieContext* _context = nullptr;
  QORBaseUnknown* _saved = nullptr;
};

/// Module-wide state of one (interface, implementation) pair: its TIE record and its current
/// TIE context.
template <class Interface, class Impl>
struct QORTieSlot {
  static QORMetaClass* Meta(int tieKind) {
    static QORMetaClass* meta =
        new QORMetaClass(Interface::ClassId(), Interface::ClassName(), Interface::MetaObject(),
                         Impl::MetaObject(), tieKind);
    return meta;
  }
  static void*& Context() {
    static void* context = nullptr;
    return context;
  }
};

/// Common part of every TIE class: the object modeler's operations. TIE_<Interface><Impl>
/// classes derive from it and add one forwarder per operation of the interface.
template <class Interface, class Impl>
class QORTieBase : public Interface {
public:
  explicit QORTieBase(int tieKind) : _tieMeta(QORTieSlot<Interface, Impl>::Meta(tieKind)) {}
  ~QORTieBase() override {
    Tie_Destruct(this, _impl, Impl::MetaObject()->GetClassType(), _tieRefCount);
  }

  HRESULT QueryInterface(const IID& iid, void** out) override {
    return Tie_Query(this, _impl, _link, _tieMeta, 1, iid, out);
  }
  QORULONG32 AddRef() override {
    return Tie_AddRef(_impl, Impl::MetaObject()->GetClassType(), _tieRefCount);
  }
  QORULONG32 Release() override {
    int deleteFlag = 0;
    QORULONG32 count =
        Tie_Release(deleteFlag, _impl, _link, Impl::MetaObject()->GetClassType(), _tieRefCount);
    if (deleteFlag)
      delete this;
    return count;
  }
  HRESULT GetTypeInfoCount(unsigned int* count) override {
    return Tie_GetTypeInfoCount(_tieMeta, count);
  }
  HRESULT GetTypeInfo(unsigned int index, QORULONG32 locale, void** info) override {
    return Tie_GetTypeInfo(_tieMeta, index, locale, info);
  }
  HRESULT GetIDsOfNames(const IID& iid, char** names, unsigned int count, QORULONG32 locale,
                        QORLONG32* ids) override {
    return Tie_GetIDsOfNames(_tieMeta, iid, names, count, locale, ids);
  }
  HRESULT Invoke(QORLONG32 id, const IID& iid, QORULONG32 locale, unsigned short flags,
                 void* params, void* result, void* exception, unsigned int* argError) override {
    return Tie_Invoke(_tieMeta, id, iid, locale, flags, params, result, exception, argError);
  }
  QORBaseUnknown* GetImpl(int) override { return _impl; }
  QORMetaClass* GetMetaObject() const override { return _tieMeta; }
  const char* IsA() const override { return _impl ? _impl->IsA() : _tieMeta->GetClassName(); }
  int IsAKindOf(const char* name) const override {
    return _impl ? _impl->IsAKindOf(name) : _tieMeta->IsAKindOf(name);
  }
  QORULONG32 GetRefCount() const override { return _tieRefCount; }

  QORBaseUnknown** ImplField() { return &_impl; }
  void** LinkWord() { return &_link; }

protected:
  /// Runs call(Impl&) on the object the TIE context answers (the implementation when the pair
  /// has no context) and returns its result; the frame is written back even when call throws.
  template <class Call>
  decltype(auto) Forward(Call&& call) {
    Tie_StackCtx frame;
    QORBaseUnknown* target = frame.Run(QORTieSlot<Interface, Impl>::Context(), _impl);
    return call(*static_cast<Impl*>(target));
  }

private:
  QORBaseUnknown* _impl = nullptr;
  QORULONG32 _tieRefCount = 1;
  void* _link = nullptr;
  QORMetaClass* _tieMeta;
};

/// Allocates and constructs a new TIE `Tie` (a QORTieBase<Interface, Impl>) of Impl for object,
/// linked to it for kind 7. Returns it with its reference, or null when the TIE or its
/// implementation cannot be made.
template <class Tie, class Interface, class Impl>
QORBaseUnknown* QORBuildTie(QORBaseUnknown* object, void* context, int tieKind) {
  Tie* tie = new (std::nothrow) Tie(tieKind);
  if (!tie)
    return nullptr;
  QORMetaClass* tieMeta = QORTieSlot<Interface, Impl>::Meta(tieKind);
  QORMetaClass* classMeta = Impl::MetaObject();
  void*& current = QORTieSlot<Interface, Impl>::Context();
  current = Tie_Construct(tie, tieMeta, tie->ImplField(), 1, object, classMeta->GetClassId(),
                          classMeta->GetClassType(), current, &Impl::CreateItself, context,
                          tie->LinkWord());
  if (!*tie->ImplField()) {
    tie->Release();
    return nullptr;
  }
  return tie;
}

/// The TIE `Tie` of Impl for object: the TIE already linked to it for kind 7, else a new one
/// (QORBuildTie). Null when the TIE or its implementation cannot be made.
template <class Tie, class Interface, class Impl>
QORBaseUnknown* QORCreateTie(QORBaseUnknown* object, void* context, int tieKind) {
  if (tieKind == QORClassTieReused)
    if (QORBaseUnknown* linked = Tie_Link(object, context, Interface::ClassId()))
      return linked;
  return QORBuildTie<Tie, Interface, Impl>(object, context, tieKind);
}

/// Defines the exported creator CreateTIE<Interface><Class> of the TIE class
/// TIE_<Interface><Class> (a template TIE_<Interface> instantiated for Class) of kind 6 or 7.
#define QOR_TIE_CREATOR(Interface, Class, TieKind)                                                 \
  __attribute__((visibility("default")))                                                           \
  QORBaseUnknown* CreateTIE##Interface##Class(QORBaseUnknown* object, void* context) {             \
    return QORCreateTie<TIE_##Interface<Class>, Interface, Class>(object, context, TieKind);       \
  }
