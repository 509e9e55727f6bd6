// Developer trace of the system library.
#include "QORTrace.h"

#include "QOREnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Sends trace lines to two independent places: the process-wide recorder, if installed, and the
// trace's output, if the level passes the print level. TraPut and TraPrint both end in Write,
// which applies these rules; TraPrint asks IsHeard first, so lines nobody would get are not
// formatted.
constexpr int kMinimumBufferSize = 16;

QORTraceRecorder& Recorder() {
  static QORTraceRecorder recorder;
  return recorder;
}
} // namespace

QORTrace::QORTrace(const char* name, const char* title, int mode, const char* output,
                   int bufferSize)
    : _name(name ? name : ""), _title(title ? title : ""), _mode(mode),
      _output(output ? output : "STDERR"),
      _bufferSize(bufferSize < kMinimumBufferSize ? kMinimumBufferSize : bufferSize) {
  // atoi gives 0 for text that is not a number, so such a value still prints lines of level 0 and
  // below.
  if (const char* level = QORGetEnv(_name.c_str()))
    _printLevel = std::atoi(level);
}

QORTrace::~QORTrace() = default;

void QORTrace::SetRecorder(QORTraceRecorder recorder) { Recorder() = std::move(recorder); }

void QORTrace::TraPut(int level, const char* text) {
  if (!text)
    return;
  Write(level, text);
}

void QORTrace::TraPrint(int level, const char* format, ...) {
  if (!format || !IsHeard(level))
    return;
  std::vector<char> buffer(static_cast<std::size_t>(_bufferSize));
  va_list args;
  va_start(args, format);
  // Cuts to the buffer size less one for the terminator: a size of 16 keeps 15 characters.
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  Write(level, buffer.data());
}

bool QORTrace::IsHeard(int level) const {
  return static_cast<bool>(Recorder()) || (_printLevel >= 0 && level <= _printLevel);
}

void QORTrace::Write(int level, const char* text) {
  // The recorder comes before the level test and gets the text as passed, without title or added
  // newline.
  if (Recorder())
    Recorder()(_name.c_str(), level, text);
  // A negative print level prints nothing, whatever the level of the line.
  if (_printLevel < 0 || level > _printLevel)
    return;
  bool toStderr = _output == "STDERR";
  std::FILE* out = toStderr ? stderr : std::fopen(_output.c_str(), "a");
  if (!out)
    return;
  // Reached only with an open output, so a failed open leaves the title due for the next printed
  // line.
  if (!_titleWritten) {
    std::fprintf(out, "%s\n", _title.c_str());
    _titleWritten = true;
  }
  std::fputs(text, out);
  // Texts that already end their line keep it; the others get one.
  std::size_t length = std::char_traits<char>::length(text);
  if (length == 0 || text[length - 1] != '\n')
    std::fputc('\n', out);
  if (!toStderr)
    std::fclose(out);
}
