// Healing of a finished body through the healing component, and the closing of its shells.
#include "QORPartDocumentTestSupport.h"

#include "QORBody.h"
#include "QORComponent.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORDefectiveShapes.h"
#include "QORDictionary.h"
#include "QORDomain.h"
#include "QORExchangeInterfaceIds.h"
#include "QORGeoFactory.h"
#include "QORHealing.h"
#include "QORIExchangeHealing.h"
#include "QORIExchangeHealingReport.h"
#include "QORRawColldouble.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace paxdrel_test;

// Searching backwards from position 0 can match only at the start of the text, so this rfind is a
// test for a prefix.
int CountTexts(const RecordingSink& sink, const std::string& prefix) {
  int n = 0;
  for (const std::string& text : sink.Texts())
    n += text.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// An empty string stands for no match, so a comparison with the expected trace fails plainly when
// the trace was not written.
std::string FirstText(const RecordingSink& sink, const std::string& prefix) {
  for (const std::string& text : sink.Texts())
    if (text.rfind(prefix, 0) == 0)
      return text;
  return std::string();
}

// The indexed map keeps a shape once however often it is reached, so a face shared by two parents
// counts as one.
int Faces(const QORBody* body) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(QORKernelOf(body)->shape, TopAbs_FACE, faces);
  return faces.Extent();
}

// A field left at -1 is not handed to the import options, which then keep what they had. This
// differs from 0, an explicit choice: {0, -1, 2, -1.0} sets healing to 0 and leaves the simplify
// mode alone.
struct Options {
  short healing = -1, simplify = -1, topGeo = -1;
  double tolerance = -1.0;
};

class RunXHealingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registered afresh on both sides of a test, because a test may unregister the component or
    // put a scripted one under the same name.
    QORHealingRegisterComponent();
    _previousStats = QORDXStats::SetCurrent(&_stats);
    _document->SetContainer(_container.Ptr());
  }
  void TearDown() override {
    // _stats is a member of the fixture, so it must stop being the current statistics before the
    // fixture is destroyed.
    QORDXStats::SetCurrent(_previousStats);
    QORHealingRegisterComponent();
  }
  void SetOptions(const Options& o) {
    QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
    // A failed ASSERT leaves this helper, not the calling test. The instance is not deleted in
    // TearDown; the destructor of the last live document does that.
    ASSERT_NE(options, nullptr);
    if (o.healing != -1)
      options->SetXHealingMode(o.healing);
    if (o.simplify != -1)
      options->SetSimplifyMode(o.simplify);
    if (o.topGeo != -1)
      options->SetTopGeoSimplifyMode(o.topGeo);
    if (o.tolerance != -1.0)
      options->SetXHealingTolerance(o.tolerance);
  }
  // E_FAIL from RunXHealing does not have to mean a breakdown: it is also the answer when there is
  // no new body to use, and out then stays null.
  HRESULT Run(QORBody* body, QORBaseUnknown_var& out) {
    QORIExchangeProperty_var property = MakeProperty(7);
    return _document->RunXHealing(QORBaseUnknown_var(body), property, out, 0, nullptr);
  }
  // A counter that was never written reads as 0 here, so an expected 0 covers both an absent
  // counter and one holding zero.
  double Counter(int id) const {
    QORDXStatsCounter counter;
    return _stats.GetCounter(id, counter) == S_OK ? counter.sum : 0.0;
  }
  bool Counted(int id) const {
    QORDXStatsCounter counter;
    return _stats.GetCounter(id, counter) == S_OK;
  }

  QORTestDocument_var _document = MakeDocument();
  QORGeoFactory_var _container = MakeContainer();
  RecordingSink _sink{4};
  QORDXStats _stats;
  QORDXStats* _previousStats = nullptr;
};

