// Free exchange surfaces through the VRAX output document: each becomes a skin body over the
// grid of patches its importer makes, which the M2 engine rebuilds into one valid face, written
// to the ".VRAX" file and read back.
#include "QORBody.h"
#include "QORDomain.h"
#include "QORDynMassProperties3D.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelPlane.h"
#include "QORFace.h"
#include "QORHRXChecker.h"
#include "QORIExchangeInputDocument.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurfaceImportTestSupport.h"
#include "QORTopData.h"
#include "QORVRAXTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class QORVRAXFreeSurfacesTest : public QORVRAXTest {};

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

// A free cylinder of radius 2 and height 3 and a free 2 x 3 plane become two valid skin bodies of
// areas 12 pi and 6. The plane is one face; the cylinder's face closes on itself, so the engine's
// split-surface mode (on unless the import options turn it off) hands it over as two faces.
TEST_F(QORVRAXFreeSurfacesTest, FreeCylinderAndPlane_BecomeValidSkinsOfTheirAreas) {
  const std::string base = _folder.File("surfaces");
  {
    QORExchangeModel model;
    auto cylinder = model.Make<QORExchangeModelCylinder>();
    ASSERT_TRUE(cylinder->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                      QORMathVector(1, 0, 0), 2.0));
    ASSERT_TRUE(cylinder->SetRange(0, 0, 2 * M_PI, 3));
    auto plane = model.Make<QORExchangeModelPlane>();
    ASSERT_TRUE(
        plane->SetPlane(QORMathPoint(10, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0)));
    ASSERT_TRUE(plane->SetRange(0, 0, 2, 3));
    auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
    input->SetFileName((base + ".igs").c_str());
    ASSERT_TRUE(input->AddGeometricalElement(cylinder.Ptr()));
    ASSERT_TRUE(input->AddGeometricalElement(plane.Ptr()));

    QORVRAXHandle output = QORMakeVRAXDocument();
    ASSERT_NE(output.Impl(), nullptr);
    QORIExchangeInputDocument_var document(input.Ptr());
    ASSERT_TRUE(document);
    EXPECT_EQ(output->Import(document.Ptr()), S_OK);
    EXPECT_EQ(_sink.Sink().CountKey("QORPartImportedElement.Error.Create"), 0);
    EXPECT_EQ(output->Close(), S_OK);
  }
  const std::string file = base + ".VRAX";
  ASSERT_TRUE(std::filesystem::exists(file));

  QORVRAXHandle reader = QORMakeVRAXDocument();
  ASSERT_EQ(QORIExchangeInputDocument_var(reader.Impl())->LoadInputFile(file.c_str()), S_OK);
  QORGeoFactory_var container = reader->GetGeometricContainer();
  ASSERT_TRUE(container);
  std::vector<std::pair<double, int>> skins; // area, faces
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (auto* body = dynamic_cast<QORBody*>(root)) {
      QORListPtrQORCell faces;
      const int count = body->GetCells(2, faces);
      EXPECT_EQ(QORHRXChecker::Check(body), 0) << "a valid body";
      skins.push_back({AreaOf(body), count});
    }
  ASSERT_EQ(skins.size(), 2u);
  std::sort(skins.begin(), skins.end(), std::greater<std::pair<double, int>>());
  EXPECT_NEAR(skins[0].first, 12 * M_PI, 12 * M_PI * 1e-6);
  EXPECT_EQ(skins[0].second, 2);
  EXPECT_NEAR(skins[1].first, 6.0, 6.0 * 1e-6);
  EXPECT_EQ(skins[1].second, 1);
}

// Free B-spline surfaces: the planar patch S3 (2 x 3) and the rational half cylinder S4 (radius
// 2, height 3, cut at its C0 knot into two patches) become valid skins of areas 6 and 6 pi.
TEST_F(QORVRAXFreeSurfacesTest, FreeBSplineSurfaces_BecomeValidSkinsOfTheirAreas) {
  const std::string base = _folder.File("bsplines");
  {
    QORExchangeModel model;
    auto planar = paxdrel_import_test::MakeExchangeBSpline(model, QORFreeFormReferences::S3());
    auto halfCylinder =
        paxdrel_import_test::MakeExchangeBSpline(model, QORFreeFormReferences::S4());
    auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
    input->SetFileName((base + ".igs").c_str());
    ASSERT_TRUE(input->AddGeometricalElement(planar.Ptr()));
    ASSERT_TRUE(input->AddGeometricalElement(halfCylinder.Ptr()));

    QORVRAXHandle output = QORMakeVRAXDocument();
    ASSERT_NE(output.Impl(), nullptr);
    QORIExchangeInputDocument_var document(input.Ptr());
    ASSERT_TRUE(document);
    EXPECT_EQ(output->Import(document.Ptr()), S_OK);
    EXPECT_EQ(_sink.Sink().CountKey("QORPartImportedElement.Error.Create"), 0);
    EXPECT_EQ(output->Close(), S_OK);
  }
  const std::string file = base + ".VRAX";
  ASSERT_TRUE(std::filesystem::exists(file));

  QORVRAXHandle reader = QORMakeVRAXDocument();
  ASSERT_EQ(QORIExchangeInputDocument_var(reader.Impl())->LoadInputFile(file.c_str()), S_OK);
  QORGeoFactory_var container = reader->GetGeometricContainer();
  ASSERT_TRUE(container);
  std::vector<double> areas;
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (auto* body = dynamic_cast<QORBody*>(root)) {
      QORListPtrQORCell faces;
      EXPECT_GE(body->GetCells(2, faces), 1);
      EXPECT_EQ(QORHRXChecker::Check(body), 0) << "a valid body";
      areas.push_back(AreaOf(body));
    }
  ASSERT_EQ(areas.size(), 2u);
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], 6.0, 6.0 * 1e-6);
  EXPECT_NEAR(areas[1], 6 * M_PI, 6 * M_PI * 1e-6);
}

} // namespace
