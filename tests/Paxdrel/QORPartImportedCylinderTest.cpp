// The cylinder importer on exchange-model cylinders: one patch or two halves, the class map of
// the angle onto the modeler's arc length, the knot between the halves, and reuse of a
// conversion by a second importer of the same input.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelCylinder.h"
#include "QORMathPoint2D.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCylinder.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSurface.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

// The tests tell a fresh conversion from a reused one by counting these message keys, because both
// can return equally valid surfaces.
const char* const kAlready = "QORPartImportedSurface.Info.SurfaceAlreadyCreated";
const char* const kRecupData = "QORPartImportedSurface.Error.RecupData";
const char* const kForXGM = "QORPartImportedSurface.Info.CreateSurfForXGM";
const char* const kFromXGM = "QORPartImportedSurface.Info.GetSurfFromXGM";

// Installs import geometry options with a split mode for its lifetime.
class ScopedSplitMode {
public:
  // The options are one shared instance. The destructor deletes it rather than restoring an
  // earlier mode, so after the scope later conversions run with no options installed.
  explicit ScopedSplitMode(unsigned char mode) {
    QORDXImportGeomOptions::CreateInstance()->SetSplitSurfaceMode(mode);
  }
  ~ScopedSplitMode() { QORDXImportGeomOptions::DeleteInstance(); }
};

// Tests build an exchange cylinder with Cylinder(), pass it through Convert(), then question the
// returned importer about its patches and its parameter map. In the model u is an angle and v a
// length along the axis. On the converted surface u is an arc length, so with radius 2 an angle of
// 1 becomes 2.
class CylinderImporterTest : public ImportTest {
protected:
  CylinderImporterTest() { _document->engine->NewDXM2Engine(); }

  // The cylinder of radius 2 around z over [u0, u1] x [v0, v1].
  QOR_var<QORExchangeModelCylinder> Cylinder(double u0, double u1, double v0, double v1) {
    QOR_var<QORExchangeModelCylinder> cylinder = _model.Make<QORExchangeModelCylinder>();
    EXPECT_TRUE(cylinder->SetCylinder(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1),
                                      QORMathVector(1, 0, 0), 2.0));
    // SetRange takes the low corner and then the high one, while this helper takes both u bounds
    // and then both v bounds, so the arguments change order here.
    EXPECT_TRUE(cylinder->SetRange(u0, v0, u1, v1));
    return cylinder;
  }

  // Goes through the factory function, which hands out only the element interface, hence the cast
  // to the concrete importer. The importer is returned as well as the result stored in _made,
  // since the map and the knots are asked of it afterwards.
  QOR_var<QORPartImportedCylinder> Convert(QORExchangeModelCylinder* cylinder) {
    QORIExchangeElement_var element = CreateImportedCylinderInstance();
    QOR_var<QORPartImportedCylinder> importer(
        dynamic_cast<QORPartImportedCylinder*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var input(cylinder);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  // Result of the latest Convert(). Each call overwrites it, so a test that compares two
  // conversions must copy the first pointer.
  QORMMMObject* _made = nullptr;
};

// Returns the number of patches along u and checks on the way that the grid has a single row along
// v, since a cylinder is only ever cut around its axis in these tests.
int GridU(QORPartImportedSurface& importer) {
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  EXPECT_EQ(importer.GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbV, 1);
  return nbU;
}

TEST_F(CylinderImporterTest, FullTurn_IsSplitInTwoHalvesMeetingAtTheKnot) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0, 2 * M_PI, 0, 3);
  // A translator's info text is a new copy per call: the trace frees it (the leak check sees it).
  cylinder->SetInfo("#12 CYLINDRICAL_SURFACE");
  QOR_var<QORPartImportedCylinder> importer = Convert(cylinder.Ptr());
  ASSERT_NE(_made, nullptr);
  EXPECT_EQ(GridU(*importer), 2);
  EXPECT_EQ(importer->CanUse2D(), 1);
  EXPECT_EQ(importer->IsClosedSurface(), 1);
  int count = 0;
  double* knots = nullptr;
  // Direction 1 is u and direction 2 is v. The turn is cut at angle pi, which at radius 2 lies at
  // arc length 2 * pi, halfway along the full 4 * pi. Nothing is cut along the axis, so the second
  // call gives no knot.
  importer->GetBreakingKnots(1, count, knots);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(knots[0], 2 * M_PI, 1e-12); // r pi in the modeler's arc length
  importer->GetBreakingKnots(2, count, knots);
  EXPECT_EQ(count, 0);
  ExpectMappingInvariant(*importer, *cylinder, 0, 0, 2 * M_PI, 3, 0.001, 12);
}

