// The instance importer through the VRAX output document: members placed by the composed
// placement (the inner one applying first), refused placements, instances that enclose
// themselves or nest too deep, and members that are bodies.
#include "QORPartImportedDitto.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLine.h"
#include "QORMathTransformation.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedMembersTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace paxdrel_members_test;

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// 90 degrees about z, row by row: x goes to y.
constexpr double kQuarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
constexpr double kNoMove[3] = {0, 0, 0};

// The line belongs to the given model's objects; a failed SetFromPoints is reported here, so
// callers use the result without checking it.
QOR_var<QORExchangeModelLine> Line(QORExchangeModel& model, const QORMathPoint& a,
                                   const QORMathPoint& b) {
  auto line = model.Make<QORExchangeModelLine>();
  EXPECT_TRUE(line->SetFromPoints(a, b));
  return line;
}

class QORPartImportedDittoTest : public QORVRAXTest {
protected:
  void TearDown() override {
    // Assigning an empty handle lets go of the document before the base fixture tears down what it
    // set up.
    _document = QORVRAXHandle();
    QORVRAXTest::TearDown();
  }
  // Wraps the elements in an input document, imports it into the fixture's output document and
  // returns the bodies kept there. The pointers do not own the bodies, so use them while _document
  // is still held.
  std::vector<QORBody*> ImportElements(const std::vector<QORBaseUnknown*>& elements) {
    auto input = InputOf(elements);
    Import(_document, input.Ptr());
    return KeptBodies(_document.Impl());
  }

  QORExchangeModel _model;
  // Tests ask it for the status of an exchange object by pointer, and whether that object was
  // given a status at all.
  StatusRecorder _statuses;
  QORVRAXHandle _document = QORMakeVRAXDocument();
};

// One row of the placement table. The outer instance takes its rotation and move from here, while
// an inner one has the identity rotation and only a move.
struct PlacementCase {
  const char* name;
  double outer[9];
  double outerMove[3];
  // An inner instance between the outer one and the line, when given.
  bool nested;
  double innerMove[3];
  // Lowest and highest x, then y, then z.
  Box expected;
};

