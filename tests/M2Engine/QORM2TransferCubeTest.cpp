// Transfer of a cube of six planar M2 faces: one closed valid shell, its measures, the resulting
// cells of every M2 object, the face importers' call-backs, and the same cube given other ways.
#include "QORDXM2FaceImporter.h"
#include "QORFace.h"
#include "QORM2EngineTestSupport.h"
#include "QORPlane.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>
#include <set>

namespace {

class QORM2CubeTest : public QORM2EngineTest {};

// The resulting cells of object, as a set.
std::set<QORCell*> CellSet(const QORMMMObject* object) {
  QORListPtrQORCell cells;
  object->GetResultingCells(cells);
  std::set<QORCell*> result;
  for (int i = 1; i <= cells.Size(); ++i)
    result.insert(cells[i]);
  return result;
}

double SignedVolume(const QORBody* body) {
  if (!body)
    return std::nan("");
  TopExp_Explorer shell(QORKernelOf(body)->shape, TopAbs_SHELL);
  GProp_GProps properties;
  BRepGProp::VolumeProperties(BRepBuilderAPI_MakeSolid(TopoDS::Shell(shell.Current())).Solid(),
                              properties);
  return properties.Mass();
}

class RecordingFaceImporter : public QORDXM2FaceImporter {
public:
  void OnM2FaceTransferred(QORDXM2Face& face, int transferred) override {
    calls.emplace_back(face.GetId(), transferred);
  }
  std::vector<std::pair<unsigned int, int>> calls;
};

} // namespace

TEST_F(QORM2CubeTest, SixFaces_OneClosedValidShellOfAreaSix) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Shell* shell = QORM2MakeCube(model, Engine());
  QORBody* body = Engine()->Transfer(shell);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetContainer(), Container());
  ExpectBody(body, {1, 6, 12, 8});
  EXPECT_TRUE(QORM2IsClosed(body));
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 6.0, Container()->GetResolution());
  EXPECT_GT(SignedVolume(body), 0.0) << "the faces' normals point outwards";
  EXPECT_TRUE(Failures().empty());

  // Each face became one face cell of the body, each its own; the shell became all six.
  std::set<QORCell*> faces;
  for (int i = 1; i <= shell->GetNumberOfFaces(); ++i) {
    std::set<QORCell*> cells = CellSet(shell->GetFace(i));
    ASSERT_EQ(cells.size(), 1u) << "face " << i;
    QORCell* cell = *cells.begin();
    EXPECT_EQ(cell->GetBody(), body);
    EXPECT_EQ(cell->GetDimension(), 2);
    faces.insert(cell);
    // The face answers the patch it was made on, and one wire per loop.
    QORFace* face = dynamic_cast<QORFace*>(cell);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(dynamic_cast<QORPlane*>(face->GetSurface()), nullptr);
    EXPECT_EQ(CellSet(shell->GetFace(i)->GetLoop(1)).size(), 1u) << "loop of face " << i;
  }
  EXPECT_EQ(faces.size(), 6u);
  EXPECT_EQ(CellSet(shell), faces);

  // Each of the twelve shared M2 edges became one edge of the body, each its own.
  std::set<QORCell*> edges;
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b)
      if (QORDXM2Edge* edge = model.Edge(a, b)) {
        std::set<QORCell*> cells = CellSet(edge);
        ASSERT_EQ(cells.size(), 1u) << "edge " << edge->GetId();
        EXPECT_EQ((*cells.begin())->GetDimension(), 1);
        edges.insert(*cells.begin());
      }
  EXPECT_EQ(edges.size(), 12u);
}

TEST_F(QORM2CubeTest, ReversedAndMovedCube_SameTopologyAndArea) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Shell* cube = QORM2MakeCube(model, Engine(), 2.0, 7.5);
  QORDXM2Shell* reversed = new QORDXM2Shell(Engine(), 2);
  for (int i = 1; i <= cube->GetNumberOfFaces(); ++i)
    reversed->AddFace(cube->GetFace(i), -1);
  QORBody* body = Engine()->Transfer(reversed);
  ExpectBody(body, {1, 6, 12, 8});
  EXPECT_TRUE(QORM2IsClosed(body));
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 24.0, Container()->GetResolution());
  EXPECT_LT(SignedVolume(body), 0.0) << "every face turned: the normals point inwards";
}

// The same cube given as an importer may give it: senses left to the engine, 3D curves instead
// of p-curves, edges not shared (each face its own, to be sewn).
struct CubeVariant {
  const char* name;
  bool giveSenses;
  bool pcurves;
  bool shareEdges;
};

class QORM2CubeVariantTest : public QORM2EngineTest,
                             public ::testing::WithParamInterface<CubeVariant> {};

