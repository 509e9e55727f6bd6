// Lengths of curves, p-curves, edge curves, wires and edges; moved and reversed inputs; failure
// roads. Also the life cycle every operator shares.
#include "QORMassProperties1D.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORDistanceMinPtCrv.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QOROperatorTestSupport.h"
#include "QORPCircle.h"

#include <cmath>

namespace {

// Compares measured lengths with values worked out by hand for curves, p-curves, edge curves, a
// body and a single edge. The closed-form cases go through Length, which creates an operator,
// reads one value and removes it. Tests that need a run code or a null result call the factory or
// the constructor themselves. The last test uses a distance operator instead, to follow the
// configuration's reference count, the run code and the operator's end of life.
class QORMassProperties1DTest : public QOROperatorTest {
protected:
  // The configuration is released before the length is read, so the operator must hold a reference
  // of its own. GetLength is called here without a Run before it. The value is copied out before
  // Remove, after which the operator must not be used. The curve must not be null, because the
  // factory then returns null.
  double Length(QORCurve* curve, const QORCrvLimits& limits) {
    QORSoftwareConfiguration* configuration = NewConfiguration();
    QORMassProperties1D* length = QORPGMCreateMassProperties1D(configuration, curve, limits);
    configuration->Release();
    const double value = length->GetLength();
    length->Remove();
    return value;
  }
};

// The first direction has length sqrt(2), so a circle of radius 2 measures 4 pi only if the
// directions are brought to unit length.
const QORMathPlane kPlane(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 1), QORMathVector(1, 0, 0));

} // namespace

TEST_F(QORMassProperties1DTest, Curves_KnownLengthsOnTheirLimits) {
  QORCircle* circle = Container()->CreateCircle(2.0, kPlane);
  EXPECT_NEAR(Length(circle, QORCrvLimits()), 4 * M_PI, 1e-9) << "empty limits: the current ones";
  QORMassProperties1D* whole = QORCreateMassProperties1D(nullptr, circle);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->Run(), QORRunOk);
  EXPECT_NEAR(whole->GetLength(), 4 * M_PI, 1e-9);
  whole->Remove();
  // Arc length is radius times angle: 2 * (2.0 - 0.5) = 3. The reversed limits below must give the
  // same positive length.
  EXPECT_NEAR(Length(circle, QORCrvLimits(0.5, 2.0)), 3.0, 1e-9);
  EXPECT_NEAR(Length(circle, QORCrvLimits(2.0, 0.5)), 3.0, 1e-9) << "reversed limits";

  // An ellipse against the kernel-independent series of its perimeter (Ramanujan II is within
  // 1e-9 relative for this eccentricity).
  const double a = 3.0, b = 2.0, h = (a - b) * (a - b) / ((a + b) * (a + b));
  // Here h = 1 / 25 = 0.04, which gives a perimeter of about 15.8656.
  const double ramanujan = M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
  EXPECT_NEAR(Length(Container()->CreateEllipse(a, b, kPlane), QORCrvLimits()), ramanujan, 1e-6);
  EXPECT_NEAR(Length(Container()->CreateEllipse(b, a, kPlane), QORCrvLimits()), ramanujan, 1e-6)
      << "the smaller radius first";

  // Metamorphic: a moved circle has the same length.
  const QORMathPlane moved(QORMathPoint(-40, 17, 9), QORMathVector(1, 1, 0),
                           QORMathVector(0, 0, 1));
  EXPECT_NEAR(Length(Container()->CreateCircle(2.0, moved), QORCrvLimits(0.5, 2.0)), 3.0, 1e-9);
}

TEST_F(QORMassProperties1DTest, PCurveAndEdgeCurve_MeasuredIn3D) {
  const double r = 2.0;
  QORCylinder* cylinder = Container()->CreateCylinder(QORMathAxis(), r, -5, 5, 0, 2 * M_PI);
  // The circle spans u from -0.5 to 2.5, so part of it lies before the angle 0 at which the
  // cylinder starts.
  QORPCircle* pcircle =
      Container()->CreatePCircle(QORMathPoint2D(1.0, 0.5), 1.5, 0, 2 * M_PI, cylinder);
  // u = r angle and v are lengths on the cylinder: its unrolling keeps the circle's length.
  EXPECT_NEAR(Length(pcircle, QORCrvLimits()), 3 * M_PI, 1e-8);
  // A quarter of the circle: 1.5 * pi / 2 = 0.75 pi.
  EXPECT_NEAR(Length(pcircle, QORCrvLimits(0.0, M_PI / 2)), 0.75 * M_PI, 1e-8);

  QORLine* a = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 0, 0));
  QORLine* b = Container()->CreateLine(QORMathPoint(3, 0, 0), QORMathPoint(3, 4, 0));
  // The pieces meet at (3, 0, 0) and both run forwards, with lengths 3 and 4. Limits 2 to 5
  // therefore take 1 from the first and 2 from the second.
  QORCurve* curves[] = {a, b};
  const QORCrvLimits pieces[] = {a->GetLimits(), b->GetLimits()};
  const int senses[] = {1, 1};
  QOREdgeCurve* edgeCurve = Container()->CreateEdgeCurve(2, curves, pieces, senses);
  EXPECT_NEAR(Length(edgeCurve, QORCrvLimits()), 7.0, 1e-12);
  EXPECT_NEAR(Length(edgeCurve, QORCrvLimits(2.0, 5.0)), 3.0, 1e-12) << "across the joint";
}

