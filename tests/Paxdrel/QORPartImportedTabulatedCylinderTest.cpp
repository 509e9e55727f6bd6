// The tabulated-cylinder importer on exchange-model extrusions: the extrusion range within the
// model size, one patch per directrix piece limited to the exchange box, the knots between
// pieces, and the directrices it does not take.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORExchangeResultTable.h"
#include "QORMathConstants.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedTabulatedCylinder.h"
#include "QORXGMElementsManager.h"
#include "QORXGMTabulatedCylinder.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

// Extrudes a segment, a circle or a parabola along z and checks the patch limits, messages and
// status that the importer gives. Most tests go through Convert, which takes the importer from the
// factory, runs CreateM2Y7 and returns the importer for grid queries. The M2 object is left in
// _made, which each conversion overwrites, so it has to be checked before the next one. A failed
// conversion shows as a null _made together with a special status on the model element. The XGM
// test makes its own importer and does not use _made.
const char* const kStartEnd = "QORPartImportedCylinder.Error.StartEndPoint";
const char* const kTabCyl = "QORPartImportedTabCyl.Error.ObjectTabCyl";

// Sets the p-curve mode for one scope, which must open before the conversion. The destructor
// deletes the whole options instance instead of putting the former mode back, so other options set
// on it within the scope are dropped too.
class ScopedPCurveMode {
public:
  explicit ScopedPCurveMode(short mode) {
    QORDXImportGeomOptions::CreateInstance()->SetModeImportPCurves(mode);
  }
  ~ScopedPCurveMode() { QORDXImportGeomOptions::DeleteInstance(); }
};

class TabulatedImporterTest : public ImportTest {
protected:
  TabulatedImporterTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
    // Read from the engine's container, because the range limits tested below are multiples of
    // this size.
    _modelSize = _document->engine->Container()->GetModelSize();
  }

  QOR_var<QORExchangeModelTabulatedCylinder> Extrusion(QORExchangeModelCurve* directrix,
                                                       double begin, double end) {
    QOR_var<QORExchangeModelTabulatedCylinder> surface =
        _model.Make<QORExchangeModelTabulatedCylinder>();
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(surface->SetTabulatedCylinder(directrix, QORMathVector(0, 0, 1), begin, end));
    return surface;
  }
  QOR_var<QORExchangeModelCurve> Circle() {
    QOR_var<QORExchangeModelCircle> circle = _model.Make<QORExchangeModelCircle>();
    EXPECT_TRUE(circle->SetCircle(QORMathPoint(1, 2, 0), QORMathVector(0, 0, 1),
                                  QORMathVector(1, 0, 0), 4.0));
    return QOR_var<QORExchangeModelCurve>(circle.Ptr());
  }
  QOR_var<QORExchangeModelCurve> Segment() {
    QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
    EXPECT_TRUE(line->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(10, 5, 0)));
    return QOR_var<QORExchangeModelCurve>(line.Ptr());
  }

  QOR_var<QORPartImportedTabulatedCylinder> Convert(QORExchangeModelTabulatedCylinder* surface) {
    QORIExchangeElement_var element = CreateImportedTabulatedCylinderInstance();
    QOR_var<QORPartImportedTabulatedCylinder> importer(
        dynamic_cast<QORPartImportedTabulatedCylinder*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    // On this early return _made keeps its earlier value.
    if (!importer)
      return importer;
    QORBaseUnknown_var input(surface);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  double _modelSize = 0.0;
  QORMMMObject* _made = nullptr;
};

} // namespace

TEST_F(TabulatedImporterTest, ExtrusionRange_IsBoundedByTheModelSize) {
  struct Row {
    double begin, end; // in model sizes, or absolute when absolute is set
    bool absolute;
    double low, high; // expected, in the same unit
  };
  // The extrusion runs along V. In the third row -1.5 M comes out as -1 M while 0.5 M lies inside
  // the bound and stays, so each end is limited on its own.
  const Row rows[] = {
      {-5, 5, true, -5, 5},
      // Beyond 2 M the Part's +-10 M, which the modeler's extrusion holds at its own bound M.
      {-3, 9, false, -1, 1},
      {-1.5, 0.5, false, -1, 0.5},
  };
  for (const Row& row : rows) {
    // The same factor scales the ends, the expected limits and the tolerance, which keeps the
    // comparison relative for rows given in model sizes.
    const double unit = row.absolute ? 1.0 : _modelSize;
    SCOPED_TRACE(row.begin);
    auto directrix = Segment();
    auto surface = Extrusion(directrix.Ptr(), row.begin * unit, row.end * unit);
    // Without a box the patch keeps the range it was made on.
    surface->Withhold(QORExchangeModelWithholdParamRange);
    QOR_var<QORPartImportedTabulatedCylinder> importer = Convert(surface.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    ASSERT_EQ(grid.Size(), 1);
    EXPECT_NEAR(grid[1]->GetLowParam().GetParamV(), row.low * unit, 1e-6 * unit);
    EXPECT_NEAR(grid[1]->GetHighParam().GetParamV(), row.high * unit, 1e-6 * unit);
  }
  // Begin 2 M and end 3 M: the end falls to M, below the begin.
  auto directrix = Segment();
  auto surface = Extrusion(directrix.Ptr(), 2 * _modelSize, 3 * _modelSize);
  Convert(surface.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kStartEnd), 1);
  // A bad range and a box that misses the piece both leave status 2; a directrix that is not
  // supported leaves 4.
  EXPECT_EQ(GetSpecialStatus(surface.Ptr()), 2);
}

