// The torus importer on exchange-model tori: the four quarters of a regular torus and their
// knots, the torus of a negative major radius turned round, the apple and lemon parts of a
// self-intersecting torus with the boundary points' vote, and the flags a conversion starts from.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelTorus.h"
#include "QORMathConstants.h"
#include "QORMathPoint2D.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedTorus.h"
#include "QORTorus.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSurface.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

const char* const kTorusError = "QORPartImportedTorus.Error.Torus";
const char* const kDegenerate = "QORPartImportedTorus.Info.TorusDegenere";

class ScopedSplitMode {
public:
  explicit ScopedSplitMode(unsigned char mode) {
    QORDXImportGeomOptions::CreateInstance()->SetSplitSurfaceMode(mode);
  }
  ~ScopedSplitMode() { QORDXImportGeomOptions::DeleteInstance(); }
};

// Every sample of the box, mapped by the importer, lies inside one of the patches and evaluates
// there to the exchange point (the halves of a self-intersecting torus keep no knot, so the patch
// is found by its limits).
void ExpectPointsOnSomePatch(QORPartImportedSurface& importer,
                             const QORExchangeModelSurface& exchange, double u0, double v0,
                             double u1, double v1) {
  constexpr double kTolerance = 0.001;
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer.GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_GT(grid.Size(), 0);
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= 6; ++b) {
      const double u = u0 + (u1 - u0) * a / 6;
      const double v = v0 + (v1 - v0) * b / 6;
      double mapped[2] = {u, v};
      importer.GetNewParams(1, mapped, mapped);
      QORMathPoint expected;
      ASSERT_TRUE(exchange.PointAt(u, v, expected));
      bool inside = false;
      for (int i = 1; i <= grid.Size() && !inside; ++i) {
        const QORSurParam low = grid[i]->GetLowParam();
        const QORSurParam high = grid[i]->GetHighParam();
        if (mapped[0] < low.GetParamU() - kTolerance || mapped[0] > high.GetParamU() + kTolerance ||
            mapped[1] < low.GetParamV() - kTolerance || mapped[1] > high.GetParamV() + kTolerance)
          continue;
        inside = true;
        const QORMathPoint got = grid[i]->EvalPoint(grid[i]->CreateParam(mapped[0], mapped[1]));
        EXPECT_LE(got.DistanceTo(expected), kTolerance) << "u " << u << " v " << v;
      }
      EXPECT_TRUE(inside) << "u " << u << " v " << v << " mapped outside every patch";
    }
}

class TorusImporterTest : public ImportTest {
protected:
  TorusImporterTest() { _document->engine->NewDXM2Engine(); }

  QOR_var<QORExchangeModelTorus> Torus(double R, double r) {
    QOR_var<QORExchangeModelTorus> torus = _model.Make<QORExchangeModelTorus>();
    EXPECT_TRUE(torus->SetTorus(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 1),
                                QORMathVector(1, 0, 0), R, r));
    return torus;
  }

  QOR_var<QORPartImportedTorus> Convert(QORExchangeModelTorus* torus,
                                        QORListValQORMathPoint* points = nullptr) {
    QORIExchangeElement_var element = CreateImportedTorusInstance();
    QOR_var<QORPartImportedTorus> importer(dynamic_cast<QORPartImportedTorus*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    importer->SetPointsToChooseSurface(points);
    QORBaseUnknown_var input(torus);
    _made = importer->CreateM2Y7(input, _document->engine);
    importer->CleanPointsToChooseSurface();
    return importer;
  }

  int Roots() const { return _document->engine->Container()->GetRootCount(); }

  QORMMMObject* _made = nullptr;
};

