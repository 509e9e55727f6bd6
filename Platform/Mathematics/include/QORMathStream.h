// Binary stream of mathematics values over an in-memory buffer: the portable form of saved data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// Writes values at the end of a byte buffer and reads them back from a read position, in a
/// fixed byte order so that saved data is the same on every machine: longs as 32-bit two's
/// complement big-endian, doubles as 64-bit IEEE 754 big-endian (NaN and infinities kept bit for
/// bit), strings as a 32-bit big-endian byte count followed by the bytes. Every read either
/// succeeds whole or changes nothing: on failure the value and the read position are unchanged.
/// The label of every operation names the value for readers of the calling code; the binary
/// format carries no labels and the stream ignores them.
class QORMathStream {
public:
  /// An empty stream, for writing.
  QORMathStream() = default;
  /// A stream over a copy of buffer, read position at its start.
  explicit QORMathStream(std::vector<unsigned char> buffer);

  /// Appends value as 32 bits. Returns false and writes nothing when value is outside the 32-bit
  /// range (long is 64 bits on some machines and 32 on others; the format is the same on both).
  bool WriteLong(long value, const char* label = "");
  /// Reads the next 32-bit value into value; false when fewer than 4 bytes remain.
  bool ReadLong(long& value, const char* label = "");
  /// Appends value as 64 bits.
  void WriteDouble(double value, const char* label = "");
  /// Reads the next 64-bit value into value; false when fewer than 8 bytes remain.
  bool ReadDouble(double& value, const char* label = "");
  /// Appends the bytes of text (a null pointer writes the empty string).
  void WriteString(const char* text, const char* label = "");
  /// Appends the bytes of text, embedded zero bytes included. Returns false and writes nothing
  /// when text is longer than the 32-bit count allows.
  bool WriteString(const std::string& text, const char* label = "");
  /// Reads the next string into text; false when the count or the bytes it announces are
  /// missing.
  bool ReadString(std::string& text, const char* label = "");
  /// The same as ReadString, into a byte vector (which a stream of its own can then take over
  /// without another copy).
  bool ReadString(std::vector<unsigned char>& bytes, const char* label = "");

  /// The bytes written so far (or given at construction); valid until the next write.
  const std::vector<unsigned char>& GetBuffer() const { return _buffer; }
  /// Offset of the next byte to read.
  std::size_t GetReadPosition() const { return _readPosition; }
  /// True when every byte has been read.
  bool IsEndOfData() const { return _readPosition >= _buffer.size(); }

private:
  void WriteUnsigned(unsigned long long value, int byteCount);
  bool ReadUnsigned(unsigned long long& value, int byteCount);

  std::vector<unsigned char> _buffer;
  std::size_t _readPosition = 0;
};
