// Tests of the message sink: installation, level gates, the records kept, and rendering.
#include "QORExchangeErr.h"
#include "QORExchangeCatalog.h"

#include "ExchangeServicesTestSupport.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using exchange_test::MakeObject;
using exchange_test::ScratchFolder;

namespace {

// Passed as the catalogue name in the sink tests. Those tests store and compare it but never
// render with it, so they do not depend on a catalogue file being found.
constexpr const char* kImport = "QORImportIntoBrastin";

// Installs a fresh sink for the test and puts back whatever was there.
class QORExchangeErrTest : public testing::Test {
protected:
  void SetUp() override { _previous = SetExchangeErr(&_sink); }
  void TearDown() override {
    // The order matters: the global pointer goes back first, so nothing can reach this sink while
    // it is emptied. Clear then drops the handles the records hold on their properties, and only
    // after that can the live-object balance come out even.
    SetExchangeErr(_previous);
    _sink.Clear();
    _live.ExpectBalanced();
  }
  // Returns the one record a test expects. A count other than 1 is reported with EXPECT, because
  // ASSERT needs a function returning void, and the empty case returns a default record so that
  // front() is not called on an empty vector.
  QORExchangeMessage Only() {
    std::vector<QORExchangeMessage> messages = _sink.GetMessages();
    EXPECT_EQ(messages.size(), 1u);
    return messages.empty() ? QORExchangeMessage() : messages.front();
  }

  // Declared before the sink, so it is constructed first and destroyed last: the sink's whole
  // lifetime falls within that of the check.
  QORLiveObjectCheck _live;
  QORExchangeErr _sink;
  QORExchangeErr* _previous = nullptr;
};

} // namespace

TEST(QORExchangeErrInstall, SetReturnsThePreviousSinkAndNullUninstalls) {
  // These sinks are locals and the test uses no fixture, so the pointer found at the start must be
  // put back before the end. Otherwise the global would keep pointing at a destroyed object.
  QORExchangeErr first, second;
  QORExchangeErr* before = SetExchangeErr(&first);
  EXPECT_EQ(GetExchangeErr(), &first);
  EXPECT_EQ(SetExchangeErr(&second), &first);
  EXPECT_EQ(GetExchangeErr(), &second);
  EXPECT_EQ(SetExchangeErr(nullptr), &second);
  EXPECT_EQ(GetExchangeErr(), nullptr);
  SetExchangeErr(before);
}

TEST_F(QORExchangeErrTest, Texts_AreKeptOnlyUpToTheCurrentLevel) {
  // Each text is sent at every level 0..4 under every current level 0..4.
  for (int current = 0; current <= 4; ++current) {
    // Changing the level does not empty the sink, so Clear follows and each round counts its own
    // records only.
    ASSERT_EQ(_sink.SetCurLevel(current), S_OK);
    _sink.Clear();
    for (int level = 0; level <= 4; ++level) {
      HRESULT hr = _sink.PutUnicodeMessage("[7750] text", level, 2);
      EXPECT_EQ(hr, level <= current ? S_OK : S_FALSE) << current << " " << level;
    }
    EXPECT_EQ(_sink.TestMsgErr("[ZNQ12] check"), current >= 4 ? S_OK : S_FALSE);
    // Levels 0 to current are kept, which makes current + 1 texts, and TestMsgErr adds one more at
    // level 4 only. At current level 2 the texts 0, 1 and 2 stay, giving 3 records; at level 4
    // there are 5 texts plus the check, giving 6.
    int expected = current + 1 + (current >= 4 ? 1 : 0);
    EXPECT_EQ(_sink.GetMessageCount(), expected) << "current level " << current;
  }
  // The two-argument form is a level-4 detail text of kind 2.
  _sink.Clear();
  // This relies on the loop having left the current level at 4; at any lower level the text would
  // be dropped and Only would find no record.
  _sink.PutUnicodeMessage("[5505] detail");
  QORExchangeMessage message = Only();
  EXPECT_EQ(message.kind, QORExchangeMessageKind::Text);
  EXPECT_EQ(message.level, 4);
  EXPECT_EQ(message.textKind, 2);
  EXPECT_EQ(message.text, "[5505] detail");
}

