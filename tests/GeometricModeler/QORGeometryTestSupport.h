// Test helpers of the curve and surface families: near-equality of points, vectors and (u, v)
// parameters with a readable failure, and the base fixture owning a container.
#pragma once

#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORSurParam.h"

#include <gtest/gtest.h>

/// Success when actual lies within tolerance of expected; otherwise a failure naming both points.
inline ::testing::AssertionResult Near(const QORMathPoint& actual, const QORMathPoint& expected,
                                       double tolerance) {
  if (actual.DistanceTo(expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ") vs ("
         << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ() << ")";
}

/// Success when the norm of actual - expected is within tolerance; otherwise a failure naming
/// both vectors.
inline ::testing::AssertionResult Near(const QORMathVector& actual, const QORMathVector& expected,
                                       double tolerance) {
  if ((actual - expected).Norm() <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ") vs ("
         << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ() << ")";
}

/// Success when the (u, v) distance of actual to expected is within tolerance; otherwise a
/// failure naming both parameters.
inline ::testing::AssertionResult Near(const QORSurParam& actual, const QORSurParam& expected,
                                       double tolerance) {
  if (actual.DistanceTo(expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.GetParamU() << ", " << actual.GetParamV() << ") vs ("
         << expected.GetParamU() << ", " << expected.GetParamV() << ")";
}

/// Base fixture: a container of tolerance 0.001 per test, released before the live-object check.
/// Base is ::testing::Test or a ::testing::TestWithParam<> for value-parameterised suites.
template <class Base = ::testing::Test>
class QORGeoContainerFixture : public Base {
protected:
  void TearDown() override {
    _container = nullptr;
    _live.ExpectBalanced();
  }
  QORLiveObjectCheck _live;
  QORGeoFactory_var _container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
};
