// The check-up report of a healed body: messages per anomaly, the input elements they concern,
// the counts per category and the statistics.
#include "QORPartDocumentTestSupport.h"

#include "QORDXStats.h"
#include "QORDictionary.h"
#include "QORIExchangeHealingReport.h"
#include "QORPartSettings.h"
#include "QORRawColldouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The report's private operations, opened for the tests.
class QORPartInterfaceTestAccess {
public:
  static void Map(QORPartInterface& document, QORListValQORBaseUnknown_var& anomalies) {
    document.MappingForCheckUpReport(anomalies);
  }
  // The report takes the side as a number: 1 for after healing, 0 for before. The counts are
  // written into the caller's list, which the tests create with Zeros().
  static void Edit(QORPartInterface& document, bool after, QORIExchangeProperty_var& property,
                   QORListValQORBaseUnknown_var& anomalies, QORListValQORLONG32& counts) {
    document.EditCheckUpReport(after ? 1 : 0, property, anomalies, counts);
  }
  static void Sum(QORPartInterface& document, QORListValQORLONG32& before,
                  QORListValQORLONG32& after) {
    document.SumUpHealing(before, after);
  }
};

/// An anomaly given by the test: its kind, ids and values, and the input identifier it was given.
class QORTestAnomaly : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestAnomaly)
public:
  HRESULT GetAnomalyType(QORUnicodeString& type) {
    type = kind.c_str();
    return S_OK;
  }
  // The ids are appended to the caller's list without emptying it first, and GetValues does the
  // same, so the caller must pass a fresh list to get one anomaly's data.
  HRESULT GetHRXElementIds(QORListValQORLONG32& out) {
    for (QORLONG32 id : ids)
      out.Append(id);
    return S_OK;
  }
  HRESULT GetValues(QORRawColldouble& out) {
    for (double value : values)
      out.Append(value);
    return S_OK;
  }
  // Records the identifiers in call order, so a test can check both the values and the order in
  // which the mapping step delivered them.
  HRESULT SetInputElementId(int& id) {
    given.push_back(id);
    return S_OK;
  }
  std::string kind;
  std::vector<QORLONG32> ids;
  std::vector<double> values;
  std::vector<int> given;
};

QOR_IMPLEMENT_CLASS(QORTestAnomaly, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tests")
QOR_TIE_CREATOR(QORIExchangeHealingReport, QORTestAnomaly, QORClassTiePlain)

namespace {

using namespace paxdrel_test;

QOR_var<QORTestAnomaly> Anomaly(const char* kind, std::vector<QORLONG32> ids,
                                std::vector<double> values) {
  // The initializer of this function-local static runs once, on the first call. It enters the tie
  // in the dictionary, so that an anomaly can be asked for its QORIExchangeHealingReport interface
  // before the first one reaches the report.
  static const bool registered = [] {
    QORFillDictionary(QORTestAnomaly::MetaObject(), QORIExchangeHealingReport::MetaObject(),
                      &CreateTIEQORIExchangeHealingReportQORTestAnomaly, nullptr, 1);
    return true;
  }();
  (void)registered;
  // Adopt takes over the reference that comes with the new object instead of adding one, so the
  // handle is the sole owner.
  auto anomaly = QOR_var<QORTestAnomaly>::Adopt(new QORTestAnomaly);
  anomaly->kind = kind;
  anomaly->ids = std::move(ids);
  anomaly->values = std::move(values);
  return anomaly;
}

// One zero per category. The list is read from index 1: vertex gaps, edge gaps, vertex confusions,
// edge confusions, then the other anomalies.
QORListValQORLONG32 Zeros() {
  QORListValQORLONG32 counts;
  for (int i = 0; i < 5; ++i)
    counts.Append(0);
  return counts;
}

std::vector<std::string> Texts(const QORExchangeMessage& message) {
  std::vector<std::string> texts;
  for (const QORExchangeMessageParameter& parameter : message.parameters)
    texts.push_back(parameter.ToText().Std());
  return texts;
}

// The property made here supplies the first two parameters of the anomaly messages: its input
// identifier 42 and the type name "Face".
class CheckUpReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTestProperties();
    _property = MakeProperty(42);
    static_cast<QORTestProperty*>(_property->GetImpl())->typeName = "Face";
  }
  // The typed handles are rewrapped as base handles because the report works on a list of
  // QORBaseUnknown. Counts go to the fixture's _counts, so a test can read them after the call.
  void Edit(bool after, std::vector<QOR_var<QORTestAnomaly>> anomalies) {
    QORListValQORBaseUnknown_var list;
    for (auto& anomaly : anomalies)
      list.Append(QORBaseUnknown_var(anomaly.Ptr()));
    QORPartInterfaceTestAccess::Edit(*_document, after, _property, list, _counts);
  }
  // The messages are copied into _messages first because the returned pointers point into that
  // vector. A second call overwrites it, so pointers from an earlier call must not be used
  // afterwards.
  std::vector<const QORExchangeMessage*> Keyed() {
    _messages = _sink.Sink().GetMessages();
    std::vector<const QORExchangeMessage*> keyed;
    for (const QORExchangeMessage& message : _messages)
      if (message.kind != QORExchangeMessageKind::Text)
        keyed.push_back(&message);
    return keyed;
  }

  QORTestDocument_var _document = MakeDocument();
  RecordingSink _sink{1};
  QORIExchangeProperty_var _property;
  QORListValQORLONG32 _counts = Zeros();
  std::vector<QORExchangeMessage> _messages;
};

