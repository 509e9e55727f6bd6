// The module's developer trace.
#include "QORPartTrace.h"

#include "QORObjectAllocator.h"
#include "QORTrace.h"

#include <cstdarg>
#include <cstdio>
#include <new>

namespace {
constexpr int kTraceMode = 0;
constexpr int kTraceBufferSize = 1024;

QORTrace* gPartTrace = nullptr;
} // namespace

QORTrace* GetPartTrace() {
  if (gPartTrace)
    return gPartTrace;
  // The object modeler's allocator, so that a refused allocation is the null road callers expect.
  void* memory = QORObjectAllocator::Allocate(sizeof(QORTrace));
  if (!memory)
    return nullptr;
  gPartTrace = new (memory)
      QORTrace("PartTrace", "*** PartTrace ***", kTraceMode, "STDERR", kTraceBufferSize);
  return gPartTrace;
}

void DeletePartTrace() {
  if (!gPartTrace)
    return;
  gPartTrace->~QORTrace();
  QORObjectAllocator::Free(gPartTrace);
  gPartTrace = nullptr;
}

void PartTracePut(int level, const char* text) {
  if (QORTrace* trace = GetPartTrace())
    trace->TraPut(level, text);
}

void PartTracePrint(int level, const char* format, ...) {
  QORTrace* trace = GetPartTrace();
  // Lines nobody hears are not composed: formatting them was a measurable share of an import.
  if (!trace || !format || !trace->IsHeard(level))
    return;
  char buffer[kTraceBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  trace->TraPut(level, buffer);
}