TEST_F(RunXHealingTest, NothingAsked_InstantiatesNoComponent) {
  // Healing is off and both simplifications are at 1, which starts no operation. The simplify mode
  // 1 shows up as -1 in the trace, while the other two modes appear as they were set.
  SetOptions({0, 1, 1, 0.05});
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(BodyOf(_container.Ptr(), QORShiftedTopBoxShape()), out), E_FAIL);
  EXPECT_FALSE(out);
  EXPECT_EQ(CountTexts(_sink, "[7979]") + CountTexts(_sink, "[7973]"), 0);
  EXPECT_EQ(FirstText(_sink, "[7978]"), "[7978] - XHealing - Healing mode = 0 - Simplify mode = -1 "
                                        "- Max deformation Value = 0.05 - TopGeoSimplify mode = 1");
  // The count after import is taken even though nothing runs. A stage that did not run shows -1,
  // which keeps it apart from a stage that ended with no surface.
  EXPECT_EQ(FirstText(_sink, "[7895]"), "[7895] - TopGeoSimplif - Nb Of Surfaces After Import = 6 "
                                        "; After XH Simplif = -1 ; After TopGeo Simplif = -1");
  EXPECT_EQ(static_cast<int>(_sink.Texts().size()), 2);
}

TEST_F(RunXHealingTest, ShiftedBox_IsHealedIntoAClosedShell) {
  // Mode 1 repairs when the check finds errors. The shifted top gives four of them, so the repair
  // runs once and the second check finds none.
  SetOptions({1, -1, -1, 0.05});
  QORBody* body = BodyOf(_container.Ptr(), QORShiftedTopBoxShape());
  QORBaseUnknown_var out;
  ASSERT_EQ(Run(body, out), S_OK);
  QORBody_var healed(out);
  ASSERT_TRUE(healed);
  // The healed body is a new object beside the input, so callers have to continue with out and not
  // with the body they passed.
  EXPECT_NE(healed.Ptr(), body);
  ASSERT_EQ(healed->GetNumberOfDomains(), 1);
  EXPECT_TRUE(healed->GetDomain(1)->IsClosed());
  EXPECT_EQ(Faces(healed.Ptr()), 6);
  const struct {
    int id;
    double value;
  } counters[] = {{23, 1}, {24, 2}, {25, 4}, {37, 0}, {26, 0}, {38, 0}, {27, 0}, {28, 0}, {29, 4},
                  {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 0}, {36, 0}, {47, 6}};
  // Several counters can be checked against the traces: 23 is the single repair, 25 the four
  // errors of [7971], and 47 the six faces of the result.
  for (const auto& c : counters) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Counter(c.id), c.value);
  }
  EXPECT_EQ(FirstText(_sink, "[7971]"), "[7971] - XHealing - Nb of error(s), before XHealing = 4 "
                                        "and 0 filtered error(s) ; Nb of warning(s) = 0");
  EXPECT_EQ(FirstText(_sink, "[7972]"), "[7972] - XHealing - Nb of error(s), AFTER  XHealing = 0 "
                                        "and 0 filtered error(s) ; Nb of warning(s) = 0");
  EXPECT_EQ(FirstText(_sink, "[7895]"), "[7895] - TopGeoSimplif - Nb Of Surfaces After Import = 6 "
                                        "; After XH Simplif = 6 ; After TopGeo Simplif = -1");
  EXPECT_EQ(FirstText(_sink, "[7973]"), "[7973] - XHealing - HRX Tag, before XHealing = " +
                                            std::to_string(body->GetPersistentTag()) +
                                            " (Explicit Factory)");
  // 6 faces, 12 edges and 8 vertices: more than ten cells, the first five listed.
  EXPECT_EQ(CountTexts(_sink, "[7976] - XHealing - HRX Tag of elem (dim "), 5);
  // This warning is sent when errors remain after the repair; with 0 left it must not appear.
  EXPECT_EQ(_sink.Count("QORBrastinInterface.Warning.HRXCheckError"), 0);
}

