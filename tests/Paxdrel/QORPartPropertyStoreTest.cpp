// The document engine's property store: first-wins storing, the hand-over of records to new
// objects with the annotation mapping, the cell colours and the colour lists of overridden faces.
#include "QORPartDocumentTestSupport.h"

#include "QORDXApplicativeDataMapping.h"
#include "QORError.h"
#include "QORIExchangeProperty.h"
#include "QORLiveObjectCheck.h"
#include "QORRawCollint.h"

#include <TopExp_Explorer.hxx>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

class QORPartPropertyStoreTest : public ::testing::Test {
protected:
  // The mapping is a single shared instance that outlives a test body, so it is deleted here
  // before the balance check and cannot leak into the next test. Tests that never created one, or
  // already deleted it, also pass through this call.
  void TearDown() override {
    QORDXApplicativeDataMapping::DeleteInstance();
    _live.ExpectBalanced();
  }

  /// The input identifier of the property stored for hrxId; -1 for none, -2 for a null
  /// property, -3 for a property without identifier.
  static int StoredId(QORTestDocument& document, unsigned int hrxId) {
    // Starts null and stays null when the lookup finds no record, because GetPropertyFromHRXID
    // leaves its output untouched in that case.
    QORIExchangeProperty_var property;
    document.GetPropertyFromHRXID(hrxId, property);
    if (!property)
      return -1;
    // GetId writes nothing for a property without identifier, so this start value survives and
    // tells that case apart from a missing record.
    int id = -3;
    property->GetId(&id);
    return id;
  }

  // Built with the fixture, before the test body, and checked in TearDown, when the handles local
  // to the body are already gone.
  QORLiveObjectCheck _live;
};

// Builds the first text of every single hand-over. The identifiers stay unsigned, so 3000000000 is
// printed as such and not as a negative number.
std::string ReportText(unsigned int oldId, unsigned int newId) {
  return "[7983] - ReportProperties - Properties on Element <<< Old HRX ID = " +
         std::to_string(oldId) + " >>> New HRX ID = " + std::to_string(newId);
}

} // namespace

TEST_F(QORPartPropertyStoreTest, StoreProperty_TheFirstPropertyWins) {
  QORTestDocument_var document = MakeDocument();
  // A non-null start value makes an untouched output distinguishable from one that was reset to
  // null.
  QORIExchangeProperty_var preset = MakeProperty(99);
  QORIExchangeProperty_var out = preset;
  document->GetPropertyFromHRXID(5, out);
  EXPECT_EQ(out.Ptr(), preset.Ptr()) << "no store yet: output untouched";

  document->StoreProperty(5, MakeProperty(11));
  document->StoreProperty(5, MakeProperty(12));
  document->StoreProperty(6, MakeProperty(13));
  EXPECT_EQ(StoredId(*document, 5), 11);
  EXPECT_EQ(StoredId(*document, 6), 13);
  document->GetPropertyFromHRXID(7, out);
  EXPECT_EQ(out.Ptr(), preset.Ptr()) << "unknown identifier: output untouched";
}

// At level 4 each record added is announced with both identifiers; a second store for an
// identifier adds nothing and says nothing.
TEST_F(QORPartPropertyStoreTest, StoreProperty_AnnouncesEachRecordAtLevel4) {
  struct Case {
    const char* name;
    int level;
    unsigned int hrxId;
    // A factory, so each property is created inside the loop and lives no longer than its own
    // case.
    std::function<QORIExchangeProperty_var()> property;
    std::vector<std::string> texts;
  };
  const std::string prefix = "[7982] - StoreProperty - Properties added for HRX Element ID = ";
  // 4000000000 lies above the signed 32-bit maximum of 2147483647; printed as a signed int it
  // would read -294967296. A null property and one without identifier are both announced with
  // input ID 0.
  const std::vector<Case> cases = {
      {"with identifier",
       4,
       4000000000u,
       [] { return MakeProperty(11); },
       {prefix + "4000000000 - Input Element ID = 11"}},
      {"null property",
       4,
       8,
       [] { return QORIExchangeProperty_var(); },
       {prefix + "8 - Input Element ID = 0"}},
      {"property without identifier",
       4,
       9,
       [] { return MakeProperty(std::nullopt); },
       {prefix + "9 - Input Element ID = 0"}},
      {"level 3", 3, 10, [] { return MakeProperty(11); }, {}},
  };
  for (const Case& c : cases) {
    RecordingSink sink(c.level);
    QORTestDocument_var document = MakeDocument();
    document->StoreProperty(c.hrxId, c.property());
    // Expected to add no second text. In the null property case this also shows that a record
    // holding null still counts as a record and blocks a later real property.
    document->StoreProperty(c.hrxId, MakeProperty(12));
    EXPECT_EQ(sink.Texts(), c.texts) << c.name;
  }
}

