// The volume importer: exchange volumes of closed shells become one solid (the outer shell found
// by boxes, cavities inside it), the shells' statuses merge, and without a solid the shells become
// datum features of their own or their faces are imported one by one.
#include "QORPartImportedElementTestSupport.h"

#include "QORBodyCounts.h"
#include "QORDXApplicativeDataMapping.h"
#include "QORExchangeInstanceConstructor.h"
#include "QORExchangeMapping.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeVolume.h"
#include "QORMathBox.h"
#include "QORMathTransformation.h"
#include "QORPartImportedShell.h"
#include "QORPartImportedVolume.h"
#include "QORPartNames.h"
#include "QORTopologyKernel.h"
#include "QORVolume.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace paxdrel_import_test;

namespace {

double VolumeOf(const QORBody* body) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(QORKernelOf(body)->shape, props);
  return props.Mass();
}

bool IsValid(const QORBody* body) {
  return BRepCheck_Analyzer(QORKernelOf(body)->shape).IsValid() == Standard_True;
}

/// The exchange faces a face importer of the face-by-face road was asked to create, by identifier.
std::vector<int>& FacesImportedOneByOne() {
  static std::vector<int> faces;
  return faces;
}

/// A face importer standing in for the module's own on the face-by-face road: it records the face.
class RecordingFaceImporter : public QORPartImportedElement {
public:
  QORBaseUnknown_var Create(QORBaseUnknown_var& input, QORIExchangeInterface_var&) override {
    QORIExchangeProperty_var property(input);
    int id = 0;
    if (property && property->GetId(&id) == S_OK)
      FacesImportedOneByOne().push_back(id);
    return QORBaseUnknown_var();
  }
};

QORIExchangeElement_var MakeRecordingFaceImporter() {
  auto* importer = new RecordingFaceImporter;
  QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  return handle;
}

/// The import's mapping, making the recording face importer, for the life of a test.
class ScopedFaceMapping {
public:
  ScopedFaceMapping() {
    FacesImportedOneByOne().clear();
    auto* mapping = new QORExchangeMapping;
    mapping->Add(new QORExchangeInstanceConstructor(QORIExchangeFace::ClassId(),
                                                    &MakeRecordingFaceImporter));
    SetStaticMapping(mapping);
  }
  ~ScopedFaceMapping() { DeleteInstanceMapping(); }
  ScopedFaceMapping(const ScopedFaceMapping&) = delete;
  ScopedFaceMapping& operator=(const ScopedFaceMapping&) = delete;
};

/// Volume imports through the test document, which records every datum feature.
class QORPartImportedVolumeTest : public ImportTest {
protected:
  // The shells' faces need the module's surface and curve importers, as the VRAX document's
  // dispatcher gives them.
  void SetUp() override { _document->engine->answerFromFactoryTable = true; }
  void TearDown() override {
    _handle = nullptr;
    _input = nullptr;
    ImportTest::TearDown();
  }

  /// Imports volume with a new importer (kept until the test ends); returns Create's handle.
  QORBaseUnknown_var Import(QORExchangeModelVolume* volume,
                            QORMathTransformation* placement = nullptr) {
    _handle = ElementHandle(_importer);
    if (placement)
      _importer->SetTransfo(placement);
    _input = QORBaseUnknown_var(volume);
    return _importer->Create(_input, _document->handle);
  }
  const std::vector<DatumCall>& Calls() const { return _document->engine->calls; }
  std::vector<int> Types() const {
    std::vector<int> types;
    for (const DatumCall& call : Calls())
      types.push_back(call.type);
    return types;
  }
  int Status() const { return GetSpecialStatus(_input.Ptr()); }
  /// The body of the single datum feature of type 1.
  QORBody* Solid() const {
    QORBody* solid = nullptr;
    for (const DatumCall& call : Calls())
      if (call.type == QORPartDatumType::kVolume)
        solid = dynamic_cast<QORBody*>(call.body.Ptr());
    return solid;
  }
  QOR_var<QORExchangeModelVolume> Cube(double size = 1.0) {
    return QORExchangeModelBuilder::MakeVolumeWithCavities(_model, QORMathPoint(0, 0, 0), size, {});
  }
  /// The cube [0, 10]^3 with the given cube cavities.
  QOR_var<QORExchangeModelVolume>
  CubeWithCavities(const std::vector<std::pair<QORMathPoint, double>>& cavities) {
    return QORExchangeModelBuilder::MakeVolumeWithCavities(_model, QORMathPoint(0, 0, 0), 10.0,
                                                           cavities);
  }

