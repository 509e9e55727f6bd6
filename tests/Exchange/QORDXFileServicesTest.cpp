// Tests of the writability check: existing and new files, folders, missing folders and files
// without rights; nothing is ever left behind.
#include "QORDXFileServices.h"

#include "ExchangeServicesTestSupport.h"
#include "QORUnprivileged.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

using exchange_test::ScratchFolder;

namespace {

int EntryCount(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir)
    return -1;
  int count = 0;
  while (dirent* entry = readdir(dir))
    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
      ++count;
  closedir(dir);
  return count;
}

} // namespace

TEST(QORDXFileServicesTest, IsAWritableFile_AnswersAndLeavesNoFile) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  std::string existing = folder.File("existing.VRAX");
  std::ofstream(existing) << "content";
  ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0700), 0);
  std::string plainFile = folder.File("plain");
  std::ofstream(plainFile) << "x";

  struct Case {
    std::string name;
    int expected;
  } cases[] = {
      {folder.File("new.VRAX"), 0},
      {existing, 0},
      {folder.File("sub/new.VRAX"), 0},
      {folder.File("sub"), EISDIR},
      {folder.File("missing/new.VRAX"), ENOENT},
      {folder.File("missing/"), ENOENT},
      {plainFile + "/new.VRAX", ENOTDIR},
      {std::string(5000, 'a'), ENAMETOOLONG},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QORDXFileServices::IsAWritableFile(c.name.c_str()), c.expected) << c.name;
  EXPECT_EQ(QORDXFileServices::IsAWritableFile(nullptr), EINVAL);
  EXPECT_EQ(QORDXFileServices::IsAWritableFile(""), EINVAL);

  // Nothing was made and the existing file kept its content.
  EXPECT_EQ(EntryCount(folder.Path()), 3);
  EXPECT_EQ(EntryCount(folder.File("sub")), 0);
  std::string content;
  std::ifstream(existing) >> content;
  EXPECT_EQ(content, "content");
}

TEST(QORDXFileServicesTest, IsAWritableFile_WithoutRights) {
  // The super-user may write anywhere a file system allows: it checks as the user nobody.
  const QORUnprivilegedRun run = QORRunUnprivileged([] {
    ScratchFolder folder;
    std::string locked = folder.File("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    std::string readOnly = folder.File("read-only.VRAX");
    std::ofstream(readOnly) << "x";
    ASSERT_EQ(chmod(readOnly.c_str(), 0400), 0);
    EXPECT_EQ(QORDXFileServices::IsAWritableFile((locked + "/new.VRAX").c_str()), EACCES);
    EXPECT_EQ(QORDXFileServices::IsAWritableFile(readOnly.c_str()), EACCES);
    EXPECT_EQ(EntryCount(locked), 0);
    chmod(locked.c_str(), 0700);
  });
  if (run == QORUnprivilegedRun::NotPossible)
    GTEST_SKIP() << "skipped: running as the super-user, and the rights cannot be given up here";
}

TEST(QORDXFileServicesTest, IsAWritableFile_WhereTheSystemRefusesNewFiles) {
  // The folders of /proc/self take no new file, whoever asks (the super-user included, which the
  // rights test above cannot cover).
  EXPECT_NE(QORDXFileServices::IsAWritableFile("/proc/self/new.VRAX"), 0);
}
