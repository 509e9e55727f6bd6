// `paxdrel info FILE.VRAX`: the host reads a VRAX file through the module's VRAX input document
// and prints its bodies and free geometry; a file that cannot be read is an error, not a crash.
#include "QORHostVRAXInfo.h"
#include "QORHostModule.h"
#include "QORHostCommandSupport.h"

#include "QORBody.h"
#include "QORCartesianPoint.h"
#include "QORGeoFactory.h"
#include "QORHRXDebug.h"
#include "QORHRXRootContainer.h"
#include "QORTestBodies.h"
#include "QORTopologyKernel.h"

#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class QORHostVRAXInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(_module.IsLoaded()) << _module.Error();
    _folder = std::filesystem::temp_directory_path() /
              ("paxdrel-host-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }

  /// A VRAX file with a coloured box, a hidden box and a point, written by the modeler; the tags
  /// of the three objects in tags.
  std::string WriteFile(std::array<QORULONG32, 3>& tags) {
    const std::string path = (_folder / "part.VRAX").string();
    QORGeoFactory_var container =
        QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
    QORBody* box = QORMakeBodyFromShape(container.Ptr(), QORBoxShape(1, 2, 3));
    box->PutDebugColor(15, 8, 0);
    QORBody* hidden = QORMakeBodyFromShape(container.Ptr(), QORBoxShape(1, 1, 1, gp_Pnt(5, 0, 0)));
    hidden->SetNoShow(true);
    QORIHRXObject* point = container->CreateCartesianPoint(1, 2, 3);
    tags = {box->GetPersistentTag(), hidden->GetPersistentTag(), point->GetPersistentTag()};
    EXPECT_EQ(QORHRXDebug::GetHRXImplement()->Save(container.Ptr(), path.c_str()), 0);
    container->RemoveAll();
    return path;
  }

  QORHostModule _module{PAXDREL_MODULE_PATH};
  std::filesystem::path _folder;
};

} // namespace

