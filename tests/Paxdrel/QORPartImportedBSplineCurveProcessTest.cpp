// The B-spline curve importer under settings that hold for the whole process: each executable
// built from this source holds one case (PAXDREL_PROCESS_CASE) and runs with its environment.
#include "QORPartImportedBSplineCurveTestSupport.h"

#include "QORHRXCheckBehavior.h"
#include "QORNurbsCurve.h"
#include "QORPartSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace paxdrel_bspline_test;
using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

class QORPartImportedBSplineCurveProcessTest : public ImportTest {
protected:
  // The NURBS curves a fresh importer (set up by prepare) makes for input.
  template <class Prepare>
  std::vector<QORNurbsCurve*> Import(QORBaseUnknown* input, Prepare prepare) {
    QORPartImportedBSplineCurve* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    prepare(*importer);
    QORBaseUnknown_var element(input);
    std::vector<QORNurbsCurve*> curves;
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(element, _document->engine);
    if (!list)
      return curves;
    for (int i = 1; i <= list->Size(); ++i)
      curves.push_back(dynamic_cast<QORNurbsCurve*>((*list)[i].Ptr()));
    QORPartImportedElement::RemoveList(list);
    return curves;
  }
  std::vector<QORNurbsCurve*> Import(QORBaseUnknown* input) {
    return Import(input, [](QORPartImportedBSplineCurve&) {});
  }
  QORTolerance _tolerance{0.001};
};

#if PAXDREL_PROCESS_CASE == 1
// minimumDegree=3: a quadratic whose knots are not C2 is raised; a one-arc quadratic is not.
TEST_F(QORPartImportedBSplineCurveProcessTest, MinimumDegree_RaisesAQuadraticThatIsNotC2) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedBSplineCurve.minimumDegree, 3);
  auto twoArcs = MakeCurve(
      _model, 2,
      {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0), QORMathPoint(3, 2, 0), QORMathPoint(4, 0, 0)},
      {0, 0, 0, 1, 2, 2, 2});
  const std::vector<QORNurbsCurve*> raised = Import(twoArcs.Ptr());
  ASSERT_FALSE(raised.empty());
  for (QORNurbsCurve* curve : raised)
    EXPECT_EQ(curve->GetKnotVector().GetDegree(), 3);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedBSplineCurve.Info.BSplineCrvDegr"), 2);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedBSplineCurve.Info.BSplineCrvNewDegr"), 3);

  auto oneArc =
      MakeCurve(_model, 2, {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0), QORMathPoint(2, 0, 0)},
                {0, 0, 0, 1, 1, 1});
  const std::vector<QORNurbsCurve*> kept = Import(oneArc.Ptr());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetKnotVector().GetDegree(), 2);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedBSplineCurve.Info.BSplineCrvNewDegr"), 2);
}

#elif PAXDREL_PROCESS_CASE == 2
// QORDXCnCutter=0: the cut leaves the closed octagon whole and the importer halves it, the copy
// first.
TEST_F(QORPartImportedBSplineCurveProcessTest, CutterZero_HalvesAClosedCurveThroughACopy) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedBSplineCurve.QORDXCnCutter, 0);
  auto o = Octagon(_model);
  const std::vector<QORNurbsCurve*> halves =
      Import(o.Ptr(), [](QORPartImportedBSplineCurve& i) { i.SplitIfClosed(); });
  ASSERT_EQ(halves.size(), 2u);
  const QORCrvLimits first = halves[0]->GetLimits();
  const QORCrvLimits second = halves[1]->GetLimits();
  EXPECT_NEAR(first.GetLowParam(), 3.0, 1e-9);
  EXPECT_NEAR(first.GetHighParam(), 7.0, 1e-9);
  EXPECT_NEAR(second.GetLowParam(), 7.0, 1e-9);
  EXPECT_NEAR(second.GetHighParam(), 11.0, 1e-9);
  const auto reference = QORFreeFormReferences::Octagon(_tolerance);
  EXPECT_NEAR(LengthOf(halves[0]), QORFreeFormReferences::Length(*reference, 3, 7), 1e-5);
  EXPECT_NEAR(LengthOf(halves[1]), QORFreeFormReferences::Length(*reference, 7, 11), 1e-5);
  EXPECT_EQ(Import(o.Ptr()).size(), 1u) << "whole unless asked";
}

#elif PAXDREL_PROCESS_CASE == 3
// A geometric checker installed: curves are cut at C1 from then on, for every later import.
TEST_F(QORPartImportedBSplineCurveProcessTest, GeometricChecker_CutsAtC1ForTheRestOfTheProcess) {
  auto a = CurveA(_model);
  {
    QORHRXCheckBehavior geometric(QORHRXCheckGeometric);
    QORHRXCheckBehavior::Install(&geometric);
    EXPECT_EQ(Import(a.Ptr()).size(), 1u) << "C1 at its double knot";
    QORHRXCheckBehavior::Install(nullptr);
  }
  EXPECT_EQ(QORPartSettings::Loaded()._ImportedBSplineCurve.QORDXCnCutter, 1);
  EXPECT_EQ(QORPartSettings::Loaded()._ImportedBSplineCurve.isNearlyC2, 1);
  EXPECT_EQ(Import(a.Ptr()).size(), 1u) << "and so is every later import";
}
#endif

} // namespace
