// `paxdrel info FILE.VRAX`: the host reads a VRAX file through the module's VRAX input document
// and prints its bodies and free geometry; a file that cannot be read is an error, not a crash.
#include "QORHostVRAXInfo.h"
#include "QORHostModule.h"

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
#include <cstdio>
#include <filesystem>
#include <fstream>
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

/// Runs command with a shell; its standard output and error together, and its exit status.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    output += buffer;
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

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

TEST_F(QORHostVRAXInfoTest, AFileThatCannotBeReadIsAnError) {
  std::array<QORULONG32, 3> tags{};
  std::string bytes;
  {
    std::ifstream in(WriteFile(tags), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string truncated = (_folder / "truncated.VRAX").string();
  std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  for (const std::string& path :
       {(_folder / "missing.VRAX").string(), truncated, _folder.string()}) {
    SCOPED_TRACE(path);
    std::ostringstream out, err;
    EXPECT_EQ(QORHostPrintVRAXFile(path.c_str(), out, err), 1);
    EXPECT_EQ(err.str(), "paxdrel: " + path + " cannot be read as a VRAX file\n");
  }
  std::ostringstream out, err;
  EXPECT_EQ(QORHostPrintVRAXFile(nullptr, out, err), 1);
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
  EXPECT_NE(status, 0);
  EXPECT_TRUE(Contains(output, "cannot be read as a VRAX file")) << output;

  output = RunCommand(command + path + " " + path, status);
  EXPECT_EQ(status, 2) << "one file at a time: " << output;
}

// The bundled sample goes through the module's VRAX output document into a file that the info
// command then reads back: one axis-system body per axis system of the sample.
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
  EXPECT_TRUE(Contains(output, "Bodies: 2\n")) << output;
  EXPECT_TRUE(Contains(output, "\"AxisSystem\" dimension 1")) << output;

  // Without a file, or with one that does not end in ".VRAX", nothing is written.
  const std::string other = (_folder / "sample.txt").string();
  output = RunCommand(std::string(PAXDREL_COMMAND_PATH) + " sample" + module + other, status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_FALSE(std::filesystem::exists(other));
  output = RunCommand(std::string(PAXDREL_COMMAND_PATH) + " sample" + module, status);
  EXPECT_EQ(status, 2) << output;
}
