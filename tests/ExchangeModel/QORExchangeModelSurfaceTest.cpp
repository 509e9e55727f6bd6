// Surfaces of the exchange model: points, normals and tangents equal to each kind's
// parametrisation through QORIExchangeSurface, the typed data each kind hands out, and the
// B-spline info-then-data protocol.
#include "QORExchangeModelTestSupport.h"

#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelBlendSurface.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCone.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelOffsetSurface.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelRuledSurface.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORExchangeModelTorus.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Vec = QORMathVector;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// sqrt(0.5) gives kZ and kY length 1, as 0.5 + 0.5 = 1. It has to stay above them, because
// constants in one file are initialised in the order they are written.
const double kS = std::sqrt(0.5);
// A tilted frame: X = (1, 0, 0), Z = (0, 1, 1)/sqrt2, Y = Z x X.
const Vec kX(1, 0, 0), kZ(0, kS, kS), kY(0, kS, -kS);
// Three different non-zero coordinates, so that a forgotten origin or swapped axes change the
// result.
const Vec kO(1, -2, 0.5);

QORMathPoint P(const Vec& v) { return QORMathPoint(v.GetX(), v.GetY(), v.GetZ()); }
// Unit direction at angle u, turning from kX at 0 to kY at pi/2. It is perpendicular to kZ
// throughout, so a radius times Radial(u) plus a height times kZ describes the kinds turned about
// the axis.
Vec Radial(double u) { return kX * std::cos(u) + kY * std::sin(u); }

// Here the model is shared by the test body and the fixture. It is declared after _live, so it is
// built later and destroyed earlier, which keeps _live in being for the model's whole life.
class QORExchangeModelSurfaceTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
  QORExchangeModel _model;
};

// One row of the table behind the parametrisation test. make builds the surface through its
// setters, and expected gives the same surface as a plain formula, so the two reach their points
// by separate ways.
struct SurfaceCase {
  const char* kind;
  std::function<QOR_var<QORExchangeModelSurface>(QORExchangeModel&)> make;
  // The test also calls this slightly to either side of a sample to form differences, so the
  // formula has to be smooth around the sampled points.
  std::function<Vec(double, double)> expected;
  // Index 0 is u and index 1 is v, as in the arrays GetParamRangeRect fills.
  double low[2], high[2];
  const IID* type;
  /// Where given, a direction the normal must point along (outwards of the kind's solid).
  std::function<Vec(double, double)> outward;
};

// Brings the handles of the different kinds to one type, so that all the make functions fit the
// same std::function signature.
template <class T>
QOR_var<QORExchangeModelSurface> AsSurface(const QOR_var<T>& surface) {
  return QOR_var<QORExchangeModelSurface>(static_cast<QORExchangeModelSurface*>(surface.Ptr()));
}

