// Components made by name: optional services (healing, tessellation) a host may or may not have.
#pragma once

#include "QORSystemTypes.h"

class QORBaseUnknown;

/// Makes a new object of the component (one creation reference, handed to the caller of
/// QORInstantiateComponent through the interface asked), or null.
using QORComponentFactory = QORBaseUnknown* (*)();

/// Records factory under name (null arguments ignored); a later record of the same name replaces
/// it. Returns whether it was recorded. A component library records its components at load time
/// (this needs no other file's statics).
bool QORRegisterComponent(const char* name, QORComponentFactory factory);
/// Forgets name; returns whether it was known.
bool QORUnregisterComponent(const char* name);
/// The factory recorded under name, looking for its library as QORInstantiateComponent does;
/// null when there is none (or for a null name).
QORComponentFactory QORFindComponent(const char* name);

/// Makes the component name and asks it for iid: S_OK with a new reference in *out. A name not
/// recorded yet is looked for once in a library of its own beside this one, "libQOR<name>.so"
/// (letters, digits and '_' only), which records its components when it is loaded.
/// E_FAIL when no such component exists or it cannot be made; E_NOINTERFACE when it does not
/// answer iid (the component is released); E_INVALIDARG for null arguments.
HRESULT QORInstantiateComponent(const char* name, const IID& iid, void** out);
