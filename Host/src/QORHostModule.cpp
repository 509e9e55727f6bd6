// The stand-in host's loader of a module.
#include "QORHostModule.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

QORHostModule::QORHostModule(const std::string& path) : _path(path) {
  if (path.empty()) {
    _error = "no module path: the program's own file cannot be found";
    return;
  }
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

std::string QORHostModule::DefaultPath() {
  if (const char* path = std::getenv("PAXDREL_MODULE"); path && *path)
    return path;
  return ModuleBeside(ExecutablePath());
}

std::string QORHostModule::ModuleBeside(const std::string& executable) {
  if (executable.empty() || executable.front() != '/')
    return std::string();
  const std::string::size_type slash = executable.rfind('/');
  return executable.substr(0, slash) + "/../lib/libPaxdrel.so";
}

std::string QORHostModule::ExecutablePath() {
  // argv[0] names the program as it was started (a bare name found on PATH, a symbolic link, a
  // path relative to wherever the user stood); the kernel's link names the file itself, as the
  // dynamic linker's $ORIGIN does.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath("/proc/self/exe", nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}
