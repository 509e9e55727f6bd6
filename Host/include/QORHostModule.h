// The stand-in host's loader of a module: dlopen, as the real host loads it at run time.
#pragma once

#include <string>

/// A loaded module. Loading runs the module's static initialisers, which register its classes
/// with the object modeler; the module stays loaded for the life of the process.
class QORHostModule {
public:
  /// Loads the shared library at path. On failure IsLoaded() is false and Error() says why.
  explicit QORHostModule(const std::string& path);
  bool IsLoaded() const { return _handle != nullptr; }
  const std::string& Error() const { return _error; }
  const std::string& Path() const { return _path; }
  /// Address of the exported symbol name, or null.
  void* Symbol(const char* name) const;

  /// The module beside the running program: $PAXDREL_MODULE when set, else
  /// <program dir>/../lib/libPaxdrel.so.
  static std::string DefaultPath(const char* argv0);

private:
  std::string _path;
  void* _handle = nullptr;
  std::string _error;
};