std::vector<SurfaceCase> SurfaceCases() {
  // The cone's formula captures this by value, because the lambda outlives this function. With
  // tan(30 degrees) = 0.577, the radius at v = 2 is 1 + 2 * 0.577 = 2.155.
  const double tanA = std::tan(QORPI / 6);
  return {
      {"plane",
       [](QORExchangeModel& m) {
         auto s = m.Make<QORExchangeModelPlane>();
         // The normal has length 2 and the reference is not perpendicular to it. Taking out the
         // part along kZ, which is (0, 0.5, 0.5), leaves exactly kX, so the formula can use the
         // unit frame.
         EXPECT_TRUE(s->SetPlane(P(kO), kZ * 2.0, Vec(1, 0.5, 0.5)));
         // The order is u low, v low, u high, v high: the two lower bounds come first, not the two
         // bounds of u.
         EXPECT_TRUE(s->SetRange(-1, -2, 3, 4));
         return AsSurface(s);
       },
       [](double u, double v) { return kO + kX * u + kY * v; },
       {-1, -2},
       {3, 4},
       &IID_QORIExchangePlane,
       [](double, double) { return kZ; }},
      {"cylinder",
       [](QORExchangeModel& m) {
         auto s = m.Make<QORExchangeModelCylinder>();
         EXPECT_TRUE(s->SetCylinder(P(kO), kZ, kX, 2.0));
         EXPECT_TRUE(s->SetRange(0, -1, QOR2PI, 3));
         return AsSurface(s);
       },
       [](double u, double v) { return kO + Radial(u) * 2.0 + kZ * v; },
       {0, -1},
       {QOR2PI, 3},
       &IID_QORIExchangeCylinder,
       [](double u, double) { return Radial(u); }},
      {"cone",
       [](QORExchangeModel& m) {
         auto s = m.Make<QORExchangeModelCone>();
         // v is the height along the axis, not the length along the slope. The outward normal
         // therefore leans back by the half angle: cos(30 degrees) along the radius and sin(30
         // degrees) = 0.5 against the axis.
         EXPECT_TRUE(s->SetCone(P(kO), kZ, kX, 1.0, QORPI / 6));
         EXPECT_TRUE(s->SetRange(0, 0, QOR2PI, 2));
         return AsSurface(s);
       },
       [tanA](double u, double v) { return kO + Radial(u) * (1 + v * tanA) + kZ * v; },
       {0, 0},
       {QOR2PI, 2},
       &IID_QORIExchangeCone,
       [](double u, double) { return Radial(u) * std::cos(QORPI / 6) - kZ * 0.5; }},
      {"sphere",
       [](QORExchangeModel& m) {
         auto s = m.Make<QORExchangeModelSphere>();
         // No range is set, so the expected bounds are the natural ones: a full turn in u, and v
         // from pole to pole.
         EXPECT_TRUE(s->SetSphere(P(kO), kZ, kX, 1.5));
         return AsSurface(s);
       },
       [](double u, double v) {
         return kO + Radial(u) * (1.5 * std::cos(v)) + kZ * (1.5 * std::sin(v));
       },
       {0, -QORPIBY2},
       {QOR2PI, QORPIBY2},
       &IID_QORIExchangeSphere,
       [](double u, double v) { return Radial(u) * std::cos(v) + kZ * std::sin(v); }},
      {"torus",
       [](QORExchangeModel& m) {
         auto s = m.Make<QORExchangeModelTorus>();
         // As for the sphere, the range is the natural one, here a full turn in both directions.
         EXPECT_TRUE(s->SetTorus(P(kO), kZ, kX, 3.0, 1.0));
         return AsSurface(s);
       },
       [](double u, double v) { return kO + Radial(u) * (3 + std::cos(v)) + kZ * std::sin(v); },
       {0, 0},
       {QOR2PI, QOR2PI},
       &IID_QORIExchangeTorus,
       [](double u, double v) { return Radial(u) * std::cos(v) + kZ * std::sin(v); }},
      {"B-spline surface (quadratic x linear, rational)",
       [](QORExchangeModel& m) {
         // A knot vector has count + degree + 1 entries: 3 + 2 + 1 = 6 along u and 2 + 1 + 1 = 4
         // along v. The weights are the same in both rows, so the formula below needs only three
         // of them.
         auto s = m.Make<QORExchangeModelBSplineSurface>();
         // Pole (i, j) at j * 3 + i.
         EXPECT_TRUE(
             s->SetBSpline(2, 1, 3, 2,
                           {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 2), QORMathPoint(2, 0, 0),
                            QORMathPoint(0, 3, 0), QORMathPoint(1, 3, 2), QORMathPoint(2, 3, 1)},
                           {0, 0, 0, 1, 1, 1}, {0, 0, 2, 2}, {1, 2, 1, 1, 2, 1}));
         return AsSurface(s);
       },
       [](double u, double v) {
         const Vec poles[2][3] = {{Vec(0, 0, 0), Vec(1, 0, 2), Vec(2, 0, 0)},
                                  {Vec(0, 3, 0), Vec(1, 3, 2), Vec(2, 3, 1)}};
         // With the end knots repeated degree + 1 times and no interior knot, the basis reduces to
         // the Bernstein polynomials. At u = 0.5 they are 0.25, 0.5 and 0.25.
         const double bu[3] = {(1 - u) * (1 - u), 2 * u * (1 - u), u * u};
         // The knots along v run from 0 to 2, hence the division by 2.
         const double bv[2] = {1 - v / 2, v / 2};
         const double w[3] = {1, 2, 1};
         Vec sum;
         double weight = 0;
         for (int j = 0; j < 2; ++j)
           for (int i = 0; i < 3; ++i) {
             sum += poles[j][i] * (bu[i] * bv[j] * w[i]);
             weight += bu[i] * bv[j] * w[i];
           }
         // Dividing by the summed weights makes the result rational. At u = 0.5 the sum is 0.25 +
         // 2 * 0.5 + 0.25 = 1.5, so leaving this out would scale the point by 1.5.
         return sum / weight;
       },
       {0, 0},
       {1, 2},
       &IID_QORIExchangeBSplineSurface,
       nullptr},
      {"blend along a circular spine",
       [](QORExchangeModel& m) {
         auto spine = m.Make<QORExchangeModelCircle>();
         EXPECT_TRUE(spine->SetCircle(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 5.0));
         auto s = m.Make<QORExchangeModelBlendSurface>();
         // The supports may be null: the spine, the radius and the reference are enough to
         // evaluate the surface.
         EXPECT_TRUE(s->SetBlend(nullptr, nullptr, spine, 1.0, 1, -1));
         // The reference fixes where u = 0 lies on the section circle: straight up from the spine
         // along Z.
         EXPECT_TRUE(s->SetReference(Vec(0, 0, 1)));
         EXPECT_TRUE(s->SetRange(0.2, 0.1, 2.5, 3.0));
         return AsSurface(s);
       },
       [](double u, double v) {
         // u runs round a section of radius 1 and v along the spine of radius 5. At u = 0 the
         // point is 1 above the spine, and at u = pi/2 it is 6 from the centre.
         return Vec(std::cos(v), std::sin(v), 0) * (5 + std::sin(u)) + Vec(0, 0, std::cos(u));
       },
       {0.2, 0.1},
       {2.5, 3.0},
       &IID_QORIExchangeBlendSurface,
       nullptr},
      {"offset of a sphere",
       [](QORExchangeModel& m) {
         auto basis = m.Make<QORExchangeModelSphere>();
         EXPECT_TRUE(basis->SetSphere(P(kO), kZ, kX, 1.5));
         auto s = m.Make<QORExchangeModelOffsetSurface>();
         // An offset of 0.5 along the outward normal turns the radius 1.5 into 2.0, which is the
         // radius in the formula.
         EXPECT_TRUE(s->SetOffset(basis, 0.5));
         // v stops at 1.2, short of the poles at about 1.57, because the sphere has no normal
         // there to offset along.
         EXPECT_TRUE(s->SetRange(0, -1.2, QOR2PI, 1.2));
         return AsSurface(s);
       },
       [](double u, double v) {
         return kO + Radial(u) * (2.0 * std::cos(v)) + kZ * (2.0 * std::sin(v));
       },
       {0, -1.2},
       {QOR2PI, 1.2},
       &IID_QORIExchangeOffsetSurface,
       [](double u, double v) { return Radial(u) * std::cos(v) + kZ * std::sin(v); }},
      {"ruled between a line and a reversed line",
       [](QORExchangeModel& m) {
         auto first = m.Make<QORExchangeModelLine>();
         auto second = m.Make<QORExchangeModelLine>();
         // The line is 4 long, yet u runs from 0 to 1 on the ruled surface, so the curves' own
         // parameters are rescaled: u = 0.5 meets this line at x = 2.
         EXPECT_TRUE(first->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0)));
         EXPECT_TRUE(second->SetFromPoints(QORMathPoint(4, 0, 2), QORMathPoint(0, 1, 2)));
         auto s = m.Make<QORExchangeModelRuledSurface>();
         // The true runs the second line backwards: u = 0 pairs (0, 0, 0) with (0, 1, 2), its end
         // point, and u = 1 pairs (4, 0, 0) with (4, 0, 2).
         EXPECT_TRUE(s->SetRuled(first, second, true));
         return AsSurface(s);
       },
       [](double u, double v) { return Vec(4 * u, 0, 0) * (1 - v) + Vec(4 * u, 1 - u, 2) * v; },
       {0, 0},
       {1, 1},
       &IID_QORIExchangeRuledSurface,
       nullptr},
      {"revolution of a line about Z",
       [](QORExchangeModel& m) {
         auto profile = m.Make<QORExchangeModelLine>();
         EXPECT_TRUE(profile->SetFromPoints(QORMathPoint(2, 0, 0), QORMathPoint(3, 0, 4)));
         auto s = m.Make<QORExchangeModelSurfaceOfRevolution>();
         // The axis direction has length 2 and only its direction counts. The last two numbers are
         // the limits of the turning angle, which is v.
         EXPECT_TRUE(s->SetRevolution(profile, QORMathPoint(0, 0, 0), Vec(0, 0, 2), 0, QORPI));
         return AsSurface(s);
       },
       [](double u, double v) {
         // u is the length along the profile, which is sqrt(1 + 16) long. At u = sqrt(17), k is 1
         // and the point is 3 from the axis at height 4.
         const double k = u / std::sqrt(17.0), x = 2 + k;
         return Vec(x * std::cos(v), x * std::sin(v), 4 * k);
       },
       {0, 0},
       {std::sqrt(17.0), QORPI},
       &IID_QORIExchangeSurfaceOfRevolution,
       nullptr},
      {"tabulated cylinder on a circle",
       [](QORExchangeModel& m) {
         auto directrix = m.Make<QORExchangeModelCircle>();
         EXPECT_TRUE(directrix->SetCircle(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 1));
         auto s = m.Make<QORExchangeModelTabulatedCylinder>();
         // The direction is brought to length 1, so v measures distance: v = 3 gives z = 3, not 6.
         EXPECT_TRUE(s->SetTabulatedCylinder(directrix, Vec(0, 0, 2), 0.0, 3.0));
         return AsSurface(s);
       },
       [](double u, double v) { return Vec(std::cos(u), std::sin(u), v); },
       {0, 0},
       {QOR2PI, 3},
       &IID_QORIExchangeTabulatedCylinder,
       [](double u, double) { return Vec(std::cos(u), std::sin(u), 0); }},
  };
}

} // namespace

