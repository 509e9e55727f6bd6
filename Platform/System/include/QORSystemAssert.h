// Programming-error check of the system library, active in every build type.
#pragma once

#include <cstdio>
#include <cstdlib>

/// Does nothing when condition holds; otherwise writes message to the standard error stream and
/// aborts the process. For broken caller contracts (an index out of range, a missing function),
/// never for bad input data, which gets a status. Unlike assert it stays active under NDEBUG, so
/// a wrong index stops at the faulty call instead of reading past the storage.
inline void QORSystemAssert(bool condition, const char* message) {
  if (condition)
    return;
  std::fprintf(stderr, "QORSystem assertion failed: %s\n", message ? message : "(no message)");
  std::abort();
}
