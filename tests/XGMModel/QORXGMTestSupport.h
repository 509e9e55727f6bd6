// Test helpers of the exchange geometry model: a fixture owning a container and leaving no XGM
// store or object behind (near-equality of points: QORNear.h).
#pragma once

#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORNear.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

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
