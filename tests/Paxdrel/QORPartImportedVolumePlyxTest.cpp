// The volume importer's visualisation attribute, which QORDXPLYX (read once per process) asks
// for: this file runs in two executables, with QORDXPLYX=0 and with QORDXPLYX=2.
#include "QORPartImportedElementTestSupport.h"

#include "QORAttrForFarlixVisu.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelVolume.h"
#include "QORIExchangeElement.h"
#include "QORPartImportedVolume.h"

#include <cstdlib>

using namespace paxdrel_import_test;

namespace {
class QORPartImportedVolumePlyxTest : public ImportTest {
protected:
  void SetUp() override { _document->engine->answerFromFactoryTable = true; }
};
} // namespace

// QORDXPLYX=2 gives the solid mode 8 and the attribute 110675; "0" gives neither.
TEST_F(QORPartImportedVolumePlyxTest, Plyx_VisualisationAttributeFollowsTheSetting) {
  const char* setting = std::getenv("QORDXPLYX");
  ASSERT_NE(setting, nullptr) << "the executable's environment sets QORDXPLYX";
  const bool asked = std::atoi(setting) != 0;
  QOR_var<QORExchangeModelVolume> cube =
      QORExchangeModelBuilder::MakeVolumeWithCavities(_model, QORMathPoint(0, 0, 0), 1.0, {});
  QORPartImportedVolume* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(cube.Ptr());
  QORBaseUnknown_var result = importer->Create(input, _document->handle);
  auto* solid = dynamic_cast<QORBody*>(result.Ptr());
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->GetMode(), asked ? 8 : 0);
  auto* attribute = dynamic_cast<QORAttrForFarlixVisu*>(
      solid->GetAttribute(QORAttrForFarlixVisu::kAttributeName));
  EXPECT_EQ(attribute != nullptr, asked);
  if (attribute) {
    EXPECT_EQ(attribute->GetValue(), 110675);
  }
}
