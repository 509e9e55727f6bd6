// Test helpers of the exchange geometry model: near-equality of points, and a fixture owning a
// container and leaving no XGM store or object behind.
#pragma once

#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

/// Success when actual lies within tolerance of expected; otherwise a failure naming both.
inline ::testing::AssertionResult Near(const QORMathPoint& actual, const QORMathPoint& expected,
                                       double tolerance) {
  if (actual.DistanceTo(expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ") vs ("
         << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ() << ")";
}

/// A container of resolution 0.001 given to a fresh store; at the end the store is deleted, the
/// container released and every object-modeler object must be gone. Base is ::testing::Test or
/// a ::testing::TestWithParam<>.
template <class Base = ::testing::Test>
class QORXGMFixture : public Base {
protected:
  void SetUp() override {
    QORXGMElementsManager::DeleteInstance();
    _store = QORXGMElementsManager::GetInstance();
    ASSERT_NE(_store, nullptr);
    _store->SetGeoFactory(_container);
  }
  void TearDown() override {
    QORXGMElementsManager::DeleteInstance();
    _container = nullptr;
    _live.ExpectBalanced();
  }

  QORLiveObjectCheck _live;
  QORGeoFactory_var _container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  QORXGMElementsManager* _store = nullptr;
};
