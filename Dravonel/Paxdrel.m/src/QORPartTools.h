// Small helpers the module's sources share: colour channel rounding, leading-integer parsing of
// setting texts, and the numbered detail texts of the message sink.
#pragma once

#include "QORExchangeErr.h"
#include "QORPartNames.h"
#include "QORUnicodeString.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace QORPartTools {

/// Colour channels are integers on this scale (opacity too).
constexpr double kChannelScale = 255.0;

/// value x scale rounded half up (floor(x + 0.5): 0.998 x 255 = 254.49 gives 254) into
/// [0, scale]. False (channel untouched) for NaN. Values outside [0, 1] are held at the ends of
/// the scale: a channel outside [0, 255] would corrupt the PLYX record it is written into.
inline bool ScaledChannel(double value, double scale, int& channel) {
  if (std::isnan(value))
    return false;
  double scaled = std::floor(value * scale + 0.5);
  if (scaled < 0.0)
    scaled = 0.0;
  if (scaled > scale)
    scaled = scale;
  channel = static_cast<int>(scaled);
  return true;
}

/// A channel in [0, 1] on the 0-255 scale, as ScaledChannel.
inline bool ChannelFromUnit(double value, int& channel) {
  return ScaledChannel(value, kChannelScale, channel);
}

/// The integer that text begins with, after optional blanks and sign; 0 when it begins with none
/// or text is null. Out-of-range numbers are held at INT_MIN and INT_MAX, where a plain atoi
/// would be undefined.
inline int LeadingInteger(const char* text) {
  if (!text)
    return 0;
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

/// True when text is not null and its first character is a digit.
inline bool StartsWithDigit(const char* text) {
  return text && std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

/// True when the message sink of the moment takes numbered detail texts.
inline bool DetailTextsOn() {
  const QORExchangeErr* sink = GetExchangeErr();
  return sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts;
}

/// Sends text to the message sink of the moment as a numbered detail text, when it takes them.
inline void SendDetail(const QORUnicodeString& text) {
  if (!DetailTextsOn())
    return;
  GetExchangeErr()->PutUnicodeMessage(text, QORPartMessageLevel::kTexts,
                                      QORExchangeErr::kDetailTextKind);
}

} // namespace QORPartTools
