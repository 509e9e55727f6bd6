// P-curves on the B-spline surface importer's patches: a bicubic over [0, 2]^2 whose knot 1 is
// doubled each way (and whose middle pole row and column are raised, so that it is really only C1
// there) converts into a 2 x 2 grid. Without optimisation its map is affine, so the B-spline
// p-curve, the p-line and the edge use's 3D fallback all follow the exchange trace in space.
#include "QORCurve.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeResultTable.h"
#include "QORFreeFormReferences.h"
#include "QORPCurve.h"
#include "QORPLine.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedBSplinePCurve.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedPLine.h"
#include "QORPartImportedSurface.h"
#include "QORPartNames.h"
#include "QORSurfaceImportTestSupport.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using paxdrel_import_test::ImportTest;

constexpr double kResolution = 0.001;

// Bicubic, knots 0,0,0,0,1,1,2,2,2,2 each way, pole (i, j) at (0.4 i, 0.4 j, z) with z a bowl and
// row 3 and column 3 raised by 0.1.
QORFreeFormReferences::Net DoubledKnotsBothWays() {
  QORFreeFormReferences::Net net{
      {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {}, 6, 6};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const double x = 0.4 * i;
      const double y = 0.4 * j;
      const double raise = (i == 3 ? 0.1 : 0.0) + (j == 3 ? 0.1 : 0.0);
      net.poles.insert(net.poles.end(), {x, y, 0.1 * (x - 1) * (x - 1) + 0.05 * y * y + raise});
    }
  return net;
}

