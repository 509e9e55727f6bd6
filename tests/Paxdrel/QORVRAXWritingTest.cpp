// The VRAX document's closing and file writing: the output road from an empty root container to
// a ".VRAX" file read back by a fresh document, the texts sent on the way, and the roads that
// write nothing.
#include "QORVRAXTestSupport.h"

#include "QORCartesianPoint.h"
#include "QORDocument.h"
#include "QORError.h"
#include "QORIExchangeOutputDocument.h"
#include "QORPartNames.h"
#include "QORReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives an output document from its root container to a file and back. Bodies made in the
// container are written by Close or SaveOutputFile, and a fresh document loads the file so that
// the roots of both sides can be compared. The handler's texts show how far a save got: the saving
// text comes first, then either the element count or the errors of the step that stopped it. A
// save that succeeds leaves a final container and makes the next save fail, while a failed one
// leaves the final container null and the document free to try again. The constants below are
// compared character for character, spacing included.
const char* const kSaving = " QORVRAXInterface::GetVRAXFile : Saving geomtry to VRAX file : ";
const char* const kNotAllowed =
    " QORVRAXInterface::GetVRAXFile >> ERROR :  Not allowed to write on ";
// Followed by the system's reason. It is also the opening of kNotAllowed and kPbWithFinal, so
// matching this prefix alone does not tell the three apart.
const char* const kWriteError = " QORVRAXInterface::GetVRAXFile >> ERROR :  ";
const char* const kPbWithFinal =
    " QORVRAXInterface::GetVRAXFile >> ERROR :  Pb with GetFinalGeoFact ";
const char* const kCannotWrite =
    " QORVRAXInterface::GetFinalGeoFact >> ERROR : Could not write geometry to internal stream !";
const char* const kCannotList = " QORVRAXInterface::GetFinalGeoFact >> ERROR : Could not get the "
                                "list of output HRX Eelements !";
// The number of elements and " elements." complete it, as in "3 elements.".
const char* const kContains = " QORVRAXInterface::GetVRAXRep : The return GeoFactory contains ";
// The two leading line feeds belong to the same report entry as the size that follows.
const char* const kSizeLine = "\n\nTaille du fichier de sortie en octets         : ";
// Ends with the full number of elements, not the number of tags printed: 75 objects give "= 75"
// above 70 tag lines.
const char* const k7970 = "[7970] *** POST-PROCESSING *** Nb of elem added to the list (only 70 "
                          "are printed here) = ";
const char* const k7977 = "[7977] *** POST-PROCESSING *** HRX Tag of elem = ";

class QORVRAXWritingTest : public QORVRAXTest {
protected:
  /// A new output document named base (file base + ".VRAX") with a recording handler.
  QORVRAXHandle Output(const std::string& base) {
    QORVRAXHandle document = QORMakeVRAXDocument();
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this helper
    // must return the document.
    EXPECT_EQ(document->Initialize(), S_OK);
    EXPECT_EQ(document.document->InitializeAsOutput(QORUnicodeString(base)), S_OK);
    // The document takes a reference of its own here, so the fixture still has to release the one
    // it got from new.
    EXPECT_EQ(document->SetExternalHandler(_handler), S_OK);
    return document;
  }
  // Gives up the reference from new. Documents local to a test body are destroyed before this
  // runs.
  void TearDown() override {
    _handler->Release();
    QORVRAXTest::TearDown();
  }
  /// Expects the handler's texts, each sent with the integers 4 and 2.
  void ExpectHandlerTexts(const std::vector<std::string>& expected) {
    // Compares the whole list, so a text that is missing, added or out of order fails the test,
    // not only a wrong one.
    EXPECT_EQ(_handler->Texts(), expected);
    for (const QORHandlerText& text : _handler->texts) {
      EXPECT_EQ(text.level, 4) << text.text;
      EXPECT_EQ(text.kind, 2) << text.text;
    }
  }
  /// Every entry of the test's folder.
  std::set<std::string> FolderEntries() const {
    // A set, because directory iteration has no fixed order. Subfolders count as one entry and are
    // not entered.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_folder.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  QORRecordingHandler* _handler = new QORRecordingHandler;
};

// rfind with position 0 can match only at the start of the text, so it tests the prefix without
// searching further.
int CountStartingWith(const std::vector<std::string>& texts, const std::string& start) {
  int count = 0;
  for (const std::string& text : texts)
    count += text.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

/// A report installed for its lifetime.
struct QORInstalledReport {
  // SetStaticReport hands back the report that was installed before; the destructor reinstalls it,
  // so that no static pointer to this object outlives it.
  QORInstalledReport() : previous(QORReport::SetStaticReport(&report)) {}
  ~QORInstalledReport() { QORReport::SetStaticReport(previous); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const QORReportEntry& entry : report.GetEntries())
      lines.push_back(entry.text.Std());
    return lines;
  }
  // Must stay declared before previous: members are initialised in declaration order, and previous
  // is initialised by a call that already passes the address of report.
  QORReport report;
  QORReport* previous;
};

} // namespace

