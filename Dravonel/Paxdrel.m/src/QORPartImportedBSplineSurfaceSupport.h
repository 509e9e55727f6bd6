// Private helpers shared by the two sources of the B-spline surface importer.
#pragma once

#include "QORDXStats.h"
#include "QORExchangeErr.h"
#include "QORPartNames.h"

namespace QORPartImportedBSplineSurfaceSupport {

constexpr const char* kClassName = "QORPartImportedBSplineSurface";
constexpr const char* kSourceFile = "QORPartImportedBSplineSurface";

/// Sends key about property when the sink's level reaches gate (a gate below 0: whenever there is
/// a sink), with severity level.
inline void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int gate,
                 int level) {
  if (sink && (gate < 0 || sink->GetCurLevel() >= gate))
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level);
}

/// The same with one parameter (an integer or a double).
template <class Value>
void SendValue(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int gate, int level,
               Value value) {
  if (sink && (gate < 0 || sink->GetCurLevel() >= gate))
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level, value);
}

/// Sends a numbered text at level 4 when the sink's level reaches gate.
inline void SendText(QORExchangeErr* sink, const char* text, int gate) {
  if (sink && sink->GetCurLevel() >= gate)
    sink->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

inline void AddStat(int id, double value) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, value);
}

/// A statistics timer (and, when memory is set, a memory measure) running for its scope.
class ScopedStats {
public:
  explicit ScopedStats(int timer, int memory = -1) : _timer(timer), _memory(memory) {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent()) {
      stats->StartTimer(_timer);
      if (_memory >= 0)
        stats->StartMemoryUsed(_memory);
    }
  }
  ~ScopedStats() {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent()) {
      stats->EndTimer(_timer);
      if (_memory >= 0)
        stats->EndMemoryUsed(_memory);
    }
  }
  ScopedStats(const ScopedStats&) = delete;
  ScopedStats& operator=(const ScopedStats&) = delete;

private:
  int _timer;
  int _memory;
};

} // namespace QORPartImportedBSplineSurfaceSupport
