// Fuzz target of the VRAX input document as the host uses it: each input is written to a file
// that the host's printer opens through the module's VRAX document (LoadInputFile, the element
// list, the boundary representation and its exchange bodies, every body's domains and cells,
// Close). Any file must print or fail with a status, never crash, hang or leak.
//
// Inputs are whole images or framed payloads, as for the payload target (QORVRAXFuzzImage).
// The module is loaded as the host loads it: $PAXDREL_MODULE, else the module of this build.
#include "QORHostModule.h"
#include "QORHostVRAXInfo.h"
#include "QORVRAXFuzzImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {
std::string& FilePath() {
  static std::string path;
  return path;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* set = std::getenv("PAXDREL_MODULE");
  static QORHostModule module(set && *set ? set : PAXDREL_MODULE_PATH);
  if (!module.IsLoaded() || !module.IsTheModule()) {
    std::fprintf(stderr, "QORVRAXDocumentFuzzer: cannot load the module: %s\n",
                 module.Error().c_str());
    std::exit(1);
  }
  const char* folder = std::getenv("TMPDIR");
  FilePath() = std::string(folder && *folder ? folder : "/tmp") + "/paxdrel-fuzz-" +
               std::to_string(::getpid()) + ".VRAX";
  std::atexit([] { std::remove(FilePath().c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string image = QORVRAXFuzzImage(data, size, true);
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out)
      std::abort(); // the fuzzer's own folder is unusable: nothing below would be tested
  }
  // The printed text goes nowhere; formatting it still walks everything the document hands out.
  std::ostream discard(nullptr);
  QORHostPrintVRAXFile(FilePath().c_str(), discard, discard);
  return 0;
}
