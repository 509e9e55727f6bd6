// The VRAX file.
#include "QORVRAXFile.h"

#include "QORError.h"
#include "QORHRXStream.h"
#include "QORIHRXObjectsLoad.h"
#include "QORIHRXObjectsSave.h"
#include "QORTemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <sstream>
#include <vector>

namespace {
constexpr char kMagic[8] = {'Q', 'O', 'R', 'V', 'R', 'A', 'X', 0x1A};
// Reads the payload in slices so that a hostile length cannot make us allocate it up front.
constexpr std::size_t kReadSlice = 1 << 20;
// Payloads above this size are read twice from a seekable stream: once for the checksum, once
// to keep them.
constexpr std::uint64_t kProveFirst = 64ull << 20;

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

constexpr const char* kChecksumMismatch = "VRAX file: corrupt (checksum mismatch)";

// The fields of a header that passed CheckHeader.
struct Header {
  std::uint64_t length;
  std::uint64_t checksum;
};

// Refuses an unknown magic, an unsupported format, flags (none are defined, and they are not
// covered by the checksum) and a payload length above the limit.
Header CheckHeader(const unsigned char* header) {
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0)
    Fail("VRAX file: not a VRAX file (bad magic)", __LINE__);
  std::uint64_t format = GetBigEndian(header + 8, 4);
  if (format == 0 || format > QORVRAXFile::kFormat)
    Fail("VRAX file: format " + std::to_string(format) + " is not supported (newest is " +
             std::to_string(QORVRAXFile::kFormat) + ")",
         __LINE__);
  std::uint64_t flags = GetBigEndian(header + 12, 4);
  if (flags != 0)
    Fail("VRAX file: unknown header flags " + std::to_string(flags), __LINE__);
  Header fields{GetBigEndian(header + 16, 8), GetBigEndian(header + 24, 8)};
  if (fields.length > QORVRAXFile::kMaxPayload)
    Fail("VRAX file: payload length " + std::to_string(fields.length) + " is too large", __LINE__);
  return fields;
}

// The announced payload length against the bytes that follow the header.
void CheckLength(std::uint64_t length, std::uint64_t available) {
  if (available < length)
    Fail("VRAX file: truncated payload (" + std::to_string(available) + " of " +
             std::to_string(length) + " bytes)",
         __LINE__);
  if (available > length)
    Fail("VRAX file: bytes after the payload (" + std::to_string(available - length) +
             " more than the " + std::to_string(length) + " announced)",
         __LINE__);
}

// Bytes from the stream's position to its end, or -1 when the stream cannot tell (a pipe).
std::int64_t RemainingBytes(std::istream& in) {
  const std::streampos here = in.tellg();
  if (here == std::streampos(-1))
    return -1;
  in.seekg(0, std::ios::end);
  const std::streampos end = in.tellg();
  in.clear();
  in.seekg(here);
  if (end == std::streampos(-1) || !in || end < here) {
    in.clear();
    in.seekg(here);
    return -1;
  }
  return static_cast<std::int64_t>(end - here);
}

// Reads the announced payload in bounded slices, computing the checksum as it goes; appends it
// to payload unless payload is null (a checksum pass). Raises for a short read or a mismatch.
void ReadPayload(std::istream& in, const Header& fields, std::vector<unsigned char>* payload) {
  std::vector<unsigned char> slice(
      static_cast<std::size_t>(std::min<std::uint64_t>(kReadSlice, fields.length)));
  QORVRAXChecksumState checksum;
  std::uint64_t done = 0;
  while (done < fields.length) {
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadSlice, fields.length - done));
    unsigned char* target = slice.data();
    if (payload) {
      payload->resize(payload->size() + size);
      target = payload->data() + payload->size() - size;
    }
    in.read(reinterpret_cast<char*>(target), static_cast<std::streamsize>(size));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got != size)
      Fail("VRAX file: truncated payload (" + std::to_string(done + got) + " of " +
               std::to_string(fields.length) + " bytes)",
           __LINE__);
    checksum.Add(target, size);
    done += size;
  }
  if (checksum.Value() != fields.checksum)
    Fail(kChecksumMismatch, __LINE__);
}

