// The shell importer with QORDXNoM2Y7Merge, read once per process: no shell transfer is tried, so
// every face is a face the transfer lost; recovery rebuilds each alone and joins them.
#include "QORPartImportedShellRecoveryTestSupport.h"

#include "QORPartSettings.h"

using namespace shell_recovery_test;

namespace {

class NoMergeTest : public ShellRecoveryTest {
protected:
  void SetUp() override {
    ASSERT_EQ(QORPartSettings::Loaded()._ImportedShell.QORDXNoM2Y7Merge, 1)
        << "run with QORDXNoM2Y7Merge=1";
  }
};

} // namespace

// The unit cube: six faces rebuilt one by one and joined into one closed body, which replaces
// them in the container; every face holds its face of that body.
TEST_F(NoMergeTest, Cube_EveryFaceRebuiltAloneThenJoinedClosed) {
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  ScopedStats stats;
  QORVRAXHandle document = Output("cube");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = Import(cube.Ptr(), document, handle);

  EXPECT_EQ(importer->GetNbFacesAdded(), 6) << "the M2 shell was made";
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceNotCreatedFirstTry"), 6);
  EXPECT_EQ(Count("QORPartImportedShell.Warning.CreateM2Y7"), 1);
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(IsOneClosedShell(bodies[0]));
  EXPECT_NEAR(AreaOf(bodies[0]), 6.0, 1e-9);
  EXPECT_TRUE(IsValid(bodies[0]));
  EXPECT_EQ(ContainerBodies(document), 1) << "the rebuilt faces' bodies were joined away";
  EXPECT_EQ(ShellStatuses(cube.Ptr()), std::vector<int>{1});
  EXPECT_EQ(stats.Values(21), 1);
  EXPECT_EQ(importer->AreCellsUpdatedAfterJoin(), 1);
  const std::set<unsigned int> tags = FaceTagsOf(bodies[0]);
  QORPartImportedFace** faces = nullptr;
  ASSERT_EQ(importer->EnumFaces(faces), 6);
  std::set<unsigned int> held;
  for (int i = 0; i < 6; ++i) {
    const QORListPtrQORCell cells = faces[i]->GetListFaceHRX();
    ASSERT_EQ(cells.Size(), 1) << "face " << i + 1;
    held.insert(cells[1]->GetPersistentTag());
  }
  EXPECT_EQ(held, tags);
}

// Face 3 of a cube of loose faces moved 0.03 outwards: beyond the join tolerance of ten
// resolutions (0.01), so the join leaves it alone and recovery gives up the join: the six
// rebuilt faces stay bodies of their own.
TEST_F(NoMergeTest, CubeWithAFaceMovedBeyondTheJoinTolerance_SeparateBodies) {
  QOR_var<QORExchangeModelShell> cube = MakeLooseCube(_model, {0, 0, 0.03});
  ASSERT_TRUE(cube);
  ScopedStats stats;
  QORVRAXHandle document = Output("moved");
  QORIExchangeElement_var handle;
  Import(cube.Ptr(), document, handle);

  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 6u);
  for (QORBody* body : bodies)
    EXPECT_NEAR(AreaOf(body), 1.0, 1e-9);
  EXPECT_EQ(ShellStatuses(cube.Ptr()), std::vector<int>{-1});
  EXPECT_EQ(stats.Values(21), 0) << "no shell recovered";
}
