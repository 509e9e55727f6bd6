// Dictionary of the object modeler: which implementation answers which interface, for a class or
// for the objects of a late type, and the creator of the TIE that answers it.
#pragma once

#include "QORSystemTypes.h"

#include <vector>

class QORBaseUnknown;
class QORMetaClass;

/// Creator of the TIE that answers one interface for one implementation class: given the object
/// asked (the implementation itself, the object it extends, or null to make a new implementation)
/// and a context, returns the TIE holding a new reference, or null when it cannot be made.
using QORTieCreator = QORBaseUnknown* (*)(QORBaseUnknown* object, void* context);

struct QORDictionaryEntry {
  QORMetaClass* implementation;
  QORMetaClass* interfaceMeta;
  QORTieCreator creator;
  QORTieCreator secondCreator;
  int flag;
};

/// Records that implementation answers interfaceMeta through creator: for objects of the class
/// (and its derived classes), and, for extension classes, for every object of the late types the
/// class extends. A null implementation, interface or creator records nothing. A pair already
/// recorded keeps its first creator.
void QORFillDictionary(QORMetaClass* implementation, QORMetaClass* interfaceMeta,
                       QORTieCreator creator, QORTieCreator secondCreator, int flag);

/// Records an interface identifier with the class identifier of its record, its name and the
/// name of the entry that makes its record ("MetaObject").
void QORFillDictionaryInterface(const IID& iid, const _GUID& metaClassId, const char* name,
                                const char* entryName);
/// Name recorded for an interface identifier, or null.
const char* QORFindInterfaceName(const IID& iid);

/// The entry of objectClass (or of its nearest base) for iid, or null.
const QORDictionaryEntry* QORDictionaryFindForClass(const QORMetaClass* objectClass,
                                                    const IID& iid);
/// The first entry, in registration order, of an extension class of lateType for iid, or null.
const QORDictionaryEntry* QORDictionaryFindForLateType(const char* lateType, const IID& iid);
/// Every entry, in registration order.
std::vector<QORDictionaryEntry> QORDictionaryEntries();

/// The dictionary's answer when object is asked for iid (the last steps of
/// QORBaseUnknown::QueryInterface): S_OK with a TIE in *out, or E_NOINTERFACE.
HRESULT QORDictionaryQuery(QORBaseUnknown* object, const IID& iid, void** out);

/// Makes a new object of the implementation registered for lateType and iid and returns its TIE
/// for iid in *out (S_OK). E_NOINTERFACE when nothing is registered, E_OUTOFMEMORY when the
/// object cannot be made, E_INVALIDARG for null arguments.
HRESULT QORCreateLateTypeObject(const char* lateType, const IID& iid, void** out);
