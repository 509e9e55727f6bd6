// Statistics of the exchange framework: counters, timers and memory measures under integer
// identifiers, the rescue mode, and the geometric totals of an import.
#pragma once

#include "QORSystemTypes.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

/// What one counter has received.
struct QORDXStatsCounter {
  long long calls = 0;
  double sum = 0.0;
  double last = 0.0;
  /// Calls and sum made while the rescue mode was on (included in calls and sum too).
  long long rescueCalls = 0;
  double rescueSum = 0.0;
  /// The values in the order they came, the first kMaxKeptValues of them (identifiers of failed
  /// elements are read back from here).
  std::vector<double> values;
};

/// One timer. Starting a running timer nests (depth grows) and the time runs from the outermost
/// start to the matching end; an end without a start is counted and changes nothing else.
struct QORDXStatsTimer {
  long long starts = 0;
  /// Completed outermost intervals.
  long long intervals = 0;
  long long unmatchedEnds = 0;
  int depth = 0;
  /// Seconds of the completed intervals (monotonic clock).
  double seconds = 0.0;
};

/// One memory measure: the resident memory of the process at the outermost start and end, the
/// same nesting rules as timers.
struct QORDXStatsMemory {
  long long starts = 0;
  long long measures = 0;
  long long unmatchedEnds = 0;
  int depth = 0;
  /// Resident bytes at the last outermost start.
  long long startBytes = 0;
  /// End minus start of the last completed measure (negative when memory was given back).
  long long lastDeltaBytes = 0;
  long long totalDeltaBytes = 0;
  long long maxDeltaBytes = 0;
};

/// The geometric totals given by UpdateGeometricProperties.
struct QORDXStatsGeometry {
  long long updates = 0;
  double volume = 0.0;
  double area = 0.0;
  double length = 0.0;
  double centroid[3] = {0.0, 0.0, 0.0};
  double point[3] = {0.0, 0.0, 0.0};
};

/// The statistics object is the host's: it installs one with SetCurrent, and senders count only
/// while QORDXStatsCurrent gives one. Identifiers are any integers; the counters, timers and
/// measures are separate name spaces.
class QORDXStats {
public:
  static constexpr std::size_t kMaxKeptValues = 10000;

  QORDXStats();
  virtual ~QORDXStats();
  QORDXStats(const QORDXStats&) = delete;
  QORDXStats& operator=(const QORDXStats&) = delete;

  /// The installed statistics object, or null.
  static QORDXStats* QORDXStatsCurrent();
  /// Installs stats (null removes it); returns the one replaced. The object stays its owner's.
  static QORDXStats* SetCurrent(QORDXStats* stats);

  /// Adds value to counter id. A NaN or infinite value gives E_INVALIDARG and is not counted.
  HRESULT Add(int id, double value);
  void StartTimer(int id);
  void EndTimer(int id);
  void StartMemoryUsed(int id);
  void EndMemoryUsed(int id);
  /// Switches the rescue mode on and off; switching on when on (or off when off) changes nothing.
  void SetRattrapMode();
  void UnsetRattrapMode();
  bool IsRattrapMode() const;
  /// Number of times the rescue mode was switched on.
  long long GetRattrapCount() const;
  /// The geometric totals of the import: each call adds volume, area and length and keeps the
  /// centroid and point given (null arrays keep zeros). NaN values give E_INVALIDARG, nothing
  /// kept.
  HRESULT UpdateGeometricProperties(double volume, double area, double length,
                                    const double centroid[3], const double point[3]);

  /// S_OK and a copy of what was recorded under id, or S_FALSE (output untouched) when nothing.
  HRESULT GetCounter(int id, QORDXStatsCounter& counter) const;
  HRESULT GetTimer(int id, QORDXStatsTimer& timer) const;
  HRESULT GetMemory(int id, QORDXStatsMemory& memory) const;
  QORDXStatsGeometry GetGeometry() const;
  /// Seconds timer id has run so far, the running interval included (0 for an unknown timer).
  double GetElapsedSeconds(int id) const;
  /// Forgets everything recorded (a running timer or measure is dropped).
  void Clear();
  /// Writes the counters, timers and measures, one per line (null: nothing).
  void Print(std::FILE* file) const;

  /// Resident memory of the process in bytes, from /proc/self/statm, or from the allocator's
  /// statistics when that file cannot be read; -1 when neither answers.
  static long long ResidentMemoryBytes();

private:
  using Clock = std::chrono::steady_clock;
  struct RunningTimer {
    QORDXStatsTimer timer;
    Clock::time_point start;
  };

  mutable std::mutex _mutex;
  std::map<int, QORDXStatsCounter> _counters;
  std::map<int, RunningTimer> _timers;
  std::map<int, QORDXStatsMemory> _memory;
  QORDXStatsGeometry _geometry;
  bool _rattrap = false;
  long long _rattrapCount = 0;
};
