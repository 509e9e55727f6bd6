// XGM curves: the modeler curves built from each kind's data (checked by points), the p-curves
// carried onto their support's modeler surface, and the refusals of bad data.
#include "QORCircle.h"
#include "QORCurve.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QORPCurve.h"
#include "QORXGMCircle.h"
#include "QORXGMCylinder.h"
#include "QORXGMEllipse.h"
#include "QORXGMKinds.h"
#include "QORXGMLine.h"
#include "QORXGMNurbsCurve.h"
#include "QORXGMNurbsSurface.h"
#include "QORXGMPLineCurve.h"
#include "QORXGMPNurbsCurve.h"
#include "QORXGMPlane.h"
#include "QORXGMSPCurve.h"
#include "QORXGMSphere.h"
#include "QORXGMTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {
// Fills XGM curve elements taken from the store, has each build its modeler curve in the
// container, and compares points on that curve with values worked out by hand. The order matters:
// an element needs its data first, and a p-curve also needs a support surface, before CreateCurve
// can succeed. Several tests count the container's roots around a call to show that helper objects
// and refused curves do not stay behind. The last part runs a table of bad fills through one
// parameterised test, which expects the fill to be refused and the element to remain unfilled.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTolerance = 1e-9;
} // namespace

// The helpers work on the _store and _container of QORXGMFixture. They check with EXPECT because
// ASSERT needs a function that returns void, so after a failure they carry on and may hand back
// null; tests assert the pointers they depend on.
class QORXGMCurveTest : public QORXGMFixture<> {
protected:
  /// The store's element of that kind for id, kept alive by the fixture.
  template <class Kind>
  Kind* Make(int kind, QORULONG32 id) {
    // This handle ends with the call, and the raw pointer returned holds no reference of its own.
    // It is null when Kind is not a view of the element made.
    QORXGMElement_var element;
    EXPECT_EQ(_store->CreateOneXGM(kind, id, element), S_OK);
    return element.CastTo<Kind>();
  }
  /// The curve of CreateCurve in the fixture's container; null (and a failure) when refused.
  QORCurve* Curve(QORXGMCurve* xgm) {
    QORCurve* curve = nullptr;
    EXPECT_EQ(xgm->CreateCurve(_container, curve), S_OK);
    return curve;
  }
  /// An XGM plane P(u, v) = (0, 0, 5) + u (2, 0, 0) + v (1, 1, 0): oblique, not unit.
  QORXGMPlane* ObliquePlane(QORULONG32 id) {
    QORXGMPlane* plane = Make<QORXGMPlane>(QORXGMKindPlane, id);
    // The axes have lengths 2 and √2 and meet at 45 degrees, so code that made them unit or
    // perpendicular would give other points: (u, v) = (1, 1) must be (3, 1, 5).
    EXPECT_EQ(plane->SetData({0, 0, 5}, {2, 0, 0}, {1, 1, 0}), S_OK);
    return plane;
  }
};

TEST_F(QORXGMCurveTest, Line_CurveRunsFromStartToEnd) {
  QORXGMLine* line = Make<QORXGMLine>(QORXGMKindLine, 1);
  QORCurve* curve = nullptr;
  EXPECT_EQ(line->CreateCurve(_container, curve), E_FAIL) << "not filled";
  // The first point, (7, 8, 9), lies off the segment and has no effect on the curve; the second
  // and third points are its ends.
  ASSERT_EQ(line->SetLine({7, 8, 9}, {1, 2, 3}, {4, 6, 3}), S_OK);
  // A null container is a bad argument, E_INVALIDARG, whereas the unfilled element above answered
  // E_FAIL.
  EXPECT_EQ(line->CreateCurve(nullptr, curve), E_INVALIDARG);
  EXPECT_EQ(curve, nullptr);

  curve = Curve(line);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->IsAKindOf("QORLine"));
  EXPECT_TRUE(Near(curve->GetStartPoint(), {1, 2, 3}, kTolerance));
  EXPECT_TRUE(Near(curve->GetEndPoint(), {4, 6, 3}, kTolerance));
  // The segment is (3, 4, 0) long, so its length is 5 and parameter 2.5 is the middle: (1 + 1.5, 2
  // + 2, 3).
  EXPECT_TRUE(Near(curve->EvalPoint(2.5), {2.5, 4, 3}, kTolerance)) << "parameter the length";

  // CreateCurves builds in the element's own container, a new curve each time.
  const int roots = _container->GetRootCount();
  QORListPtr<QORCurve> curves;
  ASSERT_EQ(line->CreateCurves(curves, 0, 0), S_OK);
  ASSERT_EQ(curves.Size(), 1);
  // QORListPtr counts from 1, so curves[1] is the first and here the last entry.
  EXPECT_NE(curves[1], curve);
  EXPECT_TRUE(Near(curves[1]->GetEndPoint(), {4, 6, 3}, kTolerance));
  EXPECT_EQ(_container->GetRootCount(), roots + 1);
}

