// The ruled surface importer on exchange-model ruled surfaces between lines, arcs and B-splines:
// one patch mapped from the input's unit square, the cut at C1 joints, the reversed second
// profile, rational profiles, crossings and the KO geometry of a failure.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelRuledSurface.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORNurbsSurface.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedRuledSurface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

namespace {

const char* const kRuledSur = "QORPartImportedRuledSurface.Error.RuledSur";
const char* const kCrossing = "QORPartImportedRuledSurface.Error.IntersectRuledSur";
const char* const kToOrder = "QORPartImportedRuledSurface.Info.RuledSurfSecCurveToOrder";
const char* const kOrdered = "QORPartImportedRuledSurface.Info.RuledSurfSecCurveOrdered";
const char* const kOnlySecond = "QORPartImportedRuledSurface.Info.OnlySecondCurveNotRational";
const char* const kBoth = "QORPartImportedRuledSurface.Info.BothCurvesRational";
constexpr double kR = 0.001;

// A test engine answering importers from the factory table, keeping every KO geometry it gets.
class KOTestDocument : public QORImportTestDocument {
public:
  unsigned char CanCreateConstrGeomInBodyKO() override { return 1; }
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&,
                                           int kind, int, int, int, KOElemType, QORBaseUnknown*,
                                           QORUnicodeString*, unsigned char,
                                           unsigned char) override {
    if (body)
      kinds.push_back(kind);
    return nullptr;
  }
  std::vector<int> kinds;
};

class RuledSurfaceImporterTest : public ImportTest {
protected:
  RuledSurfaceImporterTest() {
    _ko = new KOTestDocument;
    _document->engine = _ko;
    _document->handle = QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(_ko));
    _ko->Release();
    _document->engine->answerFromFactoryTable = true;
    _document->engine->NewDXM2Engine();
  }

  QOR_var<QORExchangeModelCurve> Line(const QORMathPoint& a, const QORMathPoint& b) {
    QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
    EXPECT_TRUE(line->SetFromPoints(a, b));
    return QOR_var<QORExchangeModelCurve>(line.Ptr());
  }
  // The arc of the circle of centre c and radius r in the plane z = c.z from angle a0 to a1.
  QOR_var<QORExchangeModelCurve> Arc(const QORMathPoint& c, double r, double a0, double a1) {
    QOR_var<QORExchangeModelCircle> arc = _model.Make<QORExchangeModelCircle>();
    EXPECT_TRUE(arc->SetCircle(c, QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), r));
    EXPECT_TRUE(arc->SetRange(a0, a1));
    return QOR_var<QORExchangeModelCurve>(arc.Ptr());
  }
  // A cubic B-spline from x = 0 to x = 10 at height z, waving in y; a knot at 5 of the given
  // multiplicity (0 for none).
  QOR_var<QORExchangeModelCurve> Wave(double z, int multiplicity) {
    std::vector<double> knots{0, 0, 0, 0};
    for (int k = 0; k < multiplicity; ++k)
      knots.push_back(5);
    knots.insert(knots.end(), {10, 10, 10, 10});
    std::vector<QORMathPoint> poles;
    const int n = static_cast<int>(knots.size()) - 4;
    for (int i = 0; i < n; ++i)
      poles.emplace_back(10.0 * i / (n - 1), (i % 2) * 1.5 + 0.2 * multiplicity * (i == 2), z);
    QOR_var<QORExchangeModelBSplineCurve> curve = _model.Make<QORExchangeModelBSplineCurve>();
    EXPECT_TRUE(curve->SetBSpline(3, poles, knots));
    return QOR_var<QORExchangeModelCurve>(curve.Ptr());
  }

  // The whole circle of centre c and radius r in the plane z = c.z, given without a range.
  QOR_var<QORExchangeModelCurve> Circle(const QORMathPoint& c, double r) {
    QOR_var<QORExchangeModelCircle> circle = _model.Make<QORExchangeModelCircle>();
    EXPECT_TRUE(circle->SetCircle(c, QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), r));
    // Equal extents, as a translator reports a whole circle.
    EXPECT_TRUE(circle->SetReportedExtents(0.0, 0.0));
    return QOR_var<QORExchangeModelCurve>(circle.Ptr());
  }

  QOR_var<QORExchangeModelRuledSurface> Ruled(QORExchangeModelCurve* a, QORExchangeModelCurve* b,
                                               bool reversed = false) {
    QOR_var<QORExchangeModelRuledSurface> ruled = _model.Make<QORExchangeModelRuledSurface>();
    EXPECT_TRUE(ruled->SetRuled(a, b, reversed));
    return ruled;
  }

  QOR_var<QORPartImportedRuledSurface> Convert(QORBaseUnknown* input) {
    QORIExchangeElement_var element = CreateImportedRuledSurfaceInstance();
    QOR_var<QORPartImportedRuledSurface> importer(
        dynamic_cast<QORPartImportedRuledSurface*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var handle(input);
    _made = importer->CreateM2Y7(handle, _document->engine);
    return importer;
  }

  struct Grid {
    int nbU = 0, nbV = 0;
    QORListPtrQORSurface patches;
  };
  Grid GridOf(QORPartImportedSurface& importer) {
    Grid grid;
    EXPECT_EQ(importer.GetC2Surfaces(grid.patches, grid.nbU, grid.nbV), S_OK);
    return grid;
  }

  KOTestDocument* _ko = nullptr;
  QORMMMObject* _made = nullptr;
};

