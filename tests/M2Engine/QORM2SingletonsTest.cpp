// The process-wide import-geometry options and edge tracker: life of the instances, every query
// with and without a value, and the tracker's report of the edges a transfer made.
#include "QORDXEdgePropertyReceiver.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXImportGeomOptions.h"
#include "QORM2EngineTestSupport.h"

#include <functional>
#include <string>

namespace {

// Each query with its caller's preset: unset it must keep the preset, set it must give the value.
struct OptionQuery {
  // Also becomes the suffix of the generated test name, so it must be unique in the list and hold
  // only letters, digits or underscores.
  const char* name;
  // Calls the option's setter with the value already bound in, so the test body needs no knowledge
  // of the option's type.
  std::function<void(QORDXImportGeomOptions&)> set;
  /// Asks the query with the preset and tells whether the output kept it (unset: true
  /// expected) or became the value set (set: false expected, with `matches` true).
  std::function<bool(const QORDXImportGeomOptions&, bool& matches)> keepsPreset;
};

// Packs one getter and setter pair into an OptionQuery that no longer shows T. Callers name T
// explicitly, because it cannot be deduced from a member function pointer passed as std::function.
// Preset and value must differ: with -1 and 2, an unset option leaves -1 and answers true, while a
// set one gives 2 and answers false with matches true.
template <class T>
OptionQuery Query(const char* name, void (QORDXImportGeomOptions::*get)(T&) const,
                  std::function<void(QORDXImportGeomOptions&, T)> set, T preset, T value) {
  // Both lambdas capture by copy, since they are stored in the result and run long after this
  // function's parameters are gone.
  return {name, [=](QORDXImportGeomOptions& o) { set(o, value); },
          [=](const QORDXImportGeomOptions& o, bool& matches) {
            // The output starts at the preset, so a getter that writes nothing is told apart from
            // one that writes a value.
            T out = preset;
            (o.*get)(out);
            matches = out == value;
            return out == preset;
          }};
}

// The options are one instance for the whole process, so it is deleted on both sides of each test:
// values left by another test would make an unset query look set, and this test's values must not
// leak into later ones.
class QORM2OptionsTest : public ::testing::TestWithParam<OptionQuery> {
protected:
  void SetUp() override { QORDXImportGeomOptions::DeleteInstance(); }
  void TearDown() override { QORDXImportGeomOptions::DeleteInstance(); }
};

// Notes what the tracker reports, in the order of the calls, so a test can check it afterwards. It
// keeps plain pointers without a reference; the test must hold the properties itself for as long
// as it compares them.
class RecordingReceiver : public QORDXEdgePropertyReceiver {
public:
  void ReceiveEdgeProperty(QORBaseUnknown* property, const QORListPtrQORCell& cells) override {
    received.emplace_back(property, cells.Size());
    for (int i = 1; i <= cells.Size(); ++i)
      dimensions.push_back(cells[i]->GetDimension());
  }
  std::vector<std::pair<QORBaseUnknown*, int>> received;
  // Dimensions of the cells from all calls in one flat list, not grouped by property.
  std::vector<int> dimensions;
};

class QORM2TrackerTest : public QORM2EngineTest {
protected:
  void SetUp() override { QORDXImportEdgeTracker::DeleteInstance(); }
  void TearDown() override {
    // The tracker goes first, so it no longer holds any pair when the base fixture tears down.
    QORDXImportEdgeTracker::DeleteInstance();
    QORM2EngineTest::TearDown();
  }
};

} // namespace

TEST_P(QORM2OptionsTest, UnsetKeepsThePresetSetGivesTheValue) {
  // GetInstance only looks and never creates, so before the first CreateInstance it answers null.
  EXPECT_EQ(QORDXImportGeomOptions::GetInstance(), nullptr);
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(QORDXImportGeomOptions::CreateInstance(), options) << "one instance";
  bool matches = false;
  // matches is filled here too, but it only matters once the option has been set.
  EXPECT_TRUE(GetParam().keepsPreset(*options, matches)) << "unset";
  GetParam().set(*options);
  EXPECT_FALSE(GetParam().keepsPreset(*options, matches)) << "set";
  EXPECT_TRUE(matches);
  // Unset clears the value but keeps the instance: the same pointer is queried again and must
  // leave the preset alone as before the set.
  options->Unset();
  EXPECT_TRUE(GetParam().keepsPreset(*options, matches)) << "after Unset";
}

