// Tests of the module's settings: reading rules, defaults, copies per reader and the row table.
#include "QORPartSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using S = QORPartSettings;

/// One variable of a case: a null value leaves it undefined.
struct Assignment {
  // Neither pointer is owned. The strings need to last only while the CaseEnvironment is being
  // constructed, which copies the names it has to undefine later.
  const char* name;
  // An empty string is not the same as null: it defines the variable with no text. Several rules
  // depend on that, for instance QORDXModeStrict, which gives 1 for "" and 0 when undefined.
  const char* value;
};

/// Defines the variables of one case on top of the fixture's clean environment and re-reads the
/// settings; the destructor undefines them and re-reads again, so every case starts clean.
class CaseEnvironment {
public:
  // All variables are defined first and the settings are read once afterwards, so a rule that
  // looks at two variables sees the complete case.
  CaseEnvironment(std::initializer_list<Assignment> assignments) {
    for (const Assignment& assignment : assignments) {
      // Skipping is enough to leave the variable undefined, because the fixture's SetUp() has
      // already removed it. Used outside that fixture, a value from the caller's environment would
      // remain.
      if (!assignment.value)
        continue;
      // The last argument makes setenv replace a value that is already there.
      setenv(assignment.name, assignment.value, 1);
      _names.push_back(assignment.name);
    }
    S::ReloadForTest();
  }
  // Undefines before re-reading; in the other order the settings would keep the values of the
  // finished case. It restores no earlier values, since the fixture holds those.
  ~CaseEnvironment() {
    for (const std::string& name : _names)
      unsetenv(name.c_str());
    S::ReloadForTest();
  }
  // A copy would carry the same names, and whichever object was destroyed first would undefine the
  // variables while the other was still in use.
  CaseEnvironment(const CaseEnvironment&) = delete;
  CaseEnvironment& operator=(const CaseEnvironment&) = delete;

private:
  // Copies of the names, because the Assignment list passed to the constructor is gone by the time
  // the destructor runs. Names with a null value are not in it.
  std::vector<std::string> _names;
};

// Keeps the two special cases apart in failure messages: null gives undefined, an empty value
// gives a pair of quotes. The test for null is needed because a std::string must not be built from
// a null pointer.
std::string Shown(const char* value) {
  return value ? std::string("\"") + value + "\"" : "undefined";
}

/// Every variable the module knows: those of the rows and those read at run time.
std::set<std::string> KnownNames() {
  // A set, because one variable can fill rows of several readers. SetUp() depends on meeting each
  // name once: a second visit would find the variable already removed and save it as undefined,
  // and TearDown() would then erase the caller's value.
  std::set<std::string> names;
  for (int i = 0; i < S::RowCount(); ++i)
    names.insert(S::RowName(i));
  // This list has no count; a null pointer marks its end.
  for (const char* const* name = S::RunTimeSettingNames(); *name; ++name)
    names.insert(*name);
  return names;
}

// The name alone does not identify a row: QORDXCnCutter, for example, has copies for three
// readers. Name and reader together are the key.
int RowIndex(const char* name, const char* reader) {
  for (int i = 0; i < S::RowCount(); ++i)
    if (std::strcmp(S::RowName(i), name) == 0 && std::strcmp(S::RowReader(i), reader) == 0)
      return i;
  return -1;
}

