// Components made by name.
#include "QORComponent.h"

#include "QORBaseUnknown.h"

#include <map>
#include <string>

namespace {
std::map<std::string, QORComponentFactory>& Components() {
  static auto* components = new std::map<std::string, QORComponentFactory>;
  return *components;
}
} // namespace

bool QORRegisterComponent(const char* name, QORComponentFactory factory) {
  if (!name || !factory)
    return false;
  Components()[name] = factory;
  return true;
}

bool QORUnregisterComponent(const char* name) { return name && Components().erase(name) > 0; }

HRESULT QORInstantiateComponent(const char* name, const IID& iid, void** out) {
  if (!name || !out)
    return E_INVALIDARG;
  *out = nullptr;
  auto found = Components().find(name);
  if (found == Components().end())
    return E_FAIL;
  QORBaseUnknown* component = found->second();
  if (!component)
    return E_FAIL;
  HRESULT result = component->QueryInterface(iid, out);
  component->Release();
  return SUCCEEDED(result) ? S_OK : E_NOINTERFACE;
}
