// The module's checker behaviour: no error is cancelled; errors of the cleaner rule 50 are
// reported as self-intersecting faces from message level 1.
#include "QORDXHRXCheckBehavior.h"

#include "QORPartDocumentTestSupport.h"

#include "QORHRXChecker.h"
#include "QORPartNames.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <gp_Pln.hxx>

#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {
const char* const kSelfIntersectingFace = "QORPartExportedBody.Error.SelfIntersectingFace";

// A planar face bounded by a bow tie: its one wire crosses itself.
TopoDS_Shape BowTieFace() {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0),
                                     gp_Pnt(0, 10, 0), Standard_True);
  return BRepBuilderAPI_MakeFace(gp_Pln(), polygon.Wire(), Standard_True).Shape();
}
} // namespace

// Each error is reported through the checker's test entry: every one stays, and only rule 50
// sends its message, once per error, from level 1 up.
TEST(QORDXHRXCheckBehaviorTest, CancelError_KeepsEveryErrorAndReportsRule50FromLevel1) {
  struct Case {
    int rule;
    int level;
    int messages;
  };
  const std::vector<Case> cases = {
      {QORHRXCheck::RuleSelfIntersectingFace, 0, 0},
      {QORHRXCheck::RuleSelfIntersectingFace, 1, 1},
      {QORHRXCheck::RuleSelfIntersectingFace, 4, 1},
      {QORHRXCheck::RuleInvalidGeometry, 1, 0},
      {QORHRXCheck::RuleOther, 4, 0},
      {0, 4, 0},
  };
  for (QorHRXCheckDefinition definition : {QORHRXCheckStandard, QORHRXCheckGeometric}) {
    QORDXHRXCheckBehavior behavior(definition);
    EXPECT_EQ(behavior.GetDefinition(), definition);
    for (const Case& c : cases) {
      RecordingSink sink(c.level);
      const std::string label =
          "rule " + std::to_string(c.rule) + " at level " + std::to_string(c.level);
      EXPECT_TRUE(QORHRXChecker::ReportError(&behavior, c.rule, "an error",
                                             QORHRXCheck::CategoryFace, nullptr))
          << label;
      EXPECT_TRUE(QORHRXChecker::ReportError(&behavior, c.rule, "another",
                                             QORHRXCheck::CategoryBody, nullptr))
          << label;
      EXPECT_EQ(sink.Count(kSelfIntersectingFace), 2 * c.messages) << label;
      EXPECT_EQ(sink.Sink().GetMessageCount(), 2 * c.messages) << label;
      for (const QORExchangeMessage& message : sink.Sink().GetMessages()) {
        EXPECT_EQ(message.kind, QORExchangeMessageKind::KeyedWithParameters) << label;
        EXPECT_EQ(message.catalog, QORPartCatalog::kExport) << label;
        EXPECT_TRUE(message.parameters.empty()) << label;
      }
    }
  }
}

TEST(QORDXHRXCheckBehaviorTest, CancelError_WithoutSinkSendsNothing) {
  QORExchangeErr* previous = SetExchangeErr(nullptr);
  QORDXHRXCheckBehavior behavior(QORHRXCheckStandard);
  EXPECT_TRUE(QORHRXChecker::ReportError(&behavior, QORHRXCheck::RuleSelfIntersectingFace, "x",
                                         QORHRXCheck::CategoryFace, nullptr));
  SetExchangeErr(previous);
}

// A bow-tie face checked with the cleaner rule: the message is sent for every rule-50 error and
// the checker keeps all its errors.
TEST(QORDXHRXCheckBehaviorTest, Checker_ReportsTheSelfIntersectingFace) {
  QORGeoFactory_var container = MakeContainer();
  QORBody* body = BodyOf(container, BowTieFace());
  ASSERT_NE(body, nullptr);
  RecordingSink sink(1);
  QORDXHRXCheckBehavior behavior(QORHRXCheckStandard);
  const int withoutRule = QORHRXChecker::Check(body, &behavior);
  EXPECT_EQ(sink.Count(kSelfIntersectingFace), 0);
  behavior.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  const int withRule = QORHRXChecker::Check(body, &behavior);
  EXPECT_GE(sink.Count(kSelfIntersectingFace), 1);
  EXPECT_EQ(withRule, withoutRule + sink.Count(kSelfIntersectingFace))
      << "every rule-50 error stays";
}
