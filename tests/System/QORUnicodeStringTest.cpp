// Tests of the host text value: search, cuts, suffixes, digits, number formatting, C conversion.
#include "QORUnicodeString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Checks QORUnicodeString through its public calls, comparing each result with a literal worked
// out by hand. The calls that look for something return a position or -1, while the calls that
// edit work in place, so a test that tries several inputs makes or resets its text before each
// one. Tables of cases carry a trace or message that names the failing row. The tests share no
// state and can run in any order.
TEST(QORUnicodeString, SearchSubString_ForwardBackwardAndStartRange) {
  const QORUnicodeString text("abcabc");
  struct Case {
    const char* sub;
    int start;
    QORSearchMode mode;
    int expected;
  };
  // "bc" stands at 1 and 4. A forward search returns the first match at or after the start, so
  // start 1 still gives 1 and start 2 gives 4; a backward search from 0 returns the last match, 4.
  const Case cases[] = {
      {"bc", 0, QORSearchForward, 1},     {"bc", 1, QORSearchForward, 1},
      {"bc", 2, QORSearchForward, 4},     {"bc", 5, QORSearchForward, -1},
      {"bc", 2, QORSearchForwardAlt, 4},  {"bc", 0, QORSearchBackward, 4},
      {"abc", 0, QORSearchBackward, 3},   {"xyz", 0, QORSearchForward, -1},
      {"xyz", 0, QORSearchBackward, -1},  {"abcabcabc", 0, QORSearchForward, -1},
      {"bc", -1, QORSearchForward, -1},   {"bc", 7, QORSearchForward, -1}, // out-of-range start
      {"bc", 100, QORSearchBackward, -1}, {"c", 6, QORSearchForward, -1},  // start at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sub << " from " << c.start << " mode " << c.mode);
    EXPECT_EQ(text.SearchSubString(c.sub, c.start, c.mode), c.expected);
  }
  // Start and mode are left to their defaults here; an empty text has no match.
  EXPECT_EQ(QORUnicodeString().SearchSubString("a"), -1);
}

