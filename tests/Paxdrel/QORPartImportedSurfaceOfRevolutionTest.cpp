// The surface-of-revolution importer on exchange-model surfaces: the full turn and its halves,
// the generatrix pieces, axis crossings, the cylinder recognition, the angular balancing and the
// XGM element, each checked by the mapping of the exchange (u, v) onto the created patches.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeOptions.h"
#include "QORLine.h"
#include "QORMathConstants.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedSurfaceOfRevolution.h"
#include "QORRevolutionSurface.h"
#include "QORXGMElementsManager.h"
#include "QORXGMRevolutionSurface.h"

#include <cmath>
#include <functional>
#include <string>

using namespace paxdrel_import_test;

namespace {

// The length r that the expected values are built on: mapping checks allow 10 r, and the balancing
// bound for a line meeting the axis is 100 r, or 0.1.
const double kResolution = 0.001;
// Keys counted through Count(). Several tests expect zero of a key, which proves that a branch was
// not taken.
const char* const kIntersect = "QORPartImportedSurfaceOfRevolution.Error.SurRevIntersect";
const char* const kIntersectCor = "QORPartImportedSurfaceOfRevolution.Error.SurRevIntersectCor";
const char* const kModifAngle = "QORPartImportedSurfaceOfRevolution.Info.ModifAngle";
const char* const kCylindre = "QORPartImportedSurfaceOfRevolution.Info.CylindreIdentif";
const char* const kSurRev = "QORPartImportedSurfaceOfRevolution.Error.SurRev";

// Installs import geometry options (split mode, p-curve mode) for its lifetime.
class ScopedGeomOptions {
public:
  // Both modes must be set before Convert(), so tests declare this object first and keep it alive
  // while they query the importer.
  ScopedGeomOptions(unsigned char split, short pcurves) {
    QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
    options->SetSplitSurfaceMode(split);
    options->SetModeImportPCurves(pcurves);
  }
  ~ScopedGeomOptions() { QORDXImportGeomOptions::DeleteInstance(); }
};

// Installs exchange options whose full-topology mode is 0: the 2D mode is then read from the
// p-curve mode.
class ScopedTwoDMode {
public:
  // The local reference is released once the options are installed; they stay in force until the
  // destructor installs null.
  ScopedTwoDMode() {
    auto* options = new QORDXExchangeOptions;
    options->SetFullTopoMode(0);
    QORDXSetOptions(options);
    options->Release();
  }
  ~ScopedTwoDMode() { QORDXSetOptions(nullptr); }
};

// Line() and Arc() build a profile, Revolution() turns it about z, Convert() runs the importer,
// and Grid() fetches the patches it kept. These helpers are public because the lambdas of the case
// table call them through a base-class reference, which protected access would not allow.
class RevolutionImporterTest : public ImportTest {
public:
  RevolutionImporterTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
  }

  QOR_var<QORExchangeModelLine> Line(const QORMathPoint& a, const QORMathPoint& b) {
    QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
    EXPECT_TRUE(line->SetFromPoints(a, b));
    return line;
  }
  // The arc of the circle of radius r centred at c in the plane XZ, over [t0, t1].
  QOR_var<QORExchangeModelCircle> Arc(const QORMathPoint& c, double r, double t0, double t1) {
    QOR_var<QORExchangeModelCircle> circle = _model.Make<QORExchangeModelCircle>();
    // The normal -y makes the circle's second direction +z, so angle t lies at c + r (cos t, 0,
    // sin t) and grows upwards on the side of positive x.
    EXPECT_TRUE(circle->SetCircle(c, QORMathVector(0, -1, 0), QORMathVector(1, 0, 0), r));
    EXPECT_TRUE(circle->SetRange(t0, t1));
    return circle;
  }
  // The revolution of profile about z through (0, 0, 0) over [a0, a1].
  QOR_var<QORExchangeModelSurfaceOfRevolution> Revolution(QORExchangeModelCurve* profile, double a0,
                                                          double a1) {
    QOR_var<QORExchangeModelSurfaceOfRevolution> surface =
        _model.Make<QORExchangeModelSurfaceOfRevolution>();
    EXPECT_TRUE(
        surface->SetRevolution(profile, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), a0, a1));
    return surface;
  }

  // Runs a fresh importer on the surface. A failed conversion shows as a null _made and not as a
  // null importer, so tests check _made before asking for the grid.
  QOR_var<QORPartImportedSurfaceOfRevolution>
  Convert(QORExchangeModelSurfaceOfRevolution* surface) {
    QORIExchangeElement_var element = CreateImportedSurfaceOfRevolutionInstance();
    QOR_var<QORPartImportedSurfaceOfRevolution> importer(
        dynamic_cast<QORPartImportedSurfaceOfRevolution*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var input(surface);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  // The grid the importer kept.
  void Grid(QORPartImportedSurface& importer, QORListPtrQORSurface& grid, int& nbU, int& nbV) {
    // The counts are cleared first so that a failing call cannot leave figures from an earlier
    // query.
    nbU = nbV = 0;
    EXPECT_EQ(importer.GetC2Surfaces(grid, nbU, nbV), S_OK);
  }

  // Searches the full message texts for a fragment, for wording that counting keys cannot check.
  bool HasText(const std::string& piece) const {
    for (const std::string& text : _sink->Texts())
      if (text.find(piece) != std::string::npos)
        return true;
    return false;
  }

  // Result of the latest Convert(); null after a conversion that made no surface.
  QORMMMObject* _made = nullptr;
};

// One row of the mapping-invariant table: an input, the grid and knots it gives, and the box of
// exchange parameters the invariant is checked on.
struct InvariantCase {
  const char* name;
  // Builds the input only when its row runs, using the fixture passed in, so the model objects
  // belong to the running test.
  std::function<QOR_var<QORExchangeModelSurfaceOfRevolution>(RevolutionImporterTest&)> make;
  int nbU;
  int nbV;
  // Expected both from IsClosedSurface() and from the V flag of IsInputClosedSurfaceUV(): 1 for
  // the turn that is full but for r/2, 0 for partial turns.
  unsigned char closed;
  double box[4]; // u0, v0, u1, v1
};

} // namespace