// A record follows an object replaced by a new one only from an old identifier with a record to
// a different new identifier without one; otherwise only the first text is sent.
TEST_F(QORPartPropertyStoreTest, ReportProperties_ChangesNothingInItsRefusedCases) {
  struct Case {
    const char* name;
    bool store;
    unsigned int oldId;
    unsigned int newId;
    int expectedNew;
  };
  // Records 1 and 2 hold inputs 21 and 22. Handing 1 to 1 keeps 21, handing 3 to 4 finds nothing
  // to pass on, and handing 1 to 2 must leave 22 rather than overwrite it with 21.
  const std::vector<Case> cases = {{"before any store", false, 1, 2, -1},
                                   {"equal identifiers", true, 1, 1, 21},
                                   {"old identifier without record", true, 3, 4, -1},
                                   {"new identifier already has a record", true, 1, 2, 22}};
  for (const Case& c : cases) {
    RecordingSink sink(4);
    // The mapping must exist here: its size of 0 below then proves that the refused call added no
    // entry, not merely that there was nowhere to add one.
    QORDXApplicativeDataMapping::CreateInstance();
    QORTestDocument_var document = MakeDocument();
    if (c.store) {
      document->StoreProperty(1, MakeProperty(21));
      document->StoreProperty(2, MakeProperty(22));
    }
    // At level 4 the two stores above have sent their own texts, which must not mix with those of
    // the hand-over.
    sink.Clear();
    document->ReportProperties(c.oldId, c.newId);
    EXPECT_EQ(StoredId(*document, c.newId), c.expectedNew) << c.name;
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{ReportText(c.oldId, c.newId)}) << c.name;
    EXPECT_EQ(QORDXApplicativeDataMapping::GetInstance()->Size(), 0) << c.name;
    QORDXApplicativeDataMapping::DeleteInstance();
  }
}

// The new object gets the old one's input property, and the annotation mapping of that input
// element gains the new identifier.
TEST_F(QORPartPropertyStoreTest, ReportProperties_HandsTheRecordOnAndMapsTheNewObject) {
  RecordingSink sink(4);
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::CreateInstance();
  QORTestDocument_var document = MakeDocument();
  document->StoreProperty(1, MakeProperty(21));
  sink.Clear();

  // The second call starts from identifier 2, which has a record only because the first call
  // created it. Input 21 thus travels from 1 to 2 and on to 3000000000.
  document->ReportProperties(1, 2);
  document->ReportProperties(2, 3000000000u);
  EXPECT_EQ(StoredId(*document, 2), 21);
  EXPECT_EQ(StoredId(*document, 3000000000u), 21);
  EXPECT_EQ(StoredId(*document, 1), 21) << "the old record stays";
  EXPECT_EQ(
      sink.Texts(),
      (std::vector<std::string>{
          ReportText(1, 2), "<I> New HRXID :: 2 added for annotation mapping for Input ID: 21",
          "[7984] - ReportProperties - == OK == ", ReportText(2, 3000000000u),
          "<I> New HRXID :: 3000000000 added for annotation mapping for Input ID: 21",
          "[7984] - ReportProperties - == OK == "}));
  // LocateInputID hands out lists that the caller must delete. Both start null, so the deletes at
  // the end are harmless for a list that was not supplied.
  QORRawCollint* first = nullptr;
  QORRawCollint* second = nullptr;
  ASSERT_EQ(mapping->LocateInputID(21, first, second), QORDXApplicativeDataMapping::kFound);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->Size(), 2);
  EXPECT_EQ((*first)[1], 2);
  // The list holds signed values, in which 3000000000 appears as -1294967296 for a 32-bit int; the
  // cast restores the identifier.
  EXPECT_EQ(static_cast<unsigned int>((*first)[2]), 3000000000u);
  delete first;
  delete second;
}