  QORPartImportedVolume* _importer = nullptr;
  QORIExchangeElement_var _handle;
  QORBaseUnknown_var _input;
};

} // namespace

// The merge rule: 1 yields to anything, 2 to anything but 1 and 2, any other status stays.
TEST(QORPartImportedVolumeStatusTest, MergeStatus_OfShellStatusesInOrder) {
  struct Case {
    std::vector<int> shells;
    int volume;
  };
  for (const Case& c : {Case{{1, 2, -1}, -1}, Case{{1, 2, 2}, 2}, Case{{0, 2}, 0}, Case{{2, 1}, 2},
                        Case{{1, 1}, 1}, Case{{2, 6}, 6}, Case{{-1, 0}, -1}}) {
    int status = 1;
    for (int shell : c.shells)
      status = QORPartImportedVolume::MergeStatus(status, shell);
    EXPECT_EQ(status, c.volume) << ::testing::PrintToString(c.shells);
  }
}

// A volume of one closed cube shell: one solid of volume 1, valid, handed over as the only datum
// feature (type 1), and Create answers its handle; the volume is reported created.
TEST_F(QORPartImportedVolumeTest, Cube_OneSolidAsVolumeDatumFeature) {
  QOR_var<QORExchangeModelVolume> cube = Cube();
  ASSERT_TRUE(cube);
  QORBaseUnknown_var result = Import(cube.Ptr());
  EXPECT_EQ(Types(), std::vector<int>{QORPartDatumType::kVolume});
  QORBody* solid = Solid();
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(result.Ptr(), static_cast<QORBaseUnknown*>(solid));
  ExpectBody(solid, {1, 6, 12, 8});
  EXPECT_NEAR(VolumeOf(solid), 1.0, 1e-9);
  EXPECT_TRUE(IsValid(solid));
  EXPECT_EQ(Status(), QORPartStatus::kCreated);
  QORPartImportedShell** shells = nullptr;
  EXPECT_EQ(_importer->EnumShells(shells), 1);
  EXPECT_NE(shells, nullptr);
}

// The cube [0, 10]^3 with the cavity [4, 6]^3, given outer first and inner first: one valid
// solid bounded by two shells, volume 992. Given inner first, the second shell's box contains the
// first's, so it is taken as the outer shell and the three messages say so.
TEST_F(QORPartImportedVolumeTest, Cavity_OuterFirstOrInnerFirstGiveTheSameSolid) {
  for (bool innerFirst : {false, true}) {
    SCOPED_TRACE(innerFirst ? "inner first" : "outer first");
    _document->engine->calls.clear();
    _sink->Clear();
    QOR_var<QORExchangeModelVolume> given = CubeWithCavities({{QORMathPoint(4, 4, 4), 2.0}});
    ASSERT_TRUE(given);
    QOR_var<QORExchangeModelVolume> volume = given;
    if (innerFirst) {
      volume = _model.Make<QORExchangeModelVolume>();
      volume->AddShell(given->Shell(2));
      volume->AddShell(given->Shell(1));
    }
    QORBaseUnknown_var result = Import(volume.Ptr());
    QORBody* solid = Solid();
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(result);
    EXPECT_TRUE(IsValid(solid));
    EXPECT_NEAR(VolumeOf(solid), 992.0, 1e-6);
    QORListPtrQORCell volumes;
    ASSERT_EQ(solid->GetCells(3, volumes), 1);
    EXPECT_EQ(static_cast<QORVolume*>(volumes[1])->GetNumberOfDomains(), 2);
    EXPECT_EQ(Status(), QORPartStatus::kCreated);
    const int expected = innerFirst ? 1 : 0;
    EXPECT_EQ(Count("QORPartImportedVolume.Warning.WrongOuterShell"), expected);
    EXPECT_EQ(Count("QORPartImportedVolume.Info.WrongOuterShell"), expected);
    EXPECT_EQ(Count("QORPartImportedVolume.Info.NewOuterShell"), expected);
    if (innerFirst) {
      EXPECT_EQ(_sink->LastInteger("QORPartImportedVolume.Warning.WrongOuterShell"), 2);
      EXPECT_EQ(_sink->LastInteger("QORPartImportedVolume.Info.NewOuterShell"), 2);
    }
    EXPECT_EQ(Count("QORPartImportedVolume.Error.WrongInnerShell"), 0);
  }
}

