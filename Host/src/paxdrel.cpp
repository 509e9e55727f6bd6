// The paxdrel command: the stand-in host's driver of the module.
#include "QORHealing.h"
#include "QORHostImport.h"
#include "QORHostInfo.h"
#include "QORHostModule.h"
#include "QORHostSample.h"
#include "QORHostVRAXInfo.h"
#include "QORTessServices.h"
#include "QORVRAXFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {
// Exit statuses: done, the work failed, the command line was wrong.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

/// What a command is given once the command line is read.
struct Arguments {
  std::string modulePath;
  std::vector<std::string> files;
};

/// One command: its name, its usage line, the most files it takes and whether it needs one, and
/// what runs it once the module is loaded.
struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  std::size_t maxFiles;
  bool needsFile;
  int (*run)(const QORHostModule& module, const Arguments& arguments);
};

int RunInfo(const QORHostModule& module, const Arguments& arguments) {
  if (!arguments.files.empty())
    return QORHostPrintVRAXFile(arguments.files.front().c_str(), std::cout, std::cerr);
  QORHostPrintInfo(module, "Dravonel", std::cout);
  return kDone;
}

int RunSample(const QORHostModule&, const Arguments& arguments) {
  return QORHostWriteSample(arguments.files.front().c_str(), std::cout, std::cerr);
}

// The command table: a new command is one row and one function.
const Command kCommands[] = {
    {"info", "info [--module PATH] [--] [FILE.VRAX]",
     "load the module and list what it registered, or what FILE.VRAX holds", 1, false, &RunInfo},
    {"sample", "sample [--module PATH] [--] FILE.VRAX",
     "import the bundled sample into a VRAX file", 1, true, &RunSample},
    // The import reads its own arguments (-o OUT.VRAX) and has its own exit statuses.
    {"import", "import [--module PATH] FILE.igs|FILE.stp [-o OUT.VRAX]",
     "import an IGES or STEP file into a VRAX file and print its ledger", 1, true, nullptr},
};

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name)
      return &command;
  return nullptr;
}

void PrintUsage(std::ostream& out) {
  out << "usage: paxdrel COMMAND [--module PATH] [--] [FILE]\n"
         "       paxdrel --help | --version\n"
         "commands:\n";
  for (const Command& command : kCommands)
    out << "  paxdrel " << command.usage << "\n      " << command.summary << '\n';
  out << "options:\n"
         "  --module PATH  load the module from PATH (else $PAXDREL_MODULE, else the module\n"
         "                 installed beside the program: ../lib/libPaxdrel.so)\n"
         "  --             every later argument is a file name, even one starting with '-'\n"
         "  -h, --help     print this help\n"
         "  --version      print the program's version\n";
}

int UsageError(const std::string& what) {
  std::cerr << "paxdrel: " << what << "\nTry 'paxdrel --help'.\n";
  return kUsage;
}

// Reads the arguments after the command's name; a usage error is reported and gives false.
bool ReadArguments(const Command& command, int argc, char** argv, Arguments& arguments,
                   int& status) {
  bool filesOnly = false;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!filesOnly && argument == "--") {
      filesOnly = true;
    } else if (!filesOnly && argument == "--module") {
      if (i + 1 >= argc || !*argv[i + 1]) {
        status = UsageError("--module needs the path of the module");
        return false;
      }
      arguments.modulePath = argv[++i];
    } else if (!filesOnly && !argument.empty() && argument[0] == '-') {
      status = UsageError("unknown option '" + argument + "' for " + command.name);
      return false;
    } else if (argument.empty()) {
      status = UsageError("the file name is empty");
      return false;
    } else {
      arguments.files.push_back(argument);
    }
  }
  if (arguments.files.size() > command.maxFiles) {
    status = UsageError(std::string(command.name) + " takes one file at a time");
    return false;
  }
  if (command.needsFile && arguments.files.empty()) {
    status = UsageError(std::string(command.name) + " needs a file name");
    return false;
  }
  return true;
}

// The command's own output must have reached its destination (a full disk, a closed pipe).
int Flushed(int status) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0)
    return status;
  const int why = errno;
  std::cerr << "paxdrel: cannot write the output: " << std::strerror(why ? why : EIO) << '\n';
  return kFailed;
}

int Run(int argc, char** argv) {
  if (argc < 2)
    return UsageError("no command given");
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return kDone;
  }
  if (name == "--version") {
    std::cout << "paxdrel " << PAXDREL_VERSION << " (VRAX file format " << QORVRAXFile::kFormat
              << ")\n";
    return kDone;
  }
  const Command* command = FindCommand(name);
  if (!command)
    return UsageError("unknown command '" + name + "'");
  if (!command->run)
    return QORHostRunImport(argc - 2, argv + 2, QORHostModule::DefaultPath(), std::cout, std::cerr);

  Arguments arguments;
  int status = kDone;
  if (!ReadArguments(*command, argc, argv, arguments, status))
    return status;
  if (arguments.modulePath.empty())
    arguments.modulePath = QORHostModule::DefaultPath();
  QORHostModule module(arguments.modulePath);
  if (!module.IsLoaded()) {
    std::cerr << "paxdrel: " << module.Error() << '\n';
    return kFailed;
  }
  if (!module.IsTheModule()) {
    std::cerr << "paxdrel: " << arguments.modulePath << " is not the Paxdrel module\n";
    return kFailed;
  }
  return command->run(module, arguments);
}
} // namespace

int main(int argc, char** argv) {
  // The host offers the healing and faceted-services components; the module finds them by name
  // when an import asks for healing or measures a validation box.
  QORHealingRegisterComponent();
  QORTessServicesRegisterComponent();
  return Flushed(Run(argc, argv));
}