/// Undefines every known variable for the test and puts the caller's environment back after it.
class QORPartSettingsTest : public ::testing::Test {
protected:
  // Saves and clears in one pass, then re-reads, since the settings may still hold values from the
  // caller's environment.
  void SetUp() override {
    for (const std::string& name : KnownNames()) {
      const char* value = std::getenv(name.c_str());
      // The text is copied before unsetenv runs, because the pointer from getenv may no longer be
      // valid after the environment changes. nullopt records that the variable was undefined,
      // which is different from an empty value.
      _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name.c_str());
    }
    S::ReloadForTest();
  }
  void TearDown() override {
    for (const auto& [name, value] : _saved) {
      // Tests whether a value was saved, not whether it has text, so a variable the caller had
      // defined as empty comes back defined.
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    // Without this re-read, code running later in the same process would work with the settings of
    // the clean environment.
    S::ReloadForTest();
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Relies on SetUp() alone: no variable is defined, so each member must show the value its rule
// gives when nothing is found.
TEST_F(QORPartSettingsTest, Defaults_CleanEnvironment) {
  const S& s = S::Loaded();
  EXPECT_EQ(s._CurveTools.QORDXSimplifyPNurbsWithFitting, 0);
  EXPECT_EQ(s._ExportedBody.QORDXNonManifold, 1);
  EXPECT_EQ(s._ExportedCurve.QORDXPLYX, 0);
  EXPECT_EQ(s._ExportedFace.QORDXAdvancedChecksOnInvalidNullFaces, 0);
  EXPECT_EQ(s._ExportedFace.QORDXDesextrapolRational, 0);
  EXPECT_EQ(s._ExportedFace.QORDXExportCOPSInSurfaceNURBS, 0);
  EXPECT_EQ(s._ExportedFace.QORDXSTEPAssyPMI, 0);
  EXPECT_EQ(s._ExportedPCurve.QORDXPLYX, 0);
  EXPECT_EQ(s._ExportedSurface.QORDXPLYX, 0);
  EXPECT_EQ(s._ExportedTabulatedCylinder.QORDXPLYX, 0);

  EXPECT_EQ(s._ImportedBSplineCurve.QORDXNurbsQuality, 1);
  EXPECT_EQ(s._ImportedBSplineCurve.QORDXCnCutter, 2);
  EXPECT_EQ(s._ImportedBSplineCurve.isNearlyC2, 0);
  EXPECT_EQ(s._ImportedBSplineCurve.keepSegmentation, 0);
  EXPECT_EQ(s._ImportedBSplineCurve.minimumDegree, 1);
  EXPECT_EQ(s._ImportedBSplinePCurve.QORDXCnCutter, 2);
  EXPECT_EQ(s._ImportedBSplinePCurve.isNearlyC2, 0);
  EXPECT_EQ(s._ImportedBSplinePCurve.keepSegmentation, 0);
  EXPECT_EQ(s._ImportedBSplinePCurve.minimumDegree, 1);
  EXPECT_EQ(s._ImportedBSplineSurface.QORDXNurbsQuality, 1);
  EXPECT_EQ(s._ImportedBSplineSurface.QORDXCnCutter, 2);
  EXPECT_EQ(s._ImportedBSplineSurface.isNearlyC2, 0);
  EXPECT_EQ(s._ImportedBSplineSurface.keepSegmentation, 0);
  EXPECT_EQ(s._ImportedBSplineSurface.minimumDegreSurf, 1);
  EXPECT_EQ(s._ImportedCone.QORDXPLYX, 0);
  EXPECT_EQ(s._ImportedCylinder.QORDXPLYX, 0);

  EXPECT_EQ(s._ImportedEdgeUse.QORDXFaceKO, 0);
  EXPECT_EQ(s._ImportedElement.QORDXFaceKO, 0);
  EXPECT_EQ(s._ImportedElement.QORDXInvalidM2Y7, 0);
  EXPECT_EQ(s._ImportedFace.QORDXNoRattrapFace, 0);
  // -1 stands for not defined here, because 0 is a result the variable can produce: both "0" and
  // "x" give 0.
  EXPECT_EQ(s._ImportedFace.QORDXImportOnlyFace, -1);
  EXPECT_EQ(s._ImportedFace.QORDXForceKO, 0);
  EXPECT_EQ(s._ImportedFace.QORDX_OptimDK, 0);
  EXPECT_EQ(s._ImportedFace.QORDXModeStrict, 0);
  EXPECT_EQ(s._ImportedFace.QORDXOldRattrap, 0);
  EXPECT_EQ(s._ImportedGroup.IGES_DIRECT_WPX, 0);
  EXPECT_EQ(s._ImportedInstance.IGES_DIRECT_WPX, 0);
  EXPECT_EQ(s._ImportedJoinedShell.QORDXFaceKO, 0);
  EXPECT_EQ(s._ImportedLine.QORDXSuite358927_1, 1);
  EXPECT_EQ(s._ImportedLine.QORDXSuite358927_2, 1);
  EXPECT_EQ(s._ImportedLoop.QORDXPLYX, 0);
  EXPECT_EQ(s._ImportedLoop.QORDXFaceKO, 0);
  EXPECT_EQ(s._ImportedLoop.QORDXOnly2DLoop, 0);
  EXPECT_EQ(s._ImportedPLine.QORDXOldCreatePLineCreation, 1);
  EXPECT_EQ(s._ImportedRuledSurface.QORDXUse2DEvenSplit118, 0);

  // The shell's member of this name is a flag, not a face number, so its default is 0 where the
  // face's copy has -1.
  EXPECT_EQ(s._ImportedShell.QORDXImportOnlyFace, 0);
  EXPECT_EQ(s._ImportedShell.QORDXNoRattrap, 0);
  EXPECT_EQ(s._ImportedShell.QORDXNoM2Y7Merge, 0);
  EXPECT_EQ(s._ImportedShell.DeactivateDistancePointBody, 1);
  EXPECT_EQ(s._ImportedShell.QORDXUseJoinForIGESVolume, 1);
  EXPECT_EQ(s._ImportedSurface.QORDXPLYX, 0);
  EXPECT_EQ(s._ImportedSurfaceOfRevolution.QORDXSuite358927_1, 1);
  EXPECT_EQ(s._ImportedSurfaceOfRevolution.QORDXConvergence358927Back, 1);
  EXPECT_EQ(s._ImportedSurfaceOfRevolution.QORDXDontUseXGMOnRevol, 0);
  EXPECT_EQ(s._ImportedSurfaceOfRevolution.QORDXSplitHalfCircle, 0);
  EXPECT_EQ(s._ImportedSurfaceOfRevolution.QORDXUse2DOnSurf120_Sphere, 0);
  EXPECT_EQ(s._ImportedTabulatedCylinder.QORDXDontUseXGMOnTabul, 0);
  EXPECT_EQ(s._ImportedTabulatedCylinder.QORDXUse2DOnSurf122, 0);
  EXPECT_EQ(s._ImportedTrimmedSurface.isClipping, 0);
  EXPECT_EQ(s._ImportedVolume.QORDXUseJoinForIGESVolume, 1);
  EXPECT_EQ(s._ImportedVolume.QORDXNoCreateDatumFeature, 0);
  EXPECT_EQ(s._ImportedVolume.QORDXNoUseClosedShell, 0);

  // The negative default separates an undefined tolerance from an unreadable one, since "abc"
  // gives 0.0.
  EXPECT_DOUBLE_EQ(s._Interface.QORDXSetTolM2Y7, -1.0);
  EXPECT_EQ(s._Interface.PLYX_WKZ_TEST, 0);
  EXPECT_EQ(s._VRAXInterface.QORDXDisablePLYXPropertiesOnVRAX, 1);
}

// Only the first character is tested against 0 to 2, then the whole leading integer is taken. So
// "10" passes on its 1 and gives 10, "2.5" gives 2, while "3" and " 1" fail on their first
// character and keep the default 2.
TEST_F(QORPartSettingsTest, ContinuityCutter_LeadingIntegerOnlyAfter0To2) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {"3", 2}, {"x", 2}, {"", 2},    {"-1", 2},  {" 1", 2}, // first character fails: default
      {"1", 1}, {"0", 0}, {"10", 10}, {"2.5", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("QORDXCnCutter=" + Shown(c.value));
    // Lives for one pass of the loop, so its destructor cleans the environment before the next
    // case is set up.
    CaseEnvironment environment({{"QORDXCnCutter", c.value}});
    const S& s = S::Loaded();
    EXPECT_EQ(s._ImportedBSplineCurve.QORDXCnCutter, c.expected);
    EXPECT_EQ(s._ImportedBSplinePCurve.QORDXCnCutter, c.expected);
    EXPECT_EQ(s._ImportedBSplineSurface.QORDXCnCutter, c.expected);
  }
}

// An undefined variable gives 0. A defined one gives its leading integer if the first character is
// a digit, otherwise 1: "2x" gives 2, while "-3" gives 1 because the minus sign is not a digit.
TEST_F(QORPartSettingsTest, StrictModes_FoundGivesOneUnlessLeadingDigit) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. It lets one
    // loop check different members.
    int (*read)(const S&);
  } settings[] = {
      {"QORDXModeStrict", [](const S& s) { return s._ImportedFace.QORDXModeStrict; }},
      {"QORDXNoRattrapFace", [](const S& s) { return s._ImportedFace.QORDXNoRattrapFace; }},
  };
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {nullptr, 0}, {"0", 0}, {"abc", 1}, {"", 1}, {"-3", 1}, {"7", 7}, {"2x", 2},
  };
  for (const auto& setting : settings) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(setting.name) + "=" + Shown(c.value));
      CaseEnvironment environment({{setting.name, c.value}});
      EXPECT_EQ(setting.read(S::Loaded()), c.expected);
    }
  }
}

