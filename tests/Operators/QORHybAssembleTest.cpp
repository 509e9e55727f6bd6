// Join of bodies by sewing and closing of shells into volumes: counts, journal, volumes, modes
// and failure roads.
#include "QORHybAssemble.h"
#include "QORCloseOperator.h"
#include "QORDynMassProperties3D.h"
#include "QORHRXJournalList.h"
#include "QOROperatorTestSupport.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

namespace {

// Sews one-face bodies into shells and closes shells into volumes, checking counts, measured
// volume and the journal after each stage. A typical path splits a cube into six unconnected
// faces, assembles them, hands the assembled shell to the close operator and measures the result.
// When both operators get the same data, its journal links the first input faces with the faces of
// the last body. Settings are made before the run and results are read after it, before the
// operators are removed. Further tests cover faces that find no neighbour and inputs that are
// refused.
class QORAssembleTest : public QOROperatorTest {
protected:
  // Six bodies of one cube face each, not sharing anything.
  QORListPtrQORBody SeparateCubeFaces(double dx = 0.0) {
    QORListPtrQORBody bodies;
    for (const TopoDS_Shape& face : QORMakeSeparateCubeFaces(dx))
      bodies.Append(Body(face));
    return bodies;
  }
  // A data with a journal; the test releases the data.
  QORTopData* NewData() {
    QORSoftwareConfiguration* configuration = NewConfiguration();
    QORHRXJournalList* journal = new QORHRXJournalList(configuration);
    QORTopData* data = new QORTopData(configuration, journal);
    // The data is built from both objects first, and only then are the local references given up.
    // From here on the tests reach the journal through the data, so it may be used only until they
    // release the data.
    journal->Release();
    configuration->Release();
    return data;
  }
  // The only face of a one-face body.
  static QORCell* OnlyFace(QORBody* body) {
    QORListPtrQORCell faces;
    // Any count other than exactly one gives null, so a body with two faces is not silently
    // answered with its first. List indices start at 1.
    return body->GetCells(2, faces) == 1 ? faces[1] : nullptr;
  }
  double VolumeOf(QORBody* body) {
    QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, body);
    const double volume = properties->GetVolume();
    properties->Remove();
    return volume;
  }
};

} // namespace

TEST_F(QORAssembleTest, SixCubeFaces_OneClosedShellAndJournalBothWays) {
  QORTopData* data = NewData();
  QORListPtrQORBody inputs = SeparateCubeFaces();
  QORHybAssemble* assemble = QORCreateTopAssemble(Container(), data, inputs);
  ASSERT_NE(assemble, nullptr);
  assemble->SetFirstPassMode(0);
  assemble->SetBorderMode(1);
  assemble->SetSuppressMode(1);
  assemble->SetSimplifyMode(0);
  assemble->SetKeepSmallEdges(1);
  assemble->SetTolerance(0.01);
  ASSERT_EQ(assemble->Run(), QORRunOk);
  QORBody* shell = assemble->GetResult();
  // The four numbers are shells, faces, edges and vertices. Six separate squares bring 6 * 4 = 24
  // edges and 24 vertices; with each edge shared by two faces and each corner by three, 12 and 8
  // remain.
  ExpectBody(shell, {1, 6, 12, 8});
  EXPECT_EQ(assemble->GetSuppressBody(), nullptr) << "every face was joined";
  // A free edge belongs to one face only. In a closed shell each of the 12 edges has two faces,
  // hence zero.
  EXPECT_EQ(assemble->GetNumberOfFreeEdges(), 0);
  ASSERT_EQ(shell->GetNumberOfDomains(), 1);
  EXPECT_TRUE(shell->GetDomain(1)->IsClosed());

  QORHRXJournalList* journal = data->GetJournal();
  QORListPtrQORCell outputs;
  ASSERT_EQ(shell->GetCells(2, outputs), 6);
  for (int i = 1; i <= inputs.Size(); ++i) {
    QORCell* input = OnlyFace(inputs[i]);
    ASSERT_NE(input, nullptr);
    QORListPtrQORCell images;
    // The journal is asked both ways: forward from an input face to its single image, then back
    // from that image to the same cell. A journal filled in one direction only would fail one of
    // the two.
    ASSERT_EQ(journal->FindLasts(input, images), 1) << "input face " << i;
    EXPECT_NE(outputs.Locate(images[1]), 0) << "the image is a face of the result";
    EXPECT_EQ(journal->FindFirsts(images[1]), input) << "and goes back to its input";
  }
  assemble->Remove();
  data->Release();
}