TEST_F(QORExchangeErrTest, SetCurLevel_RefusesLevelsOutsideTheRange) {
  EXPECT_EQ(_sink.GetCurLevel(), 0);
  // The valid 3 comes before the two refused values so that the last line can show that a refusal
  // leaves the level in force untouched, rather than clamping it to 4 or 0.
  EXPECT_EQ(_sink.SetCurLevel(3), S_OK);
  EXPECT_EQ(_sink.SetCurLevel(5), E_INVALIDARG);
  EXPECT_EQ(_sink.SetCurLevel(-1), E_INVALIDARG);
  EXPECT_EQ(_sink.GetCurLevel(), 3);
}

TEST_F(QORExchangeErrTest, KeyedMessages_AreKeptWhateverTheLevel) {
  // The senders gate keyed messages themselves; the severity they carry is not a gate here.
  ASSERT_EQ(_sink.GetCurLevel(), 0);
  // Severity 2 is above the current level 0, so a text sent at that level would return S_FALSE
  // here. The keyed message still returns S_OK and is counted.
  EXPECT_EQ(_sink.PutMsgPard(nullptr, "A.Info.X", kImport, 2), S_OK);
  EXPECT_EQ(_sink.PutMsg("QORPartImported.Error.GeomFact", kImport), S_OK);
  EXPECT_EQ(_sink.PutMsgPars(QORListValQORUnicodeString(), "B.Msg.Y", kImport), S_OK);
  EXPECT_EQ(_sink.GetMessageCount(), 3);
}

TEST_F(QORExchangeErrTest, PutMsgPard_RecordsTheParameterInItsTypeAndBothProperties) {
  QORBaseUnknown_var property = MakeObject();
  QORBaseUnknown_var second = MakeObject();
  // Above the largest 32-bit signed value, 2147483647. Squeezed into a signed int it would read as
  // -294967296, so the record must carry it in a wider integer.
  unsigned int tag = 4000000000u;
  _sink.PutMsgPard(property, "K.Error.Int", kImport, 0, 42);
  _sink.PutMsgPard(property, "K.Error.Unsigned", kImport, 2, tag, second);
  _sink.PutMsgPard(property, "K.Error.Double", kImport, 1, 0.25);
  _sink.PutMsgPard(property, "K.Error.Text", kImport, 2, "QORFace");
  // A null in the parameter position adds no parameter and leaves the second property null. The
  // next call puts a handle in the same position, and that lands in secondProperty.
  _sink.PutMsgPard(property, "K.Error.None", kImport, 0, nullptr);
  _sink.PutMsgPard(nullptr, "K.Error.Second", kImport, 0, second);

  std::vector<QORExchangeMessage> messages = _sink.GetMessages();
  ASSERT_EQ(messages.size(), 6u);
  using Type = QORExchangeMessageParameter::Type;
  // The parameters are read with at(0), which throws on an empty list, so a parameter that was not
  // recorded makes the test fail instead of reading past the end.
  EXPECT_EQ(messages[0].parameters.at(0).type, Type::Integer);
  EXPECT_EQ(messages[0].parameters.at(0).integerValue, 42);
  EXPECT_EQ(messages[0].level, 0);
  EXPECT_EQ(messages[1].parameters.at(0).integerValue, 4000000000LL); // not wrapped negative
  EXPECT_EQ(messages[1].secondProperty.Ptr(), second.Ptr());
  EXPECT_EQ(messages[2].parameters.at(0).type, Type::Double);
  EXPECT_EQ(messages[2].parameters.at(0).doubleValue, 0.25);
  EXPECT_EQ(messages[3].parameters.at(0).type, Type::Text);
  EXPECT_EQ(messages[3].parameters.at(0).textValue, "QORFace");
  EXPECT_TRUE(messages[4].parameters.empty());
  EXPECT_TRUE(messages[4].secondProperty.IsNull());
  EXPECT_TRUE(messages[5].property.IsNull());
  EXPECT_EQ(messages[5].secondProperty.Ptr(), second.Ptr());
  // Stops before the sixth record, which was sent with a null property and is checked on its own
  // above.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(messages[i].kind, QORExchangeMessageKind::KeyedWithProperty);
    EXPECT_EQ(messages[i].property.Ptr(), property.Ptr());
    EXPECT_EQ(messages[i].catalog, kImport);
  }
}

