// The p-curves the translators make from 3D curves: on a rational B-spline surface they land on
// the surface the exchange model evaluates, point for point along the curve; a loop's p-curves,
// projected together, are those its edges get one by one from the foot the last one ended at.
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelSphere.h"
#include "QORHostPCurveMaker.h"
#include "QORHostTranslation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// A loop of edges over whole curves, each use reversed as given.
struct LoopEdge {
  QOR_var<QORExchangeModelCurve> curve;
  bool reversed;
};
QOR_var<QORExchangeModelLoop> LoopOf(const std::vector<LoopEdge>& edges) {
  auto loop = QOR_var<QORExchangeModelLoop>::Adopt(new QORExchangeModelLoop);
  for (const LoopEdge& e : edges) {
    auto edge = QOR_var<QORExchangeModelEdge>::Adopt(new QORExchangeModelEdge);
    double start = 0.0, end = 0.0;
    EXPECT_TRUE(e.curve->GetRange(start, end));
    edge->SetCurve(e.curve.Ptr());
    EXPECT_TRUE(edge->SetLimits(start, end));
    auto use = QOR_var<QORExchangeModelEdgeUse>::Adopt(new QORExchangeModelEdgeUse);
    use->SetEdge(edge.Ptr());
    use->SetReversed(e.reversed);
    EXPECT_TRUE(loop->AddEdgeUse(use.Ptr()));
  }
  return loop;
}

QOR_var<QORExchangeModelCurve> Arc(const QORMathVector& normal, const QORMathVector& reference,
                                   double radius, double start, double end, double z = 0.0) {
  auto arc = QOR_var<QORExchangeModelCircle>::Adopt(new QORExchangeModelCircle);
  EXPECT_TRUE(arc->SetCircle(QORMathPoint(0, 0, z), normal, reference, radius));
  EXPECT_TRUE(arc->SetRange(start, end));
  return QOR_var<QORExchangeModelCurve>(arc.Ptr());
}

QOR_var<QORExchangeModelCurve> Segment(const QORMathPoint& a, const QORMathPoint& b) {
  auto line = QOR_var<QORExchangeModelLine>::Adopt(new QORExchangeModelLine);
  EXPECT_TRUE(line->SetFromPoints(a, b));
  return QOR_var<QORExchangeModelCurve>(line.Ptr());
}

// The loop's p-curves from ProjectLoop against those Make gives its edges one after the other,
// each from the foot the one before ended at: within tolerance, or to the last bit when exactly.
void ExpectLoopMatchesEdgeByEdge(const std::vector<LoopEdge>& edges,
                                 QORExchangeModelSurface& surface, double tolerance,
                                 bool exactly) {
  QORHostTranslation translation;
  QOR_var<QORExchangeModelLoop> loop = LoopOf(edges);
  ASSERT_TRUE(QORHostPCurveMaker::ProjectLoop(translation, *loop, surface, QORHostEntity()));
  QORHostPCurveMaker::Seed seed;
  for (int i = 1; i <= loop->Count(); ++i) {
    SCOPED_TRACE("use " + std::to_string(i));
    QORExchangeModelEdge* edge = loop->Use(i)->Edge();
    double low = 0.0, high = 0.0;
    ASSERT_TRUE(edge->Limits(low, high));
    QOR_var<QORExchangeModelPCurve> alone = QORHostPCurveMaker::Make(
        translation, QORHostEntity(), *edge->Curve(), low, high, surface,
        translation.Units().Tolerance(), &seed, loop->Use(i)->IsReversed());
    ASSERT_TRUE(alone);
    const QORExchangeModelPCurve* together = loop->Use(i)->PCurve();
    ASSERT_NE(together, nullptr);
    constexpr int kChecks = 16;
    for (int k = 0; k <= kChecks; ++k) {
      const double t = low + (high - low) * k / kChecks;
      QORMathPoint2D a, b;
      ASSERT_TRUE(together->UVAt(t, a));
      ASSERT_TRUE(alone->UVAt(t, b));
      if (exactly) {
        EXPECT_EQ(a.GetU(), b.GetU()) << "t = " << t;
        EXPECT_EQ(a.GetV(), b.GetV()) << "t = " << t;
      } else {
        EXPECT_NEAR(a.GetU(), b.GetU(), tolerance) << "t = " << t;
        EXPECT_NEAR(a.GetV(), b.GetV(), tolerance) << "t = " << t;
      }
    }
  }
}
} // namespace

// On a smooth patch the loop's feet, found from where the feet are heading, are the feet the
// edges get one by one far below anything a p-curve shows.
TEST(QORHostPCurveMakerTest, LoopOnASmoothPatch_MatchesItsEdgesProjectedOneByOne) {
  QOR_var<QORExchangeModelBSplineSurface> surface = QuarterCylinder();
  const double a0 = 0.1, a1 = 1.4;
  auto at = [](double angle, double z) {
    return QORMathPoint(kRadius * std::cos(angle), kRadius * std::sin(angle), z);
  };
  const QORMathVector z(0, 0, 1), x(1, 0, 0);
  ExpectLoopMatchesEdgeByEdge({{Arc(z, x, kRadius, a0, a1, 1.0), false},
                               {Segment(at(a1, 1.0), at(a1, 4.0)), false},
                               {Arc(z, x, kRadius, a0, a1, 4.0), true},
                               {Segment(at(a0, 1.0), at(a0, 4.0)), true}},
                              *surface, 1e-9, false);
}

// Round a sphere's pole, where the foot's longitude hangs on the last bit of where Newton
// starts, the loop is projected exactly as its edges are one by one.
TEST(QORHostPCurveMakerTest, LoopThroughAPole_IsProjectedExactlyAsItsEdgesOneByOne) {
  auto sphere = QOR_var<QORExchangeModelSphere>::Adopt(new QORExchangeModelSphere);
  ASSERT_TRUE(
      sphere->SetSphere(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 5));
  const QORMathVector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), minusY(0, -1, 0);
  // Down the meridian at longitude 0 from the pole, along the equator, up at longitude pi/2.
  ExpectLoopMatchesEdgeByEdge({{Arc(minusY, x, 5, 0, 0.5 * M_PI), true},
                               {Arc(z, x, 5, 0, 0.5 * M_PI), false},
                               {Arc(x, y, 5, 0, 0.5 * M_PI), false}},
                              *sphere, 0.0, true);
}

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