// The largest distance from points of a patch's boundary row (v low or v high) to curve.
double RowDistance(QORSurface* patch, bool high, const QORExchangeModelCurve& curve) {
  const QORSurLimits box = patch->GetLimits();
  double start = 0.0, end = 0.0;
  if (!curve.GetRange(start, end))
    curve.NaturalRange(start, end);
  double worst = 0.0;
  for (int i = 0; i <= 20; ++i) {
    const QORMathPoint p = patch->EvalPoint(QORSurParam(
        box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 20,
        high ? box.GetHighV() : box.GetLowV()));
    double best = 1e300;
    for (int k = 0; k <= 4000; ++k) {
      QORMathPoint q;
      if (curve.PointAt(start + (end - start) * k / 4000, q))
        best = std::min(best, p.DistanceTo(q));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

} // namespace

// Profiles that keep their exchange parameter (lines, B-splines of any degree, the second taken
// the other way with the flag): one patch onto which the input's unit square maps, the exchange
// ruled surface's point at every (u, v). The reversal is framed by its two messages.
TEST_F(RuledSurfaceImporterTest, OnePatch_MapsTheUnitSquareOntoTheRuledPoints) {
  struct Case {
    const char* name;
    QOR_var<QORExchangeModelCurve> first, second;
    bool reversed;
  };
  const Case cases[] = {
      {"two lines", Line(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)),
       Line(QORMathPoint(1, 5, 2), QORMathPoint(8, 6, 2)), false},
      {"second line reversed", Line(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)),
       Line(QORMathPoint(10, 5, 0), QORMathPoint(0, 5, 0)), true},
      {"line and B-spline", Line(QORMathPoint(0, -3, 0), QORMathPoint(10, -3, 0)), Wave(4, 0),
       false},
      {"two B-splines", Wave(0, 0), Wave(3, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink->Clear();
    SetLevel(2);
    QOR_var<QORExchangeModelRuledSurface> ruled = Ruled(c.first.Ptr(), c.second.Ptr(), c.reversed);
    QOR_var<QORPartImportedRuledSurface> importer = Convert(ruled.Ptr());
    ASSERT_NE(_made, nullptr);
    Grid grid = GridOf(*importer);
    EXPECT_EQ(grid.nbU, 1);
    EXPECT_EQ(grid.nbV, 1);
    EXPECT_EQ(importer->CanUse2D(), 1);
    ASSERT_NE(dynamic_cast<QORNurbsSurface*>(grid.patches[1]), nullptr);
    EXPECT_LE(RowDistance(grid.patches[1], false, *c.first), kR);
    EXPECT_LE(RowDistance(grid.patches[1], true, *c.second), kR);
    ExpectMappingInvariant(*importer, *ruled, 0, 0, 1, 1, kR, 8);
    const std::vector<std::string> keys = Keys();
    const auto toOrder = std::find(keys.begin(), keys.end(), kToOrder);
    const auto ordered = std::find(keys.begin(), keys.end(), kOrdered);
    if (c.reversed) {
      ASSERT_NE(toOrder, keys.end());
      EXPECT_LT(toOrder, ordered);
    } else {
      EXPECT_EQ(toOrder, keys.end());
    }
  }
}

// A profile of a rational arc against a line: the line is given weights so that both are rational
// together, and the patch runs along both.
TEST_F(RuledSurfaceImporterTest, RationalAndNonRationalProfiles_AreMadeRationalTogether) {
  SetLevel(2);
  QOR_var<QORExchangeModelCurve> arc = Arc(QORMathPoint(0, 0, 0), 5.0, 0.2, 2.5);
  QOR_var<QORExchangeModelCurve> line = Line(QORMathPoint(6, 0, 3), QORMathPoint(-5, 4, 3));
  QOR_var<QORExchangeModelRuledSurface> ruled = Ruled(arc.Ptr(), line.Ptr());
  QOR_var<QORPartImportedRuledSurface> importer = Convert(ruled.Ptr());
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(Count(kOnlySecond), 1);
  EXPECT_EQ(Count(kBoth), 1);
  const std::vector<std::string> keys = Keys();
  EXPECT_LT(std::find(keys.begin(), keys.end(), kOnlySecond),
            std::find(keys.begin(), keys.end(), kBoth));
  Grid grid = GridOf(*importer);
  ASSERT_EQ(grid.patches.Size(), 1);
  // The first row on the arc: at distance 5 from its centre in the plane z = 0.
  QORSurface* patch = grid.patches[1];
  const QORSurLimits box = patch->GetLimits();
  for (int i = 0; i <= 20; ++i) {
    const QORMathPoint p = patch->EvalPoint(
        QORSurParam(box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 20, box.GetLowV()));
    EXPECT_LE(std::fabs(std::hypot(p.GetX(), p.GetY()) - 5.0) + std::fabs(p.GetZ()), kR);
  }
  EXPECT_LE(RowDistance(grid.patches[1], true, *line), kR);
}

// A C1 knot inside the homogenised profiles cuts both there: two patches ruled over [0, D], no
// reparametrisation, and no 2D road unless the even-split setting asks for it.
TEST_F(RuledSurfaceImporterTest, C1KnotOfAProfile_CutsTheSurfaceIntoTwoPatches) {
  QOR_var<QORExchangeModelCurve> wave = Wave(0, 2);
  QOR_var<QORExchangeModelCurve> line = Line(QORMathPoint(0, 0, 4), QORMathPoint(10, 0, 4));
  QOR_var<QORExchangeModelRuledSurface> ruled = Ruled(wave.Ptr(), line.Ptr());
  QOR_var<QORPartImportedRuledSurface> importer = Convert(ruled.Ptr());
  ASSERT_NE(_made, nullptr);
  Grid grid = GridOf(*importer);
  EXPECT_EQ(grid.nbU, 2);
  EXPECT_EQ(grid.nbV, 1);
  ASSERT_EQ(grid.patches.Size(), 2);
  const int evenSplit = QORPartSettings::Loaded()._ImportedRuledSurface.QORDXUse2DEvenSplit118;
  EXPECT_EQ(importer->CanUse2D(), evenSplit == 1 ? 1 : 0);
  for (int k = 1; k <= 2; ++k) {
    QORSurface* patch = grid.patches[k];
    EXPECT_NEAR(patch->GetLowParam().GetParamV(), 0.0, 1e-12);
    EXPECT_GT(patch->GetHighParam().GetParamV(), 4.0) << "D, the widest pair of poles";
    EXPECT_LE(RowDistance(patch, false, *wave), kR);
    EXPECT_LE(RowDistance(patch, true, *line), kR);
  }
  EXPECT_NEAR(grid.patches[1]->GetHighParam().GetParamU(),
              grid.patches[2]->GetLowParam().GetParamU(), 1e-9);
  double point[2] = {0.25, 0.5};
  importer->GetNewParams(1, point, point);
  EXPECT_DOUBLE_EQ(point[0], 0.25) << "no reparametrisation";
  int count = -1;
  double* knots = nullptr;
  importer->GetBreakingKnots(1, count, knots);
  EXPECT_EQ(count, 0);
}

// Profiles crossing inside record status 6; profiles sharing both ends (a lens of two arcs) do
// not cross and make their patch.
TEST_F(RuledSurfaceImporterTest, CrossingProfilesFailButALensIsMade) {
  QOR_var<QORExchangeModelCurve> a = Line(QORMathPoint(0, 0, 0), QORMathPoint(10, 10, 0));
  QOR_var<QORExchangeModelCurve> b = Line(QORMathPoint(0, 10, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelRuledSurface> crossing = Ruled(a.Ptr(), b.Ptr());
  QOR_var<QORPartImportedRuledSurface> failed = Convert(crossing.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kCrossing), 1);
  EXPECT_EQ(GetSpecialStatus(crossing.Ptr()), QORPartStatus::kInvalid);

  const double half = std::asin(0.6);
  QOR_var<QORExchangeModelCurve> upper =
      Arc(QORMathPoint(0, -4, 0), 5.0, M_PI / 2 - half, M_PI / 2 + half);
  QOR_var<QORExchangeModelCurve> lower =
      Arc(QORMathPoint(0, 4, 0), 5.0, -M_PI / 2 - half, -M_PI / 2 + half);
  QOR_var<QORExchangeModelRuledSurface> lens = Ruled(upper.Ptr(), lower.Ptr(), true);
  QOR_var<QORPartImportedRuledSurface> importer = Convert(lens.Ptr());
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(GridOf(*importer).patches.Size(), 1);
  EXPECT_EQ(Count(kCrossing), 1) << "no second crossing";
}

// A closed second profile marks the input closed in U; a closed first one alone does not.
TEST_F(RuledSurfaceImporterTest, ClosedSecondProfile_IsTheInputsClosure) {
  QOR_var<QORExchangeModelCurve> circle = Circle(QORMathPoint(0, 0, 0), 5.0);
  QOR_var<QORExchangeModelCurve> high = Circle(QORMathPoint(0, 0, 3), 4.0);
  QOR_var<QORExchangeModelCurve> open = Arc(QORMathPoint(0, 0, 3), 4.0, 0.0, 1.0);
  QOR_var<QORExchangeModelRuledSurface> closed = Ruled(circle.Ptr(), high.Ptr());
  QOR_var<QORPartImportedRuledSurface> importer = Convert(closed.Ptr());
  unsigned char closedU = 0, closedV = 0;
  importer->IsInputClosedSurfaceUV(closedU, closedV);
  EXPECT_EQ(closedU, 1);
  const std::vector<std::string> texts = _sink->Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "[7415] - Ruled Surface - Is Closed in U"),
            texts.end());
  QOR_var<QORExchangeModelRuledSurface> mixed = Ruled(circle.Ptr(), open.Ptr());
  importer = Convert(mixed.Ptr());
  importer->IsInputClosedSurfaceUV(closedU, closedV);
  EXPECT_EQ(closedU, 0);
}

// A ruled surface between a curve and itself has no surface: it fails with a status and an
// error, and the profile curves made (the line, once per profile) are handed as KO geometry of
// the curve kind. Before any conversion there is nothing to hand.
TEST_F(RuledSurfaceImporterTest, CurveRuledWithItself_FailsAndHandsItsProfilesAsKOGeometry) {
  QOR_var<QORExchangeModelCurve> line = Line(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelRuledSurface> ruled = Ruled(line.Ptr(), line.Ptr());
  QORBaseUnknown_var input(ruled.Ptr());
  {
    QOR_var<QORPartImportedRuledSurface> fresh =
        QOR_var<QORPartImportedRuledSurface>::Adopt(new QORPartImportedRuledSurface);
    fresh->RetrieveGeometry(_document->engine, input);
    EXPECT_TRUE(_ko->kinds.empty());
  }
  QOR_var<QORPartImportedRuledSurface> importer = Convert(ruled.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kRuledSur) + Count(kCrossing), 1);
  EXPECT_EQ(importer->GetProfileCurves().Size(), 2);
  importer->RetrieveGeometry(_document->engine, input);
  EXPECT_EQ(_ko->kinds, (std::vector<int>{3, 3}));
}

// The joint poles of two pieces that do not meet move to their middle before the concatenation.
TEST_F(RuledSurfaceImporterTest, ProfileOfPiecesWithAGap_JoinsThemAtTheMiddle) {
  QOR_var<QORPartImportedRuledSurface> importer =
      QOR_var<QORPartImportedRuledSurface>::Adopt(new QORPartImportedRuledSurface);
  QORBaseUnknown_var input;
  importer->PutSurfaceAndInterface(input, _document->engine);
  QORGeoFactory* container = _document->engine->Container();
  auto* pieces = new QORListValQORBaseUnknown_var;
  pieces->Append(QORBaseUnknown_var(container->CreateLine(QORMathPoint(0, 0, 0),
                                                          QORMathPoint(5, 0, 0))));
  pieces->Append(QORBaseUnknown_var(container->CreateLine(QORMathPoint(5, 0.02, 0),
                                                          QORMathPoint(9, 0.02, 0))));
  pieces->Append(QORBaseUnknown_var());
  const QORFrFNurbsMultiForm profile = importer->CreateProfil(pieces);
  delete pieces;
  ASSERT_TRUE(profile.IsValid());
  const std::vector<QORMathPoint> poles = profile.GetControlPoints();
  bool middle = false;
  for (const QORMathPoint& p : poles)
    middle = middle || p.DistanceTo(QORMathPoint(5, 0.01, 0)) < 1e-9;
  EXPECT_TRUE(middle) << "a pole at the joint's middle";
  EXPECT_LT(profile.Evaluate(profile.GetLimits().GetStart()).DistanceTo(QORMathPoint(0, 0, 0)),
            1e-9);
  EXPECT_LT(profile.Evaluate(profile.GetLimits().GetEnd()).DistanceTo(QORMathPoint(9, 0.02, 0)),
            1e-9);
}
