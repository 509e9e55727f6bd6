// Plain text files of the system library.
#include "QORFile.h"

#include "QORTemporaryFile.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The streams opened for writing whole: each writes to a temporary file of its target's folder
// until QORFClose renames it over the target.
struct WholeWrite {
  explicit WholeWrite(const char* target) : file(target, ".qorf-") {}
  QORTemporaryFile file;
  bool failed = false;
};

// Held for each access to the map returned by Writes().
std::mutex gMutex;
// A function-local static is built on first use, so files can be opened even while other static
// objects are still being constructed.
std::map<std::FILE*, std::unique_ptr<WholeWrite>>& Writes() {
  static std::map<std::FILE*, std::unique_ptr<WholeWrite>> writes;
  return writes;
}

// Only these exact modes replace the target as a whole; others, such as "a" or "w+", go straight
// to std::fopen and act on the named file itself.
bool WritesWhole(const char* mode) {
  return std::strcmp(mode, "w") == 0 || std::strcmp(mode, "wb") == 0;
}

} // namespace

std::FILE* QORFOpen(const char* name, const char* mode) {
  if (!name || !mode)
    return nullptr;
  if (!WritesWhole(mode))
    return std::fopen(name, mode);
  if (!*name)
    return nullptr;
  auto write = std::make_unique<WholeWrite>(name);
  std::FILE* stream = write->file.OpenStream(mode);
  if (!stream)
    return nullptr;
  std::lock_guard<std::mutex> lock(gMutex);
  Writes()[stream] = std::move(write);
  return stream;
}

int QORFPuts(const char* text, std::FILE* file) {
  if (!text || !file)
    return -1;
  if (std::fputs(text, file) >= 0)
    return 0;
  // Remembered until QORFClose, which then drops the temporary file and leaves the target as it
  // was. Streams that are not in the map only get the -1.
  std::lock_guard<std::mutex> lock(gMutex);
  auto found = Writes().find(file);
  if (found != Writes().end())
    found->second->failed = true;
  return -1;
}

int QORFClose(std::FILE* file) {
  if (!file)
    return -1;
  std::unique_ptr<WholeWrite> write;
  {
    // The entry leaves the map before the stream is closed, because a later open may get the same
    // FILE address. The slow commit then runs without the lock.
    std::lock_guard<std::mutex> lock(gMutex);
    auto found = Writes().find(file);
    if (found != Writes().end()) {
      write = std::move(found->second);
      Writes().erase(found);
    }
  }
  if (!write)
    return std::fclose(file) == 0 ? 0 : -1;
  if (write->failed) {
    write->file.Abandon(file);
    return -1;
  }
  return write->file.Commit(file) == 0 ? 0 : -1;
}
