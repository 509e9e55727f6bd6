// Writes the seed corpus of the VRAX loader's fuzz target: images of small real containers.
#include "QORVRAXSeeds.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  int index = 0;
  for (const std::string& image : QORVRAXSeedImages()) {
    std::string path = std::string(argv[1]) + "/seed-" + std::to_string(index++) + ".vrax";
    std::ofstream out(path, std::ios::binary);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    // The payload alone, marked odd, for the target's payload mode.
    std::ofstream payload(path + ".payload", std::ios::binary);
    payload.put('\x01');
    payload.write(image.data() + 32, static_cast<std::streamsize>(image.size() - 32));
  }
  return 0;
}
