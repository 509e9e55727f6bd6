// Comparisons and deterministic random inputs shared by the mathematics tests.
#pragma once

#include "QORMath2x2Matrix.h"
#include "QORMath3x3Matrix.h"
#include "QORMathDirection.h"
#include "QORMathDirection2D.h"
#include "QORMathPoint.h"
#include "QORMathPoint2D.h"
#include "QORMathVector.h"
#include "QORMathVector2D.h"
#include "QORNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

// Gives the mathematics tests readable failure text, tolerance comparisons and repeatable random
// inputs. The text helpers feed the PrintTo overloads and the failure messages of Near, so a
// failed check shows coordinates instead of raw bytes. The Near overloads return a gtest
// AssertionResult, meant to be wrapped in EXPECT_TRUE. Random holds one engine whose state
// advances with each draw, so the inputs a test sees depend on the seed and on the order of its
// calls.
template <class T>
std::string MathTestText3(const T& value) {
  std::ostringstream out;
  // Seventeen significant digits tell any two different doubles apart, so a mismatch in the last
  // bit still shows in the message.
  out.precision(17);
  out << "(" << value.GetX() << ", " << value.GetY() << ", " << value.GetZ() << ")";
  return out.str();
}

template <class T>
std::string MathTestText2(const T& value) {
  std::ostringstream out;
  out.precision(17);
  out << "(" << value.GetX() << ", " << value.GetY() << ")";
  return out.str();
}

// Readable values in failure messages; gtest finds PrintTo by argument-dependent lookup, so these
// live at global scope beside the classes.
inline void PrintTo(const QORMathVector& value, std::ostream* os) { *os << MathTestText3(value); }
inline void PrintTo(const QORMathDirection& value, std::ostream* os) {
  *os << MathTestText3(value);
}
inline void PrintTo(const QORMathPoint& value, std::ostream* os) { *os << MathTestText3(value); }
inline void PrintTo(const QORMathVector2D& value, std::ostream* os) { *os << MathTestText2(value); }
inline void PrintTo(const QORMathDirection2D& value, std::ostream* os) {
  *os << MathTestText2(value);
}
inline void PrintTo(const QORMathPoint2D& value, std::ostream* os) { *os << MathTestText2(value); }
// Prints columns, hence the label, whereas the 2x2 overload below prints rows.
inline void PrintTo(const QORMath3x3Matrix& value, std::ostream* os) {
  *os << "[" << MathTestText3(value.GetColumn(0)) << MathTestText3(value.GetColumn(1))
      << MathTestText3(value.GetColumn(2)) << " by columns]";
}
inline void PrintTo(const QORMath2x2Matrix& value, std::ostream* os) {
  *os << "[(" << value.GetElement(0, 0) << ", " << value.GetElement(0, 1) << "), ("
      << value.GetElement(1, 0) << ", " << value.GetElement(1, 1) << ")]";
}

namespace mathtest {

constexpr double kTolerance = 1e-12;

// Points and vectors: the shared Near (QORNear.h), whose default tolerance is kTolerance.
using ::Near;
// Calls that rely on the default tolerance get the same bound whether they reach the shared Near
// or the overloads below; changing one constant alone stops the build.
static_assert(kTolerance == kQORNearTolerance, "one rounding tolerance for the mathematics tests");

inline ::testing::AssertionResult Near(const QORMathVector2D& actual,
                                       const QORMathVector2D& expected,
                                       double tolerance = kTolerance) {
  // A NaN coordinate makes the norm NaN and this comparison false, so NaN ends in the failure
  // branch.
  if ((actual - expected).Norm() <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << MathTestText2(actual) << " is not within " << tolerance
                                       << " of " << MathTestText2(expected);
}

// Subtracting the origin turns both points into vectors, which lets the vector overload do the
// comparison and write the message.
inline ::testing::AssertionResult Near(const QORMathPoint2D& actual, const QORMathPoint2D& expected,
                                       double tolerance = kTolerance) {
  return Near(actual - QORMathPoint2D(), expected - QORMathPoint2D(), tolerance);
}

inline ::testing::AssertionResult Near(const QORMath3x3Matrix& actual,
                                       const QORMath3x3Matrix& expected,
                                       double tolerance = kTolerance) {
  // Compares element by element and reports the first mismatch in row order. The test is written
  // as a negated <= so that a NaN difference fails; a plain > would let it pass.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!(std::abs(actual.GetElement(i, j) - expected.GetElement(i, j)) <= tolerance))
        return ::testing::AssertionFailure()
               << "element (" << i << ", " << j << ") is " << actual.GetElement(i, j)
               << ", expected " << expected.GetElement(i, j);
  return ::testing::AssertionSuccess();
}

/// Fixed-seed source of test inputs, so that a failure reproduces.
class Random {
public:
  explicit Random(unsigned seed = 20240611u) : _engine(seed) {}
  // The distribution is rebuilt for each call, so the engine is the only state carried between
  // draws.
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(_engine);
  }
  // Uses three draws. Adding a call in a test therefore shifts the inputs of the calls after it.
  QORMathVector Vector(double extent = 10.0) {
    return QORMathVector(Uniform(-extent, extent), Uniform(-extent, extent),
                         Uniform(-extent, extent));
  }
  QORMathPoint Point(double extent = 10.0) { return QORMathPoint() + Vector(extent); }

private:
  std::mt19937 _engine;
};

/// The rotation of angle around the unit axis (Rodrigues' formula).
inline QORMath3x3Matrix Rotation(const QORMathVector& unitAxis, double angle) {
  // The axis must already have length 1, as nothing here normalises it. For Z and a quarter turn,
  // c = 0, s = 1 and t = 1 give the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), which send X to Y.
  double c = std::cos(angle);
  double s = std::sin(angle);
  double x = unitAxis.GetX();
  double y = unitAxis.GetY();
  double z = unitAxis.GetZ();
  double t = 1.0 - c;
  return QORMath3x3Matrix(t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z,
                          t * y * y + c, t * y * z - s * x, t * x * z - s * y, t * y * z + s * x,
                          t * z * z + c);
}

} // namespace mathtest
