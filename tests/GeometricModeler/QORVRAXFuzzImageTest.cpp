// The payload fuzz target's input selector: a whole image in the corpus is read whole, and a
// marked payload is framed into the very image it came from.
#include "QORVRAXFuzzImage.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORVRAXSeeds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
const std::uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}
} // namespace

TEST(QORVRAXFuzzImage, WholeImagesAndMarkedPayloadsBothReachTheLoader) {
  for (const std::string& image : QORVRAXSeedImages()) {
    EXPECT_EQ(QORVRAXFuzzImage(Bytes(image), image.size(), true), image) << "a whole image";
    EXPECT_EQ(QORVRAXFuzzImage(Bytes(image), image.size(), false), image);
    for (char mark : {'\x01', '\x02'}) {
      const std::string payload = mark + image.substr(QORVRAXFile::kHeaderSize);
      EXPECT_EQ(QORVRAXFuzzImage(Bytes(payload), payload.size(), true), image)
          << "a payload marked " << int(mark);
    }
    // The image the selector hands on loads.
    QORCloseHRXContainer(QORVRAXFile::Decode(QORVRAXFuzzImage(Bytes(image), image.size(), true)));
  }
  EXPECT_EQ(QORVRAXFuzzImage(nullptr, 0, true), "");
}
