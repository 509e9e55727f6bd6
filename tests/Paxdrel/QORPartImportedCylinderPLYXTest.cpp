// The cylinder importer with QORDXPLYX set (read once at load, so in its own process): the
// exchange box is ignored and the cylinder spans a full turn over the whole axial range.
#include "QORPartImportedElementTestSupport.h"

#include "QORExchangeModelCylinder.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCylinder.h"
#include "QORPartSettings.h"

#include <cmath>

using namespace paxdrel_import_test;

namespace {

class CylinderPLYXTest : public ImportTest {
protected:
  CylinderPLYXTest() { _document->engine->NewDXM2Engine(); }
};

TEST_F(CylinderPLYXTest, BoxIgnored_FullTurnOverTheWholeAxis) {
  ASSERT_NE(QORPartSettings::Loaded()._ImportedCylinder.QORDXPLYX, 0);
  QOR_var<QORExchangeModelCylinder> cylinder = _model.Make<QORExchangeModelCylinder>();
  ASSERT_TRUE(cylinder->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                    QORMathVector(1, 0, 0), 2.0));
  ASSERT_TRUE(cylinder->SetRange(0.5, 0, 2, 3));
  QORIExchangeElement_var element = CreateImportedCylinderInstance();
  auto* importer = dynamic_cast<QORPartImportedCylinder*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORBaseUnknown_var input(cylinder.Ptr());
  ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbU, 2) << "a full turn from 0, split in two";
  ASSERT_EQ(grid.Size(), 2);
  const double modelSize = _document->engine->Container()->GetModelSize();
  EXPECT_NEAR(grid[1]->GetLowParam().GetParamU(), 0.0, 1e-9);
  EXPECT_NEAR(grid[2]->GetHighParam().GetParamU(), 2.0 * 2 * M_PI, 1e-9);
  EXPECT_LE(grid[1]->GetLowParam().GetParamV(), -modelSize * (1 - 1e-12));
  EXPECT_GE(grid[1]->GetHighParam().GetParamV(), modelSize * (1 - 1e-12));
}

} // namespace
