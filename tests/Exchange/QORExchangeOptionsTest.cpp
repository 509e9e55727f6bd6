// Tests of the general options: the no-options case, each query settable, the default options
// object, and the framework's reference on the installed options.
#include "QORDXExchangeOptions.h"
#include "QORDXY7PLYXOptions.h"
#include "QORPartPLYXOptions.h"

#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The installed options are shared by the whole process, so they are cleared before and after each
// test; otherwise one test's options would be seen by the next.
class QORExchangeOptionsTest : public testing::Test {
protected:
  void SetUp() override { QORDXSetOptions(nullptr); }
  void TearDown() override {
    // Must come before the balance check, because the framework holds a reference on the installed
    // options and the object would still count as live.
    QORDXSetOptions(nullptr);
    _live.ExpectBalanced();
  }
  // Built with the fixture, before SetUp, so it spans the whole test body. Handles local to a test
  // are gone by the time TearDown asks for the balance.
  QORLiveObjectCheck _live;
};

// Every query of the interface, asked with preset outputs; answer and outputs as text so one
// table covers queries of every shape.
struct Query {
  const char* name;
  // Asks through the interface, as callers do, while set needs the concrete class that has the
  // setters. The vector must hold four entries, the most outputs a query here has.
  std::function<HRESULT(QORIExchangeOptions&, std::vector<double>&)> ask;
  std::function<HRESULT(QORDXExchangeOptions&)> set;
  // All four slots are compared, so those a query does not use are listed as kPreset.
  std::vector<double> expected; // outputs after a successful answer
  // For queries that answer through their return code this is the value under test, and their
  // outputs stay at the preset.
  HRESULT answerWhenSet;
};

// Differs from every value the setters store, so an untouched output can be told from a written
// one. As a whole number it also survives the trip through int in some rows: -7.0 becomes -7 and
// then -7.0 again.
constexpr double kPreset = -7.0;

// Builds the table anew on each call. The lambdas capture nothing, so the rows can be used with
// any options object.
std::vector<Query> Queries() {
  return {
      {"GetMergingTolerance",
       [](QORIExchangeOptions& o, std::vector<double>& v) { return o.GetMergingTolerance(v[0]); },
       [](QORDXExchangeOptions& o) { return o.SetMergingTolerance(0.002); },
       {0.002, kPreset, kPreset, kPreset},
       S_OK},
      {"GetCleanCurveMode",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         return o.GetCleanCurveMode(v[0], v[1]);
       },
       [](QORDXExchangeOptions& o) { return o.SetCleanCurveMode(0.01, 3.0); },
       {0.01, 3.0, kPreset, kPreset},
       S_OK},
      {"GetInputFileTolerance",
       [](QORIExchangeOptions& o, std::vector<double>& v) { return o.GetInputFileTolerance(v[0]); },
       [](QORDXExchangeOptions& o) { return o.SetInputFileTolerance(1e-5); },
       {1e-5, kPreset, kPreset, kPreset},
       S_OK},
      {"GetTopoReductionMode",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         return o.GetTopoReductionMode(v[0], v[1]);
       },
       [](QORDXExchangeOptions& o) { return o.SetTopoReductionMode(0.001, -1.0); },
       {0.001, -1.0, kPreset, kPreset},
       S_OK},
      {"GeometricPropertiesRequested",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         // The query writes an int, so the slot is converted on the way in and out.
         int mode = static_cast<int>(v[0]);
         HRESULT hr = o.GeometricPropertiesRequested(mode);
         // Copied back whatever the answer was, so a failing query that still wrote its output is
         // caught.
         v[0] = mode;
         return hr;
       },
       [](QORDXExchangeOptions& o) { return o.SetGeometricPropertiesRequested(3); },
       {3, kPreset, kPreset, kPreset},
       S_OK},
      {"GetToleranceForGVP",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         // The only query that fills all four slots. Two of its values are set to 0.0, which shows
         // that zero counts as a value that was set.
         return o.GetToleranceForGVP(v[0], v[1], v[2], v[3]);
       },
       [](QORDXExchangeOptions& o) { return o.SetToleranceForGVP(0.0, 0.0, 0.1, 0.01); },
       {0.0, 0.0, 0.1, 0.01},
       S_OK},
      {"GeometricInvalidityDetection",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         // The value set below is a whole number under 2 to the power 53, which a double holds
         // exactly, so comparing for equality is sound.
         return o.GeometricInvalidityDetection(v[0]);
       },
       [](QORDXExchangeOptions& o) { return o.SetGeometricInvalidityDetection(999999995904.0); },
       {999999995904.0, kPreset, kPreset, kPreset},
       S_OK},
      {"AllowGroups",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         int allow = static_cast<int>(v[0]);
         HRESULT hr = o.AllowGroups(allow);
         v[0] = allow;
         return hr;
       },
       [](QORDXExchangeOptions& o) { return o.SetAllowGroups(1); },
       {1, kPreset, kPreset, kPreset},
       S_OK},
      {"GetPrefixForDgc",
       [](QORIExchangeOptions& o, std::vector<double>& v) {
         QORUnicodeString prefix("preset");
         HRESULT hr = o.GetPrefixForDgc(prefix);
         // Turns the text into a number for the common table: "dump_" gives 1, an untouched
         // "preset" gives -7, and anything else, such as an empty or cut text, gives 0 and matches
         // neither expectation.
         v[0] = prefix == "dump_" ? 1.0 : prefix == "preset" ? kPreset : 0.0;
         return hr;
       },
       [](QORDXExchangeOptions& o) { return o.SetPrefixForDgc("dump_"); },
       {1.0, kPreset, kPreset, kPreset},
       S_OK},
      // Queries whose answer is the value: set to a non-zero answer so the test sees it is
      // passed on as set.
      {"IsImportColorsLayers",
       [](QORIExchangeOptions& o, std::vector<double>&) { return o.IsImportColorsLayers(); },
       [](QORDXExchangeOptions& o) { return o.SetImportColorsLayers(S_FALSE); },
       {kPreset, kPreset, kPreset, kPreset},
       S_FALSE},
      {"GetLoopRepresentation",
       [](QORIExchangeOptions& o, std::vector<double>&) { return o.GetLoopRepresentation(); },
       [](QORDXExchangeOptions& o) { return o.SetLoopRepresentation(S_OK); },
       {kPreset, kPreset, kPreset, kPreset},
       S_OK},
      {"IsBSplineExport",
       [](QORIExchangeOptions& o, std::vector<double>&) { return o.IsBSplineExport(); },
       [](QORDXExchangeOptions& o) { return o.SetBSplineExport(2); },
       {kPreset, kPreset, kPreset, kPreset},
       2},
      {"IsExportPlanAndAxisSystem",
       [](QORIExchangeOptions& o, std::vector<double>&) { return o.IsExportPlanAndAxisSystem(); },
       [](QORDXExchangeOptions& o) { return o.SetExportPlanAndAxisSystem(E_NOTIMPL); },
       {kPreset, kPreset, kPreset, kPreset},
       E_NOTIMPL},
  };
}

} // namespace

