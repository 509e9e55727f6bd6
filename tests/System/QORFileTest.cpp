// Tests of the text file helpers: a write-read round trip, every null or failing argument, and
// writes that replace their target whole or leave it as it was.
#include "QORFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Exercises the text file helpers on real files, in a folder made for each test, and reads the
// results back through the same helpers. Failure shows in the return values: null from an open, -1
// from a put or a close. In write mode the text reaches its target only when the close succeeds,
// so the tests look at the target before and after the close and list the folder to see that no
// other file stays behind.
class QORFileTest : public testing::Test {
protected:
  void SetUp() override {
    // Valid here because a test is running; outside a test the pointer is null.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests and parallel runs out of each other's folders.
    dir_ = std::filesystem::path(testing::TempDir()) /
           (std::string("QORFileTest_") + info->name() + "_" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by a run that was cut short may have the same name.
    std::filesystem::remove_all(dir_);
    // create_directories answers true only when it made a folder, so this also proves that the
    // test starts with a new one.
    ASSERT_TRUE(std::filesystem::create_directories(dir_));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  static std::string ReadAll(const std::string& path) {
    std::FILE* file = QORFOpen(path.c_str(), "r");
    // A text instead of an empty string, so a missing file cannot pass for an empty one.
    if (!file)
      return "<cannot open>";
    std::string text;
    char chunk[64];
    // Reads up to 64 bytes a turn and stops at a count of 0, at the end or on an error. The chunk
    // has no closing null, hence the append by count.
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
  // Putting an empty text is a success, not a failure.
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
  // The null mode must be refused before the path is touched, or an empty file would be there.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(QORFPuts("text", nullptr), -1);
  EXPECT_EQ(QORFClose(nullptr), -1);

  std::FILE* file = QORFOpen(PathOf("null.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The refused null text leaves the stream usable: it closes without error and gives an empty
  // file.
  EXPECT_EQ(QORFPuts(nullptr, file), -1);
  EXPECT_EQ(QORFClose(file), 0);
  EXPECT_EQ(ReadAll(PathOf("null.txt")), "");
}

TEST_F(QORFileTest, Failures_MissingFileMissingDirectoryReadOnlyStream) {
  EXPECT_EQ(QORFOpen(PathOf("absent.txt").c_str(), "r"), nullptr);
  // A missing folder is told at the open already, not put off until the close.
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

namespace {

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, and the callers compare with a list in order.
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

TEST_F(QORFileTest, WriteMode_TargetReplacedOnlyByACleanClose) {
  const std::string path = PathOf("dump.dgc");
  {
    std::FILE* file = QORFOpen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // 34 characters against the 4 of "new\n": overwriting in place without cutting the file would
    // leave 30 old ones behind.
    QORFPuts("old text, longer than the new one\n", file);
    ASSERT_EQ(QORFClose(file), 0);
  }
  for (const char* mode : {"w", "wb"}) {
    std::FILE* file = QORFOpen(path.c_str(), mode);
    ASSERT_NE(file, nullptr);
    EXPECT_GE(QORFPuts("new\n", file), 0);
    // Until the close the target keeps its former text.
    EXPECT_EQ(ReadAll(path), "old text, longer than the new one\n") << mode;
    EXPECT_EQ(QORFClose(file), 0);
    EXPECT_EQ(ReadAll(path), "new\n") << mode;
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"dump.dgc"}) << mode;
    // Puts the long text back, so that "wb" starts from the same state as "w".
    std::FILE* reset = QORFOpen(path.c_str(), "w");
    QORFPuts("old text, longer than the new one\n", reset);
    QORFClose(reset);
  }
}

TEST_F(QORFileTest, WriteMode_AFolderInTheWayFailsTheCloseAndLeavesNothing) {
  const std::string path = PathOf("taken");
  ASSERT_TRUE(std::filesystem::create_directory(path));
  // Makes the folder non-empty, so losing it or its content to the write would be seen.
  std::FILE* inside = QORFOpen(PathOf("taken/kept.txt").c_str(), "a");
  ASSERT_NE(inside, nullptr);
  QORFPuts("kept", inside);
  QORFClose(inside);

  std::FILE* file = QORFOpen(path.c_str(), "w");
  // The open succeeds although a folder has the name; the clash comes out only at the close.
  ASSERT_NE(file, nullptr);
  EXPECT_GE(QORFPuts("text\n", file), 0);
  EXPECT_EQ(QORFClose(file), -1);
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"taken"});
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(ReadAll(PathOf("taken/kept.txt")), "kept");
}

TEST_F(QORFileTest, WriteMode_AFailedWriteKeepsTheFormerFile) {
  const std::string path = PathOf("dump.dgc");
  std::FILE* file = QORFOpen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  QORFPuts("former\n", file);
  ASSERT_EQ(QORFClose(file), 0);

  // A file size limit makes the writes fail (EFBIG) instead of stopping the process.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; once ignored, a write past the limit returns
  // an error instead.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowers only the soft limit. The hard one stays, so the process may raise the soft limit again
  // afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  file = QORFOpen(path.c_str(), "w");
  int closed = 0;
  // A plain if, because an ASSERT returning here would leave the small limit and the ignored
  // signal in force for later tests. The null check waits until both are restored.
  if (file) {
    // 20 blocks of 1000 make 20000 bytes against a limit of 4096, which is passed within the fifth
    // block.
    const std::string block(1000, 'x');
    for (int i = 0; i < 20; ++i)
      QORFPuts(block.c_str(), file);
    // The puts above go unchecked, since buffering can hide a failed write from them; the close
    // has to report it.
    closed = QORFClose(file);
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  ASSERT_NE(file, nullptr);
  EXPECT_EQ(closed, -1);
  EXPECT_EQ(ReadAll(path), "former\n");
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"dump.dgc"});
}

TEST_F(QORFileTest, WriteMode_AnEmptyNameOrAMissingFolderOpensNothing) {
  EXPECT_EQ(QORFOpen("", "w"), nullptr);
  EXPECT_EQ(QORFOpen(PathOf("none/x.dgc").c_str(), "wb"), nullptr);
  // A refused open must not leave a temporary file either.
  EXPECT_TRUE(Entries(dir_).empty());
}