TEST_F(QORMassProperties1DTest, WiresAndEdges_TotalEdgeLength) {
  // Twelve edges of length 2 give 24. Each edge borders two faces, so a sum taken face by face
  // would give 48.
  QORBody* cube = Body(QORMakeBoxShape(0, 0, 0, 2.0));
  QORMassProperties1D* body = QORCreateMassProperties1D(nullptr, static_cast<QORIHRXObject*>(cube));
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->GetLength(), 24.0, 1e-12) << "each edge once";
  body->Remove();
  QORListPtrQORCell edges;
  ASSERT_EQ(cube->GetCells(1, edges), 12);
  QORMassProperties1D edge(nullptr, edges[3]);
  EXPECT_NEAR(edge.GetLength(), 2.0, 1e-12);
}

TEST_F(QORMassProperties1DTest, FailureRoads_NullAndBadLimits) {
  EXPECT_EQ(QORCreateMassProperties1D(nullptr, static_cast<QORCurve*>(nullptr)), nullptr);
  EXPECT_EQ(QORCreateMassProperties1D(nullptr, static_cast<QORIHRXObject*>(nullptr)), nullptr);
  // The container is a valid object but has no length to measure, so it is refused like a null.
  EXPECT_EQ(QORCreateMassProperties1D(nullptr, static_cast<QORIHRXObject*>(Container())), nullptr);
  QORCircle* circle = Container()->CreateCircle(2.0, kPlane);
  // Bad limits do not stop the creation: the operator exists, Run reports the error and the length
  // is NaN.
  QORMassProperties1D* nan =
      QORCreateMassProperties1D(nullptr, circle, QORCrvLimits(std::nan(""), 1.0, 0));
  EXPECT_EQ(nan->Run(), QORRunInvalidInput);
  EXPECT_TRUE(std::isnan(nan->GetLength()));
  nan->Remove();
  // The constructor, unlike the factory, cannot return null, so a null curve shows up only at Run.
  QORMassProperties1D none(nullptr, static_cast<QORCurve*>(nullptr));
  EXPECT_EQ(none.Run(), QORRunInvalidInput);
}

TEST_F(QORMassProperties1DTest, Protocol_ConfigurationHeldRunCodesAndRemove) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORSoftwareConfiguration* configuration = NewConfiguration();
  // The null point is deliberate: Run must then fail with a known code, which the checks after it
  // can recognise.
  QORDistanceMinPtCrv* op = QORCreateDistanceMin(Container(), configuration, nullptr, line, 1);
  // The caller releases its reference at once: the operator keeps its own.
  EXPECT_EQ(configuration->GetRefCount(), 2u);
  configuration->Release();
  EXPECT_EQ(op->GetSoftwareConfiguration(), configuration);
  EXPECT_EQ(op->GetSoftwareConfiguration()->GetLevel(), QORSoftwareConfiguration::kCurrentLevel);
  EXPECT_EQ(op->GetContainer(), Container());
  EXPECT_EQ(op->GetSkill(), QORSkillFull);
  EXPECT_EQ(op->GetRunCode(), QORRunNotRun);
  EXPECT_EQ(op->Run(), QORRunInvalidInput);
  EXPECT_EQ(op->GetRunCode(), QORRunInvalidInput);
  EXPECT_TRUE(op->IsAKindOf("QOROperator"));
  // A handle keeps the operator past Remove.
  QOROperator_var held = op;
  // Remove gives up the creator's reference, so from here the operator is read through the handle
  // only.
  op->Remove();
  EXPECT_EQ(held->GetRunCode(), QORRunInvalidInput);
}
