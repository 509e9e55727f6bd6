// The document engine: its base answers, the settings read at construction, the state shared by
// all documents, the checker configuration, the full-topology mode, infinite lines and the model
// box.
#include "QORPartDocumentTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXImportGeomOptions.h"
#include "QORDocument.h"
#include "QORExchangeMapping.h"
#include "QORHRXCheckBehavior.h"
#include "QORIExchangeElement.h"
#include "QORLiveObjectCheck.h"
#include "QORMathBox.h"
#include "QORXGMElement.h"
#include "QORXGMElementsManager.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

// Every document variable read by the engine, cleared for each test.
class QORPartInterfaceTest : public ::testing::Test {
protected:
  // The handles local to a test are already gone when TearDown runs, so an object still alive here
  // was kept or leaked by the engine.
  void TearDown() override { _live.ExpectBalanced(); }

  // A null value leaves the variable unset for the duration of the test, so the results do not
  // depend on the shell that starts the tests. The tests set their own values in a narrower scope.
  ScopedEnvironment _environment{{"WKZ_TRIAL15", nullptr},
                                 {"WKZ_TRIAL16", nullptr},
                                 {"QORDXExportInfiniteLineMode", nullptr},
                                 {"QORDXCheckMode", nullptr}};
  QORLiveObjectCheck _live;
};

// A document whose KO operation records how the open-body operations call it.
class QORKoRecordingDocument : public QORTestDocument {
public:
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                           int first, int second, int third, int fourth,
                                           KOElemType koType, QORBaseUnknown* importer,
                                           QORUnicodeString* name, unsigned char flag1,
                                           unsigned char flag2) override {
    // Plain pointers are recorded and no reference is taken, so recording does not disturb
    // reference counts. They are meant for comparison while the test still holds its handles.
    calls.push_back({body.Ptr(),
                     input.Ptr(),
                     {first, second, third, fourth},
                     koType,
                     importer,
                     name,
                     flag1,
                     flag2});
    return answer;
  }
  struct Call {
    QORBaseUnknown* body;
    QORBaseUnknown* input;
    std::vector<int> values;
    KOElemType koType;
    QORBaseUnknown* importer;
    QORUnicodeString* name;
    unsigned char flag1;
    unsigned char flag2;
  };
  std::vector<Call> calls;
  // Null plays the part of a KO operation that created nothing; a test sets a body here to play
  // success.
  QORBaseUnknown* answer = nullptr;
};

} // namespace

