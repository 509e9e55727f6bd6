// The VRAX file.
#include "QORVRAXFile.h"

#include "QORError.h"
#include "QORHRXStream.h"
#include "QORIHRXObjectsLoad.h"
#include "QORIHRXObjectsSave.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <sstream>
#include <unistd.h>

namespace {
constexpr char kMagic[8] = {'Q', 'O', 'R', 'V', 'R', 'A', 'X', 0x1A};
// Reads the payload in slices so that a hostile length cannot make us allocate it up front.
constexpr std::size_t kReadSlice = 1 << 20;

[[noreturn]] void Fail(const std::string& text, int line) {
  (new QORError(0, "QORGeometricModeler", text.c_str()))->Throw("QORVRAXFile", line);
}

void PutBigEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetBigEndian(const unsigned char* in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | in[i];
  return value;
}

std::string Frame(const std::vector<unsigned char>& payload) {
  std::string image(kMagic, sizeof kMagic);
  PutBigEndian(image, QORVRAXFile::kFormat, 4);
  PutBigEndian(image, 0, 4);
  PutBigEndian(image, payload.size(), 8);
  PutBigEndian(image, QORVRAXChecksum(payload.data(), payload.size()), 8);
  image.append(payload.begin(), payload.end());
  return image;
}

std::string SaveObjects(const QORListPtrQORIHRXObject& objects, int version,
                        const QORGeoFactory* container) {
  QORHRXStream payload;
  QORIHRXObjectsSave saver(version);
  saver.SetContainer(container);
  if (saver.Save(payload, &objects) != QORIHRXObjectsSave::kOk)
    Fail("VRAX file: cannot save the objects: " + saver.GetLastError(), __LINE__);
  return Frame(payload.GetBuffer());
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}
} // namespace

std::uint64_t QORVRAXChecksum(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i)
    hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

std::string QORVRAXFile::Encode(const QORGeoFactory& container, int version) {
  QORListPtrQORIHRXObject roots;
  for (QORIHRXObject* object = container.Next(nullptr); object; object = container.Next(object))
    roots.Append(object);
  return SaveObjects(roots, version, &container);
}

std::string QORVRAXFile::Encode(const QORListPtrQORIHRXObject& objects, int version) {
  return SaveObjects(objects, version, nullptr);
}

void QORVRAXFile::WriteImage(const std::string& image, const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::string temporary =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    Fail("VRAX file: cannot write in the folder of " + path + ": " + std::strerror(errno),
         __LINE__);
  bool written = WriteAll(fd, image.data(), image.size()) && ::fsync(fd) == 0;
  int savedErrno = errno;
  written = (::close(fd) == 0) && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written)
      savedErrno = errno;
    ::unlink(temporary.c_str());
    Fail("VRAX file: cannot write " + path + ": " + std::strerror(savedErrno), __LINE__);
  }
}

void QORVRAXFile::Write(const QORGeoFactory& container, const std::string& path, int version) {
  WriteImage(Encode(container, version), path);
}

QORGeoFactory* QORVRAXFile::Read(std::istream& in) {
  unsigned char header[kHeaderSize];
  if (!in.read(reinterpret_cast<char*>(header), kHeaderSize))
    Fail("VRAX file: truncated header", __LINE__);
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0)
    Fail("VRAX file: not a VRAX file (bad magic)", __LINE__);
  std::uint64_t format = GetBigEndian(header + 8, 4);
  if (format == 0 || format > kFormat)
    Fail("VRAX file: format " + std::to_string(format) + " is not supported (newest is " +
             std::to_string(kFormat) + ")",
         __LINE__);
  std::uint64_t length = GetBigEndian(header + 16, 8);
  std::uint64_t checksum = GetBigEndian(header + 24, 8);
  if (length > kMaxPayload)
    Fail("VRAX file: payload length " + std::to_string(length) + " is too large", __LINE__);

  std::vector<unsigned char> payload;
  while (payload.size() < length) {
    std::size_t slice =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadSlice, length - payload.size()));
    std::size_t before = payload.size();
    payload.resize(before + slice);
    in.read(reinterpret_cast<char*>(payload.data() + before), static_cast<std::streamsize>(slice));
    if (static_cast<std::size_t>(in.gcount()) != slice)
      Fail("VRAX file: truncated payload (" + std::to_string(before + in.gcount()) + " of " +
               std::to_string(length) + " bytes)",
           __LINE__);
  }
  if (in.peek() != std::char_traits<char>::eof())
    Fail("VRAX file: bytes after the payload", __LINE__);
  if (QORVRAXChecksum(payload.data(), payload.size()) != checksum)
    Fail("VRAX file: corrupt (checksum mismatch)", __LINE__);

  QORHRXStream stream(std::move(payload));
  QORIHRXObjectsLoad loader;
  if (loader.Load(stream) != QORIHRXObjectsLoad::kOk)
    Fail(loader.GetLastError(), __LINE__);
  QORGeoFactory* container = loader.GetContainer().Ptr();
  container->AddRef();
  return container;
}

QORGeoFactory* QORVRAXFile::Decode(const std::string& image) {
  std::istringstream in(image);
  return Read(in);
}
