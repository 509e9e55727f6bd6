// The cone importer with QORDXPLYX set (read once at load, so in its own process): the box's
// heights are taken as rule lengths without exchange limits, a low end at 0 going to the apex's
// side, while the box's angles still bound the patches.
#include "QORPartImportedElementTestSupport.h"

#include "QORCone.h"
#include "QORExchangeModelCone.h"
#include "QORMathConstants.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCone.h"
#include "QORPartSettings.h"

using namespace paxdrel_import_test;

namespace {

class ConePLYXTest : public ImportTest {
protected:
  ConePLYXTest() { _document->engine->NewDXM2Engine(); }
};

TEST_F(ConePLYXTest, BoxStartingAtZero_RunsFromTheApexOverTheBoxAngles) {
  ASSERT_NE(QORPartSettings::Loaded()._ImportedCone.QORDXPLYX, 0);
  QOR_var<QORExchangeModelCone> cone = _model.Make<QORExchangeModelCone>();
  ASSERT_TRUE(cone->SetCone(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                            QORMathVector(1, 0, 0), 2.0, QORPI / 6));
  ASSERT_TRUE(cone->SetRange(0.5, 0, 2.5, 3));
  QORIExchangeElement_var element = CreateImportedConeInstance();
  auto* importer = dynamic_cast<QORPartImportedCone*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORBaseUnknown_var input(cone.Ptr());
  ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  // Without exchange limits and without points, both nappes, each in two halves.
  ASSERT_EQ(nbU, 2);
  ASSERT_EQ(nbV, 2);
  auto* first = dynamic_cast<QORCone*>(grid[1]);
  auto* last = dynamic_cast<QORCone*>(grid[3]);
  ASSERT_TRUE(first && last);
  EXPECT_NEAR(first->GetStartAngle(), 0.5, 1e-9) << "the box's angles are used";
  EXPECT_NEAR(last->GetEndAngle(), 2.5, 1e-9);
  double low = 0.0;
  double high = 0.0;
  first->GetRuleLengths(low, high);
  EXPECT_NEAR(low, -4.0, 1e-9) << "from the apex";
  EXPECT_NEAR(high, 3.0, 1e-9) << "the box's height taken as a rule length";
}

} // namespace
