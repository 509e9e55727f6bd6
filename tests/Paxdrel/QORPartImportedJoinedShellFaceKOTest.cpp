// The joined-shell copy of QORDXFaceKO, read once at load: run with QORDXFaceKO=1 (the first 49
// bodies joined shells make in the module's life are discarded) and with QORDXFaceKO=2 (every
// body is).
#include "QORPartImportedElementTestSupport.h"

#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelJoinedShell.h"
#include "QORPartImportedJoinedShell.h"
#include "QORPartSettings.h"

#include <algorithm>
#include <vector>

using namespace paxdrel_import_test;

namespace {

class QORPartImportedJoinedShellFaceKOTest : public ImportTest {
protected:
  void SetUp() override { _document->engine->answerFromFactoryTable = true; }

  /// Imports a joined shell of one square face; true when a datum feature received a body.
  bool ImportOneFaceShell() {
    auto face = QORExchangeModelBuilder::MakeRectangularFace(
        _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 1.0);
    auto joined = _model.Make<QORExchangeModelJoinedShell>();
    EXPECT_TRUE(joined->AddFace(face.Ptr()));
    EXPECT_TRUE(joined->SetTolerance(0.01f));
    _document->engine->calls.clear();
    QORPartImportedJoinedShell* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORBaseUnknown_var input(joined.Ptr());
    importer->Create(input, _document->handle);
    for (const DatumCall& call : _document->engine->calls)
      if (call.body)
        return true;
    return false;
  }
};

} // namespace

TEST_F(QORPartImportedJoinedShellFaceKOTest, DiscardsTheFirstBodiesOrEveryBody) {
  const int setting = QORPartSettings::Loaded()._ImportedJoinedShell.QORDXFaceKO;
  ASSERT_TRUE(setting == 1 || setting == 2) << "run with QORDXFaceKO=1 or 2";
  const int shells = setting == 1 ? 50 : 3;
  std::vector<bool> handed;
  for (int i = 0; i < shells; ++i)
    handed.push_back(ImportOneFaceShell());
  if (setting == 1) {
    EXPECT_EQ(Count("QORPartImportedElement.Warning.DebugFaceKO"), 49);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), true), 1);
    EXPECT_TRUE(handed.back()) << "the 50th body goes on to the join";
  } else {
    EXPECT_EQ(Count("QORPartImportedElement.Warning.DebugFaceKO"), shells);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), true), 0);
  }
}
