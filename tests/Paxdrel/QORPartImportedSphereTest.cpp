// The sphere importer on exchange-model spheres: one sphere or four quarters along the meridian
// angle, the class map of both angles onto the modeler's arc lengths, the three knots between the
// quarters, reuse of a conversion by a second importer, and the XGM sphere's modeler surface.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelSphere.h"
#include "QORMathConstants.h"
#include "QORMathPoint2D.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedSphere.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSurface.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

// Message keys looked up with Count(), which tells how often a conversion sent each one. This one
// is expected once when a second importer is given an input that has already been converted.
const char* const kAlready = "QORPartImportedSurface.Info.SurfaceAlreadyCreated";
const char* const kRecupData = "QORPartImportedSurface.Error.RecupData";
// The modeler's parameters are arc lengths, so each expected value is an exchange angle times this
// radius: a quarter turn becomes 3 * pi/2, about 4.712.
constexpr double kRadius = 3.0;

// Installs import geometry options with a split mode for its lifetime.
class ScopedSplitMode {
public:
  // The mode has to be in place before Convert() runs, so the object is declared ahead of the
  // conversion and lives to the end of the scope.
  explicit ScopedSplitMode(unsigned char mode) {
    QORDXImportGeomOptions::CreateInstance()->SetSplitSurfaceMode(mode);
  }
  ~ScopedSplitMode() { QORDXImportGeomOptions::DeleteInstance(); }
};

// Sphere() builds the exchange input, Convert() runs a fresh importer on it and leaves the modeler
// result in _made, and the tests then query the returned importer for its grid, knots and mapping.
class SphereImporterTest : public ImportTest {
protected:
  SphereImporterTest() { _document->engine->NewDXM2Engine(); }