TEST_F(TabulatedImporterTest, MappingInvariant_HoldsOnASegment) {
  ScopedPCurveMode pcurves(1);
  {
    SCOPED_TRACE("a segment: one patch, no knot");
    auto directrix = Segment();
    auto surface = Extrusion(directrix.Ptr(), -2, 3);
    QOR_var<QORPartImportedTabulatedCylinder> importer = Convert(surface.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(importer->CanUse2D(), 1);
    // U is the length along the segment from (0, 0) to (10, 5), so it ends at the root of 100 +
    // 25, about 11.18. V is the extrusion range -2 to 3.
    ExpectMappingInvariant(*importer, *surface, 0, -2, std::sqrt(125.0), 3, 1e-6);
  }
}

TEST_F(TabulatedImporterTest, Box_LimitsThePatchOrFailsWhenItMissesThePiece) {
  {
    auto directrix = Circle();
    auto surface = Extrusion(directrix.Ptr(), 0, 3);
    // The box is given as low U, low V, high U, high V. Its V part, 0.5 to 2.5, lies within the
    // extrusion 0 to 3 and therefore becomes the patch's limits.
    ASSERT_TRUE(surface->SetRange(0.2, 0.5, 2.0, 2.5));
    QOR_var<QORPartImportedTabulatedCylinder> importer = Convert(surface.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, 1);
    ASSERT_EQ(grid.Size(), 1);
    EXPECT_NEAR(grid[1]->GetLowParam().GetParamV(), 0.5, 1e-12);
    EXPECT_NEAR(grid[1]->GetHighParam().GetParamV(), 2.5, 1e-12);
    EXPECT_EQ(Count(kTabCyl), 0);
  }
  {
    auto directrix = Segment();
    auto surface = Extrusion(directrix.Ptr(), 0, 3);
    // U from 20 to 30 lies wholly beyond the segment's length of about 11.18. V fits exactly, so
    // the failure is due to U alone.
    ASSERT_TRUE(surface->SetRange(20, 0, 30, 3));
    Convert(surface.Ptr());
    EXPECT_EQ(_made, nullptr);
    EXPECT_EQ(Count(kTabCyl), 1);
    EXPECT_EQ(GetSpecialStatus(surface.Ptr()), 2);
  }
}

TEST_F(TabulatedImporterTest, ParabolaDirectrix_IsNotSupportedAndThrowsNothing) {
  QOR_var<QORExchangeModelParabola> parabola = _model.Make<QORExchangeModelParabola>();
  ASSERT_TRUE(parabola->SetParabola(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                    QORMathVector(1, 0, 0), 2.0));
  ASSERT_TRUE(parabola->SetRange(-1, 1));
  auto surface = Extrusion(parabola.Ptr(), 0, 3);
  Convert(surface.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(GetSpecialStatus(surface.Ptr()), 4);
  bool sent = false;
  // This message is looked for by its text among all those sent, not counted by key as the others
  // are.
  for (const std::string& text : _sink->Texts())
    sent = sent || text.find("[7550] -- Tabulated Cylinder") != std::string::npos;
  EXPECT_TRUE(sent);
}

TEST_F(TabulatedImporterTest, XGMElement_KeepsTheDirectrixCurveAndTheLengthsAsGiven) {
  auto directrix = Segment();
  // The same range as the second row of the range test, where it was cut to -1 M and 1 M. Here
  // both ends must come back exactly, hence the comparison without tolerance.
  auto surface = Extrusion(directrix.Ptr(), -3 * _modelSize, 9 * _modelSize);
  QOR_var<QORPartImportedTabulatedCylinder> importer =
      QOR_var<QORPartImportedTabulatedCylinder>::Adopt(new QORPartImportedTabulatedCylinder);
  QORBaseUnknown_var input(surface.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMTabulatedCylinder*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  QORXGMCurve_var curve;
  QORMathVector direction;
  double b0 = 0.0;
  double b1 = 0.0;
  ASSERT_EQ(xgm->GetData(curve, direction, b0, b1), S_OK);
  EXPECT_EQ(b0, -3 * _modelSize) << "no model-size bound on the XGM road";
  EXPECT_EQ(b1, 9 * _modelSize);
  EXPECT_NE(curve.Ptr(), nullptr);
  QORXGMElement_var again;
  ASSERT_EQ(importer->GetXGMElement(input, engine, again), S_OK);
  // A second request for the same input gives the same object, not an equal new one.
  EXPECT_EQ(again.Ptr(), element.Ptr());
  // The manager is shared by the process, so it is deleted to keep its content out of later tests.
  QORXGMElementsManager::DeleteInstance();
}