TEST_F(QORXGMCurveTest, CreateCurves_WithoutContainerAppendsNothing) {
  // Must come before Make: an element takes the store's container when it is created, and a later
  // change does not reach it.
  _store->SetGeoFactory(nullptr);
  QORXGMLine* line = Make<QORXGMLine>(QORXGMKindLine, 1);
  ASSERT_EQ(line->SetLine({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), S_OK);
  QORListPtr<QORCurve> curves;
  EXPECT_EQ(line->CreateCurves(curves), E_FAIL);
  EXPECT_EQ(curves.Size(), 0);
  EXPECT_NE(Curve(line), nullptr) << "a container given to CreateCurve still serves";
}

TEST_F(QORXGMCurveTest, Circle_ArcBetweenItsAnglesAndWholeTurn) {
  QORXGMCircle* arc = Make<QORXGMCircle>(QORXGMKindCircle, 1);
  const QORMathPlane plane({1, 2, 3}, {1, 0, 0}, {0, 1, 0});
  // Centre (1, 2, 3) and radius 2: angle 0 gives (3, 2, 3) and a quarter turn gives (1, 4, 3).
  ASSERT_EQ(arc->SetCircle(plane, 0.0, QORPIBY2, 2.0), S_OK);
  QORCurve* curve = Curve(arc);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->IsAKindOf("QORCircle"));
  EXPECT_TRUE(Near(curve->GetStartPoint(), {3, 2, 3}, kTolerance));
  EXPECT_TRUE(Near(curve->GetEndPoint(), {1, 4, 3}, kTolerance));
  // At 45 degrees both offsets from the centre are 2 cos(π/4) = √2.
  const double r = std::sqrt(2.0);
  EXPECT_TRUE(Near(curve->EvalPoint(QORPI / 4), {1 + r, 2 + r, 3}, kTolerance));

  QORXGMCircle* whole = Make<QORXGMCircle>(QORXGMKindCircle, 2);
  // Angles a whole turn apart are accepted and give a closed curve, whose length is 2π times the
  // radius 2.
  ASSERT_EQ(whole->SetCircle(plane, 0.0, QOR2PI, 2.0), S_OK);
  QORCurve* full = Curve(whole);
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->IsClosed());
  EXPECT_NEAR(full->GetLength(), 4 * QORPI, 1e-9);
}

TEST_F(QORXGMCurveTest, Circle_ContainerRefusalIsAStatusNotAnError) {
  // 1e-5 is a radius, but below the container's resolution: the container raises its refusal.
  QORXGMCircle* tiny = Make<QORXGMCircle>(QORXGMKindCircle, 1);
  ASSERT_EQ(tiny->SetCircle(QORMathPlane(), 0.0, 1.0, 1e-5), S_OK);
  const int roots = _container->GetRootCount();
  QORCurve* curve = nullptr;
  // Called directly and not through Curve(), which would report the expected refusal as a failure.
  EXPECT_EQ(tiny->CreateCurve(_container, curve), E_FAIL);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots);
}