TEST_F(QORExchangeModelSurfaceTest, EachKind_AnswersPointsNormalsAndTangentsOfItsParametrisation) {
  for (const SurfaceCase& c : SurfaceCases()) {
    SCOPED_TRACE(c.kind);
    auto element = c.make(_model);
    ASSERT_TRUE(element->IsValid());
    QORIExchangeSurface_var surface(element.Ptr());
    ASSERT_FALSE(surface.IsNull());
    // Starts as the null identifier, so a call that answers S_OK without writing the type is
    // noticed.
    IID type = QORNullGuid;
    ASSERT_EQ(surface->GetSurfaceType(&type), S_OK);
    EXPECT_EQ(type, *c.type);
    double low[2], high[2];
    // The null last argument means no face, so the range is the surface's own.
    ASSERT_EQ(surface->GetParamRangeRect(low, high, nullptr), S_OK);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(low[k], c.low[k], 1e-12);
      EXPECT_NEAR(high[k], c.high[k], 1e-12);
    }
    std::vector<double> uv;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // The fractions 0.3 and 0.6 keep the samples off the borders, where poles and seams lie.
        // For u from 0 to 2 pi the first one is 2 pi * 0.3 / 4 = 0.47.
        uv.push_back(c.low[0] + (c.high[0] - c.low[0]) * (i + 0.3) / 4.0);
        uv.push_back(c.low[1] + (c.high[1] - c.low[1]) * (j + 0.6) / 4.0);
      }
    const int n = static_cast<int>(uv.size() / 2);
    std::vector<double> points(3 * n);
    // The points are asked for in one call, with parameters packed as u, v pairs and results as x,
    // y, z triples. Tangents and normals are asked for one at a time below.
    ASSERT_EQ(surface->GetPointAtParam(n, uv.data(), points.data()), S_OK);
    for (int i = 0; i < n; ++i) {
      const double u = uv[2 * i], v = uv[2 * i + 1];
      SCOPED_TRACE(testing::Message() << "(u, v) = (" << u << ", " << v << ")");
      QORExpectNear(P(c.expected(u, v)), &points[3 * i]);
      // A central difference with this step is off by about h squared, 1e-12, plus rounding of
      // roughly 1e-9 for coordinates of this size. That leaves ample room under the tolerance of
      // 1e-6.
      const double h = 1e-6;
      const Vec su = (c.expected(u + h, v) - c.expected(u - h, v)) / (2 * h);
      const Vec sv = (c.expected(u, v + h) - c.expected(u, v - h)) / (2 * h);
      double tu[3], tv[3], normal[3];
      ASSERT_EQ(surface->GetTangents(1, &uv[2 * i], tu, tv), S_OK);
      // The 1 keeps the tolerance from shrinking to nothing for short tangents, and the norm lets
      // it grow with long ones.
      QORExpectNear(su, tu, 1e-6 * (1 + su.Norm()));
      QORExpectNear(sv, tv, 1e-6 * (1 + sv.Norm()));
      ASSERT_EQ(surface->GetNormal(1, &uv[2 * i], normal), S_OK);
      // The order matters: the normal is the u tangent crossed with the v tangent, and swapping
      // them would turn it round.
      Vec expectedNormal = su ^ sv;
      ASSERT_TRUE(expectedNormal.Normalize());
      QORExpectNear(expectedNormal, normal, 1e-6);
      // An empty function is false, so kinds without a clear outside skip this. Where it is given,
      // it settles the sign of the normal without relying on the order of the product.
      if (c.outward) {
        Vec out = c.outward(u, v);
        ASSERT_TRUE(out.Normalize());
        QORExpectNear(out, normal, 1e-6);
      }
    }
    double normal[3];
    // Bad counts and null arrays are argument errors and answer E_INVALIDARG. A NaN parameter is a
    // well-formed request that cannot be evaluated, so it answers E_FAIL.
    EXPECT_EQ(surface->GetNormal(0, uv.data(), normal), E_INVALIDARG);
    EXPECT_EQ(surface->GetNormal(1, nullptr, normal), E_INVALIDARG);
    EXPECT_EQ(surface->GetPointAtParam(-1, uv.data(), points.data()), E_INVALIDARG);
    EXPECT_EQ(surface->GetParamRangeRect(nullptr, high, nullptr), E_INVALIDARG);
    const double bad[2] = {kNaN, 0.0};
    EXPECT_EQ(surface->GetPointAtParam(1, bad, points.data()), E_FAIL);
  }
}

