// Shell recovery: what the shell importer does when its transfer loses faces, or when a shell that
// must be closed comes out open: the lost faces rebuilt alone and joined with the rest, and the
// tolerance and reports of that join.
#include "QORPartImportedShellRecoveryTestSupport.h"

#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelLoop.h"
#include "QORMathTransformation.h"
#include "QORPartSettings.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <cmath>

using namespace shell_recovery_test;

/// The tests' view of the shell importer's private operations.
class QORPartImportedShellTestAccess {
public:
  static double JoinTolerance(QORPartImportedShell& shell, double tolerance) {
    shell.ForceJoinTolerance(tolerance);
    return tolerance;
  }
};

// Without QORDXSetMPPTol the join tolerance is the one the caller computed.
TEST_F(ShellRecoveryTest, JoinTolerance_LeftAsGivenWithoutTheSetting) {
  QORIExchangeElement_var handle;
  auto* importer = new QORPartImportedShell;
  handle = QORIExchangeElement_var(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  QORPartImportedShell& shell = *importer;
  for (double tolerance : {0.01, 0.001, 0.2})
    EXPECT_EQ(QORPartImportedShellTestAccess::JoinTolerance(shell, tolerance), tolerance);
}

// A cube declared closed with one face missing: the transfer keeps all five faces but the body is
// open, so recovery runs with no face to rebuild and joins the shell body alone. The open result
// holds every face added, so the shell reports 1; the joined body replaces the transfer's and the
// faces and edges map to it.
TEST_F(ShellRecoveryTest, CubeDeclaredClosedMissingAFace_JoinedAloneOpenStatusOne) {
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  auto five = _model.Make<QORExchangeModelShell>();
  for (int i = 1; i <= 6; ++i) {
    if (i == 3)
      continue;
    ASSERT_TRUE(five->AddFace(cube->Face(i), cube->Orientation(i)));
  }
  five->SetClosed(true);
  ScopedStats stats;
  ScopedMapping scopedMapping;

  QORVRAXHandle document = Output("five");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = Import(five.Ptr(), document, handle);

  EXPECT_EQ(Count("QORPartImportedShell.Warning.ClosedNotClosed"), 1);
  EXPECT_EQ(Count("QORPartImportedShell.Info.RattrapShell"), 1);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceNotCreatedFirstTry"), 0);
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  QORBody* body = bodies[0];
  EXPECT_NEAR(AreaOf(body), 5.0, 1e-9);
  EXPECT_TRUE(IsValid(body));
  ASSERT_EQ(body->GetNumberOfDomains(), 1);
  EXPECT_FALSE(body->GetDomain(1)->IsClosed());
  EXPECT_EQ(ContainerBodies(document), 1) << "the transfer's body was replaced by the join's";
  EXPECT_EQ(ShellStatuses(five.Ptr()), std::vector<int>{1});
  EXPECT_EQ(stats.Values(21), 1) << "one shell recovered";

  // Every face holds a face of the joined body, and the identifiers lead there too.
  EXPECT_EQ(importer->AreCellsUpdatedAfterJoin(), 1);
  const std::set<unsigned int> tags = FaceTagsOf(body);
  QORPartImportedFace** faces = nullptr;
  ASSERT_EQ(importer->EnumFaces(faces), 5);
  std::set<unsigned int> held;
  for (int i = 0; i < 5; ++i) {
    const QORListPtrQORCell cells = faces[i]->GetListFaceHRX();
    ASSERT_EQ(cells.Size(), 1) << "face " << i + 1;
    EXPECT_TRUE(tags.count(cells[1]->GetPersistentTag())) << "face " << i + 1;
    held.insert(cells[1]->GetPersistentTag());
  }
  EXPECT_EQ(held, tags);
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::GetInstance();
  QORListPtrQORCell edges;
  body->GetCells(1, edges);
  std::set<int> edgeTags;
  for (int i = 1; i <= edges.Size(); ++i)
    edgeTags.insert(static_cast<int>(edges[i]->GetPersistentTag()));
  QORExchangeModelLoop* loop = cube->Face(1)->Loop(1);
  for (int u = 1; u <= loop->Count(); ++u) {
    QORRawCollint* first = nullptr;
    QORRawCollint* second = nullptr;
    const int id = loop->Use(u)->Edge()->Id();
    ASSERT_GT(mapping->LocateInputID(id, first, second), 0) << "edge " << id;
    ASSERT_TRUE(first);
    for (int k = 1; k <= first->Size(); ++k)
      EXPECT_TRUE(edgeTags.count((*first)[k])) << "edge " << id << " maps into the joined body";
    delete first;
    delete second;
  }
}

// The box [0, 6] x [0, 0.08] x [0, 1]: the transfer lists its four faces narrower than the
// engine's confusion tolerance and sews the two wide ones, 0.08 apart, into a closed shell. A
// shell that must be closed and is still closed once its failed faces are taken out keeps its
// body: the failed faces count as thin and none is rebuilt.
TEST_F(ShellRecoveryTest, ThinBox_StillClosedWithoutItsFailedFaces_ThoseCountAsThin) {
  QOR_var<QORExchangeModelShell> box = MakeLooseBox(_model, 6, 0.08, 1);
  ASSERT_TRUE(box);
  SetTypeTexts(box.Ptr(), "T1");
  ScopedStats stats;
  QORVRAXHandle document = Output("thin");
  QORIExchangeElement_var handle;
  Import(box.Ptr(), document, handle);

  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceNotCreatedFirstTry"), 4);
  EXPECT_EQ(Count("QORPartImportedShell.Info.RattrapShell"), 1);
  EXPECT_EQ(Count("QORPartImportedFace.Error.Rattrap"), 0) << "no face rebuilt";
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(IsOneClosedShell(bodies[0]));
  EXPECT_NEAR(AreaOf(bodies[0]), 12.0, 1e-9);
  EXPECT_EQ(ShellStatuses(box.Ptr()), std::vector<int>{1});
  EXPECT_EQ(Count("QORPartImportedShell.Warning.ThinFaces"), 1);
  EXPECT_EQ(TypeCount(_report->Report(), "T1", 6), 4) << "four faces reported thin";
  EXPECT_EQ(stats.Values(21), 1);
}

// A cube whose face 3 has a gap of 0.5 in its loop, above the confusion and the file tolerance:
// that face cannot be rebuilt, so the join of the other five cannot close and is given up: the
// five-face shell body stays, face 3 reports its failure, the shell reports 2.
TEST_F(ShellRecoveryTest, CubeWithAFaceThatCannotBeRebuilt_FiveFaceBodyAndFailedFace) {
  QOR_var<QORExchangeModelShell> cube = MakeCubeWithAGap(_model, 0.5);
  ASSERT_TRUE(cube);
  QORVRAXHandle document = Output("gap");
  QORIExchangeElement_var handle;
  Import(cube.Ptr(), document, handle);

  EXPECT_EQ(Count("QORPartImportedShell.Info.RattrapShell"), 1);
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(AreaOf(bodies[0]), 5.0, 1e-9);
  EXPECT_FALSE(IsOneClosedShell(bodies[0]));
  EXPECT_EQ(ShellStatuses(cube.Ptr()), std::vector<int>{2});
  const std::vector<int> third =
      StatusesOf(_report->Report(), static_cast<QORBaseUnknown*>(cube->Face(3)));
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(third.back(), -1) << "face 3 stayed failed";
}

// A shell imported under a placement translating by (10, 0, 0): the body lies moved, alone in
// the container, and the faces' cells and their mapped identifiers are the moved body's faces.
TEST_F(ShellRecoveryTest, CubeUnderAPlacement_BodyMovedWithItsFacesAndIdentifiers) {
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  ScopedMapping scopedMapping;
  QORVRAXHandle document = Output("moved");
  auto* importer = new QORPartImportedShell;
  QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  QORMathTransformation shift(QORMathVector(10, 0, 0));
  importer->SetTransfo(&shift);
  QORBaseUnknown_var input(cube.Ptr());
  importer->Create(input, document.document);

  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(IsOneClosedShell(bodies[0]));
  Bnd_Box box;
  BRepBndLib::Add(QORKernelOf(bodies[0])->shape, box);
  double x1, y1, z1, x2, y2, z2;
  box.Get(x1, y1, z1, x2, y2, z2);
  // The box is grown by the shapes' tolerances (0.001).
  EXPECT_NEAR(x1, 10.0, 2e-3);
  EXPECT_NEAR(x2, 11.0, 2e-3);
  EXPECT_NEAR(y1, 0.0, 2e-3);
  EXPECT_EQ(ContainerBodies(document), 1) << "the unmoved body is gone";
  EXPECT_EQ(ShellStatuses(cube.Ptr()), std::vector<int>{1});

  const std::set<unsigned int> tags = FaceTagsOf(bodies[0]);
  QORPartImportedFace** faces = nullptr;
  ASSERT_EQ(importer->EnumFaces(faces), 6);
  for (int i = 0; i < 6; ++i) {
    const QORListPtrQORCell cells = faces[i]->GetListFaceHRX();
    ASSERT_EQ(cells.Size(), 1) << "face " << i + 1;
    EXPECT_TRUE(tags.count(cells[1]->GetPersistentTag())) << "face " << i + 1;
    QORRawCollint* first = nullptr;
    QORRawCollint* second = nullptr;
    ASSERT_GT(
        QORDXApplicativeDataMapping::GetInstance()->LocateInputID(faces[i]->GetId(), first, second),
        0);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Size(), 1);
    EXPECT_TRUE(tags.count(static_cast<unsigned int>((*first)[1]))) << "face " << i + 1;
    delete first;
    delete second;
  }
}

// A closed shell of a single face takes the one-face road first; when that gives nothing (here
// the sphere's support has no importer, so neither the split nor the M2 face can be made) the
// normal road follows and is the only one to report the face.
TEST_F(ShellRecoveryTest, ClosedOneFaceShellTheSplitCannotMake_FaceReportedOnceByTheNormalRoad) {
  QOR_var<QORExchangeModelShell> sphere = QORExchangeModelBuilder::MakeSphereShell(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 2.0);
  ASSERT_TRUE(sphere);
  ASSERT_EQ(sphere->FaceCount(), 1);
  QORVRAXHandle document = Output("sphere");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = Import(sphere.Ptr(), document, handle);

  EXPECT_EQ(importer->IsAClosedShellMonoFace(), 1);
  EXPECT_EQ(Count("QORPartImported.Error.EntityDegener"), 1);
  EXPECT_TRUE(Bodies(document).empty());
  EXPECT_EQ(ContainerBodies(document), 0);
  EXPECT_EQ(StatusesOf(_report->Report(), static_cast<QORBaseUnknown*>(sphere->Face(1))).size(),
            1u);
}
