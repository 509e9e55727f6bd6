#pragma once

#include "QORDXStats.h"

/// Puts the statistics object in rescue mode while a scope runs, so that what recovery makes is
/// counted as rescued.
class QORPartScopedRescueMode {
public:
  QORPartScopedRescueMode() : _stats(QORDXStats::QORDXStatsCurrent()) {
    if (_stats)
      _stats->SetRattrapMode();
  }
  ~QORPartScopedRescueMode() {
    if (_stats)
      _stats->UnsetRattrapMode();
  }
  QORPartScopedRescueMode(const QORPartScopedRescueMode&) = delete;
  QORPartScopedRescueMode& operator=(const QORPartScopedRescueMode&) = delete;

private:
  QORDXStats* _stats;
};
