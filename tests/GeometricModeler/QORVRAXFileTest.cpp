// The VRAX file image: header checks, corrupt and truncated files, atomic writes.
#include "QORVRAXFile.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORLiveObjectCheck.h"
#include "QORUnprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The header and payload of an empty container of resolution 0.01 as format 1 writes them: the
// resolution, then no object records.
const std::string kEmptyImageHeader("QORVRAX\x1A"
                                    "\x00\x00\x00\x01"
                                    "\x00\x00\x00\x00"
                                    "\x00\x00\x00\x00\x00\x00\x00\x25"
                                    "\xf0\x99\x8b\xfc\x97\x73\xc3\x67",
                                    32);
// The container's class name, its resolution (a big-endian double), the version written and no
// objects.
const std::string kEmptyPayload("\x00\x00\x00\x0d"
                                "QORGeoFactory"
                                "\x3f\x84\x7a\xe1\x47\xae\x14\x7b"
                                "\x00\x00\x03\xe7"
                                "\x00\x00\x00\x00\x00\x00\x00\x00",
                                37);
constexpr std::uint64_t kEmptyPayloadChecksum = 0xf0998bfc9773c367ull;

#if !defined(__SANITIZE_ADDRESS__)
// The address space the process uses now and 256 MiB more.
rlim_t SmallAddressSpace() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) +
                             (256ull << 20));
}
#endif

// Runs call in a child process under the resource limit and returns what it returned; a child
// that died says how.
std::string InChild(int resource, rlim_t value, const std::function<std::string()>& call) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
    // Past a file-size limit, write fails with EFBIG instead of the signal ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    std::string text;
    try {
      text = call();
    } catch (const std::bad_alloc&) {
      text = "std::bad_alloc";
    }
    (void)!::write(pipeEnds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    text += " (the child died with status " + std::to_string(status) + ")";
  return text;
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
  const std::string length = std::to_string(good.size() - QORVRAXFile::kHeaderSize);
  auto with = [&](std::size_t offset, char byte) {
    std::string bad = good;
    bad[offset] = byte;
    return bad;
  };
  struct Case {
    const char* name;
    std::string image;
    std::string expected;
  };
  const Case cases[] = {
      {"empty", "", "truncated header (0 of 32 bytes)"},
      {"short header", good.substr(0, 20), "truncated header (20 of 32 bytes)"},
      {"bad magic", with(0, 'X'), "not a VRAX file"},
      {"newer format", with(11, 2), "format 2 is not supported (newest is 1)"},
      {"format zero", with(11, 0), "format 0 is not supported"},
      // The flags are not covered by the checksum: a flipped bit there must not pass.
      {"header flag", with(15, 1), "unknown header flags 1"},
      {"high header flag", with(12, '\x80'), "unknown header flags 2147483648"},
      {"huge length", with(16, 0x7F), "too large"},
      {"truncated payload", good.substr(0, good.size() - 3),
       "truncated payload (" + std::to_string(good.size() - 32 - 3) + " of " + length + " bytes)"},
      {"flipped payload bit", with(good.size() - 2, good[good.size() - 2] ^ 0x10),
       "checksum mismatch"},
      {"trailing bytes", good + "x", "bytes after the payload"},
  };
  // The same answers from an image in memory and from a stream.
  const std::function<QORGeoFactory*(const std::string&)> roads[] = {
      [](const std::string& image) { return QORVRAXFile::Decode(image); },
      [](const std::string& image) {
        std::istringstream in(image);
        return QORVRAXFile::Read(in);
      },
  };
  for (const auto& road : roads) {
    for (const Case& c : cases) {
      QORLiveObjectCheck live;
      std::string error = ErrorOf([&] { QORCloseHRXContainer(road(c.image)); });
      EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
      live.ExpectBalanced();
    }
  }
  std::ifstream unopened("/nonexistent/part.VRAX", std::ios::binary);
  EXPECT_NE(ErrorOf([&] { QORVRAXFile::Read(unopened); }).find("the stream cannot be read"),
            std::string::npos);
}

