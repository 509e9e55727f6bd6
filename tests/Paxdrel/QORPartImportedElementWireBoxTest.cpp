// The validation box of a wire made on the container road, measured through the platform's
// faceted-services component "TessServices", which the object modeler loads by its name.
#include "QORPartImportedElementTestSupport.h"

#include "QORCircle.h"
#include "QORComponent.h"
#include "QORDXGvp.h"
#include "QORExchangeModelCircle.h"
#include "QORIExchangeFacetedServices.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"

#include <cstdlib>

using namespace paxdrel_import_test;

namespace {

// An importer of the container road making one arc of radius 10 about the origin in the plane
// z = 2, from angle 0 to start + sweep.
class QORArcImporter : public QORPartImportedElement {
public:
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var&,
                                                QORPartInterface* engine) override {
    QORGeoFactory_var container = engine->GetGeometricContainer();
    const QORMathPlane plane(QORMathPoint(0, 0, 2), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
    auto* list = new QORListValQORBaseUnknown_var;
    list->Append(QORBaseUnknown_var(container->CreateCircle(10.0, plane, start, start + sweep)));
    return list;
  }
  double start = 0.0;
  double sweep = QORPI;
};

class QORWireBoxTest : public ImportTest {
protected:
  QORWireBoxTest() { QORDXGvp::ResetLastGeometricProperties(); }
};

} // namespace

// The platform's component is found by name, without any test component recorded.
TEST_F(QORWireBoxTest, TessServices_IsInstantiatedByName) {
  QORIExchangeFacetedServices* services = nullptr;
  ASSERT_EQ(QORInstantiateComponent("TessServices", QORIExchangeFacetedServices::ClassId(),
                                    reinterpret_cast<void**>(&services)),
            S_OK);
  ASSERT_NE(services, nullptr);
  int count = -1;
  double* points = nullptr;
  EXPECT_EQ(services->GetPoints(count, points), E_FAIL) << "nothing tessellated yet";
  EXPECT_EQ(count, -1);
  double low[3], high[3];
  EXPECT_EQ(services->GetBoundingBox(low, high), E_FAIL);
  EXPECT_EQ(services->TessellateCurve(nullptr, QORCrvLimits(0, 1), 0.1), E_INVALIDARG);
  EXPECT_EQ(services->TessellateBody(nullptr, 0.1), E_INVALIDARG);
  services->Release();
  void* none = nullptr;
  EXPECT_EQ(
      QORInstantiateComponent("../TessServices", QORIExchangeFacetedServices::ClassId(), &none),
      E_FAIL)
      << "a name is never a path";
}

// A wire of an arc of radius 10 gets the arc's own box (within the sag 0.1 of the measure), not
// the box of its end points or zeros as without faceted services.
TEST_F(QORWireBoxTest, ArcOfRadiusTen_GetsTheArcsBox) {
  struct Case {
    const char* name;
    double start, sweep;
    double box[6];
  };
  const Case cases[] = {
      {"half turn", 0.0, QORPI, {-10, 0, 2, 10, 10, 2}},
      {"quarter turn about 45 degrees",
       QORPI / 4,
       QORPIBY2,
       {-7.0710678, 7.0710678, 2, 7.0710678, 10, 2}},
  };
  ScopedOptions options;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORDXGvp::ResetLastGeometricProperties();
    QORArcImporter* importer = nullptr;
    QORIExchangeElement_var element = ElementHandle(importer);
    importer->start = c.start;
    importer->sweep = c.sweep;
    auto circle = _model.Make<QORExchangeModelCircle>();
    ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 2), QORMathVector(0, 0, 1),
                                  QORMathVector(1, 0, 0), 10.0));
    circle->SetComputeValidationProperties(true);
    QORBaseUnknown_var input(circle.Ptr());
    element->Create(input, _document->handle);
    ASSERT_EQ(_document->engine->calls.size(), 1u) << "the wire became a datum feature";
    _document->engine->calls.clear();

    double low[3], high[3];
    ASSERT_EQ(QORDXGvp::GetLastBox(low, high), S_OK);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(low[k], c.box[k], 0.1) << "low " << k;
      EXPECT_LE(low[k], c.box[k] + 0.1) << "low " << k;
      EXPECT_GE(low[k], c.box[k] - 1e-6) << "low " << k << " inside the arc's box";
      EXPECT_NEAR(high[k], c.box[k + 3], 0.1) << "high " << k;
      EXPECT_LE(high[k], c.box[k + 3] + 1e-6) << "high " << k << " inside the arc's box";
    }
    double volume = 0, area = 0, length = 0, centroid[3];
    ASSERT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid), S_OK);
    EXPECT_NEAR(length, 10.0 * c.sweep, 1e-6);
  }
}