// One row per query, each with a preset that differs from the value set. SplitSurfaceMode is
// preset to 1 and set to 0, which shows that an option set to zero still counts as set.
INSTANTIATE_TEST_SUITE_P(
    Queries, QORM2OptionsTest,
    ::testing::Values(
        Query<short>("ModeImportPCurves", &QORDXImportGeomOptions::GetModeImportPCurves,
                     &QORDXImportGeomOptions::SetModeImportPCurves, -1, 2),
        Query<int>("CanModifyLoopsOrder", &QORDXImportGeomOptions::GetCanModifyLoopsOrder,
                   &QORDXImportGeomOptions::SetCanModifyLoopsOrder, -1, 1),
        Query<unsigned char>("SplitSurfaceMode", &QORDXImportGeomOptions::GetSplitSurfaceMode,
                             &QORDXImportGeomOptions::SetSplitSurfaceMode, 1, 0),
        Query<int>("HiddenSeamEdge", &QORDXImportGeomOptions::GetHiddenSeamEdge,
                   &QORDXImportGeomOptions::SetHiddenSeamEdge, -1, 1),
        Query<short>("XHealingMode", &QORDXImportGeomOptions::GetXHealingMode,
                     &QORDXImportGeomOptions::SetXHealingMode, 0, 2),
        Query<unsigned char>("OffsetXHealingMode", &QORDXImportGeomOptions::GetOffsetXHealingMode,
                             &QORDXImportGeomOptions::SetOffsetXHealingMode, 0, 1),
        Query<double>("XHealingTolerance", &QORDXImportGeomOptions::GetXHealingTolerance,
                      &QORDXImportGeomOptions::SetXHealingTolerance, -1.0, 0.02),
        Query<short>("SimplifyMode", &QORDXImportGeomOptions::GetSimplifyMode,
                     &QORDXImportGeomOptions::SetSimplifyMode, -1, 2),
        Query<short>("TopGeoSimplifyMode", &QORDXImportGeomOptions::GetTopGeoSimplifyMode,
                     &QORDXImportGeomOptions::SetTopGeoSimplifyMode, -1, 1),
        Query<short>("EdgesTrackerMode", &QORDXImportGeomOptions::GetEdgesTrackerMode,
                     &QORDXImportGeomOptions::SetEdgesTrackerMode, -1, 3),
        Query<int>("ProcessBodyMultiLump", &QORDXImportGeomOptions::GetProcessBodyMultiLump,
                   &QORDXImportGeomOptions::SetProcessBodyMultiLump, -1, 1),
        Query<int>("ProcessBodyMultiShell", &QORDXImportGeomOptions::GetProcessBodyMultiShell,
                   &QORDXImportGeomOptions::SetProcessBodyMultiShell, -1, 1),
        Query<int>("VRAXVersion", &QORDXImportGeomOptions::GetVRAXVersion,
                   &QORDXImportGeomOptions::SetVRAXVersion, 999, 5),
        Query<QORUnicodeString>(
            "InputTypeMode", &QORDXImportGeomOptions::GetInputTypeMode,
            [](QORDXImportGeomOptions& o, QORUnicodeString v) {
              // This setter takes characters, not the string type its getter fills, so it needs a
              // lambda where the other rows pass the member function directly.
              o.SetInputTypeMode(v.ConvertToChar());
            },
            QORUnicodeString("preset"), QORUnicodeString("STEP"))),
    [](const ::testing::TestParamInfo<OptionQuery>& info) { return info.param.name; });