// SetUp has just cleared the options, so the getter must answer null and not make a default object
// on demand.
TEST_F(QORExchangeOptionsTest, NoOptions_GetOptionsGivesNull) {
  EXPECT_EQ(QORDXGetOptions(), nullptr);
}

// Each query is asked before its own setter runs but after the setters of the rows above it. A
// setter that also switched on a later query would therefore show up as an unexpected answer.
TEST_F(QORExchangeOptionsTest, EveryQuery_FailsAndLeavesItsOutputsUntilSet) {
  // Adopt takes over the reference that came with new. The settable pointer below is borrowed from
  // this handle and must not be released.
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(new QORDXExchangeOptions());
  auto* settable = static_cast<QORDXExchangeOptions*>(options.Ptr());
  for (const Query& query : Queries()) {
    SCOPED_TRACE(query.name);
    std::vector<double> outputs(4, kPreset);
    // FAILED is true for negative codes only, so S_FALSE or 2 would count as an answer here.
    EXPECT_TRUE(FAILED(query.ask(*options, outputs)));
    EXPECT_EQ(outputs, std::vector<double>(4, kPreset));
    ASSERT_EQ(query.set(*settable), S_OK);
    // The exact code is compared, not just success, because one row stores E_NOTIMPL, itself a
    // failure code, and expects it back unchanged.
    EXPECT_EQ(query.ask(*options, outputs), query.answerWhenSet);
    EXPECT_EQ(outputs, query.expected);
  }
  // The same object must return to its unset state, so a value left behind by the first loop would
  // be answered again and fail below.
  settable->ClearAll();
  for (const Query& query : Queries()) {
    std::vector<double> outputs(4, kPreset);
    EXPECT_TRUE(FAILED(query.ask(*options, outputs))) << query.name << " after ClearAll";
  }
}

TEST_F(QORExchangeOptionsTest, FullTopoMode_AnswersTheRawIntegerSet) {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(new QORDXExchangeOptions());
  auto* settable = static_cast<QORDXExchangeOptions*>(options.Ptr());
  // Unset: a failure code, which no road reads as 0 ("on" for export) or 1 (full topology).
  EXPECT_LT(options->FullTopoMode(), 0);
  // The mode -1 is stored and given back like the others, so a negative answer does not by itself
  // mean that no mode was set.
  for (int mode : {0, 1, 2, -1}) {
    settable->SetFullTopoMode(mode);
    EXPECT_EQ(options->FullTopoMode(), mode);
  }
}