TEST_F(TorusImporterTest, RegularTorus_MapsEveryExchangePointOntoItsQuarter) {
  struct Row {
    const char* name;
    double R;
    unsigned char split;
    double u0, u1; // the box's u range (v is a full turn)
    int nb;        // patches per direction
    int reversed;
  } rows[] = {
      {"full turns, split", 10, 1, 0, QOR2PI, 2, 0},
      // The quarters meet at the middle of the box, not at half its end.
      {"part of a turn", 10, 1, 4, 6, 2, 0},
      // R = -10 is the torus of R = 10 at (u + pi, pi - v): made with 10 and turned round.
      {"negative major radius", -10, 1, 0, QOR2PI, 2, 1},
      {"split mode off", 10, 0, 0, QOR2PI, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedSplitMode split(row.split);
    QOR_var<QORExchangeModelTorus> torus = Torus(row.R, 2);
    ASSERT_TRUE(torus->SetRange(row.u0, 0, row.u1, QOR2PI));
    QOR_var<QORPartImportedTorus> importer = Convert(torus.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, row.nb);
    EXPECT_EQ(nbV, row.nb);
    EXPECT_EQ(importer->NeedToReverseForZEQ(), row.reversed);
    EXPECT_EQ(importer->CanUse2D(), 1);
    if (row.nb == 2) {
      // Grid order T1, T3, T2, T4: the second patch shares the first's u range, one tube half on.
      EXPECT_NEAR(grid[2]->GetLowParam().GetParamU(), grid[1]->GetLowParam().GetParamU(), 1e-9);
      EXPECT_NEAR(grid[2]->GetLowParam().GetParamV(), grid[1]->GetHighParam().GetParamV(), 1e-9);
      EXPECT_NEAR(grid[3]->GetLowParam().GetParamU(), grid[1]->GetHighParam().GetParamU(), 1e-9);
      int count = 0;
      double* knots = nullptr;
      importer->GetBreakingKnots(1, count, knots);
      ASSERT_EQ(count, 1);
      const double shift = row.reversed ? QORPI : 0.0;
      EXPECT_NEAR(knots[0], 10 * (0.5 * (row.u0 + row.u1) + shift), 1e-9);
      importer->GetBreakingKnots(2, count, knots);
      ASSERT_EQ(count, 1);
      // Turned round, the tube range [0, 2 pi] becomes [-pi, pi]: its middle is 0.
      EXPECT_NEAR(knots[0], row.reversed ? 0.0 : 2 * QORPI, 1e-9);
    }
    if (row.reversed) {
      double point[2] = {0.0, 0.0};
      importer->GetNewParams(1, point, point);
      EXPECT_NEAR(point[0], 10 * QORPI, 1e-9);
      EXPECT_NEAR(point[1], 2 * QORPI, 1e-9);
    }
    ExpectMappingInvariant(*importer, *torus, row.u0, 0, row.u1, QOR2PI, 0.001, 8);
  }
}

TEST_F(TorusImporterTest, SelfIntersectingTorus_MakesItsPartAsTwoHalves) {
  // w = acos(2 / 5): the apple's tube angles are [-(pi - w), pi - w] for R = 2, r = 5; turned
  // round (R = -2) they become [w, 2 pi - w] of the exchange.
  const double w = std::acos(0.4);
  struct Row {
    const char* name;
    double R, r;
    bool outer;
    int reversed;
    bool apple;
    double v0, v1; // exchange tube angles lying on the part made
  } rows[] = {
      {"negative major radius, apple", -2, 5, true, 1, true, w + 0.05, QOR2PI - w - 0.05},
      {"declared lemon", 2, 5, false, 0, false, QORPI - w + 0.05, QORPI + w - 0.05},
      // Within a fraction of the resolution of the horn shape: r is clamped to R, and the horn
      // torus, which has no hole, is the whole apple part.
      {"horn torus", 2, 2 + 5e-10, true, 0, true, -3.0, 3.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QOR_var<QORExchangeModelTorus> torus = Torus(row.R, row.r);
    torus->SetSelectOuter(row.outer);
    const int roots = Roots();
    QOR_var<QORPartImportedTorus> importer = Convert(torus.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, 2);
    EXPECT_EQ(nbV, 1);
    EXPECT_EQ(Roots(), roots + 2) << "the candidates are gone from the container";
    EXPECT_EQ(importer->NeedToReverseForZEQ(), row.reversed);
    for (int i = 1; i <= 2; ++i) {
      auto* part = dynamic_cast<QORTorus*>(grid[i]);
      ASSERT_NE(part, nullptr);
      EXPECT_TRUE(part->IsDegenerated());
      EXPECT_EQ(part->IsApplePart(), row.apple);
    }
    int count = -1;
    double* knots = nullptr;
    importer->GetBreakingKnots(1, count, knots);
    EXPECT_EQ(count, 0) << "no knot between the halves";
    ExpectPointsOnSomePatch(*importer, *torus, 0, row.v0, QOR2PI, row.v1);
  }
  EXPECT_EQ(Count(kDegenerate), 3);
}

TEST_F(TorusImporterTest, PartsBothPossible_AreChosenByTheBoundaryPointsVote) {
  // r - R below two resolutions: the exchange's declared lemon is not trusted, both parts are
  // made and the face's points vote; without a vote R > r / 2 takes the lemon.
  const double R = 2.0;
  const double r = 2.0015;
  const QORMathPoint centre(1, 2, 3);
  const QORMathVector axis = QORMathVector(0, 1, 1) / std::sqrt(2.0);
  const QORMathVector x(1, 0, 0);
  // The outer equator is on the apple only; the points beyond the axis on the lemon only.
  QORListValQORMathPoint nearApple;
  QORListValQORMathPoint nearLemon;
  for (int i = 0; i < 6; ++i) {
    nearApple.Append(centre + x * (R + r) + axis * (0.001 * i));
    QOR_var<QORExchangeModelTorus> probe = Torus(R, r);
    QORMathPoint beyond;
    ASSERT_TRUE(probe->PointAt(0.3 * i, QORPI, beyond));
    nearLemon.Append(beyond);
  }
  struct Row {
    const char* name;
    QORListValQORMathPoint* points;
    bool apple;
  } rows[] = {{"no points", nullptr, false},
              {"points near the apple", &nearApple, true},
              {"points near the lemon", &nearLemon, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QOR_var<QORExchangeModelTorus> torus = Torus(R, r);
    torus->SetSelectOuter(false);
    const int roots = Roots();
    QOR_var<QORPartImportedTorus> importer = Convert(torus.Ptr(), row.points);
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    ASSERT_EQ(grid.Size(), 2);
    EXPECT_EQ(dynamic_cast<QORTorus*>(grid[1])->IsApplePart(), row.apple);
    EXPECT_EQ(Roots(), roots + 2) << "every candidate removed, the measuring point too";
  }
}

TEST_F(TorusImporterTest, NoNormalAfterAnXGMFill_LeavesThe2DRoadClosed) {
  // The XGM fill finds the reference direction and opens the 2D road; the conversion, without
  // the normal at (0, 0), has no class map and must not keep it open.
  QOR_var<QORExchangeModelTorus> torus = Torus(10, 2);
  torus->Withhold(QORExchangeModelWithholdNormal);
  QOR_var<QORPartImportedTorus> importer =
      QOR_var<QORPartImportedTorus>::Adopt(new QORPartImportedTorus);
  QORBaseUnknown_var input(torus.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  EXPECT_EQ(importer->CanUse2D(), 1);
  _made = importer->CreateM2Y7(input, _document->engine);
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(importer->CanUse2D(), 0);
  int count = -1;
  double* knots = nullptr;
  importer->GetBreakingKnots(1, count, knots);
  EXPECT_EQ(count, 0);
  double point[2] = {1.0, 1.0};
  importer->GetNewParams(1, point, point);
  EXPECT_DOUBLE_EQ(point[0], 1.0) << "no class map";

  // The XGM torus's own surface carries the exchange parameters.
  auto* xgm = dynamic_cast<QORXGMSurface*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  const HRESULT made = xgm->CreateSurface(_document->engine->Container(), surface, toModeler);
  QORXGMElementsManager::DeleteInstance();
  ASSERT_EQ(made, S_OK);
  for (double u : {0.0, 1.0, 4.0})
    for (double v : {0.0, 2.0, 5.0}) {
      QORMathPoint expected;
      ASSERT_TRUE(torus->PointAt(u, v, expected));
      const QORMathPoint2D p = toModeler * QORMathPoint2D(u, v);
      EXPECT_LE(surface->EvalPoint(surface->CreateParam(p.GetX(), p.GetY())).DistanceTo(expected),
                0.001);
    }
}

TEST_F(TorusImporterTest, RefusedQuarter_LeavesNothingInTheContainer) {
  // A major radius beyond the model size: no torus can be made, none is left behind.
  const double modelSize = _document->engine->Container()->GetModelSize();
  QOR_var<QORExchangeModelTorus> torus = Torus(2 * modelSize, 2);
  const int roots = Roots();
  QOR_var<QORPartImportedTorus> importer = Convert(torus.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kTorusError), 1);
  EXPECT_EQ(Roots(), roots);
}

} // namespace
