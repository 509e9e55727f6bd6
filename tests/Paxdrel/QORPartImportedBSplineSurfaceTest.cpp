// The B-spline surface importer on exchange-model B-spline surfaces: the cut into C2 patches in
// grid order with its breaking knots, the recognition of a planar patch, rational nets, the pole
// order of non-square nets, optimisation and fitting, the quality check, clipping to a face's
// boundary, reuse by a second importer, the XGM surface and faulty counts.
#include "QORFreeFormReferences.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeResultTable.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORIExchangeBSplineSurface.h"
#include "QORKnotVector.h"
#include "QORMathPoint2D.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedBSplineSurface.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORTie.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSurface.h"

#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_import_test;
using QORFreeFormReferences::Net;

// A translator that reports the counts it is given, whatever they are, and holds no data.
class QORFaultyBSplineSurface : public QORExchangeModelBSplineSurface {
  QOR_DECLARE_CLASS(QORFaultyBSplineSurface)
public:
  // Index 0 of each array is U and index 1 is V. The values go out exactly as the test set them,
  // with no check, so judging them is left entirely to the importer.
  HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                         short* closed, short* periodic, short* flag, QORBaseUnknown_var) {
    for (int k = 0; k < 2; ++k) {
      degree[k] = degrees[k];
      poleCount[k] = poles[k];
      knotCount[k] = knots[k];
      closed[k] = 0;
      periodic[k] = 0;
    }
    *rational = 0;
    // This is the one output tested for null; the other pointers are written unconditionally and
    // must be valid.
    if (flag)
      *flag = 0;
    return S_OK;
  }
  // With deliver set, a 4 x 4 bicubic net on [0, 1]^2 spoilt as asked; E_FAIL otherwise.
  HRESULT GetBSplineData(int poleTotal, int knotCountU, int knotCountV, int, double* poles,
                         double* knotsU, double* knotsV, double* weights, QORBaseUnknown_var) {
    // Counted before the refusal below, so a read that ends in E_FAIL still shows. A test that
    // expects 0 therefore proves that the importer did not ask for data at all.
    ++dataReads;
    // The loops below write 48 pole coordinates, 16 weights and 8 knots in each direction whatever
    // the counts, so smaller buffers must be turned away here.
    if (!deliver || poleTotal < 16 || knotCountU < 8 || knotCountV < 8)
      return E_FAIL;
    // X follows k % 4 and Y follows k / 4, so pole 6 lies at (2, 1, 0). Z cycles through 0, 0.1
    // and 0.2, which keeps the net from being flat. Weights are filled although the surface
    // reports itself as not rational.
    for (int k = 0; k < 16; ++k) {
      poles[3 * k] = k % 4;
      poles[3 * k + 1] = k / 4;
      poles[3 * k + 2] = 0.1 * (k % 3);
      weights[k] = 1.0;
    }
    // Index 7 is 3 * 2 + 1, the Y of pole 2. One bad coordinate among 48 is enough for the case.
    if (nanPole)
      poles[7] = std::nan("");
    for (int k = 0; k < 8; ++k) {
      // Spoilt, the U knots read 1,1,1,1,0,0,0,0: the count and the multiplicities stay right and
      // only the order is wrong. V stays increasing, so U is the sole defect.
      knotsU[k] = decreasingKnots ? (k < 4 ? 1.0 : 0.0) : (k < 4 ? 0.0 : 1.0);
      knotsV[k] = k < 4 ? 0.0 : 1.0;
    }
    return S_OK;
  }
  // The three switches act in GetBSplineData only. GetBSplineInfo ignores them, so the counts and
  // the data can be made faulty independently.
  bool deliver = false;
  bool nanPole = false;
  bool decreasingKnots = false;
  // With these defaults the surface is cubic but has no poles and no knots. A test that wants its
  // data read must also set 4 poles and 8 knots in each direction, as 4 poles + order 4 = 8.
  int degrees[2] = {3, 3};
  int poles[2] = {0, 0};
  int knots[2] = {0, 0};
  int dataReads = 0;
};