TEST_F(QORVRAXWritingTest, OutputRoad_CloseWritesTheBodiesAndAFreshDocumentLoadsThemBack) {
  // The body count message checked further down carries level 1.
  _sink.Sink().SetCurLevel(1);
  QORInstalledReport report;
  const std::string path = _folder.File("part.VRAX");
  // Declared outside the block so that it can be compared with the loaded file after the output
  // document is gone.
  std::vector<QORObservedObject> written;
  {
    QORVRAXHandle document = Output(_folder.File("part"));
    QORGeoFactory_var container = document->GetGeometricContainer();
    ASSERT_FALSE(container.IsNull());
    EXPECT_DOUBLE_EQ(container->GetResolution(), 0.001);
    QORBody* box = QORMakeBoxBody(container.Ptr());
    QORBody* shell = QORMakeShellBody(container.Ptr(), 4, 5.0);
    QORBody* hidden = QORMakeBoxBody(container.Ptr(), 10.0, 2.0, 2.0, 2.0);
    ASSERT_TRUE(box && shell && hidden);
    // Each body gets a different mark, two colours and one hidden state, so a mark lost or moved
    // to another body breaks the comparison.
    box->PutDebugColor(15, 8, 0);
    shell->PutDebugColor(11, 11, 14);
    hidden->SetNoShow(true);
    // Taken before Close, so it records what went in and not what the save may have left.
    written = QORObserveRoots(container.Ptr());
    ASSERT_EQ(written.size(), 3u);

    EXPECT_EQ(document.document->Close(), S_OK);
    EXPECT_TRUE(_traces.Has(2, "Writing to VRAX File Named : " + path + " \n"));
    EXPECT_NE(document->GetFinalContainer(), nullptr);
    EXPECT_EQ(QORObserveRoots(document->GetFinalContainer()), written)
        << "the final container holds what was written";
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"part.VRAX"}) << "no temporary file is left";
  // Exactly two texts: a save that succeeds tells its target and its count, and no error text
  // comes between or after them.
  ExpectHandlerTexts({kSaving + path, kContains + std::string("3 elements.")});

  EXPECT_EQ(_sink.Sink().CountKey("QORVRAXInterface.Info.NbBody"), 1);
  for (const QORExchangeMessage& message : _sink.Sink().GetMessages())
    if (message.key == "QORVRAXInterface.Info.NbBody") {
      EXPECT_EQ(message.catalog, QORPartCatalog::kImport);
      EXPECT_EQ(message.level, 1);
      // ASSERT, since the next line indexes the first parameter.
      ASSERT_EQ(message.parameters.size(), 1u);
      EXPECT_EQ(message.parameters[0].integerValue, 3);
      EXPECT_EQ(QORExchangeErr::Render(message), "3 elements are listed for the output VRAX file.")
          << "the catalogue has the sentence";
    }
  // One report entry in all, and its number must equal the size in bytes of the file on disk.
  EXPECT_EQ(report.Lines(),
            std::vector<std::string>{kSizeLine + std::to_string(std::filesystem::file_size(path))});

  QORVRAXHandle input = QORMakeVRAXDocument();
  // Loads through the input interface of a second document, so nothing held in memory by the first
  // can make the comparison pass.
  ASSERT_EQ(QORIExchangeInputDocument_var(input.Impl())->LoadInputFile(path.c_str()), S_OK);
  EXPECT_EQ(QORObserveRoots(input->GetGeometricContainer().Ptr()), written)
      << "the same bodies, tags, colours and visibility";
}