TEST_F(QORExchangeErrTest, Records_HoldTheirPropertiesAliveUntilCleared) {
  {
    // The block ends this handle's life before the records are examined, so that from then on only
    // the records keep the object alive.
    QORBaseUnknown_var property = MakeObject();
    _sink.PutMsgPard(property, "K.Warning.Alive", kImport, 1);
    _sink.PutMsgErr(property, "XHealingReport.Info.NoErrorAfter", kImport, 0, property, nullptr);
  }
  // GetMessages returns copies, and each copied record takes its own references. The first record
  // holds the property once and the second holds it twice, as property and as secondProperty: 3 in
  // the sink plus 3 in this vector make the 6 expected below.
  std::vector<QORExchangeMessage> messages = _sink.GetMessages();
  ASSERT_EQ(messages.size(), 2u);
  // The sink's two records and this copy hold the property: the sender's handle is gone.
  EXPECT_EQ(messages[0].property->GetRefCount(), 6u);
  EXPECT_EQ(messages[1].kind, QORExchangeMessageKind::KeyedError);
  EXPECT_EQ(messages[1].secondProperty.Ptr(), messages[1].property.Ptr());
  EXPECT_TRUE(messages[1].extra.IsNull());
  // Both holders have to let go before the balance is checked. Clearing only the sink would leave
  // the 3 references of the local copy.
  messages.clear();
  _sink.Clear();
  _live.ExpectBalanced();
}

TEST_F(QORExchangeErrTest, PutMsgPars_ListAndArrayFormsAgree) {
  // The same two values go through the list form and through the count-and-array form, so the
  // first two records must match in kind, number and order of parameters.
  QORUnicodeString values[] = {"GetXGMElement", "QORPartImportedBSplinePCurve"};
  QORListValQORUnicodeString list;
  list.Append(values[0]);
  list.Append(values[1]);
  _sink.PutMsgPars(list, "QORPartImportedSurface.Msg.Create", kImport);
  _sink.PutMsgPars(2, values, "QORPartImportedSurface.Msg.Create", kImport);
  // A null array is accepted when the count is 0 and gives a record without parameters; the same
  // null with a count of 2 is refused in BadArguments_KeepNothingAndLoseNothing.
  _sink.PutMsgPars(0, nullptr, "QORPartExportedBody.Error.SelfIntersectingFace",
                   "QORExportFromBrastin");
  std::vector<QORExchangeMessage> messages = _sink.GetMessages();
  ASSERT_EQ(messages.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(messages[i].kind, QORExchangeMessageKind::KeyedWithParameters);
    ASSERT_EQ(messages[i].parameters.size(), 2u);
    EXPECT_EQ(messages[i].parameters[0].textValue, "GetXGMElement");
    EXPECT_EQ(messages[i].parameters[1].textValue, "QORPartImportedBSplinePCurve");
  }
  EXPECT_TRUE(messages[2].parameters.empty());
}

TEST_F(QORExchangeErrTest, BadArguments_KeepNothingAndLoseNothing) {
  QORUnicodeString one[] = {"x"};
  // A valid record is stored before the bad calls. The final count of 1 therefore shows two things
  // at once: no refused call added a record, and none removed the one already there.
  _sink.PutMsg("Kept.Info.First", kImport);
  EXPECT_EQ(_sink.PutMsg(nullptr, kImport), E_INVALIDARG);
  EXPECT_EQ(_sink.PutMsg("", kImport), E_INVALIDARG);
  EXPECT_EQ(_sink.PutMsg("K.Info.X", nullptr), E_INVALIDARG);
  EXPECT_EQ(_sink.PutMsgPard(nullptr, nullptr, kImport, 0, 3), E_INVALIDARG);
  // The count and the array are tested apart: a negative count with a real array, then a positive
  // count with a null one.
  EXPECT_EQ(_sink.PutMsgPars(-1, one, "K.Info.X", kImport), E_INVALIDARG);
  EXPECT_EQ(_sink.PutMsgPars(2, nullptr, "K.Info.X", kImport), E_INVALIDARG);
  EXPECT_EQ(_sink.PutMsgErr(nullptr, "", kImport, 0), E_INVALIDARG);
  EXPECT_EQ(_sink.SetMaxDeviation(std::nan("")), E_INVALIDARG);
  EXPECT_EQ(_sink.GetMessageCount(), 1);
  EXPECT_EQ(_sink.CountKey("Kept.Info.First"), 1);
  // The NaN refused above must not count as a deviation, so the getter still answers false until
  // 0.125 is stored. That value is exact in binary, which allows a plain equality check.
  double deviation = -1.0;
  EXPECT_FALSE(_sink.GetMaxDeviation(deviation));
  EXPECT_EQ(_sink.SetMaxDeviation(0.125), S_OK);
  EXPECT_TRUE(_sink.GetMaxDeviation(deviation));
  EXPECT_EQ(deviation, 0.125);
}

