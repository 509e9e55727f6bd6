// Settings of the swept-surface importers read once per process: a sphere looked for among the
// revolution patches (QORDXUse2DOnSurf120_Sphere) and the tabulated cylinder's XGM road switched
// off (QORDXDontUseXGMOnTabul).
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelCircle.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORMathConstants.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedSurfaceOfRevolution.h"
#include "QORPartImportedTabulatedCylinder.h"

using namespace paxdrel_import_test;

namespace {

// Converts a revolution surface and asks a tabulated cylinder for its XGM element, under settings
// that must already be in the process environment when the first conversion reads them. The
// fixture prepares the engine and lets the document answer from the factory table before either
// test runs. The first test takes the CreateM2Y7 road and inspects the resulting grid; the second
// calls GetXGMElement directly.
class SweptSettingsTest : public ImportTest {
protected:
  SweptSettingsTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
  }
};

} // namespace

TEST_F(SweptSettingsTest, ArcCentredOnTheAxis_IsRecognisedAsASphere) {
  QOR_var<QORExchangeModelCircle> arc = _model.Make<QORExchangeModelCircle>();
  // The arc runs through (3 cos t, 0, 1 + 3 sin t). Its centre (0, 0, 1) lies on the z axis, so
  // turning it gives a piece of a sphere of radius 3. With t in [-1, 1] it stays at least 3 cos 1,
  // about 1.62, away from the axis.
  ASSERT_TRUE(
      arc->SetCircle(QORMathPoint(0, 0, 1), QORMathVector(0, -1, 0), QORMathVector(1, 0, 0), 3.0));
  ASSERT_TRUE(arc->SetRange(-1.0, 1.0));
  QOR_var<QORExchangeModelSurfaceOfRevolution> surface =
      _model.Make<QORExchangeModelSurfaceOfRevolution>();
  ASSERT_TRUE(
      surface->SetRevolution(arc.Ptr(), QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), 0.0, 2.0));
  QORIExchangeElement_var element = CreateImportedSurfaceOfRevolutionInstance();
  auto* importer = dynamic_cast<QORPartImportedSurfaceOfRevolution*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORBaseUnknown_var input(surface.Ptr());
  ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
  EXPECT_EQ(Count("QORPartImportedSurfaceOfRevolution.Info.CylindreIdentif"), 1);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_EQ(grid.Size(), 1);
  // The message alone does not tell which surface was made, so the class of the single patch is
  // checked.
  EXPECT_STREQ(grid[1]->IsA(), "QORSphereHRX");
  ExpectMappingInvariant(*importer, *surface, -1.0, 0.0, 1.0, 2.0, 0.01);
}

TEST_F(SweptSettingsTest, TabulatedXGMRoadOff_AnswersNotImplemented) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(line->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
  QOR_var<QORExchangeModelTabulatedCylinder> surface =
      _model.Make<QORExchangeModelTabulatedCylinder>();
  ASSERT_TRUE(surface->SetTabulatedCylinder(line.Ptr(), QORMathVector(0, 0, 1), 0, 1));
  QOR_var<QORPartImportedTabulatedCylinder> importer =
      QOR_var<QORPartImportedTabulatedCylinder>::Adopt(new QORPartImportedTabulatedCylinder);
  QORBaseUnknown_var input(surface.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  // The refusal comes as a result code with the handle left null, so a caller can tell it from a
  // success without looking at messages.
  EXPECT_EQ(importer->GetXGMElement(input, engine, element), E_NOTIMPL);
  EXPECT_EQ(element.Ptr(), nullptr);
}
