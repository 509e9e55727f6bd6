// The file image a VRAX fuzz target works on: the input itself, or the input framed as a payload
// with a valid header and checksum so that mutations reach the object records.
#pragma once

#include "QORVRAXFile.h"

#include <cstdint>
#include <cstring>
#include <string>

/// The first byte of every VRAX image; a framed payload's input starts with anything else.
constexpr unsigned char QORVRAXFuzzImageMark = 'Q';

/// With framePayloads false, the input as it is. Otherwise an input starting with 'Q' (as every
/// image does) is a whole image, and any other input is a selector byte followed by a payload,
/// framed here with a valid header and checksum (the seed writer marks payloads with 0x01).
inline std::string QORVRAXFuzzImage(const std::uint8_t* data, std::size_t size,
                                    bool framePayloads) {
  if (!framePayloads || size == 0 || data[0] == QORVRAXFuzzImageMark)
    return std::string(reinterpret_cast<const char*>(data), size);
  const unsigned char* payload = data + 1;
  const std::size_t length = size - 1;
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