TEST_F(RevolutionImporterTest, MappingInvariant_HoldsOnEveryPatchOfTheTable) {
  const double r = kResolution;
  const InvariantCase cases[] = {
      {"a cone-like line, angles 0.1 and 0.1 + 2 pi - r/2: two half turns",
       [r](RevolutionImporterTest& t) {
         auto line = t.Line(QORMathPoint(2, 0, 0), QORMathPoint(4, 0, 5));
         // The turn stops 0.0005 rad short of 2 pi and must still be taken as full: closed, and
         // split into two halves.
         auto s = t.Revolution(line.Ptr(), 0.1, 0.1 + 2 * QORPI - r / 2);
         return s;
       },
       1,
       2,
       1,
       {0, 0.1, std::sqrt(29.0), 0.1 + 2 * QORPI - r / 2}},
      {"a line over a half turn: one patch",
       [](RevolutionImporterTest& t) {
         // Exactly pi is not split, so one patch is expected and the surface is open.
         auto line = t.Line(QORMathPoint(2, 0, 0), QORMathPoint(4, 0, 5));
         return t.Revolution(line.Ptr(), 0, QORPI);
       },
       1,
       1,
       0,
       {0, 0, std::sqrt(29.0), QORPI}},
      {"an arc away from the axis over part of a turn",
       [](RevolutionImporterTest& t) {
         // The profile's distance from the axis is 5 + 2 cos t, between about 6.08 and 7 on this
         // range, so no axis handling comes into play.
         auto arc = t.Arc(QORMathPoint(5, 0, 0), 2, -1.0, 1.0);
         return t.Revolution(arc.Ptr(), 0.5, 2.0);
       },
       1,
       1,
       0,
       {-1.0, 0.5, 1.0, 2.0}},
  };
  for (const InvariantCase& c : cases) {
    SCOPED_TRACE(c.name);
    QOR_var<QORExchangeModelSurfaceOfRevolution> surface = c.make(*this);
    QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    Grid(*importer, grid, nbU, nbV);
    EXPECT_EQ(nbU, c.nbU);
    EXPECT_EQ(nbV, c.nbV);
    EXPECT_EQ(importer->IsClosedSurface(), c.closed);
    unsigned char closedU = 0;
    unsigned char closedV = 0;
    importer->IsInputClosedSurfaceUV(closedU, closedV);
    EXPECT_EQ(closedV, c.closed);
    EXPECT_EQ(importer->CanUse2D(), 1);
    // Eight steps in each direction sample the box; for the two-patch row the points fall on both
    // halves of the turn.
    ExpectMappingInvariant(*importer, *surface, c.box[0], c.box[1], c.box[2], c.box[3],
                           10 * kResolution, 8);
  }
}