TEST_F(CylinderImporterTest, PartialTurnOrSplitOff_IsOnePatch) {
  {
    // From 0.5 to 2 pi is about 5.78 radians, less than a full turn, so the surface stays whole
    // even though no option turns splitting off.
    QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0.5, 2 * M_PI, 0, 3);
    QOR_var<QORPartImportedCylinder> importer = Convert(cylinder.Ptr());
    EXPECT_EQ(GridU(*importer), 1);
    ExpectMappingInvariant(*importer, *cylinder, 0.5, 0, 2 * M_PI, 3, 0.001);
  }
  {
    // Must be declared before the conversion, which has to find the mode installed. It is the full
    // turn that would otherwise give two patches.
    ScopedSplitMode off(0);
    QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0, 2 * M_PI, -1, 2);
    QOR_var<QORPartImportedCylinder> importer = Convert(cylinder.Ptr());
    EXPECT_EQ(GridU(*importer), 1);
    ExpectMappingInvariant(*importer, *cylinder, 0, -1, 2 * M_PI, 2, 0.001);
  }
}

TEST_F(CylinderImporterTest, SecondImporterOfTheSameInput_ReusesTheFirstConversion) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0, 2 * M_PI, 0, 3);
  QOR_var<QORPartImportedCylinder> first = Convert(cylinder.Ptr());
  // Saved now because the second Convert() overwrites _made.
  QORMMMObject* made = _made;
  ASSERT_NE(made, nullptr);
  QOR_var<QORPartImportedCylinder> second = Convert(cylinder.Ptr());
  // The same object comes back, and the message confirms that it was found rather than made again.
  EXPECT_EQ(_made, made);
  EXPECT_EQ(Count(kAlready), 1);
  EXPECT_EQ(second->CanUse2D(), 1);
  // The second importer converted nothing itself, yet it must answer with the class map: angle pi
  // times radius 2 gives 2 * pi, while v is already a length and stays 1. The one array serves as
  // both input and output.
  double point[2] = {M_PI, 1.0};
  second->GetNewParams(1, point, point);
  EXPECT_NEAR(point[0], 2 * M_PI, 1e-12);
  EXPECT_NEAR(point[1], 1.0, 1e-12);
  int count = 0;
  double* knots = nullptr;
  // The knot has to be available from the reusing importer too, or p-curves crossing the middle of
  // the turn could not be cut there.
  second->GetBreakingKnots(1, count, knots);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(knots[0], 2 * M_PI, 1e-12);
}

TEST_F(CylinderImporterTest, UnreadableCylinder_SendsRecupDataAndMakesNothing) {
  // Neither SetCylinder nor SetRange is called, so the importer finds no geometry to read. As
  // _made starts out null, the message count is what shows that the conversion was really tried.
  QOR_var<QORExchangeModelCylinder> cylinder = _model.Make<QORExchangeModelCylinder>();
  QOR_var<QORPartImportedCylinder> importer = Convert(cylinder.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kRecupData), 1);
}

TEST_F(CylinderImporterTest, WithheldNormalOrBox_LeaveTheCylinderWithoutItsMapOrBounds) {
  {
    // No normal: the halves are made in the modeler's own frame, with no class map and no knot,
    // so no p-curve can be laid on them.
    QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0, 2 * M_PI, 0, 3);
    cylinder->Withhold(QORExchangeModelWithholdNormal);
    QOR_var<QORPartImportedCylinder> importer = Convert(cylinder.Ptr());
    ASSERT_NE(_made, nullptr);
    EXPECT_EQ(GridU(*importer), 2);
    EXPECT_EQ(importer->CanUse2D(), 0);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int count = -1;
    double* knots = nullptr;
    importer->GetBreakingKnots(1, count, knots);
    EXPECT_EQ(count, 0);
    double point[2] = {M_PI, 1.0};
    importer->GetNewParams(1, point, point);
    EXPECT_NEAR(point[0], M_PI, 1e-12) << "no class map: the exchange u is not scaled by r";
  }
  {
    // No box: a full turn over the whole axial range of the model.
    QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0.5, 2, 0, 3);
    // The range 0.5 to 2 is set but no longer readable, so none of its bounds may show up in the
    // result.
    cylinder->Withhold(QORExchangeModelWithholdParamRange);
    QOR_var<QORPartImportedCylinder> importer = Convert(cylinder.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    ASSERT_EQ(nbU, 2) << "a full turn from 0, split in two";
    ASSERT_EQ(grid.Size(), 2);
    const double modelSize = _document->engine->Container()->GetModelSize();
    // The list counts from 1. The first half starts at u = 0 and the second ends at radius 2 times
    // 2 pi, which is 4 * pi.
    EXPECT_NEAR(grid[1]->GetLowParam().GetParamU(), 0.0, 1e-9);
    EXPECT_NEAR(grid[2]->GetHighParam().GetParamU(), 2.0 * 2 * M_PI, 1e-9);
    // The patch must reach at least the model size both ways along the axis. The factor only
    // leaves room for rounding.
    EXPECT_LE(grid[1]->GetLowParam().GetParamV(), -modelSize * (1 - 1e-12));
    EXPECT_GE(grid[1]->GetHighParam().GetParamV(), modelSize * (1 - 1e-12));
  }
}

