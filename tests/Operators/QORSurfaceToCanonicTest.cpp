// Recognition of a plane in a NURBS surface, with the affine map of its parameters.
#include "QORSurfaceToCanonic.h"
#include "QORKnotVector.h"
#include "QORNurbsSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPlane.h"
#include "QORSurParam.h"

#include <memory>

namespace {
// Checks that a flat bilinear NURBS patch is recognised as a plane and that twisted ones are
// refused. Bilinear builds a patch from four corners, Recognise prepares an operator for it, and
// the tests call Run before they read the surface, its limits and the parameter map. The map is a
// separate request made before Run, and asking for it tightens what is accepted.
class QORSurfaceToCanonicTest : public QOROperatorTest {
protected:
  // The bilinear patch on [0, 1]^2 with corners a (0, 0), b (1, 0), c (0, 1), d (1, 1).
  QORNurbsSurface* Bilinear(const QORMathPoint& a, const QORMathPoint& b, const QORMathPoint& c,
                            const QORMathPoint& d) {
    const double knots[2] = {0, 1};
    const int mults[2] = {2, 2};
    // Degree 1 with both end knots doubled gives 4 - 1 - 1 = 2 poles each way, so the patch passes
    // through its four corners.
    const QORKnotVector linear(1, false, 2, knots, mults);
    // Pole (i, j) at i nbV + j: (0, 0), (0, 1), (1, 0), (1, 1).
    const QORMathPoint poles[4] = {a, c, b, d};
    return Container()->CreateNurbsSurface(linear, linear, poles, nullptr, 2, 2);
  }
  // Returns the operator not yet run. A tolerance of 0.0 is accepted here.
  std::unique_ptr<QORSurfaceToCanonic> Recognise(QORSurface* surface, bool mapping) {
    QORSoftwareConfiguration* configuration = NewConfiguration();
    std::unique_ptr<QORSurfaceToCanonic> op(
        QORCreateSurfaceToCanonic(Container(), configuration, surface, 0.0, QORSkillBasic));
    configuration->Release();
    op->SetLimits(QORSurLimits());
    if (mapping)
      op->SetBilinearMapping();
    return op;
  }
};
} // namespace

TEST_F(QORSurfaceToCanonicTest, PlanarAffinePatch_GivesThePlaneAndTheMapToIt) {
  // S3: the rectangle 2 x 3.
  QORNurbsSurface* s3 = Bilinear({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, 0});
  std::unique_ptr<QORSurfaceToCanonic> op = Recognise(s3, true);
  QORSurLimits limits;
  // Before Run there is no surface to give.
  EXPECT_EQ(op->GetSurface(limits), nullptr);
  ASSERT_EQ(op->Run(), QORRunOk);
  QORSurface* plane = op->GetSurface(limits);
  ASSERT_NE(dynamic_cast<QORPlane*>(plane), nullptr);
  QORMathTransformation2D map;
  ASSERT_EQ(op->GetBilinearMappingToCanonic(map), S_OK);
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) {
      // The map takes the patch's (u, v) to the plane's: (0.5, 0.5) must land where the plane
      // evaluates to (1, 1.5, 0).
      const QORMathPoint2D uv(i / 4.0, j / 4.0);
      const QORMathPoint2D m = map * uv;
      EXPECT_LE(plane->EvalPoint(QORSurParam(m.GetX(), m.GetY()))
                    .DistanceTo(s3->EvalPoint(QORSurParam(uv.GetX(), uv.GetY()))),
                1e-9)
          << i << " " << j;
    }
  // Differences are compared, not bounds, so the test does not depend on where the plane puts its
  // origin.
  EXPECT_NEAR(limits.GetHighU() - limits.GetLowU(), 2.0, 1e-12);
  EXPECT_NEAR(limits.GetHighV() - limits.GetLowV(), 3.0, 1e-12);
}

TEST_F(QORSurfaceToCanonicTest, TwistedOrNonAffine_IsRefused) {
  struct Case {
    const char* name;
    QORMathPoint d;
    bool mapping;
    int code;
  };
  // The fourth corner decides: b + c - a = (2, 3, 0) would be affine. (2, 3, 1) leaves the plane;
  // (3, 4, 0) stays in it but has no affine map, so it fails just when the map is asked for.
  const Case cases[] = {
      {"twisted quad", {2, 3, 1}, true, QORRunNoSolution},
      {"twisted quad, no mapping asked", {2, 3, 1}, false, QORRunNoSolution},
      {"planar, not a parallelogram, mapping asked", {3, 4, 0}, true, QORRunNoSolution},
      {"planar, not a parallelogram, no mapping", {3, 4, 0}, false, QORRunOk},
  };
  for (const Case& c : cases) {
    QORNurbsSurface* quad = Bilinear({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, c.d);
    std::unique_ptr<QORSurfaceToCanonic> op = Recognise(quad, c.mapping);
    EXPECT_EQ(op->Run(), c.code) << c.name;
    QORSurLimits limits;
    QORMathTransformation2D map;
    EXPECT_EQ(op->GetSurface(limits) != nullptr, c.code == QORRunOk) << c.name;
    // Holds for the accepted case as well, since no map was requested there.
    EXPECT_EQ(op->GetBilinearMappingToCanonic(map), E_FAIL) << c.name;
  }
  EXPECT_EQ(QORCreateSurfaceToCanonic(Container(), nullptr, nullptr, 0.0), nullptr);
}