// The largest distance from the exchange p-curve's points in space to the nearest of curves.
double Gap(const QORExchangeModelPCurve& exchange, const std::vector<QORCurve*>& curves) {
  double t0 = 0.0;
  double t1 = 0.0;
  EXPECT_TRUE(exchange.GetRange(t0, t1));
  double worst = 0.0;
  for (int k = 0; k <= 20; ++k) {
    QORMathPoint expected;
    EXPECT_TRUE(exchange.PointAt(t0 + (t1 - t0) * k / 20, expected));
    double nearest = 1e9;
    for (QORCurve* curve : curves) {
      const QORCrvLimits limits = curve->GetLimits();
      const double start = limits.GetStart();
      const double step = (limits.GetEnd() - start) / 200;
      auto distance = [&](double t) { return curve->EvalPoint(t).DistanceTo(expected); };
      int best = 0;
      for (int j = 1; j <= 200; ++j)
        if (distance(start + j * step) < distance(start + best * step))
          best = j;
      // Ternary search between the best sample's neighbours.
      double a = start + std::max(best - 1, 0) * step;
      double b = start + std::min(best + 1, 200) * step;
      for (int n = 0; n < 60; ++n) {
        const double m1 = a + (b - a) / 3;
        const double m2 = b - (b - a) / 3;
        if (distance(m1) < distance(m2))
          b = m2;
        else
          a = m1;
      }
      nearest = std::min(nearest, distance(0.5 * (a + b)));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

std::vector<QORCurve*> CurvesOf(QORListValQORBaseUnknown_var* list) {
  std::vector<QORCurve*> curves;
  for (int i = 1; list && i <= list->Size(); ++i)
    curves.push_back(dynamic_cast<QORCurve*>((*list)[i].Ptr()));
  return curves;
}

class QORPCurveOnBSplineSupportTest : public ImportTest {
protected:
  QORPCurveOnBSplineSupportTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
    _surface = paxdrel_import_test::MakeExchangeBSpline(_model, DoubledKnotsBothWays());
  }
  void TearDown() override {
    QORXGMElementsManager::DeleteInstance();
    _importers.clear();
    _support = nullptr;
    _surface = nullptr;
    ImportTest::TearDown();
  }

  // The B-spline surface importer, converted once.
  QORPartImportedSurface* Support() {
    if (!_support) {
      _support = CreateImportedBSplineSurfaceInstance();
      auto* importer = dynamic_cast<QORPartImportedSurface*>(_support.GetImpl());
      EXPECT_NE(importer, nullptr);
      if (!importer)
        return nullptr;
      QORBaseUnknown_var input(_surface.Ptr());
      EXPECT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
    }
    return dynamic_cast<QORPartImportedSurface*>(_support.GetImpl());
  }

  template <class Importer>
  Importer* Make(QORIExchangeElement_var element) {
    auto* importer = dynamic_cast<Importer*>(element.GetImpl());
    EXPECT_NE(importer, nullptr);
    _importers.push_back(element);
    if (importer)
      importer->SetSurfaceSupport(Support());
    return importer;
  }

  QORSurface* Patch(int index) {
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    Support()->GetC2Surfaces(grid, nbU, nbV);
    return index < grid.Size() ? grid[index + 1] : nullptr;
  }

  static QORSurface* SupportOf(QORBaseUnknown* object) {
    auto* pcurve = dynamic_cast<QORPCurve*>(object);
    return pcurve ? pcurve->GetSupport() : nullptr;
  }

  QOR_var<QORExchangeModelBSplineSurface> _surface;
  QORIExchangeElement_var _support;
  std::vector<QORIExchangeElement_var> _importers;
};

// The degree-1 diagonal crosses u = 1 below v = 1, then v = 1: pieces on patches (0, 0), (1, 0)
// and (1, 1), grid positions 0, 2 and 3, following the exchange trace in space.
TEST_F(QORPCurveOnBSplineSupportTest, BSplinePCurve_IsCutOntoThePatchesItCrossesAlongItsTrace) {
  auto* importer = Make<QORPartImportedBSplinePCurve>(CreateImportedBSplinePCurveInstance());
  ASSERT_NE(importer, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  Support()->GetC2Surfaces(grid, nbU, nbV);
  ASSERT_EQ(nbU * 10 + nbV, 22) << "the support is a 2 x 2 grid";
  QOR_var<QORExchangeModelBSplinePCurve> bspline = _model.Make<QORExchangeModelBSplinePCurve>();
  ASSERT_TRUE(
      bspline->SetBSpline(1, {QORMathPoint2D(0.2, 0.1), QORMathPoint2D(1.8, 1.5)}, {0, 0, 1, 1}));
  bspline->SetSupport(_surface.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 3);
  const int patches[] = {0, 2, 3};
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(SupportOf((*list)[i].Ptr()), Patch(patches[i - 1])) << "piece " << i;
  EXPECT_LT(Gap(*bspline, CurvesOf(list)), kResolution);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0);
  QORPartImportedElement::RemoveList(list);
}

// Iso-v and oblique p-lines: one p-line per patch crossed, on the trace.
TEST_F(QORPCurveOnBSplineSupportTest, PLine_IsOnePLinePerPatchAlongItsTrace) {
  struct Case {
    const char* name;
    QORMathPoint2D a;
    QORMathPoint2D b;
    std::vector<int> patches;
  } cases[] = {
      {"iso v below the knot", {0.2, 0.5}, {1.8, 0.5}, {0, 2}},
      {"iso u right of the knot", {1.5, 0.2}, {1.5, 1.8}, {2, 3}},
      {"diagonal", {0.2, 0.1}, {1.8, 1.5}, {0, 2, 3}},
      {"within one patch", {1.2, 1.2}, {1.8, 1.9}, {3}},
  };
  for (const Case& c : cases) {
    auto* importer = Make<QORPartImportedPLine>(CreateImportedPLineInstance());
    ASSERT_NE(importer, nullptr);
    QOR_var<QORExchangeModelPLine> pline = _model.Make<QORExchangeModelPLine>();
    ASSERT_TRUE(pline->SetFromPoints(c.a, c.b));
    pline->SetSupport(_surface.Ptr());
    QORBaseUnknown_var input(pline.Ptr());
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
    ASSERT_NE(list, nullptr) << c.name;
    ASSERT_EQ(list->Size(), static_cast<int>(c.patches.size())) << c.name;
    for (int i = 1; i <= list->Size(); ++i) {
      EXPECT_NE(dynamic_cast<QORPLine*>((*list)[i].Ptr()), nullptr) << c.name;
      EXPECT_EQ(SupportOf((*list)[i].Ptr()), Patch(c.patches[i - 1])) << c.name << " piece " << i;
    }
    EXPECT_LT(Gap(*pline, CurvesOf(list)), kResolution) << c.name;
    QORPartImportedElement::RemoveList(list);
  }
}

// The edge use's 3D fallback on the B-spline support: a curve in space on the p-line's trace.
TEST_F(QORPCurveOnBSplineSupportTest, ConvertExchPCurveToCurve_GivesTheTraceInSpace) {
  const QORMathPoint2D ends[][2] = {{{0.2, 0.5}, {1.8, 0.5}}, {{0.2, 0.1}, {1.8, 1.5}}};
  for (const auto& end : ends) {
    QOR_var<QORExchangeModelPLine> pline = _model.Make<QORExchangeModelPLine>();
    ASSERT_TRUE(pline->SetFromPoints(end[0], end[1]));
    pline->SetSupport(_surface.Ptr());
    QORCurve* curve = QORPartImportedPCurve::ConvertExchPCurveToCurve(
        QORIExchangePCurve_var(pline.Ptr()), _document->engine, &_sink->Sink());
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsPCurve());
    EXPECT_LT(Gap(*pline, {curve}), kResolution);
  }
}

} // namespace