TEST_F(QORExchangeModelSurfaceTest, DegeneratePoints_GiveNoNormal) {
  auto sphere = _model.Make<QORExchangeModelSphere>();
  ASSERT_TRUE(sphere->SetSphere(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 1));
  auto cone = _model.Make<QORExchangeModelCone>();
  ASSERT_TRUE(cone->SetCone(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 1, QORPI / 4));
  // At the sphere's pole the u tangent shrinks to nothing. cos(pi/2) is about 6e-17 in floating
  // point, not 0, so an exact test for zero would miss it. At the cone's apex the radius is 1 +
  // (-1) * tan(45 degrees) = 0.
  const double pole[2] = {0.3, QORPIBY2}, apex[2] = {0.3, -1.0};
  // The sevens show that a failing call leaves the result as it was.
  double normal[3] = {7, 7, 7};
  EXPECT_EQ(QORIExchangeSurface_var(sphere.Ptr())->GetNormal(1, pole, normal), E_FAIL);
  EXPECT_EQ(QORIExchangeSurface_var(cone.Ptr())->GetNormal(1, apex, normal), E_FAIL);
  EXPECT_EQ(normal[0], 7.0);
  double low[2], high[2];
  QORIExchangeSurface_var(cone.Ptr())->GetParamRangeRect(low, high, nullptr);
  EXPECT_NEAR(low[1], -1.0, 1e-12) << "the natural range starts at the apex";
  // An element fresh from Make has no geometry until its setter succeeds, so evaluating it fails.
  auto undefined = _model.Make<QORExchangeModelCylinder>();
  double point[3];
  EXPECT_EQ(QORIExchangeSurface_var(undefined.Ptr())->GetPointAtParam(1, pole, point), E_FAIL);
  // The reference runs opposite to the axis. Once the part along the axis is taken out nothing is
  // left, so there is no direction for u = 0.
  EXPECT_FALSE(undefined->SetCylinder(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(0, 0, -1), 1));
  // At a half angle of 90 degrees the tangent has no finite value and the cone would flatten into
  // a plane.
  EXPECT_FALSE(cone->SetCone(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 1, QORPIBY2));
  // Both bounds of u are 0, which is an empty range.
  EXPECT_FALSE(undefined->SetRange(0, 0, 0, 1));
}

TEST_F(QORExchangeModelSurfaceTest, ParamRangeRect_OfAFaceIsItsLoopsBox) {
  auto face = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(1, 1, 1),
                                                           Vec(0, 0, 1), Vec(1, 0, 0), 3.0, 2.0);
  ASSERT_TRUE(face);
  auto* plane = face->Surface();
  // The plane's range is made much wider than the face, so the two possible answers, -10 to 10 and
  // 0 to 3, cannot be confused.
  ASSERT_TRUE(plane->SetRange(-10, -10, 10, 10));
  QORIExchangeSurface_var surface(static_cast<QORBaseUnknown*>(plane));
  double low[2], high[2];
  ASSERT_EQ(surface->GetParamRangeRect(low, high, QORIExchangeFace_var(face.Ptr())), S_OK);
  EXPECT_NEAR(low[0], 0.0, 1e-12);
  EXPECT_NEAR(high[0], 3.0, 1e-12);
  EXPECT_NEAR(high[1], 2.0, 1e-12);
  auto other = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(other->SetPlane(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)));
  // The face is now passed with a plane it does not lie on. The call still succeeds and falls back
  // to the plane's own range, which was never limited.
  ASSERT_EQ(QORIExchangeSurface_var(other.Ptr())
                ->GetParamRangeRect(low, high, QORBaseUnknown_var(face.Ptr())),
            S_OK);
  EXPECT_EQ(low[0], -QORExchangeModelUnboundedExtent) << "a face on another surface is ignored";
}

