// The sentences people read: one key of each catalogue and each family of messages, sent to the
// sink with its parameters and rendered whole from the framework's catalogues.
#include "QORExchangeErr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One message and the sentence it must become. The send function hides which sink method is used,
// so methods with different parameters fit in one table.
struct SentenceRow {
  const char* family;
  std::function<HRESULT(QORExchangeErr&)> send;
  const char* sentence;
};

// Each row travels the same path: it is sent to a sink, read back as a stored message, and only
// then rendered to text.
TEST(QORMessageSentencesTest, OneKeyOfEachCatalogueAndFamily_RendersItsWholeSentence) {
  // Two rows capture these arrays by reference, so they are declared before the table and live
  // until its loop has ended.
  const QORUnicodeString twoParameters[] = {"CreateBody", "QORPartImportedShell"};
  // The first parameter is itself the text of a placeholder. Filling in one parameter after
  // another over the whole text would give "step 2 of step 2" in place of "/p2 of step 2".
  const QORUnicodeString slashParameters[] = {"/p2", "step 2"};
  const SentenceRow rows[] = {
      // QORImportIntoBrastin, one row per parameter type of a message about a property.
      {"property, integer",
       [](QORExchangeErr& sink) {
         // The last argument, 12, is the value that appears in the sentence; the number before it
         // does not.
         return sink.PutMsgPard(nullptr, "QORVRAXInterface.Info.NbBody", "QORImportIntoBrastin", 1,
                                12);
       },
       "12 elements are listed for the output VRAX file."},
      {"property, double",
       [](QORExchangeErr& sink) {
         return sink.PutMsgPard(nullptr, "QORPartImportedElement.Info.GVPEntity",
                                "QORImportIntoBrastin", 2, 31.4159);
       },
       "Validation property of the created element: 31.4159"},
      {"property, text",
       [](QORExchangeErr& sink) {
         return sink.PutMsgPard(nullptr, "QORPartImportedElement.Warning.ErreurTrsfM2Y7",
                                "QORImportIntoBrastin", 1,
                                QORUnicodeString("a loop of face 3 is open"));
       },
       "The M2Y7 transfer reported: a loop of face 3 is open"},
      {"property, no parameter",
       [](QORExchangeErr& sink) {
         return sink.PutMsgPard(nullptr, "QORPartImportedElement.Info.EltCreated",
                                "QORImportIntoBrastin", 2);
       },
       "The element was created."},
      {"error with extra handles",
       [](QORExchangeErr& sink) {
         return sink.PutMsgErr(nullptr, "QORPartImported.Error.GeomFact", "QORImportIntoBrastin",
                               0);
       },
       "No geometric container is available: the element cannot be created."},
      {"text parameters, two in order",
       [&](QORExchangeErr& sink) {
         // The order of the array decides the places: its first text becomes the method and its
         // second the class in the sentence.
         return sink.PutMsgPars(2, twoParameters, "QORPartImportedSurface.Msg.Create",
                                "QORImportIntoBrastin");
       },
       "Running CreateBody of QORPartImportedShell."},
      // A parameter that looks like a placeholder is put in as it is, not expanded again.
      {"text parameters, one looking like a placeholder",
       [&](QORExchangeErr& sink) {
         return sink.PutMsgPars(2, slashParameters, "QORPartExpElement.Warning.PbInMethod",
                                "QORExportFromBrastin");
       },
       "A problem occurred in /p2 of step 2."},
      {"no parameter (QORExportFromBrastin)",
       [](QORExchangeErr& sink) {
         return sink.PutMsg("QORPartExportedBody.Error.SelfIntersectingFace",
                            "QORExportFromBrastin");
       },
       "The boundary of a face of the body crosses itself."},
      {"no parameter (QORIgesImport)",
       [](QORExchangeErr& sink) {
         return sink.PutMsg("fileIGESelement.Msg.InterruptConversion", "QORIgesImport");
       },
       "The conversion was interrupted by the user."},
      {"engine error (QORInteropQorgeoError)",
       [](QORExchangeErr& sink) {
         return sink.PutMsgPard(nullptr, "HoleOutsideERR_411", "QORInteropQorgeoError", 0);
       },
       "An inner loop of the face lies outside its outer loop."},
      {"engine error (QORM2Y7CatalogError)",
       [](QORExchangeErr& sink) { return sink.PutMsg("EmptyShellERR_407", "QORM2Y7CatalogError"); },
       "The shell has no face."},
      {"key without sentence",
       [](QORExchangeErr& sink) {
         // An unknown key is no error for the sender, which still gets S_OK. The key itself
         // becomes the text, and the parameter 5 does not appear in it.
         return sink.PutMsgPard(nullptr, "QORPartImported.Error.NoSuchKey", "QORImportIntoBrastin",
                                0, 5);
       },
       "QORPartImported.Error.NoSuchKey"},
      // Texts are not looked up: they are their own sentence, placeholders included.
      {"detail text",
       [](QORExchangeErr& sink) {
         // The /p1 in this text must come out unchanged, though in a catalogue sentence it would
         // mark the place of a parameter.
         return sink.PutUnicodeMessage("[7977] *** POST-PROCESSING *** HRX Tag of elem = 42 /p1",
                                       2);
       },
       "[7977] *** POST-PROCESSING *** HRX Tag of elem = 42 /p1"},
      {"developer text", [](QORExchangeErr& sink) { return sink.TestMsgErr("check: 3 faces"); },
       "check: 3 faces"},
  };
  for (const SentenceRow& row : rows) {
    SCOPED_TRACE(row.family);
    // A new sink for each row, so that the count of one message below is not disturbed by the rows
    // before it.
    QORExchangeErr sink;
    // Raised before sending, so that the level does not keep a row's message out of the sink.
    ASSERT_EQ(sink.SetCurLevel(QORExchangeErr::kMaxLevel), S_OK);
    ASSERT_EQ(row.send(sink), S_OK);
    const std::vector<QORExchangeMessage> messages = sink.GetMessages();
    // Guards the access to the first message below, and also catches a send that records its
    // message twice.
    ASSERT_EQ(messages.size(), 1u);
    // The whole sentence is compared, so a missing parameter, a wrong order or a changed full stop
    // fails as well as a wrong text.
    EXPECT_EQ(QORExchangeErr::Render(messages[0]).Std(), row.sentence);
  }
}

} // namespace
