// The XGM intersection curve's curves: the branch through its points on the modeler surfaces of
// its two XGM surfaces, the parameters it is given, its end flags and what it leaves behind.
#include "QORXGMIntersectionCurve.h"
#include "QORCurve.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORXGMCylinder.h"
#include "QORXGMKinds.h"
#include "QORXGMPlane.h"
#include "QORXGMTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kResolution = 0.001;

class QORXGMIntersectionCurveTest : public QORXGMFixture<> {
protected:
  /// Every element of a test gets its own identifier.
  template <class Kind>
  Kind* Make(int kind) {
    return Make<Kind>(kind, ++_lastId);
  }
  template <class Kind>
  Kind* Make(int kind, QORULONG32 id) {
    QORXGMElement_var element;
    EXPECT_EQ(_store->CreateOneXGM(kind, id, element), S_OK);
    return element.CastTo<Kind>();
  }
  QORULONG32 _lastId = 100;
  /// z = 0 and y = 0: the x axis.
  void TwoPlanes(QORXGMSurface*& first, QORXGMSurface*& second) {
    auto* ground = Make<QORXGMPlane>(QORXGMKindPlane);
    ASSERT_EQ(ground->SetData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), S_OK);
    auto* wall = Make<QORXGMPlane>(QORXGMKindPlane);
    ASSERT_EQ(wall->SetData({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), S_OK);
    first = ground;
    second = wall;
  }
  /// Guiding points on the x axis, then the start and the end.
  static QORListVal<QORMathPoint> OnAxis(const std::vector<double>& xs, double start, double end) {
    QORListVal<QORMathPoint> points;
    for (double x : xs)
      points.Append({x, 0, 0});
    points.Append({start, 0, 0});
    points.Append({end, 0, 0});
    return points;
  }
  static double OffAxis(const QORCurve* curve) {
    const QORCrvLimits limits = curve->GetLimits();
    double largest = 0.0;
    for (int k = 0; k <= 40; ++k) {
      const QORMathPoint p =
          curve->EvalPoint(limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * k / 40.0);
      largest = std::max(largest, std::hypot(p.GetY(), p.GetZ()));
    }
    return largest;
  }
};

} // namespace

// Two planes: one curve on their line from the start to the end point; the supports' modeler
// surfaces made for the computation do not stay in the container.
TEST_F(QORXGMIntersectionCurveTest, TwoPlanes_OneCurveFromStartToEnd) {
  QORXGMSurface *first = nullptr, *second = nullptr;
  TwoPlanes(first, second);
  auto* xgm = Make<QORXGMIntersectionCurve>(QORXGMKindIntersectionCurve);
  ASSERT_EQ(xgm->Initialize(_container, first, second, OnAxis({1, 2, 3}, 0.5, 4), 1.0, 0.0, -1),
            S_OK);
  const int roots = _container->GetRootCount();
  QORCurve* curve = nullptr;
  ASSERT_EQ(xgm->CreateCurve(_container, curve), S_OK);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "only the curve stays";
  EXPECT_TRUE(Near(curve->GetStartPoint(), {0.5, 0, 0}, kResolution));
  EXPECT_TRUE(Near(curve->GetEndPoint(), {4, 0, 0}, kResolution));
  EXPECT_LT(OffAxis(curve), kResolution);

  QORListPtr<QORCurve> curves;
  ASSERT_EQ(xgm->CreateCurves(curves, 0, 0), S_OK);
  ASSERT_EQ(curves.Size(), 1);
  EXPECT_NE(curves[1], curve) << "every call makes a new curve";
}