// Every document operation of the base, called through the operation table, answers "not
// available" as documented; a derived document supplies the real behaviour.
TEST_F(QORPartInterfaceTest, BaseOperations_AnswerTheirNeutralResults) {
  QORTestDocument_var document = MakeDocument();
  QORPartInterface& doc = *document;
  QORBaseUnknown_var body = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORBaseUnknown_var input = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  // Handed over by value in the two datum operations. A count of 1 after the call shows that the
  // copy made for the parameter has been released again.
  QORBaseUnknown_var byValue = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORUnicodeString name("part");
  QORDXInvalidType kind = QORDXInvalidHole;
  QORDocument hostDocument;
  QORExchangeMapping mapping;

  // The calls return codes, integers, sizes or truth values, and long long holds them side by
  // side. Pointer and handle results are first turned into a comparison, so that 0 or 1 can be
  // expected.
  struct Case {
    const char* operation;
    std::function<long long()> call;
    long long expected;
  };
  // The lambdas capture by reference and run later, in table order. That order matters for the
  // mapping: the 35 factories are counted on the object that the entry just before it has filled.
  const std::vector<Case> cases = {
      {"1 Initialize", [&] { return doc.Initialize(); }, E_NOINTERFACE},
      {"2 SaveAs", [&] { return doc.SaveAs(&name); }, E_NOINTERFACE},
      {"3 Import", [&] { return doc.Import(nullptr); }, E_NOINTERFACE},
      {"4 SetOption", [&] { return doc.SetOption(nullptr, nullptr); }, E_NOINTERFACE},
      {"5 InitializeAsInput(document)", [&] { return doc.InitializeAsInput(&hostDocument); },
       E_FAIL},
      {"6 InitializeAsInput(name, extension)",
       [&] { return doc.InitializeAsInput(name, QORUnicodeString("VRAX")); }, E_FAIL},
      {"7 InitializeAsInput(name)", [&] { return doc.InitializeAsInput(name); }, E_FAIL},
      {"8 InitializeAsOutput(document)", [&] { return doc.InitializeAsOutput(&hostDocument); },
       E_FAIL},
      {"9 InitializeAsOutput(name)", [&] { return doc.InitializeAsOutput(name); }, E_FAIL},
      {"10 InitializeMapping", [&] { return doc.InitializeMapping(&mapping); }, S_OK},
      {"10 InitializeMapping adds the 35 import factories", [&] { return mapping.Size(); }, 35},
      {"11 GetListOfElements is null", [&] { return doc.GetListOfElements() != nullptr; }, 0},
      {"12 Close", [&] { return doc.Close(); }, E_FAIL},
      {"13 Clean", [&] { return doc.Clean(); }, S_OK},
      {"14 GetInfo is null", [&] { return doc.GetInfo() != nullptr; }, 0},
      {"15 GetDocName is empty", [&] { return doc.GetDocName().GetLengthInChar(); }, 0},
      {"16 GetDoc is null", [&] { return doc.GetDoc() != nullptr; }, 0},
      {"17 GetNbOfAllElements",
       [&] {
         // The output starts at 42 and must still be 42 afterwards: the failing call leaves the
         // caller's variable alone.
         int count = 42;
         return doc.GetNbOfAllElements(count) == E_FAIL && count == 42;
       },
       1},
      {"18 CreateOutputElement(identifier) is null",
       [&] { return doc.CreateOutputElement(IID_QORBaseUnknown).IsNull(); }, 1},
      {"19 CreateOutputElement(element) is null",
       [&] { return doc.CreateOutputElement(input).IsNull(); }, 1},
      {"20 CreateDatumFeature releases its by-value handle",
       [&] {
         doc.CreateDatumFeature(body, input, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                1, byValue, 0, nullptr);
         return byValue->GetRefCount();
       },
       1},
      {"21 CreateDatumFeatureM2Y7",
       [&] {
         // Unlike most of its neighbours this operation answers 1, and it must release the
         // by-value handle as well, so both conditions are joined into one result.
         const int result =
             doc.CreateDatumFeatureM2Y7(body, input, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, 1, byValue, 0, nullptr);
         return result == 1 && byValue->GetRefCount() == 1;
       },
       1},
      {"22 CreateDatumFeatureGeomKo is null",
       [&] {
         return doc.CreateDatumFeatureGeomKo(body, input, 1, 2, 3, 4, 1, nullptr, nullptr, 0, 0) !=
                nullptr;
       },
       0},
      {"23 CreateOpenBodyGeomKo", [&] { return doc.CreateOpenBodyGeomKo(body, input, 1, 2, 3, 4); },
       0},
      {"24 CreateOpenBodyAmbiguousGeom is null",
       [&] { return doc.CreateOpenBodyAmbiguousGeom(body, input, 1, 2, 3, 4, nullptr) != nullptr; },
       0},
      {"25 CreateAnnotation", [&] { return doc.CreateAnnotation(body, input, kind, name, name); },
       0},
      {"26 GetProductName", [&] { return doc.GetProductName(name); }, S_FALSE},
      {"27 SetProductName", [&] { return doc.SetProductName(name); }, S_FALSE},
      {"28 RetourBodyPrincipal",
       [&] {
         // The operation returns nothing, so the case checks that the base version can be called
         // and comes back; the 0 is only a value for the table.
         doc.RetourBodyPrincipal();
         return 0;
       },
       0},
      {"29 CreateSelectionSet is null", [&] { return doc.CreateSelectionSet(name) != nullptr; }, 0},
      {"30 IsCreatedInBrastin", [&] { return doc.IsCreatedInBrastin(nullptr); }, S_FALSE},
      {"31 AddElementToSelectionSet",
       [&] { return doc.AddElementToSelectionSet(nullptr, nullptr); }, E_FAIL},
      {"32 CanCreateConstrGeomInBodyKO", [&] { return doc.CanCreateConstrGeomInBodyKO(); }, 0},
      {"NbFeaturesGeomKO",
       [&] {
         // Starting from -1 shows that both outputs are really written as 0, in contrast to the
         // element count above, which is left untouched.
         int first = -1, second = -1;
         doc.NbFeaturesGeomKO(first, second);
         return first == 0 && second == 0;
       },
       1},
      {"GetGeometricContainer is null", [&] { return doc.GetGeometricContainer().IsNull(); }, 1},
      {"GetDXM2Engine is null", [&] { return doc.GetDXM2Engine() != nullptr; }, 0},
      {"GetModelBox is null", [&] { return doc.GetModelBox() != nullptr; }, 0},
      {"InitializeMapping(null)", [&] { return doc.InitializeMapping(nullptr); }, E_INVALIDARG},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.call(), c.expected) << c.operation;
}