// On a valid box, mode 1 checks and stops, so the repair count stays 0. Mode 2 runs the repair
// whatever the check says, so the count is 1, but there is nothing to replace and the answer is
// again E_FAIL.
TEST_F(RunXHealingTest, Modes_DecideWhetherTheRepairRuns) {
  struct Case {
    const char* name;
    Options options;
    std::function<TopoDS_Shape()> shape;
    HRESULT expected;
    double repairs;
    const char* text;
  } cases[] = {
      {"mode 1, valid box",
       {1, -1, -1, -1.0},
       [] { return BoxShape(10, 10, 10); },
       E_FAIL,
       0,
       nullptr},
      {"mode 2, valid box",
       {2, -1, -1, -1.0},
       [] { return BoxShape(10, 10, 10); },
       E_FAIL,
       1,
       "<I> - XHealing - No simplification required "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Statistics and sink live as long as the fixture and are shared by the cases, so they are
    // emptied before a case is counted.
    _stats.Clear();
    _sink.Clear();
    SetOptions(c.options);
    QORBaseUnknown_var out;
    EXPECT_EQ(Run(BodyOf(_container.Ptr(), c.shape()), out), c.expected);
    EXPECT_FALSE(out);
    EXPECT_EQ(Counter(23), c.repairs);
    if (c.text) {
      EXPECT_EQ(CountTexts(_sink, c.text), 1);
    }
    // SetOptions passes over fields at -1, so a value set by one case would carry over into the
    // next if the options instance were kept.
    QORDXImportGeomOptions::DeleteInstance();
  }
}

TEST_F(RunXHealingTest, TopologicalSimplification_MergesCoplanarFaces) {
  // Healing is 0 and the topological mode is 2, so this step runs without a repair. That is why
  // the trace shows -1 after the healing stage, then 1 face where the import had 2.
  SetOptions({0, -1, 2, -1.0});
  QORBaseUnknown_var out;
  ASSERT_EQ(Run(BodyOf(_container.Ptr(), QORTwoCoplanarFacesShape()), out), S_OK);
  QORBody_var simplified(out);
  ASSERT_TRUE(simplified);
  EXPECT_EQ(Faces(simplified.Ptr()), 1);
  EXPECT_GT(Counter(44), 0);
  EXPECT_GT(Counter(45), 0);
  EXPECT_EQ(FirstText(_sink, "[7895]"), "[7895] - TopGeoSimplif - Nb Of Surfaces After Import = 2 "
                                        "; After XH Simplif = -1 ; After TopGeo Simplif = 1");
  EXPECT_EQ(CountTexts(_sink, "[7890] - TopGeoSimplif - operator OK "), 1);
}

TEST_F(RunXHealingTest, WireBody_IsRefusedBeforeTheOptionsAreRead) {
  SetOptions({1, -1, -1, 0.05});
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(BodyOf(_container.Ptr(), SegmentShape()), out), E_FAIL);
  EXPECT_EQ(Run(nullptr, out), E_FAIL);
  // The [7978] trace lists the options. Its absence shows that both the wire body and the null
  // body were turned away before that point.
  EXPECT_EQ(CountTexts(_sink, "[7978]"), 0);
}

TEST_F(RunXHealingTest, NoComponent_LeavesTheBodyUntouched) {
  ASSERT_TRUE(QORUnregisterComponent("PLYXHealingImpl"));
  SetOptions({1, -1, -1, 0.05});
  QORBody* body = BodyOf(_container.Ptr(), QORShiftedTopBoxShape());
  // Copying a TopoDS_Shape shares the underlying shape. IsSame then compares that shared shape and
  // its location, so it would notice if the body had been given another one.
  const TopoDS_Shape before = QORKernelOf(body)->shape;
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(body, out), E_FAIL);
  EXPECT_FALSE(out);
  EXPECT_EQ(CountTexts(_sink, "[7979] - XHealing - XHealing is not available with this Product "
                              "or Media "),
            1);
  EXPECT_TRUE(QORKernelOf(body)->shape.IsSame(before));
}