TEST_F(QORExchangeErrTest, OnMessage_LetsAHostForwardEveryRecordKept) {
  struct ForwardingSink : QORExchangeErr {
    std::vector<std::string> keys;
    // The hook runs for records that were kept, not for each call: the level 4 text is dropped at
    // the default level 0 and so does not appear in keys. A record with a null key, such as a free
    // text, would be listed by its text.
    void OnMessage(const QORExchangeMessage& message) override {
      keys.push_back(message.key.IsNull() ? message.text.Std() : message.key.Std());
    }
  } sink;
  sink.PutMsg("A.Info.One", kImport);
  sink.PutUnicodeMessage("[1000] dropped at level 0", 4);
  sink.PutMsgPard(nullptr, "B.Error.Two", kImport, 0, 7);
  EXPECT_EQ(sink.keys, (std::vector<std::string>{"A.Info.One", "B.Error.Two"}));
}

namespace {

// Catalogues written into a scratch folder that is searched first.
class QORExchangeCatalogTest : public testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test body be skipped, so no test writes catalogues when
    // the scratch folder could not be made.
    ASSERT_FALSE(_folder.Path().empty());
    QORExchangeCatalog::SetSearchPath(_folder.Path().c_str());
  }
  void TearDown() override { QORExchangeCatalog::SetSearchPath(nullptr); }
  void Write(const std::string& catalog, const std::string& text) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Reload. A named stream still open at that point could leave the text
    // unwritten when the catalogue is read.
    std::ofstream(_folder.File(catalog + ".catalog")) << text;
    QORExchangeCatalog::Reload();
  }
  static QORUnicodeString Render(const char* catalog, const char* key,
                                 std::vector<QORUnicodeString> parameters = {}) {
    return QORExchangeCatalog::Render(catalog, key, parameters);
  }

  ScratchFolder _folder;
};

} // namespace

TEST_F(QORExchangeCatalogTest, Render_PutsEachParameterWhereItsNumberStands) {
  // The number after /p is read with all its digits: in Ten, /p10 takes the tenth value, 110, not
  // the first value followed by a 0. A /p without digits stays as it is, which leaves the /path of
  // Slash alone while /p1 becomes Q. A number beyond the parameters given, like /p3 in Missing,
  // also stays.
  Write("TestCat", "Swap = /p2 before /p1, /p1 again\n"
                   "Missing = has /p1 but not /p3\n"
                   "Ten = /p10|/p1|/p\n"
                   "Slash = a/path/p1x\n");
  EXPECT_EQ(Render("TestCat", "Swap", {"one", "two"}), "two before one, one again");
  EXPECT_EQ(Render("TestCat", "Missing", {"x"}), "has x but not /p3");
  std::vector<QORUnicodeString> ten;
  for (int i = 1; i <= 10; ++i)
    ten.push_back(QORUnicodeString(std::to_string(i * 11)));
  EXPECT_EQ(Render("TestCat", "Ten", ten), "110|11|/p");
  EXPECT_EQ(Render("TestCat", "Slash", {"Q"}), "a/pathQx");
}

TEST_F(QORExchangeCatalogTest, Render_FallsBackOnTheKeyWhenThereIsNoSentence) {
  Write("TestCat", "Known = known text\n");
  // Parameters are ignored when the key itself is returned. An unknown key, a missing catalogue, a
  // name with a path in it and a null name all end the same way; only a null key has nothing to
  // fall back on and gives an empty text.
  EXPECT_EQ(Render("TestCat", "Unknown.Error.Key", {"p"}), "Unknown.Error.Key");
  EXPECT_EQ(Render("NoSuchCatalog", "Known"), "Known");
  EXPECT_EQ(Render("../TestCat", "Known"), "Known"); // a name may not leave the folders
  EXPECT_EQ(Render(nullptr, "Known"), "Known");
  EXPECT_EQ(Render("TestCat", nullptr), "");
  EXPECT_FALSE(QORExchangeCatalog::Exists("NoSuchCatalog"));
  EXPECT_TRUE(QORExchangeCatalog::ListKeys("NoSuchCatalog").Size() == 0);
}