TEST(QORUnicodeString, SubString_ClampsLengthAndRejectsBadStart) {
  const QORUnicodeString text("Pocket");
  struct Case {
    int start;
    int length;
    const char* expected;
  };
  // Length -1 means up to the end, and a length past the end is cut: from 4, ten characters give
  // "et". A start equal to the length, 6, already gives the empty text, and so does 99 even with
  // length -1.
  const Case cases[] = {
      {0, -1, "Pocket"}, {2, 2, "ck"}, {4, 10, "et"}, {3, 0, ""},
      {-1, 2, ""},       {6, 1, ""},   {99, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
    EXPECT_EQ(text.SubString(c.start, c.length), c.expected);
  }
}

TEST(QORUnicodeString, Resize_OnlyShortens) {
  struct Case {
    int length;
    const char* expected;
  };
  for (const Case& c :
       {Case{3, "Pad"}, Case{5, "Pad.1"}, Case{50, "Pad.1"}, Case{0, ""}, Case{-4, ""}}) {
    // Made anew for each row, because Resize changes the text itself: the cut to "Pad" would
    // otherwise reach the row that expects "Pad.1".
    QORUnicodeString text("Pad.1");
    text.Resize(c.length);
    EXPECT_EQ(text, c.expected) << c.length;
  }
}

// The part-name clean-up strips ".QORPart" first and ".VRAX" second; each call only removes a
// suffix that is really at the end.
TEST(QORUnicodeString, RemoveSuffix_PartThenVraxInOrder) {
  struct Case {
    const char* name;
    bool partRemoved;
    bool vraxRemoved;
    const char* expected;
  };
  // For "Body.QORPart.VRAX" the first call finds ".VRAX" at the end and returns false; the second
  // removes it and leaves "Body.QORPart", which is not tried again. "VRAX" stays because the
  // suffix includes the dot.
  const Case cases[] = {
      {"Body.QORPart", true, false, "Body"},
      {"Body.VRAX", false, true, "Body"},
      {"Body.VRAX.QORPart", true, true, "Body"},
      {"Body.QORPart.VRAX", false, true, "Body.QORPart"},
      {"Body.QORPartX", false, false, "Body.QORPartX"},
      {".QORPart", true, false, ""},
      {"VRAX", false, false, "VRAX"},
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORUnicodeString name(c.name);
    EXPECT_EQ(name.RemoveSuffix(".QORPart"), c.partRemoved);
    EXPECT_EQ(name.RemoveSuffix(".VRAX"), c.vraxRemoved);
    EXPECT_EQ(name, c.expected);
  }
  QORUnicodeString name("Body");
  // An empty suffix counts as found, so the answer is true although nothing is cut.
  EXPECT_TRUE(name.RemoveSuffix(""));
  EXPECT_EQ(name, "Body");
}

TEST(QORUnicodeString, FindFirstDigit_PositionOrMinusOne) {
  EXPECT_EQ(QORUnicodeString("Pad12").FindFirstDigit(), 3);
  EXPECT_EQ(QORUnicodeString("7x").FindFirstDigit(), 0);
  EXPECT_EQ(QORUnicodeString("Pad.").FindFirstDigit(), -1);
  EXPECT_EQ(QORUnicodeString().FindFirstDigit(), -1);
  // The literal is split because a hex escape takes in every hex digit that follows, so the 9
  // would become part of \xA9. Positions count bytes: the two bytes of the accented letter come
  // first, so the digit is at 2.
  EXPECT_EQ(QORUnicodeString("\xC3\xA9"
                             "9")
                .FindFirstDigit(),
            2); // UTF-8 bytes are not digits
}

TEST(QORUnicodeString, BuildFromNum_EachFormat) {
  // One text serves all the calls: each result replaces the former one, beginning with "old", and
  // is not added to it.
  QORUnicodeString text("old");
  EXPECT_EQ(text.BuildFromNum(-42, "%d"), "-42");
  EXPECT_EQ(text.BuildFromNum(42), "42");
  // Above the largest 32-bit int, 2147483647, so the value must stay unsigned all the way to the
  // format.
  EXPECT_EQ(text.BuildFromNum(4000000000u, "%u"), "4000000000");
  EXPECT_EQ(text.BuildFromNum(4000000000u), "4000000000");
  EXPECT_EQ(text.BuildFromNum(-1234567890123L, "%ld"), "-1234567890123");
  EXPECT_EQ(text.BuildFromNum(0.5, "%g"), "0.5");
  EXPECT_EQ(text.BuildFromNum(1e20), "1e+20");
  EXPECT_EQ(text.BuildFromNum(3.14159, "%.1f"), "3.1");
  // Rounding to one decimal gives zero, but printf formatting keeps the sign.
  EXPECT_EQ(text.BuildFromNum(-0.04, "%.1f"), "-0.0");
  EXPECT_EQ(text.BuildFromNum(7, "Pad.%d"), "Pad.7");
}

TEST(QORUnicodeString, BuildFromNum_LongResultCutAt255) {
  // The full result would be 300 letters and a digit, 301 characters; the cut at 255 drops the
  // digit too.
  const std::string format = std::string(300, 'x') + "%d";
  QORUnicodeString text;
  text.BuildFromNum(1, format.c_str());
  EXPECT_EQ(text.GetLengthInChar(), 255);
  EXPECT_EQ(text, std::string(255, 'x'));
}

// Regression: a null format went straight to snprintf, whose format must never be null (UBSan
// stops there; without it the text is whatever the buffer held).
TEST(QORUnicodeString, BuildFromNum_NullFormatGivesEmpty) {
  QORUnicodeString text("old");
  // int, unsigned, long and double arguments are each tried with a null format. The text is set
  // back to "old" in between, so an empty result can't be left over from the call before.
  EXPECT_EQ(text.BuildFromNum(1, nullptr), "");
  text = "old";
  EXPECT_EQ(text.BuildFromNum(1u, nullptr), "");
  text = "old";
  EXPECT_EQ(text.BuildFromNum(1L, nullptr), "");
  text = "old";
  EXPECT_EQ(text.BuildFromNum(1.0, nullptr), "");
}

TEST(QORUnicodeString, ConvertToChar_SmallBufferCutsAndTerminates) {
  const QORUnicodeString text("abcdef");
  char buffer[8];
  std::memset(buffer, 'Z', sizeof buffer);
  // The size counts the terminator: 4 leaves room for three characters. The 'Z' fill makes any
  // write beyond them visible.
  text.ConvertToChar(buffer, 4);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'Z'); // nothing written past the given size

  std::memset(buffer, 'Z', sizeof buffer);
  text.ConvertToChar(buffer, 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(buffer[1], 'Z');

  // With no room at all, not even a terminator is written.
  for (int size : {0, -3}) {
    std::memset(buffer, 'Z', sizeof buffer);
    text.ConvertToChar(buffer, size);
    EXPECT_EQ(buffer[0], 'Z') << size;
  }
  text.ConvertToChar(nullptr, 4); // no effect, no crash

  // Six characters and the terminator fit exactly, so nothing is cut.
  char exact[7];
  text.ConvertToChar(exact, sizeof exact);
  EXPECT_STREQ(exact, "abcdef");
  EXPECT_STREQ(text.ConvertToChar(), "abcdef");
}

TEST(QORUnicodeString, NullCText_IsTheEmptyString) {
  // A typed pointer, so the calls below go to the forms that take C text.
  const char* none = nullptr;
  QORUnicodeString text(none);
  EXPECT_TRUE(text.IsNull());
  EXPECT_EQ(text.GetLengthInChar(), 0);
  EXPECT_STREQ(text.ConvertToChar(), "");
  EXPECT_TRUE(text == none);
  EXPECT_FALSE(QORUnicodeString("a") == none);
  EXPECT_EQ(text + "abc", "abc");
}

TEST(QORUnicodeString, Append_ConcatenatesAndCompares) {
  QORUnicodeString text("Pad");
  text += ".";
  text.Append(QORUnicodeString("1"));
  EXPECT_EQ(text, "Pad.1");
  EXPECT_EQ(QORUnicodeString("a") + QORUnicodeString("b"), "ab");
  EXPECT_TRUE(QORUnicodeString("a") < QORUnicodeString("b"));
  EXPECT_NE(text, "Pad");
}
