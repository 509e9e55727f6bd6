// The B-spline p-curve importer on a 2 x 2 grid of plane patches and on the cylinder importer's
// halves: the pieces on the patches they cross, their trace, the KO codes, the relimitation to
// the exchange extents, the road without support or working surfaces, the two-pole p-line road,
// the split of a single result and the XGM p-NURBS.
#include "QORPartImportedBSplinePCurve.h"

#include "QORCurve.h"
#include "QORDXImportGeomOptions.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeBSplinePCurve.h"
#include "QORMathPlane.h"
#include "QORPCurve.h"
#include "QORPLine.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCylinder.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORSurLimits.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using paxdrel_import_test::ImportTest;
using paxdrel_import_test::QORImportTestDocument;

constexpr double kResolution = 0.001;

// A support whose conversion makes the planes z = 0 (u = x, v = y) over [i, i + 1] x [j, j + 1]
// for patch (i, j) of a 2 x 2 grid, with the breaking knots u = 1 and v = 1.
class GridSupport : public QORPartImportedSurface {
public:
  GridSupport() { _CanUse2D = 1; }
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override {
    nbU = 0;
    nbV = 0;
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    QORListValQORBaseUnknown_var list;
    for (int k = 0; k < 4; ++k) {
      QORPlane* plane = container->CreatePlane(
          QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
      plane->SetLimits(QORSurLimits(k / 2, k % 2, k / 2 + 1, k % 2 + 1));
      list.Append(QORBaseUnknown_var(plane));
    }
    CreateWorkingSurfaces(&list, 2, 2);
    for (int k = 1; k <= list.Size(); ++k)
      surfaces.Append(dynamic_cast<QORSurface*>(list[k].Ptr()));
    nbU = 2;
    nbV = 2;
  }
  void GetBreakingKnots(int, int& count, double*& knots) override {
    count = 1;
    knots = &_knot;
  }

private:
  double _knot = 1.0;
};

// A document engine that makes KO geometry and records the codes it is handed.
class KODocument : public QORImportTestDocument {
public:
  unsigned char CanCreateConstrGeomInBodyKO() override { return 1; }
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var&, QORBaseUnknown_var&, int, int, int,
                                           int, KOElemType kind, QORBaseUnknown*, QORUnicodeString*,
                                           unsigned char, unsigned char) override {
    kinds.push_back(kind);
    return nullptr;
  }
  std::vector<int> kinds;
};

// A translator's B-spline p-curve reporting the counts it is given, whatever they are.
class FaultyBSplinePCurve : public QORIExchangeBSplinePCurve {
public:
  FaultyBSplinePCurve(int degree, int poles, int knots)
      : _degree(degree), _poles(poles), _knots(knots) {}
  void* QueryOwnInterface(const IID& iid) override {
    if (iid == IID_QORIExchangeBSplinePCurve)
      return static_cast<QORIExchangeBSplinePCurve*>(this);
    return QORIExchangeBSplinePCurve::QueryOwnInterface(iid);
  }
  HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                         short* closed, short* periodic) override {
    *degree = _degree;
    *poleCount = _poles;
    *knotCount = _knots;
    *rational = 0;
    *closed = 0;
    *periodic = 0;
    return S_OK;
  }
  HRESULT GetBSplineData(int poleCount, int knotCount, int, double* poles, double* knots,
                         double*) override {
    ++dataReads;
    for (int i = 0; i < 2 * poleCount; ++i)
      poles[i] = 0.1 * i;
    for (int i = 0; i < knotCount; ++i)
      knots[i] = i;
    return S_OK;
  }
  int dataReads = 0;

private:
  int _degree;
  int _poles;
  int _knots;
};