TEST_F(QORPartInterfaceTest, GetDocName_IsACopyOfTheName) {
  QORTestDocument_var document = MakeDocument();
  document->SetName("part.VRAX");
  QORUnicodeString name = document->GetDocName();
  // Appending to the returned string must not reach the document, whose own name stays as it was
  // set.
  name += "x";
  EXPECT_EQ(document->GetDocName(), "part.VRAX");
}

// The open-body operations hand the KO operation the same six arguments, KO type 1, two nulls and
// two false flags, and answer from its result.
TEST_F(QORPartInterfaceTest, OpenBodyOperations_GoThroughTheKoOperation) {
  // The handle owns the document; the raw pointer beside it gives access to calls and answer,
  // which the base reference used for the operations does not offer.
  auto* recording = new QORKoRecordingDocument;
  QOR_var<QORKoRecordingDocument> document = QOR_var<QORKoRecordingDocument>::Adopt(recording);
  QORBaseUnknown_var body = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORBaseUnknown_var input = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORBaseUnknown_var ambiguous = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORPartInterface& doc = *document;

  // The answer is still null here, so the operation returns 0. With a body as the answer the next
  // call returns 1, while the ambiguous variant hands the pointer itself back.
  EXPECT_EQ(doc.CreateOpenBodyGeomKo(body, input, 1, 2, 3, 4), 0);
  recording->answer = body.Ptr();
  EXPECT_EQ(doc.CreateOpenBodyGeomKo(body, input, 5, 6, 7, 8), 1);
  EXPECT_EQ(doc.CreateOpenBodyAmbiguousGeom(body, input, 9, 10, 11, 12, ambiguous.Ptr()),
            body.Ptr());

  // Stops the test if the number of calls differs, because the loop below indexes the expected
  // values by call.
  ASSERT_EQ(recording->calls.size(), 3u);
  const std::vector<std::vector<int>> values = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  for (std::size_t i = 0; i < recording->calls.size(); ++i) {
    const auto& call = recording->calls[i];
    EXPECT_EQ(call.body, body.Ptr()) << i;
    EXPECT_EQ(call.input, input.Ptr()) << i;
    EXPECT_EQ(call.values, values[i]) << i;
    EXPECT_EQ(call.koType, 1) << i;
    EXPECT_EQ(call.importer, nullptr) << i << ": the ambiguity record is not passed on";
    EXPECT_EQ(call.name, nullptr) << i;
    EXPECT_EQ(call.flag1, 0) << i;
    EXPECT_EQ(call.flag2, 0) << i;
  }
}

// The infinite-line mode is read at every construction: WKZ_TRIAL15 and WKZ_TRIAL16 give 2, and
// QORDXExportInfiniteLineMode, read last, gives 1 or the number its value begins with. Only mode 2
// has a model box.
TEST_F(QORPartInterfaceTest, Construction_ReadsTheInfiniteLineMode) {
  // A null field means the variable is unset, an empty string that it is set without a value. The
  // engine treats the two differently.
  struct Case {
    const char* trial15;
    const char* trial16;
    const char* exportMode;
    int mode;
  };
  // For the trial variables presence counts, not content: an empty value and "0" both give 2. The
  // export variable overrides them, so "1" with "0" ends at 0. Text without a leading number gives
  // 1, "7abc" gives 7, and a number too large for an int stops at 2147483647.
  const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, 0},
      {"", nullptr, nullptr, 2},
      {nullptr, "0", nullptr, 2},
      {nullptr, nullptr, "7abc", 7},
      {nullptr, nullptr, "abc", 1},
      {nullptr, nullptr, "", 1},
      {"1", nullptr, "abc", 1},
      {"1", "1", "2", 2},
      {"1", nullptr, "0", 0},
      {nullptr, nullptr, "12", 12},
      {nullptr, nullptr, "99999999999", 2147483647},
  };
  for (const Case& c : cases) {
    // The variables must be in place before the document is made, because its constructor reads
    // them.
    ScopedEnvironment environment{{"WKZ_TRIAL15", c.trial15},
                                  {"WKZ_TRIAL16", c.trial16},
                                  {"QORDXExportInfiniteLineMode", c.exportMode}};
    QORTestDocument_var document = MakeDocument();
    // Unset variables are shown as a dash, since a null pointer must not be appended to a
    // std::string.
    const std::string label = std::string("trial15=") + (c.trial15 ? c.trial15 : "-") +
                              " trial16=" + (c.trial16 ? c.trial16 : "-") +
                              " export=" + (c.exportMode ? c.exportMode : "-");
    EXPECT_EQ(document->InfiniteLineMode(), c.mode) << label;
    // The box depends on the final mode and not on the variable that produced it: trial values
    // with an export mode of "1" end at 1 and have no box.
    EXPECT_EQ(document->GetModelBox() != nullptr, c.mode == 2) << label;
    if (document->GetModelBox()) {
      EXPECT_TRUE(document->GetModelBox()->IsEmpty()) << label;
    }
  }
}