  // The sphere of radius 3 about an oblique axis through (1, 2, 3), over the box when given.
  QOR_var<QORExchangeModelSphere> Sphere() {
    QOR_var<QORExchangeModelSphere> sphere = _model.Make<QORExchangeModelSphere>();
    EXPECT_TRUE(sphere->SetSphere(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 1),
                                  QORMathVector(1, 0, 0), kRadius));
    return sphere;
  }

  // Makes a new importer on each call, so two calls with one sphere test what is shared between
  // importers. A failed cast returns the empty importer before _made is touched.
  QOR_var<QORPartImportedSphere> Convert(QORExchangeModelSphere* sphere) {
    QORIExchangeElement_var element = CreateImportedSphereInstance();
    // The pointer is borrowed from element, which keeps its own reference; Adopt is kept for
    // objects fresh from new.
    QOR_var<QORPartImportedSphere> importer(dynamic_cast<QORPartImportedSphere*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var input(sphere);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  // Result of the latest Convert(), null when the conversion made nothing. Each conversion
  // overwrites it, so a test comparing two results must copy the first.
  QORMMMObject* _made = nullptr;
};

// Each row gives a box and a split mode and expects nbU patches along the meridian angle, always
// one along the parallel angle, and nbU - 1 knots. For the box -0.3 to 0.8 the patches must run
// from -0.9 to 2.4 in V.
TEST_F(SphereImporterTest, Grid_MapsEveryExchangePointOntoItsPatch) {
  struct Row {
    const char* name;
    unsigned char split;
    double u0, u1, v0, v1; // the exchange box; u1 < 0: none set (the full sphere)
    int nbU;
  } rows[] = {
      {"full sphere, split", 1, 0, -1, -QORPIBY2, QORPIBY2, 4},
      // The split test is exact: a turn short of 2 pi by any amount stays one sphere.
      {"short of a turn", 1, 0, QOR2PI - 1e-12, -QORPIBY2, QORPIBY2, 1},
      {"split mode off", 0, 0, -1, -QORPIBY2, QORPIBY2, 1},
      {"parallel range of the box", 1, 0, QOR2PI, -0.3, 0.8, 4},
      {"partial meridian range", 1, 0.5, 2.5, -1.0, 1.2, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared inside the loop so that each row's options are deleted before the next row installs
    // its own.
    ScopedSplitMode split(row.split);
    QOR_var<QORExchangeModelSphere> sphere = Sphere();
    // A row without a box never calls SetRange, so the sphere keeps its default range; 2 pi serves
    // only as the upper bound for the mapping check below.
    const double u1 = row.u1 < 0 ? QOR2PI : row.u1;
    if (row.u1 >= 0) {
      ASSERT_TRUE(sphere->SetRange(row.u0, row.v0, row.u1, row.v1));
    }
    QOR_var<QORPartImportedSphere> importer = Convert(sphere.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, row.nbU);
    EXPECT_EQ(nbV, 1);
    EXPECT_EQ(importer->CanUse2D(), 1);
    // The modeler's lists are indexed from 1, unlike the knot array below.
    for (int i = 1; i <= grid.Size(); ++i) {
      EXPECT_NEAR(grid[i]->GetLowParam().GetParamV(), kRadius * row.v0, 1e-9) << "patch " << i;
      EXPECT_NEAR(grid[i]->GetHighParam().GetParamV(), kRadius * row.v1, 1e-9) << "patch " << i;
    }
    // Starts at -1 so that a call that leaves the count unwritten cannot pass for "no knots".
    int count = -1;
    double* knots = nullptr;
    importer->GetBreakingKnots(1, count, knots);
    // Must stop the test on a mismatch, since the loop below reads count entries. With four
    // patches the knots are about 4.712, 9.425 and 14.137; with one patch the array is not read.
    ASSERT_EQ(count, row.nbU - 1);
    for (int k = 0; k < count; ++k)
      EXPECT_NEAR(knots[k], kRadius * QORPIBY2 * (k + 1), 1e-9) << "the quarters' arc lengths";
    importer->GetBreakingKnots(2, count, knots);
    EXPECT_EQ(count, 0);
    // Eight steps put samples on every seam of the quarters.
    ExpectMappingInvariant(*importer, *sphere, row.u0, row.v0, u1, row.v1, 0.001, 8);
  }
}

TEST_F(SphereImporterTest, UnreadableReference_SendsRecupDataAndMakesNothing) {
  // Taken before the conversion, so the last check shows that a failed import leaves no new root
  // in the container.
  const int roots = _document->engine->Container()->GetRootCount();
  QOR_var<QORExchangeModelSphere> sphere = Sphere();
  sphere->Withhold(QORExchangeModelWithholdReference);
  QOR_var<QORPartImportedSphere> importer = Convert(sphere.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kRecupData), 1);
  EXPECT_EQ(_document->engine->Container()->GetRootCount(), roots);
}

TEST_F(SphereImporterTest, SecondImporterOfTheSameInput_AnswersTheFirstConversionsKnots) {
  QOR_var<QORExchangeModelSphere> sphere = Sphere();
  QOR_var<QORPartImportedSphere> first = Convert(sphere.Ptr());
  // Saved here because the second Convert() replaces _made; the pointers must then be equal, which
  // shows that no second surface was made.
  QORMMMObject* made = _made;
  ASSERT_NE(made, nullptr);
  QOR_var<QORPartImportedSphere> second = Convert(sphere.Ptr());
  EXPECT_EQ(_made, made);
  EXPECT_EQ(Count(kAlready), 1);
  unsigned char closedU = 0;
  unsigned char closedV = 0;
  // The second importer did not build the surface, yet it must answer closure, knots and mapping
  // as the first would. On the full sphere both directions count as closed, including the one that
  // runs from pole to pole.
  second->IsInputClosedSurfaceUV(closedU, closedV);
  EXPECT_EQ(closedU, 1);
  EXPECT_EQ(closedV, 1);
  int count = 0;
  double* knots = nullptr;
  second->GetBreakingKnots(1, count, knots);
  ASSERT_EQ(count, 3);
  // The last of the three knots, three quarter turns along: 3 * 3 * pi/2, about 14.137.
  EXPECT_NEAR(knots[2], kRadius * 3 * QORPIBY2, 1e-9);
  ExpectMappingInvariant(*second, *sphere, 0, -QORPIBY2, QOR2PI, QORPIBY2, 0.001, 8);
}

// Takes the XGM road alone, without CreateM2Y7: the importer gives an XGM element, the element
// creates the surface in the container, and toModeler carries exchange (u, v) to that surface's
// own parameters.
TEST_F(SphereImporterTest, XGMSphere_MakesTheModelerSphereOfTheExchangeParameters) {
  QOR_var<QORExchangeModelSphere> sphere = Sphere();
  QORBaseUnknown_var input(sphere.Ptr());
  QOR_var<QORPartImportedSphere> importer =
      QOR_var<QORPartImportedSphere>::Adopt(new QORPartImportedSphere);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMSurface*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  const HRESULT made = xgm->CreateSurface(_document->engine->Container(), surface, toModeler);
  // Called before the result is asserted, because a failing ASSERT leaves the test at once and
  // would skip the clean-up.
  QORXGMElementsManager::DeleteInstance();
  ASSERT_EQ(made, S_OK);
  // The samples include both ends of the turn, 0 and 2 pi, and v = -1.5, close to the south pole
  // at about -1.571.
  for (double u : {0.0, 1.0, 4.0, QOR2PI})
    for (double v : {-1.5, 0.0, 0.7}) {
      QORMathPoint expected;
      ASSERT_TRUE(sphere->PointAt(u, v, expected));
      const QORMathPoint2D p = toModeler * QORMathPoint2D(u, v);
      EXPECT_LE(surface->EvalPoint(surface->CreateParam(p.GetX(), p.GetY())).DistanceTo(expected),
                0.001);
    }
}

} // namespace
