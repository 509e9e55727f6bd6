// Statistics of the exchange framework.
#include "QORDXStats.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>

namespace {

// Collects counters, nested timers, memory differences and geometry sums under integer ids, for
// reading back or printing. Entries appear the first time an id is used by a recording method,
// while the getters only look ids up. One mutex per object guards all tables, and Start and End
// calls for an id must be paired. The current statistics object is a process-wide atomic pointer
// that SetCurrent swaps, returning the previous one.
std::atomic<QORDXStats*>& InstalledStats() {
  static std::atomic<QORDXStats*> stats{nullptr};
  return stats;
}

bool IsFinite(double value) { return std::isfinite(value); }

} // namespace

QORDXStats::QORDXStats() = default;
QORDXStats::~QORDXStats() = default;

QORDXStats* QORDXStats::QORDXStatsCurrent() { return InstalledStats().load(); }

QORDXStats* QORDXStats::SetCurrent(QORDXStats* stats) { return InstalledStats().exchange(stats); }

HRESULT QORDXStats::Add(int id, double value) {
  // One NaN or infinity would spoil the sum for good, so such values are refused before the
  // counter is created.
  if (!IsFinite(value))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  QORDXStatsCounter& counter = _counters[id];
  ++counter.calls;
  counter.sum += value;
  counter.last = value;
  // Rescue figures are a subset: these values are already in calls and sum.
  if (_rattrap) {
    ++counter.rescueCalls;
    counter.rescueSum += value;
  }
  // Only the earliest values are kept once the list is full; calls, sum and last go on counting.
  if (counter.values.size() < kMaxKeptValues)
    counter.values.push_back(value);
  return S_OK;
}

void QORDXStats::StartTimer(int id) {
  Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(_mutex);
  RunningTimer& running = _timers[id];
  ++running.timer.starts;
  // Only the outermost start sets the time. Starts at 0 s and 1 s with ends at 3 s and 5 s give
  // one interval of 5 s, not two overlapping ones.
  if (running.timer.depth++ == 0)
    running.start = now;
}

void QORDXStats::EndTimer(int id) {
  // Read before locking, so waiting for the mutex is not added to the interval.
  Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(_mutex);
  RunningTimer& running = _timers[id];
  // An end without a start is only counted, which keeps depth from going below zero.
  if (running.timer.depth == 0) {
    ++running.timer.unmatchedEnds;
    return;
  }
  if (--running.timer.depth > 0)
    return;
  ++running.timer.intervals;
  running.timer.seconds += std::chrono::duration<double>(now - running.start).count();
}

void QORDXStats::StartMemoryUsed(int id) {
  // Measured before locking, so other threads are not held up by the file read.
  long long resident = ResidentMemoryBytes();
  std::lock_guard<std::mutex> lock(_mutex);
  QORDXStatsMemory& memory = _memory[id];
  ++memory.starts;
  if (memory.depth++ == 0)
    memory.startBytes = resident;
}

void QORDXStats::EndMemoryUsed(int id) {
  long long resident = ResidentMemoryBytes();
  std::lock_guard<std::mutex> lock(_mutex);
  QORDXStatsMemory& memory = _memory[id];
  if (memory.depth == 0) {
    ++memory.unmatchedEnds;
    return;
  }
  // Inner ends only reduce the depth; the difference is taken at the outermost end.
  if (--memory.depth > 0)
    return;
  ++memory.measures;
  // An unreadable measure at either end gives no difference rather than a wrong one.
  long long delta = resident >= 0 && memory.startBytes >= 0 ? resident - memory.startBytes : 0;
  memory.lastDeltaBytes = delta;
  memory.totalDeltaBytes += delta;
  // The first measure sets the maximum even when negative; otherwise the initial value could hide
  // that memory only ever shrank.
  if (memory.measures == 1 || delta > memory.maxDeltaBytes)
    memory.maxDeltaBytes = delta;
}

void QORDXStats::SetRattrapMode() {
  std::lock_guard<std::mutex> lock(_mutex);
  // Setting the mode again while it is on is not counted, so the count gives entries into the
  // mode.
  if (_rattrap)
    return;
  _rattrap = true;
  ++_rattrapCount;
}

void QORDXStats::UnsetRattrapMode() {
  std::lock_guard<std::mutex> lock(_mutex);
  _rattrap = false;
}

bool QORDXStats::IsRattrapMode() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rattrap;
}

long long QORDXStats::GetRattrapCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rattrapCount;
}

