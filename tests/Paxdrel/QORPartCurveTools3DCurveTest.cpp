// The curve tools' curves in space: the modeler's exact curve of a p-curve where it has one, the
// fits that stand in for it, the components of an edge curve, and p-splines made p-NURBS. No
// modeler curve answers the exchange curve interface yet, so every road of the full operation
// ends in a fit.
#include "QORPartCurveTools.h"

#include "QORCircle.h"
#include "QORCylinder.h"
#include "QOREdgeCurve.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPSpline.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORSurfaceKernel.h"
#include "QORTabulatedCylinder.h"
#include "QORTraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace paxdrel_test;

namespace {

const double kPi = std::acos(-1.0);
constexpr double kResolution = 0.001;

class QORPartCurveTools3DCurveTest : public ::testing::Test {
protected:
  QORPartCurveTools3DCurveTest() : _container(QORGeoFactory_var::Adopt(new QORGeoFactory)) {}
  ~QORPartCurveTools3DCurveTest() override { QORPartCurveTools::DeleteInstance(); }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }
  bool IsRoot(const QORIHRXObject* object) const {
    for (QORIHRXObject* root = _container->Next(nullptr); root; root = _container->Next(root))
      if (root == object)
        return true;
    return false;
  }
  QORPlane* Plane() { return _container->CreatePlane(QORMathPlane()); }
  // The largest distance from points of a to b's points at the same share of their limits.
  static double Deviation(const QORCurve* a, const QORCurve* b) {
    double largest = 0.0;
    const QORCrvLimits la = a->GetLimits(), lb = b->GetLimits();
    for (int i = 0; i <= 50; ++i) {
      const double f = i / 50.0;
      largest = std::max(largest, a->EvalPoint(la.GetStart() + f * (la.GetEnd() - la.GetStart()))
                                      .DistanceTo(b->EvalPoint(lb.GetStart() +
                                                               f * (lb.GetEnd() - lb.GetStart()))));
    }
    return largest;
  }

  QORGeoFactory_var _container;
};

TEST_F(QORPartCurveTools3DCurveTest, Core_ExactCurvesOfIsoAndPlanarPCurves) {
  QORTraceCapture trace;
  QORPlane* plane = Plane();
  QORPLine* pline = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), plane);
  QORCurve* line = Tools().GlobalCreate3DCurveCore(pline);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(dynamic_cast<QORLine*>(line), nullptr);
  EXPECT_LT(line->GetStartPoint().DistanceTo(QORMathPoint(1, 1, 0)), 1e-9);
  EXPECT_LT(line->GetEndPoint().DistanceTo(QORMathPoint(4, 5, 0)), 1e-9);
  EXPECT_TRUE(trace.Has(2, "GlobalCreate3DCurve -> 2.4. End : This is a QORLineHRX 3D curve.\n"));

  QORCylinder* cylinder =
      _container->CreateCylinder(QORMathAxis(), 10.0, 0.0, 20.0, 0.0, 2.0 * kPi);
  QORPLine* iso = _container->CreatePLine(QORSurParam(0, 5), QORSurParam(5 * kPi, 5), cylinder);
  QORCurve* arc = Tools().GlobalCreate3DCurveCore(iso);
  ASSERT_NE(dynamic_cast<QORCircle*>(arc), nullptr);
  EXPECT_LT(arc->GetStartPoint().DistanceTo(QORMathPoint(10, 0, 5)), 1e-9);
  EXPECT_LT(arc->GetEndPoint().DistanceTo(QORMathPoint(0, 10, 5)), 1e-9);

  // A 3D curve is its own curve in space.
  QORLine* spaceLine = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  EXPECT_EQ(Tools().GlobalCreate3DCurveCore(spaceLine), spaceLine);
  EXPECT_EQ(Tools().GlobalCreate3DCurveCore(nullptr), nullptr);
  EXPECT_TRUE(trace.Has(2, "<E> GlobalCreate3DCurve -> 1. Problem : Curve is null.\n"));
}