// Runs both sides of the limit of seventy and both sides of the level that lets the texts out.
TEST_F(QORVRAXWritingTest, PostProcessingTexts_ListAtMostSeventyTagsAtLevelFour) {
  struct Case {
    int objects;
    int level;
    int countLines;
    int tagLines;
  };
  // 75 objects pass the limit: one count line, then 70 tags. Exactly 70 do not pass it, so all the
  // tags come without a count line, as with 3. At level 3 even 75 objects give neither kind of
  // line.
  for (const Case& c :
       {Case{75, 4, 1, 70}, Case{70, 4, 0, 70}, Case{3, 4, 0, 3}, Case{75, 3, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.objects) + " objects at level " + std::to_string(c.level));
    // The sink serves every case of the loop; without clearing it, the lines of the former case
    // would be counted again.
    _sink.Sink().Clear();
    _sink.Sink().SetCurLevel(c.level);
    // The name holds both numbers, as in "points75-4" and "points75-3", so no two cases write to
    // the same file.
    const std::string base =
        _folder.File("points" + std::to_string(c.objects) + "-" + std::to_string(c.level));
    QORVRAXHandle document = Output(base);
    QORGeoFactory_var container = document->GetGeometricContainer();
    for (int i = 0; i < c.objects; ++i)
      ASSERT_NE(container->CreateCartesianPoint(i, 0, 0), nullptr);
    EXPECT_EQ(document.document->Close(), S_OK);

    const std::vector<std::string> texts = _sink.DetailTexts();
    EXPECT_EQ(CountStartingWith(texts, "[7970]"), c.countLines);
    if (c.countLines) {
      // The count line comes before the tags, hence front().
      EXPECT_EQ(texts.front(), k7970 + std::to_string(c.objects));
    }
    // ASSERT, because the loop below indexes tags up to this number.
    ASSERT_EQ(CountStartingWith(texts, "[7977]"), c.tagLines);
    // The tags listed are those of the first objects written, in order.
    std::vector<std::string> tags;
    for (const std::string& text : texts)
      if (text.rfind("[7977]", 0) == 0)
        tags.push_back(text);
    QORGeoFactory* final = document->GetFinalContainer();
    ASSERT_NE(final, nullptr);
    int i = 0;
    // Next(nullptr) gives the first object and Next(object) the one after it. The walk stops at
    // tagLines, so 75 objects are compared up to the 70th, and at level 3 the body does not run.
    for (QORIHRXObject* object = final->Next(nullptr); object && i < c.tagLines;
         object = final->Next(object), ++i)
      EXPECT_EQ(tags[i], k7977 + std::to_string(object->GetPersistentTag()));
    _handler->texts.clear();
  }
}

// One document gives one file. Success uses up the only save, whichever call asks for the next
// one.
TEST_F(QORVRAXWritingTest, SaveOutputFile_WritesOncePerDocument) {
  QORVRAXHandle document = Output(_folder.File("part"));
  QORMakeBoxBody(document->GetGeometricContainer().Ptr());
  QORUnicodeString name = document.document->GetDocName();
  QORIExchangeOutputDocument_var output(document.Impl());

  // A null name is refused before anything is written and does not use up the save, as the next
  // line shows.
  EXPECT_EQ(output->SaveOutputFile(nullptr), E_INVALIDARG);
  ASSERT_EQ(output->SaveOutputFile(&name), S_OK);
  ASSERT_TRUE(std::filesystem::exists(name.Std()));
  // With the first file gone, a file found at this path later could only come from the second
  // save.
  std::filesystem::remove(name.Std());
  _handler->texts.clear();

  EXPECT_EQ(output->SaveOutputFile(&name), E_FAIL);
  EXPECT_FALSE(std::filesystem::exists(name.Std())) << "the second save writes nothing";
  // The target is announced again before the save fails at the final container; no count text
  // follows.
  ExpectHandlerTexts({kSaving + name.Std(), kPbWithFinal});

  _handler->texts.clear();
  EXPECT_EQ(document.document->Close(), E_FAIL) << "closing saves a second time";
  EXPECT_FALSE(std::filesystem::exists(name.Std()));
  ExpectHandlerTexts({kSaving + name.Std(), kPbWithFinal});
}