// A refused call must change nothing, both where a value was set before and where none was.
TEST_F(QORExchangeOptionsTest, Setters_RefuseNaNAndKeepThePreviousValue) {
  QORDXExchangeOptions* options = new QORDXExchangeOptions();
  double nan = std::nan("");
  ASSERT_EQ(options->SetMergingTolerance(0.5), S_OK);
  EXPECT_EQ(options->SetMergingTolerance(nan), E_INVALIDARG);
  // Only the second argument is bad, yet the valid 0.1 must not be stored either: the query below
  // still answers E_FAIL.
  EXPECT_EQ(options->SetCleanCurveMode(0.1, nan), E_INVALIDARG);
  EXPECT_EQ(options->SetToleranceForGVP(0.0, nan, 0.1, 0.01), E_INVALIDARG);
  double tolerance = 0.0, deformation = kPreset, factor = kPreset;
  EXPECT_EQ(options->GetMergingTolerance(tolerance), S_OK);
  EXPECT_EQ(tolerance, 0.5);
  EXPECT_EQ(options->GetCleanCurveMode(deformation, factor), E_FAIL);
  // This test holds the object by a plain pointer, so it gives back the reference from new itself.
  options->Release();
}

// Follows the count step by step: new gives 1, installing makes 2, the release leaves 1, the
// getter makes 2 again, and the last release leaves the framework's reference alone.
TEST_F(QORExchangeOptionsTest, SetOptions_KeepsItsOwnReferenceAndGetOptionsAddsOne) {
  QORDXExchangeOptions* options = new QORDXExchangeOptions();
  options->SetFullTopoMode(1);
  QORDXSetOptions(options);
  EXPECT_EQ(options->GetRefCount(), 2u);
  options->Release(); // the framework's reference keeps the options alive
  QORIExchangeOptions* got = QORDXGetOptions();
  ASSERT_EQ(got, options);
  EXPECT_EQ(got->GetRefCount(), 2u);
  EXPECT_EQ(got->FullTopoMode(), 1);
  got->Release();

  // Installing other options releases these; a handle made from the object finds the interface.
  QORDXExchangeOptions* other = new QORDXExchangeOptions();
  // Drops the last reference on the first options, so options and got must not be used from here
  // on.
  QORDXSetOptions(other);
  other->Release();
  // Made without Adopt, since the test has already given up its own reference to other and has
  // none to hand over.
  QORBaseUnknown_var asUnknown(static_cast<QORBaseUnknown*>(other));
  QORIExchangeOptions_var asOptions(asUnknown);
  EXPECT_EQ(asOptions.Ptr(), other);
  QORDXSetOptions(nullptr);
  EXPECT_EQ(QORDXGetOptions(), nullptr);
}

TEST_F(QORExchangeOptionsTest, DefaultOptions_GiveNoValueSoCallersKeepTheirPresets) {
  // A document installs the default options when it finds none.
  ASSERT_EQ(QORDXGetOptions(), nullptr);
  // The handle is a temporary that ends with this statement; the framework's own reference keeps
  // the object alive afterwards.
  QORDXSetOptions(QORIExchangeOptions_var::Adopt(new QORPartPLYXOptions()));
  // The getter adds a reference for its caller, so the handle adopts it and gives it back at the
  // end of the test.
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  ASSERT_FALSE(options.IsNull());
  EXPECT_STREQ(options->IsA(), "QORPartPLYXOptions");
  EXPECT_TRUE(options->IsAKindOf("QORDXExchangeOptions"));
  // If the derived class set even one value in its constructor, that query would succeed here and
  // overwrite the caller's preset.
  for (const Query& query : Queries()) {
    std::vector<double> outputs(4, kPreset);
    EXPECT_TRUE(FAILED(query.ask(*options, outputs))) << query.name;
    EXPECT_EQ(outputs, std::vector<double>(4, kPreset)) << query.name;
  }
  EXPECT_LT(options->FullTopoMode(), 0);
}

// Stands outside the fixture because it works on a separate single instance, which it deletes at
// the start and at the end.
TEST(QORDXY7PLYXOptionsTest, ComputeEverywhereUntilTheHostSwitchesOff) {
  QORDXY7PLYXOptions::DeleteInstance();
  // Asking for the instance does not make one; it stays null until CreateInstance is called.
  EXPECT_EQ(QORDXY7PLYXOptions::GetInstance(nullptr), nullptr);
  QORDXY7PLYXOptions* options = QORDXY7PLYXOptions::CreateInstance();
  ASSERT_NE(options, nullptr);
  // A second call gives the existing instance, so switches already changed are not lost.
  EXPECT_EQ(QORDXY7PLYXOptions::CreateInstance(), options);
  EXPECT_EQ(QORDXY7PLYXOptions::GetInstance(nullptr), options);
  EXPECT_NE(options->GetPLYXComputeVPonHiddenGeom(), 0);
  EXPECT_NE(options->GetPLYXComputeVPonSupplGeom(), 0);
  // The two switches are independent: turning off the hidden one must leave the other as it was.
  options->SetPLYXComputeVPonHiddenGeom(0);
  EXPECT_EQ(options->GetPLYXComputeVPonHiddenGeom(), 0);
  EXPECT_NE(options->GetPLYXComputeVPonSupplGeom(), 0);
  QORDXY7PLYXOptions::DeleteInstance();
  EXPECT_EQ(QORDXY7PLYXOptions::GetInstance(), nullptr);
}
