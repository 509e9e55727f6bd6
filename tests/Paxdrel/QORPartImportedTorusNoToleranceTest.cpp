// The torus importer with QORDXNoToleranceForDegeneratedTorusTest set (read once, on the first
// conversion, so in its own process): no tolerance, a tube wider than the major radius by 1e-9
// makes a self-intersecting torus.
#include "QORPartImportedElementTestSupport.h"

#include "QORExchangeModelTorus.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedTorus.h"
#include "QORTorus.h"

#include <string>

using namespace paxdrel_import_test;

namespace {

class TorusNoToleranceTest : public ImportTest {
protected:
  TorusNoToleranceTest() { _document->engine->NewDXM2Engine(); }
};

TEST_F(TorusNoToleranceTest, TubeJustWiderThanTheMajorRadius_IsSelfIntersecting) {
  QOR_var<QORExchangeModelTorus> torus = _model.Make<QORExchangeModelTorus>();
  ASSERT_TRUE(torus->SetTorus(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                              QORMathVector(1, 0, 0), 2.0, 2.0 + 1e-9));
  QORIExchangeElement_var element = CreateImportedTorusInstance();
  auto* importer = dynamic_cast<QORPartImportedTorus*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORBaseUnknown_var input(torus.Ptr());
  ASSERT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
  bool seen = false;
  for (const std::string& text : _sink->Texts())
    if (text.rfind("[7945]", 0) == 0) {
      seen = true;
      EXPECT_NE(text.find("Epsilon = 0"), std::string::npos) << text;
    }
  EXPECT_TRUE(seen);
  EXPECT_EQ(Count("QORPartImportedTorus.Info.TorusDegenere"), 1);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_EQ(grid.Size(), 2);
  EXPECT_TRUE(dynamic_cast<QORTorus*>(grid[1])->IsDegenerated());
}

} // namespace
