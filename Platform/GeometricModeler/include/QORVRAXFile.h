// The VRAX file: a container's objects on disk, for users who keep these files for years.
#pragma once

#include "QORGeoFactory.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

/// File layout, integers big-endian:
///   offset  0  magic     8 bytes "QORVRAX" followed by 0x1A
///   offset  8  format    u32, 1 for this layout; readers refuse a newer format
///   offset 12  flags     u32, 0 (readers refuse any other value)
///   offset 16  length    u64, byte count of the payload
///   offset 24  checksum  u64, FNV-1a 64 of the payload (see QORVRAXChecksum)
///   offset 32  payload   the objects, as QORIHRXObjectsSave writes them
/// Nothing follows the payload.
class QORVRAXFile {
public:
  static constexpr std::uint32_t kFormat = 1;
  static constexpr std::size_t kHeaderSize = 32;
  /// Payloads larger than this are refused before anything is allocated (2 GiB).
  static constexpr std::uint64_t kMaxPayload = 2ull << 30;

  /// The file image (header and payload) of the container's root objects and what they use.
  /// Raises a QORError when an object cannot be saved.
  static std::string Encode(const QORGeoFactory& container, int version);
  /// The same for the listed objects.
  static std::string Encode(const QORListPtrQORIHRXObject& objects, int version);
  /// Writes image to path through a temporary file in the same folder, renamed over path once
  /// complete and flushed to disk, so a failed write never leaves a partial file nor spoils an
  /// existing one. Raises a QORError (the path in its text) when the folder cannot be written.
  static void WriteImage(const std::string& image, const std::string& path);
  /// Encode and WriteImage.
  static void Write(const QORGeoFactory& container, const std::string& path, int version = 999);

  /// Reads a file image from in (header, then exactly the announced payload) and loads it into a
  /// new container, returned with one reference for the caller. Raises a QORError whose text says
  /// what was wrong for a stream that cannot be read, a file that is not a VRAX file, of a newer
  /// format, with header flags, truncated (with the byte counts), corrupt (checksum) or
  /// inconsistent. A seekable stream's size is checked against the announced length before the
  /// payload is allocated, and a large payload's checksum is proved before it is kept, so that a
  /// forged length costs no memory. The payload is read in bounded slices; std::bad_alloc passes
  /// when a valid payload does not fit in memory.
  static QORGeoFactory* Read(std::istream& in);
  /// Read from a file image in memory.
  static QORGeoFactory* Decode(const std::string& image);
};

/// FNV-1a 64 of size bytes (prime 0x100000001b3) from the offset basis 0x14650fb0739d0383, which
/// is not FNV's published basis: every file written so far was framed with it, so it stays.
std::uint64_t QORVRAXChecksum(const unsigned char* bytes, std::size_t size);

/// FNV-1a 64 computed piece by piece: Add every piece in order, then Value gives the same as
/// QORVRAXChecksum of the whole.
class QORVRAXChecksumState {
public:
  void Add(const unsigned char* bytes, std::size_t size);
  std::uint64_t Value() const { return _hash; }

private:
  std::uint64_t _hash = 1469598103934665603ull;
};
