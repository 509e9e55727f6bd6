// Text value of the host.
#include "QORUnicodeString.h"

#include <cctype>
#include <cstdio>

namespace {
// Implements the text operations over a std::string, with positions and lengths counted in bytes,
// so a cut can fall inside a multi-byte UTF-8 character. Out-of-range positions give -1 or an
// empty string where the std::string calls could throw. The BuildFromNum overloads share one
// formatter and replace the whole text.
constexpr std::size_t kNumberTextSize = 256;

// The conversion in format must match T, since snprintf cannot check it: a double needs "%g" or
// "%f", a long "%ld".
template <class T>
std::string Format(const char* format, T value) {
  if (!format)
    return std::string();
  char buffer[kNumberTextSize];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
} // namespace

QORUnicodeString::QORUnicodeString(const char* text) : _text(text ? text : "") {}

void QORUnicodeString::ConvertToChar(char* buffer, int size) const {
  if (!buffer || size <= 0)
    return;
  // Passing the text through "%s" keeps percent signs in it literal; snprintf cuts to size - 1
  // characters and terminates.
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", _text.c_str());
}

QORUnicodeString& QORUnicodeString::Append(const QORUnicodeString& other) {
  _text += other._text;
  return *this;
}

QORUnicodeString operator+(const QORUnicodeString& a, const QORUnicodeString& b) {
  QORUnicodeString result(a);
  return result.Append(b);
}

int QORUnicodeString::SearchSubString(const QORUnicodeString& sub, int start,
                                      QORSearchMode mode) const {
  // A start equal to the length is accepted: an empty sub is found there, any other is absent.
  if (start < 0 || static_cast<std::size_t>(start) > _text.size())
    return -1;
  std::size_t found = mode == QORSearchBackward
                          ? _text.rfind(sub._text)
                          : _text.find(sub._text, static_cast<std::size_t>(start));
  if (found == std::string::npos)
    return -1;
  // rfind searches the whole text, so start is applied afterwards as a lower bound: in "abcabc",
  // "abc" is found at 3, which start 3 accepts and start 4 turns into -1.
  if (mode == QORSearchBackward && found < static_cast<std::size_t>(start))
    return -1;
  return static_cast<int>(found);
}

QORUnicodeString QORUnicodeString::SubString(int start, int length) const {
  if (start < 0 || static_cast<std::size_t>(start) >= _text.size())
    return QORUnicodeString();
  // substr stops at the end of the text by itself, so a length that is too large needs no check.
  std::size_t count = length < 0 ? std::string::npos : static_cast<std::size_t>(length);
  return QORUnicodeString(_text.substr(static_cast<std::size_t>(start), count));
}

void QORUnicodeString::Resize(int length) {
  if (length < 0)
    length = 0;
  // Without this test, std::string::resize would pad a shorter text with zero characters.
  if (static_cast<std::size_t>(length) < _text.size())
    _text.resize(static_cast<std::size_t>(length));
}

int QORUnicodeString::FindFirstDigit() const {
  // The cast matters because isdigit is undefined for negative values, which bytes of non-ASCII
  // characters can be where char is signed.
  for (std::size_t i = 0; i < _text.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(_text[i])))
      return static_cast<int>(i);
  return -1;
}

bool QORUnicodeString::RemoveSuffix(const QORUnicodeString& suffix) {
  const std::string& s = suffix._text;
  // The size test must come first, as the unsigned subtraction would wrap for a longer suffix. An
  // empty suffix matches and changes nothing.
  if (s.size() > _text.size() || _text.compare(_text.size() - s.size(), s.size(), s) != 0)
    return false;
  _text.resize(_text.size() - s.size());
  return true;
}

QORUnicodeString& QORUnicodeString::BuildFromNum(int value, const char* format) {
  _text = Format(format, value);
  return *this;
}
QORUnicodeString& QORUnicodeString::BuildFromNum(unsigned int value, const char* format) {
  _text = Format(format, value);
  return *this;
}
QORUnicodeString& QORUnicodeString::BuildFromNum(long value, const char* format) {
  _text = Format(format, value);
  return *this;
}
QORUnicodeString& QORUnicodeString::BuildFromNum(double value, const char* format) {
  _text = Format(format, value);
  return *this;
}
