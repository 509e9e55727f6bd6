// Multi-surfaces: the grid order, the limits each patch takes part with, closure flags, the
// references on the patches and the refused grids.
#include "QORMultiSurface.h"
#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORPlane.h"
#include "QORSurfaceKinds.h"

#include <gtest/gtest.h>

// Supplies six distinguishable planes and checks afterwards that no object is left alive. Each
// test keeps its factory and grid as locals, so they are gone before TearDown counts. The patch
// list holds plain pointers that keep nothing alive; after the factory's end they must not be
// followed.
class QORMultiSurfaceTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  // Six planes at heights 0..5, the grid's list order.
  void MakePatches(QORGeoFactory& factory) {
    // The list is read from 1, so _patches[k] is the plane at height k - 1.
    for (int i = 0; i < 6; ++i)
      _patches.Append(factory.CreatePlane(
          QORMathPlane(QORMathPoint(0, 0, i), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0))));
  }
  QORLiveObjectCheck _live;
  QORListPtrQORSurface _patches;
};

TEST_F(QORMultiSurfaceTest, Grid_IsUMajorAndOneBased) {
  QORGeoFactory factory;
  MakePatches(factory);
  // Declared after the factory, so the grid lets go of its patches before the factory is
  // destroyed.
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(new QORMultiSurface(3, 2, _patches));
  ASSERT_TRUE(grid->IsValid());
  EXPECT_EQ(grid->GetNbU(), 3);
  EXPECT_EQ(grid->GetNbV(), 2);
  // Position (iU - 1) nbV + iV: v runs fastest.
  const int expected[3][2] = {{1, 2}, {3, 4}, {5, 6}};
  // For example patch (3, 1) is at (3 - 1) * 2 + 1 = 5. A grid that ran through u first would give
  // 3 there.
  for (int iU = 1; iU <= 3; ++iU)
    for (int iV = 1; iV <= 2; ++iV)
      EXPECT_EQ(grid->GetPatch(iU, iV), _patches[expected[iU - 1][iV - 1]]) << iU << "," << iV;
  EXPECT_EQ(grid->GetPatch(0, 1), nullptr);
  EXPECT_EQ(grid->GetPatch(4, 1), nullptr);
  EXPECT_EQ(grid->GetPatch(1, 3), nullptr);
  EXPECT_TRUE(grid->GetPatchLimits(9, 9).IsEmpty());
  EXPECT_EQ(grid->GetKindCode(), QORKindMultiSurface);
  EXPECT_STREQ(grid->IsA(), "QORMultiSurface");
  EXPECT_EQ(grid->GetContainer(), nullptr) << "not a root of any container";

  EXPECT_FALSE(grid->IsClosedU());
  // The flags are the caller's statement, not a computed result: these parallel planes close in
  // neither direction and the grid still takes true.
  grid->SetClosedU(true);
  grid->SetClosedV(true);
  EXPECT_TRUE(grid->IsClosedU());
  EXPECT_TRUE(grid->IsClosedV());
}

// A default box is empty and means "use the patch's own limits", so one list can mix given and
// inherited boxes. Only the fourth is filled here.
TEST_F(QORMultiSurfaceTest, Limits_GivenBoxesOrThePatchesOwn) {
  QORGeoFactory factory;
  MakePatches(factory);
  std::vector<QORSurLimits> boxes(6);
  // The vector counts from 0, so index 3 is the box of list position 4, which is (2 - 1) * 3 + 1,
  // patch (2, 1).
  boxes[3] = QORSurLimits(0, 0, 1, 2);
  QORMultiSurface_var grid =
      QORMultiSurface_var::Adopt(new QORMultiSurface(2, 3, _patches, &boxes));
  ASSERT_TRUE(grid->IsValid());
  // In a 2 x 3 grid patch (2, 1) is the fourth of the list, and its box the fourth box.
  EXPECT_EQ(grid->GetPatch(2, 1), _patches[4]);
  const QORSurLimits given = grid->GetPatchLimits(2, 1);
  EXPECT_EQ(given.GetHighV(), 2.0);
  const QORSurLimits own = grid->GetPatchLimits(1, 1);
  EXPECT_EQ(own.GetHighU(), _patches[1]->GetLimits().GetHighU());
}

// The grid holds references of its own. Removing the planes from the factory destroys none, so the
// count stays at the planes plus the grid; releasing the grid then takes seven objects away, from
// live + 1 to live - 6.
TEST_F(QORMultiSurfaceTest, Patches_AreHeldPastTheirRemoval) {
  QORGeoFactory factory;
  MakePatches(factory);
  const long live = QORBaseUnknown::LiveObjectCount();
  QORMultiSurface* grid = new QORMultiSurface(6, 1, _patches);
  std::vector<QORIHRXObject*> used;
  grid->CollectUsedObjects(used);
  EXPECT_EQ(used.size(), 6u);
  for (int i = 1; i <= 6; ++i)
    factory.Remove(_patches[i]);
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), live + 1) << "the grid keeps its six patches";
  // The plane at height 5 still evaluates, although the factory has dropped it.
  EXPECT_TRUE(grid->GetPatch(6, 1)->EvalPoint(QORSurParam(0, 0)) == QORMathPoint(0, 0, 5));
  grid->Release();
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), live - 6);
}

// The constructor can't return null, so a refused grid is a live object with no size and no
// patches.
TEST_F(QORMultiSurfaceTest, BadGrids_AreEmpty) {
  QORGeoFactory factory;
  MakePatches(factory);
  QORListPtrQORSurface withNull = _patches;
  // List position 2 is patch (1, 2) of the 3 x 2 grid, so the nulls must be looked for beyond the
  // first entry.
  withNull[2] = nullptr;
  std::vector<QORSurLimits> shortBoxes(2);
  // The overflowing case multiplies to 2^40, whose low 32 bits are all 0, so a product taken in a
  // 32-bit int can't be relied on when comparing with the list's size.
  const struct {
    const char* name;
    int nbU, nbV;
    const QORListPtrQORSurface* list;
    const std::vector<QORSurLimits>* limits;
  } cases[] = {{"zero columns", 0, 6, &_patches, nullptr},
               {"negative rows", 6, -1, &_patches, nullptr},
               {"count other than the list", 2, 2, &_patches, nullptr},
               {"fewer surfaces than the grid", 3, 3, &_patches, nullptr},
               {"count overflowing", 1 << 20, 1 << 20, &_patches, nullptr},
               {"null patch", 3, 2, &withNull, nullptr},
               {"limits of another size", 3, 2, &_patches, &shortBoxes}};
  const long live = QORBaseUnknown::LiveObjectCount();
  for (const auto& c : cases) {
    QORMultiSurface_var grid =
        QORMultiSurface_var::Adopt(new QORMultiSurface(c.nbU, c.nbV, *c.list, c.limits));
    EXPECT_FALSE(grid->IsValid()) << c.name;
    EXPECT_EQ(grid->GetNbU(), 0) << c.name;
    EXPECT_EQ(grid->GetPatch(1, 1), nullptr) << c.name;
    EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), live + 1) << c.name << ": no patch held";
  }
}
