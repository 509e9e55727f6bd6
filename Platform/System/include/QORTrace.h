// Developer trace of the system library: named, levelled lines written to an output.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

/// Receives every line written to a trace, whatever the trace prints. Tests install one to read
/// what was traced.
using QORTraceRecorder = std::function<void(const char* traceName, int level, const char* text)>;

/// A trace prints the lines whose level is at most its print level. The print level is read once,
/// at construction, from the environment variable named after the trace (an integer; not defined:
/// nothing is printed). The output "STDERR" is the standard error stream; any other output name is
/// a file opened for appending. Lines longer than the buffer size are cut.
class QORTrace {
public:
  QORTrace(const char* name, const char* title, int mode, const char* output, int bufferSize);
  ~QORTrace();
  QORTrace(const QORTrace&) = delete;
  QORTrace& operator=(const QORTrace&) = delete;

  /// Writes text as one line at level; a null text writes nothing.
  void TraPut(int level, const char* text);
  /// Formats with printf rules into the trace buffer, then writes as TraPut.
  void TraPrint(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  /// Whether a line at level would go anywhere (printed, or handed to the recorder): callers may
  /// skip composing lines that would not.
  bool IsHeard(int level) const;

  const std::string& GetName() const { return _name; }
  const std::string& GetTitle() const { return _title; }
  int GetMode() const { return _mode; }
  const std::string& GetOutput() const { return _output; }
  int GetBufferSize() const { return _bufferSize; }
  /// Lines at or below this level are printed; -1 prints nothing.
  int GetPrintLevel() const { return _printLevel; }
  void SetPrintLevel(int level) { _printLevel = level; }

  /// Installs the process-wide recorder (an empty function removes it).
  static void SetRecorder(QORTraceRecorder recorder);

private:
  void Write(int level, const char* text);

  std::string _name;
  std::string _title;
  int _mode;
  std::string _output;
  int _bufferSize;
  int _printLevel = -1;
  bool _titleWritten = false;
};