// No curve answers the exchange curve interface yet: the full operation fits, and the exact line
// made on the way does not stay behind.
TEST_F(QORPartCurveTools3DCurveTest, Global_FitsAndLeavesNoOrphanCurve) {
  QORPlane* plane = Plane();
  QORPLine* pline = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), plane);
  const int roots = _container->GetRootCount();
  QORCurve* result = Tools().GlobalCreate3DCurve(pline);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(dynamic_cast<QORPNurbs*>(result), nullptr) << "a p-curve's fit is a p-NURBS";
  EXPECT_LT(Deviation(result, pline), kResolution);
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "only the fit";

  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 1, 0));
  QORCurve* fitted = Tools().GlobalCreate3DCurve(line);
  ASSERT_NE(dynamic_cast<QORNurbsCurve*>(fitted), nullptr);
  EXPECT_TRUE(IsRoot(line)) << "the input is never removed";
  EXPECT_EQ(Tools().GlobalCreate3DCurve(nullptr), nullptr);
}

TEST_F(QORPartCurveTools3DCurveTest, SmallPCurve_NoModelerCurveAndATighterFit) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORPlane* plane = Plane();
  const double knots[] = {0.0, 1.0};
  const int multiplicities[] = {3, 3};
  const QORMathPoint2D poles[] = {{0, 0}, {0.00025, 0.0001}, {0.0005, 0}};
  QORPNurbs* small = _container->CreatePNurbs(QORKnotVector(2, false, 2, knots, multiplicities),
                                              poles, nullptr, 3, plane);
  ASSERT_NE(small, nullptr);
  ASSERT_LT(small->GetLength(), kResolution);
  QORCurve* fitted = Tools().GlobalCreate3DCurveCore(small);
  ASSERT_NE(fitted, nullptr);
  EXPECT_NE(dynamic_cast<QORPNurbs*>(fitted), nullptr);
  EXPECT_LE(Deviation(fitted, small), kResolution / 10);
  ASSERT_EQ(sink.Count("QORPartExportedTools.Warning.Create3DCurveSmall"), 1);
  EXPECT_EQ(sink.Count("QORPartExportedTools.Info.Create3DCurve"), 0) << "no modeler curve tried";
  for (const QORExchangeMessage& message : sink.Sink().GetMessages())
    if (message.key == "QORPartExportedTools.Warning.Create3DCurveSmall") {
      ASSERT_EQ(message.parameters.size(), 4u);
      EXPECT_EQ(message.parameters[0].ToText(), "0");
      EXPECT_EQ(message.parameters[1].ToText(), "QORPNurbsHRX");
      EXPECT_EQ(message.parameters[2].ToText(), "(D)");
      char length[32];
      std::snprintf(length, sizeof length, "%g", small->GetLength());
      EXPECT_EQ(message.parameters[3].ToText(), length);
    }
}