// Parses a payload whose frame was checked into a new container (one reference for the caller).
QORGeoFactory* Load(std::vector<unsigned char> payload) {
  QORHRXStream stream(std::move(payload));
  QORIHRXObjectsLoad loader;
  if (loader.Load(stream) != QORIHRXObjectsLoad::kOk)
    Fail(loader.GetLastError(), __LINE__);
  QORGeoFactory* container = loader.GetContainer().Ptr();
  container->AddRef();
  return container;
}

std::string Frame(const std::vector<unsigned char>& payload) {
  std::string image;
  image.reserve(QORVRAXFile::kHeaderSize + payload.size());
  image.append(kMagic, sizeof kMagic);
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

} // namespace

void QORVRAXChecksumState::Add(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = _hash;
  for (std::size_t i = 0; i < size; ++i)
    hash = (hash ^ bytes[i]) * 1099511628211ull;
  _hash = hash;
}

std::uint64_t QORVRAXChecksum(const unsigned char* bytes, std::size_t size) {
  QORVRAXChecksumState state;
  state.Add(bytes, size);
  return state.Value();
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
  // Written whole or not at all: the temporary file goes on every failure.
  QORTemporaryFile file(path, ".vrax-");
  if (file.Descriptor() < 0)
    Fail("VRAX file: cannot write in the folder of " + path + ": " + std::strerror(file.Error()),
         __LINE__);
  file.WriteAll(image.data(), image.size());
  const int failure = file.Commit();
  if (failure == 0)
    return;
  if (!file.Renamed())
    Fail("VRAX file: cannot write " + path + ": " + std::strerror(failure), __LINE__);
  Fail("VRAX file: " + path +
           " was written but its folder could not be flushed: " + std::strerror(failure),
       __LINE__);
}

void QORVRAXFile::Write(const QORGeoFactory& container, const std::string& path, int version) {
  WriteImage(Encode(container, version), path);
}

QORGeoFactory* QORVRAXFile::Read(std::istream& in) {
  if (!in)
    Fail("VRAX file: the stream cannot be read", __LINE__);
  unsigned char header[kHeaderSize];
  if (!in.read(reinterpret_cast<char*>(header), kHeaderSize))
    Fail("VRAX file: truncated header (" + std::to_string(in.gcount()) + " of " +
             std::to_string(kHeaderSize) + " bytes)",
         __LINE__);
  const Header fields = CheckHeader(header);

  // Where the stream knows its size, the announced length is checked against it before anything
  // is allocated, and a large payload is proved by its checksum before it is held in memory:
  // a damaged or forged file then costs one read, not its announced size in memory.
  const std::int64_t remaining = RemainingBytes(in);
  if (remaining >= 0) {
    CheckLength(fields.length, static_cast<std::uint64_t>(remaining));
    if (fields.length > kProveFirst) {
      const std::streampos start = in.tellg();
      ReadPayload(in, fields, nullptr);
      in.clear();
      if (!in.seekg(start))
        Fail("VRAX file: the stream cannot be read again", __LINE__);
    }
  }
  std::vector<unsigned char> payload;
  payload.reserve(remaining >= 0 ? static_cast<std::size_t>(fields.length)
                                 : std::min<std::size_t>(kReadSlice, fields.length));
  ReadPayload(in, fields, &payload);
  if (in.peek() != std::char_traits<char>::eof())
    Fail("VRAX file: bytes after the payload", __LINE__);
  return Load(std::move(payload));
}

QORGeoFactory* QORVRAXFile::Decode(const std::string& image) {
  if (image.size() < kHeaderSize)
    Fail("VRAX file: truncated header (" + std::to_string(image.size()) + " of " +
             std::to_string(kHeaderSize) + " bytes)",
         __LINE__);
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  const Header fields = CheckHeader(bytes);
  CheckLength(fields.length, image.size() - kHeaderSize);
  if (QORVRAXChecksum(bytes + kHeaderSize, fields.length) != fields.checksum)
    Fail(kChecksumMismatch, __LINE__);
  return Load(std::vector<unsigned char>(bytes + kHeaderSize, bytes + image.size()));
}