HRESULT QORDXStats::UpdateGeometricProperties(double volume, double area, double length,
                                              const double centroid[3], const double point[3]) {
  // Only NaN is refused here; infinities pass, unlike in Add.
  if (std::isnan(volume) || std::isnan(area) || std::isnan(length))
    return E_INVALIDARG;
  for (int i = 0; i < 3; ++i)
    if ((centroid && std::isnan(centroid[i])) || (point && std::isnan(point[i])))
      return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  ++_geometry.updates;
  _geometry.volume += volume;
  _geometry.area += area;
  _geometry.length += length;
  // Volume, area and length add up over the calls, but centroid and point hold just the latest
  // ones, with zeros for a null pointer.
  for (int i = 0; i < 3; ++i) {
    _geometry.centroid[i] = centroid ? centroid[i] : 0.0;
    _geometry.point[i] = point ? point[i] : 0.0;
  }
  return S_OK;
}

HRESULT QORDXStats::GetCounter(int id, QORDXStatsCounter& counter) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _counters.find(id);
  // An unknown id leaves the caller's counter as it was.
  if (found == _counters.end())
    return S_FALSE;
  counter = found->second;
  return S_OK;
}

HRESULT QORDXStats::GetTimer(int id, QORDXStatsTimer& timer) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _timers.find(id);
  if (found == _timers.end())
    return S_FALSE;
  // The seconds copied here cover finished intervals only; GetElapsedSeconds includes one still
  // running.
  timer = found->second.timer;
  return S_OK;
}

HRESULT QORDXStats::GetMemory(int id, QORDXStatsMemory& memory) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _memory.find(id);
  if (found == _memory.end())
    return S_FALSE;
  memory = found->second;
  return S_OK;
}

QORDXStatsGeometry QORDXStats::GetGeometry() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _geometry;
}

double QORDXStats::GetElapsedSeconds(int id) const {
  Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _timers.find(id);
  if (found == _timers.end())
    return 0.0;
  const RunningTimer& running = found->second;
  double seconds = running.timer.seconds;
  // With 5 s finished and a start 2 s ago, the result is 7 s; the timer itself is not changed.
  if (running.timer.depth > 0)
    seconds += std::chrono::duration<double>(now - running.start).count();
  return seconds;
}

// The mode itself stays on if it was on, though its count returns to 0. Timers and memory measures
// still open are forgotten, so their later ends count as unmatched.
void QORDXStats::Clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _counters.clear();
  _timers.clear();
  _memory.clear();
  _geometry = QORDXStatsGeometry();
  _rattrapCount = 0;
}

void QORDXStats::Print(std::FILE* file) const {
  if (!file)
    return;
  // Held while writing, so the printed figures belong together but recording threads wait for the
  // output.
  std::lock_guard<std::mutex> lock(_mutex);
  for (const auto& [id, counter] : _counters)
    std::fprintf(file, "Counter %d: %lld calls, sum %g (rescue: %lld calls, sum %g)\n", id,
                 counter.calls, counter.sum, counter.rescueCalls, counter.rescueSum);
  for (const auto& [id, running] : _timers)
    std::fprintf(file, "Timer %d: %lld intervals, %.6f s%s\n", id, running.timer.intervals,
                 running.timer.seconds, running.timer.depth > 0 ? " (running)" : "");
  for (const auto& [id, memory] : _memory)
    std::fprintf(file, "Memory %d: %lld measures, last %lld bytes, total %lld bytes\n", id,
                 memory.measures, memory.lastDeltaBytes, memory.totalDeltaBytes);
  std::fprintf(file, "Geometry: volume %g, area %g, length %g\n", _geometry.volume, _geometry.area,
               _geometry.length);
}

long long QORDXStats::ResidentMemoryBytes() {
  long pageSize = sysconf(_SC_PAGESIZE);
  std::ifstream statm("/proc/self/statm");
  long long totalPages = 0;
  long long residentPages = 0;
  // statm counts in pages, with the resident ones in second place: 250 pages of 4096 bytes give
  // 1024000.
  if (pageSize > 0 && statm >> totalPages >> residentPages && residentPages >= 0)
    return residentPages * static_cast<long long>(pageSize);
  // Without procfs the allocator's own view is the next best measure of what the process holds.
  struct mallinfo2 info = mallinfo2();
  // Adds the blocks in use on the heap and those the allocator mapped separately, since neither
  // figure includes the other.
  return static_cast<long long>(info.uordblks + info.hblkhd);
}