TEST_F(QORXGMCurveTest, Ellipse_PointsOfItsRadii) {
  QORXGMEllipse* ellipse = Make<QORXGMEllipse>(QORXGMKindEllipse, 1);
  // The first axis of the plane is y and the second is -x, so the point at t is (-sin t, 3 cos t,
  // 1). The start is (0, 3, 1), the quarter (-1, 0, 1); swapped radii would start at (0, 1, 1).
  ASSERT_EQ(
      ellipse->SetEllipse(QORMathPlane({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}), 0.0, QORPI, 3.0, 1.0),
      S_OK);
  QORCurve* curve = Curve(ellipse);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(Near(curve->GetStartPoint(), {0, 3, 1}, kTolerance));
  EXPECT_TRUE(Near(curve->GetEndPoint(), {0, -3, 1}, kTolerance));
  EXPECT_TRUE(Near(curve->EvalPoint(QORPIBY2), {-1, 0, 1}, kTolerance));
}

TEST_F(QORXGMCurveTest, NurbsCurve_RationalQuarterLiesOnTheCircle) {
  QORXGMNurbsCurve* nurbs = Make<QORXGMNurbsCurve>(QORXGMKindNurbsCurve, 1);
  const double knots[6] = {0, 0, 0, 1, 1, 1};
  const double poles[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
  // The middle weight is cos 45°, which makes this quadratic an exact quarter circle. With equal
  // weights the point at 0.5 would be (0.75, 0.75, 0), about 1.06 from the centre, so lost weights
  // show up below.
  const double weights[3] = {1, std::sqrt(0.5), 1};
  // Order 3 means degree 2, and the counts must agree: 6 knots less order 3 gives 3 poles. The
  // last two arguments are the rational and periodic flags.
  ASSERT_EQ(nurbs->SetNurbsData(3, 6, knots, 3, poles, weights, 1, 0), S_OK);
  QORCurve* curve = Curve(nurbs);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->IsAKindOf("QORNurbsCurve"));
  for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    const QORMathPoint p = curve->EvalPoint(t);
    EXPECT_NEAR(p.DistanceTo({0, 0, 0}), 1.0, 1e-12) << t;
    EXPECT_NEAR(p.GetZ(), 0.0, 1e-12) << t;
  }
  EXPECT_TRUE(Near(curve->EvalPoint(0.5), {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-12));
}