TEST_F(QORAssembleTest, ClosedShell_ClosesIntoUnitVolume) {
  QORTopData* data = NewData();
  QORHybAssemble* assemble = QORCreateTopAssemble(Container(), data, SeparateCubeFaces());
  ASSERT_NE(assemble, nullptr);
  ASSERT_EQ(assemble->Run(), QORRunOk);
  // The close operator gets the same data as the join, so its steps are added to the same journal.
  // With another data the search back from the volume's faces could not reach the input faces.
  QORCloseOperator* close = QORCreateCloseOperator(Container(), data, assemble->GetResult());
  ASSERT_NE(close, nullptr);
  close->SetTolerance(0.01);
  ASSERT_EQ(close->Run(), QORRunOk);
  QORBody* volume = close->GetResult();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->GetDimension(), 3);
  ExpectBody(volume, {1, 6, 12, 8});
  // Closing adds no topology, so the counts equal those of the shell. Only the dimension and the
  // positive unit volume tell the solid from it.
  EXPECT_NEAR(VolumeOf(volume), 1.0, 1e-12) << "oriented with the material inside";

  // The journal runs from the input faces through the shell to the volume's faces.
  QORListPtrQORCell faces;
  ASSERT_EQ(volume->GetCells(2, faces), 6);
  QORListPtrQORCell firsts;
  // The list form gives the number of origins. One origin means that the shell's face in between
  // is passed through and not counted as a first cell.
  EXPECT_EQ(data->GetJournal()->FindFirsts(faces[1], firsts), 1);
  close->Remove();
  assemble->Remove();
  data->Release();
}

TEST_F(QORAssembleTest, InsideOutShell_ClosedWithMaterialInside) {
  TopoDS_Shape box = QORMakeBoxShape(0, 0, 0, 2.0);
  TopExp_Explorer shellIt(box, TopAbs_SHELL);
  // Reversing the box's own shell makes its normals point into the material. The close operator
  // has to turn it back, and the expected volume is 2 * 2 * 2 = 8 with a positive sign.
  QORBody* reversed = Body(shellIt.Current().Reversed());
  QORCloseOperator* close = QORPGMCreateCloseOperator(Container(), reversed);
  ASSERT_NE(close, nullptr);
  ASSERT_EQ(close->Run(), QORRunOk);
  EXPECT_NEAR(VolumeOf(close->GetResult()), 8.0, 1e-12);
  close->Remove();
}

TEST_F(QORAssembleTest, MovedFaces_SameCountsAndVolume) {
  // The null data means that this join and the close below run without a journal. The shift of 7.5
  // moves all faces together, so their mutual positions and the expected counts stay those of the
  // cube at the origin.
  QORHybAssemble* assemble = QORCreateNewTopAssemble(Container(), nullptr, SeparateCubeFaces(7.5));
  ASSERT_NE(assemble, nullptr);
  EXPECT_TRUE(assemble->IsNonManifold());
  ASSERT_EQ(assemble->Run(), QORRunOk);
  ExpectBody(assemble->GetResult(), {1, 6, 12, 8});
  QORCloseOperator* close = QORCreateCloseOperator(Container(), nullptr, assemble->GetResult());
  ASSERT_EQ(close->Run(), QORRunOk);
  EXPECT_NEAR(VolumeOf(close->GetResult()), 1.0, 1e-12);
  close->Remove();
  assemble->Remove();
}

