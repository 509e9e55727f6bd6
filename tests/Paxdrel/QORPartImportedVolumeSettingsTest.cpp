// The volume importer under settings read once per process: the lump road for a single shell
// (QORDXNoUseClosedShell), and the face-by-face import of the shells of a volume that gives no
// solid (QORDXNoCreateDatumFeature). The file runs in two executables, one per setting; each test
// runs where its setting is defined.
#include "QORPartImportedElementTestSupport.h"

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
#include "QORPartImportedVolume.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORTopologyKernel.h"
#include "QORVolume.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <set>
#include <vector>

using namespace paxdrel_import_test;

namespace {

std::vector<int>& FacesImportedOneByOne() {
  static std::vector<int> faces;
  return faces;
}

/// Stands in for the module's face importer on the face-by-face road: it records the face.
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

class QORPartImportedVolumeSettingsTest : public ImportTest {
protected:
  void SetUp() override { _document->engine->answerFromFactoryTable = true; }
  static bool NoCreateDatumFeature() {
    return QORPartSettings::Loaded()._ImportedVolume.QORDXNoCreateDatumFeature == 1;
  }
  static bool NoUseClosedShell() {
    return QORPartSettings::Loaded()._ImportedVolume.QORDXNoUseClosedShell == 1;
  }
  void TearDown() override {
    _handle = nullptr;
    _input = nullptr;
    ImportTest::TearDown();
  }
  QORBaseUnknown_var Import(QORExchangeModelVolume* volume) {
    _handle = ElementHandle(_importer);
    _input = QORBaseUnknown_var(volume);
    return _importer->Create(_input, _document->handle);
  }
  const std::vector<DatumCall>& Calls() const { return _document->engine->calls; }

  QORPartImportedVolume* _importer = nullptr;
  QORIExchangeElement_var _handle;
  QORBaseUnknown_var _input;
};

} // namespace

// Without the close road, the single cube shell is copied into a lump with the outer role: one
// valid solid of volume 1, the volume's datum feature (type 1).
TEST_F(QORPartImportedVolumeSettingsTest, NoUseClosedShell_LumpRoadForOneShell) {
  if (!NoUseClosedShell())
    GTEST_SKIP() << "runs where QORDXNoUseClosedShell is defined";
  QOR_var<QORExchangeModelVolume> cube =
      QORExchangeModelBuilder::MakeVolumeWithCavities(_model, QORMathPoint(0, 0, 0), 1.0, {});
  ASSERT_TRUE(cube);
  QORBaseUnknown_var result = Import(cube.Ptr());
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].type, QORPartDatumType::kVolume);
  auto* solid = dynamic_cast<QORBody*>(result.Ptr());
  ASSERT_NE(solid, nullptr);
  GProp_GProps props;
  BRepGProp::VolumeProperties(QORKernelOf(solid)->shape, props);
  EXPECT_NEAR(props.Mass(), 1.0, 1e-9);
  EXPECT_TRUE(BRepCheck_Analyzer(QORKernelOf(solid)->shape).IsValid());
  EXPECT_EQ(GetSpecialStatus(_input.Ptr()), QORPartStatus::kCreated);
}

// No solid (the cavity misses a face) and no datum features for shells: the faces of both shells
// are imported one by one, each once, and the volume reports 0.
TEST_F(QORPartImportedVolumeSettingsTest, NoCreateDatumFeature_FacesOfEveryShellOnce) {
  if (!NoCreateDatumFeature())
    GTEST_SKIP() << "runs where QORDXNoCreateDatumFeature is defined";
  FacesImportedOneByOne().clear();
  auto* mapping = new QORExchangeMapping;
  mapping->Add(
      new QORExchangeInstanceConstructor(QORIExchangeFace::ClassId(), &MakeRecordingFaceImporter));
  SetStaticMapping(mapping);

  QOR_var<QORExchangeModelVolume> full = QORExchangeModelBuilder::MakeVolumeWithCavities(
      _model, QORMathPoint(0, 0, 0), 10.0, {{QORMathPoint(4, 4, 4), 2.0}});
  ASSERT_TRUE(full);
  QOR_var<QORExchangeModelShell> open = _model.Make<QORExchangeModelShell>();
  for (int i = 1; i <= 5; ++i)
    open->AddFace(full->Shell(2)->Face(i), full->Shell(2)->Orientation(i));
  open->SetReversed(true);
  QOR_var<QORExchangeModelVolume> volume = _model.Make<QORExchangeModelVolume>();
  volume->AddShell(full->Shell(1));
  volume->AddShell(open.Ptr());
  EXPECT_FALSE(Import(volume.Ptr()));
  DeleteInstanceMapping();

  EXPECT_TRUE(Calls().empty()) << "no datum feature of type 2";
  std::multiset<int> expected;
  for (QORExchangeModelShell* shell : {full->Shell(1), open.Ptr()})
    for (int i = 1; i <= shell->FaceCount(); ++i)
      expected.insert(shell->Face(i)->Id());
  EXPECT_EQ(expected.size(), 11u);
  EXPECT_EQ(std::multiset<int>(FacesImportedOneByOne().begin(), FacesImportedOneByOne().end()),
            expected);
  EXPECT_EQ(GetSpecialStatus(_input.Ptr()), 0);
}
