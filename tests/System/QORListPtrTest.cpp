// Tests of the non-owning pointer list: 1-based indexing, search, removal and copies.
#include "QORListPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Object whose live instances are counted, to prove the list never deletes what it points to.
struct Counted {
  Counted() { ++Live(); }
  Counted(const Counted&) = delete;
  ~Counted() { --Live(); }
  static int& Live() {
    static int live = 0;
    return live;
  }
};

// a_, b_ and c_ live as long as the fixture, so the expected count is objects_.size(), 3, both
// before and after each test body. A higher count on entry points to a leak in an earlier test; a
// different one on exit means this test leaked or something was deleted.
class QORListPtrTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(Counted::Live(), static_cast<int>(objects_.size())); }
  void TearDown() override { EXPECT_EQ(Counted::Live(), static_cast<int>(objects_.size())); }

  std::vector<Counted*> Items(const QORListPtr<Counted>& list) const {
    std::vector<Counted*> items;
    for (int i = 1; i <= list.Size(); ++i)
      items.push_back(list[i]);
    return items;
  }

  // objects_ is also the expected order a_, b_, c_ in the insertion test, and other tests write
  // the count 3 out, so adding an object here changes those expectations.
  Counted a_, b_, c_;
  std::vector<Counted*> objects_{&a_, &b_, &c_};
};

} // namespace

TEST_F(QORListPtrTest, Append_CapacityZeroThenThreeItemsIndexedFromOne) {
  QORListPtr<Counted> list(0);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list.Append(&a_), 1);
  EXPECT_EQ(list.Append(&b_), 2);
  EXPECT_EQ(list.Append(&c_), 3);
  EXPECT_EQ(list.Size(), 3);
  EXPECT_EQ(list[1], &a_);
  EXPECT_EQ(list[3], &c_);
  list[2] = &c_;
  const QORListPtr<Counted>& constList = list;
  EXPECT_EQ(constList[2], &c_);
  QORListPtr<Counted> negative(-1);
  EXPECT_EQ(negative.Append(nullptr), 1); // null is stored like any pointer
  EXPECT_EQ(negative[1], nullptr);
}

TEST_F(QORListPtrTest, Removal_NeverDeletesTheObjects) {
  QORListPtr<Counted> list;
  Counted* owned[] = {new Counted, new Counted, new Counted, new Counted};
  for (Counted* item : owned)
    list.Append(item);
  // Now five entries point to four objects: 0, 1, 2, 3, 0 by index in owned.
  list.Append(owned[0]);
  EXPECT_EQ(Counted::Live(), 3 + 4);
  // Position 2 is owned[1]. That leaves 0, 2, 3, 0, so RemoveValue finds owned[0] twice and the
  // remaining 2, 3 hold no duplicate.
  EXPECT_EQ(list.RemovePosition(2), 1);
  EXPECT_EQ(list.RemoveValue(owned[0]), 2);
  EXPECT_EQ(list.RemoveDuplicates(), 0);
  list.RemoveAll();
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(Counted::Live(), 3 + 4);
  // The test frees the objects itself; otherwise TearDown would count 7 instead of 3.
  for (Counted* item : owned)
    delete item;
}

TEST_F(QORListPtrTest, Locate_FromStartPosition) {
  QORListPtr<Counted> list;
  // The cast gives all four elements the type Counted*; with a bare nullptr the list's element
  // type could not be deduced.
  for (Counted* item : {&a_, &b_, &a_, static_cast<Counted*>(nullptr)})
    list.Append(item);
  struct Case {
    const Counted* item;
    int start;
    int expected;
  };
  const Case cases[] = {
      {&a_, 1, 1},     {&a_, 2, 3},  {&a_, 4, 0}, // later starts skip earlier matches
      {&b_, 0, 2},     {&b_, -7, 2},              // a start below 1 searches from 1
      {&b_, 3, 0},     {&a_, 50, 0},              // past the match or past the end
      {nullptr, 1, 4}, {&c_, 1, 0},               // a stored null is found; absent item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " expected " << c.expected);
    EXPECT_EQ(list.Locate(c.item, c.start), c.expected);
  }
}

TEST_F(QORListPtrTest, InsertAndRemovePosition_RejectOutOfRange) {
  QORListPtr<Counted> list;
  list.Append(&b_);
  // The list grows from b to a, b and then a, b, c. Position 3 is Size()+1 at that moment, so it
  // appends; with three entries 4 would be the last valid position, so 5 is refused.
  EXPECT_EQ(list.InsertAt(1, &a_), 1);
  EXPECT_EQ(list.InsertAt(3, &c_), 1);
  EXPECT_EQ(list.InsertAt(0, &c_), 0);
  EXPECT_EQ(list.InsertAt(5, &c_), 0);
  EXPECT_EQ(Items(list), objects_);
  EXPECT_EQ(list.RemovePosition(0), 0);
  EXPECT_EQ(list.RemovePosition(4), 0);
  EXPECT_EQ(list.RemovePosition(2), 1);
  EXPECT_EQ(Items(list), (std::vector<Counted*>{&a_, &c_}));
}

TEST_F(QORListPtrTest, RemoveDuplicates_KeepsFirstOccurrencesInOrder) {
  QORListPtr<Counted> list;
  for (Counted* item : {&c_, &a_, &c_, &b_, &a_, &c_})
    list.Append(item);
  // Positions 1, 2 and 4 of c, a, c, b, a, c survive, so three entries go.
  EXPECT_EQ(list.RemoveDuplicates(), 3);
  EXPECT_EQ(Items(list), (std::vector<Counted*>{&c_, &a_, &b_}));
  EXPECT_EQ(list.RemoveDuplicates(), 0);
  EXPECT_EQ(list.RemoveValue(&b_), 1);
  EXPECT_EQ(list.RemoveValue(&b_), 0);
}

TEST_F(QORListPtrTest, Copy_SharesObjectsButNotTheList) {
  QORListPtr<Counted> original;
  original.Append(&a_);
  original.Append(&b_);
  QORListPtr<Counted> copy(original);
  QORListPtr<Counted> assigned;
  // An entry held beforehand shows that assignment replaces the content instead of adding to it.
  assigned.Append(&c_);
  assigned = original;
  // The original is both overwritten and emptied, so storage shared with either copy would show.
  original[1] = &c_;
  original.RemoveAll();
  EXPECT_EQ(Items(copy), (std::vector<Counted*>{&a_, &b_}));
  EXPECT_EQ(Items(assigned), (std::vector<Counted*>{&a_, &b_}));
  EXPECT_EQ(Counted::Live(), 3);
}

using QORListPtrDeathTest = QORListPtrTest;

// GoogleTest runs suites whose name ends in DeathTest first, and each dying statement runs in a
// child process, so the list and the live count here stay as they were.
TEST_F(QORListPtrDeathTest, Index_OutOfRangeAborts) {
  QORListPtr<Counted> list;
  list.Append(&a_);
  const QORListPtr<Counted>& constList = list;
  EXPECT_DEATH(list[0], "QORListPtr::operator\\[\\]: index out of range");
  EXPECT_DEATH(constList[2], "index out of range");
}