TEST_F(QORAssembleTest, GapsAndModes_ToleranceTwoPassesSuppressAndSimplify) {
  // Five faces of a cube and one far away: the far face is joined to nothing.
  std::vector<TopoDS_Shape> faces = QORMakeSeparateCubeFaces();
  gp_Trsf away;
  away.SetTranslation(gp_Vec(50, 0, 0));
  QORListPtrQORBody bodies;
  // Only the face at index 0 is carried 50 away. The body list counts from 1, so the lonely face
  // is bodies[1] in the checks below.
  for (std::size_t i = 0; i < faces.size(); ++i)
    bodies.Append(Body(i == 0 ? BRepBuilderAPI_Transform(faces[i], away).Shape() : faces[i]));

  for (int suppress : {0, 1}) {
    QORTopData* data = NewData();
    QORHybAssemble* assemble = QORCreateTopAssemble(Container(), data, bodies);
    assemble->SetSuppressMode(suppress);
    assemble->SetFirstPassMode(1);
    ASSERT_EQ(assemble->Run(), QORRunOk) << suppress;
    ASSERT_NE(assemble->GetSuppressBody(), nullptr);
    // The suppress body holds the lonely face in both modes: one shell, one face, four edges and
    // four vertices.
    ExpectBody(assemble->GetSuppressBody(), {1, 1, 4, 4});
    // Mode 1 leaves the open box alone in the result: 5 faces, 12 edges, 8 vertices. Mode 0 keeps
    // the lonely face there too as a second shell, giving 5 + 1 faces, 12 + 4 edges and 8 + 4
    // vertices.
    if (suppress == 1)
      ExpectBody(assemble->GetResult(), {1, 5, 12, 8});
    else
      ExpectBody(assemble->GetResult(), {2, 6, 16, 12});
    // The rim of the missing side has 4 free edges. In mode 0 the lonely face adds its own 4,
    // which makes 8.
    EXPECT_EQ(assemble->GetNumberOfFreeEdges(), suppress == 1 ? 4 : 8);
    // The lonely face's image is in the suppress body.
    QORListPtrQORCell images;
    // In mode 0 the face has two images, one in the result and one in the suppress body. In mode 1
    // only the latter is left, so 2 - suppress gives 2 and 1.
    ASSERT_EQ(data->GetJournal()->FindLasts(OnlyFace(bodies[1]), images), 2 - suppress);
    assemble->Remove();
    data->Release();
  }

  // A gap larger than the tolerance is not joined.
  QORHybAssemble* tight = QORCreateTopAssemble(Container(), nullptr, SeparateCubeFaces());
  tight->SetTolerance(1e-9);
  tight->SetTolerance(-1.0); // ignored
  // The margin of 0.0 asks for exactly the value set before, so the negative call must leave no
  // trace.
  EXPECT_NEAR(tight->GetTolerance(), 1e-9, 0.0);
  ASSERT_EQ(tight->Run(), QORRunOk);
  tight->Remove();

  // Two unit squares side by side in one plane: joined along their common edge, or merged into
  // one face when simplifying.
  const gp_Pln plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  // The squares are built apart, so their common border at x = 1 exists twice until the join.
  QORBody* pair[] = {Body(BRepBuilderAPI_MakeFace(plane, 0, 1, 0, 1).Shape()),
                     Body(BRepBuilderAPI_MakeFace(plane, 1, 2, 0, 1).Shape())};
  for (int simplifyMode : {0, 1}) {
    QORHybAssemble* simplify = QORCreateNewTopAssemble(Container(), nullptr, 2, pair);
    simplify->SetSimplifyMode(simplifyMode);
    ASSERT_EQ(simplify->Run(), QORRunOk);
    // Joined only, the pair has 4 + 4 - 1 = 7 edges and 4 + 4 - 2 = 6 vertices. Merged, it is one
    // 2 by 1 rectangle with 4 edges and 4 vertices, so the two corners at x = 1 must vanish as
    // well.
    if (simplifyMode == 1)
      ExpectBody(simplify->GetResult(), {1, 1, 4, 4});
    else
      ExpectBody(simplify->GetResult(), {1, 2, 7, 6});
    simplify->Remove();
  }
}