TEST_F(QORPartPropertyStoreTest, ReportProperties_WithoutMappingOrInputIdentifierOnlyMoves) {
  RecordingSink sink(4);
  QORTestDocument_var document = MakeDocument();
  document->StoreProperty(1, MakeProperty(21));
  document->StoreProperty(5, MakeProperty(std::nullopt));
  sink.Clear();
  // No mapping instance exists yet, so the record moves without the annotation text between the
  // two report texts.
  document->ReportProperties(1, 2);
  // Created only now, so the second hand-over has a mapping available and skips it solely because
  // property 5 has no input identifier.
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::CreateInstance();
  document->ReportProperties(5, 6);
  EXPECT_EQ(StoredId(*document, 2), 21);
  // A result of -3 rather than -1 shows that the record did arrive at 6, with a property that has
  // no identifier.
  EXPECT_EQ(StoredId(*document, 6), -3);
  EXPECT_EQ(sink.Texts(),
            (std::vector<std::string>{ReportText(1, 2), "[7984] - ReportProperties - == OK == ",
                                      ReportText(5, 6), "[7984] - ReportProperties - == OK == "}));
  EXPECT_EQ(mapping->Size(), 0);
}

// An error raised by the input property while a record is handed on or stored reaches the
// caller; the store keeps what it held and nothing is left half made.
TEST_F(QORPartPropertyStoreTest, PropertyError_LeavesTheStoreAsItWas) {
  RecordingSink sink(4);
  QORDXApplicativeDataMapping::CreateInstance();
  QORTestDocument_var document = MakeDocument();
  // The raw pointer is kept to switch raiseOnGetId on and off while the document already holds the
  // property.
  auto* raising = new QORTestProperty;
  raising->id = 31;
  RegisterTestProperties();
  QORIExchangeProperty_var property(static_cast<QORBaseUnknown*>(raising));
  // Gives up the creator's reference. The handle above keeps the object alive, so raising stays
  // usable as long as property exists.
  raising->Release();
  document->StoreProperty(1, property);
  raising->raiseOnGetId = true;

  // Returns true only if the call threw and the platform yields a QORError for it.
  // QORCatchPlatformError is called inside the handler, while the exception is still current; a
  // call that returns normally gives false.
  auto raised = [](const std::function<void()>& call) {
    try {
      call();
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      return error.get() != nullptr;
    }
    return false;
  };
  EXPECT_TRUE(raised([&] { document->ReportProperties(1, 2); }));
  EXPECT_TRUE(raised([&] { document->StoreProperty(3, property); }));
  // Must be off before the checks, because StoredId calls GetId itself and would raise for record
  // 1.
  raising->raiseOnGetId = false;
  EXPECT_EQ(StoredId(*document, 1), 31) << "the old record stays";
  EXPECT_EQ(StoredId(*document, 2), -1);
  EXPECT_EQ(StoredId(*document, 3), -1);
  EXPECT_EQ(QORDXApplicativeDataMapping::GetInstance()->Size(), 0);
  // Repeats the pair that failed above. It can succeed only because the failed attempt left no
  // record at 2, which would have blocked it.
  document->ReportProperties(1, 2);
  EXPECT_EQ(StoredId(*document, 2), 31) << "the hand-over works once the error is gone";
}

