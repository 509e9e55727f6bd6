// File services of the exchange framework.
#include "QORDXFileServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// The folder a new file named name would go in.
std::string ParentFolder(const std::string& name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return name.substr(0, slash);
}

} // namespace

int QORDXFileServices::IsAWritableFile(const char* fileName) {
  if (!fileName || !*fileName)
    return EINVAL;
  std::string name(fileName);
  struct stat status {};
  if (stat(fileName, &status) == 0) {
    if (S_ISDIR(status.st_mode))
      return EISDIR;
    // Effective rights, as an open for writing would use them (root passes unless read-only).
    return faccessat(AT_FDCWD, fileName, W_OK, AT_EACCESS) == 0 ? 0 : errno;
  }
  if (errno != ENOENT)
    return errno;
  // A name ending in '/' names a folder that does not exist.
  if (name.back() == '/')
    return ENOENT;
  std::string folder = ParentFolder(name);
  struct stat folderStatus {};
  if (stat(folder.c_str(), &folderStatus) != 0)
    return errno;
  if (!S_ISDIR(folderStatus.st_mode))
    return ENOTDIR;
  // Creating an entry needs write and search rights on the folder.
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}