// One variable, four readers with different limits. "3" reaches only the element, "2" also the
// joined shell, and "1" all four; a reader that does not accept the value holds 0. Sharing one
// copy between them would break this.
TEST_F(QORPartSettingsTest, FaceKO_EachReaderKeepsItsOwnRange) {
  const struct {
    const char* value;
    int element, joinedShell, edgeUse, loop;
  } cases[] = {
      {nullptr, 0, 0, 0, 0}, {"2", 2, 2, 0, 0}, {"1", 1, 1, 1, 1}, {"3", 3, 0, 0, 0},
      {"-1", -1, 0, 0, 0},   {"x", 0, 0, 0, 0}, {"0", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("QORDXFaceKO=" + Shown(c.value));
    CaseEnvironment environment({{"QORDXFaceKO", c.value}});
    const S& s = S::Loaded();
    EXPECT_EQ(s._ImportedElement.QORDXFaceKO, c.element);
    EXPECT_EQ(s._ImportedJoinedShell.QORDXFaceKO, c.joinedShell);
    EXPECT_EQ(s._ImportedEdgeUse.QORDXFaceKO, c.edgeUse);
    EXPECT_EQ(s._ImportedLoop.QORDXFaceKO, c.loop);
  }
}

// Finding QORDXImportOnlyFace with any text sets the face's no-recovery flag to 1, even when
// QORDXNoRattrapFace asks for 0 or 2. The shell's flag follows only the first variable: with
// QORDXNoRattrapFace alone at "2", the face holds 2 and the shell 0.
TEST_F(QORPartSettingsTest, ImportOnlyFace_FoundForcesNoFaceRecovery) {
  const struct {
    const char* onlyFace;
    const char* noRattrapFace;
    int faceNumber, faceNoRecovery, shellNoRecovery;
  } cases[] = {
      {"5", nullptr, 5, 1, 1},  {"5", "0", 5, 1, 1},        {"5", "2", 5, 1, 1},
      {"0", "0", 0, 1, 1},      {"x", nullptr, 0, 1, 1},    {nullptr, nullptr, -1, 0, 0},
      {nullptr, "2", -1, 2, 0}, {nullptr, "abc", -1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("QORDXImportOnlyFace=" + Shown(c.onlyFace) +
                 " QORDXNoRattrapFace=" + Shown(c.noRattrapFace));
    CaseEnvironment environment(
        {{"QORDXImportOnlyFace", c.onlyFace}, {"QORDXNoRattrapFace", c.noRattrapFace}});
    const S& s = S::Loaded();
    EXPECT_EQ(s._ImportedFace.QORDXImportOnlyFace, c.faceNumber);
    EXPECT_EQ(s._ImportedFace.QORDXNoRattrapFace, c.faceNoRecovery);
    EXPECT_EQ(s._ImportedShell.QORDXImportOnlyFace, c.shellNoRecovery);
  }
}

// If QORDXSetMPPTol is defined, even as "" or "0", the result is 0.05 and the other variable is
// ignored. Otherwise the leading number counts, so "1e-4mm" gives 1e-4, and with neither defined
// the result is -1.
TEST_F(QORPartSettingsTest, M2Tolerance_MPPTolWinsOverValue) {
  const struct {
    const char* mppTol;
    const char* tolerance;
    double expected;
  } cases[] = {
      {"", "0.001", 0.05},       {"0", "0.001", 0.05},  {"", nullptr, 0.05},
      {nullptr, "0.001", 0.001}, {nullptr, "abc", 0.0}, {nullptr, "1e-4mm", 1e-4},
      {nullptr, nullptr, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("QORDXSetMPPTol=" + Shown(c.mppTol) + " QORDXSetTolM2Y7=" + Shown(c.tolerance));
    CaseEnvironment environment({{"QORDXSetMPPTol", c.mppTol}, {"QORDXSetTolM2Y7", c.tolerance}});
    EXPECT_DOUBLE_EQ(S::Loaded()._Interface.QORDXSetTolM2Y7, c.expected);
  }
}

// For these two, being defined is what counts and the text is not looked at: even "0" turns the
// setting from 1 to 0.
TEST_F(QORPartSettingsTest, InvertedPresence_AnyValueTurnsOff) {
  const struct {
    const char* name;
    int (*read)(const S&);
  } settings[] = {
      {"QORDXNonManifold", [](const S& s) { return s._ExportedBody.QORDXNonManifold; }},
      {"DeactivateDistancePointBody",
       [](const S& s) { return s._ImportedShell.DeactivateDistancePointBody; }},
  };
  const struct {
    const char* value;
    int expected;
  } cases[] = {{nullptr, 1}, {"0", 0}, {"", 0}, {"1", 0}};
  for (const auto& setting : settings) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(setting.name) + "=" + Shown(c.value));
      CaseEnvironment environment({{setting.name, c.value}});
      EXPECT_EQ(setting.read(S::Loaded()), c.expected);
    }
  }
}

