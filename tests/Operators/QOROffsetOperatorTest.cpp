// Offsets of surface pieces: the exact offset point at the basis's own (u, v) for each kind
// (swapped and scaled parameters included), the sign of the normal, folds and bad input.
#include "QOROffsetOperator.h"

#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORKnotVector.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORNurbsSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPlane.h"
#include "QORRevolutionSurface.h"
#include "QORSphere.h"
#include "QORTorus.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Offsets planes, quadrics, a torus, a revolution and a B-spline patch, and compares the results
// with points computed from the basis surface itself. Each case carries a function that builds its
// surface and a signed distance; the fixture's Offset turns them into an operator, which must be
// run before its result is read. The remaining tests cover distances that leave no regular
// surface, refused input and an offset limited to part of the basis. This frame sits away from the
// origin, so a lost translation shows.
const QORMathAxis kFrame(QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                         QORMathVector(0, 0, 1));

// A bicubic patch over [0, 10] x [0, 10] gently waved in z, with the given spans per side.
QORSurface* WavedPatch(QORGeoFactory* container, int spans, double amplitude = 0.5) {
  std::vector<double> knots;
  std::vector<int> mults;
  for (int k = 0; k <= spans; ++k) {
    knots.push_back(10.0 * k / spans);
    // End knots of multiplicity 4 clamp the cubic, so the patch starts and ends on its outer
    // poles; inner knots are single.
    mults.push_back(k == 0 || k == spans ? 4 : 1);
  }
  const QORKnotVector kv(3, false, spans + 1, knots.data(), mults.data());
  // Knots less degree and 1: for 4 spans, 4 + 3 + 4 = 11 knots and 11 - 4 = 7 poles per side.
  const int n = spans + 3;
  std::vector<QORMathPoint> poles;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // The poles are evenly spaced although the knot averages are not, so with two or more spans
      // x is in general not equal to u.
      const double x = 10.0 * i / (n - 1), y = 10.0 * j / (n - 1);
      poles.emplace_back(x, y, amplitude * std::sin(0.6 * x) * std::cos(0.4 * y));
    }
  return container->CreateNurbsSurface(kv, kv, poles.data(), nullptr, n, n);
}

struct OffsetCase {
  const char* name;
  // A function rather than a surface, because the case list is built before a fixture and its
  // container exist.
  std::function<QORSurface*(QORGeoFactory&)> make;
  double distance;
};

class QOROffsetOperatorTest : public QOROperatorTest,
                              public ::testing::WithParamInterface<OffsetCase> {
protected:
  // The handle adopts the operator's first reference, so tests need no Remove. It is empty if the
  // factory refuses the input. Default limits stand for the whole basis.
  QOR_var<QOROffsetOperator> Offset(QORSurface* basis, double distance,
                                    const QORSurLimits& limits = QORSurLimits()) {
    QORSoftwareConfiguration* configuration = NewConfiguration();
    QOROffsetOperator* op =
        QORCreateOffsetOperator(Container(), configuration, basis, distance, limits);
    configuration->Release();
    return QOR_var<QOROffsetOperator>::Adopt(op);
  }
};

} // namespace

