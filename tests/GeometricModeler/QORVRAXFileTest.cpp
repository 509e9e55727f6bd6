// The VRAX file image: header checks, corrupt and truncated files, atomic writes.
#include "QORVRAXFile.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORLiveObjectCheck.h"
#include "QORUnprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// The text of the platform error raised by call, or "" when nothing was raised.
template <class Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return error->GetNLSDiagnostic().Std();
  }
  return "";
}

std::string EmptyImage() {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.01));
  return QORVRAXFile::Encode(*container, 999);
}

fs::path TempDir(const char* name) {
  fs::path dir = fs::temp_directory_path() /
                 (std::string("paxdrel-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}
} // namespace

TEST(QORVRAXFileTest, EmptyContainer_RoundTripsItsResolution) {
  QORLiveObjectCheck live;
  std::string image = EmptyImage();
  ASSERT_GE(image.size(), QORVRAXFile::kHeaderSize);
  EXPECT_EQ(image.substr(0, 7), "QORVRAX");
  QORGeoFactory* loaded = QORVRAXFile::Decode(image);
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(loaded->GetResolution(), 0.01);
  EXPECT_EQ(loaded->GetRootCount(), 0);
  QORCloseHRXContainer(loaded);
  live.ExpectBalanced();
}

TEST(QORVRAXFileTest, DamagedImages_GiveClearErrors) {
  const std::string good = EmptyImage();
  auto with = [&](std::size_t offset, char byte) {
    std::string bad = good;
    bad[offset] = byte;
    return bad;
  };
  struct Case {
    const char* name;
    std::string image;
    const char* expected;
  };
  const Case cases[] = {
      {"empty", "", "truncated header"},
      {"short header", good.substr(0, 20), "truncated header"},
      {"bad magic", with(0, 'X'), "not a VRAX file"},
      {"newer format", with(11, 2), "format 2 is not supported"},
      {"format zero", with(11, 0), "format 0 is not supported"},
      {"huge length", with(16, 0x7F), "too large"},
      {"truncated payload", good.substr(0, good.size() - 3), "truncated payload"},
      {"flipped payload bit", with(good.size() - 2, good[good.size() - 2] ^ 0x10),
       "checksum mismatch"},
      {"trailing bytes", good + "x", "bytes after the payload"},
  };
  for (const Case& c : cases) {
    QORLiveObjectCheck live;
    std::string error = ErrorOf([&] { QORCloseHRXContainer(QORVRAXFile::Decode(c.image)); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    live.ExpectBalanced();
  }
}

TEST(QORVRAXFileTest, Write_ReplacesAtomicallyAndFailsCleanly) {
  fs::path dir = TempDir("write");
  fs::path file = dir / "part.VRAX";
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  QORVRAXFile::Write(*container, file.string());
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  QORGeoFactory* loaded = HRXLoadRootContainer(in, "QORGeoFactory");
  QORCloseHRXContainer(loaded);
  QORVRAXFile::Write(*container, file.string()); // over an existing file
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file is left";

  // A folder without write rights refuses the file. The super-user writes anywhere: it checks
  // as the user nobody, in a folder of that user's own.
  const QORUnprivilegedRun run = QORRunUnprivileged([&] {
    fs::path own = TempDir("write-locked");
    fs::path locked = own / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error =
        ErrorOf([&] { QORVRAXFile::Write(*container, (locked / "x.VRAX").string()); });
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(locked));
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove_all(own);
  });
  std::string error =
      ErrorOf([&] { QORVRAXFile::Write(*container, (dir / "missing" / "x.VRAX").string()); });
  EXPECT_NE(error.find("cannot write in the folder"), std::string::npos) << error;
  fs::remove_all(dir);
  if (run == QORUnprivilegedRun::NotPossible)
    GTEST_SKIP() << "the folder-without-rights check was skipped: running as the super-user, "
                    "and the rights cannot be given up here";
}

TEST(QORVRAXFileTest, RootContainerFunctions_CheckTheirArguments) {
  QORLiveObjectCheck live;
  QORGeoFactory* made = HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001);
  ASSERT_NE(made, nullptr);
  EXPECT_DOUBLE_EQ(made->GetResolution(), 0.001);
  std::ostringstream out;
  QORSaveHRXContainer(made, out);
  std::istringstream in(out.str());
  QORGeoFactory* loaded = HRXLoadRootContainer(in, nullptr);
  QORCloseHRXContainer(loaded);
  QORCloseHRXContainer(made);
  QORCloseHRXContainer(nullptr);
  EXPECT_EQ(HRXCreateRootContainer("file.VRAX", "QORGeoFactory", 0.001), nullptr);
  EXPECT_EQ(HRXCreateRootContainer(nullptr, "Other", 0.001), nullptr);
  EXPECT_FALSE(ErrorOf([] { QORSaveHRXContainer(nullptr, std::cout); }).empty());
  live.ExpectBalanced();
}