TEST_F(QORExchangeModelSurfaceTest, AnalyticKinds_HandOutTheirData) {
  auto plane = _model.Make<QORExchangeModelPlane>();
  // The normal goes in with length 4 and has to come back with length 1.
  ASSERT_TRUE(plane->SetPlane(P(kO), kZ * 4.0, kX));
  double origin[3], normal[3], axis[3], direction[3], radius = 0;
  ASSERT_EQ(QORIExchangePlane_var(plane.Ptr())->GetPlaneData(origin, normal, nullptr), S_OK);
  QORExpectNear(kZ, normal);

  auto cylinder = _model.Make<QORExchangeModelCylinder>();
  // The part of the reference along kZ is (0, 0.2, 0.2), and removing it leaves kX.
  ASSERT_TRUE(cylinder->SetCylinder(P(kO), kZ, Vec(1, 0.2, 0.2), 2.0));
  QORIExchangeCylinder_var cylinderView(cylinder.Ptr());
  ASSERT_EQ(cylinderView->GetCylinderData(origin, axis, &radius, nullptr), S_OK);
  QORExpectNear(P(kO), origin);
  EXPECT_EQ(radius, 2.0);
  ASSERT_EQ(cylinderView->GetReferenceDirection(direction), S_OK);
  QORExpectNear(kX, direction); // the reference made normal to the axis

  auto cone = _model.Make<QORExchangeModelCone>();
  ASSERT_TRUE(cone->SetCone(P(kO), kZ, kX, 1.0, 0.4));
  // start and end below are the angular bounds 0.5 and 2.0, that is, the range in u. The bounds 0
  // and 1 along the axis do not appear in them.
  ASSERT_TRUE(cone->SetRange(0.5, 0.0, 2.0, 1.0));
  QORIExchangeCone_var coneView(cone.Ptr());
  double half = 0, start = 0, end = 0, reference[3];
  int expanding = 0, direct = 0;
  ASSERT_EQ(coneView->GetAllConeData(origin, axis, &radius, &half, &expanding, &start, &end,
                                     nullptr, reference),
            S_OK);
  EXPECT_EQ(half, 0.4);
  EXPECT_EQ(expanding, 1);
  EXPECT_EQ(start, 0.5);
  EXPECT_EQ(end, 2.0);
  QORExpectNear(kX, reference);
  ASSERT_EQ(coneView->IsAxisDirect(&direct), S_OK);
  EXPECT_EQ(direct, 1);
  // The radius is required, so null is refused for it, whereas the null last argument is accepted
  // in the calls above.
  EXPECT_EQ(coneView->GetConeData(origin, axis, nullptr, &half, &expanding, &start, &end, nullptr),
            E_INVALIDARG);

  auto sphere = _model.Make<QORExchangeModelSphere>();
  ASSERT_TRUE(sphere->SetSphere(P(kO), kZ, kX, 3.0));
  QORIExchangeSphere_var sphereView(sphere.Ptr());
  // The radius comes before the axis here, the other way round from GetCylinderData.
  ASSERT_EQ(sphereView->GetSphereData(origin, &radius, axis, nullptr), S_OK);
  EXPECT_EQ(radius, 3.0);
  QORExpectNear(kZ, axis);
  ASSERT_EQ(sphereView->GetSphereInfo(reference), S_OK);
  QORExpectNear(kX, reference);
}

TEST_F(QORExchangeModelSurfaceTest, NegativeMajorRadius_IsTheTorusOfItsAbsoluteValueTurnedRound) {
  // R = -10 (regular) and R = -2 (self-intersecting, r = 5): the point at (u, v) is the point of
  // the torus of |R| at (u + pi, pi - v), and the normal at (0, 0) is the reference direction.
  for (const double major : {-10.0, -2.0}) {
    // Gives the pairs R = -10 with r = 2 and R = -2 with r = 5.
    const double minor = major < -5 ? 2.0 : 5.0;
    auto negative = _model.Make<QORExchangeModelTorus>();
    auto positive = _model.Make<QORExchangeModelTorus>();
    ASSERT_TRUE(negative->SetTorus(P(kO), kZ, kX, major, minor));
    ASSERT_TRUE(positive->SetTorus(P(kO), kZ, kX, -major, minor));
    for (double u : {0.0, 1.0, 4.0})
      for (double v : {0.0, 0.5, 3.0}) {
        QORMathPoint a, b;
        ASSERT_TRUE(negative->PointAt(u, v, a));
        // For R = -10 and r = 2 at (0, 0), the negative torus lies -10 + 2 = -8 along X. The
        // positive one at (pi, pi) lies 10 - 2 = 8 along -X, the same point.
        ASSERT_TRUE(positive->PointAt(u + QORPI, QORPI - v, b));
        EXPECT_LE(a.DistanceTo(b), 1e-12) << "R " << major << " u " << u << " v " << v;
      }
    QORMathVector normal;
    // For R = -10 the tangent product at (0, 0) would point to -X, as the distance -8 is negative.
    // The normal is still +X, so it follows the section circle and not the sign of that product.
    ASSERT_TRUE(negative->NormalAt(0.0, 0.0, normal));
    EXPECT_LE((normal - kX).Norm(), 1e-12) << "R " << major;
  }
}

TEST_F(QORExchangeModelSurfaceTest, Torus_DegeneracyAndIsoCurve) {
  // GetDegeneracy answers through its status, so E_FAIL is a normal reply: the torus does not
  // touch itself, as |R| > r. Otherwise S_OK stands for the outer part and S_FALSE for the inner
  // one. The sign of R plays no part, and R = r already counts as degenerate.
  struct Case {
    double major, minor;
    bool outer;
    HRESULT degeneracy;
  } cases[] = {
      {3, 1, true, E_FAIL}, {1, 2, true, S_OK},  {1, 2, false, S_FALSE}, {1, 1, true, S_OK},
      {-3, 1, true, E_FAIL}, {-1, 2, true, S_OK}};
  for (const Case& c : cases) {
    auto torus = _model.Make<QORExchangeModelTorus>();
    ASSERT_TRUE(
        torus->SetTorus(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), c.major, c.minor));
    torus->SetSelectOuter(c.outer);
    EXPECT_EQ(QORIExchangeTorus_var(torus.Ptr())->GetDegeneracy(), c.degeneracy)
        << "R = " << c.major << ", r = " << c.minor;
  }
  auto torus = _model.Make<QORExchangeModelTorus>();
  ASSERT_TRUE(torus->SetTorus(P(kO), kZ, kX, 3.0, 1.0));
  QORIExchangeTorus_var view(torus.Ptr());
  QORIExchangeBSplineCurve_var iso;
  ASSERT_EQ(view->GetIsoCurve(iso), S_OK);
  ASSERT_FALSE(iso.IsNull());
  // The handle gives only the interface, so the cast reaches the class behind it, whose points can
  // then be evaluated.
  auto* meridian = dynamic_cast<QORExchangeModelBSplineCurve*>(iso.GetImpl());
  ASSERT_NE(meridian, nullptr);
  EXPECT_FALSE(meridian->HasId()) << "a derived element outside the model";
  // Seventeen samples, with both ends of the full turn included.
  for (int i = 0; i <= 16; ++i) {
    QORMathPoint p;
    ASSERT_TRUE(meridian->PointAt(QOR2PI * i / 16.0, p));
    // kO + kX * 3 is the centre of the minor circle at u = 0. Between two vectors * is the scalar
    // product, so a zero product with kY puts the point in the plane of kX and kZ.
    const Vec w = (p - P(kO + kX * 3.0));
    EXPECT_NEAR(w.Norm(), 1.0, 1e-12) << "on the minor circle";
    EXPECT_NEAR(w * kY, 0.0, 1e-12) << "in the plane of X and the axis";
  }
  double centre[3], axis[3], major = 0, minor = 0;
  ASSERT_EQ(view->GetTorusData(centre, axis, &major, &minor, nullptr), S_OK);
  EXPECT_EQ(major, 3.0);
  EXPECT_EQ(minor, 1.0);
  auto undefined = _model.Make<QORExchangeModelTorus>();
  QORIExchangeBSplineCurve_var none;
  EXPECT_EQ(QORIExchangeTorus_var(undefined.Ptr())->GetIsoCurve(none), E_FAIL);
  EXPECT_TRUE(none.IsNull());
}

