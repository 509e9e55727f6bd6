// The B-spline surface importer under process-wide state, each suite in its own process: a
// geometric checker installed (the cut drops to C1 for the rest of the process), and the
// setting that hands the input's box to the XGM surface (read once, on first use).
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelBSplineSurface.h"
#include "QORHRXCheckBehavior.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedBSplineSurface.h"
#include "QORPartSettings.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSurface.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace paxdrel_import_test;

namespace {

class BSplineSurfaceProcessTest : public ImportTest {
protected:
  BSplineSurfaceProcessTest() { _document->engine->NewDXM2Engine(); }
  ~BSplineSurfaceProcessTest() override { QORXGMElementsManager::DeleteInstance(); }

  QOR_var<QORPartImportedBSplineSurface> Convert(QORBaseUnknown* input) {
    QORIExchangeElement_var element = CreateImportedBSplineSurfaceInstance();
    QOR_var<QORPartImportedBSplineSurface> importer(
        dynamic_cast<QORPartImportedBSplineSurface*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var handle(input);
    _made = importer->CreateM2Y7(handle, _document->engine);
    return importer;
  }

  QORMMMObject* _made = nullptr;
};

// With the modeler checking the geometry of its cells, surfaces are cut at C1 only: S1c, C1 at
// its double knot, stays one patch, and so does every later surface of the process.
TEST_F(BSplineSurfaceProcessTest, GeometricChecker_CutsAtC1ForTheRestOfTheProcess) {
  if (std::getenv("QORDXSetSurfaceParamExtents"))
    GTEST_SKIP() << "runs in the process without the box setting";
  auto behavior = std::make_unique<QORHRXCheckBehavior>(QORHRXCheckGeometric);
  QORHRXCheckBehavior::Install(behavior.get());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first surface" : "later surface");
    if (round == 1)
      QORHRXCheckBehavior::Install(nullptr); // the forced settings stay
    QOR_var<QORExchangeModelBSplineSurface> input =
        MakeExchangeBSpline(_model, QORFreeFormReferences::S1(0.1));
    QOR_var<QORPartImportedBSplineSurface> importer = Convert(input.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    EXPECT_EQ(nbU, 1);
    EXPECT_EQ(nbV, 1);
    EXPECT_EQ(QORPartSettings::Loaded()._ImportedBSplineSurface.QORDXCnCutter, 1);
    EXPECT_EQ(QORPartSettings::Loaded()._ImportedBSplineSurface.isNearlyC2, 1);
    ExpectMappingInvariant(*importer, *input, 0, 0, 2, 1, 0.001, 9);
  }
  QORHRXCheckBehavior::Install(nullptr);
}

// With QORDXSetSurfaceParamExtents the XGM surface receives the input's box.
TEST_F(BSplineSurfaceProcessTest, ParamExtentsSetting_HandsTheBoxToTheXGMSurface) {
  if (!std::getenv("QORDXSetSurfaceParamExtents"))
    GTEST_SKIP() << "runs in the process with the box setting";
  QOR_var<QORExchangeModelBSplineSurface> surface =
      MakeExchangeBSpline(_model, QORFreeFormReferences::S2());
  QORBaseUnknown_var input(surface.Ptr());
  QORIExchangeElement_var element = CreateImportedBSplineSurfaceInstance();
  auto* importer = dynamic_cast<QORPartImportedBSplineSurface*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var xgm;
  ASSERT_EQ(importer->GetXGMElement(input, engine, xgm), S_OK);
  auto* xgmSurface = dynamic_cast<QORXGMSurface*>(xgm.Ptr());
  ASSERT_NE(xgmSurface, nullptr);
  double uRange[2] = {};
  double vRange[2] = {};
  ASSERT_EQ(xgmSurface->GetParamExtents(uRange, vRange), S_OK);
  EXPECT_DOUBLE_EQ(uRange[0], 0.0);
  EXPECT_DOUBLE_EQ(uRange[1], 2.0);
  EXPECT_DOUBLE_EQ(vRange[0], 0.0);
  EXPECT_DOUBLE_EQ(vRange[1], 1.0);
  int transmitted = 0;
  for (const std::string& text : _sink->Texts())
    transmitted += text.rfind("[7963]", 0) == 0 ? 1 : 0;
  EXPECT_EQ(transmitted, 1);
}

} // namespace
