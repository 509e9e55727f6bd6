// Memory watch of the exchange framework.
#include "QORDXMemoryManagement.h"

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Estimates how much more memory the process can take and answers from that whether an allocation
// fits or a warning is due. GetAvailableMemory gathers the headroom under the system's free
// memory, the process limits and the cgroup limits, and the smallest one wins. A source that
// cannot be read is left out, so kUnlimited means that no bound was found. The active watch is a
// process-wide atomic pointer.
std::atomic<QORDXMemoryManagement*>& Installed() {
  static std::atomic<QORDXMemoryManagement*> watch{nullptr};
  return watch;
}

// Limits at or above this are "no limit" (cgroup files write the largest page-aligned value).
constexpr long long kNoLimitFrom = 1LL << 62;

// Keeps the smaller of best and candidate, kUnlimited meaning "nothing yet".
void KeepSmaller(long long& best, long long candidate) {
  if (candidate < 0)
    candidate = 0;
  // The first candidate replaces the kUnlimited marker whatever its size; later ones must be
  // smaller.
  if (best == QORDXMemoryManagement::kUnlimited || candidate < best)
    best = candidate;
}

// Value in bytes of a "Name:   123 kB" line of a /proc file, or -1.
long long ReadProcKilobytes(const char* path, const std::string& name) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    // The colon must follow the name directly, so a longer field name that starts with the same
    // letters does not match.
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':')
      continue;
    std::istringstream values(line.substr(name.size() + 1));
    long long kilobytes = -1;
    // The upper bound keeps the multiplication by 1024 from overflowing.
    if (!(values >> kilobytes) || kilobytes < 0 || kilobytes > LLONG_MAX / 1024)
      return -1;
    return kilobytes * 1024;
  }
  return -1;
}

// The number in a cgroup file, -1 when it cannot be read; "max" reads as no limit.
long long ReadCgroupNumber(const std::string& path) {
  std::ifstream file(path);
  std::string text;
  if (!(file >> text))
    return -1;
  if (text == "max")
    return LLONG_MAX;
  try {
    std::size_t used = 0;
    long long value = std::stoll(text, &used);
    // Text with trailing characters, such as "12x", is refused because stoll stops before its end.
    // Text with no number or one out of range makes stoll throw and ends as -1 too.
    return used == text.size() && value >= 0 ? value : -1;
  } catch (...) {
    return -1;
  }
}

// Headroom of one cgroup folder, or -1 when it sets no limit there.
long long CgroupHeadroom(const std::string& folder, const char* limitFile, const char* usageFile) {
  long long limit = ReadCgroupNumber(folder + "/" + limitFile);
  if (limit < 0 || limit >= kNoLimitFrom)
    return -1;
  long long usage = ReadCgroupNumber(folder + "/" + usageFile);
  if (usage < 0)
    return -1;
  // Usage can exceed the limit; that reads as 0 and not as -1, which would drop the limit.
  return limit > usage ? limit - usage : 0;
}

// Walks from the process's cgroup folder up to the hierarchy root; every level's limit holds.
void KeepCgroupHeadroom(const std::string& root, std::string path, const char* limitFile,
                        const char* usageFile, long long& best) {
  // For "/a/b" this visits "/a/b", "/a" and then the empty path, which is the root itself, and
  // stops there.
  while (true) {
    long long headroom = CgroupHeadroom(root + path, limitFile, usageFile);
    if (headroom >= 0)
      KeepSmaller(best, headroom);
    if (path.empty() || path == "/")
      return;
    std::size_t slash = path.rfind('/');
    path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
  }
}

void KeepCgroupsHeadroom(long long& best) {
  std::ifstream cgroups("/proc/self/cgroup");
  std::string line;
  while (std::getline(cgroups, line)) {
    // "hierarchy-id:controllers:path"; v2 is "0::path".
    std::size_t first = line.find(':');
    // Only the first two colons separate fields, so a path containing colons stays whole.
    std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos)
      continue;
    std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (path == "/")
      path.clear();
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      KeepCgroupHeadroom("/sys/fs/cgroup", path, "memory.max", "memory.current", best);
      continue;
    }
    std::istringstream list(controllers);
    std::string controller;
    // A v1 line can list several controllers, as in "cpu,memory", so each name is compared
    // separately.
    while (std::getline(list, controller, ','))
      if (controller == "memory")
        KeepCgroupHeadroom("/sys/fs/cgroup/memory", path, "memory.limit_in_bytes",
                           "memory.usage_in_bytes", best);
  }
}

void KeepLimitHeadroom(int resource, const char* usageName, long long& best) {
  struct rlimit limit {};
  // The soft limit, rlim_cur, is the one the kernel enforces.
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return;
  long long used = ReadProcKilobytes("/proc/self/status", usageName);
  if (used < 0)
    return;
  // rlim_t is unsigned and can exceed what long long holds, so the value is capped before the
  // cast.
  long long cap = limit.rlim_cur > static_cast<rlim_t>(LLONG_MAX)
                      ? LLONG_MAX
                      : static_cast<long long>(limit.rlim_cur);
  KeepSmaller(best, cap > used ? cap - used : 0);
}

} // namespace

QORDXMemoryManagement::QORDXMemoryManagement() = default;
QORDXMemoryManagement::~QORDXMemoryManagement() = default;

QORDXMemoryManagement* QORDXMemoryManagement::GetDXMemoryManagement() { return Installed().load(); }

QORDXMemoryManagement* QORDXMemoryManagement::SetDXMemoryManagement(QORDXMemoryManagement* watch) {
  return Installed().exchange(watch);
}

int QORDXMemoryManagement::MemoryWarningOccured() {
  // A warning already raised answers at once, without reading any system files.
  if (_warning.load())
    return 1;
  long long lowWater = _lowWater.load();
  // A low-water mark of zero or less turns the check off.
  if (lowWater <= 0)
    return 0;
  long long available = GetAvailableMemory();
  return available != kUnlimited && available <= lowWater ? 1 : 0;
}

int QORDXMemoryManagement::AllocationPossible(long long count, long long size) {
  if (count < 0 || size < 0)
    return 0;
  // Has to come before the next test, which divides by size.
  if (count == 0 || size == 0)
    return 1;
  // Tests for overflow without multiplying; a product too large for long long is refused even when
  // no limit is known.
  if (count > LLONG_MAX / size)
    return 0;
  long long request = count * size;
  long long available = GetAvailableMemory();
  return available == kUnlimited || request <= available ? 1 : 0;
}

// The result is a snapshot: nothing is reserved, and other threads or processes may use the memory
// before the caller does.
long long QORDXMemoryManagement::GetAvailableMemory() {
  long long best = kUnlimited;
  long long systemAvailable = ReadProcKilobytes("/proc/meminfo", "MemAvailable");
  if (systemAvailable >= 0)
    KeepSmaller(best, systemAvailable);
  KeepLimitHeadroom(RLIMIT_AS, "VmSize", best);
  KeepLimitHeadroom(RLIMIT_DATA, "VmData", best);
  KeepCgroupsHeadroom(best);
  return best;
}