TEST_F(CylinderImporterTest, ResultsCachedOnTheXGMElement_AreConvertedOnce) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0, 2 * M_PI, 0, 3);
  QORBaseUnknown_var input(cylinder.Ptr());
  // Made directly instead of through Convert(), because this test calls the XGM road itself and no
  // M2 object is wanted.
  QOR_var<QORPartImportedCylinder> importer =
      QOR_var<QORPartImportedCylinder>::Adopt(new QORPartImportedCylinder);
  QORListPtrQORSurface first;
  int nbU = 0;
  int nbV = 0;
  unsigned char closedU = 0;
  unsigned char closedV = 0;
  ASSERT_EQ(importer->GetResultingSurfaceFromXGM(input, _document->engine, first, nbU, nbV, closedU,
                                                 closedV),
            S_OK);
  EXPECT_EQ(Count(kForXGM), 1);
  EXPECT_EQ(Count(kFromXGM), 0);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(closedU, 1);
  ASSERT_EQ(first.Size(), 2);

  // A second importer of the same input finds the stored patches and converts nothing.
  QOR_var<QORPartImportedCylinder> again =
      QOR_var<QORPartImportedCylinder>::Adopt(new QORPartImportedCylinder);
  QORListPtrQORSurface second;
  nbU = 0;
  ASSERT_EQ(again->GetResultingSurfaceFromXGM(input, _document->engine, second, nbU, nbV, closedU,
                                              closedV),
            S_OK);
  // The counts run over the whole test: one lookup has now succeeded, and the number of
  // conversions is still the one made by the first importer.
  EXPECT_EQ(Count(kFromXGM), 1);
  EXPECT_EQ(Count(kForXGM), 1);
  ASSERT_EQ(second.Size(), 2);
  // Equal pointers show that the stored patches themselves are handed out, not equal copies.
  EXPECT_EQ(second[1], first[1]);
  EXPECT_EQ(second[2], first[2]);
  EXPECT_EQ(again->GetNbOfWorkingSurfaces(), 0);
  // The manager is a shared instance that keeps the converted elements, so it is deleted to stop
  // them reaching the next test.
  QORXGMElementsManager::DeleteInstance();
}

TEST_F(CylinderImporterTest, XGMCylinder_CarriesTheExchangeParameters) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(0, 2 * M_PI, 2, 5);
  QORBaseUnknown_var input(cylinder.Ptr());
  QOR_var<QORPartImportedCylinder> importer =
      QOR_var<QORPartImportedCylinder>::Adopt(new QORPartImportedCylinder);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMSurface*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  double uRange[2] = {};
  double vRange[2] = {};
  ASSERT_EQ(xgm->GetParamExtents(uRange, vRange), S_OK);
  // The XGM element keeps the axial range as the exchange model gives it, 2 to 5, without moving
  // it to start at 0.
  EXPECT_DOUBLE_EQ(vRange[0], 2.0);
  EXPECT_DOUBLE_EQ(vRange[1], 5.0);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  const HRESULT made = xgm->CreateSurface(_document->engine->Container(), surface, toModeler);
  // Deleted here, ahead of the skip and the assertion below, so that either way out of the test
  // leaves no manager behind.
  QORXGMElementsManager::DeleteInstance();
  if (made == E_NOTIMPL)
    GTEST_SKIP() << "the XGM cylinder makes no modeler surface yet";
  ASSERT_EQ(made, S_OK);
  // Each exchange parameter pair is evaluated twice, by the exchange cylinder and, after
  // toModeler, by the modeler surface. The v samples include both ends of the range.
  for (double u : {0.0, 1.0, 4.0})
    for (double v : {2.0, 3.5, 5.0}) {
      QORMathPoint expected;
      ASSERT_TRUE(cylinder->PointAt(u, v, expected));
      const QORMathPoint2D p = toModeler * QORMathPoint2D(u, v);
      EXPECT_LE(surface->EvalPoint(surface->CreateParam(p.GetX(), p.GetY())).DistanceTo(expected),
                0.001);
    }
}

} // namespace
