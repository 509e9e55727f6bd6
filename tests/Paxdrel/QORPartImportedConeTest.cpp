// The cone importer on exchange-model cones: the nappe the box lies on, its halves and their
// knot, the class map of the angle and height onto the modeler's arc length and rule length, the
// mirrored nappe beyond the apex, the boundary points' vote, and the failures without a patch.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORCone.h"
#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelCone.h"
#include "QORMathConstants.h"
#include "QORMathPoint2D.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCone.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

const char* const kRelimitation = "QORPartImportedCone.Error.ConeRelimitation";
const char* const kConeError = "QORPartImportedCone.Error.Cone";
// Radius 2 at the origin, half angle 30 degrees: the apex is at height -D, rule length -L.
constexpr double kRadius = 2.0;
const double kHalfAngle = QORPI / 6;
const double kD = kRadius / std::tan(QORPI / 6);
const double kL = kRadius / std::sin(QORPI / 6);

class ScopedSplitMode {
public:
  explicit ScopedSplitMode(unsigned char mode) {
    QORDXImportGeomOptions::CreateInstance()->SetSplitSurfaceMode(mode);
  }
  ~ScopedSplitMode() { QORDXImportGeomOptions::DeleteInstance(); }
};

class ConeImporterTest : public ImportTest {
protected:
  ConeImporterTest() { _document->engine->NewDXM2Engine(); }

  QOR_var<QORExchangeModelCone> Cone() {
    QOR_var<QORExchangeModelCone> cone = _model.Make<QORExchangeModelCone>();
    EXPECT_TRUE(cone->SetCone(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 1),
                              QORMathVector(1, 0, 0), kRadius, kHalfAngle));
    return cone;
  }

  QOR_var<QORPartImportedCone> Convert(QORExchangeModelCone* cone,
                                       QORListValQORMathPoint* points = nullptr) {
    QORIExchangeElement_var element = CreateImportedConeInstance();
    QOR_var<QORPartImportedCone> importer(dynamic_cast<QORPartImportedCone*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    importer->SetPointsToChooseSurface(points);
    QORBaseUnknown_var input(cone);
    _made = importer->CreateM2Y7(input, _document->engine);
    importer->CleanPointsToChooseSurface();
    return importer;
  }

  int Roots() const { return _document->engine->Container()->GetRootCount(); }

  QORMMMObject* _made = nullptr;
};

// Whether patch is made in the mirrored frame of the second nappe (its origin 2 D below).
bool OnSecondNappe(QORSurface* patch) {
  auto* cone = dynamic_cast<QORCone*>(patch);
  return cone && cone->GetAxisSystem().GetOrigin().DistanceTo(QORMathPoint(1, 2, 3)) > 1.0;
}

// Every exchange point of the box lies on one of the patches: a point at angle u and rule length
// s = v / cos a of the first frame is at angle pi - u and rule length -s - 2 R / sin a of the
// second.
void ExpectBoxOnThePatches(QORPartImportedSurface& importer, const QORExchangeModelCone& cone,
                           double u0, double v0, double u1, double v1) {
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer.GetC2Surfaces(grid, nbU, nbV), S_OK);
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= 6; ++b) {
      const double u = u0 + (u1 - u0) * a / 6;
      const double v = v0 + (v1 - v0) * b / 6;
      QORMathPoint expected;
      ASSERT_TRUE(cone.PointAt(u, v, expected));
      bool found = false;
      for (int i = 1; i <= grid.Size() && !found; ++i) {
        auto* patch = dynamic_cast<QORCone*>(grid[i]);
        ASSERT_NE(patch, nullptr);
        const bool second = OnSecondNappe(patch);
        double angle = second ? QORPI - u : u;
        const double low = patch->GetStartAngle();
        while (angle < low - 1e-9)
          angle += QOR2PI;
        const double rule = second ? -v / std::cos(kHalfAngle) - 2 * kL : v / std::cos(kHalfAngle);
        double ruleLow = 0.0;
        double ruleHigh = 0.0;
        patch->GetRuleLengths(ruleLow, ruleHigh);
        if (angle > patch->GetEndAngle() + 1e-9 || rule < ruleLow - 1e-9 || rule > ruleHigh + 1e-9)
          continue;
        found = true;
        const QORMathPoint got =
            patch->EvalPoint(patch->CreateParam(angle * patch->GetMediumRadius(), rule));
        EXPECT_LE(got.DistanceTo(expected), 0.001) << "u " << u << " v " << v;
      }
      EXPECT_TRUE(found) << "u " << u << " v " << v << " on no patch";
    }
}

