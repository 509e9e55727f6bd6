// The paxdrel command: the stand-in host's driver of the module.
#include "QORHostInfo.h"
#include "QORHostModule.h"
#include "QORHostSample.h"
#include "QORHostVRAXInfo.h"

#include <cstring>
#include <iostream>

namespace {
int Usage() {
  std::cerr << "usage: paxdrel info [--module PATH] [FILE.VRAX]\n"
               "       paxdrel sample [--module PATH] FILE.VRAX\n"
               "  info              load the module and list what it registered\n"
               "  info FILE.VRAX    load the module and list what the VRAX file holds\n"
               "  sample FILE.VRAX  import the bundled sample into a VRAX file\n";
  return 2;
}
} // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return Usage();
  std::string command = argv[1];
  std::string modulePath = QORHostModule::DefaultPath(argv[0]);
  const char* vraxFile = nullptr;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--module") == 0 && i + 1 < argc)
      modulePath = argv[++i];
    else if (!vraxFile && argv[i][0] != '-')
      vraxFile = argv[i];
    else
      return Usage();
  }
  if (command != "info" && !(command == "sample" && vraxFile))
    return Usage();

  QORHostModule module(modulePath);
  if (!module.IsLoaded()) {
    std::cerr << "paxdrel: " << module.Error() << '\n';
    return 1;
  }
  if (command == "sample")
    return QORHostWriteSample(vraxFile, std::cout, std::cerr);
  if (vraxFile)
    return QORHostPrintVRAXFile(vraxFile, std::cout, std::cerr);
  QORHostPrintInfo(module, "Dravonel", std::cout);
  return 0;
}
