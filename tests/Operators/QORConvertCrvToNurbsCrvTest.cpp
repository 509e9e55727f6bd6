// Conversion of a curve into a NURBS curve over its limits: an arc exactly (rational, on the
// circle, the arc's own limits and ends), reversed limits kept, an offset curve approximated
// within the resolution, and the refusals.
#include "QORConvertCrvToNurbsCrv.h"
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORDistanceMinPtCrv.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORNear.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QOROperatorTestSupport.h"

#include <cmath>

namespace {
using QORConvertCrvToNurbsCrvTest = QOROperatorTest;
// The two axis vectors are perpendicular, and their cross product (1, -1, 0) gives the normal of
// the plane.
const QORMathPlane kTilted(QORMathPoint(1, -2, 3), QORMathVector(1, 1, 0), QORMathVector(0, 0, 1));
constexpr int kSamples = 50;

// Largest distance from samples of nurbs to curve, measured by the distance operator.
double DistanceTo(QORGeoFactory& container, QORNurbsCurve& nurbs, QORCurve& curve) {
  // The measure runs one way, from the NURBS to the curve. A NURBS covering just a part of the
  // curve would still score near zero, so the tests using it compare an end point as well.
  double largest = 0.0;
  for (int i = 0; i <= kSamples; ++i) {
    // Both ends are sampled, which makes 51 points. The product with i comes before the division,
    // so no integer quotient i / kSamples is formed. On limits 0.3 to 2.0, i = 25 gives 1.15.
    const QORMathPoint p =
        nurbs.EvalPoint(nurbs.GetLimits().GetStart() +
                        (nurbs.GetLimits().GetEnd() - nurbs.GetLimits().GetStart()) * i / kSamples);
    // The point is a helper object in the tested container and is taken out again in the same
    // pass.
    QORCartesianPoint* point = container.CreateCartesianPoint(p.GetX(), p.GetY(), p.GetZ());
    QORDistanceMinPtCrv* distance = QORCreateDistanceMin(&container, point, &curve);
    distance->Run();
    largest = std::max(largest, distance->GetDistance());
    // The operator goes before the point it was created on.
    distance->Remove();
    container.Remove(point);
  }
  return largest;
}
} // namespace

TEST_F(QORConvertCrvToNurbsCrvTest, Arc_ExactRationalOverTheArcsLimits) {
  QORCircle* arc = Container()->CreateCircle(2.5, kTilted, 0.3, 2.0);
  ASSERT_NE(arc, nullptr);
  // Counted after the arc exists, so the later comparison sees just what the conversion adds.
  const int roots = Container()->GetRootCount();
  QORConvertCrvToNurbsCrv* convert = CreateConvertCrvToNurbsCrv(arc);
  ASSERT_NE(convert, nullptr);
  ASSERT_EQ(convert->Run(), QORRunOk);
  QORNurbsCurve* nurbs = convert->GetNurbsCurve();
  ASSERT_NE(nurbs, nullptr);
  EXPECT_TRUE(convert->IsExact());
  // A polynomial curve cannot follow a circle exactly, so an exact arc needs weights.
  EXPECT_TRUE(nurbs->IsRational());
  EXPECT_EQ(Container()->GetRootCount(), roots + 1);
  EXPECT_NEAR(nurbs->GetLimits().GetStart(), 0.3, 1e-12);
  EXPECT_NEAR(nurbs->GetLimits().GetEnd(), 2.0, 1e-12);
  EXPECT_TRUE(Near(nurbs->GetStartPoint(), arc->GetStartPoint(), 1e-9));
  EXPECT_TRUE(Near(nurbs->GetEndPoint(), arc->GetEndPoint(), 1e-9));
  // Inside the limits a rational arc need not reach a point at the arc's own angle. The check is
  // therefore distance to the arc, not equality at the same parameter.
  EXPECT_LE(DistanceTo(*Container(), *nurbs, *arc), 1e-9);
  convert->Remove();
}

TEST_F(QORConvertCrvToNurbsCrvTest, ReversedLimits_TheNurbsStartsWhereTheCurveStarts) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  ASSERT_TRUE(line->SetLimits(QORCrvLimits(8.0, 2.0)));
  QORConvertCrvToNurbsCrv* convert = CreateConvertCrvToNurbsCrv(line);
  ASSERT_EQ(convert->Run(), QORRunOk);
  QORNurbsCurve* nurbs = convert->GetNurbsCurve();
  EXPECT_EQ(nurbs->GetLimits().GetStart(), 8.0);
  EXPECT_EQ(nurbs->GetLimits().GetEnd(), 2.0);
  // A straight line can keep its parameter throughout, so points are compared at equal parameters
  // here, at both ends and the middle.
  for (double t : {2.0, 5.0, 8.0})
    EXPECT_TRUE(Near(nurbs->EvalPoint(t), line->EvalPoint(t), 1e-9)) << "the line's parameter";
  convert->Remove();
}

TEST_F(QORConvertCrvToNurbsCrvTest, OffsetCurve_ApproximatedWithinTheResolution) {
  QORCircle* basis = Container()->CreateCircle(2.0, kTilted, 0.0, 3.0);
  // The vector (-1, 1, 0) is perpendicular to both axes of kTilted, so the offset stays in the
  // plane of the circle.
  QOROffsetCurve* offset = Container()->CreateOffsetCurve(basis, 0.5, QORMathVector(-1, 1, 0));
  ASSERT_NE(offset, nullptr);
  QORConvertCrvToNurbsCrv* convert = CreateConvertCrvToNurbsCrv(offset);
  ASSERT_EQ(convert->Run(), QORRunOk);
  // Geometrically the offset of an arc is a concentric arc, yet the conversion is expected to
  // report an approximation.
  EXPECT_FALSE(convert->IsExact());
  QORNurbsCurve* nurbs = convert->GetNurbsCurve();
  EXPECT_LE(DistanceTo(*Container(), *nurbs, *offset), Container()->GetResolution());
  EXPECT_TRUE(Near(nurbs->GetStartPoint(), offset->GetStartPoint(), Container()->GetResolution()));
  convert->Remove();
}

TEST_F(QORConvertCrvToNurbsCrvTest, BadInput_NoOperatorOrInvalidInput) {
  EXPECT_EQ(CreateConvertCrvToNurbsCrv(nullptr), nullptr);
  // No container owns this line, so the QOR_var holds it for the length of the test.
  QOR_var<QORCurve> outside =
      QOR_var<QORCurve>::Adopt(static_cast<QORCurve*>(QORLineHRX::CreateItself()));
  EXPECT_EQ(CreateConvertCrvToNurbsCrv(outside.Ptr()), nullptr) << "in no container";
}
