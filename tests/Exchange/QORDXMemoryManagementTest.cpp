// Tests of the memory watch: requests measured against what the process can really still get.
#include "QORDXMemoryManagement.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr long long kMiB = 1LL << 20;

// Data size of the process in bytes, as RLIMIT_DATA counts it.
long long DataBytes() {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == "VmData:") {
      long long kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
    status.ignore(LLONG_MAX, '\n');
  }
  return -1;
}

} // namespace

TEST(QORDXMemoryManagementTest, AllocationPossible_RefusesMoreThanIsAvailable) {
  QORDXMemoryManagement watch;
  long long available = QORDXMemoryManagement::GetAvailableMemory();
  ASSERT_NE(available, QORDXMemoryManagement::kUnlimited) << "MemAvailable is always readable";
  if (available < 64 * kMiB)
    GTEST_SKIP() << "too little memory left to tell small requests from large ones";
  // The counts the importers ask before a shell and before its transfer.
  EXPECT_EQ(watch.AllocationPossible(20, 102400), 1);
  EXPECT_EQ(watch.AllocationPossible(40, 102400), 1);
  // Twice what is available (other processes change it a little meanwhile), and far above
  // anything a machine has: 1024 blocks of 1 TiB.
  EXPECT_EQ(watch.AllocationPossible(2, available), 0);
  EXPECT_EQ(watch.AllocationPossible(1024, 1LL << 40), 0);
}

TEST(QORDXMemoryManagementTest, AllocationPossible_BadRequests) {
  QORDXMemoryManagement watch;
  EXPECT_EQ(watch.AllocationPossible(-1, 1024), 0);
  EXPECT_EQ(watch.AllocationPossible(10, -5), 0);
  EXPECT_EQ(watch.AllocationPossible(LLONG_MAX, 2), 0); // the product overflows
  EXPECT_EQ(watch.AllocationPossible(0, LLONG_MAX), 1);
  EXPECT_EQ(watch.AllocationPossible(LLONG_MAX, 0), 1);
}

// A data-size limit just above what the process uses leaves little room: the watch sees it.
TEST(QORDXMemoryManagementDeathTest, AllocationPossible_HonoursTheDataLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        long long used = DataBytes();
        if (used < 0)
          std::exit(2);
        struct rlimit limit {};
        getrlimit(RLIMIT_DATA, &limit);
        rlim_t wanted = static_cast<rlim_t>(used + 64 * kMiB);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
          wanted = limit.rlim_max;
        limit.rlim_cur = wanted;
        if (setrlimit(RLIMIT_DATA, &limit) != 0)
          std::exit(3);
        long long available = QORDXMemoryManagement::GetAvailableMemory();
        QORDXMemoryManagement watch;
        bool refusesMore = watch.AllocationPossible(1, 128 * kMiB) == 0;
        bool allowsLess = watch.AllocationPossible(1, 1 * kMiB) == 1;
        // The data size moves a little between the two readings: allow 1 MiB.
        std::exit(available <= 65 * kMiB && refusesMore && allowsLess ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(QORDXMemoryManagementTest, MemoryWarning_RaisedByTheHostOrByTheLowWaterMark) {
  QORDXMemoryManagement watch;
  EXPECT_EQ(watch.MemoryWarningOccured(), 0);
  watch.RaiseMemoryWarning();
  EXPECT_EQ(watch.MemoryWarningOccured(), 1);
  watch.ResetMemoryWarning();
  EXPECT_EQ(watch.MemoryWarningOccured(), 0);
  // A mark above all the memory there is: the watch warns from what it measures.
  watch.SetLowWaterMark(LLONG_MAX);
  EXPECT_EQ(watch.MemoryWarningOccured(), 1);
  watch.SetLowWaterMark(0);
  EXPECT_EQ(watch.MemoryWarningOccured(), 0);
}

TEST(QORDXMemoryManagementTest, GetDXMemoryManagement_IsTheInstalledWatch) {
  QORDXMemoryManagement watch;
  QORDXMemoryManagement* before = QORDXMemoryManagement::SetDXMemoryManagement(&watch);
  EXPECT_EQ(QORDXMemoryManagement::GetDXMemoryManagement(), &watch);
  EXPECT_EQ(QORDXMemoryManagement::SetDXMemoryManagement(before), &watch);
}
