// Free elements of an input document through the VRAX document's Import: each reaches the
// dispatcher's row of its kind (a curve refined by its curve type), and the importer of that row
// makes its datum feature.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelPoint.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeOutputDocument.h"
#include "QORVRAXInterface.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

namespace {

// The VRAX document, recording the identifier each element is dispatched on; the rows of the
// circle and the point answer test importers of the container road, so that what is checked is
// the dispatch alone.
class QORDispatchRecordingDocument : public QORVRAXInterface {
public:
  using QORVRAXInterface::CreateOutputElement;
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override {
    dispatched.push_back(interfaceId);
    QORTestContainerImporter* importer = nullptr;
    if (interfaceId == IID_QORIExchangeCircle) {
      QORIExchangeElement_var handle = ElementHandle(importer);
      importer->output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}};
      return handle;
    }
    if (interfaceId == IID_QORIExchangePoint) {
      QORIExchangeElement_var handle = ElementHandle(importer);
      importer->output.points = {QORMathPoint(1, 2, 3)};
      return handle;
    }
    return QORVRAXInterface::CreateOutputElement(interfaceId);
  }

  std::vector<IID> dispatched;
};

class QORVRAXFreeElementsTest : public ImportTest {
protected:
  QORVRAXFreeElementsTest()
      : _folder(std::filesystem::temp_directory_path() /
                ("paxdrel-free-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(_folder);
  }
  ~QORVRAXFreeElementsTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }

  std::filesystem::path _folder;
};

} // namespace

// A free circle and a free point, as a translator hands them over, reach the rows of
// QORIExchangeCircle and QORIExchangePoint; both importers run and both bodies are listed.
// Handed out as plain model objects they dispatched on their model classes and matched no row.
TEST_F(QORVRAXFreeElementsTest, FreeCircleAndPoint_ReachTheirRows) {
  auto circle = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0), 10.0));
  auto point = _model.Make<QORExchangeModelPoint>();
  ASSERT_TRUE(point->SetPoint(QORMathPoint(1, 2, 3)));
  auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
  input->SetFileName((_folder / "free.igs").string().c_str());
  ASSERT_TRUE(input->AddGeometricalElement(circle.Ptr()));
  ASSERT_TRUE(input->AddGeometricalElement(point.Ptr()));

  RegisterImportTestClasses();
  auto* document = new QORDispatchRecordingDocument;
  QORIExchangeOutputDocument_var output(static_cast<QORBaseUnknown*>(document));
  document->Release();
  ASSERT_TRUE(output);
  ASSERT_EQ(output->Initialize(), S_OK);
  EXPECT_EQ(output->Import(QORIExchangeInputDocument_var(input.Ptr()).Ptr()), S_OK);

  ASSERT_EQ(document->dispatched.size(), 2u);
  EXPECT_TRUE(document->dispatched[0] == IID_QORIExchangeCircle) << "the curve type refines it";
  EXPECT_TRUE(document->dispatched[1] == IID_QORIExchangePoint);
  QORListValQORBaseUnknown_var* elements = document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  int wires = 0, vertices = 0;
  for (int i = 1; i <= elements->Size(); ++i) {
    QORBody_var made((*elements)[i]);
    ASSERT_TRUE(made);
    for (int d = 1; d <= made->GetNumberOfDomains(); ++d) {
      wires += made->GetDomain(d)->GetDimension() == 1;
      vertices += made->GetDomain(d)->GetDimension() == 0;
    }
  }
  EXPECT_EQ(wires, 1) << "the circle's importer made its body";
  EXPECT_EQ(vertices, 1) << "the point's importer made its body";
  document->Clean();
}
