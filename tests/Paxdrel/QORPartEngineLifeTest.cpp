// The M2 engine's life in the document engine: its tolerances and modes, its detail texts, and
// the container cleaning that the engine creation runs every 800 calls.
#include "QORPartDocumentTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORFace.h"
#include "QORHRXDebug.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"
#include "QORPartSettings.h"
#include "QORSurface.h"
#include "QORXGMElement.h"
#include "QORXGMElementsManager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

// Keys under which a cleaning reports its three counts to the installed sink. The tests read them
// back by key, and the cleaning test also fixes the order in which they are sent: roots, elements,
// killed.
const char* const kRemainingRoots = "QORPartImportedElement.Msg.RemainingRoots";
const char* const kRemainingElements = "QORPartImportedElement.Msg.RemainingElements";
const char* const kNbKilled = "QORPartImportedElement.Msg.NbKilled";

// The load-time settings re-read with some variables set; read again without them afterwards.
class ScopedSettings {
public:
  // The variables must be in place before the reload, because the settings are read from the
  // environment at that moment and not when an engine asks for them. A null value stands for a
  // variable that is not set.
  ScopedSettings(std::initializer_list<std::pair<const char*, const char*>> variables) {
    _environment.emplace(variables);
    QORPartSettings::ReloadForTest();
  }
  // The environment is put back before the reload. In the other order the reload would read this
  // test's values again and pass them on to the tests that follow.
  ~ScopedSettings() {
    _environment.reset();
    QORPartSettings::ReloadForTest();
  }

private:
  // Optional so that the destructor can end it by hand ahead of its reload; a plain member would
  // be destroyed only after the destructor's body had run.
  std::optional<ScopedEnvironment> _environment;
};

// Each test runs with QORDXCheckMode unset and must leave the live objects balanced at its end.
class QORPartEngineLifeTest : public ::testing::Test {
protected:
  // The import-geometry options are a single shared instance that outlives a test body, so they
  // are deleted before the balance is checked, and the next test begins without them.
  void TearDown() override {
    QORDXImportGeomOptions::DeleteInstance();
    _live.ExpectBalanced();
  }
  ScopedEnvironment _environment{{"QORDXCheckMode", nullptr}};
  QORLiveObjectCheck _live;
};

// Keeps the order in which the texts were sent and keeps repeats, so a comparison with a
// one-element vector also proves that the text came exactly once. A text shorter than the prefix
// does not match.
std::vector<std::string> TextsStartingWith(const RecordingSink& sink, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& text : sink.Texts())
    if (text.compare(0, prefix.size(), prefix) == 0)
      found.push_back(text);
  return found;
}

} // namespace

