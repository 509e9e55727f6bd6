// IGES_DIRECT_WPX (read at load, so an executable of its own): instances and groups skip their
// curve, point and polyline members, and a group computes no name and makes no set.
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPoint.h"
#include "QORPartImportedMembersTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace paxdrel_members_test;

class QORPartImportedMembersWireframeTest : public QORVRAXTest {};

// Runs the same three members through an instance and then a group, checking each time that one
// body of six faces comes out.
TEST_F(QORPartImportedMembersWireframeTest, InstanceAndGroup_ImportOnlyTheShell) {
  QORExchangeModel model;
  // Identity rotation and zero translation, used by the instance pass only, leave the shell where
  // it was built.
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double move[3] = {0, 0, 0};
  std::vector<QORBody*> bodies;
  // Must be listening before Import runs, since it only sees statuses as they are put in the
  // table.
  StatusRecorder statuses;
  for (bool asGroup : {false, true}) {
    SCOPED_TRACE(asGroup ? "group" : "instance");
    auto line = model.Make<QORExchangeModelLine>();
    ASSERT_TRUE(line->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
    auto point = model.Make<QORExchangeModelPoint>();
    ASSERT_TRUE(point->SetPoint(QORMathPoint(1, 2, 3)));
    auto shell = QORExchangeModelBuilder::MakeCubeShell(model, QORMathPoint(0, 0, 0), 1.0);
    // The shell comes last, so an import that stopped at a skipped member would leave no body.
    const std::vector<QORBaseUnknown*> members = {line.Ptr(), point.Ptr(), shell.Ptr()};
    QORBaseUnknown_var holder;
    if (asGroup)
      holder = QORBaseUnknown_var(QORExchangeModelBuilder::MakeGroup(model, members).Ptr());
    else
      holder = QORBaseUnknown_var(
          QORExchangeModelBuilder::MakeInstance(model, members, identity, move).Ptr());
    // A new document for each pass keeps the body count below at 1 instead of adding up.
    QORVRAXHandle document = QORMakeVRAXDocument();
    auto input = InputOf({holder.Ptr()});
    Import(document, input.Ptr());
    // Recorded is asked because Status answers 0 both for no entry and for a recorded 0.
    EXPECT_FALSE(statuses.Recorded(line.Ptr()));
    EXPECT_FALSE(statuses.Recorded(point.Ptr()));
    // Asserted, not expected, because the next check indexes element 0.
    ASSERT_EQ(KeptBodies(document.Impl()).size(), 1u);
    QORListPtrQORCell faces;
    EXPECT_EQ(KeptBodies(document.Impl())[0]->GetCells(2, faces), 6);
  }
  EXPECT_EQ(_sink.Sink().CountKey("QORBrastinInterface.Info.Name"), 0) << "no group name";
}

} // namespace
