// The group importer: members imported through their own importers; in full-topology mode the
// created ones gathered into a selection set named after the group (on a test document that
// keeps sets), the VRAX document making none, and the options refusing groups.
#include "QORPartImportedGroup.h"
#include "QORDXExchangeOptions.h"
#include "QORExchangeConversionType.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLine.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeOptions.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedMembersTestSupport.h"
#include "QORUnknownExchangeCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace paxdrel_members_test;
using paxdrel_import_test::QORImportTestDocument;

// The tests run the group importer on a small exchange model and read back what it asked of its
// document. ImportGroup hands the group and the document handle to Create; the document then picks
// an importer for a member from the factory table, and the importer's requests for sets and
// members land in vectors of the document. The expectations compare those vectors, the messages in
// the sink and the recorded statuses. The options must be installed before ImportGroup is called
// and stay alive until it returns. The last test swaps the recording document for the VRAX one.
constexpr const char* kElemProcessing = "QORPartImportedElement.Info.ElemProcessing";
constexpr const char* kInSet = "QORPartImportedGroup.Info.ElementInSelectionSet";
constexpr const char* kSetCreated = "QORPartImportedGroup.Info.SelectionSetCreated";
constexpr const char* kSetEmpty = "QORPartImportedGroup.Warning.SelectionSetEmpty";
constexpr const char* kNoSetByOption =
    "QORPartImportedGroup.Info.SelectionSetNotCreatedBecauseOption";

// A test document that keeps selection sets and records creation on the inputs, as the VRAX
// document does, and finds each element's importer in the factory table by the interfaces the
// element answers.
class QORSetDocument : public QORImportTestDocument {
public:
  QORSetDocument() { answerFromFactoryTable = true; }

  using QORImportTestDocument::CreateOutputElement;
  // The first row, in table order, whose interface the element answers decides the importer, so
  // the order of the rows matters for an element that answers several. A matching row without a
  // factory ends the search with an empty handle, and a null element skips the loop and gives the
  // same.
  QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var& element) override {
    const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
    for (int i = 0; element && i < QORPartImportFactoryTable::kRowCount; ++i) {
      void* answer = nullptr;
      if (FAILED(element->QueryInterface(*rows[i].interfaceId, &answer)) || !answer)
        continue;
      // QueryInterface hands out a reference with its answer. The answer serves here as a yes or
      // no, so the reference is given back at once; otherwise the element would never be freed.
      static_cast<QORBaseUnknown*>(answer)->Release();
      return rows[i].factory ? rows[i].factory() : QORIExchangeElement_var();
    }
    return QORIExchangeElement_var();
  }
  // The base call comes first, so the body recorded on the input is the one the handle holds once
  // the base has finished with it.
  void CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                          QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                          QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                          int datumType, QORBaseUnknown_var extra, int count,
                          QORListValQORBaseUnknown_var* elements) override {
    QORImportTestDocument::CreateDatumFeature(body, input, cells, red, green, blue, alpha, importer,
                                              datumType, extra, count, elements);
    Record(body, input);
  }
  // The recording does not depend on the answer of the base, which is passed on unchanged.
  int CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                             QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                             QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                             int datumType, QORBaseUnknown_var extra, int count,
                             QORListValQORBaseUnknown_var* elements) override {
    const int answer = QORImportTestDocument::CreateDatumFeatureM2Y7(
        body, input, cells, red, green, blue, alpha, importer, datumType, extra, count, elements);
    Record(body, input);
    return answer;
  }
  // The answer rests on what Record stored: S_OK when creation information is present, S_FALSE
  // when there is none, and E_FAIL for a null element or a failed query. S_FALSE is a success
  // code, so a caller testing with SUCCEEDED would not tell the first two apart.
  HRESULT IsCreatedInBrastin(QORIExchangeElement* element) override {
    if (!element)
      return E_FAIL;
    QORBaseUnknown_var info;
    if (element->GetCreationInfo(info) == E_FAIL)
      return E_FAIL;
    return info ? S_OK : S_FALSE;
  }
  // The set is a plain model group that stands in as an identity. The vector keeps one reference
  // and the caller receives another, so the caller may release its own without ending the set
  // while the test still looks at it.
  QORBaseUnknown* CreateSelectionSet(const QORUnicodeString& name) override {
    setNames.push_back(name.Std());
    QOR_var<QORExchangeModelGroup> set = _sets.Make<QORExchangeModelGroup>();
    sets.push_back(set);
    set->AddRef(); // the caller's reference
    return set.Ptr();
  }
  HRESULT AddElementToSelectionSet(QORIExchangeElement* element, QORBaseUnknown* set) override {
    if (!element || !set)
      return E_FAIL;
    // GetImpl gives the object behind the interface, which lets the tests compare with the
    // pointers of their own handles.
    inSet.push_back(element->GetImpl());
    return S_OK;
  }

  // One entry is added per request for a set, in order, so an empty vector proves that no set was
  // asked for.
  std::vector<std::string> setNames;
  std::vector<QOR_var<QORExchangeModelGroup>> sets;
  // These pointers own nothing; they are for comparison, in the order the elements were added.
  std::vector<const QORBaseUnknown*> inSet;
  int creates = 0;

