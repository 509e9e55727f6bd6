// The surface-of-revolution importer under its settings, read once per process: the XGM road
// switched off (QORDXDontUseXGMOnRevol) and a generatrix meeting the axis at both ends halved
// (QORDXSplitHalfCircle).
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelCircle.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORMathConstants.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedSurfaceOfRevolution.h"

using namespace paxdrel_import_test;

namespace {

// Both tests start from the same pole-to-pole surface: one asks for its XGM element, the other
// converts it and checks the patches.
class RevolutionSettingsTest : public ImportTest {
protected:
  RevolutionSettingsTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
  }
  // The revolution about z of the arc of radius 3 centred on the axis from pole to pole.
  QOR_var<QORExchangeModelSurfaceOfRevolution> PoleToPole() {
    QOR_var<QORExchangeModelCircle> arc = _model.Make<QORExchangeModelCircle>();
    // With normal -y and first direction x, the second direction is +z, so angle t gives (3 cos t,
    // 0, 3 sin t). The range from -pi/2 to pi/2 then runs from (0, 0, -3) to (0, 0, 3), both on
    // the axis.
    EXPECT_TRUE(arc->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, -1, 0),
                               QORMathVector(1, 0, 0), 3.0));
    EXPECT_TRUE(arc->SetRange(-QORPI / 2, QORPI / 2));
    QOR_var<QORExchangeModelSurfaceOfRevolution> surface =
        _model.Make<QORExchangeModelSurfaceOfRevolution>();
    EXPECT_TRUE(surface->SetRevolution(arc.Ptr(), QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)));
    return surface;
  }
};

} // namespace

TEST_F(RevolutionSettingsTest, XGMRoadOff_AnswersNotImplementedAndLeavesTheOutput) {
  QOR_var<QORExchangeModelSurfaceOfRevolution> surface = PoleToPole();
  QOR_var<QORPartImportedSurfaceOfRevolution> importer =
      QOR_var<QORPartImportedSurfaceOfRevolution>::Adopt(new QORPartImportedSurfaceOfRevolution);
  QORBaseUnknown_var input(surface.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  EXPECT_EQ(importer->GetXGMElement(input, engine, element), E_NOTIMPL);
  // The refusal must leave the caller's output empty and send no message, so that it reads as a
  // road not taken and not as a failed import.
  EXPECT_EQ(element.Ptr(), nullptr);
  EXPECT_TRUE(Keys().empty()) << "no message";
}

TEST_F(RevolutionSettingsTest, HalfCircleOnTheAxis_IsConvertedAsItsTwoQuarterArcs) {
  QOR_var<QORExchangeModelSurfaceOfRevolution> surface = PoleToPole();
  QORIExchangeElement_var element = CreateImportedSurfaceOfRevolutionInstance();
  auto* importer = dynamic_cast<QORPartImportedSurfaceOfRevolution*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORBaseUnknown_var input(surface.Ptr());
  ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  // Two pieces of the generatrix times two halves of the turn make a grid of four patches.
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(nbV, 2);
  // The box stops 0.01 short of each pole, where the radius is still about 0.03. At a pole itself
  // all v give one point, so v could not be recovered from it.
  ExpectMappingInvariant(*importer, *surface, -QORPI / 2 + 0.01, 0, QORPI / 2 - 0.01, 2 * QORPI,
                         0.01);
}
