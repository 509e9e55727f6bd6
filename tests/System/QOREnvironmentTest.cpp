// Tests of environment reading: the borrowed value and the caller-freed copy.
#include "QOREnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kDefined = "PAXDREL_ENV_TEST_DEFINED";
constexpr const char* kEmpty = "PAXDREL_ENV_TEST_EMPTY";
constexpr const char* kUndefined = "PAXDREL_ENV_TEST_UNDEFINED";

class QOREnvironmentTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(setenv(kDefined, "C:\\parts;/srv/parts", 1), 0);
    ASSERT_EQ(setenv(kEmpty, "", 1), 0);
    ASSERT_EQ(unsetenv(kUndefined), 0);
  }
  void TearDown() override {
    unsetenv(kDefined);
    unsetenv(kEmpty);
  }
};

} // namespace

TEST_F(QOREnvironmentTest, GetEnv_NullUndefinedAndDefined) {
  EXPECT_EQ(QORGetEnv(nullptr), nullptr);
  EXPECT_EQ(QORGetEnv(kUndefined), nullptr);
  EXPECT_STREQ(QORGetEnv(kDefined), "C:\\parts;/srv/parts");
  EXPECT_STREQ(QORGetEnv(kEmpty), ""); // defined but empty is not undefined
}

TEST_F(QOREnvironmentTest, GetEnvValue_DefinedGivesCallerOwnedCopy) {
  for (const char* name : {kDefined, kEmpty}) {
    SCOPED_TRACE(name);
    char* value = nullptr;
    ASSERT_EQ(QORGetEnvValue(name, &value), S_OK);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, QORGetEnv(name));
    EXPECT_NE(value, QORGetEnv(name)); // a copy, not the environment's own text
    value[0] = 'X';                    // the copy is the caller's to change and free
    free(value);
  }
  EXPECT_STREQ(QORGetEnv(kDefined), "C:\\parts;/srv/parts");
}

TEST_F(QOREnvironmentTest, GetEnvValue_UndefinedOrNullName) {
  for (const char* name : {kUndefined, static_cast<const char*>(nullptr)}) {
    char sentinel = 0;
    char* value = &sentinel;
    EXPECT_EQ(QORGetEnvValue(name, &value), E_FAIL);
    EXPECT_EQ(value, nullptr); // reset, so a caller that frees it anyway is safe
  }
}

TEST_F(QOREnvironmentTest, GetEnvValue_NullOutPointer) {
  EXPECT_EQ(QORGetEnvValue(kDefined, nullptr), E_INVALIDARG);
  EXPECT_EQ(QORGetEnvValue(kUndefined, nullptr), E_INVALIDARG);
}