QOR_IMPLEMENT_CLASS(QORFaultyBSplineSurface, QORClassPlain, QORExchangeModelBSplineSurface,
                    QORNullLateType, "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeBSplineSurface, QORFaultyBSplineSurface, QORClassTieReused)

namespace {

// Message keys as passed to Count. Several are also expected 0 times, and a misspelt key would
// satisfy such a check without a sound, so keep each one exactly as the importer writes it.
const char* const kAlreadyC2 = "QORPartImportedBSplineSurface.Info.SurfAlreadyC2";
const char* const kNoC2 = "QORPartImportedBSplineSurface.Warning.SurfNoC2";
const char* const kPlane = "QORPartImportedBSplineSurface.Info.PlanIdentif";
const char* const kExcCreateC2 = "QORPartImportedBSplineSurface.Error.ExcCreateC2";
const char* const kIges114 = "QORPartImportedBSplineSurface.Error.Iges114NurbsSurf";
const char* const kParsing = "QORPartImportedBSplineSurface.Error.ParsingNurbsSurf";
const char* const kOptimizeOld = "QORPartImportedBSplineSurface.Info.OptimizeOld";
const char* const kOptimizeNew = "QORPartImportedBSplineSurface.Info.OptimizeNew";
const char* const kClippingOK = "QORPartImportedBSplineSurface.Info.ClippingOK";
const char* const kCheckC1 = "QORPartImportedBSplineSurface.Info.CheckContinuitySurfC1";
const char* const kTryFitting = "QORPartImportedBSplineSurface.Info.TryFitting";
const char* const kFittingKO = "QORPartImportedBSplineSurface.Info.FittingKO";
const char* const kFittingOK = "QORPartImportedBSplineSurface.Info.FittingOK";
const char* const kAlready = "QORPartImportedSurface.Info.SurfaceAlreadyCreated";
const char* const kForXGM = "QORPartImportedSurface.Info.CreateSurfForXGM";
const char* const kFromXGM = "QORPartImportedSurface.Info.GetSurfFromXGM";

// The distance allowed between a mapped point and the input surface when the conversion should not
// change the shape. Tests that let it change, by fitting or optimising, allow 10 * kR.
constexpr double kR = 0.001;
/// A fitting tolerance a C2 fit of S1c's curvature jump cannot reach.
constexpr double kFitMissTolerance = 1e-6;

// Ties the faulty class to the exchange B-spline interface so that the importer can query it like
// a real input. The entry is made in the initialiser of a local static, hence once per process
// however many tests call this. Call it before converting a faulty surface.
void RegisterFaultySurface() {
  static const bool registered = [] {
    QORFillDictionary(QORFaultyBSplineSurface::MetaObject(),
                      QORIExchangeBSplineSurface::MetaObject(),
                      &CreateTIEQORIExchangeBSplineSurfaceQORFaultyBSplineSurface, nullptr, 1);
    return true;
  }();
  (void)registered;
}

// Installs import geometry options for its lifetime.
class ScopedGeomOptions {
public:
  ScopedGeomOptions() : _options(QORDXImportGeomOptions::CreateInstance()) {}
  // Deletes through the class and not through _options, so two of these must not be alive
  // together: the first to go would take away the options the other still points to.
  ~ScopedGeomOptions() { QORDXImportGeomOptions::DeleteInstance(); }
  QORDXImportGeomOptions* operator->() { return _options; }

private:
  QORDXImportGeomOptions* _options;
};

// The S1 family with a V knot 0.5 doubled as well: V knots 0,0,0,0,0.5,0.5,1,1,1,1, its pole
// column 3 raised by 0.1 as its row 3 is.
Net S1cDoubleV() {
  // Ten knots for six poles in each direction leave order 4, a cubic. A knot of multiplicity 2
  // then gives continuity 3 - 2 = C1, which is why the surface must be cut at U = 1 and at V =
  // 0.5.
  Net net{{0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, {}, 6, 6};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      // The V index j runs fastest in the pole list.
      const double x = 0.4 * i;
      const double y = 0.2 * j;
      // The two raises add up where they cross: pole (3, 3) has x = 1.2 and y = 0.6, so z = 0.004
      // + 0.018 + 0.2 = 0.222.
      const double raise = (i == 3 ? 0.1 : 0.0) + (j == 3 ? 0.1 : 0.0);
      net.poles.insert(net.poles.end(), {x, y, 0.1 * (x - 1) * (x - 1) + 0.05 * y * y + raise});
    }
  return net;
}

// Gives each test an engine ready to build M2 objects, and drops the shared XGM elements manager
// afterwards so that its contents do not reach the next test. Convert is the usual way in; a test
// that must prepare the importer first takes NewImporter and calls it directly.
class BSplineSurfaceImporterTest : public ImportTest {
protected:
  BSplineSurfaceImporterTest() { _document->engine->NewDXM2Engine(); }
  ~BSplineSurfaceImporterTest() override { QORXGMElementsManager::DeleteInstance(); }

  QOR_var<QORExchangeModelBSplineSurface> Exchange(const Net& net) {
    return MakeExchangeBSpline(_model, net);
  }

  // Gets the importer from its factory and narrows the interface to the class. EXPECT is used
  // because a googletest ASSERT cannot stand in a function that returns a value, so the result may
  // be null and callers have to allow for it.
  QOR_var<QORPartImportedBSplineSurface> NewImporter() {
    QORIExchangeElement_var element = CreateImportedBSplineSurfaceInstance();
    QOR_var<QORPartImportedBSplineSurface> importer(
        dynamic_cast<QORPartImportedBSplineSurface*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    return importer;
  }

  // Runs the whole conversion and leaves the M2 object in _made, null when the conversion failed.
  // The importer is returned in both cases, so a test can still look at the grid of a failed
  // conversion.
  QOR_var<QORPartImportedBSplineSurface> Convert(QORBaseUnknown* input) {
    QOR_var<QORPartImportedBSplineSurface> importer = NewImporter();
    if (!importer)
      return importer;
    QORBaseUnknown_var handle(input);
    _made = importer->CreateM2Y7(handle, _document->engine);
    return importer;
  }

  // Holds the result of the latest Convert only. A test that compares two conversions must copy it
  // before the second.
  QORMMMObject* _made = nullptr;
};

// The patches are listed U-major and counted from 1: patch (i, j), with i and j from 0, is
// patches[i * nbV + j + 1]. The answer starts as a failure, so an unfilled grid cannot pass for a
// good one.
struct Grid {
  int nbU = 0;
  int nbV = 0;
  QORListPtrQORSurface patches;
  HRESULT answer = E_FAIL;
};

Grid GridOf(QORPartImportedSurface& importer) {
  Grid grid;
  grid.answer = importer.GetC2Surfaces(grid.patches, grid.nbU, grid.nbV);
  return grid;
}

// Direction 1 is U and 2 is V. The values are copied into a vector, and a null array gives an
// empty one whatever the count says.
std::vector<double> Knots(QORPartImportedSurface& importer, int direction) {
  int count = 0;
  double* knots = nullptr;
  importer.GetBreakingKnots(direction, count, knots);
  return std::vector<double>(knots, knots + (knots ? count : 0));
}

// The grid, the breaking knots and the mapping of the reference surfaces converted with no
// option: cut only where the knots say the surface is not C2.
TEST_F(BSplineSurfaceImporterTest, ReferenceSurfaces_AreCutAtTheirC1KnotsAndMapOntoTheGrid) {
  // The knots listed are the inner cuts alone, without the ends of the range, so each list holds
  // one value fewer than the patches in its direction: two patches over [0, 2] have the single
  // knot 1.0.
  struct Case {
    const char* name;
    Net net;
    int nbU, nbV;
    std::vector<double> knotsU, knotsV;
    const char* continuity;
  };
  const Case cases[] = {
      {"S2", QORFreeFormReferences::S2(), 1, 1, {}, {}, kAlreadyC2},
      {"S1c", QORFreeFormReferences::S1(0.1), 2, 1, {1.0}, {}, kNoC2},
      {"S1c with a double V knot", S1cDoubleV(), 2, 2, {1.0}, {0.5}, kNoC2},
      {"S4", QORFreeFormReferences::S4(), 2, 1, {1.0}, {}, kNoC2},
      {"S5", QORFreeFormReferences::S5(), 1, 1, {}, {}, kAlreadyC2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages of the previous case would otherwise be added to the counts below.
    _sink->Clear();
    QOR_var<QORExchangeModelBSplineSurface> input = Exchange(c.net);
    QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
    ASSERT_NE(_made, nullptr);
    Grid grid = GridOf(*importer);
    ASSERT_EQ(grid.answer, S_OK);
    EXPECT_EQ(grid.nbU, c.nbU);
    EXPECT_EQ(grid.nbV, c.nbV);
    EXPECT_EQ(importer->CanUse2D(), 1);
    EXPECT_EQ(importer->MappingToPlane(), 0) << "not a plane";
    EXPECT_EQ(Count(c.continuity), 1);
    EXPECT_EQ(Count(kPlane), 0);
    const std::vector<double> knotsU = Knots(*importer, 1);
    const std::vector<double> knotsV = Knots(*importer, 2);
    // The sizes must be asserted, not just expected, because the loops below index both lists,
    // among them knotsU[i - 1] for the low side of a patch.
    ASSERT_EQ(knotsU.size(), c.knotsU.size());
    ASSERT_EQ(knotsV.size(), c.knotsV.size());
    for (size_t k = 0; k < knotsU.size(); ++k)
      EXPECT_NEAR(knotsU[k], c.knotsU[k], 1e-12);
    for (size_t k = 0; k < knotsV.size(); ++k)
      EXPECT_NEAR(knotsV[k], c.knotsV[k], 1e-12);
    // A direction that is neither U nor V must answer with no knots.
    EXPECT_TRUE(Knots(*importer, 3).empty());
    // Patches in U-major order, each a NURBS of its own piece of the parameters.
    for (int i = 0; i < grid.nbU; ++i)
      for (int j = 0; j < grid.nbV; ++j) {
        // In the 2 x 2 case, patch (1, 0) is at 1 * 2 + 0 + 1 = 3, and its low corner must be at U
        // = 1.0, V = 0.
        auto* patch = dynamic_cast<QORNurbsSurface*>(grid.patches[i * grid.nbV + j + 1]);
        ASSERT_NE(patch, nullptr);
        const double uLow = i == 0 ? c.net.knotsU.front() : knotsU[i - 1];
        const double vLow = j == 0 ? c.net.knotsV.front() : knotsV[j - 1];
        EXPECT_NEAR(patch->GetLowParam().GetParamU(), uLow, 1e-9);
        EXPECT_NEAR(patch->GetLowParam().GetParamV(), vLow, 1e-9);
        // The checks that follow describe a piece left by a cut, so a surface that stayed whole is
        // not held to them.
        if (c.nbU * c.nbV == 1)
          continue;
        // Two distinct knots, the ends of the piece, mean that no inner knot is left and the patch
        // is a single polynomial span.
        EXPECT_EQ(patch->GetKnotVectorU().GetNumberOfKnots(), 2);
        EXPECT_EQ(patch->GetKnotVectorV().GetNumberOfKnots(), 2);
        // One span has degree + 1 poles in each direction, so the figure 4 holds for bicubic
        // surfaces only.
        if (c.net.degreeU == 3 && c.net.degreeV == 3) {
          EXPECT_EQ(patch->GetNumberOfControlPointsU(), 4);
          EXPECT_EQ(patch->GetNumberOfControlPointsV(), 4);
        }
      }
    ExpectMappingInvariant(*importer, *input, c.net.knotsU.front(), c.net.knotsV.front(),
                           c.net.knotsU.back(), c.net.knotsV.back(), kR, 9);
  }
}

// The plane replaces the NURBS in the grid and need not share its parameters. The test therefore
// checks that the importer reports a mapping to a plane, and that points sent through this mapping
// still fall on the input.
TEST_F(BSplineSurfaceImporterTest, PlanarPatch_BecomesAPlaneReachedThroughTheMapping) {
  QOR_var<QORExchangeModelBSplineSurface> input = Exchange(QORFreeFormReferences::S3());
  QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
  ASSERT_NE(_made, nullptr);
  Grid grid = GridOf(*importer);
  ASSERT_EQ(grid.answer, S_OK);
  EXPECT_EQ(grid.nbU * grid.nbV, 1);
  EXPECT_NE(dynamic_cast<QORPlane*>(grid.patches[1]), nullptr);
  EXPECT_EQ(Count(kPlane), 1);
  EXPECT_EQ(importer->MappingToPlane(), 1);
  ExpectMappingInvariant(*importer, *input, 0, 0, 1, 1, kR);
}

// Faulty counts read nothing: status 6, the parsing message of the type, and the conversion's
// error raised again from this importer.
TEST_F(BSplineSurfaceImporterTest, FaultyCounts_GiveStatus6AndReadNothing) {
  RegisterFaultySurface();
  // One row for each way the counts can be wrong, with the type text and the parsing message
  // expected for it.
  struct Case {
    const char* name;
    int degrees[2], poles[2], knots[2];
    const char* type;
    const char* key;
  };
  // Each row breaks one rule where it can. Degree 0 comes with 5 knots because 4 poles + order 1 =
  // 5, leaving the degree as the only fault. In the last row 65536 + 4 knots suit 65536 cubic
  // poles, but the total of 65536 * 65536 = 2^32 poles does not fit an int.
  const Case cases[] = {
      {"zero counts, IGES 114", {3, 3}, {0, 0}, {0, 0}, "114", kIges114},
      {"zero counts", {3, 3}, {0, 4}, {8, 8}, "128", kParsing},
      {"negative pole count", {3, 3}, {-4, 4}, {8, 8}, "128", kParsing},
      {"negative knot count", {3, 3}, {4, 4}, {-8, 8}, "128", kParsing},
      {"knots not poles + order", {3, 3}, {4, 4}, {9, 8}, "128", kParsing},
      {"degree 0", {0, 3}, {4, 4}, {5, 8}, "128", kParsing},
      {"total beyond an int",
       {3, 3},
       {1 << 16, 1 << 16},
       {(1 << 16) + 4, (1 << 16) + 4},
       "128",
       kParsing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink->Clear();
    QOR_var<QORFaultyBSplineSurface> faulty = _model.Make<QORFaultyBSplineSurface>();
    faulty->SetTypeText(QORUnicodeString(c.type));
    for (int k = 0; k < 2; ++k) {
      faulty->degrees[k] = c.degrees[k];
      faulty->poles[k] = c.poles[k];
      faulty->knots[k] = c.knots[k];
    }
    QOR_var<QORPartImportedBSplineSurface> importer = NewImporter();
    QORBaseUnknown_var input(faulty.Ptr());
    // CreateC2 is called directly here to see the error it raises, so the input and the engine,
    // which CreateM2Y7 otherwise receives, must be handed over first.
    importer->PutSurfaceAndInterface(input, _document->engine);
    QORListPtrQORSurface surfaces;
    // Started at -1 so that the 0 expected later proves CreateC2 set the counts even though it
    // raised an error.
    int nbU = -1;
    int nbV = -1;
    int line = 0;
    std::string file;
    try {
      importer->CreateC2(surfaces, nbU, nbV);
    } catch (...) {
      // Has to be called inside the handler, while the exception is still current. If nothing is
      // raised, line stays 0 and file stays empty, and the checks below fail.
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      line = error->GetLine();
      file = error->GetFileName().ConvertToChar();
    }
    EXPECT_EQ(line, 1667);
    EXPECT_EQ(file, "QORPartImportedBSplineSurface");
    EXPECT_EQ(nbU, 0);
    EXPECT_EQ(nbV, 0);
    EXPECT_EQ(surfaces.Size(), 0);
    // The counts were refused before any buffer was sized from them. This check and the message
    // counts must come before the second conversion below, which uses the same input and the same
    // sink.
    EXPECT_EQ(faulty->dataReads, 0);
    EXPECT_EQ(Count(c.key), 1);
    EXPECT_EQ(Count(kExcCreateC2), 1);
    EXPECT_EQ(GetSpecialStatus(faulty.Ptr()), QORPartStatus::kInvalid);

    // Through the engine road the error ends the conversion: no M2 object.
    QOR_var<QORPartImportedBSplineSurface> engineRoad = Convert(faulty.Ptr());
    EXPECT_EQ(_made, nullptr);
  }
}

// Optimisation asked: the surface, only C1 by its knots, comes back as one C2 patch within the
// optimisation tolerance, through either optimiser; p-curves can still be mapped onto it.
TEST_F(BSplineSurfaceImporterTest, OptimisationAsked_GivesOneC2PatchWithinTheTolerance) {
  for (int newOptimiser : {0, 1}) {
    SCOPED_TRACE(newOptimiser ? "new optimiser" : "old optimiser");
    _sink->Clear();
    // Must be installed before the conversion and stays in force until the end of this round, when
    // the next optimiser gets fresh options.
    ScopedGeomOptions options;
    options->SetOptimizeC2ModeForSurfaces(10 * kR, newOptimiser, 1);
    QOR_var<QORExchangeModelBSplineSurface> input = Exchange(QORFreeFormReferences::S1());
    QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
    ASSERT_NE(_made, nullptr);
    Grid grid = GridOf(*importer);
    EXPECT_EQ(grid.nbU, 1);
    EXPECT_EQ(grid.nbV, 1);
    EXPECT_EQ(Count(newOptimiser ? kOptimizeNew : kOptimizeOld), 1);
    EXPECT_EQ(importer->CanUse2D(), 1);
    // The optimiser may move the surface by up to its own tolerance, so the points are compared
    // within 0.01 and not within kR.
    ExpectMappingInvariant(*importer, *input, 0, 0, 2, 1, 10 * kR, 9);
  }
}

// The edges of this bilinear patch measure between 0.0001 and about 0.00022, all well under kR.
// The rejection must show in three places: no M2 object, no patch in the grid, and a status on the
// input itself.
TEST_F(BSplineSurfaceImporterTest, QualityRejection_LeavesAnEmptyGridAndStatus2) {
  // Every pole within 0.0002 of the origin: collapsed both ways.
  Net net{{0, 0, 1, 1},
          {0, 0, 1, 1},
          {0, 0, 0, 0, 0.0002, 0, 0.0001, 0, 0, 0.0002, 0.0001, 0},
          2,
          2,
          1,
          1};
  QOR_var<QORExchangeModelBSplineSurface> input = Exchange(net);
  QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
  EXPECT_EQ(_made, nullptr);
  Grid grid = GridOf(*importer);
  EXPECT_EQ(grid.nbU * grid.nbV, 0);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kDegenerate);
}

// A reusing importer answers through the one that converted the input.
TEST_F(BSplineSurfaceImporterTest, SecondImporterOfTheSameInput_AnswersThroughTheFirst) {
  QOR_var<QORExchangeModelBSplineSurface> input = Exchange(QORFreeFormReferences::S1(0.1));
  QOR_var<QORPartImportedBSplineSurface> first = Convert(input.Ptr());
  // Saved now because the second Convert overwrites _made; the comparison below shows that no
  // second M2 object was built.
  QORMMMObject* made = _made;
  ASSERT_NE(made, nullptr);
  QOR_var<QORPartImportedBSplineSurface> second = Convert(input.Ptr());
  EXPECT_EQ(_made, made);
  EXPECT_EQ(Count(kAlready), 1);
  // Compared exactly, with no tolerance, since the second importer should return the first one's
  // knots and not compute its own.
  EXPECT_EQ(Knots(*second, 1), Knots(*first, 1));
  ExpectMappingInvariant(*second, *input, 0, 0, 2, 1, kR, 9);
}

// Two separate importers are given one input, so the second can only find the result through what
// is kept outside the importers. One creation message, one retrieval message and the same patch
// pointer show that the conversion ran once.
TEST_F(BSplineSurfaceImporterTest, ResultsCachedOnTheXGMElement_AreConvertedOnce) {
  QOR_var<QORExchangeModelBSplineSurface> surface = Exchange(QORFreeFormReferences::S1(0.1));
  QORBaseUnknown_var input(surface.Ptr());
  QORListPtrQORSurface first;
  QORListPtrQORSurface second;
  int nbU = 0;
  int nbV = 0;
  unsigned char closedU = 0;
  unsigned char closedV = 0;
  QOR_var<QORPartImportedBSplineSurface> importer = NewImporter();
  ASSERT_EQ(importer->GetResultingSurfaceFromXGM(input, _document->engine, first, nbU, nbV, closedU,
                                                 closedV),
            S_OK);
  EXPECT_EQ(nbU, 2);
  QOR_var<QORPartImportedBSplineSurface> again = NewImporter();
  ASSERT_EQ(again->GetResultingSurfaceFromXGM(input, _document->engine, second, nbU, nbV, closedU,
                                              closedV),
            S_OK);
  EXPECT_EQ(Count(kForXGM), 1);
  EXPECT_EQ(Count(kFromXGM), 1);
  // Asserted because the element is read on the next line.
  ASSERT_EQ(second.Size(), 2);
  EXPECT_EQ(second[1], first[1]);
}

// The XGM NURBS surface carries the exchange parameters; the input box is announced.
TEST_F(BSplineSurfaceImporterTest, XGMSurface_CarriesTheExchangeParameters) {
  QOR_var<QORExchangeModelBSplineSurface> surface = Exchange(QORFreeFormReferences::S5());
  QORBaseUnknown_var input(surface.Ptr());
  QOR_var<QORPartImportedBSplineSurface> importer = NewImporter();
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMSurface*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  // Asking again must return the same element, and without a second announcement, as the count
  // below confirms.
  QORXGMElement_var again;
  ASSERT_EQ(importer->GetXGMElement(input, engine, again), S_OK);
  EXPECT_EQ(again.Ptr(), element.Ptr());
  int announced = 0;
  // With a start position of 0, rfind can match only at the beginning, so this tests for a prefix:
  // texts that carry the number further on are not counted.
  for (const std::string& text : _sink->Texts())
    announced += text.rfind("[7962]", 0) == 0 ? 1 : 0;
  EXPECT_EQ(announced, 1) << "announced by the fill only";
  double uRange[2] = {};
  double vRange[2] = {};
  EXPECT_NE(xgm->GetParamExtents(uRange, vRange), S_OK) << "the box is given only on request";

  QORSurface* made = nullptr;
  // Filled by CreateSurface: it takes exchange parameters to those of the surface made, which may
  // differ. Evaluating the surface at (u, v) without it would compare the wrong points.
  QORMathTransformation2D toModeler;
  ASSERT_EQ(xgm->CreateSurface(_document->engine->Container(), made, toModeler), S_OK);
  ASSERT_NE(made, nullptr);
  // Nine points: the four corners, one inside each edge and an interior one, so that swapped or
  // reversed parameters show up as well as a shifted box.
  for (double u : {0.0, 0.3, 1.0})
    for (double v : {0.0, 0.6, 1.0}) {
      QORMathPoint expected;
      ASSERT_TRUE(surface->PointAt(u, v, expected));
      const QORMathPoint2D p = toModeler * QORMathPoint2D(u, v);
      EXPECT_LE(made->EvalPoint(made->CreateParam(p.GetX(), p.GetY())).DistanceTo(expected), kR);
    }
}

// The boundary of a face clips the surface to its box: the patch runs over that box only, and
// p-curves of the face still map onto it.
TEST_F(BSplineSurfaceImporterTest, BoundaryCurves_ClipTheSurfaceToTheirBox) {
  QOR_var<QORExchangeModelBSplineSurface> input = Exchange(QORFreeFormReferences::S2());
  // The curves are created in the same container that the conversion works in.
  QORGeoFactory* container = _document->engine->Container();
  // The four iso curves of the rectangle [0.5, 1.5] x [0.25, 0.75], exact, each on its side.
  struct Side {
    bool uIso;
    double value, start, end;
  };
  // For a U iso, value is the fixed U while start and end run along V; for a V iso it is the other
  // way round. The first row is U = 0.5 with V from 0.25 to 0.75.
  const Side sides[] = {{true, 0.5, 0.25, 0.75},
                        {true, 1.5, 0.25, 0.75},
                        {false, 0.25, 0.5, 1.5},
                        {false, 0.75, 0.5, 1.5}};
  QORListPtrQORCurve curves;
  for (const Side& side : sides) {
    int degree = 0;
    std::vector<QORMathPoint> poles;
    std::vector<double> knots;
    std::vector<double> weights;
    ASSERT_TRUE(input->IsoCurve(side.uIso, side.value, degree, poles, knots, weights));
    std::vector<double> coordinates;
    for (const QORMathPoint& p : poles)
      coordinates.insert(coordinates.end(), {p.GetX(), p.GetY(), p.GetZ()});
    // The knots come as a list in which each entry stands for one occurrence, so every
    // multiplicity is 1.
    const std::vector<int> ones(knots.size(), 1);
    // The form is only a means of building the curve and is freed at the end of each round; the
    // curve itself is created in the container and outlives it.
    std::unique_ptr<QORFrFNurbsMultiForm> form(QORFrFNurbsServices::MakeNurbsCurveClamped(
        degree + 1, static_cast<int>(knots.size()), knots.data(), ones.data(), 3, false, false, 1,
        static_cast<int>(poles.size()), coordinates.data(), nullptr, *container->GetTolerance()));
    ASSERT_NE(form, nullptr);
    QORNurbsCurve* curve = form->CreateNurbsCurve(container);
    ASSERT_NE(curve, nullptr);
    // The iso curve is built over its whole range and trimmed here to its side of the rectangle.
    // Untrimmed, the four curves would span a larger box than the one expected below.
    ASSERT_TRUE(curve->SetLimits(QORCrvLimits(side.start, side.end)));
    curves.Append(curve);
  }
  QOR_var<QORPartImportedBSplineSurface> importer = NewImporter();
  // The curves must be given before the conversion starts, which is why Convert, with its importer
  // made inside, is not used. Only the address is passed, so the list has to stay alive through
  // CreateM2Y7.
  importer->SetListOfCurve(&curves);
  QORBaseUnknown_var handle(input.Ptr());
  _made = importer->CreateM2Y7(handle, _document->engine);
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(Count(kClippingOK), 1);
  Grid grid = GridOf(*importer);
  ASSERT_EQ(grid.nbU * grid.nbV, 1);
  const QORSurLimits limits = grid.patches[1]->GetLimits();
  EXPECT_NEAR(limits.GetLowU(), 0.5, 10 * kR);
  EXPECT_NEAR(limits.GetHighU(), 1.5, 10 * kR);
  EXPECT_NEAR(limits.GetLowV(), 0.25, 10 * kR);
  EXPECT_NEAR(limits.GetHighV(), 0.75, 10 * kR);
  // The sampled box lies 0.01 inside the rectangle, the same 10 * kR allowed for the limits above,
  // so the samples stay on the patch even if a limit falls short by the full tolerance.
  ExpectMappingInvariant(*importer, *input, 0.51, 0.26, 1.49, 0.74, kR);
}

// Fitting before optimising: S1, C1 at every inner knot, is refitted at C2 into one patch and
// not optimised; S1c, whose fit misses a tight tolerance, keeps its input and its two patches.
TEST_F(BSplineSurfaceImporterTest, FittingFirst_RefitsAC1SurfaceOrKeepsItWhenTheFitMisses) {
  {
    // The block ends the life of these options before the second half installs its own.
    ScopedGeomOptions options;
    options->SetOptimizeC2ModeForSurfaces(10 * kR, 1, 1);
    options->SetFittingApprox(2, 10 * kR);
    QOR_var<QORExchangeModelBSplineSurface> input = Exchange(QORFreeFormReferences::S1());
    QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(Count(kCheckC1), 1);
    EXPECT_EQ(Count(kTryFitting), 1);
    EXPECT_EQ(Count(kFittingOK), 1);
    // The optimiser was asked for as well, but a successful fit already gives a C2 surface and
    // leaves it nothing to do.
    EXPECT_EQ(Count(kOptimizeNew), 0);
    Grid grid = GridOf(*importer);
    EXPECT_EQ(grid.nbU * grid.nbV, 1);
    ExpectMappingInvariant(*importer, *input, 0, 0, 2, 1, 10 * kR, 9);
  }
  _sink->Clear();
  {
    ScopedGeomOptions options;
    // No optimisation is asked for this time, so after the missed fit the surface can only be cut,
    // giving two patches in U.
    options->SetFittingApprox(2, kFitMissTolerance);
    QOR_var<QORExchangeModelBSplineSurface> input = Exchange(QORFreeFormReferences::S1(0.1));
    QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(Count(kFittingKO), 1);
    Grid grid = GridOf(*importer);
    EXPECT_EQ(grid.nbU, 2);
    EXPECT_EQ(grid.nbV, 1);
    // The tolerance is back to kR: the patches come from the untouched input and not from an
    // approximation.
    ExpectMappingInvariant(*importer, *input, 0, 0, 2, 1, kR, 9);
  }
}

// Data a translator spoilt (a NaN pole, decreasing knots) make no NURBS: the conversion ends
// with an empty grid, no crash and no M2 object.
TEST_F(BSplineSurfaceImporterTest, SpoiltData_EndTheConversionWithAnEmptyGrid) {
  RegisterFaultySurface();
  for (bool nan : {true, false}) {
    SCOPED_TRACE(nan ? "NaN pole" : "decreasing knots");
    QOR_var<QORFaultyBSplineSurface> faulty = _model.Make<QORFaultyBSplineSurface>();
    // With the default degree 3, 4 poles and 8 knots are consistent, so the importer gets past the
    // counts and meets the fault in the data itself.
    for (int k = 0; k < 2; ++k) {
      faulty->poles[k] = 4;
      faulty->knots[k] = 8;
    }
    faulty->deliver = true;
    faulty->nanPole = nan;
    // Exactly one of the two defects is set in each round, so a failure points to its cause.
    faulty->decreasingKnots = !nan;
    QOR_var<QORPartImportedBSplineSurface> importer = Convert(faulty.Ptr());
    // One read shows that the conversion reached the data and did not ask again after finding it
    // unusable, unlike the faulty counts, which stop before any read.
    EXPECT_EQ(faulty->dataReads, 1);
    EXPECT_EQ(_made, nullptr);
    EXPECT_EQ(importer->GetNbOfWorkingSurfaces(), 0);
  }
}

} // namespace
