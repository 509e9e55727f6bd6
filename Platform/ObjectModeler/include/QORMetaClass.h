// Class record of the object modeler: name, kind, base, late types, framework, identifier.
#pragma once

#include "QORSystemTypes.h"

#include <string>
#include <vector>

class QORBaseUnknown;

/// Kinds of class known to the object modeler.
enum QORClassType {
  QORClassPlain = 1,             ///< plain implementation class (late type "QORNull")
  QORClassDataExtension = 2,     ///< extension keeping data of its own, one per extended object
  QORClassCodeExtension = 3,     ///< extension without data
  QORClassPropertyExtension = 5, ///< property extension of many late types
  QORClassTiePlain = 6,          ///< TIE built anew for every query
  QORClassTieReused = 7,         ///< TIE reused for the same object (see Tie_Link)
  QORClassInterface = 8          ///< interface; carries the interface identifier
};

/// Name of the late type of classes that extend nothing.
constexpr const char* QORNullLateType = "QORNull";

/// One class record. Meta-classes are made once and live as long as the process; nothing frees
/// them.
class QORMetaClass {
public:
  /// Class or interface record.
  QORMetaClass(const char* className, int classType, QORMetaClass* base, const char* lateType,
               const char* framework, std::size_t objectSize);
  /// TIE record of an (interface, implementation) pair; its class identifier is the interface's.
  QORMetaClass(const _GUID& iid, const char* interfaceName, QORMetaClass* interfaceMeta,
               QORMetaClass* classMeta, int tieKind);

  const char* GetClassName() const { return _name.c_str(); }
  int GetClassType() const { return _type; }
  QORMetaClass* GetBaseMetaClass() const { return _base; }
  /// First late type ("QORNull" when the class extends nothing).
  const char* GetLateType() const;
  /// Every late type the class extends, in registration order.
  const std::vector<std::string>& GetLateTypes() const { return _lateTypes; }
  bool ExtendsLateType(const char* lateType) const;
  const char* GetFrameworkName() const { return _framework.c_str(); }
  void SetFrameworkName(const char* framework);
  std::size_t GetObjectSize() const { return _size; }
  /// Identifier of the class; the interface identifier for interface and TIE records.
  const _GUID& GetClassId() const { return _classId; }
  void SetClassId(const _GUID& id) { _classId = id; }

  /// Adds the name of lateTypeMeta to the late types this class extends; a null record is
  /// ignored (a late type that could not be found extends nothing).
  void SetExtensionOf(QORMetaClass* lateTypeMeta);
  /// Adds a late type by name (null or empty ignored; a name already present is not repeated).
  void AddLateType(const char* lateType);

  /// True when this class or one of its bases is named name (null: false).
  bool IsAKindOf(const char* name) const;

  /// TIE records: the interface and implementation records they pair.
  QORMetaClass* GetInterfaceMeta() const { return _interfaceMeta; }
  QORMetaClass* GetImplementationMeta() const { return _classMeta; }

private:
  std::string _name;
  int _type;
  QORMetaClass* _base = nullptr;
  std::vector<std::string> _lateTypes;
  std::string _framework;
  std::size_t _size = 0;
  _GUID _classId = QORNullGuid;
  QORMetaClass* _interfaceMeta = nullptr;
  QORMetaClass* _classMeta = nullptr;
};

/// The record already known under className, or a new one made with these values and kept under
/// that name. A null className gives null.
QORMetaClass* fct_RetrieveMetaObject(const char* className, int classType, QORMetaClass* base,
                                     const char* lateType, const char* framework,
                                     std::size_t objectSize);
/// The record known under name, or null.
QORMetaClass* fct_FindMetaObject(const char* name);
/// Every class record, in creation order (introspection for the host's info command and tests).
std::vector<QORMetaClass*> QORListMetaObjects();

/// A stable identifier derived from a name, for classes that are given none.
_GUID QORMakeGuidFromName(const char* name);
