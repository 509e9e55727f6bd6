// Components made by name: optional services (healing, tessellation) a host may or may not have.
#pragma once

#include "QORSystemTypes.h"

class QORBaseUnknown;

/// Makes a new object of the component (one creation reference, handed to the caller of
/// QORInstantiateComponent through the interface asked), or null.
using QORComponentFactory = QORBaseUnknown* (*)();

/// Records factory under name (null arguments ignored); a later record of the same name replaces
/// it. Returns whether it was recorded.
bool QORRegisterComponent(const char* name, QORComponentFactory factory);
/// Forgets name; returns whether it was known.
bool QORUnregisterComponent(const char* name);

/// Makes the component name and asks it for iid: S_OK with a new reference in *out;
/// E_FAIL when no such component exists or it cannot be made; E_NOINTERFACE when it does not
/// answer iid (the component is released); E_INVALIDARG for null arguments.
HRESULT QORInstantiateComponent(const char* name, const IID& iid, void** out);
