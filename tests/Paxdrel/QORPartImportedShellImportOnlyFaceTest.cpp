// The shell importer with QORDXImportOnlyFace defined (read once per process): shell recovery does
// nothing at all, so faces the transfer lost are neither rebuilt nor given KO geometry.
#include "QORPartImportedShellRecoveryTestSupport.h"

#include "QORPartSettings.h"

using namespace shell_recovery_test;

// The box [0, 6] x [0, 0.08] x [0, 1]: its four faces narrower than the engine's confusion
// tolerance are lost by the transfer; the other two make the shell body.
TEST_F(ShellRecoveryTest, ImportOnlyFace_ThinBoxFacesNeitherRebuiltNorKO) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedShell.QORDXImportOnlyFace, 1)
      << "run with QORDXImportOnlyFace defined";
  QOR_var<QORExchangeModelShell> box = MakeLooseBox(_model, 6, 0.08, 1);
  ASSERT_TRUE(box);
  QORVRAXHandle document = Output("thin");
  QORIExchangeElement_var handle;
  Import(box.Ptr(), document, handle);

  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceNotCreatedFirstTry"), 4);
  EXPECT_EQ(Count("QORPartImportedShell.Info.RattrapShell"), 0) << "recovery does not start";
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(AreaOf(bodies[0]), 12.0, 1e-9) << "the two faces 6 x 1";
  EXPECT_EQ(ShellStatuses(box.Ptr()), std::vector<int>{2});
  // The lost faces are the ones 0.08 wide: z = 0, z = 1, x = 0, x = 6; none reports itself, as
  // a face given KO geometry would.
  for (int k : {1, 2, 5, 6})
    EXPECT_TRUE(StatusesOf(_report->Report(), static_cast<QORBaseUnknown*>(box->Face(k))).empty())
        << "face " << k;
}