// The geometric tolerance is the container's resolution r; the confusion tolerance is the
// load-time setting when positive, else the options' merging tolerance brought into [r, 100 r],
// else 100 r. Both go to the engine and, at level 4, into the [7750] text.
TEST_F(QORPartEngineLifeTest, NewDXM2Engine_DecidesTheTolerances) {
  // An empty merging leaves the created options as they are, and a null tolerance leaves its
  // variable unset. The resolution goes to the container; confusion and text are the expected
  // results.
  struct Case {
    const char* name;
    double resolution;
    bool options;
    std::optional<double> merging;
    const char* mppTolerance;
    const char* m2Tolerance;
    double confusion;
    const char* text;
  };
  // With r = 0.001 the merging tolerance is held in [0.001, 0.1]: 0.0001 rises to 0.001, 0.5 falls
  // to 0.1 and 0.01 stays. With r = 0.01 and nothing else given, 100 r makes 1. QORDXSetMPPTol set
  // to "0" gives 0.05, and does so even beside a QORDXSetTolM2Y7 of 0.02.
  const std::vector<Case> cases = {
      {"no setting, no options", 0.001, false, std::nullopt, nullptr, nullptr, 0.1,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.1 mm."},
      {"options without a merging tolerance", 0.001, true, std::nullopt, nullptr, nullptr, 0.1,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.1 mm."},
      {"merging below r", 0.001, true, 0.0001, nullptr, nullptr, 0.001,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.001 mm."},
      {"merging above 100 r", 0.001, true, 0.5, nullptr, nullptr, 0.1,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.1 mm."},
      {"merging inside", 0.001, true, 0.01, nullptr, nullptr, 0.01,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.01 mm."},
      {"QORDXSetMPPTol", 0.01, true, 0.02, "", nullptr, 0.05,
       "Geom tolerance = 0.01 mm - Confusion tolerance = 0.05 mm."},
      {"QORDXSetMPPTol over QORDXSetTolM2Y7", 0.001, false, std::nullopt, "0", "0.02", 0.05,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.05 mm."},
      {"QORDXSetTolM2Y7", 0.001, true, 0.01, nullptr, "0.02", 0.02,
       "Geom tolerance = 0.001 mm - Confusion tolerance = 0.02 mm."},
      {"coarser resolution", 0.01, false, std::nullopt, nullptr, nullptr, 1.0,
       "Geom tolerance = 0.01 mm - Confusion tolerance = 1 mm."},
  };
  for (const Case& c : cases) {
    // Built anew in each pass and ahead of the engine, which takes its tolerances from the
    // settings as they were last loaded.
    ScopedSettings settings{{"QORDXSetMPPTol", c.mppTolerance}, {"QORDXSetTolM2Y7", c.m2Tolerance}};
    RecordingSink sink(4);
    QORIExchangeOptions_var options;
    // A case without options installs none at all, which differs from installing options whose
    // merging tolerance was not set; both are expected to end at 100 r.
    if (c.options) {
      auto* made = new QORDXExchangeOptions;
      if (c.merging)
        made->SetMergingTolerance(*c.merging);
      options = QORIExchangeOptions_var::Adopt(made);
      QORDXSetOptions(options);
    }
    QORGeoFactory_var container = MakeContainer(c.resolution);
    QORTestDocument_var document = MakeDocument();
    document->SetContainer(container);
    document->NewDXM2Engine();

    ASSERT_NE(document->GetDXM2Engine(), nullptr) << c.name;
    EXPECT_DOUBLE_EQ(document->GetDXM2Engine()->GetGeometricTolerance(), c.resolution) << c.name;
    // The expected value may come from a product such as 100 * 0.001, so a rounding error is
    // allowed here, whereas the resolution is passed on as it is.
    EXPECT_NEAR(document->GetDXM2Engine()->GetConfusionTolerance(), c.confusion, 1e-12) << c.name;
    EXPECT_EQ(TextsStartingWith(sink, "[7750]"),
              std::vector<std::string>{std::string("[7750] - M2Y7 engine is created - ") + c.text})
        << c.name;
    // The options are installed globally. Left in place, they would also decide the tolerance of a
    // later case that is meant to have none.
    QORDXSetOptions(nullptr);
  }
}

// Levels 3 and 4 lie on either side of the threshold. Two texts are expected at level 4, [7750]
// for the tolerances and [7751] for the input type; the second is sent only when an
// import-geometry options instance exists, hence the CreateInstance call.
TEST_F(QORPartEngineLifeTest, NewDXM2Engine_SendsItsTextsOnlyFromLevel4) {
  for (int level : {0, 3, 4}) {
    RecordingSink sink(level);
    QORDXImportGeomOptions::CreateInstance()->SetInputTypeMode("IGES");
    QORGeoFactory_var container = MakeContainer();
    QORTestDocument_var document = MakeDocument();
    document->SetContainer(container);
    document->NewDXM2Engine();
    EXPECT_EQ(sink.Texts().size(), level >= 4 ? 2u : 0u) << "level " << level;
  }
}

// The split-surface mode is on unless the import-geometry options turn it off; their input-type
// mode is handed to the engine and named in the [7751] text.
TEST_F(QORPartEngineLifeTest, NewDXM2Engine_TakesTheModesOfTheImportGeometryOptions) {
  // An empty split or a null inputType means that the setter is not called, so the instance's own
  // default is what gets tested.
  struct Case {
    const char* name;
    bool instance;
    std::optional<unsigned char> split;
    const char* inputType;
    bool splitMode;
    std::string engineInputType;
    std::vector<std::string> texts;
  };
  // An instance without values still sends the [7751] text, with nothing after "as", while no
  // instance sends no such text. The split mode is expected on in both cases.
  const std::vector<Case> cases = {
      {"no options", false, std::nullopt, nullptr, true, "", {}},
      {"options without values",
       true,
       std::nullopt,
       nullptr,
       true,
       "",
       {"[7751] - Input data will be managed in M2Y7 as "}},
      {"split off, input IGES",
       true,
       0,
       "IGES",
       false,
       "IGES",
       {"[7751] - Input data will be managed in M2Y7 as IGES"}},
      {"split on, input STEP",
       true,
       1,
       "STEP",
       true,
       "STEP",
       {"[7751] - Input data will be managed in M2Y7 as STEP"}},
  };
  for (const Case& c : cases) {
    RecordingSink sink(4);
    // The instance survives from one pass to the next. Without this the split mode or input type
    // of one case would carry over into the following one.
    QORDXImportGeomOptions::DeleteInstance();
    if (c.instance) {
      QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
      if (c.split)
        options->SetSplitSurfaceMode(*c.split);
      if (c.inputType)
        options->SetInputTypeMode(c.inputType);
    }
    QORGeoFactory_var container = MakeContainer();
    QORTestDocument_var document = MakeDocument();
    document->SetContainer(container);
    document->NewDXM2Engine();
    ASSERT_NE(document->GetDXM2Engine(), nullptr) << c.name;
    EXPECT_EQ(document->GetDXM2Engine()->IsSplitSurfaceMode(), c.splitMode) << c.name;
    EXPECT_EQ(document->GetDXM2Engine()->GetInputTypeMode(), c.engineInputType) << c.name;
    EXPECT_EQ(TextsStartingWith(sink, "[7751]"), c.texts) << c.name;
  }
}

// A new engine replaces the old one, goes with a fresh edge tracker and a checker reset with the
// flag clear; DeleteEngine takes both away and may be called again.
TEST_F(QORPartEngineLifeTest, EngineLife_ReplacesAndDeletesWithTheEdgeTracker) {
  QORGeoFactory_var container = MakeContainer();
  QORTestDocument_var document = MakeDocument();
  document->SetContainer(container);
  // Moves the checker away from the standard definition first; otherwise the reset done by the
  // engine creation could not be seen.
  document->ConfigureChecker(1);
  ASSERT_EQ(document->Checker()->GetDefinition(), QORHRXCheckGeometric);

  document->NewDXM2Engine();
  QORDXM2Engine* first = document->GetDXM2Engine();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetContainer(), container.Ptr());
  EXPECT_EQ(document->Checker()->GetDefinition(), QORHRXCheckStandard);
  // A tracker is put in place by hand so that the next engine creation has one to remove.
  // Afterwards GetInstance is expected to give null: the creation itself makes no new tracker.
  QORDXImportEdgeTracker::CreateInstance();
  document->NewDXM2Engine();
  // The new engine is tested for presence only and not against first, since an allocator may give
  // it the address of the engine it replaced.
  EXPECT_NE(document->GetDXM2Engine(), nullptr);
  EXPECT_EQ(QORDXImportEdgeTracker::GetInstance(), nullptr);

  QORDXImportEdgeTracker::CreateInstance();
  document->DeleteEngine();
  EXPECT_EQ(document->GetDXM2Engine(), nullptr);
  EXPECT_EQ(QORDXImportEdgeTracker::GetInstance(), nullptr);
  // This second call finds neither engine nor tracker and must change nothing.
  document->DeleteEngine();
  EXPECT_EQ(document->GetDXM2Engine(), nullptr);
}

// With no container to ask, the engine is still created: the resolution falls back to 0.001 and
// the confusion tolerance to 100 times that, 0.1, the same pair that a container of resolution
// 0.001 gives.
TEST_F(QORPartEngineLifeTest, NewDXM2Engine_WithoutContainerTakesTheDefaultResolution) {
  QORTestDocument_var document = MakeDocument();
  document->NewDXM2Engine();
  ASSERT_NE(document->GetDXM2Engine(), nullptr);
  EXPECT_EQ(document->GetDXM2Engine()->GetContainer(), nullptr);
  EXPECT_DOUBLE_EQ(document->GetDXM2Engine()->GetGeometricTolerance(), 0.001);
  EXPECT_DOUBLE_EQ(document->GetDXM2Engine()->GetConfusionTolerance(), 0.1);
}

// The cleaning runs when the 800th counted call is reached; calls made while it is off do not
// count, and CleanContainerOn brings the next cleaning nearer by its count.
TEST_F(QORPartEngineLifeTest, CheckAndCleanContainer_CleansEvery800thCall) {
  // The steps run on a fresh document. cleanings is how many times the cleaning ran, and counter
  // is what the document's call counter holds afterwards.
  struct Case {
    const char* name;
    std::function<void(QORTestDocument&)> steps;
    int cleanings;
    int counter;
  };
  // Shared by the steps below, which capture it by reference; it must therefore stay declared
  // ahead of the table and in the same scope.
  auto calls = [](QORTestDocument& document, int count) {
    for (int i = 0; i < count; ++i)
      document.CheckAndCleanContainer();
  };
  // The counter goes back to 0 at each cleaning, so 801 calls leave 1 and 1600 calls clean twice
  // and leave 0.
  const std::vector<Case> cases = {
      {"799 calls", [&](QORTestDocument& d) { calls(d, 799); }, 0, 799},
      {"800 calls", [&](QORTestDocument& d) { calls(d, 800); }, 1, 0},
      {"801 calls", [&](QORTestDocument& d) { calls(d, 801); }, 1, 1},
      {"1600 calls", [&](QORTestDocument& d) { calls(d, 1600); }, 2, 0},
      {"300 calls, on with 500, one call",
       [&](QORTestDocument& d) {
         calls(d, 300);
         // 300 + 500 puts the counter at 800 before the last call. That call still cleans and
         // leaves 0, so a counter that is already at the limit is not missed.
         d.CleanContainerOn(500);
         calls(d, 1);
       },
       1, 0},
      {"300 calls, on with 498, one call",
       [&](QORTestDocument& d) {
         calls(d, 300);
         // 300 + 498 + 1 = 799, one short of the limit: no cleaning, and the count is kept.
         d.CleanContainerOn(498);
         calls(d, 1);
       },
       0, 799},
      {"off: 1000 calls do not count",
       [&](QORTestDocument& d) {
         d.CleanContainerOff();
         calls(d, 1000);
       },
       0, 0},
      {"off, on with a negative count, 800 calls",
       [&](QORTestDocument& d) {
         // The ten calls made while off are not counted, and the -5 is ignored. Had it been added,
         // the 800 calls would end at 795 without a cleaning.
         d.CleanContainerOff();
         calls(d, 10);
         d.CleanContainerOn(-5);
         calls(d, 800);
       },
       1, 0},
      {"engine creations count",
       [&](QORTestDocument& d) {
         // Creating an engine makes the 800th call itself, so the cleaning runs from within
         // NewDXM2Engine.
         calls(d, 799);
         d.NewDXM2Engine();
       },
       1, 0},
  };
  for (const Case& c : cases) {
    RecordingSink sink(0);
    QORGeoFactory_var container = MakeContainer();
    QORTestDocument_var document = MakeDocument();
    document->SetContainer(container);
    c.steps(*document);
    // The killed count is sent once for each cleaning, even when nothing was removed from the
    // empty container, so counting that key counts the cleanings. It arrives at sink level 0 too.
    EXPECT_EQ(sink.Count(kNbKilled), c.cleanings) << c.name;
    EXPECT_EQ(document->CleanCounter(), c.counter) << c.name;
  }
}

// The cleaning removes the container's non-persistent roots only: a body the document keeps and
// the surfaces it uses stay. It reports the counts, and starts a fresh exchange geometry store
// on the container.
TEST_F(QORPartEngineLifeTest, Cleaning_RemovesOnlyNonPersistentRoots) {
  RecordingSink sink(0);
  QORGeoFactory_var container = MakeContainer();
  QORBody* kept = BodyOf(container, BoxShape());
  QORListPtrQORCell faces;
  kept->GetCells(2, faces);
  ASSERT_EQ(faces.Size(), 6);
  // Held by a smart pointer so that it can still be asked for its container after the cleaning,
  // which shows whether the geometry under a kept body was spared.
  QORIHRXObject_var keptSurface = static_cast<QORFace*>(faces[1])->GetSurface();
  ASSERT_TRUE(keptSurface);
  // Persistence is what protects the body. The tag is read after this call, to find the same body
  // by it later.
  container->SetPersistent(kept);
  const QORULONG32 keptTag = kept->GetPersistentTag();
  // The line and the segment body below are the two roots without persistence. The line is held by
  // a smart pointer, so it can be questioned after its removal; lostBody is a raw pointer and must
  // not be used once the cleaning has run.
  QORIHRXObject_var lost = container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORBody* lostBody = BodyOf(container, SegmentShape());
  ASSERT_TRUE(lost && lostBody);
  const int roots = container->GetRootCount();

  QORXGMElement_var element;
  ASSERT_EQ(QORXGMElementsManager::GetInstance()->CreateOneXGMLine(3, element), S_OK);
  // Drops the test's own reference, leaving the element to the store. Find(3) giving null later
  // then proves that the old store's contents are gone.
  element = nullptr;

  QORTestDocument_var document = MakeDocument();
  document->SetContainer(container);
  // Sets the counter one short of 800, so the single call that follows is the one that cleans.
  document->CleanContainerOn(799);
  document->CheckAndCleanContainer();

  // The line and the segment body account for each 2; the persistent box is left out of the
  // counts.
  EXPECT_EQ(sink.LastInteger(kRemainingRoots), 2);
  EXPECT_EQ(sink.LastInteger(kRemainingElements), 2);
  EXPECT_EQ(sink.LastInteger(kNbKilled), 2);
  // Compares the whole list, so an additional message or another order fails as well.
  EXPECT_EQ((std::vector<std::string>{kRemainingRoots, kRemainingElements, kNbKilled}),
            sink.Keys());
  EXPECT_EQ(container->GetRootCount(), roots - 2);
  EXPECT_EQ(container->FindObjectFromTag(keptTag), kept);
  EXPECT_EQ(keptSurface->GetContainer(), container.Ptr()) << "what the kept body uses stays";
  EXPECT_EQ(lost->GetContainer(), nullptr);
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->Find(3), nullptr);
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->GetGeoFactory(), container.Ptr());

  // The first cleaning put the counter back to 0, so it is raised to 799 again for a second one.
  // Only the persistent body is left by then, and the counts are sent all the same.
  sink.Clear();
  document->CleanContainerOn(799);
  document->CheckAndCleanContainer();
  EXPECT_EQ(sink.LastInteger(kRemainingRoots), 0);
  EXPECT_EQ(sink.LastInteger(kNbKilled), 0) << "sent with 0 when nothing was left";
}

// With no sink installed the counts have nowhere to go, but the removal must still take place. The
// previous sink is kept and put back at the end, as it is shared by the whole process.
TEST_F(QORPartEngineLifeTest, Cleaning_WithoutSinkStillRemoves) {
  QORExchangeErr* previous = SetExchangeErr(nullptr);
  QORGeoFactory_var container = MakeContainer();
  container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORBody* kept = BodyOf(container, BoxShape());
  container->SetPersistent(kept);
  QORTestDocument_var document = MakeDocument();
  document->SetContainer(container);
  document->CleanContainerOn(799);
  document->CheckAndCleanContainer();
  // The line was the only other root. Next(nullptr) begins the walk over the container, so the
  // kept body must be the first object it gives.
  EXPECT_EQ(container->GetRootCount(), 1);
  EXPECT_EQ(container->Next(nullptr), kept);
  SetExchangeErr(previous);
}

// Element 4 shows how far the cleaning got: it is gone from the store, so the reset comes ahead of
// the container test, and no count is sent, even with the sink at level 4.
TEST_F(QORPartEngineLifeTest, Cleaning_WithoutContainerStopsAfterTheStoreReset) {
  RecordingSink sink(4);
  QORXGMElement_var element;
  ASSERT_EQ(QORXGMElementsManager::GetInstance()->CreateOneXGMLine(4, element), S_OK);
  element = nullptr;
  QORTestDocument_var document = MakeDocument();
  document->CleanContainerOn(799);
  document->CheckAndCleanContainer();
  EXPECT_EQ(QORXGMElementsManager::GetInstance()->Find(4), nullptr);
  EXPECT_TRUE(sink.Keys().empty());
}