TEST_F(ConeImporterTest, Outcomes_PatchesOfTheNappeTheBoxLiesOn) {
  struct Row {
    const char* name;
    unsigned char split;
    double u0, u1, v0, v1;
    int nbU, nbV;
    int canUse2D;
    bool second; // the patches lie on the mirrored nappe
  } rows[] = {
      {"origin's side, full turn", 1, 0, QOR2PI, -1, 3, 2, 1, 1, false},
      // The halves meet at the middle of the box's angles.
      {"origin's side, half a turn", 1, QORPIBY2, 3 * QORPIBY2, 0, 2, 2, 1, 1, false},
      {"beyond the apex, part of a turn", 1, 0.5, 2.5, -8, -5, 2, 1, 0, true},
      {"split mode off, origin's side", 0, 0.5, 2.5, -1, 3, 1, 1, 1, false},
      {"split mode off, beyond the apex", 0, 0.5, 2.5, -8, -5, 1, 1, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedSplitMode split(row.split);
    QOR_var<QORExchangeModelCone> cone = Cone();
    ASSERT_TRUE(cone->SetRange(row.u0, row.v0, row.u1, row.v1));
    QOR_var<QORPartImportedCone> importer = Convert(cone.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, row.nbU);
    EXPECT_EQ(nbV, row.nbV);
    EXPECT_EQ(importer->CanUse2D(), row.canUse2D);
    for (int i = 1; i <= grid.Size(); ++i)
      EXPECT_EQ(OnSecondNappe(grid[i]), row.second) << "patch " << i;
    int count = -1;
    double* knots = nullptr;
    importer->GetBreakingKnots(1, count, knots);
    EXPECT_EQ(count, row.canUse2D && row.nbU == 2 ? 1 : 0);
    if (count == 1) {
      const double rm = dynamic_cast<QORCone*>(grid[1])->GetMediumRadius();
      EXPECT_NEAR(knots[0], rm * 0.5 * (row.u0 + row.u1), 1e-9);
    }
    if (row.canUse2D)
      ExpectMappingInvariant(*importer, *cone, row.u0, row.v0, row.u1, row.v1, 0.001);
    else
      ExpectBoxOnThePatches(*importer, *cone, row.u0, row.v0, row.u1, row.v1);
  }
}

TEST_F(ConeImporterTest, NoBox_BothNappesOrTheVotedOne) {
  // Without a box the points vote: near the first nappe, one pair of halves with the map; far
  // from both (or none lent), the four patches of both nappes, trimmed in 3D.
  QOR_var<QORExchangeModelCone> probe = Cone();
  QORListValQORMathPoint onFirst;
  QORListValQORMathPoint far;
  for (int i = 0; i < 4; ++i) {
    QORMathPoint p;
    ASSERT_TRUE(probe->PointAt(1.5 * i, 1.0 + i, p));
    onFirst.Append(p);
    far.Append(QORMathPoint(500, -500 - i, 500));
  }
  struct Row {
    const char* name;
    QORListValQORMathPoint* points;
    int nbV;
    int canUse2D;
  } rows[] = {{"no points", nullptr, 2, 0}, {"points on the first nappe", &onFirst, 1, 1},
              {"points far from both", &far, 2, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QOR_var<QORExchangeModelCone> cone = Cone();
    cone->Withhold(QORExchangeModelWithholdParamRange);
    const int roots = Roots();
    QOR_var<QORPartImportedCone> importer = Convert(cone.Ptr(), row.points);
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, 2);
    ASSERT_EQ(nbV, row.nbV);
    EXPECT_EQ(importer->CanUse2D(), row.canUse2D);
    EXPECT_EQ(importer->IsClosedSurface(), 1);
    EXPECT_EQ(Roots(), roots + grid.Size()) << "the candidates are gone from the container";
    if (nbV == 2) {
      // U outer, the nappe as V: first, second, first, second.
      const bool expected[4] = {false, true, false, true};
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(OnSecondNappe(grid[i + 1]), expected[i]) << "patch " << i + 1;
      int count = -1;
      double* knots = nullptr;
      importer->GetBreakingKnots(2, count, knots);
      EXPECT_EQ(count, 0);
    } else {
      ExpectMappingInvariant(*importer, *cone, 0, -1, QOR2PI, 4, 0.001);
    }
  }
}

TEST_F(ConeImporterTest, NoPatch_ReportsTheFailureAndLeavesNothing) {
  const int roots = Roots();
  {
    // A box across the apex lies on both nappes at once.
    QOR_var<QORExchangeModelCone> cone = Cone();
    ASSERT_TRUE(cone->SetRange(0, -5, QOR2PI, 1));
    QOR_var<QORPartImportedCone> importer = Convert(cone.Ptr());
    EXPECT_EQ(_made, nullptr);
    EXPECT_EQ(Count(kRelimitation), 1);
  }
  {
    // Split mode off without box or points: neither nappe is chosen, none is made.
    ScopedSplitMode off(0);
    QOR_var<QORExchangeModelCone> cone = Cone();
    cone->Withhold(QORExchangeModelWithholdParamRange);
    QOR_var<QORPartImportedCone> importer = Convert(cone.Ptr());
    EXPECT_EQ(_made, nullptr);
    EXPECT_EQ(Count(kConeError), 1);
  }
  EXPECT_EQ(Roots(), roots);
}

TEST_F(ConeImporterTest, NearlyFullTurnOrNoReference_AsTheirFlagsSay) {
  {
    // Short of a turn by less than the function epsilon: widened to the full turn and closed.
    QOR_var<QORExchangeModelCone> cone = Cone();
    ASSERT_TRUE(cone->SetRange(0, 0, QOR2PI - 5e-11, 2));
    QOR_var<QORPartImportedCone> importer = Convert(cone.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(importer->IsClosedSurface(), 1);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_NEAR(dynamic_cast<QORCone*>(grid[2])->GetEndAngle(), QOR2PI, 1e-12);
  }
  {
    // No reference direction: the library's frame, no map and no knot.
    QOR_var<QORExchangeModelCone> cone = Cone();
    ASSERT_TRUE(cone->SetRange(0, 0, QOR2PI, 2));
    cone->Withhold(QORExchangeModelWithholdReference);
    QOR_var<QORPartImportedCone> importer = Convert(cone.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(importer->CanUse2D(), 0);
    int count = -1;
    double* knots = nullptr;
    importer->GetBreakingKnots(1, count, knots);
    EXPECT_EQ(count, 0);
    double point[2] = {1.0, 1.0};
    importer->GetNewParams(1, point, point);
    EXPECT_DOUBLE_EQ(point[0], 1.0) << "no class map";
  }
}

} // namespace
