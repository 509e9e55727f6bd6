// Tests of the text file helpers: a write-read round trip and every null or failing argument.
#include "QORFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class QORFileTest : public testing::Test {
protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(testing::TempDir()) /
           (std::string("QORFileTest_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(std::filesystem::create_directories(dir_));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  static std::string ReadAll(const std::string& path) {
    std::FILE* file = QORFOpen(path.c_str(), "r");
    if (!file)
      return "<cannot open>";
    std::string text;
    char chunk[64];
    while (std::size_t count = std::fread(chunk, 1, sizeof chunk, file))
      text.append(chunk, count);
    QORFClose(file);
    return text;
  }

  std::filesystem::path dir_;
};

} // namespace

TEST_F(QORFileTest, OpenPutsClose_RoundTripAndAppend) {
  const std::string path = PathOf("dump.txt");
  std::FILE* file = QORFOpen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_GE(QORFPuts("line 1\n", file), 0);
  EXPECT_GE(QORFPuts("", file), 0);
  EXPECT_GE(QORFPuts("line 2", file), 0); // no newline is added
  EXPECT_EQ(QORFClose(file), 0);
  EXPECT_EQ(ReadAll(path), "line 1\nline 2");

  file = QORFOpen(path.c_str(), "a");
  ASSERT_NE(file, nullptr);
  EXPECT_GE(QORFPuts("\nline 3\n", file), 0);
  EXPECT_EQ(QORFClose(file), 0);
  EXPECT_EQ(ReadAll(path), "line 1\nline 2\nline 3\n");
}

TEST_F(QORFileTest, NullArguments_FailWithoutEffect) {
  const std::string path = PathOf("never.txt");
  EXPECT_EQ(QORFOpen(nullptr, "w"), nullptr);
  EXPECT_EQ(QORFOpen(path.c_str(), nullptr), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(QORFPuts("text", nullptr), -1);
  EXPECT_EQ(QORFClose(nullptr), -1);

  std::FILE* file = QORFOpen(PathOf("null.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QORFPuts(nullptr, file), -1);
  EXPECT_EQ(QORFClose(file), 0);
  EXPECT_EQ(ReadAll(PathOf("null.txt")), "");
}

TEST_F(QORFileTest, Failures_MissingFileMissingDirectoryReadOnlyStream) {
  EXPECT_EQ(QORFOpen(PathOf("absent.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(QORFOpen(PathOf("no/such/dir/out.txt").c_str(), "w"), nullptr);

  const std::string path = PathOf("read.txt");
  std::FILE* file = QORFOpen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  QORFClose(file);
  file = QORFOpen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QORFPuts("text", file), -1); // a stream opened for reading refuses writes
  QORFClose(file);
}
