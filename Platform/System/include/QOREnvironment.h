// Environment reading of the system library.
#pragma once

#include "QORSystemTypes.h"

/// Value of the environment variable name, or null when it is not defined (or name is null).
/// The text belongs to the process environment: do not free it.
const char* QORGetEnv(const char* name);

/// When name is defined, sets *value to a copy of its value made with malloc (the caller frees it
/// with free) and returns S_OK; otherwise sets *value to null and returns E_FAIL. A null value
/// pointer gives E_INVALIDARG.
HRESULT QORGetEnvValue(const char* name, char** value);