// One case per unusual input, each with its own rule: " 4" is accepted for isNearlyC2 although
// QORDXCnCutter refuses a leading space, and "0" gives 1 for QORDXForceKO because its presence is
// enough. Numbers too large for an int stop at INT_MAX or INT_MIN instead of wrapping.
TEST_F(QORPartSettingsTest, IntegerRules_OddValues) {
  const struct {
    const char* name;
    const char* value;
    int (*read)(const S&);
    int expected;
  } cases[] = {
      {"QORDXOnly2DLoop", "3", [](const S& s) { return s._ImportedLoop.QORDXOnly2DLoop; }, 3},
      {"QORDXOnly2DLoop", "-2", [](const S& s) { return s._ImportedLoop.QORDXOnly2DLoop; }, 0},
      {"PLYX_WKZ_TEST", "5", [](const S& s) { return s._Interface.PLYX_WKZ_TEST; }, 1},
      {"PLYX_WKZ_TEST", "-1", [](const S& s) { return s._Interface.PLYX_WKZ_TEST; }, 0},
      {"QORDXUse2DEvenSplit118", "2",
       [](const S& s) { return s._ImportedRuledSurface.QORDXUse2DEvenSplit118; }, 0},
      {"QORDXNurbsQuality", "abc",
       [](const S& s) { return s._ImportedBSplineSurface.QORDXNurbsQuality; }, 0},
      {"minimumDegree", "x", [](const S& s) { return s._ImportedBSplinePCurve.minimumDegree; }, 0},
      {"isNearlyC2", " 4", [](const S& s) { return s._ImportedBSplineCurve.isNearlyC2; }, 4},
      {"QORDXPLYX", "", [](const S& s) { return s._ImportedLoop.QORDXPLYX; }, 0},
      {"QORDXForceKO", "0", [](const S& s) { return s._ImportedFace.QORDXForceKO; }, 1},
      {"QORDXInvalidM2Y7", "99999999999",
       [](const S& s) { return s._ImportedElement.QORDXInvalidM2Y7; }, INT_MAX},
      {"QORDXInvalidM2Y7", "-99999999999",
       [](const S& s) { return s._ImportedElement.QORDXInvalidM2Y7; }, INT_MIN},
      {"QORDXCnCutter", "2999999999999999999999",
       [](const S& s) { return s._ImportedBSplineCurve.QORDXCnCutter; }, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + Shown(c.value));
    CaseEnvironment environment({{c.name, c.value}});
    EXPECT_EQ(c.read(S::Loaded()), c.expected);
  }
}

