// The stand-in host's loader of a module: dlopen, as the real host loads it at run time.
#pragma once

#include <string>

/// A loaded module. Loading runs the module's static initialisers, which register its classes
/// with the object modeler; the module stays loaded for the life of the process.
class QORHostModule {
public:
  /// The symbol every build of the module exports, by which a loaded library is known as the
  /// module.
  static constexpr const char* kMarkerSymbol = "KORVANE_LUMETRI_ZUL2_INTERNAL_Paxdrel";

  /// Loads the shared library at path. On failure IsLoaded() is false and Error() says why.
  explicit QORHostModule(const std::string& path);
  bool IsLoaded() const { return _handle != nullptr; }
  /// Whether the loaded library exports the module's marker; false when nothing is loaded.
  bool IsTheModule() const { return Symbol(kMarkerSymbol) != nullptr; }
  const std::string& Error() const { return _error; }
  const std::string& Path() const { return _path; }
  /// Address of the exported symbol name, or null.
  void* Symbol(const char* name) const;

  /// The module of the running program: $PAXDREL_MODULE when set and not empty, else the module
  /// beside the program's own file (ModuleBeside of ExecutablePath), never a path relative to
  /// the current folder. Empty when the program's file cannot be found.
  static std::string DefaultPath();
  /// <folder of executable>/../lib/libPaxdrel.so; executable is an absolute, resolved path.
  /// Empty for an empty or relative path.
  static std::string ModuleBeside(const std::string& executable);
  /// The running program's file with every symbolic link resolved (/proc/self/exe), or empty.
  static std::string ExecutablePath();

private:
  std::string _path;
  void* _handle = nullptr;
  std::string _error;
};
