// Both creation roads into the VRAX output document: the bodies the test importers make become the
// document's datum features, Close writes them to a ".VRAX" file, and an input document reads them
// back.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORDictionary.h"
#include "QORDomain.h"
#include "QORGeoFactory.h"
#include "QORIHRXObject.h"
#include "QORVRAXInterface.h"

#include <unistd.h>

#include <filesystem>
#include <string>

using namespace paxdrel_import_test;

namespace {

// A VRAX document made through the dictionary, held by its exchange document TIE.
QORIExchangeInterface_var MakeVRAXDocument() {
  // The object comes back as an untyped pointer, so the cast below must name the same interface as
  // the ClassId asked for. On failure the caller gets an empty handle to assert on.
  void* made = nullptr;
  if (QORCreateLateTypeObject("VRAX", QORIExchangeInterface::ClassId(), &made) != S_OK)
    return QORIExchangeInterface_var();
  return QORIExchangeInterface_var::Adopt(static_cast<QORIExchangeInterface*>(made));
}

// Gives access to calls made on the implementation, such as Initialize and LoadInputFile. The
// result is null for another kind of document and is valid only while the document lives.
QORVRAXInterface* Impl(const QORIExchangeInterface_var& document) {
  return dynamic_cast<QORVRAXInterface*>(document.GetImpl());
}

// Gives each test its own folder, named from the process id and the test name, so that parallel
// runs do not overwrite each other's files.
class VRAXRoadTest : public ImportTest {
protected:
  VRAXRoadTest()
      : _folder(std::filesystem::temp_directory_path() /
                ("paxdrel-import-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(_folder);
  }
  ~VRAXRoadTest() override {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do.
    std::filesystem::remove_all(_folder, ignored);
  }

  std::filesystem::path _folder;
};

} // namespace

TEST_F(VRAXRoadTest, BothRoads_BodiesWrittenAndReadBack) {
  const std::string name = (_folder / "imported").string();
  {
    // The output document lives only in this block, so its handle is released before the file is
    // read back.
    QORIExchangeInterface_var output = MakeVRAXDocument();
    ASSERT_TRUE(output) << "the module registers the VRAX document";
    ASSERT_EQ(Impl(output)->Initialize(), S_OK);
    ASSERT_EQ(output->InitializeAsOutput(QORUnicodeString(name.c_str())), S_OK);

    QORTestM2Importer* face = nullptr;
    QORIExchangeElement_var faceElement = ElementHandle(face);
    QORBaseUnknown_var faceInput = FaceInput();
    faceElement->Create(faceInput, output);

    QORTestContainerImporter* wire = nullptr;
    QORIExchangeElement_var wireElement = ElementHandle(wire);
    // The segments share the point (4, 0, 0), so they form one connected wire and count as one
    // domain below.
    wire->output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0)},
                          {QORMathPoint(4, 0, 0), QORMathPoint(4, 4, 0)}};
    QORBaseUnknown_var wireInput = LineInput();
    wireElement->Create(wireInput, output);

    EXPECT_EQ(output->Close(), S_OK);
  }
  const std::string file = name + ".VRAX";
  ASSERT_TRUE(std::filesystem::exists(file));

  QORIExchangeInterface_var input = MakeVRAXDocument();
  ASSERT_TRUE(input);
  ASSERT_EQ(Impl(input)->LoadInputFile(QORUnicodeString(file.c_str())), S_OK);
  QORGeoFactory_var container = Impl(input)->GetGeometricContainer();
  ASSERT_TRUE(container);
  int surfaces = 0;
  int wires = 0;
  // Next(nullptr) gives the first object and a null result ends the walk. Objects that are not
  // bodies are skipped.
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root)) {
    QORBody_var body(static_cast<QORBaseUnknown*>(root));
    if (!body)
      continue;
    for (int d = 1; d <= body->GetNumberOfDomains(); ++d) {
      // Each comparison adds 0 or 1: dimension 2 counts as a surface, dimension 1 as a wire.
      // Domains are numbered from 1.
      surfaces += body->GetDomain(d)->GetDimension() == 2;
      wires += body->GetDomain(d)->GetDimension() == 1;
    }
  }
  EXPECT_EQ(surfaces, 1) << "the face of the M2 road";
  EXPECT_EQ(wires, 1) << "the wire of the container road";
  input->Close();
}