// The list form runs the pairs in order when both lists have the same size of at least 1, and
// does nothing at all otherwise.
TEST_F(QORPartPropertyStoreTest, ReportPropertiesLists_NeedListsOfTheSameSize) {
  struct Case {
    const char* name;
    std::vector<QORULONG32> oldIds;
    std::vector<QORULONG32> newIds;
    bool store;
    std::map<unsigned int, int> expected;
  };
  // In the chained case, 10 receives 21 from 1 and then passes it to 30; run in reverse, 30 would
  // stay at -1. With different sizes not even the complete pair 1 to 10 is carried out.
  const std::vector<Case> cases = {
      {"same sizes", {1, 2}, {10, 20}, true, {{10, 21}, {20, 22}}},
      {"chained in order", {1, 10}, {10, 30}, true, {{10, 21}, {30, 21}}},
      {"different sizes", {1, 2}, {10}, true, {{10, -1}, {20, -1}}},
      {"empty lists", {}, {}, true, {{10, -1}}},
      {"no store", {1}, {10}, false, {{10, -1}}},
  };
  for (const Case& c : cases) {
    QORTestDocument_var document = MakeDocument();
    if (c.store) {
      document->StoreProperty(1, MakeProperty(21));
      document->StoreProperty(2, MakeProperty(22));
    }
    // Created after the stores, so their announcements are not recorded and an empty sink means
    // the list form itself sent nothing.
    RecordingSink sink(4);
    QORListValQORULONG32 oldIds, newIds;
    for (QORULONG32 id : c.oldIds)
      oldIds.Append(id);
    for (QORULONG32 id : c.newIds)
      newIds.Append(id);
    document->ReportProperties(oldIds, newIds);
    for (const auto& [hrxId, inputId] : c.expected)
      EXPECT_EQ(StoredId(*document, hrxId), inputId) << c.name << ", identifier " << hrxId;
    // In this table a refused case expects -1 for all its identifiers, so the first entry is
    // enough to recognise it.
    if (c.expected.begin()->second == -1) {
      EXPECT_TRUE(sink.Texts().empty()) << c.name;
    }
  }
}

TEST_F(QORPartPropertyStoreTest, GetColorsFromCell_ReadsTheStoredProperty) {
  QORGeoFactory_var container = MakeContainer();
  QORBody* body = BodyOf(container, BoxShape());
  QORListPtrQORCell faces;
  ASSERT_EQ(body->GetCells(2, faces), 6);
  QORTestDocument_var document = MakeDocument();
  // The record is keyed by the face's persistent tag, the same identifier GetColorsFromCell must
  // use to find it.
  document->StoreProperty(faces[1]->GetPersistentTag(),
                          MakeGraphicProperty(1, 0.2, 0.4, 0.6, 0.25));
  document->StoreProperty(faces[2]->GetPersistentTag(), MakeProperty(2, 0.7, 0.7, 0.7, S_FALSE));

  // No colour channel can be -1, so a value still at -1 was not written.
  double r = -1, g = -1, b = -1, a = -1;
  EXPECT_EQ(document->GetColorsFromCell(nullptr, r, g, b, a), E_FAIL);
  EXPECT_EQ(document->GetColorsFromCell(faces[3], r, g, b, a), E_FAIL);
  EXPECT_EQ(r, -1) << "nothing written without a property";
  EXPECT_EQ(document->GetColorsFromCell(faces[1], r, g, b, a), S_OK);
  EXPECT_DOUBLE_EQ(r, 0.2);
  EXPECT_DOUBLE_EQ(g, 0.4);
  EXPECT_DOUBLE_EQ(b, 0.6);
  EXPECT_DOUBLE_EQ(a, 0.25);
  // The previous call left 0.25 here; without the reset the check below could not show that
  // nothing was written.
  a = -1;
  EXPECT_EQ(document->GetColorsFromCell(faces[2], r, g, b, a), S_FALSE);
  EXPECT_EQ(a, -1) << "no transparency without the graphic interface";
}