// Two cavities: volume 1000 - 8 - 8, and a point inside a cavity is outside the material.
TEST_F(QORPartImportedVolumeTest, Cavities_TwoCubesTakenOut) {
  QOR_var<QORExchangeModelVolume> volume =
      CubeWithCavities({{QORMathPoint(1, 1, 1), 2.0}, {QORMathPoint(5, 5, 5), 2.0}});
  ASSERT_TRUE(volume);
  Import(volume.Ptr());
  QORBody* solid = Solid();
  ASSERT_NE(solid, nullptr);
  EXPECT_TRUE(IsValid(solid));
  EXPECT_NEAR(VolumeOf(solid), 984.0, 1e-6);
  const TopoDS_Shape kernelSolid =
      TopExp_Explorer(QORKernelOf(solid)->shape, TopAbs_SOLID).Current();
  EXPECT_EQ(BRepClass3d_SolidClassifier(kernelSolid, gp_Pnt(2, 2, 2), 1e-6).State(), TopAbs_OUT);
  EXPECT_EQ(BRepClass3d_SolidClassifier(kernelSolid, gp_Pnt(4, 4, 4), 1e-6).State(), TopAbs_IN);
}

// A second shell lying outside the first is no cavity: no solid is made of them; the volume is
// reported 2, Create answers null and each closed shell becomes a datum feature of type 2.
TEST_F(QORPartImportedVolumeTest, ShellOutsideTheOuter_NoSolidShellsAsClosedShells) {
  QOR_var<QORExchangeModelVolume> volume = CubeWithCavities({{QORMathPoint(20, 20, 20), 2.0}});
  ASSERT_TRUE(volume);
  QORBaseUnknown_var result = Import(volume.Ptr());
  EXPECT_FALSE(result);
  EXPECT_EQ(Count("QORPartImportedVolume.Error.WrongInnerShell"), 1);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedVolume.Error.WrongInnerShell"), 2);
  EXPECT_EQ(Solid(), nullptr);
  EXPECT_EQ(Types(),
            (std::vector<int>{QORPartDatumType::kClosedShell, QORPartDatumType::kClosedShell}));
  EXPECT_EQ(Status(), QORPartStatus::kDegenerate);
}

// A cavity that misses a face is not closed: no solid, a null handle, both shells as datum
// features of type 2. The volume is not reported created: 2 when the shell importer hands its
// open shell back, -1 while it hands none (a status of 1 without a modeler shell).
TEST_F(QORPartImportedVolumeTest, OpenCavity_NoSolidShellsAsClosedShells) {
  QOR_var<QORExchangeModelVolume> full = CubeWithCavities({{QORMathPoint(4, 4, 4), 2.0}});
  ASSERT_TRUE(full);
  QOR_var<QORExchangeModelShell> open = _model.Make<QORExchangeModelShell>();
  for (int i = 1; i <= 5; ++i)
    open->AddFace(full->Shell(2)->Face(i), full->Shell(2)->Orientation(i));
  open->SetReversed(true);
  QOR_var<QORExchangeModelVolume> volume = _model.Make<QORExchangeModelVolume>();
  volume->AddShell(full->Shell(1));
  volume->AddShell(open.Ptr());
  QORBaseUnknown_var result = Import(volume.Ptr());
  EXPECT_FALSE(result);
  EXPECT_TRUE(Status() == QORPartStatus::kDegenerate || Status() == -1) << Status();
  EXPECT_EQ(Solid(), nullptr);
  ASSERT_EQ(Calls().size(), 2u);
  for (const DatumCall& call : Calls()) {
    EXPECT_EQ(call.type, QORPartDatumType::kClosedShell);
    EXPECT_TRUE(call.body);
  }
}

// When the second shell's datum feature is refused, only that shell's faces are imported one by
// one; the first keeps its datum feature, so each face reaches the file once. The volume reports
// 0 and the error.
TEST_F(QORPartImportedVolumeTest, RefusedShellDatumFeature_OnlyThatShellFaceByFace) {
  ScopedFaceMapping mapping;
  QOR_var<QORExchangeModelVolume> volume = CubeWithCavities({{QORMathPoint(20, 20, 20), 2.0}});
  ASSERT_TRUE(volume);
  _document->engine->datumAnswers = {1, 0};
  Import(volume.Ptr());
  ASSERT_EQ(Types(),
            (std::vector<int>{QORPartDatumType::kClosedShell, QORPartDatumType::kClosedShell}));
  std::vector<int> expected;
  for (int i = 1; i <= 6; ++i)
    expected.push_back(volume->Shell(2)->Face(i)->Id());
  EXPECT_EQ(FacesImportedOneByOne(), expected);
  EXPECT_EQ(Status(), 0);
  EXPECT_GE(Count("QORPartImportedElement.Error.Create"), 1);
}