TEST_F(QORXGMCurveTest, NurbsCurve_KnotsWithMultiplicitiesAndWeightsIgnoredWhenNotRational) {
  // Cubic on {0, 1, 2} with an inner single knot: clamped ends meet the end poles.
  QORXGMNurbsCurve* nurbs = Make<QORXGMNurbsCurve>(QORXGMKindNurbsCurve, 1);
  const double knots[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  const double poles[15] = {0, 0, 0, 1, 2, 0, 2, 2, 0, 3, 0, 0, 4, 1, 1};
  // A negative, a zero and a NaN weight. With the rational flag at 0 they must not be looked at; a
  // zero weight with the flag at 1 is refused in the table of bad fills.
  const double badWeights[5] = {-1, 0, kNaN, 1, 1};
  ASSERT_EQ(nurbs->SetNurbsData(4, 9, knots, 5, poles, badWeights, 0, 0), S_OK);
  // The static cast keeps a null pointer null, so the check on the next line still works.
  QORNurbsCurve* curve = static_cast<QORNurbsCurve*>(Curve(nurbs));
  ASSERT_NE(curve, nullptr);
  EXPECT_FALSE(curve->IsRational());
  EXPECT_EQ(curve->GetDegree(), 3);
  // The modeler counts distinct knots: nine values, but just 0, 1 and 2.
  EXPECT_EQ(curve->GetKnotVector().GetNumberOfKnots(), 3);
  EXPECT_TRUE(Near(curve->GetStartPoint(), {0, 0, 0}, kTolerance));
  EXPECT_TRUE(Near(curve->GetEndPoint(), {4, 1, 1}, kTolerance));
  EXPECT_DOUBLE_EQ(curve->GetLimits().GetEnd(), 2.0);
}

TEST_F(QORXGMCurveTest, NurbsCurve_PeriodicFlagReadsOnePeriodOrTheUnwrappedForm) {
  // Degree 1 on one period {0, 1, 2, 3}: three poles, a closed triangle.
  const double knots[4] = {0, 1, 2, 3};
  const double triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  QORXGMNurbsCurve* periodic = Make<QORXGMNurbsCurve>(QORXGMKindNurbsCurve, 1);
  // With the periodic flag, four knots bound three spans and take one pole for each. Parameter 1
  // meets the second pole, and the end of the period, 3, comes back to the first.
  ASSERT_EQ(periodic->SetNurbsData(2, 4, knots, 3, triangle, nullptr, 0, 1), S_OK);
  QORCurve* closed = Curve(periodic);
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->IsPeriodic());
  EXPECT_TRUE(Near(closed->EvalPoint(1.0), {1, 0, 0}, kTolerance));
  EXPECT_TRUE(Near(closed->EvalPoint(3.0), {0, 0, 0}, kTolerance));
  EXPECT_EQ(Make<QORXGMNurbsCurve>(QORXGMKindNurbsCurve, 2)
                ->SetNurbsData(2, 4, knots, 3, triangle, nullptr, 0, 0),
            E_INVALIDARG)
      << "without the flag the knots give two poles";

  // Periodic flag on knots written out unwrapped (poles = knots - order): read as they are.
  const double unwrapped[6] = {0, 0, 1, 2, 3, 3};
  // The fourth pole repeats the first, so the triangle closes in space although the curve is not
  // periodic.
  const double four[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  QORXGMNurbsCurve* written = Make<QORXGMNurbsCurve>(QORXGMKindNurbsCurve, 3);
  // Six knots less order 2 gives the four poles, so the plain count already fits and the flag must
  // not add a wrap.
  ASSERT_EQ(written->SetNurbsData(2, 6, unwrapped, 4, four, nullptr, 0, 1), S_OK);
  QORCurve* open = Curve(written);
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(open->IsPeriodic());
  EXPECT_TRUE(Near(open->EvalPoint(2.0), {0, 1, 0}, kTolerance));
}

TEST_F(QORXGMCurveTest, PLine_OnObliquePlaneGivesTheExchangePoints) {
  QORXGMPLineCurve* pline = Make<QORXGMPLineCurve>(QORXGMKindPLineCurve, 1);
  // The range 0 to 2 is measured in (u, v), not in space: the u axis is 2 long, so x runs from 3
  // to 7, a length of 4.
  ASSERT_EQ(pline->SetLineData({1, 1}, QORMathDirection2D(1, 0), 0.0, 2.0), S_OK);
  QORCurve* curve = nullptr;
  EXPECT_EQ(pline->CreateCurve(_container, curve), E_FAIL) << "no support";
  ASSERT_EQ(pline->SetSupportSurface(ObliquePlane(2)), S_OK);

  // Counted before the build, so the result may add one root and the helpers made on the way none.
  const int roots = _container->GetRootCount();
  curve = Curve(pline);
  ASSERT_NE(curve, nullptr);
  EXPECT_FALSE(curve->IsPCurve()) << "a 3D curve, the trace in space";
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "the support and the p-line are removed";
  // (u, v) = (1, 1) and (3, 1): origin + u (2, 0, 0) + v (1, 1, 0).
  EXPECT_TRUE(Near(curve->GetStartPoint(), {3, 1, 5}, kTolerance));
  EXPECT_TRUE(Near(curve->GetEndPoint(), {7, 1, 5}, kTolerance));
  // InterpolateParam turns a fraction into a parameter, so the test need not know the curve's
  // range. Half way is (u, v) = (2, 1), which gives (4 + 1, 1, 5).
  EXPECT_TRUE(Near(curve->EvalPoint(curve->InterpolateParam(0.5)), {5, 1, 5}, kTolerance));

  // The curve on a surface is its p-curve's curve.
  QORXGMSPCurve* onSurface = Make<QORXGMSPCurve>(QORXGMKindSPCurve, 3);
  EXPECT_EQ(onSurface->CreateCurve(_container, curve), E_FAIL) << "no p-curve";
  EXPECT_EQ(onSurface->SetPCurve(nullptr), E_INVALIDARG);
  // The element has no geometry of its own here: it is filled by its p-curve, and that one's
  // support places the result in space.
  ASSERT_EQ(onSurface->SetPCurve(pline), S_OK);
  QORCurve* same = Curve(onSurface);
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(Near(same->GetEndPoint(), {7, 1, 5}, kTolerance));
}

TEST_F(QORXGMCurveTest, PNurbs_OnNurbsSurfaceInExchangePoleOrder) {
  // Bilinear patch with poles given U fastest: (0,0) (1,0) (0,1) (1,1) -> z = u v.
  QORXGMNurbsSurface* patch = Make<QORXGMNurbsSurface>(QORXGMKindNurbsSurface, 1);
  const double knots[4] = {0, 0, 1, 1};
  const double poles[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
  // The pole order matters: read with V fastest, the poles (1, 0, 0) and (0, 1, 0) would change
  // places and the edge tested below would start at (0, 1, 0).
  ASSERT_EQ(patch->SetNurbsData(2, 4, knots, 2, 4, knots, 2, 2, poles, nullptr, 0, 0, 0), S_OK);

  // The p-NURBS from (u, v) = (1, 0) to (1, 1): the patch's edge from (1, 0, 0) to (1, 1, 1).
  QORXGMPNurbsCurve* pnurbs = Make<QORXGMPNurbsCurve>(QORXGMKindPNurbsCurve, 2);
  // Two numbers per pole: (1, 0), then (1, 1).
  const double uv[4] = {1, 0, 1, 1};
  ASSERT_EQ(pnurbs->SetNurbsData(2, 4, knots, 2, uv, nullptr, 0, 0), S_OK);
  ASSERT_EQ(pnurbs->SetSupportSurface(patch), S_OK);
  QORCurve* edge = Curve(pnurbs);
  ASSERT_NE(edge, nullptr);
  EXPECT_FALSE(edge->IsPCurve());
  // Off a plane the trace is fitted within the resolution.
  const double resolution = _container->GetResolution();
  EXPECT_TRUE(Near(edge->GetStartPoint(), {1, 0, 0}, resolution));
  EXPECT_TRUE(Near(edge->GetEndPoint(), {1, 1, 1}, resolution));
  // On this edge u is 1, so z = u v is just v: half way is (1, 0.5, 0.5).
  EXPECT_TRUE(Near(edge->EvalPoint(edge->InterpolateParam(0.5)), {1, 0.5, 0.5}, resolution));

  // Extents limit the curve on the B-spline's own parameter.
  ASSERT_EQ(pnurbs->SetParamExtents(0.25, 1.0), S_OK);
  QORCurve* limited = Curve(pnurbs);
  ASSERT_NE(limited, nullptr);
  EXPECT_TRUE(Near(limited->GetStartPoint(), {1, 0.25, 0.25}, resolution));
}

TEST_F(QORXGMCurveTest, PLine_OnCylinderIsItsTraceInSpace) {
  // Radius 2 about z over angles [0, 2 pi] and the exchange axial range [2, 5]: the rim at
  // v = 3 from angle 0 to pi, and a rule at angle pi/2 from v = 2 to 5.
  QORXGMCylinder* cylinder = Make<QORXGMCylinder>(QORXGMKindCylinder, 1);
  ASSERT_EQ(cylinder->SetData(QORMathPlane(), 3.0, 0.0, QOR2PI, 2.0), S_OK);
  const double uRange[2] = {0.0, QOR2PI}, vRange[2] = {2.0, 5.0};
  // The lower bound is 2, not 0, on purpose for the check: v is the height along z itself, so v =
  // 3 must land at z = 3 and not 3 above the lower rim.
  ASSERT_EQ(cylinder->SetParamExtents(uRange, vRange), S_OK);
  struct Case {
    QORMathPoint2D start;
    QORMathDirection2D direction;
    double length;
  };
  const int roots = _container->GetRootCount();
  // Identifier 1 is the cylinder's. Each case takes a new one, as the store would return the same
  // element for a repeated identifier.
  QORULONG32 id = 2;
  for (const Case& c : {Case{{0, 3}, QORMathDirection2D(1, 0), QORPI},
                        Case{{QORPIBY2, 2}, QORMathDirection2D(0, 1), 3.0}}) {
    QORXGMPLineCurve* pline = Make<QORXGMPLineCurve>(QORXGMKindPLineCurve, id++);
    ASSERT_EQ(pline->SetLineData(c.start, c.direction, 0.0, c.length), S_OK);
    ASSERT_EQ(pline->SetSupportSurface(cylinder), S_OK);
    QORCurve* curve = Curve(pline);
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsPCurve());
    for (int s = 0; s <= 8; ++s) {
      const double u = c.start.GetX() + c.direction.GetX() * c.length * s / 8;
      const double v = c.start.GetY() + c.direction.GetY() * c.length * s / 8;
      // The expected point comes straight from the cylinder's equation. In the first case at s =
      // 4, u is π/2 and v is 3, which gives (0, 2, 3).
      const QORMathPoint exchange(2 * std::cos(u), 2 * std::sin(u), v);
      // Points are compared at equal fractions, so this checks the direction and the even pace of
      // the trace as well as its shape.
      EXPECT_LE(curve->EvalPoint(curve->InterpolateParam(s / 8.0)).DistanceTo(exchange),
                _container->GetResolution())
          << u << " " << v;
    }
    // Removed in each pass, so the count after the loop can be compared with the one taken before
    // it.
    _container->Remove(curve);
  }
  EXPECT_EQ(_container->GetRootCount(), roots);
}

TEST_F(QORXGMCurveTest, PCurve_SupportWithoutSurfaceOrRefusedCurveLeavesNothing) {
  QORXGMSphere* sphere = Make<QORXGMSphere>(QORXGMKindSphere, 1);
  ASSERT_EQ(sphere->SetData(QORMathAxis(), 0, QOR2PI, -QORPIBY2, QORPIBY2, 1), S_OK);
  QORXGMPLineCurve* pline = Make<QORXGMPLineCurve>(QORXGMKindPLineCurve, 2);
  ASSERT_EQ(pline->SetLineData({0, 0}, QORMathDirection2D(0, 1), 0.0, 1.0), S_OK);
  ASSERT_EQ(pline->SetSupportSurface(sphere), S_OK);
  QORCurve* curve = nullptr;
  // The sphere makes its modeler surface: the p-line is a curve on it.
  EXPECT_EQ(pline->CreateCurve(_container, curve), S_OK);
  EXPECT_NE(curve, nullptr);
  // Taken after the sphere's curve has been made, so the final comparison covers the two refusals
  // below and nothing earlier.
  const int roots = _container->GetRootCount();

  // A plane without data is accepted as a support; the refusal comes when CreateCurve needs its
  // surface.
  ASSERT_EQ(pline->SetSupportSurface(Make<QORXGMPlane>(QORXGMKindPlane, 3)), S_OK);
  EXPECT_EQ(pline->CreateCurve(_container, curve), E_FAIL) << "support not filled";

  // 1e-5 in (u, v) is a segment for the element, a point for the container: the support made
  // for it is removed again.
  QORXGMPLineCurve* dot = Make<QORXGMPLineCurve>(QORXGMKindPLineCurve, 4);
  ASSERT_EQ(dot->SetLineData({0, 0}, QORMathDirection2D(1, 0), 0.0, 1e-5), S_OK);
  ASSERT_EQ(dot->SetSupportSurface(ObliquePlane(5)), S_OK);
  EXPECT_EQ(dot->CreateCurve(_container, curve), E_FAIL);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots);
}

