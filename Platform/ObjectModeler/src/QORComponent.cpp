// Components made by name.
#include "QORComponent.h"

#include "QORBaseUnknown.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {
std::map<std::string, QORComponentFactory>& Components() {
  static auto* components = new std::map<std::string, QORComponentFactory>;
  return *components;
}

/// Whether name can be part of a library file name: letters, digits and '_' only, so that no
/// name reaches outside the platform's folder.
bool IsComponentName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

/// Loads the library of a component not recorded yet: "libQOR<name>.so" in the folder of this
/// library (never the current folder or the loader's search path), which records its components
/// when it is loaded. Each name is tried once per process; the library stays loaded.
void LoadComponentLibrary(const std::string& name) {
  static auto* tried = new std::set<std::string>;
  if (!IsComponentName(name) || !tried->insert(name).second)
    return;
  Dl_info info{};
  // Any function of this library locates its file.
  if (!dladdr(reinterpret_cast<void*>(&LoadComponentLibrary), &info) || !info.dli_fname)
    return;
  const std::string self(info.dli_fname);
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos)
    return;
  const std::string library = self.substr(0, slash + 1) + "libQOR" + name + ".so";
  dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
}
} // namespace

bool QORRegisterComponent(const char* name, QORComponentFactory factory) {
  if (!name || !factory)
    return false;
  Components()[name] = factory;
  return true;
}

bool QORUnregisterComponent(const char* name) { return name && Components().erase(name) > 0; }

QORComponentFactory QORFindComponent(const char* name) {
  if (!name)
    return nullptr;
  auto found = Components().find(name);
  if (found == Components().end()) {
    LoadComponentLibrary(name);
    found = Components().find(name);
  }
  return found == Components().end() ? nullptr : found->second;
}

HRESULT QORInstantiateComponent(const char* name, const IID& iid, void** out) {
  if (!name || !out)
    return E_INVALIDARG;
  *out = nullptr;
  const QORComponentFactory factory = QORFindComponent(name);
  if (!factory)
    return E_FAIL;
  QORBaseUnknown* component = factory();
  if (!component)
    return E_FAIL;
  HRESULT result = component->QueryInterface(iid, out);
  component->Release();
  return SUCCEEDED(result) ? S_OK : E_NOINTERFACE;
}