// The directrix of a tabulated cylinder that is an edge curve: the p-curve along it is fitted as a
// p-curve, and the copy of the directrix made on the way goes. The modeler makes tabulated
// cylinders on plain curves only; a loaded one may hold an edge curve, which the fixture puts in
// place of the equal polyline it was made on.
TEST_F(QORPartCurveTools3DCurveTest, PCurveOnAnEdgeCurveDirectrix_FitOfThePCurve) {
  QORCurve* first = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  QORCurve* second = _container->CreateLine(QORMathPoint(4, 0, 0), QORMathPoint(4, 3, 0));
  QORCurve* components[] = {first, second};
  const QORCrvLimits pieces[] = {first->GetLimits(), second->GetLimits()};
  const int senses[] = {1, 1};
  QOREdgeCurve* directrix = _container->CreateEdgeCurve(2, components, pieces, senses);
  const double knots[] = {0, 4, 7};
  const int multiplicities[] = {2, 1, 2};
  const QORMathPoint corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
  QORCurve* polyline = _container->CreateNurbsCurve(
      QORKnotVector(1, false, 3, knots, multiplicities), corners, nullptr, 3);
  QORTabulatedCylinder* tabulated =
      _container->CreateTabulatedCylinder(polyline, QORMathVector(0, 0, 1), 0.0, 5.0);
  ASSERT_NE(tabulated, nullptr);
  QORKernelOf(static_cast<QORSurface*>(tabulated))->curve1 = directrix;
  // Along the first side only: the fit does not cross the corner of the directrix.
  QORPLine* along = _container->CreatePLine(QORSurParam(1, 0), QORSurParam(3.5, 0), tabulated);
  ASSERT_NE(along, nullptr);
  const int roots = _container->GetRootCount();
  QORTraceCapture trace;
  QORCurve* result = Tools().GlobalCreate3DCurveCore(along);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(dynamic_cast<QORPNurbs*>(result), nullptr);
  EXPECT_LT(Deviation(result, along), kResolution);
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "the directrix copy removed";
  EXPECT_TRUE(trace.Has(2, "GlobalCreate3DCurve -> 2.3. Recursivity on QOREdgeCurveHRX curve.\n"));
}

// An edge curve whose limits barely reach its first component: that piece is too short to fit,
// so the second component's covered half is the answer; the edge curve's components stay as
// they were.
TEST_F(QORPartCurveTools3DCurveTest, EdgeCurve_SecondComponentWhenTheFirstGivesNothing) {
  QORCurve* first = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORCurve* second = _container->CreateLine(QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0));
  QORCurve* components[] = {first, second};
  const QORCrvLimits pieces[] = {first->GetLimits(), second->GetLimits()};
  const int senses[] = {1, 1};
  QOREdgeCurve* edge = _container->CreateEdgeCurve(2, components, pieces, senses);
  ASSERT_NE(edge, nullptr);
  ASSERT_TRUE(edge->SetLimits(QORCrvLimits(1.0 - 0.0005, 1.5)));
  const QORCrvLimits firstBefore = first->GetLimits(), secondBefore = second->GetLimits();
  const int roots = _container->GetRootCount();

  QORCurve* result = Tools().GlobalCreate3DCurveCore(edge);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, edge);
  EXPECT_LT(result->GetStartPoint().DistanceTo(edge->GetStartPoint()), kResolution);
  EXPECT_LT(result->GetEndPoint().DistanceTo(edge->GetEndPoint()), kResolution);
  EXPECT_LT(result->GetEndPoint().DistanceTo(QORMathPoint(1, 0.5, 0)), 1e-9);
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "the component copies removed";
  EXPECT_DOUBLE_EQ(first->GetLimits().GetEnd(), firstBefore.GetEnd());
  EXPECT_DOUBLE_EQ(second->GetLimits().GetEnd(), secondBefore.GetEnd());
}

TEST_F(QORPartCurveTools3DCurveTest, ConvertPSplineToNurbs_ReplacesThePSpline) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORPlane* plane = Plane();
  const QORMathPoint2D points[] = {{0, 0}, {1, 0.5}, {2, 0.2}, {3, 1}};
  QOR_var<QORPSpline> pspline(_container->CreatePSpline(4, points, plane));
  ASSERT_TRUE(pspline);
  QOR_var<QORPNurbs> nurbs;
  Tools().ConvertPSplineToNurbs(nurbs, pspline.Ptr());
  ASSERT_TRUE(nurbs);
  EXPECT_EQ(nurbs->GetSupport(), plane);
  EXPECT_LT(Deviation(nurbs.Ptr(), pspline.Ptr()), kResolution);
  EXPECT_FALSE(IsRoot(pspline.Ptr()));
  EXPECT_EQ(sink.Count("QORPartExpElement.Info.ConvertPSplineToNurbs"), 1);

  sink.Clear();
  Tools().ConvertPSplineToNurbs(nurbs, nullptr);
  EXPECT_FALSE(nurbs);
  EXPECT_TRUE(sink.Keys().empty());
}

} // namespace