TEST_F(QORExchangeCatalogTest, File_SkipsCommentsBlanksAndMalformedLinesAndKeepsTheFirstKey) {
  // Three keys survive these eight lines. Blanks around key and sentence are trimmed, including
  // the carriage return, and the first equal sign divides the line, so Second.Info.B keeps "a =
  // b". The repeated First.Info.A does not replace the earlier sentence.
  Write("TestCat", "# a comment = not a key\n"
                   "\n"
                   "   First.Info.A  =   spaced out sentence  \r\n"
                   "no equal sign here\n"
                   " = no key\n"
                   "Second.Info.B = a = b\n"
                   "First.Info.A = the second one loses\n"
                   "Empty.Info.C =\n");
  QORListValQORUnicodeString keys = QORExchangeCatalog::ListKeys("TestCat");
  ASSERT_EQ(keys.Size(), 3);
  // The list counts from 1, unlike the vectors used elsewhere in these tests, and keeps the order
  // of the file.
  EXPECT_EQ(keys[1], "First.Info.A");
  EXPECT_EQ(keys[2], "Second.Info.B");
  EXPECT_EQ(keys[3], "Empty.Info.C");
  EXPECT_EQ(Render("TestCat", "First.Info.A"), "spaced out sentence");
  EXPECT_EQ(Render("TestCat", "Second.Info.B"), "a = b");
  // A key with an empty sentence is still a known key: it renders as an empty text, not as the
  // key, which is what separates it from a missing one.
  EXPECT_TRUE(QORExchangeCatalog::HasKey("TestCat", "Empty.Info.C"));
  EXPECT_EQ(Render("TestCat", "Empty.Info.C"), "");
}

TEST_F(QORExchangeCatalogTest, SearchPath_TheFirstFolderHoldingTheCatalogueWins) {
  ScratchFolder other;
  std::ofstream(other.File("TestCat.catalog")) << "Key = from the other folder\n";
  std::ofstream(_folder.File("TestCat.catalog")) << "Key = from the first folder\n";
  // Folders are separated by a colon. Both hold TestCat, so the text shows which one was used; in
  // the next path the first folder does not exist and is passed over.
  QORExchangeCatalog::SetSearchPath((_folder.Path() + ":" + other.Path()).c_str());
  EXPECT_EQ(Render("TestCat", "Key"), "from the first folder");
  QORExchangeCatalog::SetSearchPath(("/no/such/folder:" + other.Path()).c_str());
  EXPECT_EQ(Render("TestCat", "Key"), "from the other folder");

  // The environment variable is searched after the folders set.
  QORExchangeCatalog::SetSearchPath(nullptr);
  ASSERT_EQ(setenv("QOR_EXCHANGE_CATALOG_PATH", other.Path().c_str(), 1), 0);
  QORExchangeCatalog::Reload();
  EXPECT_EQ(Render("TestCat", "Key"), "from the other folder");
  // The variable belongs to the whole process, so it is removed before the test ends. Reload makes
  // the catalogue be looked up again, and with no folder left that holds it the key comes back.
  unsetenv("QOR_EXCHANGE_CATALOG_PATH");
  QORExchangeCatalog::Reload();
  EXPECT_EQ(Render("TestCat", "Key"), "Key");
}

TEST_F(QORExchangeCatalogTest, SinkRender_UsesTheParametersOfTheRecord) {
  Write("TestCat", "Face.Error.Tag = Face /p1 failed with gap /p2 on /p3.\n");
  QORExchangeErr sink;
  // A message sent this way carries one parameter, so only /p1 is filled and /p2 and /p3 stay in
  // the rendered sentence. PutMsgPars below supplies all three.
  sink.PutMsgPard(nullptr, "Face.Error.Tag", "TestCat", 0, 17);
  sink.PutMsgPard(nullptr, "Face.Error.Tag", "TestCat", 0, 0.5);
  QORUnicodeString parameters[] = {"12", "0.001", "QORCylinder"};
  sink.PutMsgPars(3, parameters, "Face.Error.Tag", "TestCat");
  sink.PutMsgPard(nullptr, "Face.Error.Unknown", "TestCat", 0, 17);
  // Needed before the text is sent: at the default level 0 a level 4 text would be dropped and the
  // count below would be 4 instead of 5.
  sink.SetCurLevel(4);
  sink.PutUnicodeMessage("[7750] - M2Y7 engine is created - Geom tolerance = 0.001", 4);
  std::vector<QORExchangeMessage> messages = sink.GetMessages();
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(QORExchangeErr::Render(messages[0]), "Face 17 failed with gap /p2 on /p3.");
  EXPECT_EQ(QORExchangeErr::Render(messages[1]), "Face 0.5 failed with gap /p2 on /p3.");
  EXPECT_EQ(QORExchangeErr::Render(messages[2]), "Face 12 failed with gap 0.001 on QORCylinder.");
  EXPECT_EQ(QORExchangeErr::Render(messages[3]), "Face.Error.Unknown");
  EXPECT_EQ(QORExchangeErr::Render(messages[4]),
            "[7750] - M2Y7 engine is created - Geom tolerance = 0.001");
}

