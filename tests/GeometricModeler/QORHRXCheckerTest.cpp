// The checker: valid bodies pass, an invalid face is reported to the behaviour, which may cancel.
#include "QORHRXChecker.h"
#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORHRXDebug.h"
#include "QORTestBodies.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <vector>

namespace {
// Records every error it is asked about and cancels those of one rule.
class QORRecordingBehavior : public QORHRXCheckBehavior {
public:
  // The default -1 matches no rule reported in these tests, so a recorder built without arguments
  // keeps each error it hears. The definition goes straight to the base class; the tests that need
  // the geometric level pass it explicitly.
  explicit QORRecordingBehavior(int cancelledRule = -1,
                                QorHRXCheckDefinition definition = QORHRXCheckStandard)
      : QORHRXCheckBehavior(definition), _cancelledRule(cancelledRule) {}
  // The message and rule don't come as arguments: they are read from the base class, which holds
  // them only while an error is being reported. The result is 1 to cancel and 0 to keep, so with
  // _cancelledRule 7 a report of rule 7 is dropped and one of rule 50 stays.
  unsigned char CancelError(QORHRXCheck::Category category,
                            const QORIHRXObject* object) const override {
    QORUnicodeString message;
    int rule = 0;
    GetCurrentErrorMsg(message, rule);
    calls.push_back({rule, category, object, message.Std()});
    return rule == _cancelledRule;
  }
  struct Call {
    int rule;
    QORHRXCheck::Category category;
    // Not owned, and null when the error was reported without an object, as the direct ReportError
    // calls below do.
    const QORIHRXObject* object;
    std::string message;
  };
  // Mutable because CancelError is const in the base class and still has to record. The calls stay
  // in report order, which lets a test index them.
  mutable std::vector<Call> calls;

private:
  int _cancelledRule;
};

// A planar face bounded by a bow tie: its one wire crosses itself.
TopoDS_Shape BowTieFace() {
  // The corner order makes the crossing: the first side runs along y = x and the third from (10,
  // 0) to (0, 10), so they meet at (5, 5). Taken in order around the square, the same four points
  // would give a valid face. The last argument closes the polygon back to its first point.
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0),
                                     gp_Pnt(0, 10, 0), Standard_True);
  BRepBuilderAPI_MakeFace face(gp_Pln(), polygon.Wire(), Standard_True);
  return face.Shape();
}
} // namespace

// The geometric definition and the self-intersection rule are both on, so the 0 comes from a check
// that had that rule to apply. A null body gives -1, which keeps "nothing to check" apart from "no
// errors".
TEST(QORHRXCheckerTest, ValidBox_HasNoError) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  QORBody* body = QORMakeBodyFromShape(container, QORBoxShape(1, 2, 3));
  ASSERT_NE(body, nullptr);
  QORRecordingBehavior behavior(-1, QORHRXCheckGeometric);
  behavior.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  EXPECT_EQ(QORHRXChecker::Check(body, &behavior), 0);
  EXPECT_TRUE(behavior.calls.empty());
  EXPECT_EQ(QORHRXChecker::Check(nullptr, &behavior), -1);
}

// The same body is checked with three behaviours: rule off, rule on, and rule on with its errors
// cancelled. The count heard in the second run is the yardstick for the third.
TEST(QORHRXCheckerTest, SelfIntersectingFace_IsRule50OnlyWhenTheCleanerRuleIsOn) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  QORBody* body = QORMakeBodyFromShape(container, BowTieFace());
  ASSERT_NE(body, nullptr);

  QORRecordingBehavior without;
  QORHRXChecker::Check(body, &without);
  // Errors under other rules are allowed here, and so is an empty list; only the self-intersection
  // rule has to be absent.
  for (const auto& call : without.calls)
    EXPECT_NE(call.rule, QORHRXCheck::RuleSelfIntersectingFace);

  QORRecordingBehavior with;
  // Added twice on purpose. The third run adds the rule once and must hear the same number of
  // errors, so a repeated rule must not report a finding twice.
  with.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  with.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  int remaining = QORHRXChecker::Check(body, &with);
  int rule50 = 0;
  for (const auto& call : with.calls)
    if (call.rule == QORHRXCheck::RuleSelfIntersectingFace) {
      ++rule50;
      EXPECT_NE(call.object, nullptr);
      EXPECT_FALSE(call.message.empty());
    }
  EXPECT_GE(rule50, 1);
  EXPECT_EQ(remaining, static_cast<int>(with.calls.size())) << "nothing was cancelled";

  QORRecordingBehavior cancelling(QORHRXCheck::RuleSelfIntersectingFace);
  cancelling.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  // The return value counts the errors that stay, while the recorder also lists the cancelled
  // ones. With a single error, of the cancelled rule, there is one call and 0 stays.
  int stays = QORHRXChecker::Check(body, &cancelling);
  int cancelled = 0;
  for (const auto& call : cancelling.calls)
    cancelled += call.rule == QORHRXCheck::RuleSelfIntersectingFace;
  EXPECT_EQ(cancelled, rule50);
  EXPECT_EQ(stays, static_cast<int>(cancelling.calls.size()) - cancelled)
      << "cancelled errors do not stay";
}

