// Tests of the shared constants: values a typo in a literal would break.
#include "QORMathConstants.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QORMathConstants, Angles_AgreeWithTheLibraryAndEachOther) {
  EXPECT_EQ(QORPI, std::acos(-1.0));
  EXPECT_EQ(QOR2PI, 2 * std::acos(-1.0));
  EXPECT_EQ(QORPIBY2, std::acos(0.0));
  EXPECT_DOUBLE_EQ(180.0 * QORDegreeToRadian, QORPI);
  EXPECT_DOUBLE_EQ(QORPI * QORRadianToDegree, 180.0);
  EXPECT_LT(QORFunctionEpsg, QORFunctionEpsilon);
}