// The catalogues the framework ships are found next to the library, and hold every key the
// framework's senders are known to use.
TEST(QORExchangeCatalogFiles, HoldTheKeysOfTheFramework) {
  QORExchangeCatalog::SetSearchPath(nullptr);
  ASSERT_FALSE(QORExchangeCatalog::GetLibraryCatalogFolder().IsNull());
  const char* catalogs[] = {"QORImportIntoBrastin", "QORExportFromBrastin", "QORIgesImport",
                            "QORInteropQorgeoError", "QORM2Y7CatalogError"};
  for (const char* catalog : catalogs)
    EXPECT_TRUE(QORExchangeCatalog::Exists(catalog))
        << catalog << " not found in " << QORExchangeCatalog::GetLibraryCatalogFolder().Std();
  struct Entry {
    const char* catalog;
    const char* key;
  };
  const Entry entries[] = {
      {"QORImportIntoBrastin", "QORPartImported.Error.GeomFact"},
      {"QORImportIntoBrastin", "QORPartImportedSurface.Msg.Create"},
      {"QORImportIntoBrastin", "XHealingReport.Info.NoErrorAfter"},
      {"QORExportFromBrastin", "QORPartExpElement.Warning.PbInMethod"},
      {"QORIgesImport", "QORDisplayAdvController.CheckingBody"},
      {"QORIgesImport", "QORDisplayAdvController.StartingConversion"},
      {"QORInteropQorgeoError", "ThinFaceERR_414"},
      {"QORInteropQorgeoError", "InvalidDomainERR_410"},
      {"QORInteropQorgeoError", "IntersectingLoopsERR_412"},
      {"QORM2Y7CatalogError", "ThinFaceERR_414"},
      {"QORM2Y7CatalogError", "InvalidDomainERR_410"},
      {"QORM2Y7CatalogError", "IntersectingLoopsERR_412"},
  };
  for (const Entry& entry : entries) {
    EXPECT_TRUE(QORExchangeCatalog::HasKey(entry.catalog, entry.key))
        << entry.key << " has no text in " << entry.catalog;
    // Render answers with the key when it finds no sentence, so a result different from the key
    // shows that a real sentence was found. It also catches a sentence that merely repeats its
    // key.
    EXPECT_NE(QORExchangeCatalog::Render(entry.catalog, entry.key, std::vector<QORUnicodeString>()),
              entry.key);
  }
  EXPECT_EQ(QORExchangeCatalog::Render(
                "QORImportIntoBrastin", "QORPartImportedSurface.Msg.Create",
                std::vector<QORUnicodeString>{"InitializeXGMPCurve", "QORPartImportedPCurve"}),
            "Running InitializeXGMPCurve of QORPartImportedPCurve.");
}

// Every line of the shipped catalogues is a comment, blank, or a key of its own: a typo that
// would make a line silently skipped, or a key given twice, fails here.
TEST(QORExchangeCatalogFiles, HaveNoMalformedOrRepeatedLine) {
  QORExchangeCatalog::SetSearchPath(nullptr);
  std::string folder = QORExchangeCatalog::GetLibraryCatalogFolder().Std();
  for (const char* catalog : {"QORImportIntoBrastin", "QORExportFromBrastin", "QORIgesImport",
                              "QORInteropQorgeoError", "QORM2Y7CatalogError"}) {
    std::ifstream file(folder + "/" + catalog + ".catalog");
    ASSERT_TRUE(file) << catalog;
    int entries = 0;
    std::string line;
    while (std::getline(file, line)) {
      // Follows the rules by which the catalogue reader skips lines. The equal sign has to stand
      // after the first visible character: in " = no key" both are at position 1, so the key would
      // be empty and the line is reported.
      std::size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#')
        continue;
      ++entries;
      std::size_t equal = line.find('=');
      EXPECT_TRUE(equal != std::string::npos && equal > first) << catalog << ": " << line;
    }
    // ListKeys gives a repeated key once, while entries counts each line. A key given twice
    // therefore makes the two numbers differ even though both of its lines are well formed.
    EXPECT_EQ(QORExchangeCatalog::ListKeys(catalog).Size(), entries) << catalog;
  }
}