// --- A scripted component, for the branches the real one never takes ---------------------------

} // namespace

/// What the scripted component answers.
struct Script {
  // The first two answers hold until a repair has run, secondErrors from then on. The outputs are
  // functions, so the shapes are built when the repair is called, in the container it receives.
  int firstErrors = 0, firstFiltered = 0, secondErrors = 0;
  HRESULT repair = S_OK;
  std::vector<std::function<TopoDS_Shape()>> outputs;
  int checks = 0, repairs = 0;
};
// The component is made by a creator without arguments, so its answers reach it through this
// pointer. It points to the fixture's script and is set only between SetUp and TearDown; the
// component must not be called outside that span.
Script* gScript = nullptr; // NOLINT: the scripted component's answers

class ScriptedHealing : public QORBaseUnknown {
  QOR_DECLARE_CLASS(ScriptedHealing)
public:
  static QORBaseUnknown* Make();
  HRESULT Check(QORGeoFactory*, QORListPtrQORBody&, int& checked, int& errors, int& warnings,
                int& filtered, QORListValQORBaseUnknown_var&) {
    // The phase follows the number of repairs, not of checks: before a repair the first set of
    // answers applies, after it secondErrors with nothing filtered.
    const bool first = gScript->repairs == 0;
    ++gScript->checks;
    checked = 1;
    errors = first ? gScript->firstErrors : gScript->secondErrors;
    filtered = first ? gScript->firstFiltered : 0;
    warnings = 0;
    return S_OK;
  }
  HRESULT Simplify(QORGeoFactory*, QORListPtrQORBody&, QORListPtrQORBody&, QORListValQORULONG32&,
                   QORListValQORULONG32&, int) {
    // S_FALSE with no output added: this component never simplifies, so a test result comes from
    // Check and Repair alone.
    return S_FALSE;
  }
  HRESULT Repair(QORGeoFactory* container, QORListPtrQORBody&, QORListPtrQORBody& outputs,
                 QORListValQORULONG32&, QORListValQORULONG32&, int, int,
                 QORListValQORBaseUnknown_var*) {
    ++gScript->repairs;
    // Outputs are delivered before the result code is returned, so a script can combine bodies
    // with a failing code.
    for (const auto& make : gScript->outputs)
      outputs.Append(QORMakeBodyFromShape(container, make()));
    return gScript->repair;
  }
  HRESULT SetModes(unsigned char, unsigned char, unsigned char, unsigned char) { return S_OK; }
  HRESULT SetMaxDeformation(double&) { return S_OK; }
};

QOR_IMPLEMENT_CLASS(ScriptedHealing, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tests")
QOR_TIE_CREATOR(QORIExchangeHealing, ScriptedHealing, QORClassTiePlain)

QORBaseUnknown* ScriptedHealing::Make() {
  // Registration happens on the first creation, before the object is handed out, so that it can be
  // found through QORIExchangeHealing. Later creations skip it.
  static const bool registered = [] {
    QORFillDictionary(ScriptedHealing::MetaObject(), QORIExchangeHealing::MetaObject(),
                      &CreateTIEQORIExchangeHealingScriptedHealing, nullptr, 1);
    return true;
  }();
  (void)registered;
  return new ScriptedHealing;
}

namespace {

/// A pentagon face (5 vertices, 5 edges, 1 face: 11 cells).
TopoDS_Shape Pentagon() {
  BRepBuilderAPI_MakePolygon polygon;
  // The corners lie on the unit circle, 72 degrees apart. Close adds the edge from the fifth
  // corner back to the first, which brings the edges to five.
  for (int i = 0; i < 5; ++i)
    polygon.Add(gp_Pnt(std::cos(2 * M_PI * i / 5), std::sin(2 * M_PI * i / 5), 0.0));
  polygon.Close();
  return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

/// A disc (1 vertex, 1 edge, 1 face) and a separate triangle (3, 3, 1): 10 cells.
TopoDS_Shape DiscAndTriangle() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  // A full circle is one closed edge that starts and ends in the same vertex, so the disc has 3
  // cells. With the triangle's 7 that makes exactly 10.
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), 1.0)).Edge();
  builder.Add(compound, BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(circle).Wire()).Face());
  BRepBuilderAPI_MakePolygon triangle(gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0), gp_Pnt(5, 1, 0),
                                      Standard_True);
  builder.Add(compound, BRepBuilderAPI_MakeFace(triangle.Wire(), Standard_True).Face());
  return compound;
}