// A wire on unbounded geometry is an infinite line body; it is exported as one only when the
// infinite-line mode is on.
TEST_F(QORPartInterfaceTest, InfiniteLineBody_IsAnUnboundedWireDomain) {
  QORGeoFactory_var container = MakeContainer();
  QORBody* line = BodyOf(container, InfiniteLineShape());
  QORBody* segment = BodyOf(container, SegmentShape());
  QORBody* box = BodyOf(container, BoxShape());
  QORBody* plane = BodyOf(container, InfinitePlaneShape());
  ASSERT_TRUE(line && segment && box && plane);

  struct Case {
    const char* name;
    QORBody* body;
    bool isInfiniteLine;
  };
  // The near misses cover the two conditions separately: the segment is a wire but bounded, the
  // plane is unbounded but not a wire. A null body is simply not an infinite line.
  const std::vector<Case> bodies = {{"infinite line", line, true},
                                    {"segment", segment, false},
                                    {"box", box, false},
                                    {"infinite plane", plane, false},
                                    {"null", nullptr, false}};
  // Made before the variable is set, this document keeps mode 0 although the loop below runs while
  // the variable is present. Swapping these lines with the next would give both documents mode 1.
  QORTestDocument_var off = MakeDocument();
  ScopedEnvironment on{{"QORDXExportInfiniteLineMode", "1"}};
  QORTestDocument_var exporting = MakeDocument();
  for (const Case& c : bodies) {
    EXPECT_EQ(off->IsInfiniteLineBody(c.body), c.isInfiniteLine ? 1 : 0) << c.name;
    EXPECT_EQ(off->ExportInfiniteBody(c.body), 0) << c.name << ": mode 0 exports none";
    EXPECT_EQ(exporting->ExportInfiniteBody(c.body), c.isInfiniteLine ? 1 : 0) << c.name;
  }
}

// The model box gathers the boxes of bounded bodies only, and only in mode 2.
TEST_F(QORPartInterfaceTest, ModelBox_IsTheUnionOfTheBoundedBodies) {
  QORGeoFactory_var container = MakeContainer();
  QORBody* box = BodyOf(container, BoxShape(10, 20, 30));
  QORBody* smallBox = BodyOf(container, BoxShape(40, 1, 1));
  QORBody* line = BodyOf(container, InfiniteLineShape());
  QORBody* empty = container->CreateBody();
  ASSERT_TRUE(box && smallBox && line && empty);

  {
    // The trial variable gives mode 2, the one in which a document has a model box.
    ScopedEnvironment trial{{"WKZ_TRIAL15", "1"}};
    QORTestDocument_var document = MakeDocument();
    ASSERT_NE(document->GetModelBox(), nullptr);
    // The cast gives the list elements one common type; with a bare nullptr the type of the list
    // could not be deduced.
    for (QORBody* ignored : {static_cast<QORBody*>(nullptr), line, empty})
      document->AddBodyToModelBox(ignored);
    // The null, unbounded and empty bodies must neither mark the box as filled nor add anything to
    // it.
    EXPECT_EQ(document->ModelBoxFilled(), 0);
    EXPECT_TRUE(document->GetModelBox()->IsEmpty());

    document->AddBodyToModelBox(box);
    document->AddBodyToModelBox(smallBox);
    document->AddBodyToModelBox(line);
    EXPECT_EQ(document->ModelBoxFilled(), 1);
    double xmin, xmax, ymin, ymax, zmin, zmax;
    document->GetModelBox()->GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
    // The union takes the largest extent on each axis: x reaches 40 from the second box, y 20 and
    // z 30 from the first. The infinite line added last must not stretch any of them.
    EXPECT_NEAR(xmin, 0.0, 1e-6);
    EXPECT_NEAR(xmax, 40.0, 1e-6);
    EXPECT_NEAR(ymax, 20.0, 1e-6);
    EXPECT_NEAR(zmax, 30.0, 1e-6);
  }
  // The variable is gone with the scope above, so this document is in mode 0. It has no box, and
  // adding a bounded body has no effect.
  QORTestDocument_var withoutBox = MakeDocument();
  withoutBox->AddBodyToModelBox(box);
  EXPECT_EQ(withoutBox->ModelBoxFilled(), 0);
}

