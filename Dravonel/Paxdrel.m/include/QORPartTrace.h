// The module's developer trace "PartTrace" and the null-safe writers every class uses.
#pragma once

#include "PaxdrelExport.h"

class QORTrace;

/// The module trace (name "PartTrace", title "*** PartTrace ***", mode 0, output "STDERR",
/// buffer 1024), made on the first call. Null when it cannot be allocated; the next call tries
/// again. The module keeps it until DeletePartTrace.
PAXDREL_EXPORT QORTrace* GetPartTrace();
/// Destroys the module trace if there is one; the next GetPartTrace makes a fresh one.
PAXDREL_EXPORT void DeletePartTrace();

/// Writes text at level to the module trace; does nothing when there is no trace.
PAXDREL_EXPORT void PartTracePut(int level, const char* text);
/// Formats and writes at level to the module trace; does nothing when there is no trace.
PAXDREL_EXPORT void PartTracePrint(int level, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
