#include "QORMathVector.h"
#include <gtest/gtest.h>
TEST(A, B) {}