class ScriptedHealingTest : public RunXHealingTest {
protected:
  void SetUp() override {
    // The base SetUp registers the real component, so the scripted one must come second to take
    // its place under the same name.
    RunXHealingTest::SetUp();
    QORRegisterComponent("PLYXHealingImpl", &ScriptedHealing::Make);
    gScript = &_script;
  }
  void TearDown() override {
    gScript = nullptr;
    RunXHealingTest::TearDown();
  }
  Script _script;
};

TEST_F(ScriptedHealingTest, TwoOutputBodies_AreIgnored) {
  SetOptions({2, -1, -1, -1.0});
  // Mode 2 forces the repair, and it answers S_OK with two bodies. One body cannot be replaced by
  // two, so out stays null; the repair count of 1 shows that the refusal comes after the repair.
  _script.outputs = {[] { return BoxShape(1, 1, 1); }, [] { return BoxShape(2, 2, 2); }};
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(BodyOf(_container.Ptr(), BoxShape()), out), E_FAIL);
  EXPECT_FALSE(out);
  EXPECT_EQ(_script.repairs, 1);
}

TEST_F(ScriptedHealingTest, OnlyFilteredErrors_NeedNoRepair) {
  SetOptions({1, -1, -1, -1.0});
  // Two errors, both filtered, leave 2 - 2 = 0 that matter. Mode 1 therefore behaves as for a
  // valid body and does not call the repair.
  _script.firstErrors = 2;
  _script.firstFiltered = 2;
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(BodyOf(_container.Ptr(), BoxShape()), out), E_FAIL);
  EXPECT_EQ(_script.repairs, 0);
  EXPECT_EQ(Counter(25), 0);
}

TEST_F(ScriptedHealingTest, FailedRepair_IsTraced) {
  SetOptions({2, -1, -1, -1.0});
  _script.repair = E_FAIL;
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(BodyOf(_container.Ptr(), BoxShape()), out), E_FAIL);
  EXPECT_EQ(CountTexts(_sink, "[7981] - XHealing - !!! Failure of Operator !!! "), 1);
}

// The two shapes sit on either side of the limit: 10 cells are listed in full, while 11 cells are
// cut to the first five.
TEST_F(ScriptedHealingTest, CellsOfTheHealedBody_AreListedWholeUpToTen) {
  const struct {
    std::function<TopoDS_Shape()> shape;
    int listed;
  } cases[] = {{Pentagon, 5}, {DiscAndTriangle, 10}};
  for (const auto& c : cases) {
    _sink.Clear();
    // Assigning in place keeps gScript valid and sets repairs back to 0, so the next run begins
    // with the answers for the first check.
    _script = Script();
    SetOptions({2, -1, -1, -1.0});
    _script.outputs = {c.shape};
    QORBaseUnknown_var out;
    EXPECT_EQ(Run(BodyOf(_container.Ptr(), BoxShape()), out), S_OK);
    EXPECT_EQ(CountTexts(_sink, "[7976] - XHealing - HRX Tag of elem (dim "), c.listed);
  }
}

