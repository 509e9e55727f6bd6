// Test helpers of the operators: a fixture with a container and a live-object check, and builders
// of bodies and counts of their topology.
#pragma once

#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

/// Numbers of shells, faces, edges and vertices of a body (distinct sub-shapes).
struct QORBodyCounts {
  int shells = 0;
  int faces = 0;
  int edges = 0;
  int vertices = 0;
};

/// The counts of body's kernel shape; all 0 for null.
QORBodyCounts QORCountBody(const QORBody* body);
/// Expects body's counts to be expected (with the body's name in the message).
void ExpectBody(const QORBody* body, const QORBodyCounts& expected);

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