// The failure ending: an input that is not a volume, a volume without shells, and a user
// interruption after the first shell each report -1 with no datum feature and a null handle.
TEST_F(QORPartImportedVolumeTest, FailureEnding_NotAVolumeNoShellInterrupted) {
  struct Case {
    const char* name;
    std::function<QORBaseUnknown_var()> input;
    bool interrupt;
  };
  const std::vector<Case> cases = {
      {"not a volume", [&] { return LineInput(); }, false},
      {"no shell", [&] { return QORBaseUnknown_var(_model.Make<QORExchangeModelVolume>().Ptr()); },
       false},
      {"interrupted", [&] { return QORBaseUnknown_var(Cube().Ptr()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _document->engine->calls.clear();
    QORIExchangeElement_var handle = ElementHandle(_importer);
    QORBaseUnknown_var input = c.input();
    std::unique_ptr<ScopedController> controller;
    if (c.interrupt) {
      controller = std::make_unique<ScopedController>();
      controller->Controller().Interrupt();
    }
    EXPECT_FALSE(_importer->Create(input, _document->handle));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), -1);
  }
}

// The solid moved by the held placement: the box of the datum feature's body is the moved one.
TEST_F(QORPartImportedVolumeTest, Placement_MovesTheSolid) {
  QOR_var<QORExchangeModelVolume> cube = Cube();
  QORMathTransformation placement(QORMathVector(5, 0, 0));
  Import(cube.Ptr(), &placement);
  QORBody* solid = Solid();
  ASSERT_NE(solid, nullptr);
  QORMathBox box;
  ASSERT_TRUE(solid->GetBoundingBox(box));
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  EXPECT_NEAR(xmin, 5.0, 1e-3);
  EXPECT_NEAR(xmax, 6.0, 1e-3);
  EXPECT_NEAR(VolumeOf(solid), 1.0, 1e-9);
}

// The solid keeps its faces' properties: a face carrying its own colour hands it to the solid's
// face (255, 0, 0, 255 in the colour lists of the volume's datum feature), the face's property is
// stored under the solid face's identifier, and the applicative-data mapping leads from the
// exchange face to the solid's face; the same when the solid is moved by a placement.
TEST_F(QORPartImportedVolumeTest, FaceColour_ReachesTheSolidsFace) {
  for (bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed" : "not placed");
    _document->engine->calls.clear();
    QORDXApplicativeDataMapping::CreateInstance()->SetCompleteTable(false);
    QOR_var<QORExchangeModelVolume> cube = Cube();
    ASSERT_TRUE(cube);
    QORExchangeModelFace* face = cube->Shell(1)->Face(1);
    face->SetColor(1.0, 0.0, 0.0);
    QORMathTransformation placement(QORMathVector(5, 0, 0));
    Import(cube.Ptr(), placed ? &placement : nullptr);
    QORBody* solid = Solid();
    ASSERT_NE(solid, nullptr);
    QORMathBox box;
    ASSERT_TRUE(solid->GetBoundingBox(box));
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
    box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
    EXPECT_NEAR(xmin, placed ? 5.0 : 0.0, 1e-3);

    QORCell* coloured = nullptr;
    for (const auto& [cell, channels] : Calls().back().colouredCells)
      if (cell && cell->GetBody() == solid) {
        EXPECT_EQ(channels, (std::array<int, 4>{255, 0, 0, 255}));
        EXPECT_EQ(coloured, nullptr) << "one face of the solid carries the colour";
        coloured = cell;
      }
    ASSERT_NE(coloured, nullptr);
    QORIExchangeProperty_var stored;
    _document->engine->GetPropertyFromHRXID(coloured->GetPersistentTag(), stored);
    EXPECT_EQ(stored.Ptr() ? stored->GetImpl() : nullptr, static_cast<QORBaseUnknown*>(face));
    QORRawCollint* first = nullptr;
    QORRawCollint* second = nullptr;
    std::vector<int> mapped;
    if (QORDXApplicativeDataMapping::GetInstance()->LocateInputID(face->Id(), first, second) > 0 &&
        first)
      for (int i = 1; i <= first->Size(); ++i)
        mapped.push_back((*first)[i]);
    delete first;
    delete second;
    EXPECT_NE(
        std::find(mapped.begin(), mapped.end(), static_cast<int>(coloured->GetPersistentTag())),
        mapped.end());
    QORDXApplicativeDataMapping::DeleteInstance();
  }
}