// Uses the same fixture for its cleanup only. It runs without a parameter, so GetParam must not be
// called here.
TEST_F(QORM2OptionsTest, StatusQueries_FailUnsetAndAnswerTheValuesSet) {
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
  double tolerance = -1.0, factor = 0.0;
  int mode = 0, extra = 0;
  QORUnicodeString first("a"), second("b");
  EXPECT_EQ(options->GetOptimizeC2ModeForEdgeCurves(0, tolerance, mode, 0), E_FAIL);
  EXPECT_EQ(options->GetOptimizeC2ModeForIndependentCurves(0, tolerance, mode), E_FAIL);
  EXPECT_EQ(options->GetOptimizeC2ModeForSurfaces(0, tolerance, mode, extra), E_FAIL);
  EXPECT_EQ(options->GetCleanCurveMode(tolerance, factor), E_FAIL);
  EXPECT_EQ(options->GetInputFileTolerance(tolerance), E_FAIL);
  EXPECT_EQ(options->UseFittingApprox(mode, tolerance), E_FAIL);
  EXPECT_EQ(options->GetPLYXConversionOptions(first, second), E_FAIL);
  // Six of the failing queries above were given this variable, so one of them writing to it would
  // replace the -1.0.
  EXPECT_EQ(tolerance, -1.0) << "outputs untouched";
  EXPECT_EQ(first, "a");
  // These three return the value itself and have no status, so unset reads the same as false or 0.
  EXPECT_FALSE(options->GetPLineDetection());
  EXPECT_EQ(options->GetTopoReductionMode(), 0);
  EXPECT_EQ(options->GetJoinNewMode(), 0);

  options->SetOptimizeC2ModeForEdgeCurves(1, 0.01, 3);
  options->SetOptimizeC2ModeForIndependentCurves(0.02, 4);
  options->SetOptimizeC2ModeForSurfaces(0.03, 1, 2);
  options->SetCleanCurveMode(0.05, 1.5);
  options->SetInputFileTolerance(0.004);
  options->SetFittingApprox(2, 0.06);
  options->SetPLineDetection(true);
  options->SetTopoReductionMode(1);
  options->SetJoinNewMode(1);
  // Both texts are needed: a null second one is refused, and the valid call that follows sets the
  // pair.
  EXPECT_EQ(options->SetPLYXConversionOptions("FirstText", nullptr), E_INVALIDARG);
  EXPECT_EQ(options->SetPLYXConversionOptions("FirstText", "SecondText"), S_OK);

  EXPECT_EQ(options->GetOptimizeC2ModeForEdgeCurves(0, tolerance, mode, 0), E_FAIL)
      << "set for p-curves only";
  // The last argument has to match the first one given to the setter: set with 1, the query
  // answers for 1 and fails for 0 and 2.
  EXPECT_EQ(options->GetOptimizeC2ModeForEdgeCurves(0, tolerance, mode, 1), S_OK);
  EXPECT_EQ(tolerance, 0.01);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(options->GetOptimizeC2ModeForEdgeCurves(0, tolerance, mode, 2), E_FAIL);
  // The same output variables are reused from query to query. Each option was therefore given its
  // own tolerance, 0.01, 0.02, 0.03 and so on, so a value left over from the previous query would
  // be noticed.
  EXPECT_EQ(options->GetOptimizeC2ModeForIndependentCurves(1, tolerance, mode), S_OK);
  EXPECT_EQ(tolerance, 0.02);
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(options->GetOptimizeC2ModeForSurfaces(1, tolerance, mode, extra), S_OK);
  EXPECT_EQ(tolerance, 0.03);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(extra, 2);
  EXPECT_EQ(options->GetCleanCurveMode(tolerance, factor), S_OK);
  EXPECT_EQ(tolerance, 0.05);
  EXPECT_EQ(factor, 1.5);
  EXPECT_EQ(options->GetInputFileTolerance(tolerance), S_OK);
  EXPECT_EQ(tolerance, 0.004);
  EXPECT_EQ(options->UseFittingApprox(mode, tolerance), S_OK);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(tolerance, 0.06);
  EXPECT_TRUE(options->GetPLineDetection());
  EXPECT_EQ(options->GetTopoReductionMode(), 1);
  EXPECT_EQ(options->GetJoinNewMode(), 1);
  EXPECT_EQ(options->GetPLYXConversionOptions(first, second), S_OK);
  EXPECT_EQ(first, "FirstText");
  EXPECT_EQ(second, "SecondText");

  QORDXImportGeomOptions::DeleteInstance();
  EXPECT_EQ(QORDXImportGeomOptions::GetInstance(), nullptr);
  // Deleting when there is no instance is allowed; SetUp and TearDown rely on this as well.
  QORDXImportGeomOptions::DeleteInstance();
}