// Each face whose input element has its own colour (S_OK) is listed with its channels times 255,
// halves going up, alpha 255 unless a transparency is given; others are left out.
TEST_F(QORPartPropertyStoreTest, UpdateListsForOverridding_ListsTheOverriddenFaces) {
  struct Face {
    const char* name;
    std::function<QORIExchangeProperty_var()> property;
    bool listed;
    std::vector<int> channels;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Worked channels: 0.5 gives 127.5 and so 128; 0.998 gives 254.49 and so 254; 0.999 gives
  // 254.745 and so 255; 0.002 gives 0.51 and so 1. One channel that is not a number drops the
  // whole face, though the other two are valid.
  const std::vector<Face> table = {
      {"0.5, 0.0, 1.0", [] { return MakeProperty(1, 0.5, 0.0, 1.0); }, true, {128, 0, 255, 255}},
      {"0.998, 0.999, 0.002",
       [] { return MakeProperty(2, 0.998, 0.999, 0.002); },
       true,
       {254, 255, 1, 255}},
      {"opacity 0.5",
       [] { return MakeGraphicProperty(3, 0.1, 0.2, 0.3, 0.5); },
       true,
       {26, 51, 77, 128}},
      {"colour not set", [] { return MakeProperty(4, 0.5, 0.5, 0.5, S_FALSE); }, false, {}},
      {"colour not explicit",
       [] { return MakeProperty(5, 0.5, 0.5, 0.5, QORExchangeColorNotExplicit); },
       false,
       {}},
      {"not a number", [nan] { return MakeProperty(6, nan, 0.5, 0.5); }, false, {}},
  };
  for (bool solid : {true, false}) {
    const char* kind = solid ? "solid" : "shell";
    QORGeoFactory_var container = MakeContainer();
    const TopoDS_Shape box = BoxShape(10, 20, 30);
    // A box has a single shell carrying all six faces, so both rounds expect the same result from
    // differently built bodies.
    const TopoDS_Shape shell = TopExp_Explorer(box, TopAbs_SHELL).Current();
    QORBody* body = BodyOf(container, solid ? box : shell);
    QORListPtrQORCell faces;
    ASSERT_EQ(body->GetCells(2, faces), 6) << kind;
    QORTestDocument_var document = MakeDocument();
    // Links each face to its table row, so the checks do not depend on the order in which faces
    // are listed.
    std::map<QORCell*, const Face*> expected;
    for (std::size_t i = 0; i < table.size(); ++i) {
      document->StoreProperty(faces[static_cast<int>(i) + 1]->GetPersistentTag(),
                              table[i].property());
      expected[faces[static_cast<int>(i) + 1]] = &table[i];
    }

    RecordingSink sink(4);
    QORListPtrQORCell cells;
    // Stale entries, like the 7 in red below: a final size of 3 shows that the lists are emptied
    // first, since appending would give 5 cells and 4 reds.
    cells.Append(faces[1]);
    cells.Append(faces[1]);
    QORRawCollint red, green, blue, alpha;
    red.Append(7);
    document->UpdateListsForOverridding(QORBaseUnknown_var(body), &cells, &red, &green, &blue,
                                        &alpha);
    ASSERT_EQ(cells.Size(), 3) << kind;
    ASSERT_EQ(red.Size(), 3) << kind;
    ASSERT_EQ(alpha.Size(), 3) << kind;
    // The five lists run in parallel: position i in each colour list belongs to the cell at
    // position i.
    for (int i = 1; i <= cells.Size(); ++i) {
      // Indexing the map inserts a null for an unknown cell, so the assertion that follows catches
      // a listed cell that is not one of the faces.
      const Face* face = expected[cells[i]];
      ASSERT_NE(face, nullptr) << kind;
      EXPECT_TRUE(face->listed) << kind << ": " << face->name;
      EXPECT_EQ((std::vector<int>{red[i], green[i], blue[i], alpha[i]}), face->channels)
          << kind << ": " << face->name;
    }
    EXPECT_EQ(
        sink.Texts(),
        (std::vector<std::string>{
            "[7381] - UpdateListsForOverridding - Previous Nubmer of overloaded "
            "subelements = 2",
            "[7382] - UpdateListsForOverridding - Real Nubmer of overloaded subelements = 3"}))
        << kind;
  }
}

TEST_F(QORPartPropertyStoreTest, UpdateListsForOverridding_RefusesMissingArguments) {
  QORGeoFactory_var container = MakeContainer();
  QORBaseUnknown_var body(BodyOf(container, BoxShape()));
  QORTestDocument_var document = MakeDocument();
  RecordingSink sink(4);
  QORListPtrQORCell cells;
  QORRawCollint red, green, blue, alpha;
  // One entry serves as a witness: it must survive the three refused calls and disappear in the
  // last one.
  red.Append(1);
  document->UpdateListsForOverridding(QORBaseUnknown_var(), &cells, &red, &green, &blue, &alpha);
  document->UpdateListsForOverridding(body, nullptr, &red, &green, &blue, &alpha);
  document->UpdateListsForOverridding(body, &cells, &red, &green, &blue, nullptr);
  EXPECT_EQ(red.Size(), 1) << "nothing emptied";
  EXPECT_TRUE(sink.Texts().empty());

  // Not a body: the lists are emptied and nothing is listed.
  QORBaseUnknown_var notABody = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  document->UpdateListsForOverridding(notABody, &cells, &red, &green, &blue, &alpha);
  EXPECT_EQ(red.Size(), 0);
  // Both count texts are sent even though no face is listed; only the missing arguments above end
  // the call silently.
  EXPECT_EQ(sink.Texts().size(), 2u);
}