// QORDXCheckMode decides, with the flag, whether the cleaner rule 50 is added; the flag also
// chooses the checker definition, and the behaviour made is the modeler's installed one.
TEST_F(QORPartInterfaceTest, ConfigureChecker_FollowsCheckModeAndFlag) {
  struct Case {
    const char* checkMode;
    bool ruleWithFlagSet;
    bool ruleWithFlagClear;
  };
  // The rule follows the exact number: 1 adds it with the flag set, 2 with the flag clear, 3 in
  // both cases, and 0 and 13 in neither. Since 13 has its lowest bit set and still adds nothing,
  // the value is not a bit mask. Text without a number counts as 1, and "3rd" as 3.
  const std::vector<Case> cases = {
      {nullptr, false, false}, {"3", true, true},    {"2", false, true},
      {"1", true, false},      {"x", true, false},   {"", true, false},
      {"0", false, false},     {"13", false, false}, {"3rd", true, true},
  };
  for (const Case& c : cases) {
    ScopedEnvironment environment{{"QORDXCheckMode", c.checkMode}};
    for (unsigned char flag : {1, 0}) {
      // A new document for each flag is needed because the behaviour is made once, with the
      // definition chosen by the first flag; a reused document would keep the old one.
      QORTestDocument_var document = MakeDocument();
      document->ConfigureChecker(flag);
      const std::string label = std::string("QORDXCheckMode=") +
                                (c.checkMode ? c.checkMode : "unset") +
                                " flag=" + std::to_string(flag);
      ASSERT_NE(document->Checker(), nullptr) << label;
      EXPECT_EQ(document->Checker()->HasCleanerRule(QORHRXCheck::RuleSelfIntersectingFace),
                flag ? c.ruleWithFlagSet : c.ruleWithFlagClear)
          << label;
      EXPECT_EQ(document->Checker()->GetDefinition(),
                flag ? QORHRXCheckGeometric : QORHRXCheckStandard)
          << label;
      EXPECT_EQ(QORHRXCheckBehavior::GetInstalled(), document->Checker()) << label;
    }
    // The last document was destroyed at the end of the inner loop, and its behaviour must have
    // removed itself from the modeler.
    EXPECT_EQ(QORHRXCheckBehavior::GetInstalled(), nullptr) << "a deleted behaviour is gone";
  }
}

// The behaviour is made once; the mode is read again at each call; ResetChecker makes a new one.
TEST_F(QORPartInterfaceTest, ConfigureChecker_KeepsItsBehaviourAndResetMakesANewOne) {
  QORTestDocument_var document = MakeDocument();
  document->ConfigureChecker(0);
  QORDXHRXCheckBehavior* first = document->Checker();
  EXPECT_FALSE(first->HasCleanerRule(QORHRXCheck::RuleSelfIntersectingFace));
  {
    ScopedEnvironment environment{{"QORDXCheckMode", "2"}};
    // Mode 2 wants the flag clear, so this call with 1 adds no rule. It also cannot change the
    // definition, which was fixed as standard when the first call made the behaviour.
    document->ConfigureChecker(1);
    EXPECT_EQ(document->Checker(), first);
    EXPECT_EQ(first->GetDefinition(), QORHRXCheckStandard) << "made with the first flag";
    EXPECT_FALSE(first->HasCleanerRule(QORHRXCheck::RuleSelfIntersectingFace));
    // The same object now gets the rule, because the mode is still 2 and the flag is clear.
    document->ConfigureChecker(0);
    EXPECT_TRUE(first->HasCleanerRule(QORHRXCheck::RuleSelfIntersectingFace));
  }
  // The variable is unset again at this point. The new behaviour therefore takes the geometric
  // definition from the flag but gets no rule. The old pointer is not used any more, as its object
  // has been replaced.
  document->ResetChecker(1);
  ASSERT_NE(document->Checker(), nullptr);
  EXPECT_EQ(document->Checker()->GetDefinition(), QORHRXCheckGeometric);
  EXPECT_FALSE(document->Checker()->HasCleanerRule(QORHRXCheck::RuleSelfIntersectingFace));
  EXPECT_EQ(QORHRXCheckBehavior::GetInstalled(), document->Checker());
}