TEST_P(QORM2CubeVariantTest, SameClosedShell) {
  QORM2PlanarModel model(*this, Container(), Engine());
  model.options.giveSenses = GetParam().giveSenses;
  model.options.pcurves = GetParam().pcurves;
  model.options.shareEdges = GetParam().shareEdges;
  QORDXM2Shell* shell = QORM2MakeCube(model, Engine());
  QORBody* body = Engine()->Transfer(shell);
  ExpectBody(body, {1, 6, 12, 8});
  EXPECT_TRUE(QORM2IsClosed(body));
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 6.0, Container()->GetResolution());
  EXPECT_GT(SignedVolume(body), 0.0);
  for (const QORM2Failure& failure : Failures())
    ADD_FAILURE() << failure.key << ": " << failure.diagnostic;
  for (int i = 1; i <= shell->GetNumberOfFaces(); ++i)
    EXPECT_EQ(CellsOf(shell->GetFace(i)), 1) << "face " << i;
}

INSTANTIATE_TEST_SUITE_P(Variants, QORM2CubeVariantTest,
                         ::testing::Values(CubeVariant{"SensesFound", false, true, true},
                                           CubeVariant{"ProjectedCurves", true, false, true},
                                           CubeVariant{"SewnEdges", true, true, false},
                                           CubeVariant{"SewnProjectedCurves", true, false, false}),
                         [](const ::testing::TestParamInfo<CubeVariant>& info) {
                           return info.param.name;
                         });

TEST_F(QORM2CubeTest, UnsharedEdges_TwoM2EdgesBecomeOneSewnEdge) {
  QORM2PlanarModel model(*this, Container(), Engine());
  model.options.shareEdges = false;
  QORDXM2Shell* shell = QORM2MakeCube(model, Engine());
  QORBody* body = Engine()->Transfer(shell);
  ASSERT_NE(body, nullptr);
  // Every M2 edge (two per cube edge) became one of the twelve sewn edges.
  std::set<QORCell*> edges;
  for (unsigned int id = 1000; id < 1024; ++id) {
    QORMMMObject* edge = Engine()->Find(id);
    ASSERT_NE(edge, nullptr) << id;
    std::set<QORCell*> cells = CellSet(edge);
    ASSERT_EQ(cells.size(), 1u) << "edge " << id;
    edges.insert(*cells.begin());
  }
  EXPECT_EQ(edges.size(), 12u);
}

TEST_F(QORM2CubeTest, UnsharedEdgesAGapApart_SewnIntoOneEdge) {
  // Two unit squares 0.01 apart: above the geometric tolerance, so their sides meet only through
  // the sewing at the confusion tolerance, not as edges between shared vertices.
  QORM2PlanarModel model(*this, Container(), Engine());
  model.options.shareEdges = false;
  QORDXM2Shell* shell = new QORDXM2Shell(Engine(), 1);
  shell->AddFace(model.AddFace({{model.AddVertex(0, 0, 0), model.AddVertex(1, 0, 0),
                                 model.AddVertex(1, 1, 0), model.AddVertex(0, 1, 0)}},
                               21),
                 1);
  shell->AddFace(model.AddFace({{model.AddVertex(1.01, 0, 0), model.AddVertex(2, 0, 0),
                                 model.AddVertex(2, 1, 0), model.AddVertex(1.01, 1, 0)}},
                               22),
                 1);
  QORBody* body = Engine()->Transfer(shell);
  ExpectBody(body, {1, 2, 7, 6});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_TRUE(Failures().empty());
  // The two M2 edges of the common side (the second of the first square, the last of the second)
  // became the one sewn edge.
  const std::set<QORCell*> side = CellSet(Engine()->Find(1001));
  EXPECT_EQ(side.size(), 1u);
  EXPECT_EQ(side, CellSet(Engine()->Find(1007)));
}

TEST_F(QORM2CubeTest, FaceImporters_CalledBackOncePerFace) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Shell* shell = QORM2MakeCube(model, Engine());
  RecordingFaceImporter importer;
  for (int i = 1; i <= shell->GetNumberOfFaces(); ++i)
    static_cast<QORDXM2Face*>(shell->GetFace(i))->SetPartFace(&importer);
  ASSERT_NE(Engine()->Transfer(shell), nullptr);
  ASSERT_EQ(importer.calls.size(), 6u);
  for (std::size_t i = 0; i < importer.calls.size(); ++i) {
    EXPECT_EQ(importer.calls[i].first, 11u + i) << "in the order of the shell";
    EXPECT_EQ(importer.calls[i].second, 1);
  }
  EXPECT_EQ(static_cast<QORDXM2Face*>(shell->GetFace(1))->GetPartFace(), &importer);
}

TEST_F(QORM2CubeTest, OneFaceAlone_BodyOfOneOpenShell) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Shell* shell = QORM2MakeCube(model, Engine());
  QORBody* body = Engine()->Transfer(shell->GetFace(2));
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_FALSE(QORM2IsClosed(body));
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 1.0, Container()->GetResolution());
  EXPECT_EQ(CellsOf(shell->GetFace(2)), 1);
  EXPECT_EQ(CellsOf(shell->GetFace(1)), 0) << "not reached by this transfer";
}
