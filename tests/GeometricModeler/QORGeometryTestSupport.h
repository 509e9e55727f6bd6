// Test helpers of the curve and surface families: near-equality of points, vectors and (u, v)
// parameters with a readable failure, and the base fixture owning a container.
#pragma once

#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORNear.h"
#include "QORSurParam.h"

#include <gtest/gtest.h>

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