TEST_F(QORAssembleTest, FailureRoads_DocumentedResults) {
  QORListPtrQORBody empty;
  EXPECT_EQ(QORCreateTopAssemble(Container(), nullptr, empty), nullptr);
  EXPECT_EQ(QORCreateTopAssemble(nullptr, nullptr, SeparateCubeFaces()), nullptr);
  QORBody* withNull[] = {Body(QORMakeBoxShape()), nullptr};
  // One null entry is enough to refuse the whole array, even though the first body is usable.
  EXPECT_EQ(QORCreateTopAssemble(Container(), nullptr, 2, withNull), nullptr);
  EXPECT_EQ(QORCreateCloseOperator(Container(), static_cast<QORTopData*>(nullptr), nullptr),
            nullptr);
  EXPECT_EQ(QORCreateCloseOperator(nullptr, static_cast<QORTopData*>(nullptr), withNull[0]),
            nullptr);

  // A body without faces cannot be joined or closed.
  TopoDS_Compound nothing;
  // An empty compound still gives a body that is not null. Creation therefore succeeds, and the
  // lack of faces is reported by the run.
  BRep_Builder().MakeCompound(nothing);
  QORBody* emptyBody = Body(nothing);
  QORBody* onlyEmpty[] = {emptyBody};
  QORHybAssemble* assemble = QORCreateTopAssemble(Container(), nullptr, 1, onlyEmpty);
  ASSERT_NE(assemble, nullptr);
  EXPECT_EQ(assemble->Run(), QORRunInvalidInput);
  EXPECT_EQ(assemble->GetResult(), nullptr);
  assemble->Remove();

  // An open shell (five faces of a cube) does not close.
  std::vector<TopoDS_Shape> faces = QORMakeSeparateCubeFaces();
  QORListPtrQORBody five;
  for (int i = 0; i < 5; ++i)
    five.Append(Body(faces[static_cast<std::size_t>(i)]));
  QORHybAssemble* open = QORCreateTopAssemble(Container(), nullptr, five);
  ASSERT_EQ(open->Run(), QORRunOk);
  // Five squares bring 20 edge uses. Eight edges are shared by two faces and four, around the
  // missing side, are used once: 8 * 2 + 4 = 20.
  EXPECT_EQ(open->GetNumberOfFreeEdges(), 4);
  QORCloseOperator* close = QORCreateCloseOperator(Container(), nullptr, open->GetResult());
  close->SetTolerance(0.01);
  // The join accepts an open shell as a good result, so openness is first refused here, with a run
  // code of its own and no body.
  EXPECT_EQ(close->Run(), QORRunNotClosed);
  EXPECT_EQ(close->GetResult(), nullptr);
  close->Remove();
  open->Remove();

  // Suppress mode with nothing joined: no result, the faces in the suppress body.
  gp_Trsf apart;
  apart.SetTranslation(gp_Vec(0, 0, 2));
  // Both bodies come from the same unit face. The second is shifted by 2, more than the face's
  // size, so they cannot touch.
  QORBody* lonely[] = {Body(faces[0]), Body(BRepBuilderAPI_Transform(faces[0], apart).Shape())};
  QORHybAssemble* alone = QORCreateTopAssemble(Container(), nullptr, 2, lonely);
  alone->SetSuppressMode(1);
  // The suppress body is filled even though the run gives no solution, so a caller can still find
  // the unjoined faces. Two lone squares make 2 shells, 2 faces, 8 edges and 8 vertices.
  EXPECT_EQ(alone->Run(), QORRunNoSolution);
  EXPECT_EQ(alone->GetResult(), nullptr);
  ASSERT_NE(alone->GetSuppressBody(), nullptr);
  ExpectBody(alone->GetSuppressBody(), {2, 2, 8, 8});
  alone->Remove();
}

// A single input is the exception to suppress mode 1: two lonely faces give no solution there, but
// one alone goes to the result and leaves the suppress body null.
TEST_F(QORAssembleTest, OneFace_AnsweredAsAShellOfItsOwnWhateverTheSuppressMode) {
  // A face of one patch has nothing to be sewn to; it is still the join's result, so that it
  // can be cut or closed afterwards.
  for (int suppress : {0, 1}) {
    SCOPED_TRACE(suppress);
    QORTopData* data = NewData();
    QORBody* face[] = {Body(QORMakeSeparateCubeFaces()[0])};
    QORHybAssemble* assemble = QORCreateTopAssemble(Container(), data, 1, face);
    assemble->SetSuppressMode(suppress);
    ASSERT_EQ(assemble->Run(), QORRunOk);
    ExpectBody(assemble->GetResult(), {1, 1, 4, 4});
    EXPECT_EQ(assemble->GetSuppressBody(), nullptr);
    EXPECT_EQ(assemble->GetNumberOfFreeEdges(), 4);
    QORListPtrQORCell images;
    // With no suppress body there is one image in both modes, and it must be the very face of the
    // result, not an equal copy.
    ASSERT_EQ(data->GetJournal()->FindLasts(OnlyFace(face[0]), images), 1);
    EXPECT_EQ(images[1], OnlyFace(assemble->GetResult()));
    assemble->Remove();
    data->Release();
  }
}