TEST_F(QORM2TrackerTest, Instance_OnePerProcess) {
  EXPECT_EQ(QORDXImportEdgeTracker::GetInstance(), nullptr);
  QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::CreateInstance();
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(QORDXImportEdgeTracker::CreateInstance(), tracker);
  EXPECT_EQ(QORDXImportEdgeTracker::GetInstance(), tracker);
  QORDXImportEdgeTracker::DeleteInstance();
  EXPECT_EQ(QORDXImportEdgeTracker::GetInstance(), nullptr);
  QORDXImportEdgeTracker::DeleteInstance();
}

TEST_F(QORM2TrackerTest, StoredPairs_BadOnesIgnoredDeletedEdgesForgotten) {
  QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::CreateInstance();
  // Adopt takes over the reference that new gave without adding one, so the count starts at 1 and
  // the tracker's own reference shows as 2 below.
  QOR_var<QORBaseUnknown> property = QOR_var<QORBaseUnknown>::Adopt(new QORBaseUnknown);
  QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 5);
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), nullptr, 6);
  // Three pairs that must be ignored: no property, no edge, and an M2 object that is not an edge.
  tracker->StoreEdgeProperties(nullptr, edge);
  tracker->StoreEdgeProperties(property, nullptr);
  tracker->StoreEdgeProperties(property, loop);
  EXPECT_EQ(tracker->GetNumberOfStoredEdges(), 0);
  tracker->StoreEdgeProperties(property, edge);
  // Storing the same pair again adds neither an entry nor a second reference to the property.
  tracker->StoreEdgeProperties(property, edge);
  EXPECT_EQ(tracker->GetNumberOfStoredEdges(), 1);
  EXPECT_EQ(property->GetRefCount(), 2u) << "the tracker holds the property";
  RecordingReceiver receiver;
  EXPECT_EQ(tracker->ReportPropertiesAfterM2Y7(&receiver), 0) << "no transfer yet";
  EXPECT_EQ(tracker->ReportPropertiesAfterM2Y7(nullptr), 0);
  // Deleting the edge removes its pair from the tracker and releases the property, whose count
  // falls back to 1.
  delete edge;
  EXPECT_EQ(tracker->GetNumberOfStoredEdges(), 0);
  EXPECT_EQ(property->GetRefCount(), 1u);
}

TEST_F(QORM2TrackerTest, Report_ReachesTheReceiverWithTheTransferredEdges) {
  QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::CreateInstance();
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Shell* shell = QORM2MakeCube(model, Engine());
  // Keeps the properties alive and in the order they were stored, for comparison with the report.
  std::vector<QOR_var<QORBaseUnknown>> properties;
  // The cube's twelve edges are looked up by identifier, 1000 to 1011. Since the tracker ignores
  // anything that is not an edge, the count of 12 checked below proves that each lookup found one.
  for (unsigned int id = 1000; id < 1012; ++id) {
    properties.push_back(QOR_var<QORBaseUnknown>::Adopt(new QORBaseUnknown));
    tracker->StoreEdgeProperties(properties.back(), Engine()->Find(id));
  }
  ASSERT_EQ(tracker->GetNumberOfStoredEdges(), 12);
  // The transfer has to come between storing and reporting, because the cells reported are the
  // ones it makes. The tracker is not passed in; it only has to exist and hold the pairs by now.
  ASSERT_NE(Engine()->Transfer(shell), nullptr);
  RecordingReceiver receiver;
  EXPECT_EQ(tracker->ReportPropertiesAfterM2Y7(&receiver), 12);
  ASSERT_EQ(receiver.received.size(), 12u);
  for (std::size_t i = 0; i < receiver.received.size(); ++i) {
    EXPECT_EQ(receiver.received[i].first, properties[i].Ptr()) << "in the order stored";
    EXPECT_EQ(receiver.received[i].second, 1) << "one edge each";
  }
  // Dimension 1 means that the cells handed over are edges, not the faces or vertices around them.
  for (int dimension : receiver.dimensions)
    EXPECT_EQ(dimension, 1);
  EXPECT_EQ(tracker->ReportPropertiesAfterM2Y7(&receiver), 0) << "each pair reported once";
}
