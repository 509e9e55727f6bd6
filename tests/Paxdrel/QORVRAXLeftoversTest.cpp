// What a failed conversion leaves in the container never reaches the file: an import whose only
// face fails writes its KO geometry when the KO mode is on (QORDXForceKO, read once per process:
// this file runs in one executable with it and in one without), and no file otherwise.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelInputDocument.h"
#include "QORGeoFactory.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeOutputDocument.h"
#include "QORIHRXObject.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORVRAXInterface.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

namespace {

// A face importer whose M2 face cannot be transferred (its hole crosses its outer loop); its
// failure road keeps its surface as KO geometry, as the face importer does.
class QORFailingFaceImporter : public QORTestM2Importer {
public:
  void RetrieveGeometry(QORPartInterface* engine, QORBaseUnknown_var& input) override {
    QORTestM2Importer::RetrieveGeometry(engine, input);
    QORPartImportedRetrieveKOBodies ko(engine, input, GetExchangeErr());
    for (const auto& patch : patches) {
      QORListPtrQORSurface surfaces;
      int nbU = 0, nbV = 0;
      patch->CreateC2(surfaces, nbU, nbV);
      for (int i = 1; i <= surfaces.Size(); ++i)
        ko.Run(surfaces[i], QORPartImportedRetrieveKOBodies::kDefaultCode);
    }
  }
};

// The VRAX document with the failing importer for faces.
class QORLeftoversDocument : public QORVRAXInterface {
public:
  using QORVRAXInterface::CreateOutputElement;
  QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var& element) override {
    if (!QORIExchangeFace_var(element))
      return QORVRAXInterface::CreateOutputElement(element);
    QORFailingFaceImporter* face = nullptr;
    QORIExchangeElement_var handle = ElementHandle(face);
    face->first = FaceKind::CrossingHole;
    return handle;
  }
};

// The bodies among the roots of container (the other roots are the geometry they use).
std::vector<QORBody*> Bodies(QORGeoFactory* container) {
  std::vector<QORBody*> bodies;
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (QORBody_var body{static_cast<QORBaseUnknown*>(root)})
      bodies.push_back(body.Ptr());
  return bodies;
}

class QORVRAXLeftoversTest : public ImportTest {
protected:
  QORVRAXLeftoversTest()
      : _folder(std::filesystem::temp_directory_path() /
                ("paxdrel-leftovers-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(_folder);
  }
  ~QORVRAXLeftoversTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }

  std::filesystem::path _folder;
};

} // namespace

TEST_F(QORVRAXLeftoversTest, OnlyFaceFails_NoStrayObjectReachesTheFile) {
  QORExchangeModel model;
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
      model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 4.0, 4.0);
  QOR_var<QORExchangeModelBody> body = model.Make<QORExchangeModelBody>();
  ASSERT_TRUE(face && body);
  ASSERT_TRUE(body->AddFace(face.Ptr()));
  const std::string inputName = (_folder / "part.igs").string();
  QOR_var<QORExchangeModelInputDocument> input =
      QORExchangeModelBuilder::MakeInputDocument({body.Ptr()}, QORUnicodeString(inputName.c_str()));
  ASSERT_TRUE(input);
  const std::string file = (_folder / "part.VRAX").string();

  bool koMode = false;
  {
    RegisterImportTestClasses();
    auto* document = new QORLeftoversDocument;
    QORIExchangeOutputDocument_var output(static_cast<QORBaseUnknown*>(document));
    document->Release();
    ASSERT_TRUE(output);
    ASSERT_EQ(output->Initialize(), S_OK);
    koMode = document->CanCreateConstrGeomInBodyKO() != 0;
    // The group's element ran its importer, so the group and the import succeed; only Close
    // finds nothing to write.
    EXPECT_EQ(output->Import(QORIExchangeInputDocument_var(input.Ptr()).Ptr()), S_OK);

    // The face's p-curves and whatever the transfer made are gone; only a KO body the document
    // keeps is left, with the surface it uses.
    QORGeoFactory_var container = document->GetGeometricContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(Bodies(container.Ptr()).size(), koMode ? 1u : 0u);
    for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
      EXPECT_TRUE(root->IsPersistent()) << root->IsA() << ": only what the KO body keeps";
    EXPECT_EQ(output->Close(), koMode ? S_OK : E_FAIL);
  }

  if (!koMode) {
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to write: no file";
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  auto* reader = new QORVRAXInterface;
  QORIExchangeInputDocument_var read(static_cast<QORBaseUnknown*>(reader));
  reader->Release();
  ASSERT_EQ(read->LoadInputFile(QORUnicodeString(file.c_str())), S_OK);
  QORGeoFactory_var container = reader->GetGeometricContainer();
  const std::vector<QORBody*> bodies = Bodies(container.Ptr());
  ASSERT_EQ(bodies.size(), 1u) << "only the KO geometry";
  QORBody* ko = bodies[0];
  QORListPtrQORCell faces;
  EXPECT_EQ(ko->GetCells(2, faces), 1) << "a skin over the face's surface";
  EXPECT_EQ(read->Close(), S_OK);
}
