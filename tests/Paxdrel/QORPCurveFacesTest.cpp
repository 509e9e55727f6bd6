// Faces through the test face driver: the support's importer converts the surface, the p-curve
// importers lay the edge uses' p-curves on its patches (or the curve importers give the 3D
// curves), and the M2 engine rebuilds one valid face of the exchange face's own area.
#include "QORBody.h"
#include "QORDynMassProperties3D.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelSurface.h"
#include "QORFreeFormReferences.h"
#include "QORHRXChecker.h"
#include "QORMathConstants.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurfaceImportTestSupport.h"
#include "QORTestFaceDriver.h"
#include "QORTopData.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using paxdrel_import_test::ImportTest;
using paxdrel_import_test::QORTestFaceDriver;

double AreaOf(QORBody* body) {
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(data.Ptr(), body);
  if (!properties)
    return -1.0;
  const double area = properties->GetArea();
  properties->Remove();
  return area;
}

class QORPCurveFacesTest : public ImportTest {
protected:
  QORPCurveFacesTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
  }
  void TearDown() override {
    QORXGMElementsManager::DeleteInstance();
    ImportTest::TearDown();
  }

  // Drives face and checks one valid face with nothing unsuccessful, of the face's own area.
  void ExpectValidFaceOfItsArea(QORExchangeModelFace* face, double expectedArea,
                                QORTestFaceDriver& driver) {
    double exchangeArea = -1.0;
    ASSERT_EQ(face->GetGeometricProperties(exchangeArea), S_OK);
    EXPECT_NEAR(exchangeArea, expectedArea, 1e-6 * expectedArea);
    int unsuccessful = -1;
    QORBody_var body = driver.Run(QORIExchangeFace_var(face), unsuccessful);
    ASSERT_TRUE(body) << "unsuccessful " << unsuccessful << ", p-curve uses " << driver.PCurveUses()
                      << ", fall-backs " << driver.FallBacks() << ", pieces "
                      << driver.PCurvePieces()
                      << (driver.Errors().empty() ? "" : ", first error " + driver.Errors()[0]);
    EXPECT_EQ(unsuccessful, 0);
    EXPECT_EQ(QORHRXChecker::Check(body.Ptr()), 0) << "a valid body";
    EXPECT_NEAR(AreaOf(body.Ptr()), exchangeArea, 1e-6 * exchangeArea);
  }
};

// The full turn is two patches: each rim p-line becomes two p-lines, the seam's two uses one each.
TEST_F(QORPCurveFacesTest, FullCylinderFace_IsOneValidFaceOfArea12Pi) {
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeCylinderFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 2.0, 3.0);
  QORTestFaceDriver driver(_document->engine);
  ExpectValidFaceOfItsArea(face.Ptr(), 12 * M_PI, driver);
  EXPECT_EQ(driver.PCurveUses(), 4);
  EXPECT_EQ(driver.FallBacks(), 0);
  EXPECT_EQ(driver.PCurvePieces(), 6);
}

TEST_F(QORPCurveFacesTest, QuarterCylinderFace_IsOneValidFaceOfArea3Pi) {
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeCylinderFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 2.0, 3.0, 0.0,
      M_PI / 2);
  QORTestFaceDriver driver(_document->engine);
  ExpectValidFaceOfItsArea(face.Ptr(), 3 * M_PI, driver);
  EXPECT_EQ(driver.PCurveUses(), 4);
  EXPECT_EQ(driver.PCurvePieces(), 4);
}

// The disc's edge use carries the circle as a rational B-spline p-curve: laid on the plane's patch
// and halved (a one-edge loop), it bounds a face of area 4 pi.
TEST_F(QORPCurveFacesTest, DiscOnAPlane_IsOneValidFaceOfArea4Pi) {
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeDiscFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 2.0);
  QORTestFaceDriver driver(_document->engine);
  ExpectValidFaceOfItsArea(face.Ptr(), 4 * M_PI, driver);
  EXPECT_EQ(driver.PCurveUses(), 1);
  EXPECT_EQ(driver.FallBacks(), 0);
  EXPECT_EQ(driver.PCurvePieces(), 4) << "cut at its three double knots";
}

// On S1c, C1 only at u = 1 and so a grid of two patches, the two u-running p-lines of the
// iso-rectangle each become two p-lines; the face keeps the exchange face's area.
TEST_F(QORPCurveFacesTest, IsoRectangleOnS1c_IsOneValidFaceOfItsArea) {
  QOR_var<QORExchangeModelBSplineSurface> surface =
      paxdrel_import_test::MakeExchangeBSpline(_model, QORFreeFormReferences::S1(0.1));
  ASSERT_TRUE(surface);
  QOR_var<QORExchangeModelFace> face =
      QORExchangeModelBuilder::MakeIsoRectangleFace(_model, surface.Ptr(), 0.5, 1.5, 0.25, 0.75);
  ASSERT_TRUE(face);
  double area = -1.0;
  ASSERT_EQ(face->GetGeometricProperties(area), S_OK);
  QORTestFaceDriver driver(_document->engine);
  ExpectValidFaceOfItsArea(face.Ptr(), area, driver);
  EXPECT_EQ(driver.PCurveUses(), 4);
  EXPECT_EQ(driver.FallBacks(), 0);
  EXPECT_EQ(driver.PCurvePieces(), 6);
}

// Without the plane's tangents the p-curves cannot be mapped: the circle edge takes the 3D road.
TEST_F(QORPCurveFacesTest, DiscWithoutPlaneTangents_TakesThe3DRoad) {
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeDiscFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 2.0);
  auto* surface = dynamic_cast<QORExchangeModelSurface*>(face->Surface());
  ASSERT_NE(surface, nullptr);
  surface->Withhold(QORExchangeModelWithholdTangents);
  QORTestFaceDriver driver(_document->engine);
  ExpectValidFaceOfItsArea(face.Ptr(), 4 * M_PI, driver);
  EXPECT_EQ(driver.PCurveUses(), 0);
  EXPECT_EQ(driver.CurveUses(), 1);
}

} // namespace
