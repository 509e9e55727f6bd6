// Test helper: near-equality of points and vectors, with a failure naming both values.
#pragma once

#include "QORMathPoint.h"
#include "QORMathVector.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

/// Tolerance of Near when none is given: equal up to rounding.
constexpr double kQORNearTolerance = 1e-12;

/// "(x, y, z)" of a point or vector, to 17 digits.
template <class T>
std::string QORNearText(const T& value) {
  std::ostringstream out;
  out.precision(17);
  out << "(" << value.GetX() << ", " << value.GetY() << ", " << value.GetZ() << ")";
  return out.str();
}

/// Success when the norm of actual - expected is within tolerance; otherwise a failure naming
/// both vectors.
inline ::testing::AssertionResult Near(const QORMathVector& actual, const QORMathVector& expected,
                                       double tolerance = kQORNearTolerance) {
  if ((actual - expected).Norm() <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << QORNearText(actual) << " is not within " << tolerance
                                       << " of " << QORNearText(expected);
}

/// Success when actual lies within tolerance of expected; otherwise a failure naming both points.
inline ::testing::AssertionResult Near(const QORMathPoint& actual, const QORMathPoint& expected,
                                       double tolerance = kQORNearTolerance) {
  if (actual.DistanceTo(expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << QORNearText(actual) << " is not within " << tolerance
                                       << " of " << QORNearText(expected);
}