// Parameters per point: the curve's parameter at each point is the given one, exactly for an
// affine map (knots moved), within the resolution for a refit; parameters that go back fail.
TEST_F(QORXGMIntersectionCurveTest, Parameters_PlaceEachPointAtItsParameter) {
  struct Case {
    const char* name;
    std::vector<double> parameters; // guides x = 1, 2, 3, then the start 0.5 and the end 4
    HRESULT code;
    double tolerance;
  };
  const Case cases[] = {
      {"affine", {10, 20, 30, 5, 40}, S_OK, 1e-9},
      {"affine, guides only", {10, 20, 30}, S_OK, 1e-9},
      {"not affine", {0, 1, 3, -0.5, 4}, S_OK, kResolution},
      {"going back", {0, 2, 1}, E_FAIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORXGMSurface *first = nullptr, *second = nullptr;
    TwoPlanes(first, second);
    auto* xgm = Make<QORXGMIntersectionCurve>(QORXGMKindIntersectionCurve);
    const QORListVal<QORMathPoint> points = OnAxis({1, 2, 3}, 0.5, 4);
    QORListVal<double> parameters;
    for (double t : c.parameters)
      parameters.Append(t);
    ASSERT_EQ(xgm->InitializeWithParameters(_container, first, second, points, parameters), S_OK);
    QORCurve* curve = nullptr;
    ASSERT_EQ(xgm->CreateCurve(_container, curve), c.code);
    if (c.code != S_OK) {
      EXPECT_EQ(curve, nullptr);
      continue;
    }
    for (int i = 1; i <= parameters.Size(); ++i) {
      const double t = parameters[i];
      EXPECT_LT(curve->EvalPoint(t).DistanceTo(points[i]),
                c.tolerance * std::max(1.0, std::fabs(t)))
          << "point " << i;
    }
    EXPECT_LT(OffAxis(curve), kResolution);
  }
}

// A plane through a cylinder, start on end: the whole circle.
TEST_F(QORXGMIntersectionCurveTest, PlaneAndCylinder_WholeTurn) {
  auto* ground = Make<QORXGMPlane>(QORXGMKindPlane);
  ASSERT_EQ(ground->SetData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), S_OK);
  auto* cylinder = Make<QORXGMCylinder>(QORXGMKindCylinder);
  ASSERT_EQ(cylinder->SetData(QORMathPlane({0, 0, -2}, {1, 0, 0}, {0, 1, 0}), 4, 0, QOR2PI, 2),
            S_OK);
  auto* xgm = Make<QORXGMIntersectionCurve>(QORXGMKindIntersectionCurve);
  QORListVal<QORMathPoint> points;
  for (double angle : {1.0, 2.0, 3.0, 4.0, 5.0})
    points.Append({2 * std::cos(angle), 2 * std::sin(angle), 0});
  points.Append({2, 0, 0});
  points.Append({2, 0, 0});
  ASSERT_EQ(xgm->Initialize(_container, ground, cylinder, points, 1.0, 0.0, -1), S_OK);
  QORCurve* curve = nullptr;
  ASSERT_EQ(xgm->CreateCurve(_container, curve), S_OK);
  EXPECT_NEAR(curve->ComputeLength(curve->GetLimits()), 4 * QORPI, 1e-3);
  EXPECT_TRUE(Near(curve->GetStartPoint(), {2, 0, 0}, kResolution));
  const QORCrvLimits limits = curve->GetLimits();
  EXPECT_GT(
      curve->EvalPoint(limits.GetStart() + 0.25 * (limits.GetEnd() - limits.GetStart())).GetY(),
      1.0)
      << "it turns the way the points go";
}

// The flag code's low bits are end flags, honoured with the kept vertex tolerances: an end point
// off the line fails only when the curve must end on it beyond its tolerance.
TEST_F(QORXGMIntersectionCurveTest, FlagCodeAndVertexTolerances) {
  struct Case {
    const char* name;
    int flagCode;
    double endTolerance; // negative: none kept
    HRESULT code;
  };
  const Case cases[] = {
      {"no end flag", 0, -1, S_OK},
      {"end flag (code 2)", 2, -1, E_FAIL},
      {"both flags (code 3)", 3, -1, E_FAIL},
      {"start flag only (code 1)", 1, -1, S_OK},
      {"end flag within its tolerance", 2, 0.5, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORXGMSurface *first = nullptr, *second = nullptr;
    TwoPlanes(first, second);
    auto* xgm = Make<QORXGMIntersectionCurve>(QORXGMKindIntersectionCurve);
    QORListVal<QORMathPoint> points = OnAxis({1, 2, 3}, 0.5, 4);
    points[points.Size()] = QORMathPoint(4, 0.005, 0);
    ASSERT_EQ(xgm->Initialize(_container, first, second, points, 1.0, 0.0, c.flagCode), S_OK);
    if (c.endTolerance >= 0) {
      ASSERT_EQ(xgm->SetVertexTolerance(2, c.endTolerance), S_OK);
    }
    QORCurve* curve = nullptr;
    EXPECT_EQ(xgm->CreateCurve(_container, curve), c.code);
    EXPECT_EQ(curve == nullptr, c.code != S_OK);
  }
}

TEST_F(QORXGMIntersectionCurveTest, Failures_MakeNothing) {
  auto* xgm = Make<QORXGMIntersectionCurve>(QORXGMKindIntersectionCurve);
  const int roots = _container->GetRootCount();
  QORCurve* curve = nullptr;
  EXPECT_EQ(xgm->CreateCurve(_container, curve), E_FAIL) << "not filled";
  EXPECT_EQ(xgm->CreateCurve(nullptr, curve), E_INVALIDARG);
  // Parallel planes do not meet.
  auto* ground = Make<QORXGMPlane>(QORXGMKindPlane);
  ASSERT_EQ(ground->SetData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), S_OK);
  auto* ceiling = Make<QORXGMPlane>(QORXGMKindPlane);
  ASSERT_EQ(ceiling->SetData({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), S_OK);
  ASSERT_EQ(xgm->Initialize(_container, ground, ceiling, OnAxis({1, 2}, 0, 3), 1.0, 0.0, -1), S_OK);
  EXPECT_EQ(xgm->CreateCurve(_container, curve), E_FAIL);
  QORListPtr<QORCurve> curves;
  EXPECT_EQ(xgm->CreateCurves(curves, 0, 0), E_FAIL);
  EXPECT_EQ(curves.Size(), 0);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots);
}