// The checksum and the framing of files written today must not change unnoticed: a file written
// now has to stay readable. The image is that of an empty container of resolution 0.01.
TEST(QORVRAXFileTest, Checksum_KnownAnswers) {
  struct Answer {
    std::string bytes;
    std::uint64_t checksum;
  };
  // The file's FNV-1a 64 starts from 0x14650fb0739d0383, not from FNV's published offset basis
  // (0xcbf29ce484222325): every file written so far carries checksums made from it. Then the
  // payload of the image below.
  const Answer answers[] = {
      {"", 0x14650fb0739d0383ull},
      {"a", 0x44bd8ad473cd9906ull},
      {"foobar", 0x88fad7c0a8ff07f2ull},
      {kEmptyPayload, kEmptyPayloadChecksum},
  };
  for (const Answer& a : answers) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(a.bytes.data());
    EXPECT_EQ(QORVRAXChecksum(bytes, a.bytes.size()), a.checksum) << a.bytes;
    // Piece by piece gives the same.
    QORVRAXChecksumState state;
    for (std::size_t i = 0; i < a.bytes.size(); ++i)
      state.Add(bytes + i, 1);
    EXPECT_EQ(state.Value(), a.checksum) << a.bytes;
  }
  const std::string image = EmptyImage();
  EXPECT_EQ(image, kEmptyImageHeader + kEmptyPayload);
  QORLiveObjectCheck live;
  QORGeoFactory* loaded = QORVRAXFile::Decode(kEmptyImageHeader + kEmptyPayload);
  EXPECT_DOUBLE_EQ(loaded->GetResolution(), 0.01);
  QORCloseHRXContainer(loaded);
  live.ExpectBalanced();
}

// A file whose header announces a large payload and whose size matches it (a sparse file: a few
// KiB on disk) is refused by its checksum without the payload ever being held in memory. The
// read runs in a child whose address space has less room left than the payload needs.
TEST(QORVRAXFileTest, Read_LargeAnnouncedPayloadIsProvedBeforeItIsAllocated) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space "
                  "limit";
#else
  fs::path dir = TempDir("sparse");
  const fs::path file = dir / "sparse.VRAX";
  std::string header = kEmptyImageHeader;
  constexpr std::uint64_t kLength = 512ull << 20;
  for (int i = 0; i < 8; ++i)
    header[16 + i] = static_cast<char>((kLength >> (8 * (7 - i))) & 0xFF);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
  }
  fs::resize_file(file, QORVRAXFile::kHeaderSize + kLength);

  std::string error = InChild(RLIMIT_AS, SmallAddressSpace(), [&] {
    std::ifstream in(file, std::ios::binary);
    return ErrorOf([&] { QORCloseHRXContainer(QORVRAXFile::Read(in)); });
  });
  EXPECT_NE(error.find("checksum mismatch"), std::string::npos) << error;
  fs::remove_all(dir);
#endif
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

// Rewriting a file keeps its permission bits (a private file stays private); a new file gets the
// usual mode under the umask. The temporary file's name does not grow with the target's, so
// every legal name works, up to the 255 bytes a folder entry holds.
TEST(QORVRAXFileTest, Write_KeepsTheModeAndTakesAnyLegalName) {
  fs::path dir = TempDir("modes");
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  const mode_t previousMask = ::umask(022);
  auto modeOf = [](const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
  };
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444)}) {
    const fs::path file = dir / ("kept-" + std::to_string(mode) + ".VRAX");
    QORVRAXFile::Write(*container, file.string());
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    QORVRAXFile::Write(*container, file.string());
    EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
  }
  const fs::path fresh = dir / "fresh.VRAX";
  QORVRAXFile::Write(*container, fresh.string());
  EXPECT_EQ(modeOf(fresh), mode_t(0644));
  ::umask(previousMask);

  for (std::size_t length : {244, 250, 255}) {
    const fs::path file = dir / (std::string(length - 5, 'n') + ".VRAX");
    EXPECT_EQ(ErrorOf([&] { QORVRAXFile::Write(*container, file.string()); }), "") << length;
    EXPECT_TRUE(fs::exists(file)) << length;
  }
  // One byte too many: the name itself is refused, and nothing is left behind.
  const std::string tooLong = (dir / (std::string(251, 'n') + ".VRAX")).string();
  EXPECT_NE(ErrorOf([&] { QORVRAXFile::Write(*container, tooLong); }).find("too long"),
            std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().rfind(".vrax-", 0), std::string::npos)
        << "temporary file left: " << entry.path();
  fs::remove_all(dir);
}

// Every way a write can fail after the temporary file exists leaves the folder as it was.
TEST(QORVRAXFileTest, Write_FailuresLeaveNoTemporaryFile) {
  fs::path dir = TempDir("failures");
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };

  // The target is a folder: the rename fails.
  fs::create_directories(dir / "folder.VRAX" / "inside");
  std::string error =
      ErrorOf([&] { QORVRAXFile::Write(*container, (dir / "folder.VRAX").string()); });
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(EISDIR)), std::string::npos) << error;
  EXPECT_EQ(entries(), std::vector<std::string>{"folder.VRAX"});

  // The disk takes only a few bytes (a file-size limit stands in for a full disk): the write
  // itself fails midway.
  const std::string file = (dir / "part.VRAX").string();
  error = InChild(RLIMIT_FSIZE, 16,
                  [&] { return ErrorOf([&] { QORVRAXFile::Write(*container, file); }); });
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_EQ(entries(), std::vector<std::string>{"folder.VRAX"});
  fs::remove_all(dir);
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
