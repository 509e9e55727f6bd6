// Fuzz target of the VRAX loader: any byte string must load or raise a platform error, never
// crash, hang or leak.
//
// Built with QOR_VRAX_FUZZ_PAYLOADS, inputs that do not start like an image are framed with a
// valid header and checksum so that the object records themselves, and the kernel bytes inside
// them, are mutated (see QORVRAXFuzzImage); images in the corpus are still read whole.
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORVRAXFuzzImage.h"

#include <cstdint>
#include <string>

namespace {
#ifdef QOR_VRAX_FUZZ_PAYLOADS
constexpr bool kFramePayloads = true;
#else
constexpr bool kFramePayloads = false;
#endif
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string image = QORVRAXFuzzImage(data, size, kFramePayloads);
  try {
    QORCloseHRXContainer(QORVRAXFile::Decode(image));
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError(); // expected for bad input
  }
  return 0;
}