// Three paths that cannot be opened for writing, each with its own system reason. The failure is
// found before the elements are gathered, so no count text is sent.
TEST_F(QORVRAXWritingTest, Close_FailsWithoutAFileWhenTheFolderCannotBeWritten) {
  // A plain file used as a folder: "plain/part.VRAX" then has a component that is not a directory.
  std::ofstream(_folder.File("plain")) << "a file, not a folder";
  // Carries the suffix that the document adds to its base name, so the base "folder" leads exactly
  // to this directory.
  std::filesystem::create_directories(_folder.File("folder.VRAX"));
  struct Case {
    const char* name;
    std::string base;
    std::string reason;
  };
  for (const Case& c :
       {Case{"missing folder", _folder.File("nowhere/part"), "No such file or directory"},
        Case{"a file in place of the folder", _folder.File("plain/part"), "Not a directory"},
        Case{"a folder in place of the file", _folder.File("folder"), "Is a directory"}}) {
    SCOPED_TRACE(c.name);
    _handler->texts.clear();
    // Taken anew for each case, after the obstacles are in place, so the later comparison also
    // catches a temporary file left beside them.
    const std::set<std::string> before = FolderEntries();
    QORVRAXHandle document = Output(c.base);
    QORMakeBoxBody(document->GetGeometricContainer().Ptr());
    EXPECT_EQ(document.document->Close(), E_FAIL);
    const std::string path = c.base + ".VRAX";
    ExpectHandlerTexts({kSaving + path, kNotAllowed + path, kWriteError + c.reason});
    EXPECT_EQ(document->GetFinalContainer(), nullptr);
    EXPECT_EQ(FolderEntries(), before) << "nothing was written";
  }
}

// Saves to a folder that does not exist, after the elements have been listed. The interface itself
// answers E_ACCESSDENIED here, where Close answers E_FAIL for a missing folder.
TEST_F(QORVRAXWritingTest, SaveOutputFile_AnswersTheWritabilityCheckAndStillCountsTheElements) {
  _sink.Sink().SetCurLevel(1);
  QORVRAXHandle document = Output(_folder.File("part"));
  QORMakeBoxBody(document->GetGeometricContainer().Ptr());
  // Lists the element before the save. The count of 1 below covers this call and the failed save
  // together.
  ASSERT_NE(document.document->GetListOfElements(), nullptr);
  QORUnicodeString name = _folder.File("nowhere/part.VRAX").c_str();
  // A failure code, not the check's errno (which every caller would read as success).
  EXPECT_EQ(document->SaveOutputFile(&name), E_ACCESSDENIED);
  EXPECT_EQ(_sink.Sink().CountKey("QORVRAXInterface.Info.NbBody"), 1)
      << "sent whenever elements are listed";
}

// An empty container fails at the internal stream, after the target was announced. Neither that
// Close nor the save after it makes a final container, so a third attempt is still allowed.
TEST_F(QORVRAXWritingTest, NothingToWrite_GivesNoFileAndLeavesALaterSaveFree) {
  QORVRAXHandle document = Output(_folder.File("empty"));
  const std::string path = _folder.File("empty.VRAX");
  EXPECT_EQ(document.document->Close(), E_FAIL);
  ExpectHandlerTexts({kSaving + path, kCannotWrite, kPbWithFinal});
  EXPECT_FALSE(std::filesystem::exists(path));

  QORUnicodeString name = path.c_str();
  EXPECT_EQ(document->SaveOutputFile(&name), E_FAIL) << "an empty list: nothing written";
  EXPECT_EQ(document->GetFinalContainer(), nullptr);

  // The container gets a body afterwards: the save writes it.
  QORMakeBoxBody(document->GetGeometricContainer().Ptr());
  document.document->Clean();
  EXPECT_EQ(document->SaveOutputFile(&name), S_OK);
  EXPECT_TRUE(std::filesystem::exists(path));
}

// A handler that takes the output folder away once the final container is made, i.e. after the
// writability check and before the write.
class QORFolderRemovingHandler : public QORRecordingHandler {
public:
  // The document sends the count text in the middle of its save, so removing the folder here
  // happens inside that save. The text is still passed on and recorded.
  HRESULT PutMessage(const QORUnicodeString& text, int level, int kind) override {
    if (text.Std().rfind(kContains, 0) == 0 && !folder.empty())
      std::filesystem::remove_all(folder);
    return QORRecordingHandler::PutMessage(text, level, kind);
  }
  // While empty, nothing is removed and the handler only records.
  std::filesystem::path folder;
};

