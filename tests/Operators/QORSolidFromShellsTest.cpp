// Solids built from shells: a body's lump and volume given an outer shell and cavities, shell
// inversion and its inward flag, and the clone manager's copies of a shell.
#include "QORCloneManager.h"
#include "QORFace.h"
#include "QORLump.h"
#include "QOROperatorTestSupport.h"
#include "QORShell.h"
#include "QORTestBodies.h"
#include "QORTopologyKernel.h"
#include "QORVolume.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <set>

namespace {

double SignedVolume(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties);
  return properties.Mass();
}

std::set<QORCell*> CellSet(const QORListPtrQORCell& cells) {
  std::set<QORCell*> set;
  for (int i = 1; i <= cells.Size(); ++i)
    set.insert(cells[i]);
  return set;
}

class QORSolidFromShellsTest : public QOROperatorTest {
protected:
  /// A body holding the shell of the cube [corner, corner + size]^3, reversed when asked, with
  /// one face turned the other way when asked (a shell whose faces disagree).
  QORShell* CubeShell(double corner, double size, bool reversed, bool oneFaceTurned = false) {
    TopoDS_Shape solid = QORMakeBoxShape(corner, corner, corner, size);
    TopoDS_Shape shell = TopExp_Explorer(solid, TopAbs_SHELL).Current();
    if (oneFaceTurned) {
      BRep_Builder builder;
      TopoDS_Shell turned;
      builder.MakeShell(turned);
      bool first = true;
      for (TopExp_Explorer faces(shell, TopAbs_FACE); faces.More(); faces.Next()) {
        builder.Add(turned, first ? faces.Current().Reversed() : faces.Current());
        first = false;
      }
      shell = turned;
    }
    if (reversed)
      shell.Reverse();
    QORBody* body = Body(shell);
    return body ? dynamic_cast<QORShell*>(body->GetDomain(1)) : nullptr;
  }

  /// The solid of outer and cavities (their roles set here) through a new body; null when
  /// completion refuses.
  QORBody* Solid(QORShell* outer, const std::vector<QORShell*>& cavities) {
    QORBody* body = Container()->CreateBody();
    QORLump* lump = body->CreateLump();
    QORVolume* volume = body->CreateVolume();
    EXPECT_NE(lump, nullptr);
    EXPECT_NE(volume, nullptr);
    outer->SetOrientation(1);
    EXPECT_TRUE(volume->AddShell(outer, 10));
    for (QORShell* cavity : cavities) {
      cavity->SetOrientation(-1);
      EXPECT_TRUE(volume->AddShell(cavity, 10));
    }
    EXPECT_TRUE(lump->AddVolume(volume, 1));
    EXPECT_TRUE(body->AddLump(lump, 3));
    if (!body->Complete(0, "", 0)) {
      EXPECT_EQ(body->GetNumberOfDomains(), 0) << "a refused solid leaves no lump";
      return nullptr;
    }
    return body;
  }
};

} // namespace

// Whatever the orientations the shells come with (each shell either way, a face turned against
// its neighbours), the solid is the cube of 10 less its cavity of 2: valid, volume 992, and a
// point inside the cavity is outside the material.
TEST_F(QORSolidFromShellsTest, Complete_AnyOrientationsGiveTheSolidWithItsCavity) {
  struct Case {
    bool outerReversed, cavityReversed, faceTurned;
  };
  for (const Case& c :
       {Case{false, false, false}, Case{false, true, false}, Case{true, false, false},
        Case{true, true, false}, Case{false, false, true}, Case{true, true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.outerReversed << c.cavityReversed << c.faceTurned);
    QORShell* outer = CubeShell(0.0, 10.0, c.outerReversed, c.faceTurned);
    QORShell* cavity = CubeShell(4.0, 2.0, c.cavityReversed, c.faceTurned);
    ASSERT_TRUE(outer && cavity);
    QORBody* solid = Solid(outer, {cavity});
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->GetNumberOfDomains(), 1);
    QORDomain* lump = solid->GetDomain(1);
    ASSERT_EQ(lump->GetDimension(), 3);
    auto* volume = dynamic_cast<QORVolume*>(lump->GetCell(1));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetNumberOfDomains(), 2);
    const TopoDS_Shape& shape = QORKernelOf(solid)->shape;
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    EXPECT_NEAR(SignedVolume(shape), 992.0, 1e-6);
    TopoDS_Shape kernelSolid = TopExp_Explorer(shape, TopAbs_SOLID).Current();
    BRepClass3d_SolidClassifier inCavity(kernelSolid, gp_Pnt(5, 5, 5), 1e-6);
    EXPECT_EQ(inCavity.State(), TopAbs_OUT);
    BRepClass3d_SolidClassifier inMaterial(kernelSolid, gp_Pnt(1, 1, 1), 1e-6);
    EXPECT_EQ(inMaterial.State(), TopAbs_IN);
  }
}