class QORPartImportedBSplinePCurveTest : public ImportTest {
protected:
  QORPartImportedBSplinePCurveTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
    _plane = _model.Make<QORExchangeModelPlane>();
    EXPECT_TRUE(
        _plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0)));
    EXPECT_TRUE(_plane->SetRange(0, 0, 2, 2));
  }
  void TearDown() override {
    QORDXImportGeomOptions::DeleteInstance();
    QORXGMElementsManager::DeleteInstance();
    _importers.clear();
    _supports.clear();
    _plane = nullptr;
    _cylinder = nullptr;
    ImportTest::TearDown();
  }

  // The grid support converted (working surfaces unless off).
  QORPartImportedSurface* Grid(bool workingSurfaces = true) {
    auto* grid = new GridSupport;
    QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(grid));
    grid->Release();
    _supports.push_back(handle);
    if (!workingSurfaces)
      grid->DoNotCreateWorkingSurfaces();
    QORBaseUnknown_var input(_plane.Ptr());
    EXPECT_NE(grid->CreateM2Y7(input, _document->engine), nullptr);
    return grid;
  }
  // The cylinder importer of radius 2 over [0, 2 pi] x [0, 3]: two halves.
  QORPartImportedSurface* CylinderSupport() {
    _cylinder = _model.Make<QORExchangeModelCylinder>();
    EXPECT_TRUE(_cylinder->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                       QORMathVector(1, 0, 0), 2.0));
    EXPECT_TRUE(_cylinder->SetRange(0, 0, 2 * M_PI, 3));
    QORIExchangeElement_var handle = CreateImportedCylinderInstance();
    auto* importer = dynamic_cast<QORPartImportedSurface*>(handle.GetImpl());
    _supports.push_back(handle);
    QORBaseUnknown_var input(_cylinder.Ptr());
    EXPECT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
    return importer;
  }

  QORPartImportedBSplinePCurve* Importer(QORPartImportedSurface* support) {
    auto* importer = new QORPartImportedBSplinePCurve;
    QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
    importer->Release();
    _importers.push_back(handle);
    importer->SetSurfaceSupport(support);
    return importer;
  }

  // The degree-1 p-curve from a to b on knots 0, 0, 1, 1, on surface.
  QOR_var<QORExchangeModelBSplinePCurve> Segment(QORMathPoint2D a, QORMathPoint2D b,
                                                 QORExchangeModelSurface* surface) {
    QOR_var<QORExchangeModelBSplinePCurve> bspline = _model.Make<QORExchangeModelBSplinePCurve>();
    EXPECT_TRUE(bspline->SetBSpline(1, {a, b}, {0, 0, 1, 1}));
    bspline->SetSupport(surface);
    return bspline;
  }

  // The largest distance from the exchange p-curve's points over [t0, t1] to the p-curves.
  static double Gap(QORExchangeModelBSplinePCurve& exchange, double t0, double t1,
                    QORListValQORBaseUnknown_var* list) {
    double worst = 0.0;
    for (int k = 0; k <= 20; ++k) {
      QORMathPoint expected;
      EXPECT_TRUE(exchange.PointAt(t0 + (t1 - t0) * k / 20, expected));
      double nearest = 1e9;
      for (int i = 1; i <= list->Size(); ++i) {
        auto* curve = dynamic_cast<QORCurve*>((*list)[i].Ptr());
        const QORCrvLimits limits = curve->GetLimits();
        // The nearest of 200 samples, then refined between its neighbours.
        const double start = limits.GetStart();
        const double step = (limits.GetEnd() - limits.GetStart()) / 200;
        auto distance = [&](double t) { return curve->EvalPoint(t).DistanceTo(expected); };
        int best = 0;
        for (int j = 1; j <= 200; ++j)
          if (distance(start + j * step) < distance(start + best * step))
            best = j;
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

  QORSurface* Patch(QORPartImportedSurface* support, int index) {
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    support->GetC2Surfaces(grid, nbU, nbV);
    return index < grid.Size() ? grid[index + 1] : nullptr;
  }

  QOR_var<QORExchangeModelPlane> _plane;
  QOR_var<QORExchangeModelCylinder> _cylinder;
  std::vector<QORIExchangeElement_var> _supports;
  std::vector<QORIExchangeElement_var> _importers;
};

QORSurParam StartUV(QORBaseUnknown* object) {
  return dynamic_cast<QORPCurve*>(object)->GetStartSurParam();
}
QORSurParam EndUV(QORBaseUnknown* object) {
  return dynamic_cast<QORPCurve*>(object)->GetEndSurParam();
}

// The diagonal crosses u = 1 in patch row 0, then v = 1: pieces on patches (0, 0), (1, 0) and
// (1, 1), positions 0, 2 and 3 of the grid. The patches go to the KO list as each piece is made,
// the p-curves after: 9, 9, 9, 8, 8, 8.
TEST_F(QORPartImportedBSplinePCurveTest, Diagonal_IsCutOntoThePatchesItCrosses) {
  QORPartImportedSurface* support = Grid();
  QORPartImportedBSplinePCurve* importer = Importer(support);
  QOR_var<QORExchangeModelBSplinePCurve> bspline =
      Segment(QORMathPoint2D(0.2, 0.1), QORMathPoint2D(1.8, 1.5), _plane.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 3);
  const int patches[] = {0, 2, 3};
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(dynamic_cast<QORPCurve*>((*list)[i].Ptr())->GetSupport(),
              Patch(support, patches[i - 1]))
        << "piece " << i;
  EXPECT_NEAR(StartUV((*list)[1].Ptr()).GetParamU(), 0.2, 1e-9);
  EXPECT_NEAR(EndUV((*list)[1].Ptr()).GetParamU(), 1.0, 1e-9);
  EXPECT_NEAR(EndUV((*list)[2].Ptr()).GetParamV(), 1.0, 1e-9);
  EXPECT_NEAR(EndUV((*list)[3].Ptr()).GetParamU(), 1.8, 1e-9);
  EXPECT_LT(Gap(*bspline, 0, 1, list), kResolution);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedBSplinePCurve.Info.BSplinePCrvNbCut"), 3);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0) << "a successful import records nothing";
  QORPartImportedElement::RemoveList(list);

  auto* ko = new KODocument;
  QORIExchangeInterface_var koHandle(static_cast<QORBaseUnknown*>(ko));
  ko->Release();
  importer->RetrieveGeometry(ko, input);
  EXPECT_EQ(ko->kinds, (std::vector<int>{9, 9, 9, 8, 8, 8}));
}

// Reported extents are read in either order, and extents within the resolution of the knot range
// snap onto it without being reported as adjusted.
TEST_F(QORPartImportedBSplinePCurveTest, ReportedExtents_RelimitInEitherOrder) {
  struct Case {
    const char* name;
    double start;
    double end;
    double u0;
    double u1;
    int permuted;
    int adjusted;
  } cases[] = {
      {"ordered", 0.25, 0.75, 0.35, 0.65, 0, 0},
      {"reversed", 0.75, 0.25, 0.35, 0.65, 1, 0},
      {"within r of the range", -0.0004, 1.0004, 0.2, 0.8, 0, 0},
      {"beyond the range", -0.5, 1.0, 0.2, 0.8, 0, 1},
  };
  QORPartImportedSurface* support = Grid();
  for (const Case& c : cases) {
    _sink->Clear();
    QORPartImportedBSplinePCurve* importer = Importer(support);
    QOR_var<QORExchangeModelBSplinePCurve> bspline =
        Segment(QORMathPoint2D(0.2, 0.5), QORMathPoint2D(0.8, 0.5), _plane.Ptr());
    ASSERT_TRUE(bspline->SetReportedExtents(c.start, c.end));
    QORBaseUnknown_var input(bspline.Ptr());
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
    ASSERT_NE(list, nullptr) << c.name;
    ASSERT_EQ(list->Size(), 1) << c.name;
    EXPECT_NEAR(StartUV((*list)[1].Ptr()).GetParamU(), c.u0, 1e-9) << c.name;
    EXPECT_NEAR(EndUV((*list)[1].Ptr()).GetParamU(), c.u1, 1e-9) << c.name;
    EXPECT_EQ(Count("QORPartImportedBSplinePCurve.Info.PermuteLimitsKnots"), c.permuted) << c.name;
    EXPECT_EQ(Count("QORPartImportedBSplinePCurve.Info.AdjustedLimitsKnots"), c.adjusted) << c.name;
    QORPartImportedElement::RemoveList(list);
  }
}

TEST_F(QORPartImportedBSplinePCurveTest, OpposedElement_RunsFromTheEnd) {
  QORPartImportedBSplinePCurve* importer = Importer(Grid());
  importer->SetOpposedToGeometry();
  QOR_var<QORExchangeModelBSplinePCurve> bspline =
      Segment(QORMathPoint2D(0.2, 0.5), QORMathPoint2D(0.8, 0.5), _plane.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 1);
  EXPECT_NEAR(StartUV((*list)[1].Ptr()).GetParamU(), 0.8, 1e-9);
  EXPECT_NEAR(EndUV((*list)[1].Ptr()).GetParamU(), 0.2, 1e-9);
  QORPartImportedElement::RemoveList(list);
}

TEST_F(QORPartImportedBSplinePCurveTest, NoSupport_IsInvalid) {
  QORPartImportedBSplinePCurve* importer = Importer(nullptr);
  QOR_var<QORExchangeModelBSplinePCurve> bspline =
      Segment(QORMathPoint2D(0.2, 0.5), QORMathPoint2D(0.8, 0.5), _plane.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  EXPECT_EQ(importer->CreateInBrastin(input, _document->engine), nullptr);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kInvalid);
  EXPECT_EQ(Count("QORPartImportedBSplinePCurve.NoSurfaceSupport"), 1);
}

// Without working surfaces there is no patch to make p-curves on: an empty list, not null, and
// no status; the edge use then takes the 3D road (the base answers 0 for it).
TEST_F(QORPartImportedBSplinePCurveTest, SupportWithoutWorkingSurfaces_GivesAnEmptyList) {
  QORPartImportedBSplinePCurve* importer = Importer(Grid(false));
  QOR_var<QORExchangeModelBSplinePCurve> bspline =
      Segment(QORMathPoint2D(0.2, 0.1), QORMathPoint2D(1.8, 1.5), _plane.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 0);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0);
  EXPECT_EQ(Count("QORPartImportedBSplinePCurve.Info.BSplinePCrvNbCut"), 0);
  EXPECT_EQ(Count("QORPartImportedBSplinePCurve.Info.BSplinePCrvNotCut"), 0);
  QORPartImportedElement::RemoveList(list);

  QORListValQORBaseUnknown_var* asked = nullptr;
  QORSurLimits domain;
  EXPECT_EQ(importer->CreateListOfPCurves(_document->engine, input, asked, domain), 0);
  QORPartImportedElement::RemoveList(asked);
}

// With p-line detection a two-pole input is a p-line over its extents read on the knot range.
TEST_F(QORPartImportedBSplinePCurveTest, TwoPoles_WithPLineDetection_BecomeAPLine) {
  QORDXImportGeomOptions::CreateInstance()->SetPLineDetection(true);
  QORPartImportedBSplinePCurve* importer = Importer(Grid());
  QOR_var<QORExchangeModelBSplinePCurve> bspline = _model.Make<QORExchangeModelBSplinePCurve>();
  ASSERT_TRUE(
      bspline->SetBSpline(1, {QORMathPoint2D(0.1, 0.2), QORMathPoint2D(0.9, 0.6)}, {0, 0, 2, 2}));
  ASSERT_TRUE(bspline->SetReportedExtents(0.5, 1.5));
  bspline->SetSupport(_plane.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 1);
  auto* pline = dynamic_cast<QORPLine*>((*list)[1].Ptr());
  ASSERT_NE(pline, nullptr);
  EXPECT_NEAR(pline->GetStartSurParam().GetParamU(), 0.3, 1e-9);
  EXPECT_NEAR(pline->GetStartSurParam().GetParamV(), 0.3, 1e-9);
  EXPECT_NEAR(pline->GetEndSurParam().GetParamU(), 0.7, 1e-9);
  EXPECT_NEAR(pline->GetEndSurParam().GetParamV(), 0.5, 1e-9);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kCreated);
  QORPartImportedElement::RemoveList(list);
}