// A write that fails after the check leaves the document unwritten: the platform error reaches
// the caller with its reason in the handler's texts, and a later save to a good path writes the
// file with the bodies.
TEST_F(QORVRAXWritingTest, FailedWrite_LeavesTheDocumentFreeToWriteElsewhere) {
  const std::filesystem::path gone = _folder.Path() / "gone";
  // The folder must exist at first, or the writability check would already stop the save and the
  // write itself would not be reached.
  std::filesystem::create_directories(gone);
  auto* handler = new QORFolderRemovingHandler;
  handler->folder = gone;
  QORVRAXHandle document = Output((gone / "part").string());
  // Replaces the fixture's handler that Output installed; the texts of this test go to the new one
  // only.
  ASSERT_EQ(document->SetExternalHandler(handler), S_OK);
  QORGeoFactory_var container = document->GetGeometricContainer();
  QORMakeBoxBody(container.Ptr());
  QORMakeShellBody(container.Ptr(), 3, 4.0);
  // Taken before the failing save, so the file written later also shows that the failure left the
  // bodies unchanged.
  const std::vector<QORObservedObject> bodies = QORObserveRoots(container.Ptr());
  QORIExchangeOutputDocument_var output(document.Impl());

  QORUnicodeString first = (gone / "part.VRAX").string().c_str();
  bool raised = false;
  try {
    output->SaveOutputFile(&first);
  } catch (...) {
    // Called inside the catch block, while the exception is still the current one.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = true;
  }
  EXPECT_TRUE(raised) << "the write's platform error reaches the caller";
  EXPECT_FALSE(std::filesystem::exists(first.Std()));
  EXPECT_EQ(document->GetFinalContainer(), nullptr) << "the document is not written";
  ASSERT_FALSE(handler->texts.empty());
  EXPECT_EQ(handler->texts.back().text.rfind(kWriteError, 0), 0u) << "the reason is told";

  QORUnicodeString second = _folder.File("again.VRAX").c_str();
  // From here the handler only records, so the second save runs without interference.
  handler->folder.clear();
  EXPECT_EQ(output->SaveOutputFile(&second), S_OK);
  ASSERT_TRUE(std::filesystem::exists(second.Std()));
  QORVRAXHandle input = QORMakeVRAXDocument();
  ASSERT_EQ(input->LoadInputFile(second), S_OK);
  EXPECT_EQ(QORObserveRoots(input->GetGeometricContainer().Ptr()), bodies);
  EXPECT_EQ(output->SaveOutputFile(&second), E_FAIL) << "written once";
  // Ends both references in turn: first the document's, then the one from new.
  document->SetExternalHandler(nullptr);
  handler->Release();
}

// Null entries are skipped with a warning each and left out of the count; they do not fail the
// save.
TEST_F(QORVRAXWritingTest, GetVRAXRep_SkipsNullEntriesAndWritesTheOthers) {
  QORVRAXHandle document = Output(_folder.File("part"));
  QORGeoFactory_var container = document->GetGeometricContainer();
  QORMakeBoxBody(container.Ptr());
  QORMakeShellBody(container.Ptr(), 2, 4.0);
  QORListValQORBaseUnknown_var* elements = document.document->GetListOfElements();
  ASSERT_EQ(elements->Size(), 2);
  // Positions start at 1: the list becomes box, null, shell, and the Append below adds a null as
  // the fourth. Hence the warnings for elements 2 and 4 and a count of 2.
  elements->InsertAt(2, QORBaseUnknown_var());
  elements->Append(QORBaseUnknown_var());

  QORUnicodeString name = document.document->GetDocName();
  EXPECT_EQ(document->SaveOutputFile(&name), S_OK);
  EXPECT_TRUE(_traces.Has(2, "<W> QORVRAXInterface::GetVRAXRep : element 2 is not written\n"));
  EXPECT_TRUE(_traces.Has(2, "<W> QORVRAXInterface::GetVRAXRep : element 4 is not written\n"));
  ExpectHandlerTexts({kSaving + name.Std(), kContains + std::string("2 elements.")});

  QORVRAXHandle input = QORMakeVRAXDocument();
  ASSERT_EQ(input->LoadInputFile(name), S_OK);
  // The original container can serve as the reference, since the nulls were put only into the list
  // of elements.
  EXPECT_EQ(QORObserveRoots(input->GetGeometricContainer().Ptr()),
            QORObserveRoots(container.Ptr()));
}