// The exchange angles start at 0.1, not 0, so this checks that the importer takes the offset into
// account when it maps v and places its V knot.
TEST_F(RevolutionImporterTest, FullTurnFromAnOffsetStart_MapsTheStartAngleOntoTheUnionStart) {
  auto line = Line(QORMathPoint(2, 0, 0), QORMathPoint(4, 0, 5));
  auto surface = Revolution(line.Ptr(), 0.1, 0.1 + 2 * QORPI - kResolution / 2);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
  ASSERT_NE(_made, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  Grid(*importer, grid, nbU, nbV);
  ASSERT_EQ(grid.Size(), 2);
  double point[2] = {1.0, 0.1};
  // The same array serves as input and output: it holds exchange parameters before the call and
  // modeler parameters after it. The angle 0.1 must land on the low V of the first patch.
  importer->GetNewParams(1, point, point);
  EXPECT_NEAR(point[1], grid[1]->GetLowParam().GetParamV(), 1e-9);
  int count = -1;
  double* knots = nullptr;
  importer->GetBreakingKnots(2, count, knots);
  ASSERT_EQ(count, 1);
  // The only V knot is the seam between the halves, midway between the low end of the first patch
  // and the high end of the second.
  EXPECT_NEAR(knots[0],
              0.5 * (grid[1]->GetLowParam().GetParamV() + grid[2]->GetHighParam().GetParamV()),
              1e-9);
  importer->GetBreakingKnots(1, count, knots);
  EXPECT_EQ(count, 0);
  // Only directions 1 and 2 exist; another number must give no knots and a null array.
  importer->GetBreakingKnots(3, count, knots);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(knots, nullptr);
}

// Without the halving setting, a generatrix with both ends on the axis stays in one piece, and
// only the turn is split.
TEST_F(RevolutionImporterTest, HalfCircleOnTheAxis_IsClosedInUAndKeptWholeWithItsHint) {
  // The arc from the south pole to the north pole of a sphere of radius 3.
  auto arc = Arc(QORMathPoint(0, 0, 0), 3, -QORPI / 2, QORPI / 2);
  auto surface = Revolution(arc.Ptr(), 0, 2 * QORPI);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
  ASSERT_NE(_made, nullptr);
  unsigned char closedU = 0;
  unsigned char closedV = 0;
  importer->IsInputClosedSurfaceUV(closedU, closedV);
  // Closed in U although the arc's ends, (0, 0, -3) and (0, 0, 3), are different points: what
  // counts is that both lie on the axis.
  EXPECT_EQ(closedU, 1);
  // These fragments are matched literally, so rewording the message or renaming the setting in it
  // breaks the test.
  EXPECT_TRUE(HasText("[7532] -- Surface of Revolution -- !! Generatrix intersects Axis twice"));
  EXPECT_TRUE(HasText("QORDXSplitHalfCircle then retry the import"));
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  Grid(*importer, grid, nbU, nbV);
  EXPECT_EQ(nbU, 1) << "one piece";
  EXPECT_EQ(nbV, 2);
  // The poles are left out by 0.01 rad, since every v gives the same point there and the mapping
  // cannot be told apart.
  ExpectMappingInvariant(*importer, *surface, -QORPI / 2 + 0.01, 0, QORPI / 2 - 0.01, 2 * QORPI,
                         10 * kResolution);
}

// The line meets the axis at (0, 0, 1.6), two fifths of the way along. The importer reports it,
// cuts the 2 pi turn to pi and still makes a surface, so an error message here does not mean a
// null result.
TEST_F(RevolutionImporterTest, LineCrossingTheAxis_IsReportedAndTurnsHalfWithoutTheTwoDMode) {
  auto line = Line(QORMathPoint(-2, 0, 0), QORMathPoint(3, 0, 4));
  auto surface = Revolution(line.Ptr(), 0, 2 * QORPI);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
  EXPECT_EQ(Count(kIntersect), 1);
  EXPECT_EQ(Count(kIntersectCor), 0) << "a line is not cut";
  EXPECT_EQ(Count(kModifAngle), 1);
  EXPECT_EQ(GetSpecialStatus(surface.Ptr()), 6);
  ASSERT_NE(_made, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  Grid(*importer, grid, nbU, nbV);
  EXPECT_EQ(nbU, 1);
  EXPECT_EQ(nbV, 1) << "a half turn is not split";
  EXPECT_EQ(importer->IsClosedSurface(), 0);
  ASSERT_EQ(grid.Size(), 1);
  // Measures the reduced turn on the patch itself: its V extent is pi, half of the 2 pi asked for.
  EXPECT_NEAR(grid[1]->GetHighParam().GetParamV() - grid[1]->GetLowParam().GetParamV(), QORPI,
              1e-9);
}

// On a recognised cylinder the turn runs along the modeler's U and the line along V, the reverse
// of the exchange surface. The two halves of the turn therefore show up as nbU = 2 and nbV = 1.
TEST_F(RevolutionImporterTest, LineParallelToTheAxis_IsRecognisedAsACylinderCutAlongU) {
  auto line = Line(QORMathPoint(3, 0, -1), QORMathPoint(3, 0, 4));
  auto surface = Revolution(line.Ptr(), 0, 2 * QORPI);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(Count(kCylindre), 2) << "both halves";
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  Grid(*importer, grid, nbU, nbV);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(nbV, 1);
  ASSERT_EQ(grid.Size(), 2);
  for (int i = 1; i <= 2; ++i)
    EXPECT_STREQ(grid[i]->IsA(), "QORCylinderHRX");
  int count = 0;
  double* knots = nullptr;
  importer->GetBreakingKnots(1, count, knots);
  ASSERT_EQ(count, 1);
  // The knot moves to direction 1 with the turn and must equal the U at which the second half
  // starts.
  EXPECT_NEAR(knots[0], grid[2]->GetLowParam().GetParamU(), 1e-9);
  // At (3, 0, 0) the u derivative is (0, 0, 1) and the v derivative (0, 3, 0); their cross product
  // is (-3, 0, 0), pointing towards the axis.
  EXPECT_EQ(importer->NeedToReverseForZEQ(), 1)
      << "a profile running up the axis turns against the cylinder's outward normal";
  // The box stays in exchange order, length 0 to 5 and then angle 0 to 2 pi, so the check also
  // covers the swap of the two directions.
  ExpectMappingInvariant(*importer, *surface, 0, 0, 5, 2 * QORPI, 10 * kResolution);
}

// The same line as in the cylinder test, with p-curve mode 0. With no recognition the surface
// stays a revolution, so its halves lie along V and CanUse2D() answers 0.
TEST_F(RevolutionImporterTest, WithoutTheTwoDMode_NoRecognitionIsTried) {
  {
    ScopedTwoDMode twoD;
    ScopedGeomOptions options(1, 0);
    auto line = Line(QORMathPoint(3, 0, -1), QORMathPoint(3, 0, 4));
    auto surface = Revolution(line.Ptr(), 0, 2 * QORPI);
    QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(Count(kCylindre), 0);
    double point[2] = {1.0, 1.0};
    importer->GetNewParams(1, point, point);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    Grid(*importer, grid, nbU, nbV);
    EXPECT_EQ(nbV, 2) << "revolution halves";
    EXPECT_EQ(importer->CanUse2D(), 0);
  }
}

// The same crossing line as in the half-turn test, but here no angle change is expected, and the
// full turn gives two patches of pi each.
TEST_F(RevolutionImporterTest, LineThroughTheAxis_LowersTheBalancedFactor) {
  // 2D mode taken without p-curves: the crossing keeps the full turn and nothing is recognised.
  ScopedTwoDMode twoD;
  ScopedGeomOptions options(1, 0);
  auto line = Line(QORMathPoint(-2, 0, 0), QORMathPoint(3, 0, 4));
  auto surface = Revolution(line.Ptr(), 0, 2 * QORPI);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(Count(kModifAngle), 0);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  Grid(*importer, grid, nbU, nbV);
  ASSERT_EQ(grid.Size(), 2);
  // Both whole turns weigh 2 pi; the bound falls to 100 r since the line meets the axis.
  for (int i = 1; i <= 2; ++i) {
    auto* patch = dynamic_cast<QORRevolutionSurface*>(grid[i]);
    ASSERT_NE(patch, nullptr);
    // The bound 100 * 0.001 = 0.1 is divided by the 2 pi weight, giving a factor of about 0.0159.
    // Both halves must carry the same factor, or their V parameters would not join at the seam.
    EXPECT_NEAR(patch->GetVParamFactor(), 100 * kResolution / (2 * QORPI), 1e-12);
    // The angles themselves are not scaled: each patch still covers pi, whatever its parameter
    // factor.
    EXPECT_NEAR(patch->GetEndAngle() - patch->GetStartAngle(), QORPI, 1e-9);
  }
}

// Calls the helper directly on modeler lines. The bound is passed in as 7.0 and lowered only when
// the line's nearest point to the axis lies within its ends.
TEST_F(RevolutionImporterTest, BoundRadius_AppliesOnlyToLinesComingNearTheAxisWithinTheirLimits) {
  QORGeoFactory* container = _document->engine->Container();
  QOR_var<QORPartImportedSurfaceOfRevolution> importer =
      QOR_var<QORPartImportedSurfaceOfRevolution>::Adopt(new QORPartImportedSurfaceOfRevolution);
  const QORMathPoint o(0, 0, 0);
  const QORMathVector z(0, 0, 1);
  struct Row {
    const char* name;
    QORMathPoint a, b;
    double expected;
  };
  // Row by row: the first line is nearest at y = 0, halfway along, at distance 0.5. The second has
  // distance 0, so the floor of 0.1 applies. The third would reach y = 0 one full length before
  // its start, and the parallel line has no single nearest point, so both leave 7.0.
  const Row rows[] = {
      {"skew, passing 0.5 from the axis between its ends", QORMathPoint(0.5, -3, 1),
       QORMathPoint(0.5, 3, 2), 0.5},
      {"crossing the axis", QORMathPoint(-1, 0, 0), QORMathPoint(1, 0, 1), 100 * kResolution},
      {"nearest the axis beyond its end", QORMathPoint(0.5, 3, 1), QORMathPoint(0.5, 6, 2), 7.0},
      {"parallel to the axis", QORMathPoint(0.5, 0, 0), QORMathPoint(0.5, 0, 5), 7.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QORLine* line = container->CreateLine(row.a, row.b);
    ASSERT_NE(line, nullptr);
    // Set afresh for each row, because the call changes it in place and a lowered bound would
    // carry over.
    double bound = 7.0;
    importer->BoundRadiusForLineGeneratrix(line, o, z, bound);
    EXPECT_NEAR(bound, row.expected, 1e-9);
    container->Remove(line);
  }
  double bound = 7.0;
  // A null line is accepted and leaves the bound exactly as it was, hence the exact comparison.
  importer->BoundRadiusForLineGeneratrix(nullptr, o, z, bound);
  EXPECT_EQ(bound, 7.0);
}

// A profile lying on the axis has radius 0 all along and sweeps no surface, so the conversion must
// return null, send one error and mark the input with a status.
TEST_F(RevolutionImporterTest, GeneratrixOnTheAxis_FailsWithSurRevAndKeepsItsPieceForKO) {
  auto line = Line(QORMathPoint(0, 0, 0), QORMathPoint(0, 0, 4));
  auto surface = Revolution(line.Ptr(), 0, 2 * QORPI);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer = Convert(surface.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kSurRev), 1);
  EXPECT_EQ(GetSpecialStatus(surface.Ptr()), 2);
}

TEST_F(RevolutionImporterTest, XGMElement_IsFilledOnceWithTheAnglesAsGiven) {
  auto line = Line(QORMathPoint(2, 0, 0), QORMathPoint(4, 0, 5));
  // The start of 0.1 and a full 2 pi turn would show any shift or split of the angles, as the
  // patch conversion makes.
  auto surface = Revolution(line.Ptr(), 0.1, 0.1 + 2 * QORPI);
  surface->SetId(321);
  QOR_var<QORPartImportedSurfaceOfRevolution> importer =
      QOR_var<QORPartImportedSurfaceOfRevolution>::Adopt(new QORPartImportedSurfaceOfRevolution);
  QORBaseUnknown_var input(surface.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMRevolutionSurface*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  QORXGMCurve_var generatrix;
  QORMathAxis frame;
  double a0 = 0.0;
  double a1 = 0.0;
  ASSERT_EQ(xgm->GetData(generatrix, frame, a0, a1), S_OK);
  // Compared exactly and not within a tolerance: the angles must pass through without arithmetic,
  // even rounding.
  EXPECT_EQ(a0, 0.1);
  EXPECT_EQ(a1, 0.1 + 2 * QORPI);
  EXPECT_NEAR(frame.GetThirdDirection().GetZ(), 1.0, 1e-15);
  QORMathPoint start;
  // Limit 1 is the start of the profile, the point (2, 0, 0).
  EXPECT_EQ(xgm->GetGeneratrixLimitPoint(1, start), S_OK);
  EXPECT_NEAR(start.GetX(), 2.0, 1e-12);
  QORXGMElement_var again;
  ASSERT_EQ(importer->GetXGMElement(input, engine, again), S_OK);
  // A second request for the same input must return the same object, not an equal copy.
  EXPECT_EQ(again.Ptr(), element.Ptr());
  // Left to the end, since the comparison above depends on the element from the first request
  // still being kept.
  QORXGMElementsManager::DeleteInstance();
}