TEST_F(QORHostVRAXInfoTest, PrintsTheBodiesAndFreeGeometryOfAWrittenFile) {
  std::array<QORULONG32, 3> tags{};
  const std::string path = WriteFile(tags);
  std::ostringstream out, err;
  ASSERT_EQ(QORHostPrintVRAXFile(path.c_str(), out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_TRUE(err.str().empty()) << err.str();
  EXPECT_TRUE(Contains(text, "VRAX file " + path + "\n")) << text;
  EXPECT_TRUE(Contains(text, "Resolution: 0.001\n")) << text;
  EXPECT_TRUE(
      Contains(text, "Elements: 3 (progress count " + std::to_string(3 + 12 * 6 * 2) + ")\n"))
      << text;
  EXPECT_TRUE(Contains(text, "Bodies: 2\n")) << text;
  EXPECT_TRUE(Contains(text, "  body tag " + std::to_string(tags[0]) +
                                 " \"Unknown\" dimension 3, colour 15 8 0, shown"))
      << text;
  EXPECT_TRUE(Contains(text, "  body tag " + std::to_string(tags[1]) +
                                 " \"Unknown\" dimension 3, colour none, hidden"))
      << text;
  EXPECT_TRUE(Contains(text, "    cells: 1 volumes 6 faces 12 edges 8 vertices\n")) << text;
  EXPECT_TRUE(Contains(text, "dimension 3: 1 cells")) << text;
  EXPECT_TRUE(Contains(text, "Free geometry: 1\n")) << text;
  EXPECT_TRUE(
      Contains(text, "  QORCartesianPointHRX tag " + std::to_string(tags[2]) + ", colour none\n"))
      << text;
}

// The reader knows why a file cannot be read; the one line says it.
TEST_F(QORHostVRAXInfoTest, AFileThatCannotBeReadIsAnErrorThatSaysWhy) {
  std::array<QORULONG32, 3> tags{};
  std::string bytes;
  {
    std::ifstream in(WriteFile(tags), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto file = [&](const std::string& name, const std::string& content) {
    const std::string path = (_folder / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  auto patched = [&](std::size_t at, char byte) {
    std::string copy = bytes;
    copy[at] = byte;
    return copy;
  };
  const std::size_t payload = bytes.size() - 32;
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {(_folder / "missing.VRAX").string(), std::strerror(ENOENT)},
      {_folder.string(), std::strerror(EISDIR)},
      {file("empty.VRAX", ""), "truncated header (0 of 32 bytes)"},
      {file("truncated.VRAX", bytes.substr(0, 32 + payload / 3)),
       "truncated payload (" + std::to_string(payload / 3) + " of " + std::to_string(payload) +
           " bytes)"},
      {file("corrupt.VRAX", patched(bytes.size() - 5, bytes[bytes.size() - 5] ^ 0x40)),
       "corrupt (checksum mismatch)"},
      {file("newer.VRAX", patched(11, 2)), "format 2 is not supported (newest is 1)"},
      {file("flagged.VRAX", patched(15, 4)), "unknown header flags 4"},
      {file("text.VRAX", "just some text, not a VRAX file at all"), "not a VRAX file (bad magic)"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(QORHostPrintVRAXFile(c.path.c_str(), out, err), 1) << c.path;
    EXPECT_EQ(err.str(), "paxdrel: cannot read " + c.path + ": " + c.reason + "\n");
  }
  // Only an unprivileged user is refused a file without read permission.
  const std::string locked = file("locked.VRAX", bytes);
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  if (::geteuid() != 0) {
    std::ostringstream out, err;
    EXPECT_EQ(QORHostPrintVRAXFile(locked.c_str(), out, err), 1);
    EXPECT_EQ(err.str(), "paxdrel: cannot read " + locked + ": " + std::strerror(EACCES) + "\n");
  } else {
    std::cout << "[ NOTE     ] the permission-denied case is skipped: root reads every file\n";
  }
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    std::ostringstream out, err;
    EXPECT_EQ(QORHostPrintVRAXFile(empty, out, err), 1);
    EXPECT_EQ(err.str(), "paxdrel: no VRAX file named (the file name is empty)\n");
  }
}

TEST_F(QORHostVRAXInfoTest, Command_PrintsAFileAndFailsOnABadOne) {
  std::array<QORULONG32, 3> tags{};
  const std::string path = WriteFile(tags);
  const std::string command =
      std::string(PAXDREL_COMMAND_PATH) + " info --module " + PAXDREL_MODULE_PATH + " ";
  int status = -1;
  std::string output = RunCommand(command + path, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Contains(output, "Bodies: 2\n")) << output;
  EXPECT_TRUE(Contains(output, "Free geometry: 1\n")) << output;

  const std::string missing = (_folder / "missing.VRAX").string();
  output = RunCommand(command + missing, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(output, "paxdrel: cannot read " + missing + ": " + std::strerror(ENOENT) + "\n");

  output = RunCommand(command + path + " " + path, status);
  EXPECT_EQ(status, 2) << "one file at a time: " << output;
}

// A file whose header announces 512 MiB and whose size matches (sparse: a few KiB on disk), read
// under a 384 MiB memory limit (the command itself needs about 200): a wrong checksum is found
// without the payload being held, and a right one (the payload is all zeros) fails cleanly for
// want of memory. Neither aborts.
TEST_F(QORHostVRAXInfoTest, Command_LargeAnnouncedPayloadUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not run under a memory limit";
#else
  constexpr std::uint64_t kLength = 512ull << 20;
  // FNV-1a over zeros only multiplies: the checksum of kLength zeros is basis x prime^kLength.
  std::uint64_t zeros = 0x14650fb0739d0383ull, power = 0x100000001b3ull;
  for (std::uint64_t n = kLength; n; n >>= 1, power *= power)
    if (n & 1)
      zeros *= power;
  auto sparse = [&](const std::string& name, std::uint64_t checksum) {
    std::string header("QORVRAX\x1A\0\0\0\x01\0\0\0\0", 16);
    for (std::uint64_t value : {kLength, checksum})
      for (int i = 7; i >= 0; --i)
        header.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    const std::filesystem::path path = _folder / name;
    std::ofstream(path, std::ios::binary) << header;
    std::filesystem::resize_file(path, 32 + kLength);
    return path.string();
  };
  const std::string command = "ulimit -v 393216; " + std::string(PAXDREL_COMMAND_PATH) +
                              " info --module " + PAXDREL_MODULE_PATH + " ";
  int status = -1;
  const std::string damaged = sparse("damaged.VRAX", zeros ^ 1);
  std::string output = RunCommand(command + damaged, status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_EQ(output, "paxdrel: cannot read " + damaged + ": corrupt (checksum mismatch)\n");

  const std::string zeroed = sparse("zeros.VRAX", zeros);
  output = RunCommand(command + zeroed, status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_EQ(output, "paxdrel: cannot read " + zeroed + ": not enough memory to load it\n");
#endif
}

// The bundled sample goes through the module's VRAX output document into a file that the info
// command then reads back: one axis-system body per axis system of the sample, and the cube as one
// closed shell of 6 faces, 12 edges and 8 vertices.
TEST_F(QORHostVRAXInfoTest, Sample_IsImportedIntoAFileThatInfoReads) {
  const std::string path = (_folder / "sample.VRAX").string();
  const std::string module = std::string(" --module ") + PAXDREL_MODULE_PATH + " ";
  int status = -1;
  std::string output = RunCommand(std::string(PAXDREL_COMMAND_PATH) + " sample" + module + path,
                                  status);
  ASSERT_EQ(status, 0) << output;
  ASSERT_TRUE(std::filesystem::exists(path));
  output = RunCommand(std::string(PAXDREL_COMMAND_PATH) + " info" + module + path, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Contains(output, "Bodies: 5\n")) << output;
  EXPECT_TRUE(Contains(output, "\"Cube\" dimension 2")) << output;
  // The free circle is a closed wire, the free cylinder a skin.
  EXPECT_TRUE(Contains(output, "\"Circle\" dimension 1")) << output;
  EXPECT_TRUE(Contains(output, "dimension 1: 1 cells, closed")) << output;
  EXPECT_TRUE(Contains(output, "\"Cylinder\" dimension 2")) << output;
  EXPECT_TRUE(Contains(output, "cells: 0 volumes 6 faces 12 edges 8 vertices\n")) << output;
  EXPECT_TRUE(Contains(output, "dimension 2: 6 cells, closed\n")) << output;
  // Each axis-system body keeps the name its input's property gives.
  EXPECT_TRUE(Contains(output, "\"World axes\" dimension 1")) << output;
  EXPECT_TRUE(Contains(output, "\"Turned axes\" dimension 1")) << output;
  EXPECT_FALSE(Contains(output, "\"AxisSystem\"")) << output;

  // Without a file, or with one that does not end in ".VRAX", nothing is written.
  const std::string other = (_folder / "sample.txt").string();
  output = RunCommand(std::string(PAXDREL_COMMAND_PATH) + " sample" + module + other, status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_FALSE(std::filesystem::exists(other));
  output = RunCommand(std::string(PAXDREL_COMMAND_PATH) + " sample" + module, status);
  EXPECT_EQ(status, 2) << output;
}

// A write that fails says why: a folder that does not exist, and a disk that takes nothing (a
// file-size limit of 0 stands in for a full disk; the write fails with EFBIG, not a signal).
TEST_F(QORHostVRAXInfoTest, Sample_AFailedWriteSaysWhy) {
  const std::string command =
      std::string(PAXDREL_COMMAND_PATH) + " sample --module " + PAXDREL_MODULE_PATH + " ";
  const std::string nowhere = (_folder / "missing" / "sample.VRAX").string();
  int status = -1;
  std::string output = RunCommand(command + nowhere, status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_TRUE(Contains(output, "paxdrel: cannot write " + nowhere + ": Not allowed to write on"))
      << output;

  const std::string full = (_folder / "full.VRAX").string();
  output = RunCommand("trap '' XFSZ; ulimit -f 0; " + command + full, status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_TRUE(Contains(output, "paxdrel: cannot write " + full + ": cannot write " + full + ": " +
                                   std::strerror(EFBIG)))
      << output;
  EXPECT_FALSE(std::filesystem::exists(full));
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(_folder))
    entries += entry.path().filename().string().rfind(".vrax-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(entries, 0u) << "no temporary file is left";
}
