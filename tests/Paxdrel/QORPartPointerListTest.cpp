// The module's three pointer lists behave alike: non-owning, 1-based, compared element by element.
#include "QORListPtrQORPartExportedEdge.h"
#include "QORListPtrQORPartImportedInvalidElement.h"
#include "QORListPtrQORPartImportedWorkingSurface.h"

#include <gtest/gtest.h>

// The element classes are only pointed at; the tests never look inside them.
class QORPartExportedEdge {};
class QORPartImportedInvalidElement {};
class QORPartImportedWorkingSurface {};

template <class List>
class QORPartPointerListTest : public ::testing::Test {};

using PointerLists =
    ::testing::Types<QORListPtrQORPartExportedEdge, QORListPtrQORPartImportedInvalidElement,
                     QORListPtrQORPartImportedWorkingSurface>;
TYPED_TEST_SUITE(QORPartPointerListTest, PointerLists);

// Indexing a list yields a reference to a stored pointer; decay drops the reference and
// remove_pointer the star, leaving the element class. decltype evaluates nothing, so no list is
// built or read.
template <class List>
using ElementOf = std::remove_pointer_t<std::decay_t<decltype(std::declval<List&>()[1])>>;

TYPED_TEST(QORPartPointerListTest, AppendIndexRemoveAll_LeaveObjectsAlone) {
  using Element = ElementOf<TypeParam>;
  // Stack objects suit a list that does not own its elements: deleting one of them in RemoveAll or
  // a destructor would be undefined behaviour.
  Element items[3];
  TypeParam list(0);
  EXPECT_EQ(list.Size(), 0);
  // Append returns the 1-based position of the new element, so &items[0] gives 1 and &items[2]
  // gives 3.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list.Append(&items[i]), i + 1);
  EXPECT_EQ(list.Size(), 3);
  EXPECT_EQ(list[1], &items[0]);
  EXPECT_EQ(list[3], &items[2]);
  const TypeParam& constList = list;
  EXPECT_EQ(constList[2], &items[1]);
  list[2] = &items[0];
  EXPECT_EQ(list[2], &items[0]);
  list.RemoveAll();
  EXPECT_EQ(list.Size(), 0);
}

TYPED_TEST(QORPartPointerListTest, CopyAssignmentAndEquality) {
  using Element = ElementOf<TypeParam>;
  Element a, b;
  TypeParam list;
  list.Append(&a);
  list.Append(&b);
  TypeParam copy(list);
  EXPECT_TRUE(copy == list);
  // The copy now holds a, a against a, b, so equal sizes alone do not make lists equal.
  copy[2] = &a;
  EXPECT_TRUE(copy != list);
  copy = copy; // self-assignment keeps the list
  EXPECT_EQ(copy.Size(), 2);
  copy = list;
  EXPECT_TRUE(copy == list);
  copy.RemoveAll();
  EXPECT_EQ(list.Size(), 2) << "a copy is independent";
}