TEST_F(QORVRAXWritingTest, ObjectsTheModelerCannotWriteTogether_GiveNoFile) {
  QORVRAXHandle document = Output(_folder.File("part"));
  QORMakeBoxBody(document->GetGeometricContainer().Ptr());
  QORListValQORBaseUnknown_var* elements = document.document->GetListOfElements();
  // An object of another container cannot be written with the document's objects.
  QORGeoFactory_var elsewhere = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  elements->Append(QORBaseUnknown_var(elsewhere->CreateCartesianPoint(1, 1, 1)));

  QORUnicodeString name = document.document->GetDocName();
  // Fixes only that the save fails, not which code it answers.
  EXPECT_NE(document->SaveOutputFile(&name), S_OK);
  // It stops at listing the output elements, a different error text from that of an empty
  // container.
  ExpectHandlerTexts({kSaving + name.Std(), kCannotList, kPbWithFinal});
  EXPECT_FALSE(std::filesystem::exists(name.Std()));
  EXPECT_EQ(document->GetFinalContainer(), nullptr);
  elsewhere->RemoveAll();
}

TEST_F(QORVRAXWritingTest, WithoutAReport_TheFileIsWrittenAllTheSame) {
  // A precondition: tests that install a report must put the former one back, as
  // QORInstalledReport does, or this one would not run without a report.
  ASSERT_EQ(QORReport::StaticReport(), nullptr);
  QORVRAXHandle document = Output(_folder.File("part"));
  QORMakeBoxBody(document->GetGeometricContainer().Ptr());
  EXPECT_EQ(document.document->Close(), S_OK);
  EXPECT_TRUE(std::filesystem::exists(_folder.File("part.VRAX")));
}

// The input side has nothing to save: closing succeeds, sends no text and makes no final
// container.
TEST_F(QORVRAXWritingTest, InputDocument_CloseWritesNothing) {
  const std::string path = _folder.File("part.VRAX");
  {
    QORVRAXHandle output = Output(_folder.File("part"));
    QORMakeBoxBody(output->GetGeometricContainer().Ptr());
    ASSERT_EQ(output.document->Close(), S_OK);
  }
  // Drops the texts of the output road, so that the empty list checked below speaks of the input
  // document alone.
  _handler->texts.clear();
  QORVRAXHandle input = QORMakeVRAXDocument();
  ASSERT_EQ(input->LoadInputFile(path.c_str()), S_OK);
  input->SetExternalHandler(_handler);
  // Removed after loading, so a file at this path after Close could only have been written by it.
  std::filesystem::remove(path);

  EXPECT_EQ(QORIExchangeInputDocument_var(input.Impl())->Close(), S_OK);
  EXPECT_FALSE(std::filesystem::exists(path)) << "the container is not written back";
  EXPECT_TRUE(_handler->texts.empty());
  EXPECT_EQ(input->GetFinalContainer(), nullptr);
  EXPECT_FALSE(input->GetGeometricContainer().IsNull()) << "the bodies stay offered";
}

TEST_F(QORVRAXWritingTest, SetExternalHandler_NullLeavesNoHandler) {
  QORVRAXHandle document = Output(_folder.File("part"));
  // One reference from new and one taken by the document.
  EXPECT_EQ(_handler->GetRefCount(), 2u) << "the document holds one reference";
  EXPECT_EQ(QORIExchangeOutputDocument_var(document.Impl())->SetExternalHandler(nullptr), S_OK);
  EXPECT_EQ(_handler->GetRefCount(), 1u) << "released";
  QORMakeBoxBody(document->GetGeometricContainer().Ptr());
  // Without a handler the save still succeeds; only the texts are lost.
  EXPECT_EQ(document.document->Close(), S_OK);
  EXPECT_TRUE(_handler->texts.empty());

  // A handler that is not an external handler receives nothing and breaks nothing.
  QORVRAXHandle other = Output(_folder.File("other"));
  auto* notAHandler = new QORDocument("not a handler");
  EXPECT_EQ(other->SetExternalHandler(notAHandler), S_OK);
  QORMakeBoxBody(other->GetGeometricContainer().Ptr());
  EXPECT_EQ(other.document->Close(), S_OK);
  // Lets the document go before counting, so a reference it failed to release would show as 2.
  other.document = nullptr;
  EXPECT_EQ(notAHandler->GetRefCount(), 1u);
  notAHandler->Release();
}
