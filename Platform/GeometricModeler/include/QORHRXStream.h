// Stream of the geometric modeler: saved objects and attributes in memory.
#pragma once

#include "QORMathStream.h"

#include <cstddef>
#include <vector>

/// Stream types of the modeler; 11 is the in-memory stream of objects.
constexpr int QORHRXStreamMemory = 11;

class QORHRXStream : public QORMathStream {
public:
  /// An empty stream for writing. The initial size is a capacity hint only.
  explicit QORHRXStream(std::size_t initialSize = 0, int streamType = QORHRXStreamMemory);
  /// A stream reading a copy of size bytes from buffer (null or 0: an empty stream).
  QORHRXStream(const unsigned char* buffer, std::size_t size, int streamType = QORHRXStreamMemory);
  explicit QORHRXStream(std::vector<unsigned char> buffer, int streamType = QORHRXStreamMemory);

  int GetStreamType() const { return _type; }
  /// Number of bytes in the stream.
  std::size_t GetLength() const { return GetBuffer().size(); }
  /// Copies at most size bytes of the stream into buffer; returns how many were copied.
  std::size_t CopyTo(unsigned char* buffer, std::size_t size) const;

private:
  int _type;
};