TEST_F(QORExchangeModelSurfaceTest, BSplineSurface_InfoThenDataWithCapacities) {
  auto surface = _model.Make<QORExchangeModelBSplineSurface>();
  std::vector<QORMathPoint> poles;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i)
      poles.emplace_back(i, j, i * j);
  ASSERT_TRUE(surface->SetBSpline(1, 2, 2, 3, poles, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}));
  surface->SetPeriodic(false, true);
  QORIExchangeBSplineSurface_var view(surface.Ptr());
  int degree[2], count[2], knots[2];
  short rational = -1, closed[2], periodic[2], flag = -1;
  // The counts from this call tell a caller how large the arrays for GetBSplineData must be.
  ASSERT_EQ(view->GetBSplineInfo(degree, count, knots, &rational, closed, periodic, &flag, nullptr),
            S_OK);
  EXPECT_EQ(degree[1], 2);
  EXPECT_EQ(count[0], 2);
  EXPECT_EQ(count[1], 3);
  EXPECT_EQ(knots[0], 4);
  EXPECT_EQ(knots[1], 6);
  EXPECT_EQ(rational, 0);
  EXPECT_EQ(closed[0], 0);
  EXPECT_EQ(periodic[1], 1);
  EXPECT_EQ(flag, 0);
  const double sentinel = -99;
  // The surface has 6 poles, 4 knots along u and 6 along v. All the arrays but kv have room for
  // one entry more, so that a write past the end of the data would show.
  std::vector<double> p(3 * 7, sentinel), ku(5, sentinel), kv(6, sentinel), w(7, sentinel);
  // The capacities are for poles, u knots, v knots and weights, in entries rather than doubles.
  // Room for 5 of the 6 poles is too little, and so is room for 5 of the 6 v knots in the next
  // call.
  EXPECT_EQ(view->GetBSplineData(5, 4, 6, 6, p.data(), ku.data(), kv.data(), w.data(), nullptr),
            E_INVALIDARG);
  EXPECT_EQ(view->GetBSplineData(6, 4, 5, 6, p.data(), ku.data(), kv.data(), w.data(), nullptr),
            E_INVALIDARG);
  // Capacities are checked before anything is copied, so a refused call leaves no partial data.
  EXPECT_EQ(p[0], sentinel);
  ASSERT_EQ(view->GetBSplineData(7, 5, 6, 7, p.data(), ku.data(), kv.data(), w.data(), nullptr),
            S_OK);
  EXPECT_EQ(p[3 * 5 + 2], 2.0) << "pole (1, 2), at index 2 * 2 + 1";
  EXPECT_EQ(p[3 * 6], sentinel);
  EXPECT_EQ(ku[4], sentinel);
  // The capacity for the v knots is exactly 6, so a precise fit is accepted and the last knot is
  // filled in.
  EXPECT_EQ(kv[5], 1.0);
  // The surface is not rational, yet the weights are still filled in, with 1.
  EXPECT_EQ(w[5], 1.0);
  EXPECT_EQ(w[6], sentinel);
  EXPECT_FALSE(surface->SetBSpline(1, 2, 2, 3, poles, {0, 0, 1, 1}, {0, 0, 0, 1, 1}))
      << "a knot short along v";
  EXPECT_FALSE(surface->SetBSpline(1, 2, 2, 2, poles, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}))
      << "pole count";
  EXPECT_TRUE(surface->IsValid()) << "a refused definition leaves the former one";
}