namespace {
/// A fill with bad data on a fresh element of one kind; the element must stay unfilled.
struct BadFill {
  const char* name;
  // Must be the kind that fill casts to: the fills use static_cast, which does not notice a wrong
  // type.
  int kind;
  std::function<HRESULT(QORXGMCurve*)> fill;
};

// GoogleTest finds this operator through the type's namespace and prints the name for a failing
// row.
std::ostream& operator<<(std::ostream& out, const BadFill& bad) { return out << bad.name; }

// These knots and poles fit each other at order 3: 6 - 3 = 3. The NURBS rows start from them and
// spoil one thing, so the refusal can be put down to that.
const double kKnots6[6] = {0, 0, 0, 1, 1, 1};
const double kPoles9[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};

// Shortens the NURBS rows; the periodic flag is fixed at 0, so the plain rule poles = knots -
// order applies.
HRESULT Nurbs(QORXGMCurve* c, int order, int nbKnots, const double* knots, int nbPoles,
              const double* poles, const double* weights, int rational) {
  return static_cast<QORXGMNurbsCurve*>(c)->SetNurbsData(order, nbKnots, knots, nbPoles, poles,
                                                         weights, rational, 0);
}

// The table is built on the first call and kept. The arrays are static too, which lets the lambdas
// use them without a capture and keeps them alive until the fills run.
const std::vector<BadFill>& BadFills() {
  // The fifth knot, 0.5, falls back below the fourth.
  static const double decreasing[6] = {0, 0, 0, 1, 0.5, 1};
  // The knot 0.5 comes three times where degree 2 allows two. The count itself fits, 7 - 3 = 4
  // poles, so it can't be the cause of the refusal.
  static const double tooManyInner[7] = {0, 0, 0, 0.5, 0.5, 0.5, 1};
  static const double nanPole[9] = {1, 0, 0, kNaN, 1, 0, 0, 1, 0};
  static const double zeroWeight[3] = {1, 0, 1};
  // The NaN is the first coordinate of the second pair.
  static const double nanUV[6] = {0, 0, kNaN, 1, 1, 1};
  static const std::vector<BadFill> fills = {
      {"LineNaN", QORXGMKindLine,
       [](QORXGMCurve* c) {
         return static_cast<QORXGMLine*>(c)->SetLine({0, 0, 0}, {kNaN, 0, 0}, {1, 0, 0});
       }},
      {"LinePointsWithinResolution", QORXGMKindLine,
       [](QORXGMCurve* c) {
         // The points are finite and different, but at 0.0005 apart they count as one for the
         // fixture's container.
         return static_cast<QORXGMLine*>(c)->SetLine({0, 0, 0}, {0, 0, 0}, {0.0005, 0, 0});
       }},
      {"CircleZeroRadius", QORXGMKindCircle,
       [](QORXGMCurve* c) {
         return static_cast<QORXGMCircle*>(c)->SetCircle(QORMathPlane(), 0, 1, 0);
       }},
      {"CircleEqualAngles", QORXGMKindCircle,
       [](QORXGMCurve* c) {
         return static_cast<QORXGMCircle*>(c)->SetCircle(QORMathPlane(), 1, 1, 1);
       }},
      {"CircleMoreThanATurn", QORXGMKindCircle,
       [](QORXGMCurve* c) {
         // 7 is more than 2π, about 6.283.
         return static_cast<QORXGMCircle*>(c)->SetCircle(QORMathPlane(), 0, 7, 1);
       }},
      {"CircleParallelPlane", QORXGMKindCircle,
       [](QORXGMCurve* c) {
         // The second direction is twice the first, so the two span no plane.
         return static_cast<QORXGMCircle*>(c)->SetCircle(
             QORMathPlane({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0, 1, 1);
       }},
      {"EllipseNegativeRadius", QORXGMKindEllipse,
       [](QORXGMCurve* c) {
         return static_cast<QORXGMEllipse*>(c)->SetEllipse(QORMathPlane(), 0, 1, 2, -1);
       }},
      {"NurbsOrderOne", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 1, 6, kKnots6, 3, kPoles9, nullptr, 0); }},
      {"NurbsCountMismatch", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, kKnots6, 2, kPoles9, nullptr, 0); }},
      {"NurbsDecreasingKnots", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, decreasing, 3, kPoles9, nullptr, 0); }},
      {"NurbsInnerMultiplicityAboveDegree", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 7, tooManyInner, 4, kPoles9, nullptr, 0); }},
      {"NurbsNullKnots", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, nullptr, 3, kPoles9, nullptr, 0); }},
      {"NurbsNullPoles", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, kKnots6, 3, nullptr, nullptr, 0); }},
      {"NurbsNaNPole", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, kKnots6, 3, nanPole, nullptr, 0); }},
      {"NurbsRationalWithoutWeights", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, kKnots6, 3, kPoles9, nullptr, 1); }},
      {"NurbsZeroWeight", QORXGMKindNurbsCurve,
       [](QORXGMCurve* c) { return Nurbs(c, 3, 6, kKnots6, 3, kPoles9, zeroWeight, 1); }},
      {"PNurbsNaNPole", QORXGMKindPNurbsCurve,
       [](QORXGMCurve* c) {
         // Order, knots and pole count are right, which leaves the NaN as the one reason to
         // refuse.
         return static_cast<QORXGMPNurbsCurve*>(c)->SetNurbsData(3, 6, kKnots6, 3, nanUV, nullptr,
                                                                 0, 0);
       }},
      {"PNurbsEmptyExtents", QORXGMKindPNurbsCurve,
       [](QORXGMCurve* c) { return static_cast<QORXGMPNurbsCurve*>(c)->SetParamExtents(1, 1); }},
      {"PLineEmptyRange", QORXGMKindPLineCurve,
       [](QORXGMCurve* c) {
         return static_cast<QORXGMPLineCurve*>(c)->SetLineData({0, 0}, QORMathDirection2D(), 2, 2);
       }},
      {"PLineNaNOrigin", QORXGMKindPLineCurve,
       [](QORXGMCurve* c) {
         return static_cast<QORXGMPLineCurve*>(c)->SetLineData({kNaN, 0}, QORMathDirection2D(), 0,
                                                               1);
       }},
      {"EndPointsNaN", QORXGMKindLine,
       [](QORXGMCurve* c) {
         // A call of the base class, so no cast is needed.
         return c->SetEndPoints({0, 0, 0}, {0, kNaN, 0});
       }},
  };
  return fills;
}
} // namespace

