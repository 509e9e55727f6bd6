// What the output initialisation of the VRAX document sets up from the import geometry options:
// the hidden-seam query of its container and the definition of its checker. The setting
// QORDXRemoveCheckerIfXHealing is read once per process, so this suite runs twice, with and
// without it.
#include "QORVRAXTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QOREnvironment.h"
#include "QORHRXCheckBehavior.h"
#include "QORTopHiddenSeamCellQuery.h"

#include <string>

namespace {

class QORVRAXOutputSetupTest : public QORVRAXTest {
protected:
  void TearDown() override {
    QORDXImportGeomOptions::DeleteInstance();
    QORVRAXTest::TearDown();
  }
};

} // namespace

// The checker is geometric only when the setting is defined and the options ask for healing;
// the hidden-seam query is on only for a positive hidden-seam mode. Without options both stay
// off.
TEST_F(QORVRAXOutputSetupTest, InitializeAsOutput_HiddenSeamsAndCheckerFollowTheOptions) {
  const bool removeCheckerIfHealing = QORGetEnv("QORDXRemoveCheckerIfXHealing") != nullptr;
  struct Row {
    const char* name;
    bool options;
    short healing;
    int hiddenSeam;
  };
  const Row rows[] = {
      {"no options", false, 0, 0},
      {"no healing, no hidden seam", true, 0, 0},
      {"healing, hidden seams", true, 1, 1},
      {"no healing, hidden seams of mode 2", true, 0, 2},
      {"healing of mode 3, hidden seams off", true, 3, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + (removeCheckerIfHealing ? ", setting defined" : ""));
    QORDXImportGeomOptions::DeleteInstance();
    if (row.options) {
      QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
      options->SetXHealingMode(row.healing);
      options->SetHiddenSeamEdge(row.hiddenSeam);
    }
    QORVRAXHandle document = QORMakeVRAXDocument();
    ASSERT_EQ(document.document->InitializeAsOutput(QORUnicodeString(_folder.File("part"))), S_OK);
    QORGeoFactory_var container = document->GetGeometricContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(QORTopHiddenSeamCellQuery::IsActive(container.Ptr()),
              row.options && row.hiddenSeam > 0);
    const QORHRXCheckBehavior* checker = QORHRXCheckBehavior::GetInstalled();
    ASSERT_NE(checker, nullptr) << "the document installs its checker";
    const bool geometric = removeCheckerIfHealing && row.options && row.healing != 0;
    EXPECT_EQ(checker->GetDefinition(), geometric ? QORHRXCheckGeometric : QORHRXCheckStandard);
  }
}
