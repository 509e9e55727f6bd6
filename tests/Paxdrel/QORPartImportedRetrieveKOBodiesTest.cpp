// The KO-bodies builder: the body, kind, number, first flag and code handed to the document
// engine for each geometry of a failed element, and its failure roads.
#include "QORPartImportedRetrieveKOBodies.h"

#include "QORBody.h"
#include "QORCartesianPoint.h"
#include "QORDXExchangeOptions.h"
#include "QORError.h"
#include "QORFatalError.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPlane.h"
#include "QORObjectAllocator.h"
#include "QORPLine.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORRawCollint.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using paxdrel_test::RecordingSink;

// One hand-over the engine received.
struct KOCall {
  bool open = false;
  bool hasBody = false;
  int bodyDomains = -1;
  int kind = -1;
  int number = -1;
  int first = -1;
  int fourth = -1;
  int code = -1;
};

// A document engine on a root container that records the KO hand-overs and can raise a platform
// error from one of them.
class QORKOTestDocument : public QORPartInterface {
public:
  QORKOTestDocument() {
    _container =
        QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
  }
  unsigned char CanCreateConstrGeomInBodyKO() override { return canCreate; }
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&,
                                           int first, int second, int third, int fourth,
                                           KOElemType koType, QORBaseUnknown* importer,
                                           QORUnicodeString* name, unsigned char flag1,
                                           unsigned char flag2) override {
    EXPECT_EQ(importer, nullptr);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(flag1, 0);
    EXPECT_EQ(flag2, 0);
    Record(false, body, first, second, third, fourth, koType);
    return nullptr;
  }
  int CreateOpenBodyGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&, int first, int second,
                           int third, int fourth) override {
    Record(true, body, first, second, third, fourth, -1);
    return 1;
  }
  void RetourBodyPrincipal() override { ++returns; }

  QORGeoFactory* Container() const { return _container.Ptr(); }

  std::vector<KOCall> calls;
  int returns = 0;
  unsigned char canCreate = 1;
  /// The hand-over (1-based) that raises a platform error after it is recorded; 0: none.
  int raiseAt = 0;

private:
  void Record(bool open, QORBaseUnknown_var& body, int kind, int number, int first, int fourth,
              int code) {
    KOCall call{open, static_cast<bool>(body), -1, kind, number, first, fourth, code};
    if (QORBody_var made{body})
      call.bodyDomains = made->GetNumberOfDomains();
    calls.push_back(call);
    if (raiseAt == static_cast<int>(calls.size()))
      (new QORError(3, "PaxdrelTests", "raised by the KO test document"))
          ->Throw("QORKOTestDocument", __LINE__);
  }
};

// Geometry kinds a case is built from.
enum class Geo { Surface, Curve, PCurve, Point, Null, Other };

class QORPartImportedRetrieveKOBodiesTest : public ::testing::Test {
protected:
  void SetUp() override {
    _document = QOR_var<QORKOTestDocument>::Adopt(new QORKOTestDocument);
    _input = QORBaseUnknown_var(paxdrel_test::MakeProperty(17).Ptr());
  }
  void TearDown() override {
    QORDXSetOptions(nullptr);
    _other = nullptr;
    _document = nullptr;
    _input = nullptr;
    _live.ExpectBalanced();
  }