// Without options the mode is -1 every time; the answer 0 of the options means full topology (1),
// any other answer 0; once known the mode is no longer asked.
TEST_F(QORPartInterfaceTest, GetFullTopoMode_ReadsTheOptionsOnceKnown) {
  struct Case {
    const char* name;
    bool hasValue;
    int raw;
    int expected;
  };
  const std::vector<Case> cases = {{"answer 0", true, 0, 1},
                                   {"answer 1", true, 1, 0},
                                   {"answer 7", true, 7, 0},
                                   {"no value (failure code)", false, 0, 0}};
  for (const Case& c : cases) {
    QORTestDocument_var document = MakeDocument();
    EXPECT_EQ(document->GetFullTopoMode(), -1) << c.name;
    // The second call shows that -1 is not remembered. Were it cached, the options installed below
    // would never be read.
    EXPECT_EQ(document->GetFullTopoMode(), -1) << c.name << ": nothing cached without options";
    // The test holds its own reference to the options and gives it up at the end of the case,
    // after they have been uninstalled.
    auto* options = new QORDXExchangeOptions;
    if (c.hasValue)
      options->SetFullTopoMode(c.raw);
    QORDXSetOptions(options);
    EXPECT_EQ(document->GetFullTopoMode(), c.expected) << c.name;
    // Sets the raw value that would produce the opposite mode: an expected 1 came from 0 and gets
    // 1, an expected 0 gets 0. The unchanged answer can then come only from the document's cache.
    options->SetFullTopoMode(c.expected == 1 ? 1 : 0);
    EXPECT_EQ(document->GetFullTopoMode(), c.expected) << c.name << ": cached";
    QORDXSetOptions(nullptr);
    EXPECT_EQ(document->GetFullTopoMode(), c.expected) << c.name << ": cached";
    options->Release();
  }
}

TEST_F(QORPartInterfaceTest, InitXGM_HandsTheContainerToTheStore) {
  QORGeoFactory_var container = MakeContainer();
  QORTestDocument_var document = MakeDocument();
  // Removes whatever store an earlier test may have left, so that a factory found below can come
  // only from this document.
  QORXGMElementsManager::DeleteInstance();
  document->InitXGM();
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->GetGeoFactory(), nullptr)
      << "nothing without a container";
  document->SetContainer(container);
  document->InitXGM();
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->GetGeoFactory(), container.Ptr());
  EXPECT_EQ(document->GetGeometricContainer().Ptr(), container.Ptr());
}

// Clean frees the engine, the element list, the store of exchange geometry and the transient
// list; called again it finds nothing to free.
TEST_F(QORPartInterfaceTest, Clean_FreesTheWorkingObjectsAndIsHarmlessTwice) {
  QORGeoFactory_var container = MakeContainer();
  QORTestDocument_var document = MakeDocument();
  document->SetContainer(container);
  QORBaseUnknown_var kept = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORBaseUnknown_var listed = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  // The list is allocated here and handed over to the document, which frees it in Clean. The count
  // of listed falling back to 1 shows that the list and its reference are gone.
  auto* elements = new QORListValQORBaseUnknown_var;
  elements->Append(listed);
  document->SetElements(elements);
  QORPartInterface::AddTransientExt(kept);
  // A null entry is tolerated and adds nothing that has to be released.
  QORPartInterface::AddTransientExt(nullptr);
  document->NewDXM2Engine();
  QORDXImportEdgeTracker::CreateInstance();
  QORXGMElement_var element;
  ASSERT_EQ(QORXGMElementsManager::GetInstance()->CreateOneXGMLine(1, element), S_OK);
  // Letting go of the handle leaves the store as the holder of the line, so that freeing the store
  // can free the line too.
  element = nullptr;
  // One reference belongs to the test and one to the transient list. After Clean the count must be
  // back to 1.
  EXPECT_EQ(kept->GetRefCount(), 2u);
  ASSERT_NE(document->GetDXM2Engine(), nullptr);

  EXPECT_EQ(document->Clean(), S_OK);
  EXPECT_EQ(document->GetDXM2Engine(), nullptr);
  EXPECT_EQ(document->Elements(), nullptr);
  EXPECT_EQ(listed->GetRefCount(), 1u);
  EXPECT_EQ(kept->GetRefCount(), 1u);
  EXPECT_EQ(QORDXImportEdgeTracker::GetInstance(), nullptr);
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->Find(1), nullptr) << "a fresh store";
  // A second call must not release anything twice: the count of kept stays at 1 instead of
  // dropping further.
  EXPECT_EQ(document->Clean(), S_OK);
  EXPECT_EQ(kept->GetRefCount(), 1u);
}

