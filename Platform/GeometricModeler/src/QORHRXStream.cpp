// Stream of the geometric modeler.
#include "QORHRXStream.h"

#include <algorithm>
#include <cstring>

// Builds modeler streams on QORMathStream, empty or from given bytes, and copies their content out
// again; the size given to this constructor has no effect.
QORHRXStream::QORHRXStream(std::size_t, int streamType) : _type(streamType) {}

// A null buffer or a zero size gives an empty stream.
QORHRXStream::QORHRXStream(const unsigned char* buffer, std::size_t size, int streamType)
    : QORMathStream(buffer && size ? std::vector<unsigned char>(buffer, buffer + size)
                                   : std::vector<unsigned char>()),
      _type(streamType) {}

QORHRXStream::QORHRXStream(std::vector<unsigned char> buffer, int streamType)
    : QORMathStream(std::move(buffer)), _type(streamType) {}

// Copies no more than fits and returns that count: 10 stored bytes into room for 4 gives 4.
std::size_t QORHRXStream::CopyTo(unsigned char* buffer, std::size_t size) const {
  if (!buffer)
    return 0;
  std::size_t count = std::min(size, GetLength());
  if (count)
    std::memcpy(buffer, GetBuffer().data(), count);
  return count;
}
