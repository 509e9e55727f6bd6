// The debug setting QORDXFaceKO=1 (read at load, with a counter kept for the whole process): the
// first 49 bodies the M2 road makes are discarded, the following ones become datum features. Run
// in a process of its own with the setting defined.
#include "QORPartImportedElementTestSupport.h"

#include "QORPartSettings.h"

using namespace paxdrel_import_test;

TEST_F(ImportTest, FaceKO_First49BodiesDiscardedThenFeatures) {
  ASSERT_EQ(QORPartSettings::Loaded()._ImportedElement.QORDXFaceKO, 1)
      << "run with QORDXFaceKO=1 in the environment";
  ASSERT_EQ(QORPartImportedElement::FaceKOCount(), 0) << "needs a fresh process";
  const char* const discarded = "QORPartImportedElement.Warning.DebugFaceKO";
  for (int i = 1; i <= 51; ++i) {
    SCOPED_TRACE(testing::Message() << "body " << i);
    _sink->Clear();
    _document->engine->calls.clear();
    QORTestM2Importer* importer = nullptr;
    QORIExchangeElement_var element = ElementHandle(importer);
    // An alternative is asked for, but the setting never lets the road try it.
    importer->alternate = FaceKind::Square;
    importer->errorAnswer = QORPartImportedElement::kTryAlternate;
    QORBaseUnknown_var input = FaceInput();
    element->Create(input, _document->handle);
    EXPECT_EQ(QORPartImportedElement::FaceKOCount(), i);
    EXPECT_EQ(importer->alternateCalls, 0);
    const bool kept = i >= 50;
    EXPECT_EQ(Count(discarded), kept ? 0 : 1);
    EXPECT_EQ(_document->engine->calls.size(), kept ? 1u : 0u);
    EXPECT_EQ(Count("QORPartImportedElement.Warning.TransfKO"), kept ? 0 : 1);
  }
}
