// Portable form of the integers written to modeler streams.
#include "QORUnixFormat.h"

#include <cstdint>

long UnixFormat(long value) {
  return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}