// The composed placement is the enclosing one times the instance's own: the inner instance's
// placement applies first.
TEST_F(QORPartImportedDittoTest, Placements_ComposeOutwards) {
  // The second case settles the order. The line runs from x = 0 to 1, the inner move takes it to 1
  // to 2, and the quarter turn then lays it on y from 1 to 2. Turning first would give x = 1 with
  // y from 0 to 1. The two translations give the same box in either order, so the third case shows
  // only that both are applied.
  const PlacementCase cases[] = {
      {"translation",
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       {10, 0, 0},
       false,
       {0, 0, 0},
       {{10, 11, 0, 0, 0, 0}}},
      {"quarter turn outside a translation",
       {0, -1, 0, 1, 0, 0, 0, 0, 1},
       {0, 0, 0},
       true,
       {1, 0, 0},
       {{0, 0, 1, 2, 0, 0}}},
      {"translations nested",
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       {10, 0, 0},
       true,
       {0, 5, 0},
       {{10, 11, 5, 5, 0, 0}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own model and document, so the body count below covers that case alone.
    QORExchangeModel model;
    auto line = Line(model, QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
    QOR_var<QORExchangeModelDitto> inner;
    if (c.nested)
      inner = QORExchangeModelBuilder::MakeInstance(model, {line.Ptr()}, kIdentity, c.innerMove);
    // The cast gives both branches one pointer type; an instance and a line share only a base
    // class.
    QORBaseUnknown* member = inner ? static_cast<QORBaseUnknown*>(inner.Ptr()) : line.Ptr();
    auto outer = QORExchangeModelBuilder::MakeInstance(model, {member}, c.outer, c.outerMove);
    ASSERT_TRUE(outer);
    QORVRAXHandle document = QORMakeVRAXDocument();
    auto input = InputOf({outer.Ptr()});
    Import(document, input.Ptr());
    const std::vector<QORBody*> bodies = KeptBodies(document.Impl());
    ASSERT_EQ(bodies.size(), 1u);
    ExpectBox(bodies[0], c.expected);
  }
}

TEST_F(QORPartImportedDittoTest, RotationRowByRowAndMirror_PlaceTheCubeShell) {
  auto turned = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  auto mirrored = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(turned && mirrored);
  // Negates x, so the determinant is -1 and the shell is turned inside out as well as moved.
  const double mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double up[3] = {0, 0, 5};
  auto turn = QORExchangeModelBuilder::MakeInstance(_model, {turned.Ptr()}, kQuarterTurn, kNoMove);
  auto flip = QORExchangeModelBuilder::MakeInstance(_model, {mirrored.Ptr()}, mirror, up);
  const std::vector<QORBody*> bodies = ImportElements({turn.Ptr(), flip.Ptr()});
  ASSERT_EQ(bodies.size(), 2u);
  // The turn sends (x, y) to (-y, x), so the unit cube lands on x from -1 to 0 and y from 0 to 1.
  // Reading the matrix by columns would give x from 0 to 1 and y from -1 to 0 instead.
  ExpectBox(bodies[0], {{-1, 0, 0, 1, 0, 1}}, 1e-5);
  ExpectBox(bodies[1], {{-1, 0, 0, 1, 5, 6}}, 1e-5);
  for (QORBody* body : bodies) {
    QORListPtrQORCell faces;
    // Cells of dimension 2 are faces: all six of the cube must survive the placement.
    EXPECT_EQ(body->GetCells(2, faces), 6);
  }
}

// A placement that flattens space makes every member unusable: the instance is refused whole.
TEST_F(QORPartImportedDittoTest, SingularPlacement_RecordsStatus6AndImportsNoMember) {
  const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  // Not exactly singular: the three scales of 1e-4 give a determinant of 1e-12, and that is
  // refused just like the zero determinant of the flat matrix.
  const double tiny[9] = {1e-4, 0, 0, 0, 1e-4, 0, 0, 0, 1e-4};
  for (const double* rotation : {flat, tiny}) {
    QORExchangeModel model;
    auto line = Line(model, QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
    auto ditto = QORExchangeModelBuilder::MakeInstance(model, {line.Ptr()}, rotation, kNoMove);
    QORVRAXHandle document = QORMakeVRAXDocument();
    auto input = InputOf({ditto.Ptr()});
    Import(document, input.Ptr());
    EXPECT_EQ(_statuses.Status(ditto.Ptr()), 6);
    EXPECT_FALSE(_statuses.Recorded(line.Ptr())) << "no member imported";
    EXPECT_TRUE(KeptBodies(document.Impl()).empty());
  }
}

TEST_F(QORPartImportedDittoTest, InstanceThatEnclosesItself_SkipsTheInnerOccurrenceOnly) {
  auto line = Line(_model, QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  auto outer = QORExchangeModelBuilder::MakeInstance(_model, {line.Ptr()}, kIdentity, kNoMove);
  auto inner = QORExchangeModelBuilder::MakeInstance(_model, {outer.Ptr()}, kIdentity, kNoMove);
  // Closes the cycle: outer holds the line and inner, and inner holds outer. The import takes the
  // line, enters inner, meets outer again and stops there.
  ASSERT_TRUE(outer->AddMember(inner.Ptr()));
  const std::vector<QORBody*> bodies = ImportElements({outer.Ptr()});
  // Both occurrences of outer are the same object, so the refusal of the nested one is recorded on
  // the instance that was itself imported.
  EXPECT_EQ(_statuses.Status(outer.Ptr()), 6) << "its occurrence inside itself";
  ASSERT_EQ(bodies.size(), 1u) << "the sibling line is still imported, once";
  // The model holds the cycle: it is broken by hand, so that nothing is left alive.
  inner->ClearMembers();
}

TEST_F(QORPartImportedDittoTest, ChainDeeperThan64_IsCutThereWhileTheSiblingsImport) {
  auto bottom = Line(_model, QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  auto sibling = Line(_model, QORMathPoint(0, 0, 7), QORMathPoint(1, 0, 7));
  std::vector<QOR_var<QORExchangeModelDitto>> chain;
  QORBaseUnknown* member = bottom.Ptr();
  // Builds from the inside out: chain[0] holds the bottom line and chain[69] is the outermost, so
  // level n counted from the top is chain[70 - n].
  for (int level = 0; level < 70; ++level) {
    chain.push_back(QORExchangeModelBuilder::MakeInstance(_model, {member}, kIdentity, kNoMove));
    member = chain.back().Ptr();
  }
  ASSERT_TRUE(chain.back()->AddMember(sibling.Ptr()));
  const std::vector<QORBody*> bodies = ImportElements({chain.back().Ptr()});
  // The outermost is level 1: the 65th from the top is refused, the deeper ones never reached.
  EXPECT_EQ(_statuses.Status(chain[70 - 65].Ptr()), 6);
  // No status at all, unlike the refused level above it: the walk stopped before getting here.
  EXPECT_FALSE(_statuses.Recorded(chain[70 - 66].Ptr()));
  EXPECT_FALSE(_statuses.Recorded(bottom.Ptr()));
  ASSERT_EQ(bodies.size(), 1u);
  // The height z = 7 identifies the one body as the sibling, since the bottom line lies at z = 0.
  ExpectBox(bodies[0], {{0, 1, 0, 0, 7, 7}});
}

// A part's instance lists the part's bodies: their elements are what is imported.
TEST_F(QORPartImportedDittoTest, BodyMember_ImportsItsElements) {
  auto shell = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  auto body = QORExchangeModelBuilder::MakeBody(_model, shell);
  const double move[3] = {0, 3, 0};
  auto ditto = QORExchangeModelBuilder::MakeInstance(_model, {body.Ptr()}, kIdentity, move);
  const std::vector<QORBody*> bodies = ImportElements({ditto.Ptr()});
  ASSERT_EQ(bodies.size(), 1u);
  // The instance's move of 3 along y reaches the shell through the body that lists it.
  ExpectBox(bodies[0], {{0, 1, 3, 4, 0, 1}}, 1e-5);
}

// Calls the importer itself, without an output document, to see its return value and the placement
// it holds.
class QORPartImportedDittoDirectTest : public paxdrel_import_test::ImportTest {};

TEST_F(QORPartImportedDittoDirectTest, EmptyMemberList_GivesNullWithThePlacementComposed) {
  auto ditto = QORExchangeModelBuilder::MakeInstance(_model, {}, kQuarterTurn, kNoMove);
  QORPartImportedDitto importer;
  QORMathTransformation held(QORMathVector(0, 0, 2));
  importer.SetTransfo(&held);
  QORBaseUnknown_var input(static_cast<QORBaseUnknown*>(ditto.Ptr()));
  // With no member there is nothing to return, but the placement must still have been composed by
  // the time the call ends.
  EXPECT_EQ(importer.CreateInBrastin(input, _document->engine), nullptr);
  ASSERT_NE(importer.GetComposedTransfo(), nullptr);
  // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the held move raises it to (0, 1, 2).
  const QORMathPoint moved = *importer.GetComposedTransfo() * QORMathPoint(1, 0, 0);
  EXPECT_NEAR(moved.GetX(), 0.0, 1e-12);
  EXPECT_NEAR(moved.GetY(), 1.0, 1e-12);
  EXPECT_NEAR(moved.GetZ(), 2.0, 1e-12) << "the held placement applies after the instance's";
  EXPECT_EQ(importer.IsFeaturable(), 0);
}

} // namespace
