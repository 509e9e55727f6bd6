// Base of every object of the object modeler: reference counting, interface queries, class
// identity and the extensions attached to the object.
#pragma once

#include "QORMetaClass.h"
#include "QORSystemTypes.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// Identifier of QORBaseUnknown itself.
extern const IID IID_QORBaseUnknown;

/// Every class of the host and of its modules derives from this. Its 17 virtual operations come
/// first in every object's operation table, and so before the operations of every interface:
///  1 destructor, 2 QueryInterface, 3 AddRef, 4 Release, 5 GetTypeInfoCount, 6 GetTypeInfo,
///  7 GetIDsOfNames, 8 Invoke, 9 GetImpl, 10 GetMetaObject, 11 IsA, 12 IsAKindOf,
///  13 QueryOwnInterface, 14 GetLateType, 15 GetAttachedObject, 16 OnAttach, 17 GetRefCount.
///
/// A new object holds one reference, its creation reference; Release of the last one deletes it.
/// An extension attached to an object shares that object's reference count and answers its
/// queries through it, so a handle on an extension keeps the extended object alive; the object
/// deletes its extensions when it dies.
class QORBaseUnknown {
public:
  QORBaseUnknown();
  QORBaseUnknown(const QORBaseUnknown&);
  QORBaseUnknown& operator=(const QORBaseUnknown&);
  virtual ~QORBaseUnknown();

  /// Sets *out to an interface pointer holding a new reference and returns S_OK, or sets it to
  /// null and returns E_NOINTERFACE (E_INVALIDARG for a null out). Answers, in this order: the
  /// attached object's answer for an extension; IID_QORBaseUnknown; the interfaces the class
  /// implements itself (QueryOwnInterface); the dictionary, first for this class and its bases,
  /// then for the extensions of this object's late type.
  virtual HRESULT QueryInterface(const IID& iid, void** out);
  /// Adds a reference; returns the new count.
  virtual QORULONG32 AddRef();
  /// Releases a reference and deletes the object at zero; returns the new count.
  virtual QORULONG32 Release();
  /// Automation is not offered: *count is set to 0 and the three others answer E_NOTIMPL.
  virtual HRESULT GetTypeInfoCount(unsigned int* count);
  virtual HRESULT GetTypeInfo(unsigned int index, QORULONG32 locale, void** info);
  virtual HRESULT GetIDsOfNames(const IID& iid, char** names, unsigned int count, QORULONG32 locale,
                                QORLONG32* ids);
  virtual HRESULT Invoke(QORLONG32 id, const IID& iid, QORULONG32 locale, unsigned short flags,
                         void* params, void* result, void* exception, unsigned int* argError);
  /// The implementation object behind this object: the object itself, or for a TIE the object
  /// it serves. The argument is accepted for compatibility and does not change the answer.
  virtual QORBaseUnknown* GetImpl(int mode = 0);
  virtual QORMetaClass* GetMetaObject() const;
  /// Class name of the object.
  virtual const char* IsA() const;
  /// True when the object's class or one of its bases is named name.
  virtual int IsAKindOf(const char* name) const;
  /// The pointer to the view of this object for an interface its C++ class implements itself,
  /// or null. Modeler classes override it for their modeler interfaces.
  virtual void* QueryOwnInterface(const IID& iid);
  /// Late type under which extensions of this object are looked up: its class name.
  virtual const char* GetLateType() const;
  /// For an extension, the object it extends; null otherwise.
  virtual QORBaseUnknown* GetAttachedObject() const;
  /// Called when this object becomes an extension of object.
  virtual void OnAttach(QORBaseUnknown* object);
  /// Current reference count (the attached object's for an extension).
  virtual QORULONG32 GetRefCount() const;

  static QORMetaClass* MetaObject();
  static const char* ClassName();
  static const IID& ClassId();

  /// The extension of class extensionMeta attached to this object, or null. Not referenced.
  QORBaseUnknown* FindExtension(const QORMetaClass* extensionMeta) const;
  /// Attaches extension (which must not be attached elsewhere); this object owns it from then on.
  void AttachExtension(QORMetaClass* extensionMeta, QORBaseUnknown* extension);