// Four passes follow the message of an empty report: sent at sink level 1, held back at level 0,
// sent at level 0 when PLYX_WKZ_TEST is set, and sent at level 0 for the side after healing.
TEST_F(CheckUpReportTest, NoAnomaly_SendsOnlyTheNoErrorMessageOfItsSide) {
  Edit(false, {});
  EXPECT_EQ(_sink.Keys(), std::vector<std::string>{"XHealingReport.Info.NoErrorBefore"});

  _sink.Clear();
  _sink.SetLevel(0);
  Edit(false, {});
  EXPECT_TRUE(_sink.Keys().empty());
  {
    // The settings are reloaded inside the scope to pick up the variable, and again once the scope
    // has ended, so that neither the next pass nor a later test keeps the value.
    ScopedEnvironment workshop({{"PLYX_WKZ_TEST", "1"}});
    QORPartSettings::ReloadForTest();
    Edit(false, {});
  }
  QORPartSettings::ReloadForTest();
  EXPECT_EQ(_sink.Keys(), std::vector<std::string>{"XHealingReport.Info.NoErrorBefore"});

  // The sink is still at level 0 here. The message after healing gets through without the variable
  // because it is itself sent at level 0, unlike the one before healing.
  _sink.Clear();
  Edit(true, {});
  const auto keyed = Keyed();
  ASSERT_EQ(keyed.size(), 1u);
  EXPECT_EQ(keyed[0]->key.Std(), "XHealingReport.Info.NoErrorAfter");
  EXPECT_EQ(keyed[0]->kind, QORExchangeMessageKind::KeyedError);
  EXPECT_EQ(keyed[0]->level, 0);
  EXPECT_FALSE(keyed[0]->secondProperty);
  EXPECT_FALSE(keyed[0]->extra);
}

TEST_F(CheckUpReportTest, VertexGap_IsReportedWithItsMeasures) {
  // The second value, 0.0001, does not appear in the message: 0.003, 10.0015, 10 and 0 are
  // written. Neither id 5 nor id 6 has a stored property, yet a single NoMappingFound covers both.
  Edit(false, {Anomaly("Vertex.GapXYZ", {5, 6}, {0.003, 0.0001, 10.0015, 10, 0})});
  EXPECT_EQ(_sink.Keys(), (std::vector<std::string>{"XHealingReport.Warning.InitBefore",
                                                    "XHealingReport.Info.ReportGapVertex",
                                                    "XHealingReport.Info.NoMappingFound",
                                                    "XHealingReport.Info.NbGapVertexBefore"}));
  const auto keyed = Keyed();
  EXPECT_EQ(Texts(*keyed[1]),
            (std::vector<std::string>{"42", "Face", "0", "0.003", "10.0015", "10", "0"}));
  EXPECT_EQ(keyed[1]->catalog.Std(), "QORImportIntoBrastin");
  // The total counts anomalies, not elements: one gap between two vertices gives 1.
  EXPECT_EQ(keyed[3]->parameters.at(0).integerValue, 1);
  EXPECT_EQ(keyed[3]->level, 1);
  EXPECT_EQ(_counts[1], 1);
}

