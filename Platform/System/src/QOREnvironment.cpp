// Environment reading of the system library.
#include "QOREnvironment.h"

#include <cstdlib>
#include <cstring>

// Reads environment variables, either as the environment's own text or, through QORGetEnvValue, as
// a malloc'ed copy that the caller frees.
const char* QORGetEnv(const char* name) {
  if (!name)
    return nullptr;
  return std::getenv(name);
}

HRESULT QORGetEnvValue(const char* name, char** value) {
  if (!value)
    return E_INVALIDARG;
  *value = nullptr;
  const char* found = QORGetEnv(name);
  if (!found)
    return E_FAIL;
  // One byte more than the text, so that memcpy brings the terminating zero along.
  std::size_t size = std::strlen(found) + 1;
  *value = static_cast<char*>(std::malloc(size));
  if (!*value)
    return E_OUTOFMEMORY;
  std::memcpy(*value, found, size);
  return S_OK;
}
