// The VRAX output document starts the diagnostic dump from its own name and ends it when the last
// live document of the module cleans up.
#include "QORPartFaceSpy.h"

#include "QORPartDocumentTestSupport.h"
#include "QORVRAXTestSupport.h"

#include <optional>
#include <string>

namespace {

using paxdrel_test::ScopedEnvironment;

class QORVRAXDumpSetupTest : public QORVRAXTest {
protected:
  void SetUp() override { QORDXHRXInfoResetForTest(); }
  void TearDown() override {
    QORDXHRXInfoResetForTest();
    QORVRAXTest::TearDown();
  }
};

std::optional<std::string> BasePath() {
  const char* base = QORDXHRXGetBasePath();
  return base ? std::optional<std::string>(base) : std::nullopt;
}

TEST_F(QORVRAXDumpSetupTest, OutputDocument_DumpsOnItsNameWhileADocumentLives) {
  ScopedEnvironment environment({{"DXDUMPHRX", "2"}, {"QORReport", nullptr}});
  const std::string base = _folder.File("part");
  {
    QORVRAXHandle first = QORMakeVRAXDocument();
    // The name is taken before the document appends ".VRAX" to it.
    ASSERT_EQ(first.document->InitializeAsOutput(QORUnicodeString(base + ".QORPart")), S_OK);
    EXPECT_EQ(QORDXHRXGetDumpLevel(), 2);
    EXPECT_EQ(BasePath(), base);
    {
      QORVRAXHandle second = QORMakeVRAXDocument();
      second->Clean(); // the first document is still importing
      EXPECT_EQ(BasePath(), base);
    } // nor does the second one's destructor end it
    EXPECT_EQ(BasePath(), base);
    first->Clean();
    EXPECT_EQ(BasePath(), std::nullopt);
    EXPECT_EQ(QORDXHRXGetDumpLevel(), 2) << "the level is never set back";

    ASSERT_EQ(first.document->InitializeAsOutput(QORUnicodeString(base)), S_OK);
    EXPECT_EQ(BasePath(), base);
  } // the last document goes: the dump ends with it
  EXPECT_EQ(BasePath(), std::nullopt);
}

} // namespace