// The state all documents share is reset only by the last live document, whether it is cleaned
// or destroyed; a second live document keeps working with it.
TEST_F(QORPartInterfaceTest, SharedState_IsResetOnlyByTheLastLiveDocument) {
  QORTestDocument_var first = MakeDocument();
  QORTestDocument_var second = MakeDocument();
  QORBaseUnknown_var kept = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORPartInterface::AddTransientExt(kept);
  ASSERT_NE(QORDXImportGeomOptions::CreateInstance(), nullptr);
  auto* options = new QORDXExchangeOptions;
  QORDXSetOptions(options);
  first->SetOptions(options); // the document's own reference, released by its destructor
  QORXGMElement_var element;
  ASSERT_EQ(QORXGMElementsManager::GetInstance()->CreateOneXGMLine(7, element), S_OK);
  element = nullptr;

  // Checks the four shared things together: the transient list, the import options, the store of
  // exchange geometry and the installed exchange options.
  auto expectShared = [&](const char* when) {
    EXPECT_EQ(kept->GetRefCount(), 2u) << when << ": transient list kept";
    EXPECT_NE(QORDXImportGeomOptions::GetInstance(), nullptr) << when;
    EXPECT_NE(QORXGMElementsManager::GetInstance()->Find(7), nullptr) << when;
    // The getter hands out a reference of its own, so the handle adopts it and releases it on
    // leaving. A plain pointer would leave that reference behind.
    QORIExchangeOptions_var installed = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    EXPECT_EQ(installed.Ptr(), options) << when;
  };
  // The second document is alive, so neither cleaning nor destroying the first may touch the
  // shared state.
  first->Clean();
  expectShared("after the first Clean");
  first = nullptr;
  expectShared("after the first document went");

  // Now the cleaned document is the last one. Clean drops the transient list and the store, but
  // the import options and the installed exchange options wait for the destructor.
  second->Clean();
  EXPECT_EQ(kept->GetRefCount(), 1u) << "the last Clean frees the transient list";
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->Find(7), nullptr);
  EXPECT_NE(QORDXImportGeomOptions::GetInstance(), nullptr) << "Clean leaves the options";
  second = nullptr;
  EXPECT_EQ(QORDXImportGeomOptions::GetInstance(), nullptr);
  EXPECT_EQ(QORDXGetOptions(), nullptr);
}

// A document destroyed without Clean frees what it still holds.
TEST_F(QORPartInterfaceTest, Destruction_WithoutCleanFreesWhatItHolds) {
  QORBaseUnknown_var kept = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  QORBaseUnknown_var listed = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  {
    // Puts the document into mode 2, so that it holds a model box as well when it is destroyed.
    ScopedEnvironment trial{{"WKZ_TRIAL16", "1"}};
    QORTestDocument_var document = MakeDocument();
    auto* elements = new QORListValQORBaseUnknown_var;
    elements->Append(listed);
    document->SetElements(elements);
    QORPartInterface::AddTransientExt(kept);
    document->ConfigureChecker(1);
    document->NewDXM2Engine();
    // No Clean follows: the handle leaves the scope, and the destructor has to free the list, the
    // transient object, the checker, the engine, the box and the stored property. What the counts
    // below do not cover is left to the fixture's check of live objects.
    document->StoreProperty(1, MakeProperty(5));
  }
  EXPECT_EQ(kept->GetRefCount(), 1u);
  EXPECT_EQ(listed->GetRefCount(), 1u);
  // The behaviour was installed by ConfigureChecker and must not stay behind with the modeler once
  // its document is gone.
  EXPECT_EQ(QORHRXCheckBehavior::GetInstalled(), nullptr);
}