// On the cylinder the poles are carried into the modeler's parameters (u = radius x angle): the
// rim arc across the knot becomes one p-curve on each half, on the rim circle.
TEST_F(QORPartImportedBSplinePCurveTest, OnTheCylinder_PiecesFollowTheTrace) {
  QORPartImportedSurface* support = CylinderSupport();
  QORPartImportedBSplinePCurve* importer = Importer(support);
  QOR_var<QORExchangeModelBSplinePCurve> bspline =
      Segment(QORMathPoint2D(0.5, 1.0), QORMathPoint2D(5.0, 2.0), _cylinder.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 2);
  EXPECT_EQ(dynamic_cast<QORPCurve*>((*list)[1].Ptr())->GetSupport(), Patch(support, 0));
  EXPECT_EQ(dynamic_cast<QORPCurve*>((*list)[2].Ptr())->GetSupport(), Patch(support, 1));
  EXPECT_LT(Gap(*bspline, 0, 1, list), kResolution);
  QORPartImportedElement::RemoveList(list);
}

// A single result asked for in two is cut in two by the continuity cut itself.
TEST_F(QORPartImportedBSplinePCurveTest, SplitIfClosed_CutsASingleResultInTwo) {
  QORPartImportedBSplinePCurve* importer = Importer(Grid());
  importer->SplitIfClosed();
  QOR_var<QORExchangeModelBSplinePCurve> bspline =
      Segment(QORMathPoint2D(0.2, 0.5), QORMathPoint2D(0.8, 0.5), _plane.Ptr());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 2);
  EXPECT_NEAR(EndUV((*list)[1].Ptr()).GetParamU(), 0.5, 1e-9);
  EXPECT_NEAR(StartUV((*list)[2].Ptr()).GetParamU(), 0.5, 1e-9);
  QORPartImportedElement::RemoveList(list);
}

