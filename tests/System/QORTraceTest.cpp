// Tests of the developer trace: what the recorder receives, formatting, cuts and print levels.
#include "QORTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Line {
  std::string trace;
  int level;
  std::string text;
  bool operator==(const Line& other) const {
    return trace == other.trace && level == other.level && text == other.text;
  }
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << line.trace << "[" << line.level << "] " << line.text;
}

// Installs a recorder for the test and a scratch directory for file outputs. Trace names are
// also environment variable names, unset around each test so no level leaks between tests.
class QORTraceTest : public testing::Test {
protected:
  static constexpr const char* kName = "PaxdrelTraceTest";

  void SetUp() override {
    unsetenv(kName);
    QORTrace::SetRecorder([this](const char* trace, int level, const char* text) {
      lines_.push_back(Line{trace, level, text});
    });
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(testing::TempDir()) /
           (std::string("QORTraceTest_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(std::filesystem::create_directories(dir_));
  }
  void TearDown() override {
    QORTrace::SetRecorder(QORTraceRecorder());
    unsetenv(kName);
    std::filesystem::remove_all(dir_);
  }

  std::string OutputPath() const { return (dir_ / "trace.txt").string(); }
  std::string ReadOutput() const {
    std::ifstream in(OutputPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<Line> lines_;
  std::filesystem::path dir_;
};

} // namespace

TEST_F(QORTraceTest, Recorder_ReceivesNameLevelAndTextWhateverThePrintLevel) {
  QORTrace trace(kName, "Title", 0, "STDERR", 256);
  ASSERT_EQ(trace.GetPrintLevel(), -1); // nothing printed, yet everything recorded
  trace.TraPut(3, "first");
  trace.TraPut(0, "second\n");
  EXPECT_EQ(lines_, (std::vector<Line>{{kName, 3, "first"}, {kName, 0, "second\n"}}));
}

TEST_F(QORTraceTest, TraPrint_FormatsArguments) {
  QORTrace trace(kName, "Title", 0, "STDERR", 256);
  trace.TraPrint(2, "%s has %d faces, area %.2f", "Pad.1", 6, 1.5);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], (Line{kName, 2, "Pad.1 has 6 faces, area 1.50"}));
}

TEST_F(QORTraceTest, TraPrint_CutsAtBufferSize) {
  const std::string longText(100, 'x');
  struct Case {
    int bufferSize;
    int expectedSize;
  };
  // Below the 16-character minimum the buffer is raised to it.
  for (const Case& c : {Case{20, 19}, Case{16, 15}, Case{4, 15}, Case{-1, 15}, Case{200, 100}}) {
    SCOPED_TRACE(c.bufferSize);
    lines_.clear();
    QORTrace trace(kName, "Title", 0, "STDERR", c.bufferSize);
    trace.TraPrint(1, "%s", longText.c_str());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].text, std::string(static_cast<std::size_t>(c.expectedSize), 'x'));
  }
}

TEST_F(QORTraceTest, NullTextOrFormat_WritesNothing) {
  ASSERT_EQ(setenv(kName, "5", 1), 0);
  QORTrace trace(kName, "Title", 0, OutputPath().c_str(), 64);
  const char* none = nullptr;
  trace.TraPut(1, none);
  trace.TraPrint(1, none, 0);
  EXPECT_TRUE(lines_.empty());
  EXPECT_FALSE(std::filesystem::exists(OutputPath())); // not even the title
}

TEST_F(QORTraceTest, PrintLevel_ReadFromTheVariableNamedAfterTheTrace) {
  struct Case {
    const char* value; // null: variable not defined
    int expected;
  };
  for (const Case& c : {Case{nullptr, -1}, Case{"3", 3}, Case{"0", 0}}) {
    SCOPED_TRACE(c.value ? c.value : "undefined");
    if (c.value)
      ASSERT_EQ(setenv(kName, c.value, 1), 0);
    else
      ASSERT_EQ(unsetenv(kName), 0);
    QORTrace trace(kName, "Title", 0, "STDERR", 64);
    EXPECT_EQ(trace.GetPrintLevel(), c.expected);
    ASSERT_EQ(setenv(kName, "9", 1), 0);
    EXPECT_EQ(trace.GetPrintLevel(), c.expected); // read once, at construction
  }
  ASSERT_EQ(setenv(kName, "4", 1), 0);
  EXPECT_EQ(QORTrace("PaxdrelTraceTestOther", "T", 0, "STDERR", 64).GetPrintLevel(), -1);
}

TEST_F(QORTraceTest, Output_PrintsLinesUpToLevelWithTitleOnce) {
  ASSERT_EQ(setenv(kName, "2", 1), 0);
  {
    QORTrace trace(kName, "Paxdrel import", 0, OutputPath().c_str(), 64);
    trace.TraPut(1, "kept");
    trace.TraPut(3, "too detailed");
    trace.TraPrint(2, "face %d\n", 4); // ends its line already: no second newline
    trace.TraPut(2, "");
  }
  EXPECT_EQ(ReadOutput(), "Paxdrel import\nkept\nface 4\n\n");
  EXPECT_EQ(lines_.size(), 4u);
}

// Regression: with no print level (-1), a line at a negative level used to be printed.
TEST_F(QORTraceTest, Output_NoPrintLevelPrintsNoLevelAtAll) {
  QORTrace trace(kName, "Title", 0, OutputPath().c_str(), 64);
  for (int level : {-1, -5, 0, 1})
    trace.TraPut(level, "line");
  trace.SetPrintLevel(-1);
  trace.TraPut(-1, "line");
  EXPECT_FALSE(std::filesystem::exists(OutputPath()));
  EXPECT_EQ(lines_.size(), 5u);
}

TEST_F(QORTraceTest, Construct_NullArgumentsGetDefaults) {
  QORTrace trace(nullptr, nullptr, 7, nullptr, 32);
  EXPECT_EQ(trace.GetName(), "");
  EXPECT_EQ(trace.GetTitle(), "");
  EXPECT_EQ(trace.GetOutput(), "STDERR");
  EXPECT_EQ(trace.GetMode(), 7);
  EXPECT_EQ(trace.GetBufferSize(), 32);
  EXPECT_EQ(trace.GetPrintLevel(), -1);
}

// A line is heard when a recorder is installed or the print level reaches it; TraPrint then
// composes it, and only then.
TEST_F(QORTraceTest, IsHeard_ByTheRecorderOrUpToThePrintLevel) {
  QORTrace trace(kName, "Title", 0, OutputPath().c_str(), 256);
  EXPECT_TRUE(trace.IsHeard(6)) << "the recorder hears every level";
  QORTrace::SetRecorder(QORTraceRecorder());
  EXPECT_FALSE(trace.IsHeard(0)) << "print level -1, no recorder";
  trace.SetPrintLevel(2);
  EXPECT_TRUE(trace.IsHeard(2));
  EXPECT_FALSE(trace.IsHeard(3));
  trace.TraPrint(3, "%s", "unheard");
  trace.TraPrint(2, "%s", "heard");
  EXPECT_EQ(ReadOutput(), "Title\nheard\n");
}