private:
  // An input that does not answer the element interface is passed over and keeps no trace of the
  // creation.
  void Record(QORBaseUnknown_var& body, QORBaseUnknown_var& input) {
    if (QORIExchangeElement_var element{input})
      element->SetCreationInfo(body);
  }
  QORExchangeModel _sets;
};

// Full topology and groups allowed (or not) for the test's time.
class ScopedGroupOptions {
public:
  // The reference from new is dropped once the options are installed, so from then on they live on
  // the reference held by the installation.
  ScopedGroupOptions(int fullTopology, int allowGroups) {
    auto* options = new QORDXExchangeOptions;
    options->SetFullTopoMode(fullTopology);
    options->SetAllowGroups(allowGroups);
    QORDXSetOptions(options);
    options->Release();
    QORExchangeConversionType::CreateInstance();
  }
  // Undone in the reverse order of the constructor. As a local of the test body, the object ends
  // before TearDown runs.
  ~ScopedGroupOptions() {
    QORExchangeConversionType::DeleteInstance();
    QORDXSetOptions(nullptr);
  }
  // A copy would run the destructor a second time for one installation.
  ScopedGroupOptions(const ScopedGroupOptions&) = delete;
  ScopedGroupOptions& operator=(const ScopedGroupOptions&) = delete;
};

class QORPartImportedGroupTest : public paxdrel_import_test::ImportTest {
protected:
  QORPartImportedGroupTest() {
    paxdrel_import_test::RegisterImportTestClasses();
    _engine = new QORSetDocument;
    // The handle must take its reference before the one from new is released, or the document
    // would be destroyed here. After that _engine is a borrowed pointer, valid until TearDown
    // empties the handle.
    _handle = QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(_engine));
    _engine->Release();
  }
  void TearDown() override {
    _handle = nullptr;
    paxdrel_import_test::ImportTest::TearDown();
  }

  /// Runs the group's importer as the document's import loop does.
  void ImportGroup(QORExchangeModelGroup* group) {
    QORIExchangeElement_var importer = CreateImportedGroupInstance();
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper but not
    // the test that called it.
    ASSERT_TRUE(importer);
    QORBaseUnknown_var input(static_cast<QORBaseUnknown*>(group));
    importer->Create(input, _handle);
  }

  // A unit segment along x at height y, so Line(0) and Line(1) are distinct and parallel. EXPECT
  // is used because the function returns a value.
  QOR_var<QORExchangeModelLine> Line(double y) {
    auto line = _model.Make<QORExchangeModelLine>();
    EXPECT_TRUE(line->SetFromPoints(QORMathPoint(0, y, 0), QORMathPoint(1, y, 0)));
    return line;
  }

  /// The messages of key about element, with their first integer parameter.
  std::vector<long long> Parameters(const char* key, QORBaseUnknown* element) const {
    std::vector<long long> found;
    for (const QORExchangeMessage& message : _sink->Sink().GetMessages())
      if (message.key.Std() == key && message.property &&
          message.property->GetImpl() == element->GetImpl())
        found.push_back(message.parameters.empty() ? -1 : message.parameters[0].integerValue);
    return found;
  }

  QORSetDocument* _engine = nullptr;
  QORIExchangeInterface_var _handle;
  StatusRecorder _statuses;
};

// Traced: identifier 12 gives the name DE_12, members a and b are announced as 1 and 2, and the
// closing message carries the count 2.
TEST_F(QORPartImportedGroupTest, UnnamedGroup_MakesTheSetDE12OfItsCreatedMembers) {
  ScopedGroupOptions options(1, 1);
  SetLevel(2);
  auto a = Line(0), b = Line(1);
  auto group = QORExchangeModelBuilder::MakeGroup(_model, {a.Ptr(), b.Ptr()});
  group->SetId(12);
  ImportGroup(group);

  EXPECT_EQ(_engine->setNames, std::vector<std::string>{"DE_12"});
  EXPECT_EQ(_engine->inSet, (std::vector<const QORBaseUnknown*>{a.Ptr(), b.Ptr()}));
  EXPECT_EQ(Parameters(kSetCreated, group), std::vector<long long>{2});
  EXPECT_EQ(Parameters(kInSet, a), std::vector<long long>{1}) << "members count from 1";
  EXPECT_EQ(Parameters(kInSet, b), std::vector<long long>{2});
  EXPECT_FALSE(_statuses.Recorded(group)) << "the group itself has no status";
}