// The XGM p-NURBS carries the input's own data and its support's XGM element, so that the edge
// use's 3D fallback finds the trace in space.
TEST_F(QORPartImportedBSplinePCurveTest, XGMElement_GivesTheTraceInSpace) {
  QOR_var<QORExchangeModelBSplinePCurve> bspline = _model.Make<QORExchangeModelBSplinePCurve>();
  ASSERT_TRUE(bspline->SetBSpline(
      2, {QORMathPoint2D(0.2, 0.2), QORMathPoint2D(1.0, 1.8), QORMathPoint2D(1.8, 0.4)},
      {0, 0, 0, 1, 1, 1}));
  bspline->SetSupport(_plane.Ptr());
  QORPartImportedBSplinePCurve* importer = Importer(nullptr);
  QORBaseUnknown_var input(bspline.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMPCurve*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  EXPECT_NE(xgm->GetSupportSurface(), nullptr);

  QORCurve* curve = QORPartImportedPCurve::ConvertExchPCurveToCurve(
      QORIExchangePCurve_var(bspline.Ptr()), _document->engine, nullptr);
  ASSERT_NE(curve, nullptr);
  QORListValQORBaseUnknown_var list;
  list.Append(QORBaseUnknown_var(curve));
  EXPECT_LT(Gap(*bspline, 0, 1, &list), kResolution);
}

// Counts that cannot describe a B-spline read nothing and mark the input invalid; no pole or no
// knot at all is reported and gives nothing, with no status.
TEST_F(QORPartImportedBSplinePCurveTest, ForeignCounts_AreCheckedBeforeAnythingIsRead) {
  struct Case {
    const char* name;
    int degree;
    int poles;
    int knots;
    int status;
    const char* key;
  } cases[] = {
      {"no pole", 3, 0, 8, 0, "QORPartImportedBSplinePCurve.Error.NoPole"},
      {"no knot", 3, 4, 0, 0, "QORPartImportedBSplinePCurve.Error.NoKnot"},
      {"negative poles", 3, -4, 8, QORPartStatus::kInvalid, nullptr},
      {"knots not poles + order", 3, 4, 9, QORPartStatus::kInvalid, nullptr},
      {"degree 0", 0, 4, 5, QORPartStatus::kInvalid, nullptr},
      {"poles beyond an int", 3, INT_MAX / 2 + 1, 8, QORPartStatus::kInvalid, nullptr},
  };
  QORPartImportedSurface* support = Grid();
  for (const Case& c : cases) {
    _sink->Clear();
    QORPartImportedBSplinePCurve* importer = Importer(support);
    auto faulty =
        QOR_var<FaultyBSplinePCurve>::Adopt(new FaultyBSplinePCurve(c.degree, c.poles, c.knots));
    QORBaseUnknown_var input(faulty.Ptr());
    EXPECT_EQ(importer->CreateInBrastin(input, _document->engine), nullptr) << c.name;
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), c.status) << c.name;
    EXPECT_EQ(faulty->dataReads, 0) << c.name;
    EXPECT_EQ(Count("QORPartImportedBSplinePCurve.Error.BsplPCrv"), 1) << c.name;
    if (c.key) {
      EXPECT_EQ(Count(c.key), 1) << c.name;
    }
  }
}

} // namespace
