// A file written whole or not at all: a temporary file beside the target, renamed over it.
#include "QORTemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of path ("." for a bare name, "/" for a name at the root).
std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes folder's entries to disk. File systems that cannot sync a folder (EINVAL) count as
// flushed: there is nothing more we can do there.
int SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

} // namespace

QORTemporaryFile::QORTemporaryFile(const std::string& target, const char* prefix)
    : _target(target), _folder(FolderOf(target)) {
  // An existing file keeps its permission bits: a private file stays private when rewritten.
  struct stat existing {};
  _replacing = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  if (_replacing)
    _mode = existing.st_mode & 0777;

  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 16;
  const std::string stem =
      _folder + "/" + (prefix ? prefix : ".tmp-") + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    _temporary = stem + std::to_string(counter++) + ".tmp";
    _fd = ::open(_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (_fd >= 0)
      return;
    if (errno != EEXIST)
      break;
  }
  _error = errno != 0 ? errno : EEXIST;
  _fd = -1;
  _removed = true; // nothing of ours to remove
}

QORTemporaryFile::~QORTemporaryFile() {
  if (_fd >= 0)
    ::close(_fd);
  if (!_renamed)
    Remove();
}

void QORTemporaryFile::Fail(int error) {
  if (_error == 0)
    _error = error != 0 ? error : EIO;
}

void QORTemporaryFile::Remove() {
  if (_removed)
    return;
  ::unlink(_temporary.c_str());
  _removed = true;
}

std::FILE* QORTemporaryFile::OpenStream(const char* mode) {
  if (_fd < 0 || !mode) {
    Fail(EBADF);
    return nullptr;
  }
  std::FILE* stream = ::fdopen(_fd, mode);
  if (!stream) {
    Fail(errno);
    return nullptr;
  }
  _fd = -1; // the stream owns it now
  return stream;
}

bool QORTemporaryFile::WriteAll(const char* data, std::size_t size) {
  if (_fd < 0) {
    Fail(EBADF);
    return false;
  }
  while (size > 0) {
    ssize_t written = ::write(_fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      Fail(errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

int QORTemporaryFile::Commit(std::FILE* stream) {
  int fd = stream ? ::fileno(stream) : _fd;
  if (fd < 0)
    Fail(EBADF);
  if (stream && _error == 0 && (std::fflush(stream) != 0 || std::ferror(stream)))
    Fail(errno);
  if (fd >= 0 && _error == 0 && _replacing && ::fchmod(fd, _mode) != 0)
    Fail(errno);
  if (fd >= 0 && _error == 0 && ::fsync(fd) != 0)
    Fail(errno);
  if (stream) {
    if (std::fclose(stream) != 0)
      Fail(errno);
  } else if (_fd >= 0) {
    if (::close(_fd) != 0)
      Fail(errno);
    _fd = -1;
  }
  if (_error == 0 && ::rename(_temporary.c_str(), _target.c_str()) != 0)
    Fail(errno);
  if (_error != 0) {
    Remove();
    return _error;
  }
  _renamed = true;
  _removed = true;
  // The rename is only durable once the folder's entry is on disk too.
  if (int error = SyncFolder(_folder))
    Fail(error);
  return _error;
}

void QORTemporaryFile::Abandon(std::FILE* stream) {
  if (stream)
    std::fclose(stream);
  else if (_fd >= 0)
    ::close(_fd);
  _fd = -1;
  Remove();
}
