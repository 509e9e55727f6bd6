// Memory watch of the exchange framework: whether an import may go on allocating.
#pragma once

#include "QORSystemTypes.h"

#include <atomic>

/// Answers from what the process can really still get: the smallest of
///  - MemAvailable of /proc/meminfo (memory the system can give without swapping);
///  - the headroom under RLIMIT_AS (limit minus the process's virtual size) and under
///    RLIMIT_DATA (limit minus its data size), when these limits are set;
///  - the headroom of the memory cgroups of the process and of their parents (limit minus usage,
///    cgroup v2 memory.max / memory.current or v1 memory.limit_in_bytes / memory.usage_in_bytes),
///    when a limit is set.
/// A source that cannot be read does not count; when none can be read the memory is taken as
/// unlimited.
///
/// The watch is the host's: it installs one with SetDXMemoryManagement, and callers skip the
/// checks while GetDXMemoryManagement gives null.
class QORDXMemoryManagement {
public:
  /// Available memory at or below which MemoryWarningOccured answers 1 (32 MiB).
  static constexpr long long kDefaultLowWaterBytes = 32LL << 20;
  /// The answer of GetAvailableMemory when nothing limits the process.
  static constexpr long long kUnlimited = -1;

  QORDXMemoryManagement();
  virtual ~QORDXMemoryManagement();
  QORDXMemoryManagement(const QORDXMemoryManagement&) = delete;
  QORDXMemoryManagement& operator=(const QORDXMemoryManagement&) = delete;

  /// The installed memory watch, or null.
  static QORDXMemoryManagement* GetDXMemoryManagement();
  /// Installs watch (null removes it); returns the one replaced. The watch stays its owner's.
  static QORDXMemoryManagement* SetDXMemoryManagement(QORDXMemoryManagement* watch);

  /// 1 after a memory warning (RaiseMemoryWarning, or available memory at or below the low-water
  /// mark when asked), else 0. A warning raised stays until ResetMemoryWarning.
  virtual int MemoryWarningOccured();
  /// 1 when count blocks of size bytes can still be had, 0 when not: the request must fit in
  /// the available memory. A negative count or size, or a product that overflows, refuses (0); a
  /// zero-byte request is always possible.
  virtual int AllocationPossible(long long count, long long size);

  /// Records a memory warning (an allocation the host saw fail, for instance).
  void RaiseMemoryWarning() { _warning.store(true); }
  void ResetMemoryWarning() { _warning.store(false); }
  /// Available memory at or below which a warning is taken; 0 or less disables the check.
  void SetLowWaterMark(long long bytes) { _lowWater.store(bytes); }
  long long GetLowWaterMark() const { return _lowWater.load(); }

  /// Bytes the process can still get (see the class comment), or kUnlimited.
  static long long GetAvailableMemory();

private:
  std::atomic<bool> _warning{false};
  std::atomic<long long> _lowWater{kDefaultLowWaterBytes};
};