// A grid summed at once must place its points where Evaluate does (to rounding) over several
// spans, knots and both ends; outside the knots it leaves the points to Evaluate.
TEST_F(QORExchangeModelSurfaceTest, BSplineSurface_GridAgreesWithEvaluate) {
  auto surface = _model.Make<QORExchangeModelBSplineSurface>();
  // The counts differ, so mixing up the two directions cannot go unnoticed.
  constexpr int kCountU = 5, kCountV = 4;
  std::vector<QORMathPoint> poles;
  std::vector<double> weights;
  for (int j = 0; j < kCountV; ++j)
    for (int i = 0; i < kCountU; ++i) {
      poles.emplace_back(10.0 * i, 7.0 * j + i, std::sin(i + 2.0 * j));
      // The weights cycle through 1, 1.25 and 1.5, which keeps the surface truly rational.
      weights.push_back(1.0 + 0.25 * ((i + j) % 3));
    }
  // Cubic along u with a double interior knot, quadratic along v with one interior knot.
  ASSERT_TRUE(surface->SetBSpline(3, 2, kCountU, kCountV, poles, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                                  {-1, -1, -1, 2, 4, 4, 4}, weights));
  // Both lists contain the end knots and an interior knot, 0.5 along u and 2 along v, where
  // choosing the wrong span would show.
  const std::vector<double> us{0.0, 0.2, 0.5, 0.75, 1.0}, vs{-1.0, 0.0, 2.0, 3.9, 4.0};
  std::vector<QORMathVector> points;
  std::vector<bool> ok;
  // The return value is not a success flag: false means the grid was summed at once and true means
  // the points came from Evaluate. Whether a point is usable is told by ok.
  EXPECT_FALSE(surface->EvaluateGrid(us, vs, points, ok)) << "summed, not point by point";
  ASSERT_EQ(points.size(), us.size() * vs.size());
  for (std::size_t i = 0; i < us.size(); ++i)
    for (std::size_t j = 0; j < vs.size(); ++j) {
      // Order 0 asks for the point without derivatives, so one vector is enough.
      QORMathVector d[1];
      ASSERT_TRUE(surface->Evaluate(us[i], vs[j], 0, d));
      // In the result v runs fastest, the opposite of the pole order: u index 1 and v index 2 give
      // 1 * 5 + 2 = 7.
      const std::size_t k = i * vs.size() + j;
      EXPECT_TRUE(ok[k]);
      EXPECT_LT((points[k] - d[0]).Norm(), 1e-12 * (1.0 + d[0].Norm()))
          << "(" << us[i] << ", " << vs[j] << ")";
    }
  // A parameter beyond the knots: every point is Evaluate's own.
  const std::vector<double> beyond{0.5, 1.5};
  // The knots along u end at 1, so 1.5 alone sends the whole grid to Evaluate, including the row
  // at 0.5.
  EXPECT_TRUE(surface->EvaluateGrid(beyond, vs, points, ok));
  QORMathVector d[1];
  ASSERT_TRUE(surface->Evaluate(1.5, 2.0, 0, d));
  // Exact equality is right here, because both values come from the same computation. The index
  // picks u = 1.5 and v = 2.0.
  EXPECT_EQ((points[vs.size() + 2] - d[0]).Norm(), 0.0);
}