TEST_F(QORPartSettingsTest, Mutable_ChangeStaysInTheReadersCopy) {
  // 1 differs from the default 2, so a changed copy can be told from one that was left alone or
  // read again.
  S::Mutable()._ImportedBSplineCurve.QORDXCnCutter = 1;
  S::Mutable()._ImportedBSplineSurface.QORDXCnCutter = 1;

  const S& s = S::Loaded();
  EXPECT_EQ(s._ImportedBSplineCurve.QORDXCnCutter, 1);
  EXPECT_EQ(s._ImportedBSplineSurface.QORDXCnCutter, 1);
  // The curve on a surface has its own copy of the same variable, which must still hold the
  // default after the two other copies changed.
  EXPECT_EQ(s._ImportedBSplinePCurve.QORDXCnCutter, 2);
  EXPECT_EQ(s._ImportedBSplineCurve.QORDXNurbsQuality, 1);

  // The module initialiser coming after a first use must not re-read over a reader's change.
  S::LoadAtModuleLoad();
  // The environment is clean, so a second reading would have put 2 back here.
  EXPECT_EQ(S::Loaded()._ImportedBSplineCurve.QORDXCnCutter, 1);

  // Unlike the module initialiser, this does read again and drops the changes made through
  // Mutable().
  S::ReloadForTest();
  EXPECT_EQ(S::Loaded()._ImportedBSplineCurve.QORDXCnCutter, 2);
}

