// Test helpers of the operators: a fixture with a container and a live-object check, and builders
// of bodies (their topology counts come from QORBodyCounts.h).
#pragma once

#include "QORBody.h"
#include "QORBodyCounts.h"
#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

/// A unit cube [0, 1]^3 shifted by (dx, dy, dz).
TopoDS_Shape QORMakeBoxShape(double dx = 0.0, double dy = 0.0, double dz = 0.0, double size = 1.0);
/// The six faces of that cube, each on edges and vertices of its own (not shared).
std::vector<TopoDS_Shape> QORMakeSeparateCubeFaces(double dx = 0.0, double dy = 0.0,
                                                   double dz = 0.0);

/// Every test gets a container of resolution 0.001 and checks at its end that every object it
/// made is gone once the container is released.
class QOROperatorTest : public ::testing::Test {
protected:
  QOROperatorTest();
  void TearDown() override;

  QORGeoFactory* Container() const { return _container.Ptr(); }
  /// A new configuration (one reference, owned by the caller).
  static QORSoftwareConfiguration* NewConfiguration() { return new QORSoftwareConfiguration; }
  /// A body in the container on shape (held by the container).
  QORBody* Body(const TopoDS_Shape& shape);

private:
  QORLiveObjectCheck _live;
  QORGeoFactory_var _container;
};