TEST_F(CheckUpReportTest, Kinds_FillTheirCategoryAndNameTheStoredInputs) {
  QORIExchangeProperty_var first = MakeProperty(100), second = MakeProperty(200);
  _document->StoreProperty(11, first);
  _document->StoreProperty(13, second);
  // Ids 11 and 13 are stored and 12 is not, so the edge gap names two inputs and passes over 12
  // without a message. Of the unmapped kinds here, the orientation anomaly is followed by
  // NoMappingFound, the two confusions are not.
  Edit(false, {Anomaly("Vertex.ConfusionOnGeometry", {91}, {0.02, 0.001, 3}),
               Anomaly("Edge.GapXYZ", {11, 12, 13}, {0.005, 10}),
               Anomaly("Edge.ConfusionOnGeometry", {92}, {0.1, 0.001}),
               Anomaly("Face.Orientation", {93}, {4})});
  const auto keyed = Keyed();
  std::vector<std::string> keys;
  for (const QORExchangeMessage* message : keyed)
    keys.push_back(message->key.Std());
  // Anomaly messages keep the order of the list, while the totals at the end follow the category
  // order, edge gaps before vertex confusions. The vertex gap category is 0 and gets no total.
  EXPECT_EQ(
      keys,
      (std::vector<std::string>{
          "XHealingReport.Warning.InitBefore", "XHealingReport.Info.VertexConfusion",
          "XHealingReport.Info.ReportGapEdge", "XHealingReport.Info.ImportedGeometriesData",
          "XHealingReport.Info.ImportedGeometriesData", "XHealingReport.Info.EdgeConfusion",
          "XHealingReport.Info.OtherAnomaly", "XHealingReport.Info.NoMappingFound",
          "XHealingReport.Info.NbGapEdgesBefore", "XHealingReport.Info.NbConfVertexBefore",
          "XHealingReport.Info.NbConfEdgesBefore", "XHealingReport.Info.NbOtherAnomaliesBefore"}));
  EXPECT_EQ(Texts(*keyed[1]), (std::vector<std::string>{"42", "Face", "0", "0.02", "0.001", "3"}));
  // The edge gap message carries the first value, 0.005; the second, 10, is left out.
  EXPECT_EQ(Texts(*keyed[2]), std::vector<std::string>{"0.005"});
  // Each under the stored property, not the element's.
  EXPECT_EQ(keyed[3]->property.Ptr(), QORBaseUnknown_var(first).Ptr());
  EXPECT_EQ(keyed[4]->property.Ptr(), QORBaseUnknown_var(second).Ptr());
  EXPECT_EQ((std::vector<int>{_counts[1], _counts[2], _counts[3], _counts[4], _counts[5]}),
            (std::vector<int>{0, 1, 1, 1, 1}));
}

TEST_F(CheckUpReportTest, MissingValues_AreWrittenAsZero) {
  // Two values are given where the message reads positions 1, 3, 4 and 5. The first is written as
  // 0.003, the second is skipped as usual, and the three absent ones become 0.
  Edit(false, {Anomaly("Vertex.GapXYZ", {1}, {0.003, 0.0001})});
  const auto keyed = Keyed();
  ASSERT_GE(keyed.size(), 2u);
  EXPECT_EQ(Texts(*keyed[1]),
            (std::vector<std::string>{"42", "Face", "0", "0.003", "0", "0", "0"}));
}

TEST_F(CheckUpReportTest, WithoutSink_CountsStillGoToTheStatistics) {
  // With no sink installed the report has nowhere to send messages, but it must still count. The
  // sink is put back before the final check that it received nothing.
  SetExchangeErr(nullptr);
  QORDXStats stats;
  // The statistics object is local to the test, so the previous one has to be reinstalled before
  // this one goes out of scope.
  QORDXStats* previous = QORDXStats::SetCurrent(&stats);
  Edit(false, {Anomaly("Vertex.GapXYZ", {1}, {}), Anomaly("Shape.Invalid", {2}, {})});
  QORListValQORLONG32 after = Zeros();
  QORListValQORBaseUnknown_var one;
  one.Append(QORBaseUnknown_var(Anomaly("Edge.GapXYZ", {3}, {0.1}).Ptr()));
  QORPartInterfaceTestAccess::Edit(*_document, true, _property, one, after);
  QORPartInterfaceTestAccess::Sum(*_document, _counts, after);
  QORDXStats::SetCurrent(previous);
  SetExchangeErr(&_sink.Sink());
  // Two anomalies before healing and one after give three counters of 1, at offsets 0, 3 and 8:
  // counters 27, 30 and 35. The others of 27 to 36 must be written as 0.
  const double expected[] = {1, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(27 + i);
    QORDXStatsCounter counter;
    stats.GetCounter(27 + i, counter);
    EXPECT_EQ(counter.sum, expected[i]);
  }
  EXPECT_TRUE(_sink.Keys().empty());
}

TEST_F(CheckUpReportTest, Mapping_GivesEachAnomalyItsInputIdentifier) {
  _document->StoreProperty(11, MakeProperty(100));
  _sink.SetLevel(4);
  auto anomaly = Anomaly("Edge.GapXYZ", {11, 12}, {});
  QORListValQORBaseUnknown_var list;
  list.Append(QORBaseUnknown_var(anomaly.Ptr()));
  list.Append(MakeProperty(1)); // not an anomaly: skipped
  QORPartInterfaceTestAccess::Map(*_document, list);
  // Id 11 has a stored property with input identifier 100. Id 12 has none, and the anomaly is
  // still told so with -1, which keeps its identifiers aligned with its ids.
  EXPECT_EQ(anomaly->given, (std::vector<int>{100, -1}));
  EXPECT_EQ(
      _sink.Texts(),
      (std::vector<std::string>{
          "[7999] - XHealing - MappingForCheckUpReport : Search HRX_ID 11 , get Input_ID 100.",
          "[7999] - XHealing - MappingForCheckUpReport : Search HRX_ID 12 , get Input_ID -1."}));
}

} // namespace
