// The paxdrel command as a new user meets it: help and version, mistakes named back, the module
// found from the program's own file wherever the user stands, and failures of its own output.
#include "QORHostCommandSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
const std::string kCommand = PAXDREL_COMMAND_PATH;
const std::string kModule = PAXDREL_MODULE_PATH;

class QORHostCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    _folder = std::filesystem::temp_directory_path() /
              ("paxdrel-command-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }
  std::filesystem::path _folder;
};
} // namespace

// What a user types, where the answer goes and with which status.
TEST_F(QORHostCommandTest, CommandLine_AnswersEveryFormClearly) {
  const std::string module = " --module " + kModule;
  struct Case {
    std::string arguments;
    const char* streams; // "out": standard output only, "err": standard error only
    int status;
    std::string expected;
  };
  const Case cases[] = {
      {"--help", "out", 0, "usage: paxdrel COMMAND"},
      {"-h", "out", 0, "usage: paxdrel COMMAND"},
      {"help", "out", 0, "paxdrel sample [--module PATH] [--] FILE.VRAX"},
      {"--version", "out", 0, "paxdrel " PAXDREL_VERSION " (VRAX file format 1)\n"},
      {"", "err", 2, "paxdrel: no command given\nTry 'paxdrel --help'.\n"},
      {"frobnicate", "err", 2, "paxdrel: unknown command 'frobnicate'\n"},
      {"info --frob", "err", 2, "paxdrel: unknown option '--frob' for info\n"},
      {"info" + module + " ''", "err", 2, "paxdrel: the file name is empty\n"},
      {"sample" + module, "err", 2, "paxdrel: sample needs a file name\n"},
      {"info --module", "err", 2, "paxdrel: --module needs the path of the module\n"},
      // After "--" a name starting with a dash is a file name.
      {"info" + module + " -- -part.VRAX", "err", 1, "paxdrel: cannot read -part.VRAX: "},
      // A library that loads but is not the module.
      {"info --module " + std::string(PAXDREL_OTHER_LIBRARY), "err", 1,
       "is not the Paxdrel module\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const bool toOut = std::string(c.streams) == "out";
    int status = -1;
    const std::string shown =
        RunCommand("cd " + ShellQuoted(_folder.string()) + " && " + kCommand + " " + c.arguments +
                       (toOut ? " 2>/dev/null" : " >/dev/null"),
                   status);
    EXPECT_EQ(status, c.status) << shown;
    EXPECT_TRUE(Contains(shown, c.expected)) << shown;
  }
}

// Output that cannot be written (a full disk) fails the command.
TEST_F(QORHostCommandTest, CommandLine_AFailedWriteOfItsOwnOutputFails) {
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full on this machine";
  for (const std::string& arguments : {"info --module " + kModule, std::string("--help")}) {
    int status = -1;
    const std::string shown = RunCommand(kCommand + " " + arguments + " >/dev/full", status);
    EXPECT_EQ(status, 1) << arguments << ": " << shown;
    EXPECT_TRUE(Contains(shown, "paxdrel: cannot write the output: ")) << shown;
  }
}

// Started by a bare name found on PATH, through a symbolic link, or by a path relative to the
// user's folder, the command loads the module beside its own file. A library planted at
// ../lib/libPaxdrel.so beside the user's folder (or beside the link) is never loaded.
TEST_F(QORHostCommandTest, Module_IsFoundFromTheProgramsOwnFile) {
  namespace fs = std::filesystem;
  fs::create_directories(_folder / "bin");
  fs::create_directories(_folder / "lib");
  fs::create_directories(_folder / "work");
  fs::create_symlink(kCommand, _folder / "bin" / "paxdrel");
  // Not a library at all: loading it would fail the command.
  std::ofstream(_folder / "lib" / "libPaxdrel.so") << "planted, never to be loaded\n";
  const std::string expected =
      "Module " + fs::path(kCommand).parent_path().string() + "/../lib/libPaxdrel.so\n";

  const std::string work = "cd " + ShellQuoted((_folder / "work").string()) + " && ";
  const std::string ways[] = {
      work + "PATH=" + ShellQuoted((_folder / "bin").string()) + ":$PATH paxdrel info",
      work + "../bin/paxdrel info",
      "cd " + ShellQuoted(_folder.string()) + " && bin/paxdrel info",
      work + kCommand + " info",
  };
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    int status = -1;
    const std::string shown = RunCommand("unset PAXDREL_MODULE; " + way, status);
    EXPECT_EQ(status, 0) << shown;
    EXPECT_TRUE(Contains(shown, expected)) << shown;
    EXPECT_TRUE(Contains(shown, "Marker: present")) << shown;
  }
  // The explicit override stays.
  int status = -1;
  const std::string shown =
      RunCommand(work + "PAXDREL_MODULE=" + ShellQuoted(kModule) + " ../bin/paxdrel info", status);
  EXPECT_EQ(status, 0) << shown;
  EXPECT_TRUE(Contains(shown, "Module " + kModule + "\n")) << shown;
}
