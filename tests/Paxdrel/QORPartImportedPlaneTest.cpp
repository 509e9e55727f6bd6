// The plane importer on exchange-model planes: its one patch, its limits and the map of the
// exchange (u, v) onto it, for planes inside and beyond the model, and opposed ones.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelPlane.h"
#include "QORMathDirection.h"
#include "QORMathPoint2D.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedPlane.h"
#include "QORPlane.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSurface.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

const char* const kRecupData = "QORPartImportedSurface.Error.RecupData";

// Each test describes a plane with Plane, converts it with Convert and reads the resulting surface
// back through Patch. The two tests that need another importer class or another entry point make
// the importer themselves and leave _made null.
class PlaneImporterTest : public ImportTest {
protected:
  // The engine is made in the constructor, so ImportTest must already have set _document by the
  // end of its own construction. Every conversion below passes this engine.
  PlaneImporterTest() { _document->engine->NewDXM2Engine(); }

  QOR_var<QORExchangeModelPlane> Plane(const QORMathPoint& origin, const QORMathVector& normal,
                                       const QORMathVector& reference) {
    QOR_var<QORExchangeModelPlane> plane = _model.Make<QORExchangeModelPlane>();
    // EXPECT rather than ASSERT: the fatal form returns without a value, which a function
    // returning a handle cannot do. The plane is therefore returned even when SetPlane refuses the
    // data.
    EXPECT_TRUE(plane->SetPlane(origin, normal, reference));
    return plane;
  }