// ReportError returns true when the error stays and false when the behaviour cancels it. The
// recorder cancels rule 7, so the first call gives false and the second, with rule 50, true; both
// are recorded.
TEST(QORHRXCheckerTest, ReportError_DrivesTheBehaviourAndClearsTheRecord) {
  QORRecordingBehavior behavior(7);
  EXPECT_FALSE(
      QORHRXChecker::ReportError(&behavior, 7, "cancel me", QORHRXCheck::CategoryEdge, nullptr));
  EXPECT_TRUE(
      QORHRXChecker::ReportError(&behavior, 50, "keep me", QORHRXCheck::CategoryFace, nullptr));
  ASSERT_EQ(behavior.calls.size(), 2u);
  EXPECT_EQ(behavior.calls[1].message, "keep me");
  QORUnicodeString message;
  // Starts at -1 so that the 0 expected below must have been written by GetCurrentErrorMsg.
  int rule = -1;
  behavior.GetCurrentErrorMsg(message, rule);
  EXPECT_EQ(rule, 0) << "outside a report there is no current error";
  // With no behaviour there is nobody to cancel, so the error stays.
  EXPECT_TRUE(QORHRXChecker::ReportError(nullptr, 50, "x", QORHRXCheck::CategoryFace, nullptr));
}

// The inner block ends the behaviour's life while it is still installed. Its destructor has to
// clear the installed pointer, or later checks would call into a dead stack object.
TEST(QORHRXCheckerTest, InstalledBehaviour_IsUsedAndUninstalledOnDeletion) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  QORBody* body = QORMakeBodyFromShape(container, BowTieFace());
  {
    QORRecordingBehavior installed;
    installed.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
    QORHRXCheckBehavior::Install(&installed);
    // No behaviour is passed, so the calls recorded below can only come through the installed one.
    QORHRXChecker::Check(body);
    EXPECT_FALSE(installed.calls.empty());
  }
  EXPECT_EQ(QORHRXCheckBehavior::GetInstalled(), nullptr);
}

// The installed behaviour is shared by the whole process, so the first expectation holds only if
// earlier tests left none behind. Level 1 needs the geometric definition, level 2 is refused even
// then, and a null container is refused at a level that otherwise passes.
TEST(QORHRXCheckerTest, CheckLevel_FollowsTheInstalledDefinition) {
  QORGeoFactory container;
  QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
  ASSERT_NE(debug, nullptr);
  EXPECT_FALSE(debug->CheckLevel(&container, 1)) << "no behaviour installed";
  QORHRXCheckBehavior standard(QORHRXCheckStandard);
  QORHRXCheckBehavior::Install(&standard);
  EXPECT_FALSE(debug->CheckLevel(&container, 1));
  QORHRXCheckBehavior geometric(QORHRXCheckGeometric);
  // Replaces the standard behaviour directly, with no uninstall in between.
  QORHRXCheckBehavior::Install(&geometric);
  EXPECT_TRUE(debug->CheckLevel(&container, 1));
  EXPECT_FALSE(debug->CheckLevel(&container, 2));
  EXPECT_FALSE(debug->CheckLevel(nullptr, 1));
  // Leaves nothing installed for the tests that follow.
  QORHRXCheckBehavior::Install(nullptr);
}

namespace {

// Ties the three results together: found equals the errors the behaviour was asked about,
// cancelled those it dropped, and the return value is the difference. The second case expects
// exactly one cancellation, so the bow tie must give one self-intersection error, not one per
// crossing side.
TEST(QORHRXCheckerTest, Counts_GiveTheErrorsFoundAndThoseTheBehaviourCancelled) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  QORBody* body = QORMakeBodyFromShape(container.Ptr(), BowTieFace());
  ASSERT_NE(body, nullptr);
  struct Case {
    int cancelledRule;
    int expectedCancelled;
  } cases[] = {{-1, 0}, {QORHRXCheck::RuleSelfIntersectingFace, 1}};
  for (const Case& c : cases) {
    QORRecordingBehavior behaviour(c.cancelledRule);
    behaviour.AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
    QORHRXCheckCounts counts;
    // Filled with a wrong value so that a check which added to the counts, or left them alone,
    // would fail.
    counts.found = counts.cancelled = 99;
    const int remaining = QORHRXChecker::Check(body, &behaviour, counts);
    EXPECT_EQ(counts.found, static_cast<int>(behaviour.calls.size()));
    EXPECT_GE(counts.found, 1);
    EXPECT_EQ(counts.cancelled, c.expectedCancelled);
    EXPECT_EQ(remaining, counts.found - counts.cancelled);
  }
  // A valid body and a null one count nothing.
  QORHRXCheckCounts counts;
  QORRecordingBehavior behaviour(-1);
  EXPECT_EQ(QORHRXChecker::Check(QORMakeBoxBody(container.Ptr()), &behaviour, counts), 0);
  EXPECT_EQ(counts.found, 0);
  // The result is -1, yet the counts are 0: a caller can't tell a null body from a valid one by
  // the counts alone.
  EXPECT_EQ(QORHRXChecker::Check(nullptr, &behaviour, counts), -1);
  EXPECT_EQ(counts.found, 0);
  EXPECT_EQ(counts.cancelled, 0);
}

} // namespace