  /// Objects of the object modeler come from its allocator (see QORObjectAllocator).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* memory) noexcept;
  static void operator delete(void* memory, const std::nothrow_t&) noexcept;

  /// Number of objects alive in the process (every class derived from QORBaseUnknown).
  static long LiveObjectCount();

private:
  QORULONG32 _refCount = 1;
  QORBaseUnknown* _attachedTo = nullptr;
  std::vector<std::pair<const QORMetaClass*, QORBaseUnknown*>>* _extensions = nullptr;
};

/// Makes an object of class T with the object modeler's allocator when T can be made by default;
/// null when it cannot or when the allocation fails.
template <class T>
QORBaseUnknown* QORCreateDefaultObject() {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return new (std::nothrow) T;
  else
    return nullptr;
}

/// Meta-class functions of a class: declared in the class body by QOR_DECLARE_CLASS, defined in
/// its source by QOR_IMPLEMENT_CLASS(Class, classType, BaseClass, "LateType", "Framework").
#define QOR_DECLARE_CLASS(Class)                                                                   \
public:                                                                                            \
  static QORMetaClass* MetaObject();                                                               \
  static const char* ClassName();                                                                  \
  static const _GUID& ClassId();                                                                   \
  static QORBaseUnknown* CreateItself();                                                           \
  QORMetaClass* GetMetaObject() const override;                                                    \
  const char* IsA() const override;                                                                \
  int IsAKindOf(const char* name) const override;

#define QOR_IMPLEMENT_CLASS(Class, ClassType, BaseClass, LateType, Framework)                      \
  QORMetaClass* Class::MetaObject() {                                                              \
    static QORMetaClass* meta = fct_RetrieveMetaObject(#Class, ClassType, BaseClass::MetaObject(), \
                                                       LateType, Framework, sizeof(Class));        \
    return meta;                                                                                   \
  }                                                                                                \
  QOR_IMPLEMENT_CLASS_FUNCTIONS(Class)

/// The class functions other than MetaObject, for classes that write their own MetaObject (those
/// extending several late types).
#define QOR_IMPLEMENT_CLASS_FUNCTIONS(Class)                                                       \
  const char* Class::ClassName() { return MetaObject()->GetClassName(); }                          \
  const _GUID& Class::ClassId() { return MetaObject()->GetClassId(); }                             \
  QORBaseUnknown* Class::CreateItself() { return QORCreateDefaultObject<Class>(); }                \
  QORMetaClass* Class::GetMetaObject() const { return MetaObject(); }                              \
  const char* Class::IsA() const { return ClassName(); }                                           \
  int Class::IsAKindOf(const char* name) const { return MetaObject()->IsAKindOf(name) ? 1 : 0; }

/// Makes the record of an interface (class type 8, base QORBaseUnknown, class identifier iid),
/// enters the identifier in the dictionary with its name and the entry "MetaObject", and sets its
/// framework name. The record already known under name is returned as it is.
QORMetaClass* QORMakeInterfaceMeta(const char* name, const IID& iid, const char* framework);

/// Class functions of an interface: QOR_DECLARE_INTERFACE in its body, QOR_IMPLEMENT_INTERFACE
/// (Interface, IID_Interface, "Framework") in one source file.
#define QOR_DECLARE_INTERFACE(Interface)                                                           \
public:                                                                                            \
  static QORMetaClass* MetaObject();                                                               \
  static const char* ClassName();                                                                  \
  static const IID& ClassId();

#define QOR_IMPLEMENT_INTERFACE(Interface, InterfaceId, Framework)                                 \
  QORMetaClass* Interface::MetaObject() {                                                          \
    static QORMetaClass* meta = QORMakeInterfaceMeta(#Interface, InterfaceId, Framework);          \
    return meta;                                                                                   \
  }                                                                                                \
  const char* Interface::ClassName() { return MetaObject()->GetClassName(); }                      \
  const IID& Interface::ClassId() {                                                                \
    MetaObject();                                                                                  \
    return InterfaceId;                                                                            \
  }