// Catches a row wired to the wrong member: defining one variable must change exactly the rows of
// that variable (plus the face no-recovery flag that the only-face row sets).
TEST_F(QORPartSettingsTest, Rows_EachFillsItsOwnCopy) {
  const int count = S::RowCount();
  // The description contains the row's current value, so comparing texts shows a changed value
  // without knowing the member's type or name.
  std::vector<std::string> clean;
  for (int i = 0; i < count; ++i)
    clean.push_back(S::DescribeRow(i).Std());
  const int faceNoRecovery = RowIndex("QORDXNoRattrapFace", "ImportedFace");
  // Index -1 would match no row, and the coupling below would then fail at the wrong place.
  ASSERT_GE(faceNoRecovery, 0);

  std::set<std::string> names;
  for (int i = 0; i < count; ++i)
    names.insert(S::RowName(i));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Collects the changes of both probes. QORDXCnCutter shows why: its default is 2, so only "1"
    // moves it.
    std::set<int> changed;
    // No one value moves every rule off its default ("1" keeps a default of 1), two together do.
    for (const char* probe : {"1", "2"}) {
      CaseEnvironment environment({{name.c_str(), probe}});
      for (int i = 0; i < count; ++i)
        if (S::DescribeRow(i).Std() != clean[i])
          changed.insert(i);
    }
    for (int i = 0; i < count; ++i) {
      const bool own = name == S::RowName(i);
      const bool coupled = name == "QORDXImportOnlyFace" && i == faceNoRecovery;
      // Checks both directions: a row of this variable that stayed the same fails, and so does a
      // foreign row that changed. The text printed here is made after the probes ended, so it
      // shows the clean value and serves to name the row.
      EXPECT_EQ(changed.count(i) == 1, own || coupled) << S::DescribeRow(i).Std();
    }
  }
}

TEST_F(QORPartSettingsTest, Rows_GroupedByReaderAndDescribed) {
  const int count = S::RowCount();
  // With no rows the loop below would pass without checking anything.
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    ASSERT_NE(S::RowName(i), nullptr);
    ASSERT_NE(S::RowReader(i), nullptr);
    if (i > 0) {
      // Equal neighbours are allowed because a reader can have several rows. Ascending order also
      // guarantees that the rows of one reader stand together.
      EXPECT_LE(std::strcmp(S::RowReader(i - 1), S::RowReader(i)), 0) << S::RowName(i);
    }
  }
  // Indexes on both sides of the valid range give null; count is the first one past the end.
  EXPECT_EQ(S::RowName(-1), nullptr);
  EXPECT_EQ(S::RowName(count), nullptr);
  EXPECT_EQ(S::RowReader(count), nullptr);
  EXPECT_TRUE(S::DescribeRow(count).IsNull());

  EXPECT_EQ(S::DescribeRow(RowIndex("QORDXSetTolM2Y7", "Interface")),
            "QORDXSetTolM2Y7 (Interface) = -1");
  // Stays in place to the end of the test, so the description below is made while the variable is
  // defined.
  CaseEnvironment environment({{"QORDXCnCutter", "1"}});
  EXPECT_EQ(S::DescribeRow(RowIndex("QORDXCnCutter", "ImportedBSplinePCurve")),
            "QORDXCnCutter (ImportedBSplinePCurve) = 1");
}

TEST_F(QORPartSettingsTest, RunTimeNames_DistinctAndTerminated) {
  std::set<std::string> names;
  int count = 0;
  // count goes up for each entry while the set keeps distinct names only, so a name listed twice
  // makes the two numbers differ below.
  for (const char* const* name = S::RunTimeSettingNames(); *name; ++name, ++count) {
    EXPECT_NE(**name, '\0');
    names.insert(*name);
  }
  EXPECT_EQ(static_cast<int>(names.size()), count);
  // KnownNames() takes names from this list, so this entry lets the fixture clear the variable
  // before the M2Tolerance cases run.
  EXPECT_EQ(names.count("QORDXSetMPPTol"), 1u);
  EXPECT_EQ(names.count("QORDXCheckMode"), 1u);
}

} // namespace
