// The shell importer with QORDXNoM2Y7Merge and QORDXSetMPPTol (each read once per process): the
// join of the rebuilt faces runs at 0.05 whatever the container's resolution.
#include "QORPartImportedShellRecoveryTestSupport.h"

#include "QORPartSettings.h"

using namespace shell_recovery_test;

/// The tests' view of the shell importer's private operations.
class QORPartImportedShellTestAccess {
public:
  static double JoinTolerance(QORPartImportedShell& shell, double tolerance) {
    shell.ForceJoinTolerance(tolerance);
    return tolerance;
  }
};

TEST_F(ShellRecoveryTest, SetMPPTol_JoinToleranceForced) {
  QORIExchangeElement_var handle;
  auto* importer = new QORPartImportedShell;
  handle = QORIExchangeElement_var(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  QORPartImportedShell& shell = *importer;
  for (double tolerance : {0.01, 0.001, 0.2})
    EXPECT_EQ(QORPartImportedShellTestAccess::JoinTolerance(shell, tolerance), 0.05);
}

// Face 3 of a cube of loose faces moved 0.03 outwards: within 0.05, so the rebuilt faces join
// into one closed body.
TEST_F(ShellRecoveryTest, SetMPPTol_CubeWithAFaceMoved_JoinedClosed) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedShell.QORDXNoM2Y7Merge, 1);
  QOR_var<QORExchangeModelShell> cube = MakeLooseCube(_model, {0, 0, 0.03});
  ASSERT_TRUE(cube);
  QORVRAXHandle document = Output("moved");
  QORIExchangeElement_var handle;
  Import(cube.Ptr(), document, handle);

  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(IsOneClosedShell(bodies[0]));
  EXPECT_EQ(ShellStatuses(cube.Ptr()), std::vector<int>{1});
}