  // The importer of the factory table's plane row, converted through the M2 road's call.
  QOR_var<QORPartImportedPlane> Convert(QORExchangeModelPlane* plane, bool opposed = false) {
    QORIExchangeElement_var element = CreateImportedPlaneInstance();
    // The cast yields null if the factory makes any other class, which the next line reports.
    QOR_var<QORPartImportedPlane> importer(dynamic_cast<QORPartImportedPlane*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    // EXPECT_NE only records the failure and goes on, so this return keeps the calls below from
    // dereferencing null.
    if (!importer)
      return importer;
    // The orientation has to be set before CreateM2Y7, since the geometry is built during that
    // call.
    if (opposed)
      importer->SetOpposedToGeometry();
    QORBaseUnknown_var input(plane);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  // Returns the single patch as a plane, or null when the grid does not hold exactly one surface
  // or that surface is no QORPlane. The list counts from 1. Both counts start at 0, so a call that
  // leaves them unset fails the checks.
  QORPlane* Patch(QORPartImportedSurface& importer) {
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    EXPECT_EQ(importer.GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, 1);
    EXPECT_EQ(nbV, 1);
    return grid.Size() == 1 ? dynamic_cast<QORPlane*>(grid[1]) : nullptr;
  }

  // What the last Convert made, null when the importer refused the input. It is a plain pointer
  // that the fixture does not release.
  QORMMMObject* _made = nullptr;
};

// Compares the patch's own limits, low corner first. These are modeler parameters and can differ
// from the exchange box, as the moved and the opposed planes show.
void ExpectLimits(QORSurface* surface, double u0, double v0, double u1, double v1) {
  const double r = 1e-9;
  EXPECT_NEAR(surface->GetLowParam().GetParamU(), u0, r);
  EXPECT_NEAR(surface->GetLowParam().GetParamV(), v0, r);
  EXPECT_NEAR(surface->GetHighParam().GetParamU(), u1, r);
  EXPECT_NEAR(surface->GetHighParam().GetParamV(), v1, r);
}

TEST_F(PlaneImporterTest, BoundedPlane_IsOnePatchOverTheExchangeBox) {
  QOR_var<QORExchangeModelPlane> plane =
      Plane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  ASSERT_TRUE(plane->SetRange(0, 0, 4, 5));
  // A translator's info text is a new copy per call: the trace frees it (the leak check sees it).
  plane->SetInfo("D7 108");
  QOR_var<QORPartImportedPlane> importer = Convert(plane.Ptr());
  ASSERT_NE(_made, nullptr);
  QORPlane* patch = Patch(*importer);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(importer->CanUse2D(), 1);
  ExpectLimits(patch, 0, 0, 4, 5);
  // The box passed here is the exchange one, not the patch limits; the two coincide in this test
  // only because the origin and the axes are kept.
  ExpectMappingInvariant(*importer, *plane, 0, 0, 4, 5, 0.001);
}

TEST_F(PlaneImporterTest, OriginBeyondTheModel_MovesToTheFootOfThePerpendicular) {
  QOR_var<QORExchangeModelPlane> plane =
      Plane(QORMathPoint(2e5, 0, 5), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  // With the origin at x = 2e5 and u running along +x, u = -2e5 lands on x = 0 and u = -2e5 + 1 on
  // x = 1. The used area is thus near the model's origin although the plane's own origin is far
  // out.
  ASSERT_TRUE(plane->SetRange(-2e5, 0, -2e5 + 1, 1));
  QOR_var<QORPartImportedPlane> importer = Convert(plane.Ptr());
  QORPlane* patch = Patch(*importer);
  ASSERT_NE(patch, nullptr);
  QORMathPoint origin;
  QORMathDirection normal;
  patch->GetOriginAndNormal(origin, normal);
  // The foot of the perpendicular from (0, 0, 0) to the plane z = 5 is (0, 0, 5).
  EXPECT_LE(origin.DistanceTo(QORMathPoint(0, 0, 5)), 1e-9);
  // Moving the origin by -2e5 along x adds 2e5 to each u, so [-2e5, -2e5 + 1] becomes [0, 1]; v is
  // unchanged.
  ExpectLimits(patch, 0, 0, 1, 1);
  // The exchange points lie at x in [0, 1], z = 5, and the p-curves follow them there.
  ExpectMappingInvariant(*importer, *plane, -2e5, 0, -2e5 + 1, 1, 0.001);
}

TEST_F(PlaneImporterTest, OriginJustAboveTheModelSizeInDoublePrecision_StaysWhereItIs) {
  // 100000.001 rounds to 100000.0 in single precision: not above the model size.
  QOR_var<QORExchangeModelPlane> plane =
      Plane(QORMathPoint(100000.001, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  ASSERT_TRUE(plane->SetRange(0, 0, 1, 1));
  QOR_var<QORPartImportedPlane> importer = Convert(plane.Ptr());
  QORPlane* patch = Patch(*importer);
  ASSERT_NE(patch, nullptr);
  QORMathPoint origin;
  QORMathDirection normal;
  patch->GetOriginAndNormal(origin, normal);
  // Single-precision values near 100000 are 1/128 apart, so the extra 0.001 is lost in the
  // comparison with the model size but must survive in the origin. A moved origin would have x = 0
  // here.
  EXPECT_DOUBLE_EQ(origin.GetX(), 100000.001);
}

TEST_F(PlaneImporterTest, OpposedPlane_TurnsItsNormalOverAndKeepsTheExchangePoints) {
  QOR_var<QORExchangeModelPlane> plane =
      Plane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  ASSERT_TRUE(plane->SetRange(0, 0, 2, 3));
  QOR_var<QORPartImportedPlane> importer = Convert(plane.Ptr(), true);
  QORPlane* patch = Patch(*importer);
  ASSERT_NE(patch, nullptr);
  QORMathPoint origin;
  QORMathDirection normal;
  patch->GetOriginAndNormal(origin, normal);
  EXPECT_NEAR(normal.GetZ(), -1.0, 1e-12);
  // Turning the normal over keeps u and negates v, so v in [0, 3] becomes [-3, 0] and the former
  // upper end is now the low limit.
  ExpectLimits(patch, 0, -3, 2, 0);
  ExpectMappingInvariant(*importer, *plane, 0, 0, 2, 3, 0.001);
}

TEST_F(PlaneImporterTest, UnreadablePlane_SendsRecupDataAndMakesNothing) {
  // Made without the Plane helper, so SetPlane is never called and there is no geometry to read.
  QOR_var<QORExchangeModelPlane> plane = _model.Make<QORExchangeModelPlane>();
  QOR_var<QORPartImportedPlane> importer = Convert(plane.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kRecupData), 1);
  EXPECT_EQ(importer->GetNbOfWorkingSurfaces(), 0);
}

// Reads the plane importer's validation-properties switch, which the M2 road consults.
class ProbedPlane : public QORPartImportedPlane {
public:
  unsigned char ReportsProperties() const { return _ReportProperties; }
};

// Each block withholds one piece of data and checks that CanUse2D and the properties switch react
// independently: no box clears only the switch, no tangents clears only the 2D use.
TEST_F(PlaneImporterTest, WithheldBoxOrTangents_UnboundedOrOnTheLibrarysDirections) {
  const double modelSize = _document->engine->Container()->GetModelSize();
  {
    // No box: the plane spans the whole model, and its area would mean nothing.
    QOR_var<QORExchangeModelPlane> plane =
        Plane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
    ASSERT_TRUE(plane->SetRange(0, 0, 4, 5));
    // The range is set first and then withheld; if the importer still used it, the limits would be
    // (0, 0) to (4, 5) instead of the model size.
    plane->Withhold(QORExchangeModelWithholdParamRange);
    // Built directly because the factory used by Convert makes the plain importer, which does not
    // expose the switch.
    QOR_var<ProbedPlane> importer = QOR_var<ProbedPlane>::Adopt(new ProbedPlane);
    QORBaseUnknown_var input(plane.Ptr());
    ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
    QORPlane* patch = Patch(*importer);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(importer->ReportsProperties(), 0);
    EXPECT_EQ(importer->CanUse2D(), 1);
    for (double bound : {patch->GetLowParam().GetParamU(), patch->GetLowParam().GetParamV()})
      EXPECT_NEAR(bound, -modelSize, modelSize * 1e-9);
    for (double bound : {patch->GetHighParam().GetParamU(), patch->GetHighParam().GetParamV()})
      EXPECT_NEAR(bound, modelSize, modelSize * 1e-9);
  }
  {
    // No tangents: the modeler picks the plane's directions, so no p-curve can be laid on it.
    QOR_var<QORExchangeModelPlane> plane =
        Plane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
    ASSERT_TRUE(plane->SetRange(0, 0, 4, 5));
    plane->Withhold(QORExchangeModelWithholdTangents);
    QOR_var<ProbedPlane> importer = QOR_var<ProbedPlane>::Adopt(new ProbedPlane);
    QORBaseUnknown_var input(plane.Ptr());
    ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
    QORPlane* patch = Patch(*importer);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(importer->CanUse2D(), 0);
    EXPECT_EQ(importer->ReportsProperties(), 1);
    QORMathPoint origin;
    QORMathDirection normal;
    patch->GetOriginAndNormal(origin, normal);
    // Origin and normal do not depend on the tangents, so they are still checked; the limits are
    // not, because the directions they refer to are the modeler's choice.
    EXPECT_NEAR(normal.GetZ(), 1.0, 1e-12);
    EXPECT_LE(origin.DistanceTo(QORMathPoint(1, 2, 3)), 1e-9);
  }
}

TEST_F(PlaneImporterTest, XGMElement_IsFilledOnceAndCarriesTheExchangeParameters) {
  QOR_var<QORExchangeModelPlane> plane =
      Plane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  // No CreateM2Y7 here: GetXGMElement is called on a fresh importer, so it has to read the plane
  // itself.
  QOR_var<QORPartImportedPlane> importer =
      QOR_var<QORPartImportedPlane>::Adopt(new QORPartImportedPlane);
  QORBaseUnknown_var input(plane.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var first;
  ASSERT_EQ(importer->GetXGMElement(input, engine, first), S_OK);
  QORXGMElement_var second;
  EXPECT_EQ(importer->GetXGMElement(input, engine, second), S_OK);
  // The second request must hand back the same object, not an equal one.
  EXPECT_EQ(first.Ptr(), second.Ptr());
  auto* xgm = dynamic_cast<QORXGMSurface*>(first.Ptr());
  ASSERT_NE(xgm, nullptr);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  ASSERT_EQ(xgm->CreateSurface(_document->engine->Container(), surface, toModeler), S_OK);
  // The nine samples include negative parameters, so a map that is right only in the positive
  // quarter would fail.
  for (double u : {-1.0, 0.5, 3.0})
    for (double v : {-2.0, 0.0, 4.0}) {
      QORMathPoint expected;
      ASSERT_TRUE(plane->PointAt(u, v, expected));
      // The exchange (u, v) must pass through toModeler before the surface is evaluated, because
      // the modeler's plane may have other axes or another origin.
      const QORMathPoint2D p = toModeler * QORMathPoint2D(u, v);
      EXPECT_LE(surface->EvalPoint(surface->CreateParam(p.GetX(), p.GetY())).DistanceTo(expected),
                0.001);
    }
  // CreateSurface put the surface in the document's container, so the test removes it once the
  // sampling is done.
  _document->engine->Container()->Remove(surface);
  QORXGMElementsManager::DeleteInstance();
}

} // namespace
