// Tests of the binary stream: the portable byte layout, round trips and failed reads.
#include "QORMathStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// Comparing bits is stricter than comparing values: it tells -0.0 from 0.0, and it lets a NaN
// match itself, which == does not. Copying through memcpy avoids reading a double through a
// pointer of another type.
std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
} // namespace

TEST(QORMathStream, Layout_BigEndianWhateverTheMachine) {
  QORMathStream stream;
  EXPECT_TRUE(stream.WriteLong(1));
  EXPECT_TRUE(stream.WriteLong(-2, "offset"));
  stream.WriteDouble(1.0);
  stream.WriteString("ab");
  // The 22 bytes are 1 in four bytes, -2 in two's complement as FF FF FF FE, 1.0 as the IEEE
  // double 3F F0 followed by six zeros, then the string as a four-byte count of 2 and its
  // characters, with no terminating zero.
  EXPECT_EQ(stream.GetBuffer(), (Bytes{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0xF0, 0,
                                       0, 0, 0, 0, 0,    0,    0,    0,    2,    'a',  'b'}));
}

TEST(QORMathStream, Labels_DoNotChangeTheBytes) {
  QORMathStream labelled;
  labelled.WriteLong(7, "count");
  labelled.WriteDouble(2.5, "radius");
  labelled.WriteString("name", "label");
  QORMathStream plain;
  plain.WriteLong(7);
  plain.WriteDouble(2.5);
  plain.WriteString("name");
  // Labels are for the caller's use and leave no trace in the data, so a reader cannot rely on
  // them to find a value.
  EXPECT_EQ(labelled.GetBuffer(), plain.GetBuffer());
}

TEST(QORMathStream, RoundTrip_ExtremeValuesBitForBit) {
  // The limits are those of 32 bits, not of long, because a long is stored in four bytes on every
  // platform.
  const long longs[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                        std::numeric_limits<std::int32_t>::min()};
  const double doubles[] = {0.0,
                            -0.0,
                            3.141592653589793,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  // The explicit length 11 keeps the zero byte inside the string; building it from the literal
  // alone would stop after "zero". It shows that reading relies on the stored count and not on a
  // terminator.
  const std::string strings[] = {"", "plain", std::string("zero\0inside", 11)};
  QORMathStream out;
  for (long value : longs)
    ASSERT_TRUE(out.WriteLong(value));
  for (double value : doubles)
    out.WriteDouble(value);
  for (const std::string& value : strings)
    ASSERT_TRUE(out.WriteString(value));

  // The bytes hold no type marks, so values must be read back in the order they were written:
  // longs, doubles, then strings.
  QORMathStream in(out.GetBuffer());
  for (long expected : longs) {
    // The starting value differs from the expected ones, so a read that reports success without
    // storing anything is caught.
    long value = 12345;
    ASSERT_TRUE(in.ReadLong(value));
    EXPECT_EQ(value, expected);
  }
  for (double expected : doubles) {
    double value = 0;
    ASSERT_TRUE(in.ReadDouble(value));
    EXPECT_EQ(Bits(value), Bits(expected));
  }
  for (const std::string& expected : strings) {
    std::string value = "x";
    ASSERT_TRUE(in.ReadString(value));
    EXPECT_EQ(value, expected);
  }
  EXPECT_TRUE(in.IsEndOfData());
  // The position counts bytes: 5 * 4 for the longs, 7 * 8 for the doubles and 4 + 9 + 15 for the
  // strings, 104 in total.
  EXPECT_EQ(in.GetReadPosition(), out.GetBuffer().size());
}

TEST(QORMathStream, WriteLong_RefusesValuesOutsideThirtyTwoBits) {
  // Where long has 32 bits, the sums below would overflow before reaching WriteLong, so the test
  // is skipped.
  if (sizeof(long) <= sizeof(std::int32_t))
    GTEST_SKIP() << "every long fits in 32 bits here";
  QORMathStream stream;
  EXPECT_FALSE(stream.WriteLong(static_cast<long>(std::numeric_limits<std::int32_t>::max()) + 1));
  EXPECT_FALSE(stream.WriteLong(static_cast<long>(std::numeric_limits<std::int32_t>::min()) - 1));
  // A refused value must not leave part of itself in the buffer, or later reads would be shifted.
  EXPECT_TRUE(stream.GetBuffer().empty());
}

TEST(QORMathStream, WriteString_NullIsTheEmptyString) {
  QORMathStream stream;
  stream.WriteString(static_cast<const char*>(nullptr));
  // A null pointer writes just the count 0, so a reader cannot tell it from an empty string.
  EXPECT_EQ(stream.GetBuffer(), (Bytes{0, 0, 0, 0}));
  QORMathStream in(stream.GetBuffer());
  std::string text = "x";
  EXPECT_TRUE(in.ReadString(text));
  EXPECT_EQ(text, "");
}

// The name becomes the suffix of the generated test's name, so it must be unique among the cases
// and hold only characters that GoogleTest accepts there.
struct TruncatedCase {
  const char* name;
  Bytes bytes;
};

class QORMathStreamTruncated : public ::testing::TestWithParam<TruncatedCase> {};

TEST_P(QORMathStreamTruncated, Reads_FailWithoutChangingValueOrPosition) {
  QORMathStream in(GetParam().bytes);
  long longValue = 11;
  double doubleValue = 22;
  std::string text = "unchanged";
  // Every kind of read fails on these bytes, and a failed read consumes nothing, so the next
  // kind sees the same bytes.
  EXPECT_FALSE(in.ReadDouble(doubleValue));
  // In the case with count 5 and two characters, the count itself can be read. The position must
  // still go back to before the count when the characters turn out to be missing.
  EXPECT_FALSE(in.ReadString(text));
  // Four bytes are enough for a long, so the two longer cases would read one successfully and move
  // the position.
  if (GetParam().bytes.size() < 4) {
    EXPECT_FALSE(in.ReadLong(longValue));
  }
  EXPECT_EQ(longValue, 11);
  EXPECT_EQ(doubleValue, 22.0);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(in.GetReadPosition(), 0u);
}

// The cases have 0, 3, 6 and 5 bytes, fewer than the 8 a double needs, so ReadDouble fails for
// each. The huge count must be refused by comparing it with the single byte that is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, QORMathStreamTruncated,
    ::testing::Values(TruncatedCase{"Empty", {}}, TruncatedCase{"ThreeBytes", {0, 0, 1}},
                      TruncatedCase{"StringShortOfItsCount", {0, 0, 0, 5, 'a', 'b'}},
                      TruncatedCase{"CorruptHugeCount", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}}),
    [](const ::testing::TestParamInfo<TruncatedCase>& info) { return info.param.name; });

TEST(QORMathStream, ReadLong_AtEndAfterTheLastValue) {
  QORMathStream out;
  out.WriteLong(-5);
  QORMathStream in(out.GetBuffer());
  long value = 0;
  EXPECT_FALSE(in.IsEndOfData());
  EXPECT_TRUE(in.ReadLong(value));
  EXPECT_EQ(value, -5);
  EXPECT_TRUE(in.IsEndOfData());
  // Reading past the end fails and keeps the last value, so a caller must check the result and not
  // the value.
  EXPECT_FALSE(in.ReadLong(value));
  EXPECT_EQ(value, -5);
}
