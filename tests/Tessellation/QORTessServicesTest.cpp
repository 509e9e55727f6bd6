// The faceted-services component "TessServices": recorded by name, made by name, and its points
// and box those of the kernel's mesh of a body or discretisation of a curve.
#include "QORTessServices.h"
#include "QORBody.h"
#include "QORCircle.h"
#include "QORComponent.h"
#include "QORCrvLimits.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORIExchangeFacetedServices.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORTestBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSag = 0.1;

class QORTessServicesTest : public ::testing::Test {
protected:
  QORTessServicesTest() {
    _container = QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
    EXPECT_TRUE(QORTessServicesRegisterComponent());
    EXPECT_EQ(QORInstantiateComponent("TessServices", QORIExchangeFacetedServices::ClassId(),
                                      reinterpret_cast<void**>(&_services)),
              S_OK);
  }
  ~QORTessServicesTest() override {
    if (_services)
      _services->Release();
  }

  // The points handed out (freed with std::free as callers must); empty when GetPoints fails.
  std::vector<double> Points() {
    int count = 0;
    double* points = nullptr;
    if (FAILED(_services->GetPoints(count, points)))
      return {};
    std::vector<double> copy(points, points + 3 * count);
    std::free(points);
    return copy;
  }

  QORGeoFactory_var _container;
  QORIExchangeFacetedServices* _services = nullptr;
};

// A box body: the facets' nodes span the box exactly and its box is the body's.
TEST_F(QORTessServicesTest, BoxBody_PointsAndBoxOfTheBody) {
  ASSERT_NE(_services, nullptr);
  QORBody* box = QORMakeBoxBody(_container.Ptr(), 1.0, 2.0, 3.0, 4.0);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(_services->TessellateBody(box, kSag), S_OK);
  const std::vector<double> points = Points();
  ASSERT_GE(points.size(), 3u * 8u) << "at least the corners of the six faces";
  double low[3] = {9, 9, 9}, high[3] = {-9, -9, -9};
  ASSERT_EQ(_services->GetBoundingBox(low, high), S_OK);
  const double expectedLow[3] = {1, 0, 0}, expectedHigh[3] = {3, 3, 4};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(low[k], expectedLow[k], 1e-9) << "low " << k;
    EXPECT_NEAR(high[k], expectedHigh[k], 1e-9) << "high " << k;
  }
  for (std::size_t i = 0; i < points.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(points[i + k], expectedLow[k] - 1e-9);
      EXPECT_LE(points[i + k], expectedHigh[k] + 1e-9);
    }
}

// A curve's points lie on it within the limits; a curve gives no box, and a later failure leaves
// no points of the former tessellation.
TEST_F(QORTessServicesTest, Curve_PointsOnTheArcThenFailureLeavesNone) {
  ASSERT_NE(_services, nullptr);
  const QORMathPlane xy(QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORCircle* circle = _container->CreateCircle(5.0, xy);
  ASSERT_NE(circle, nullptr);
  ASSERT_EQ(_services->TessellateCurve(circle, QORCrvLimits(0, QORPI), kSag), S_OK);
  const std::vector<double> points = Points();
  ASSERT_GE(points.size(), 3u * 5u);
  for (std::size_t i = 0; i < points.size(); i += 3) {
    EXPECT_NEAR(std::hypot(points[i], points[i + 1]), 5.0, 1e-9);
    EXPECT_NEAR(points[i + 2], 1.0, 1e-12);
    EXPECT_GE(points[i + 1], -1e-9) << "within the half turn asked";
  }
  EXPECT_NEAR(points[0], 5.0, 1e-9);
  EXPECT_NEAR(points[points.size() - 3], -5.0, 1e-9);
  double low[3], high[3];
  EXPECT_EQ(_services->GetBoundingBox(low, high), E_FAIL) << "a box is a body's only";

  struct Case {
    const char* name;
    QORBody* body;
    double sag;
  };
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  const Case cases[] = {
      {"null body", nullptr, kSag},
      {"zero sag", box, 0.0},
      {"NaN sag", box, std::nan("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(_services->TessellateCurve(circle, QORCrvLimits(0, 1), kSag), S_OK);
    EXPECT_EQ(_services->TessellateBody(c.body, c.sag), E_INVALIDARG);
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(_services->GetBoundingBox(low, high), E_FAIL);
  }
  EXPECT_EQ(_services->GetBoundingBox(nullptr, high), E_INVALIDARG);
}

} // namespace
