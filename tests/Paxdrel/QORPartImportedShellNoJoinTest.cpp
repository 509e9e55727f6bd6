// The shell importer with QORDXNoM2Y7Merge and QORDXNoRattrap (each read once per process): every
// face is rebuilt alone, and recovery stops before the join.
#include "QORPartImportedShellRecoveryTestSupport.h"

#include "QORPartSettings.h"

using namespace shell_recovery_test;

TEST_F(ShellRecoveryTest, NoRattrap_CubeFacesRebuiltAloneNotJoined) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedShell.QORDXNoM2Y7Merge, 1);
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedShell.QORDXNoRattrap, 1);
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  ScopedStats stats;
  QORVRAXHandle document = Output("cube");
  QORIExchangeElement_var handle;
  Import(cube.Ptr(), document, handle);

  EXPECT_EQ(Count("QORPartImportedShell.Info.RattrapShell"), 1);
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 6u) << "one body per rebuilt face";
  for (QORBody* body : bodies) {
    EXPECT_NEAR(AreaOf(body), 1.0, 1e-9);
    EXPECT_FALSE(IsOneClosedShell(body));
  }
  EXPECT_EQ(stats.Values(21), 0);
}
