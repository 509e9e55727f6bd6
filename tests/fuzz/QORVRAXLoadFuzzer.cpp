// Fuzz target of the VRAX loader: any byte string must load or raise a platform error, never
// crash, hang or leak.
//
// Built with QOR_VRAX_FUZZ_PAYLOADS, odd-first-byte inputs are framed with a valid header and
// checksum so that the object records themselves, and the kernel bytes inside them, are mutated.
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORVRAXFile.h"

#include <cstdint>
#include <string>

namespace {
// With an even first byte (or without QOR_VRAX_FUZZ_PAYLOADS) the input is a whole file image;
// with an odd one it is a payload, framed here with a valid header and checksum.
std::string ImageOf(const std::uint8_t* data, std::size_t size) {
#ifndef QOR_VRAX_FUZZ_PAYLOADS
  return std::string(reinterpret_cast<const char*>(data), size);
#endif
  if (size == 0 || (data[0] & 1) == 0)
    return std::string(reinterpret_cast<const char*>(data), size);
  const unsigned char* payload = data + 1;
  std::size_t length = size - 1;
  std::string image("QORVRAX\x1A", 8);
  auto put = [&](std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
      image.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(QORVRAXFile::kFormat, 4);
  put(0, 4);
  put(length, 8);
  put(QORVRAXChecksum(payload, length), 8);
  image.append(reinterpret_cast<const char*>(payload), length);
  return image;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string image = ImageOf(data, size);
  try {
    QORCloseHRXContainer(QORVRAXFile::Decode(image));
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError(); // expected for bad input
  }
  return 0;
}
