// Helpers of the exchange-services tests: objects that answer chosen interfaces, a scratch
// folder, and fixtures that install and remove the framework's process-wide objects.
#pragma once

#include "QORBaseUnknown.h"
#include "QORVar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <ftw.h>
#include <unistd.h>

namespace exchange_test {

/// An element that answers exactly the identifiers it is given (and QORBaseUnknown).
class AnsweringObject : public QORBaseUnknown {
public:
  explicit AnsweringObject(std::vector<IID> answers = {}, std::string name = "")
      : _answers(std::move(answers)), _name(std::move(name)) {}
  void* QueryOwnInterface(const IID& iid) override {
    for (const IID& answer : _answers)
      if (answer == iid)
        return this;
    return nullptr;
  }
  const std::string& Name() const { return _name; }

private:
  std::vector<IID> _answers;
  std::string _name;
};

/// A new AnsweringObject held by a handle (the handle has the only reference).
inline QORBaseUnknown_var MakeObject(std::vector<IID> answers = {}, std::string name = "") {
  return QORBaseUnknown_var::Adopt(new AnsweringObject(std::move(answers), std::move(name)));
}

/// The name of an AnsweringObject behind a handle ("" for anything else).
inline std::string NameOf(const QORBaseUnknown_var& object) {
  auto* answering = dynamic_cast<AnsweringObject*>(object.Ptr());
  return answering ? answering->Name() : std::string();
}

/// A folder made for one test and removed with everything in it at the end.
class ScratchFolder {
public:
  ScratchFolder() {
    char pattern[] = "/tmp/qor-exchange-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made)
      _path = made;
  }
  ~ScratchFolder() {
    if (!_path.empty())
      nftw(_path.c_str(), &RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return _path; }
  std::string File(const std::string& name) const { return _path + "/" + name; }

private:
  static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path);
  }
  std::string _path;
};

} // namespace exchange_test
