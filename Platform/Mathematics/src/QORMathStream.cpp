// Binary stream of mathematics values over an in-memory buffer.
#include "QORMathStream.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {
// Values are appended to the end of a byte buffer and read back from a separate read position, so
// reads must follow the order and types of the writes. Integers, doubles and string counts all
// pass through WriteUnsigned and ReadUnsigned, which fix the byte order whatever the machine. No
// type tags are stored, and the label arguments are ignored. A read that fails returns false and
// leaves both the position and the caller's value as they were.
constexpr int kLongBytes = 4;
constexpr int kDoubleBytes = 8;
constexpr int kCountBytes = 4;
constexpr int kBitsPerByte = 8;

static_assert(sizeof(double) == kDoubleBytes && std::numeric_limits<double>::is_iec559,
              "doubles are written as IEEE 754 binary64");
} // namespace

QORMathStream::QORMathStream(std::vector<unsigned char> buffer) : _buffer(std::move(buffer)) {}

// Most significant byte first: 258 in four bytes is 00 00 01 02.
void QORMathStream::WriteUnsigned(unsigned long long value, int byteCount) {
  for (int i = byteCount - 1; i >= 0; --i)
    _buffer.push_back(static_cast<unsigned char>((value >> (i * kBitsPerByte)) & 0xFFu));
}

bool QORMathStream::ReadUnsigned(unsigned long long& value, int byteCount) {
  // Comparing with the bytes left, rather than adding byteCount to the position, avoids an
  // overflow; the first test keeps the unsigned subtraction from wrapping.
  if (_readPosition > _buffer.size() ||
      _buffer.size() - _readPosition < static_cast<std::size_t>(byteCount))
    return false;
  unsigned long long result = 0;
  for (int i = 0; i < byteCount; ++i)
    result = (result << kBitsPerByte) | _buffer[_readPosition + static_cast<std::size_t>(i)];
  _readPosition += static_cast<std::size_t>(byteCount);
  value = result;
  return true;
}

bool QORMathStream::WriteLong(long value, const char*) {
  // long has 64 bits on some platforms but only 32 are stored, so a wider value is refused before
  // any byte is written.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return false;
  // The conversion to uint32_t is modular, which is the two's complement bit pattern.
  WriteUnsigned(static_cast<std::uint32_t>(value), kLongBytes);
  return true;
}

bool QORMathStream::ReadLong(long& value, const char*) {
  unsigned long long bits = 0;
  if (!ReadUnsigned(bits, kLongBytes))
    return false;
  std::int32_t signedValue = 0;
  // The sign returns through the bit pattern: FF FF FF FF is read as 4294967295 and becomes -1.
  std::uint32_t narrow = static_cast<std::uint32_t>(bits);
  // memcpy reinterprets the bits without relying on implementation-defined narrowing.
  std::memcpy(&signedValue, &narrow, sizeof signedValue);
  value = signedValue;
  return true;
}

void QORMathStream::WriteDouble(double value, const char*) {
  std::uint64_t bits = 0;
  // Copying the bits keeps every value exact, including -0.0, infinities and NaN payloads.
  std::memcpy(&bits, &value, sizeof bits);
  WriteUnsigned(bits, kDoubleBytes);
}

bool QORMathStream::ReadDouble(double& value, const char*) {
  unsigned long long bits = 0;
  if (!ReadUnsigned(bits, kDoubleBytes))
    return false;
  std::uint64_t wide = bits;
  std::memcpy(&value, &wide, sizeof value);
  return true;
}

// A null text is written as a zero count with no bytes, so it reads back as an empty string.
void QORMathStream::WriteString(const char* text, const char* label) {
  WriteString(std::string(text ? text : ""), label);
}

bool QORMathStream::WriteString(const std::string& text, const char*) {
  // The count field has four bytes; a longer text would have its count cut and put later reads out
  // of step.
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    return false;
  WriteUnsigned(text.size(), kCountBytes);
  _buffer.insert(_buffer.end(), text.begin(), text.end());
  return true;
}

bool QORMathStream::ReadString(std::vector<unsigned char>& bytes, const char*) {
  std::size_t start = _readPosition;
  unsigned long long count = 0;
  if (!ReadUnsigned(count, kCountBytes))
    return false;
  // The count was read successfully, so the position is within the buffer and this subtraction
  // cannot wrap. Testing before the iterators are formed keeps them in range.
  if (count > _buffer.size() - _readPosition) {
    _readPosition = start;
    return false;
  }
  auto first = _buffer.begin() + static_cast<std::ptrdiff_t>(_readPosition);
  // Replaces the previous content; the length comes from the count, so zero bytes inside the data
  // are kept.
  bytes.assign(first, first + static_cast<std::ptrdiff_t>(count));
  _readPosition += static_cast<std::size_t>(count);
  return true;
}

bool QORMathStream::ReadString(std::string& text, const char*) {
  std::size_t start = _readPosition;
  unsigned long long count = 0;
  if (!ReadUnsigned(count, kCountBytes))
    return false;
  if (count > _buffer.size() - _readPosition) {
    // A truncated or corrupt count: restore the position so that the read changes nothing.
    _readPosition = start;
    return false;
  }
  auto first = _buffer.begin() + static_cast<std::ptrdiff_t>(_readPosition);
  text.assign(first, first + static_cast<std::ptrdiff_t>(count));
  _readPosition += static_cast<std::size_t>(count);
  return true;
}
