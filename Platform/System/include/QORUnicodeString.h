// Text value of the host: UTF-8 characters held by value, with the operations the module uses.
#pragma once

#include <string>

/// Where SearchSubString looks: forward from the start position (0 or 1), or backward from the end
/// for the last occurrence (2).
enum QORSearchMode { QORSearchForward = 0, QORSearchForwardAlt = 1, QORSearchBackward = 2 };

class QORUnicodeString {
public:
  QORUnicodeString() = default;
  /// Builds from a C text; a null pointer gives the empty string.
  QORUnicodeString(const char* text);
  QORUnicodeString(const std::string& text) : _text(text) {}

  /// Characters of the string (bytes of its UTF-8 form).
  int GetLengthInChar() const { return static_cast<int>(_text.size()); }
  bool IsNull() const { return _text.empty(); }
  /// Null-terminated view; valid until the string changes.
  const char* ConvertToChar() const { return _text.c_str(); }
  const char* CastToCharPtr() const { return _text.c_str(); }
  /// Copies at most size-1 characters into buffer and terminates it; size <= 0 writes nothing.
  void ConvertToChar(char* buffer, int size) const;
  const std::string& Std() const { return _text; }

  QORUnicodeString& Append(const QORUnicodeString& other);
  QORUnicodeString& operator+=(const QORUnicodeString& other) { return Append(other); }
  friend QORUnicodeString operator+(const QORUnicodeString& a, const QORUnicodeString& b);

  bool operator==(const QORUnicodeString& other) const { return _text == other._text; }
  bool operator!=(const QORUnicodeString& other) const { return _text != other._text; }
  bool operator<(const QORUnicodeString& other) const { return _text < other._text; }
  bool operator==(const char* other) const { return _text == (other ? other : ""); }
  bool operator!=(const char* other) const { return !(*this == other); }

  /// Position (from 0) of the first occurrence of sub at or after start, or of the last one with
  /// QORSearchBackward; -1 when absent or when start is out of range.
  int SearchSubString(const QORUnicodeString& sub, int start = 0,
                      QORSearchMode mode = QORSearchForward) const;
  /// Characters from start, at most length of them (length < 0: to the end); empty when start is
  /// out of range.
  QORUnicodeString SubString(int start, int length = -1) const;
  /// Keeps the first length characters (a larger length changes nothing).
  void Resize(int length);
  /// Position of the first decimal digit, or -1.
  int FindFirstDigit() const;
  /// Removes suffix from the end when the string ends with it; returns whether it did.
  bool RemoveSuffix(const QORUnicodeString& suffix);

  /// Replaces the text by the value formatted with a printf format ("%d", "%u", "%ld", "%g",
  /// "%f", "%.1f", ...). The result is cut at 255 characters; a null format gives the empty
  /// string.
  QORUnicodeString& BuildFromNum(int value, const char* format = "%d");
  QORUnicodeString& BuildFromNum(unsigned int value, const char* format = "%u");
  QORUnicodeString& BuildFromNum(long value, const char* format = "%ld");
  QORUnicodeString& BuildFromNum(double value, const char* format = "%g");

private:
  std::string _text;
};

/// The host's byte string; the same text operations as QORUnicodeString.
using QORString = QORUnicodeString;