// A cavity outside its outer shell, or a shell with a free edge, is refused: completion answers
// false and the body gets no lump (checked in Solid). So is a volume without an outer shell.
TEST_F(QORSolidFromShellsTest, Complete_RefusesCavityOutsideOrOpenShell) {
  EXPECT_EQ(Solid(CubeShell(0.0, 10.0, false), {CubeShell(20.0, 2.0, false)}), nullptr)
      << "cavity outside";
  QORBody* open = QORMakeShellBody(Container(), 5);
  auto* openShell = dynamic_cast<QORShell*>(open->GetDomain(1));
  ASSERT_NE(openShell, nullptr);
  EXPECT_EQ(Solid(openShell, {}), nullptr) << "a shell with free edges";
  EXPECT_EQ(Solid(CubeShell(0.0, 10.0, false), {CubeShell(4.0, 2.0, false)}) != nullptr, true)
      << "the same pieces, well placed, do make a solid";

  QORBody* body = Container()->CreateBody();
  QORLump* lump = body->CreateLump();
  QORVolume* volume = body->CreateVolume();
  QORShell* cavity = CubeShell(4.0, 2.0, false);
  cavity->SetOrientation(-1);
  ASSERT_TRUE(volume->AddShell(cavity));
  EXPECT_FALSE(volume->AddShell(cavity)) << "a shell is given once";
  ASSERT_TRUE(lump->AddVolume(volume));
  EXPECT_FALSE(lump->AddVolume(volume)) << "a volume belongs to one lump";
  ASSERT_TRUE(body->AddLump(lump, 3));
  EXPECT_FALSE(body->AddLump(lump, 3));
  EXPECT_FALSE(body->Complete()) << "no outer shell";
  EXPECT_TRUE(body->IsEmpty());
}

// Inversion turns the shell over in its body, so its signed volume changes sign; the flag query
// (argument 1) answers non-zero exactly for the shell whose faces point into the cube.
TEST_F(QORSolidFromShellsTest, Shell_InversionAndInwardFlag) {
  QORShell* shell = CubeShell(0.0, 1.0, false);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetFlag(1), 0);
  EXPECT_EQ(shell->GetFlag(2), 0) << "only flag 1 is answered";
  const double outward =
      SignedVolume(TopExp_Explorer(QORKernelOf(shell->GetBody())->shape, TopAbs_SHELL).Current());
  QORListPtrQORCell before;
  shell->GetCells(before);
  ASSERT_TRUE(shell->Invert());
  EXPECT_NE(shell->GetFlag(1), 0) << "faces now point inwards";
  const double inward =
      SignedVolume(TopExp_Explorer(QORKernelOf(shell->GetBody())->shape, TopAbs_SHELL).Current());
  EXPECT_NEAR(outward, 1.0, 1e-9);
  EXPECT_NEAR(inward, -1.0, 1e-9);
  QORListPtrQORCell after;
  shell->GetCells(after);
  EXPECT_EQ(CellSet(before), CellSet(after)) << "the faces keep their cells";
  ASSERT_TRUE(shell->Invert());
  EXPECT_EQ(shell->GetFlag(1), 0);
  shell->SetOrientation(0);
  EXPECT_EQ(shell->GetOrientation(), 1) << "a role is 1 or -1";
}

// The clone of a cube shell is the one shell of a new body of 6 faces; each face's image is a
// distinct face of that copy.
TEST_F(QORSolidFromShellsTest, Clone_ShellGivesNewBodyAndFaceImages) {
  QORShell* shell = CubeShell(0.0, 1.0, false);
  ASSERT_NE(shell, nullptr);
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(NewConfiguration());
  auto* clone = new QORCloneManager(Container(), 1, configuration.Ptr());
  ASSERT_TRUE(clone->Add(shell, nullptr));
  ASSERT_EQ(clone->Run(), QORRunOk);
  auto* copy = dynamic_cast<QORShell*>(clone->ReadImage(shell));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetBody(), shell->GetBody());
  EXPECT_EQ(copy->GetBody()->GetNumberOfDomains(), 1);
  EXPECT_EQ(copy->GetNumberOfCells(), 6);
  QORListPtrQORCell faces;
  shell->GetCells(faces);
  std::set<QORCell*> images;
  for (int i = 1; i <= faces.Size(); ++i) {
    auto* image = dynamic_cast<QORCell*>(clone->ReadImage(faces[i]));
    ASSERT_NE(image, nullptr) << "face " << i;
    EXPECT_EQ(image->GetBody(), copy->GetBody());
    EXPECT_TRUE(copy->HoldsCell(image));
    images.insert(image);
  }
  EXPECT_EQ(images.size(), 6u);
  // A solid built from the copy pairs its faces back through the shared sub-shapes.
  QORBody* solid = Solid(copy, {});
  ASSERT_NE(solid, nullptr);
  for (QORCell* image : images)
    EXPECT_NE(solid->FindCell(image), nullptr);
  clone->Remove();
}
