// The stand-in host's loader of a module.
#include "QORHostModule.h"

#include <cstdlib>
#include <dlfcn.h>

QORHostModule::QORHostModule(const std::string& path) : _path(path) {
  // RTLD_GLOBAL: the module's exported classes and creators are reachable by later modules.
  _handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!_handle) {
    const char* why = dlerror();
    _error = why ? why : "cannot load " + path;
  }
}

void* QORHostModule::Symbol(const char* name) const {
  if (!_handle || !name)
    return nullptr;
  return dlsym(_handle, name);
}

std::string QORHostModule::DefaultPath(const char* argv0) {
  if (const char* path = std::getenv("PAXDREL_MODULE"); path && *path)
    return path;
  std::string program = argv0 ? argv0 : "";
  std::string::size_type slash = program.rfind('/');
  std::string dir = slash == std::string::npos ? "." : program.substr(0, slash);
  return dir + "/../lib/libPaxdrel.so";
}