class QORXGMCurveBadDataTest : public QORXGMFixture<::testing::TestWithParam<BadFill>> {};

TEST_P(QORXGMCurveBadDataTest, Fill_RefusedAndNothingKept) {
  QORXGMElement_var element;
  ASSERT_EQ(_store->CreateOneXGM(GetParam().kind, 1, element), S_OK);
  QORXGMCurve* curve = element.CastTo<QORXGMCurve>();
  ASSERT_NE(curve, nullptr);
  // A p-curve without a support fails in CreateCurve anyway. With a valid plane in place, the
  // E_FAIL expected below can only come from the refused data.
  if (QORXGMPCurve* pcurve = element.CastTo<QORXGMPCurve>()) {
    QORXGMElement_var plane;
    ASSERT_EQ(_store->CreateOneXGMPlane(2, plane), S_OK);
    ASSERT_EQ(plane.CastTo<QORXGMPlane>()->SetDataFromNormal({0, 0, 0}, {0, 0, 1}), S_OK);
    ASSERT_EQ(pcurve->SetSupportSurface(plane.CastTo<QORXGMSurface>()), S_OK);
  }
  // Two codes are told apart: the fill answers E_INVALIDARG for its data, and the later calls
  // answer E_FAIL because the element is still empty.
  EXPECT_EQ(GetParam().fill(curve), E_INVALIDARG);
  QORCurve* made = nullptr;
  EXPECT_EQ(curve->CreateCurve(_container, made), E_FAIL) << "still not filled";
  EXPECT_EQ(made, nullptr);
  QORMathPoint start, end;
  // The end points must not have been stored in part either, for instance by a fill that checks
  // one point and keeps it before refusing the other.
  EXPECT_EQ(curve->GetEndPoints(start, end), E_FAIL);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(EveryCurveKind, QORXGMCurveBadDataTest, ::testing::ValuesIn(BadFills()),
                         [](const ::testing::TestParamInfo<BadFill>& info) {
                           return std::string(info.param.name);
                         });
