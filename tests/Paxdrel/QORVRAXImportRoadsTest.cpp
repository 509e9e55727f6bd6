// An input body of several elements through the VRAX output document's Import: a face goes the
// M2 road, an edge the container road, each through a test importer; Close writes both bodies to
// the ".VRAX" file, and an input document reads them back with their tags.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelInputDocument.h"
#include "QORGeoFactory.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeOutputDocument.h"
#include "QORIHRXObject.h"
#include "QORVRAXInterface.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

using namespace paxdrel_import_test;

namespace {

// The VRAX document with test importers for faces and edges: a document outside the module
// derives from the document and answers its own output elements.
class QORRoadsDocument : public QORVRAXInterface {
public:
  using QORVRAXInterface::CreateOutputElement;
  QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var& element) override {
    if (QORIExchangeFace_var(element)) {
      QORTestM2Importer* face = nullptr;
      return ElementHandle(face);
    }
    if (QORIExchangeEdge_var(element)) {
      QORTestContainerImporter* wire = nullptr;
      QORIExchangeElement_var handle = ElementHandle(wire);
      wire->output.lines = {{QORMathPoint(0, 0, 5), QORMathPoint(3, 0, 5)}};
      return handle;
    }
    return QORVRAXInterface::CreateOutputElement(element);
  }
};

class QORVRAXImportRoadsTest : public ImportTest {
protected:
  QORVRAXImportRoadsTest()
      : _folder(std::filesystem::temp_directory_path() /
                ("paxdrel-roads-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(_folder);
  }
  ~QORVRAXImportRoadsTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }

  std::filesystem::path _folder;
};

} // namespace

TEST_F(QORVRAXImportRoadsTest, BodyOfAFaceAndAnEdge_BothRoadsEndInTheFile) {
  QORExchangeModel model;
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
      model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 1.0);
  QOR_var<QORExchangeModelEdge> edge =
      QORExchangeModelBuilder::MakeLineEdge(model, QORMathPoint(0, 0, 5), QORMathPoint(3, 0, 5));
  QOR_var<QORExchangeModelBody> body = model.Make<QORExchangeModelBody>();
  ASSERT_TRUE(face && edge && body);
  ASSERT_TRUE(body->AddFace(face.Ptr()));
  ASSERT_TRUE(body->AddEdge(edge.Ptr()));
  const std::string inputName = (_folder / "part.igs").string();
  QOR_var<QORExchangeModelInputDocument> input =
      QORExchangeModelBuilder::MakeInputDocument({body.Ptr()}, QORUnicodeString(inputName.c_str()));
  ASSERT_TRUE(input);

  std::set<QORULONG32> written;
  {
    RegisterImportTestClasses();
    auto* document = new QORRoadsDocument;
    QORIExchangeOutputDocument_var output(static_cast<QORBaseUnknown*>(document));
    document->Release();
    ASSERT_TRUE(output);
    ASSERT_EQ(output->Initialize(), S_OK);
    EXPECT_EQ(output->Import(QORIExchangeInputDocument_var(input.Ptr()).Ptr()), S_OK);

    // Both bodies became datum features, one per road.
    QORListValQORBaseUnknown_var* elements = document->GetListOfElements();
    ASSERT_NE(elements, nullptr);
    int surfaces = 0, wires = 0;
    for (int i = 1; i <= elements->Size(); ++i) {
      QORBody_var made((*elements)[i]);
      ASSERT_TRUE(made);
      written.insert(made->GetPersistentTag());
      for (int d = 1; d <= made->GetNumberOfDomains(); ++d) {
        surfaces += made->GetDomain(d)->GetDimension() == 2;
        wires += made->GetDomain(d)->GetDimension() == 1;
      }
    }
    EXPECT_EQ(surfaces, 1) << "the face, through the M2 engine";
    EXPECT_EQ(wires, 1) << "the edge, through the container";
    EXPECT_EQ(output->Close(), S_OK);
  }

  // The output took the input's base name.
  const std::string file = (_folder / "part.VRAX").string();
  ASSERT_TRUE(std::filesystem::exists(file));
  auto* reader = new QORVRAXInterface;
  QORIExchangeInputDocument_var read(static_cast<QORBaseUnknown*>(reader));
  reader->Release();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->LoadInputFile(QORUnicodeString(file.c_str())), S_OK);
  QORGeoFactory_var container = reader->GetGeometricContainer();
  ASSERT_TRUE(container);
  std::set<QORULONG32> loaded;
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (QORBody_var loadedBody{static_cast<QORBaseUnknown*>(root)})
      loaded.insert(loadedBody->GetPersistentTag());
  EXPECT_EQ(loaded, written);
  EXPECT_EQ(read->Close(), S_OK);
}