// The result's point at every (u, v) of the box is B(u, v) + d N(u, v) with N the modeler's own
// normal: it catches a kernel normal taken against a swapped map, and knots left on the kernel's
// parameters instead of the modeler's scaled ones.
TEST_P(QOROffsetOperatorTest, EachKind_IsTheExactOffsetAtTheBasisParameters) {
  QORSurface* basis = GetParam().make(*Container());
  ASSERT_NE(basis, nullptr);
  const double d = GetParam().distance;
  QOR_var<QOROffsetOperator> op = Offset(basis, d);
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->Run(), QORRunOk) << "deviation " << op->GetDeviation();
  EXPECT_LE(op->GetDeviation(), 0.001);
  QORSurface* result = op->GetResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetContainer(), Container());
  const QORSurLimits box = basis->GetLimits();
  const QORSurLimits out = result->GetLimits();
  // The offset must keep the parameter box of the basis; otherwise comparing both surfaces at the
  // same (u, v) would mean nothing.
  EXPECT_NEAR(out.GetLowU(), box.GetLowU(), 1e-9);
  EXPECT_NEAR(out.GetHighU(), box.GetHighU(), 1e-9);
  EXPECT_NEAR(out.GetLowV(), box.GetLowV(), 1e-9);
  EXPECT_NEAR(out.GetHighV(), box.GetHighV(), 1e-9);
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 6; ++j) {
      // Seven steps each way, 49 points, with the borders and corners of the box included.
      const QORSurParam uv(box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 6,
                           box.GetLowV() + (box.GetHighV() - box.GetLowV()) * j / 6);
      // Where the basis has no normal its components are not finite and there is no expected point
      // to compare with.
      const QORMathVector n = basis->EvalNormal(uv);
      if (!std::isfinite(n.GetX()))
        continue;
      // A negative distance moves the point against the normal.
      const QORMathPoint expected = basis->EvalPoint(uv) + d * n;
      EXPECT_LE(result->EvalPoint(uv).DistanceTo(expected), 0.001)
          << GetParam().name << " at " << uv.GetParamU() << ", " << uv.GetParamV();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QOROffsetOperatorTest,
    ::testing::Values(
        OffsetCase{"plane",
                   [](QORGeoFactory& c) {
                     QORPlane* p = c.CreatePlane(QORMathPlane(
                         QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
                     // The limits are low u, low v, high u, high v: here u runs from -3 to 4 and v
                     // from -2 to 5.
                     if (p)
                       p->SetLimits(QORSurLimits(-3, -2, 4, 5));
                     return p;
                   },
                   -2.5},
        OffsetCase{"cylinder outwards",
                   [](QORGeoFactory& c) {
                     return c.CreateCylinder(kFrame, 10.0, 0.0, 5.0, 0.0, M_PI);
                   },
                   2.0},
        OffsetCase{"cylinder inwards",
                   [](QORGeoFactory& c) {
                     // The normal points outwards, so -4 shrinks the radius from 10 to 6, short of
                     // the axis. The ranges start away from 0 to show a shifted start parameter.
                     return c.CreateCylinder(kFrame, 10.0, -1.0, 5.0, 0.5, 2.0);
                   },
                   -4.0},
        OffsetCase{"sphere band",
                   [](QORGeoFactory& c) {
                     return c.CreateSphere(kFrame, 5.0, 0.0, M_PI / 2, -0.6, 0.9);
                   },
                   1.5},
        OffsetCase{"torus quarter",
                   [](QORGeoFactory& c) {
                     return c.CreateTorus(kFrame, 10.0, 0.0, M_PI / 2, 2.0, 0.0, M_PI);
                   },
                   0.5},
        OffsetCase{"revolution of an arc (swapped parameters)",
                   [](QORGeoFactory& c) -> QORSurface* {
                     QORCircle* arc =
                         c.CreateCircle(2.0,
                                        QORMathPlane(QORMathPoint(6, 0, 0), QORMathVector(1, 0, 0),
                                                     QORMathVector(0, 0, 1)),
                                        -1.0, 1.0);
                     // If the arc cannot be made, null is passed on and the test stops at its
                     // check of the basis.
                     return arc ? c.CreateRevolutionSurface(arc, QORMathAxis(), 0.0, 2.0)
                                : nullptr;
                   },
                   0.7},
        OffsetCase{"waved B-spline", [](QORGeoFactory& c) { return WavedPatch(&c, 4); }, 0.8}),
    [](const ::testing::TestParamInfo<OffsetCase>& info) {
      // Test names may not contain spaces, so the name is cut at the first one. The index keeps
      // the two cylinders apart: cylinder1 and cylinder2.
      std::string name;
      for (const char* p = info.param.name; *p && *p != ' '; ++p)
        name += *p;
      return name + std::to_string(info.index);
    });

// A distance that reaches a radius of curvature inside the box has no offset; the same piece
// offset the other way, or a box away from the bend, has one.
TEST_F(QOROffsetOperatorTest, DistanceReachingACurvatureRadius_HasNoSolution) {
  QORCylinder* cylinder = Container()->CreateCylinder(kFrame, 10.0, 0.0, 5.0, 0.0, M_PI);
  ASSERT_NE(cylinder, nullptr);
  // On radius 10, -10 shrinks the cylinder to its axis and -12 passes beyond it. Outwards, +12
  // gives radius 22 and must succeed.
  for (double d : {-10.0, -12.0}) {
    QOR_var<QOROffsetOperator> op = Offset(cylinder, d);
    EXPECT_EQ(op->Run(), QORRunNoSolution) << d;
    EXPECT_EQ(op->GetResult(), nullptr);
  }
  QOR_var<QOROffsetOperator> op = Offset(cylinder, 12.0);
  EXPECT_EQ(op->Run(), QORRunOk);
  QORSphere* sphere = Container()->CreateSphere(kFrame, 1.0, 0.0, M_PI, -1.0, 1.0);
  ASSERT_NE(sphere, nullptr);
  // Radius 1 offset by -2 passes through the centre of the sphere.
  op = Offset(sphere, -2.0);
  EXPECT_EQ(op->Run(), QORRunNoSolution);
}

TEST_F(QOROffsetOperatorTest, BadInput_IsRefused) {
  EXPECT_EQ(QORCreateOffsetOperator(Container(), nullptr, nullptr, 1.0, QORSurLimits()), nullptr);
  QORSurface* patch = WavedPatch(Container(), 2);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(QORCreateOffsetOperator(nullptr, nullptr, patch, 1.0, QORSurLimits()), nullptr);
  // A distance that is not finite passes the creation and is refused only by Run, whereas a null
  // basis or container gives no operator at all.
  for (double d : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    QOR_var<QOROffsetOperator> op = Offset(patch, d);
    EXPECT_EQ(op->Run(), QORRunInvalidInput);
  }
  // Low u equals high u, so the box has no width.
  QOR_var<QOROffsetOperator> flat = Offset(patch, 1.0, QORSurLimits(1, 1, 1, 5));
  EXPECT_EQ(flat->Run(), QORRunInvalidInput);
  // A sub-box is offset on that box only.
  QOR_var<QOROffsetOperator> part = Offset(patch, 1.0, QORSurLimits(1, 2, 4, 5));
  ASSERT_EQ(part->Run(), QORRunOk);
  EXPECT_NEAR(part->GetResult()->GetLimits().GetHighU(), 4.0, 1e-9);
  EXPECT_NEAR(part->GetResult()->GetLimits().GetLowV(), 2.0, 1e-9);
}
