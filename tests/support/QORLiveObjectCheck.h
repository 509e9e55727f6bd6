// Test helper: checks that every object-modeler object made in a scope is gone at its end.
#pragma once

#include "QORBaseUnknown.h"

#include <gtest/gtest.h>

/// Remembers the live-object count at construction; ExpectBalanced() fails the test when the
/// count differs (objects leaked or freed twice).
class QORLiveObjectCheck {
public:
  QORLiveObjectCheck() : _start(QORBaseUnknown::LiveObjectCount()) {}
  void ExpectBalanced() const {
    EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), _start) << "object-modeler objects leaked";
  }

private:
  long _start;
};