TEST_F(QORExchangeModelSurfaceTest, DerivedKinds_HandOutTheirParts) {
  auto spine = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(spine->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
  // The two planes are never given geometry. The blend accepts them as supports, and only their
  // identity is compared afterwards.
  auto s1 = _model.Make<QORExchangeModelPlane>();
  auto s2 = _model.Make<QORExchangeModelPlane>();
  auto blend = _model.Make<QORExchangeModelBlendSurface>();
  QORIExchangeBlendSurface_var blendView(blend.Ptr());
  QORIExchangeSurface_var first, second;
  // The view is taken before the blend is defined, and it serves both before and after SetBlend.
  EXPECT_EQ(blendView->GetSupports(first, second), E_FAIL);
  ASSERT_TRUE(blend->SetBlend(s1, s2, spine, 0.5, 1, -1));
  ASSERT_EQ(blendView->GetSupports(first, second), S_OK);
  EXPECT_EQ(second.GetImpl(), s2.Ptr());
  QORIExchangeCurve_var spineView;
  ASSERT_EQ(blendView->GetSpine(spineView), S_OK);
  EXPECT_EQ(spineView.GetImpl(), spine.Ptr());
  double radius = 0;
  int o1 = 0, o2 = 0;
  ASSERT_EQ(blendView->GetBlendParameters(radius, o1, o2), S_OK);
  EXPECT_EQ(radius, 0.5);
  EXPECT_EQ(o2, -1);

  auto offset = _model.Make<QORExchangeModelOffsetSurface>();
  ASSERT_TRUE(offset->SetOffset(s1, 2.5));
  QORIExchangeOffsetSurface_var offsetView(offset.Ptr());
  EXPECT_EQ(offsetView->GetBasisSurface(nullptr).GetImpl(), s1.Ptr());
  double value = 0, direction[3];
  ASSERT_EQ(offsetView->GetOffsetValue(nullptr, &value, nullptr), S_OK);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(offsetView->GetReferenceDirection(direction), E_NOTIMPL);
  EXPECT_FALSE(offset->SetOffset(offset, 1.0)) << "an offset of itself";
  auto outer = _model.Make<QORExchangeModelOffsetSurface>();
  ASSERT_TRUE(outer->SetOffset(offset, 1.0));
  // outer already rests on offset, so accepting this would make evaluation go round for ever. The
  // check has to follow the chain of bases, not just compare the new basis with the surface
  // itself.
  EXPECT_FALSE(offset->SetOffset(outer, 1.0)) << "a cycle of offsets";
  EXPECT_EQ(offset->Basis(), s1.Ptr()) << "a refused basis leaves the surface as it was";

  auto ruled = _model.Make<QORExchangeModelRuledSurface>();
  // One line serves as both curves, since only the handles and flags are read here and the surface
  // is not evaluated.
  ASSERT_TRUE(ruled->SetRuled(spine, spine, true));
  QORIExchangeRuledSurface_var ruledView(ruled.Ptr());
  short flag = -1;
  EXPECT_EQ(ruledView->GetRuledSurfaceFirstCurve(&flag, nullptr).GetImpl(), spine.Ptr());
  EXPECT_EQ(flag, 1) << "the second curve is reversed";
  EXPECT_EQ(ruledView->GetRuledSurfaceSecondCurve(&flag, nullptr).GetImpl(), spine.Ptr());
  EXPECT_EQ(flag, 0);

  auto revolution = _model.Make<QORExchangeModelSurfaceOfRevolution>();
  ASSERT_TRUE(revolution->SetRevolution(spine, QORMathPoint(0, 0, -1), Vec(0, 0, 3), 0.5, 2.0));
  QORIExchangeSurfaceOfRevolution_var revolutionView(revolution.Ptr());
  // The context is kept until the next data request, which uses it up. A caller has to set it
  // again before a further request.
  ASSERT_EQ(revolutionView->SetFaceContext(nullptr, 2), S_OK);
  EXPECT_TRUE(revolution->HasFaceContext());
  double axisDirection[3], axisOrigin[3], start = 0, end = 0;
  QORIExchangeCurve_var profile;
  ASSERT_EQ(revolutionView->GetSurfaceOfRevolutionDataGeom(axisDirection, axisOrigin, &start, &end,
                                                           profile),
            S_OK);
  EXPECT_FALSE(revolution->HasFaceContext()) << "the context serves one data request";
  EXPECT_EQ(axisDirection[2], 1.0);
  EXPECT_EQ(axisOrigin[2], -1.0);
  EXPECT_EQ(end, 2.0);
  EXPECT_EQ(profile.GetImpl(), spine.Ptr());
  QORIExchangeGeneratrixCurveLimits_var limits(revolution.Ptr());
  // On success the call allocates both points, and the caller has to release them with std::free.
  double* startPoint = nullptr;
  double* endPoint = nullptr;
  double low = 0.0, high = 0.0;
  short unbounded = -1;
  EXPECT_EQ(limits->GetGeneratrixCurveLimits(0, startPoint, endPoint, low, high, unbounded),
            E_INVALIDARG);
  ASSERT_EQ(limits->GetGeneratrixCurveLimits(1, startPoint, endPoint, low, high, unbounded), S_OK);
  ASSERT_NE(startPoint, nullptr);
  ASSERT_NE(endPoint, nullptr);
  EXPECT_EQ(endPoint[0], 1.0);
  // The profile is 1 long and its parameter is a length, so the upper limit is 1.
  EXPECT_EQ(high, 1.0);
  EXPECT_EQ(unbounded, 0);
  std::free(startPoint);
  std::free(endPoint);
  auto unboundedLine = _model.Make<QORExchangeModelLine>();
  // A line given by a point and a direction has no ends, unlike one set from two points.
  ASSERT_TRUE(unboundedLine->SetLine(QORMathPoint(1, 0, 0), Vec(0, 0, 1)));
  ASSERT_TRUE(revolution->SetRevolution(unboundedLine, QORMathPoint(0, 0, 0), Vec(0, 0, 1)));
  // Both pointers still hold the addresses freed above, so the call has to overwrite them with
  // null. The sevens show that the limits are left alone for an unbounded curve, so unbounded must
  // be read first.
  low = high = 7.0;
  ASSERT_EQ(limits->GetGeneratrixCurveLimits(1, startPoint, endPoint, low, high, unbounded), S_OK);
  EXPECT_EQ(unbounded, 1);
  EXPECT_EQ(startPoint, nullptr);
  EXPECT_EQ(low, 7.0);

  auto tabulated = _model.Make<QORExchangeModelTabulatedCylinder>();
  // The direction comes back with length 1, while the limits -1 and 2 are kept as they were given.
  ASSERT_TRUE(tabulated->SetTabulatedCylinder(spine, Vec(0, 5, 0), -1.0, 2.0));
  QORIExchangeTabulatedCylinder_var tabulatedView(tabulated.Ptr());
  double begin = 0;
  QORIExchangeCurve_var directrix;
  ASSERT_EQ(tabulatedView->SetFaceContext(nullptr, 1), S_OK);
  ASSERT_EQ(tabulatedView->GetTabulatedCylinderDataGeom(direction, &begin, &end, directrix), S_OK);
  EXPECT_EQ(direction[1], 1.0);
  EXPECT_EQ(begin, -1.0);
  EXPECT_EQ(directrix.GetImpl(), spine.Ptr());
  EXPECT_FALSE(tabulated->HasFaceContext());
  EXPECT_EQ(tabulatedView->GetReferenceDirection(direction), E_NOTIMPL);
  // A direction of zero length cannot be normalised, so the definition is refused.
  EXPECT_FALSE(tabulated->SetTabulatedCylinder(spine, Vec(0, 0, 0), 0.0, 1.0));
}

TEST_F(QORExchangeModelSurfaceTest, WithheldQueries_FailAndTheRestStillAnswers) {
  auto plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1),
                              QORMathVector(1, 0, 0)));
  ASSERT_TRUE(plane->SetRange(0, 0, 4, 5));
  QORIExchangeSurface_var surface(plane.Ptr());
  const double uv[2] = {1.0, 1.0};
  double n[3], tu[3], tv[3], low[2], high[2], p[3];
  // One row: the queries to withhold, and the status the three of them must then answer.
  struct Case {
    int withheld;
    HRESULT normal, tangents, range;
  };
  for (const Case& c : {Case{QORExchangeModelWithholdNormal, E_FAIL, S_OK, S_OK},
                        Case{QORExchangeModelWithholdTangents, S_OK, E_FAIL, S_OK},
                        Case{QORExchangeModelWithholdParamRange, S_OK, S_OK, E_FAIL},
                        Case{QORExchangeModelWithholdParamRange | QORExchangeModelWithholdTangents |
                                 QORExchangeModelWithholdNormal,
                             E_FAIL, E_FAIL, E_FAIL},
                        Case{0, S_OK, S_OK, S_OK}}) {
    // The mask replaces the former one instead of adding to it. The normal answers again in the
    // second row, and 0 in the last row brings back all three.
    plane->Withhold(c.withheld);
    EXPECT_EQ(surface->GetNormal(1, uv, n), c.normal) << c.withheld;
    EXPECT_EQ(surface->GetTangents(1, uv, tu, tv), c.tangents) << c.withheld;
    // An empty handle stands for no face, so the plane's own range is asked for.
    EXPECT_EQ(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()), c.range) << c.withheld;
    EXPECT_EQ(surface->GetPointAtParam(1, uv, p), S_OK) << "evaluation is never withheld";
  }
}
