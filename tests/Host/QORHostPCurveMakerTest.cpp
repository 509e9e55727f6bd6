// The p-curves the translators make from 3D curves: on a rational B-spline surface they land on
// the surface the exchange model evaluates, point for point along the curve.
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelLine.h"
#include "QORHostPCurveMaker.h"
#include "QORHostTranslation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
constexpr double kRadius = 10.0;
constexpr double kHeight = 5.0;

// A quarter of the cylinder of radius 10 about z, height 5, as an exact NURBS: degree 2 along u
// (the arc, weights 1, sqrt(2)/2, 1), degree 1 along v, so its two directions differ in degree,
// pole count and rationality.
QOR_var<QORExchangeModelBSplineSurface> QuarterCylinder() {
  const double w = std::sqrt(0.5);
  std::vector<QORMathPoint> poles;
  std::vector<double> weights;
  for (double z : {0.0, kHeight}) {
    poles.emplace_back(kRadius, 0.0, z);
    poles.emplace_back(kRadius, kRadius, z);
    poles.emplace_back(0.0, kRadius, z);
    weights.insert(weights.end(), {1.0, w, 1.0});
  }
  auto surface = QOR_var<QORExchangeModelBSplineSurface>::Adopt(new QORExchangeModelBSplineSurface);
  EXPECT_TRUE(surface->SetBSpline(2, 1, 3, 2, poles, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, weights));
  return surface;
}
} // namespace

TEST(QORHostPCurveMakerTest, CurvesOnARationalBSplineSurface_ProjectOntoTheSurfaceItself) {
  QOR_var<QORExchangeModelBSplineSurface> surface = QuarterCylinder();
  auto arc = QOR_var<QORExchangeModelCircle>::Adopt(new QORExchangeModelCircle);
  ASSERT_TRUE(arc->SetCircle(QORMathPoint(0, 0, 2.0), QORMathVector(0, 0, 1),
                             QORMathVector(1, 0, 0), kRadius));
  ASSERT_TRUE(arc->SetRange(0.1, 0.5 * M_PI - 0.1));
  auto generator = QOR_var<QORExchangeModelLine>::Adopt(new QORExchangeModelLine);
  const double angle = 0.3;
  ASSERT_TRUE(generator->SetFromPoints(
      QORMathPoint(kRadius * std::cos(angle), kRadius * std::sin(angle), 0.5),
      QORMathPoint(kRadius * std::cos(angle), kRadius * std::sin(angle), 4.5)));
  struct Case {
    std::string name;
    const QORExchangeModelCurve* curve;
  };
  for (const Case& c : {Case{"arc across u", arc.Ptr()}, Case{"generator along v", generator.Ptr()}}) {
    SCOPED_TRACE(c.name);
    QORHostTranslation translation;
    double start = 0.0, end = 0.0;
    ASSERT_TRUE(c.curve->GetRange(start, end));
    QOR_var<QORExchangeModelPCurve> pcurve = QORHostPCurveMaker::Make(
        translation, QORHostEntity(), *c.curve, start, end, *surface, 1e-6);
    ASSERT_TRUE(pcurve);
    constexpr int kChecks = 40;
    for (int k = 0; k <= kChecks; ++k) {
      const double t = start + (end - start) * k / kChecks;
      QORMathPoint2D uv;
      QORMathPoint onSurface, onCurve;
      ASSERT_TRUE(pcurve->UVAt(t, uv));
      ASSERT_TRUE(surface->PointAt(uv.GetU(), uv.GetV(), onSurface));
      ASSERT_TRUE(c.curve->PointAt(t, onCurve));
      // The cubic through the samples stays this close to the curve between them.
      EXPECT_LT((onSurface - onCurve).Norm(), 1e-3) << "t = " << t;
      if (k % (kChecks / 4) == 0) { // at samples the projection itself shows: exact to Newton
        EXPECT_LT((onSurface - onCurve).Norm(), 1e-9) << "t = " << t;
      }
    }
  }
}