TEST_F(ScriptedHealingTest, ErrorsLeftByTheRepair_AreWarnedAtLevelZero) {
  SetOptions({2, -1, -1, -1.0});
  _script.outputs = {[] { return BoxShape(1, 1, 1); }};
  // The second check reports two errors after a repair that delivered one body. That body is still
  // returned with S_OK, and the warning reaches a sink at level 0.
  _script.secondErrors = 2;
  _sink.SetLevel(0);
  QORBaseUnknown_var out;
  EXPECT_EQ(Run(BodyOf(_container.Ptr(), BoxShape()), out), S_OK);
  ASSERT_EQ(_sink.Count("QORBrastinInterface.Warning.HRXCheckError"), 1);
  for (const QORExchangeMessage& message : _sink.Sink().GetMessages())
    if (message.key.Std() == "QORBrastinInterface.Warning.HRXCheckError") {
      EXPECT_EQ(message.catalog.Std(), "QORImportIntoBrastin");
      EXPECT_EQ(message.level, 0);
    }
}

// --- Closing ------------------------------------------------------------------------------------

class CloseABodyTest : public ::testing::Test {
protected:
  void SetUp() override { _document->SetContainer(_container.Ptr()); }
  QORTestDocument_var _document = MakeDocument();
  QORGeoFactory_var _container = MakeContainer();
  RecordingSink _sink{4};
};

TEST_F(CloseABodyTest, Bodies_AreClosedWhereTheyCanBe) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> shape;
    std::vector<std::string> texts;
    bool replaced;
  } cases[] = {
      {"solid", [] { return BoxShape(10, 10, 10); }, {"[7993] - Volume ==> closed "}, false},
      {"closed shell",
       [] {
         // Taking the shell out of the solid gives a surface that is closed but is not a volume,
         // which separates this case from the first one. The returned shape shares its data, so it
         // outlives the temporary box.
         TopExp_Explorer shell(BoxShape(10, 10, 10), TopAbs_SHELL);
         return shell.Current();
       },
       {"[7994] - Shell is closed "},
       false},
      {"open box", QOROpenBoxShape, {"[7989] - Shell not closed --> Trying to close it!"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink.Clear();
    QORBody_var body(BodyOf(_container.Ptr(), c.shape()));
    QORBody* before = body.Ptr();
    // The body is passed by reference and may be exchanged for another, so the earlier pointer is
    // kept for comparison. In these three cases it must stay the same, even for the open box,
    // where the attempt is traced but closes nothing.
    _document->CloseABody(body);
    EXPECT_EQ(_sink.Texts(), c.texts);
    EXPECT_EQ(body.Ptr() != before, c.replaced);
  }
  // A null body is accepted by both operations and counts as not closed.
  QORBody_var none;
  _document->CloseABody(none);
  EXPECT_EQ(_document->CheckIfBodyIsClosed(none), 0);
}

TEST_F(CloseABodyTest, ShellWithAGap_BecomesAVolume) {
  QORBody_var body(BodyOf(_container.Ptr(), QORShellWithGapShape(0.005)));
  EXPECT_EQ(_document->CheckIfBodyIsClosed(body), 0);
  // Emptied after the first closedness check so that the traces counted below come from CloseABody
  // alone.
  _sink.Clear();
  _document->CloseABody(body);
  // Dimension 3 means the handle now refers to a volume: the 0.005 gap was closed and the shell
  // turned into a solid body, which the closedness check at the end confirms.
  EXPECT_EQ(body->GetDimension(), 3);
  EXPECT_EQ(CountTexts(_sink, "[7989]"), 1);
  EXPECT_EQ(CountTexts(_sink, "[7987] - QORVRAXInterface::CreateDatumFeatureM2Y7 Closed Shell by "
                              "Operator after Healing "),
            1);
  EXPECT_EQ(CountTexts(_sink, "[7988] - QORVRAXInterface::CreateDatumFeatureM2Y7 after close - "
                              "Cell = "),
            6);
  EXPECT_EQ(_document->CheckIfBodyIsClosed(body), 1);
}

} // namespace