TEST_F(QORPartImportedGroupTest, GroupName_IsTheNameElseDEIdentifierElseGroup) {
  auto named = _model.Make<QORExchangeModelGroup>();
  named->SetName("Sketch");
  auto numbered = _model.Make<QORExchangeModelGroup>();
  numbered->SetId(12);
  auto anonymous = _model.Make<QORExchangeModelGroup>();
  // With neither name nor identifier left, the last fallback is reached.
  anonymous->ClearId();
  const struct {
    QORExchangeModelGroup* group;
    const char* expected;
  } cases[] = {{named, "Sketch"}, {numbered, "DE_12"}, {anonymous, "Group"}};
  for (const auto& c : cases) {
    QORIExchangeProperty_var property(static_cast<QORBaseUnknown*>(c.group));
    EXPECT_EQ(QORPartImportedGroup::GroupName(property.Ptr()).Std(), c.expected);
  }
}

// In full-topology mode the base Create sends the processing message from level 2 on; below, the
// group sends it itself.
TEST_F(QORPartImportedGroupTest, ElemProcessing_SentByTheGroupBelowLevel2Only) {
  ScopedGroupOptions options(1, 1);
  for (int level : {1, 2}) {
    // Emptied so that a pass counts its own messages: a size of 0 would mean that nobody sent it,
    // 2 that both the base and the group did.
    _sink->Sink().Clear();
    SetLevel(level);
    auto group = QORExchangeModelBuilder::MakeGroup(_model, {Line(0).Ptr()});
    ImportGroup(group);
    EXPECT_EQ(Parameters(kElemProcessing, group).size(), 1u) << "level " << level;
  }
}

TEST_F(QORPartImportedGroupTest, MemberWithoutImporter_Status4AgainstTheGroup_OthersImported) {
  ScopedGroupOptions options(1, 1);
  auto line = Line(0);
  auto unknown = _model.Make<QORUnknownExchangeCurve>();
  // The member without an importer stands first, so the line reaching the set shows that the loop
  // goes on after a failure.
  auto group = QORExchangeModelBuilder::MakeGroup(_model, {unknown.Ptr(), line.Ptr()});
  ImportGroup(group);
  EXPECT_EQ(_statuses.Status(group), 4);
  EXPECT_EQ(_engine->inSet, std::vector<const QORBaseUnknown*>{line.Ptr()});
}

TEST_F(QORPartImportedGroupTest, InstanceMember_PutsItsCreatedMembersInTheSet) {
  ScopedGroupOptions options(1, 1);
  auto a = Line(0), b = Line(1);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double move[3] = {0, 0, 4};
  // No rotation and a shift of 4 along z. The set is expected to hold a and b, not the instance
  // that carries them.
  auto ditto = QORExchangeModelBuilder::MakeInstance(_model, {a.Ptr(), b.Ptr()}, identity, move);
  auto group = QORExchangeModelBuilder::MakeGroup(_model, {ditto.Ptr()});
  ImportGroup(group);
  EXPECT_EQ(_engine->inSet, (std::vector<const QORBaseUnknown*>{a.Ptr(), b.Ptr()}));
  EXPECT_EQ(_engine->calls.size(), 2u) << "each member made once";
}

TEST_F(QORPartImportedGroupTest, GroupsNotAllowed_MembersImportedWithoutSet) {
  // Full topology stays on, so the second argument alone is what suppresses the set; the one
  // recorded call shows that the member is still made.
  ScopedGroupOptions options(1, 0);
  auto group = QORExchangeModelBuilder::MakeGroup(_model, {Line(0).Ptr()});
  ImportGroup(group);
  EXPECT_TRUE(_engine->setNames.empty());
  EXPECT_EQ(_engine->calls.size(), 1u);
  EXPECT_EQ(Parameters(kNoSetByOption, group).size(), 1u);
}

// The VRAX document keeps no selection sets: the members are imported once, their creation is
// recorded on them, and the group says its set stayed empty.
TEST_F(QORPartImportedGroupTest, VRAXDocument_RecordsCreationButMakesNoSet) {
  ScopedGroupOptions options(1, 1);
  auto a = Line(0), b = Line(1);
  auto group = QORExchangeModelBuilder::MakeGroup(_model, {a.Ptr(), b.Ptr()});
  {
    // The document lives in this inner block, so its kept bodies and creation answers are read
    // before the block closes and the members' own references are dropped after it.
    QORVRAXHandle document = QORMakeVRAXDocument();
    auto input = InputOf({group.Ptr()});
    Import(document, input.Ptr());
    EXPECT_EQ(KeptBodies(document.Impl()).size(), 2u);
    for (QORBaseUnknown* member : std::vector<QORBaseUnknown*>{a.Ptr(), b.Ptr()})
      EXPECT_EQ(document->IsCreatedInBrastin(QORIExchangeElement_var(member).Ptr()), S_OK);
  }
  EXPECT_EQ(Parameters(kSetEmpty, group).size(), 1u);
  // The bodies the members keep as creation information go with them.
  for (QORBaseUnknown* member : std::vector<QORBaseUnknown*>{a.Ptr(), b.Ptr()})
    QORIExchangeElement_var(member)->SetCreationInfo(QORBaseUnknown_var());
}

} // namespace
