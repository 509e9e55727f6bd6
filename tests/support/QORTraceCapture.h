// Test helper: records every trace line written while it lives.
#pragma once

#include "QORTrace.h"

#include <string>
#include <vector>

struct QORTraceLine {
  std::string trace;
  int level;
  std::string text;
};

class QORTraceCapture {
public:
  QORTraceCapture() {
    QORTrace::SetRecorder([this](const char* trace, int level, const char* text) {
      _lines.push_back({trace, level, text});
    });
  }
  ~QORTraceCapture() { QORTrace::SetRecorder(nullptr); }
  const std::vector<QORTraceLine>& Lines() const { return _lines; }
  /// Whether a line of exactly text was written at level.
  bool Has(int level, const std::string& text) const {
    for (const QORTraceLine& line : _lines)
      if (line.level == level && line.text == text)
        return true;
    return false;
  }

private:
  std::vector<QORTraceLine> _lines;
};