  // A new object of kind in the document's container (held there), or null / a foreign object.
  QORBaseUnknown* Make(Geo geo) {
    QORGeoFactory* container = _document->Container();
    switch (geo) {
    case Geo::Surface: {
      QORPlane* plane = container->CreatePlane(
          QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
      plane->SetLimits(QORSurLimits(0.0, 0.0, 2.0, 3.0));
      return plane;
    }
    case Geo::Curve:
      return container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
    case Geo::PCurve: {
      QORPlane* support = container->CreatePlane(
          QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
      support->SetLimits(QORSurLimits(0.0, 0.0, 2.0, 3.0));
      return container->CreatePLine(QORSurParam(0.0, 0.0), QORSurParam(1.0, 1.0), support);
    }
    case Geo::Point:
      return container->CreateCartesianPoint(1.0, 2.0, 3.0);
    case Geo::Null:
      return nullptr;
    case Geo::Other: {
      _other = QOR_var<QORSoftwareConfiguration>::Adopt(new QORSoftwareConfiguration);
      return _other.Ptr();
    }
    }
    return nullptr;
  }

  int Run(const std::vector<Geo>& kinds, const std::optional<std::vector<int>>& codes,
          QORExchangeErr* sink = nullptr) {
    QORListPtr<QORBaseUnknown> geometry;
    for (Geo geo : kinds)
      geometry.Append(Make(geo));
    QORRawCollint codeList;
    if (codes)
      for (int code : *codes)
        codeList.Append(code);
    QORPartImportedRetrieveKOBodies builder(_document.Ptr(), _input, sink);
    return builder.Run(geometry, codes ? &codeList : nullptr);
  }

  QORLiveObjectCheck _live;
  QOR_var<QORKOTestDocument> _document;
  QORBaseUnknown_var _input;
  QOR_var<QORSoftwareConfiguration> _other;
};

struct ExpectedCall {
  int kind;
  int number;
  int first;
  int code;
  bool hasBody;
};

struct KOCase {
  const char* name;
  std::vector<Geo> geometry;
  std::optional<std::vector<int>> codes;
  std::vector<ExpectedCall> expected;
};

// Each geometry is classified, counted in its own series (a point continues the number last
// handed over) and handed over with its code; codes 7 and 8 count as p-curves; missing codes are
// 1; entries that are no geometry are skipped.
TEST_F(QORPartImportedRetrieveKOBodiesTest, Run_KindsNumbersFirstAndCodes) {
  const KOCase cases[] = {
      {"surface curve pcurve point, no codes",
       {Geo::Surface, Geo::Curve, Geo::PCurve, Geo::Point},
       std::nullopt,
       {{1, 1, 1, 1, true}, {3, 1, 0, 1, true}, {2, 1, 0, 1, true}, {0, 2, 0, 1, true}}},
      {"curve with code 7 is a p-curve", {Geo::Curve}, std::vector<int>{7}, {{2, 1, 1, 7, true}}},
      {"code 8, then a code list that ends early",
       {Geo::Curve, Geo::Curve, Geo::PCurve, Geo::Curve},
       std::vector<int>{3, 8},
       {{3, 1, 1, 3, true}, {2, 1, 0, 8, true}, {2, 2, 0, 1, true}, {3, 2, 0, 1, true}}},
      {"surface with code 7 is counted as a p-curve",
       {Geo::Surface, Geo::Surface},
       std::vector<int>{7, 4},
       {{2, 1, 1, 7, true}, {1, 1, 0, 4, true}}},
      {"points follow the last number",
       {Geo::Point, Geo::Surface, Geo::Surface, Geo::Point, Geo::Point},
       std::nullopt,
       {{0, 1, 1, 1, true}, {1, 1, 0, 1, true}, {1, 2, 0, 1, true}, {0, 3, 0, 1, true},
        {0, 4, 0, 1, true}}},
      {"null and foreign entries are skipped",
       {Geo::Null, Geo::Other, Geo::Curve},
       std::vector<int>{5, 5, 6},
       {{3, 1, 1, 6, true}}},
      {"empty list", {}, std::nullopt, {}},
  };
  for (const KOCase& c : cases) {
    SCOPED_TRACE(c.name);
    _document->calls.clear();
    _document->returns = 0;
    EXPECT_EQ(Run(c.geometry, c.codes), 1);
    ASSERT_EQ(_document->calls.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const KOCall& got = _document->calls[i];
      const ExpectedCall& want = c.expected[i];
      SCOPED_TRACE(i);
      EXPECT_FALSE(got.open);
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_EQ(got.number, want.number);
      EXPECT_EQ(got.first, want.first);
      EXPECT_EQ(got.fourth, 1);
      EXPECT_EQ(got.code, want.code);
      EXPECT_EQ(got.hasBody, want.hasBody);
      if (want.hasBody) {
        EXPECT_EQ(got.bodyDomains, 1) << "one open body per geometry";
      }
    }
    EXPECT_EQ(_document->returns, 1) << "the main body comes back once per run";
  }
}

// The one-geometry form is the list form on one entry with its code.
TEST_F(QORPartImportedRetrieveKOBodiesTest, RunOne_PassesItsCode) {
  QORBaseUnknown* line = Make(Geo::Curve);
  QORPartImportedRetrieveKOBodies builder(_document.Ptr(), _input, nullptr);
  EXPECT_EQ(builder.Run(line, 8), 1);
  ASSERT_EQ(_document->calls.size(), 1u);
  EXPECT_EQ(_document->calls[0].kind, 2);
  EXPECT_EQ(_document->calls[0].code, 8);
  EXPECT_TRUE(_document->calls[0].hasBody);
  EXPECT_EQ(builder.Run(nullptr, 1), 1);
  EXPECT_EQ(_document->calls.size(), 1u) << "a null geometry hands nothing over";
  EXPECT_EQ(_document->returns, 2);
}

// With the full-topology option on, bodies go to the open-body operation without their code;
// any other answer keeps the datum-feature road.
TEST_F(QORPartImportedRetrieveKOBodiesTest, FullTopology_UsesTheOpenBodyRoad) {
  for (int mode : {1, 0, 2}) {
    SCOPED_TRACE(mode);
    auto options = QOR_var<QORDXExchangeOptions>::Adopt(new QORDXExchangeOptions);
    options->SetFullTopoMode(mode);
    QORDXSetOptions(options.Ptr());
    _document->calls.clear();
    Run({Geo::Surface, Geo::Curve}, std::vector<int>{7, 1});
    ASSERT_EQ(_document->calls.size(), 2u);
    for (const KOCall& call : _document->calls) {
      EXPECT_EQ(call.open, mode == 1);
      EXPECT_EQ(call.code, mode == 1 ? -1 : call.code) << "no code on the open road";
    }
    EXPECT_EQ(_document->calls[0].kind, 2);
    EXPECT_EQ(_document->calls[1].kind, 3);
  }
}

// Without the construction-geometry capability nothing is made and the main body is not
// touched.
TEST_F(QORPartImportedRetrieveKOBodiesTest, NoCapability_MakesNothing) {
  _document->canCreate = 0;
  const int roots = _document->Container()->GetRootCount();
  EXPECT_EQ(Run({Geo::Surface}, std::nullopt), 1);
  EXPECT_TRUE(_document->calls.empty());
  EXPECT_EQ(_document->returns, 0);
  EXPECT_EQ(_document->Container()->GetRootCount(), roots + 1) << "only the test's plane";
}

// A platform error during the hand-overs ends the run with a warning (from message level 2)
// about the input's property; the main body still comes back.
TEST_F(QORPartImportedRetrieveKOBodiesTest, PlatformError_WarnsAndEndsTheRun) {
  for (int level : {2, 1}) {
    SCOPED_TRACE(level);
    RecordingSink sink(level);
    _document->calls.clear();
    _document->returns = 0;
    _document->raiseAt = 2;
    EXPECT_EQ(Run({Geo::Curve, Geo::Curve, Geo::Curve}, std::nullopt, &sink.Sink()), 1);
    EXPECT_EQ(_document->calls.size(), 2u) << "the run stops at the error";
    EXPECT_EQ(_document->returns, 1);
    const char* key = "QORPartImportedFace.Warning.ExcListGeomKO";
    ASSERT_EQ(sink.Count(key), level >= 2 ? 1 : 0);
    if (level >= 2)
      for (const QORExchangeMessage& message : sink.Sink().GetMessages()) {
        if (message.key != key)
          continue;
        EXPECT_EQ(message.catalog, QORPartCatalog::kImport);
        EXPECT_EQ(message.level, 2);
        EXPECT_TRUE(message.parameters.empty());
        EXPECT_EQ(message.property.Ptr(), _input.Ptr());
      }
  }
}

// The detail texts name each kind made, at level 4 only; a point has none.
TEST_F(QORPartImportedRetrieveKOBodiesTest, DetailTexts_PerKind) {
  RecordingSink sink(4);
  Run({Geo::Surface, Geo::PCurve, Geo::Curve, Geo::Point}, std::nullopt, &sink.Sink());
  EXPECT_EQ(sink.Texts(),
            (std::vector<std::string>{
                "   <D> [7200] - The Support Surface has been created   ",
                "   <D> [7224] - The Support PCurve has been created   ",
                "   <D> [7201] - The Support Curve or Wire has been created   "}));
  RecordingSink quiet(3);
  Run({Geo::Surface}, std::nullopt, &quiet.Sink());
  EXPECT_TRUE(quiet.Texts().empty()) << "texts are sent at level 4";
}

// A refused software configuration stops the loop before anything is made; the main body comes
// back.
TEST_F(QORPartImportedRetrieveKOBodiesTest, RefusedConfiguration_StopsTheRun) {
  QORListPtr<QORBaseUnknown> geometry;
  geometry.Append(Make(Geo::Curve));
  QORPartImportedRetrieveKOBodies builder(_document.Ptr(), _input, nullptr);
  QORObjectAllocator::FailAfter(0);
  EXPECT_EQ(builder.Run(geometry, nullptr), 1);
  QORObjectAllocator::FailAfter(-1);
  EXPECT_TRUE(_document->calls.empty());
  EXPECT_EQ(_document->returns, 1);
}

// Without a document engine the run fails on the engine assertion.
TEST_F(QORPartImportedRetrieveKOBodiesTest, NoEngine_IsAFatalAssertion) {
  QORPartImportedRetrieveKOBodies builder(nullptr, _input, nullptr);
  QORListPtr<QORBaseUnknown> geometry;
  bool raised = false;
  try {
    builder.Run(geometry, nullptr);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = true;
    EXPECT_TRUE(error->IsAKindOf("QORFatalError"));
    EXPECT_EQ(error->GetNLSDiagnostic().Std(), "AssertionFailed:0 != _PartInter");
    EXPECT_EQ(error->GetFileName().Std(), "QORPartImportedRetrieveKOBodies");
    EXPECT_EQ(error->GetLine(), 91);
  }
  EXPECT_TRUE(raised);
}

} // namespace
