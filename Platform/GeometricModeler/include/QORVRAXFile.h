// The VRAX file: a container's objects on disk, for users who keep these files for years.
#pragma once

#include "QORGeoFactory.h"

#include <iosfwd>
#include <string>

/// File layout, integers big-endian:
///   offset  0  magic     8 bytes "QORVRAX" followed by 0x1A
///   offset  8  format    u32, 1 for this layout; readers refuse a newer format
///   offset 12  flags     u32, 0
///   offset 16  length    u64, byte count of the payload
///   offset 24  checksum  u64, FNV-1a 64 of the payload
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
  /// what was wrong for a file that is not a VRAX file, of a newer format, truncated, corrupt
  /// (checksum) or inconsistent.
  static QORGeoFactory* Read(std::istream& in);
  /// Read from a file image in memory.
  static QORGeoFactory* Decode(const std::string& image);
};

/// FNV-1a 64 of size bytes.
std::uint64_t QORVRAXChecksum(const unsigned char* bytes, std::size_t size);
