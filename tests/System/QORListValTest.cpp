// Tests of the 1-based value list: indexing, search, insertion and removal, copies and handles.
#include "QORListVal.h"

#include "QORUnicodeString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reference-counted handle like the host's interface handles: copies share one body, which dies
// with its last handle. LiveBodies() lets a test see the list release what it copied.
class Handle {
public:
  explicit Handle(int value) : _body(new Body{value, 1}) { ++LiveBodies(); }
  // Copying shares the body and raises only refs; LiveBodies() grows just when a handle is built
  // from an int.
  Handle(const Handle& other) : _body(other._body) { ++_body->refs; }
  // The other body gains its reference before the own one is released. On self-assignment with a
  // single handle refs goes 1, 2, 1; releasing first would reach 0 and delete the body still in
  // use.
  Handle& operator=(const Handle& other) {
    ++other._body->refs;
    Release();
    _body = other._body;
    return *this;
  }
  ~Handle() { Release(); }
  // Handles are equal when their values are, even with separate bodies, which lets a temporary
  // such as Handle(3) serve as a search key.
  bool operator==(const Handle& other) const { return _body->value == other._body->value; }
  int Value() const { return _body->value; }
  int References() const { return _body->refs; }
  static int& LiveBodies() {
    static int live = 0;
    return live;
  }

private:
  struct Body {
    int value;
    int refs;
  };
  // Gives up one reference and deletes the body at zero. _body is left pointing at what may be
  // gone, so a caller must either set it again, as operator= does, or be the destructor.
  void Release() {
    if (--_body->refs > 0)
      return;
    delete _body;
    --LiveBodies();
  }
  Body* _body;
};

QORListValint MakeList(const std::vector<int>& values) {
  QORListValint list;
  for (int v : values)
    list.Append(v);
  return list;
}

std::vector<int> Values(const QORListValint& list) {
  std::vector<int> values;
  for (int i = 1; i <= list.Size(); ++i)
    values.push_back(list[i]);
  return values;
}

} // namespace

TEST(QORListVal, Append_CapacityZeroThenThreeValuesIndexedFromOne) {
  // Each starting capacity is below the three values appended, so every round has to take in more
  // than it was given room for.
  for (int capacity : {0, -5, 2}) {
    SCOPED_TRACE(capacity);
    QORListValint list(capacity);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.Append(10), 1);
    EXPECT_EQ(list.Append(20), 2);
    EXPECT_EQ(list.Append(30), 3);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(list[1], 10);
    EXPECT_EQ(list[3], 30);
    list[2] = 25;
    const QORListValint& constList = list;
    EXPECT_EQ(constList[2], 25);
  }
}

TEST(QORListValDeathTest, Index_OutOfRangeAborts) {
  // With two values, 0 and 3 are the nearest invalid positions on either side; in an empty list
  // even 1 is invalid.
  QORListValint list = MakeList({1, 2});
  const QORListValint& constList = list;
  EXPECT_DEATH(list[0], "QORListVal::operator\\[\\]: index out of range");
  EXPECT_DEATH(list[3], "index out of range");
  EXPECT_DEATH(constList[-1], "index out of range");
  EXPECT_DEATH(QORListValint()[1], "index out of range");
}

TEST(QORListVal, Locate_FromStartPosition) {
  const QORListValint list = MakeList({5, 7, 5, 9});
  struct Case {
    int value;
    int start;
    int expected;
  };
  // Positions refer to 5, 7, 5, 9: searching for 5 from 2 passes the 7 and stops at 3, while from
  // 4 only the 9 is left.
  const Case cases[] = {
      {5, 1, 1},  {5, 2, 3},   {5, 3, 3}, {5, 4, 0}, // each later start skips earlier matches
      {9, 0, 4},  {9, -3, 4},                        // a start below 1 searches from 1
      {7, 5, 0},  {7, 100, 0},                       // a start past the end finds nothing
      {42, 1, 0},                                    // absent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << " start " << c.start);
    EXPECT_EQ(list.Locate(c.value, c.start), c.expected);
  }
  EXPECT_EQ(list.Locate(7), 2);
  EXPECT_EQ(QORListValint().Locate(5), 0);
}

TEST(QORListVal, InsertAt_AcceptsOneToSizePlusOne) {
  QORListValint list = MakeList({2, 4});
  // The list goes from 2, 4 to 1, 2, 4, then 1, 2, 3, 4, and position 5 is then one past the end.
  EXPECT_EQ(list.InsertAt(1, 1), 1);
  EXPECT_EQ(list.InsertAt(3, 3), 1);
  EXPECT_EQ(list.InsertAt(5, 5), 1); // Size()+1 appends
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 5}));
  // With five values the valid range is 1 to 6, so 0 and 7 lie just outside it, and a refused call
  // must leave the content as it was.
  EXPECT_EQ(list.InsertAt(0, 99), 0);
  EXPECT_EQ(list.InsertAt(7, 99), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(QORListVal, RemovePosition_ShiftsFollowersAndRejectsOutOfRange) {
  QORListValint list = MakeList({1, 2, 3});
  EXPECT_EQ(list.RemovePosition(0), 0);
  EXPECT_EQ(list.RemovePosition(4), 0);
  EXPECT_EQ(list.RemovePosition(2), 1);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
  // After the first removal 3 has moved from position 3 to 2, so the same position is valid once
  // more; then only the 1 is left.
  EXPECT_EQ(list.RemovePosition(2), 1);
  EXPECT_EQ(list.RemovePosition(1), 1);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list.RemovePosition(1), 0);
}

TEST(QORListVal, RemoveValue_RemovesEveryOccurrence) {
  QORListValint list = MakeList({4, 1, 4, 2, 4});
  EXPECT_EQ(list.RemoveValue(4), 3);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(list.RemoveValue(4), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
}

// Passing one of the list's own elements: compacting moves 5 over the referenced 7, so comparing
// with the reference instead of a copy would then keep the last 7.
TEST(QORListVal, RemoveValue_OwnElementAsValue) {
  QORListValint list = MakeList({3, 7, 5, 7});
  EXPECT_EQ(list.RemoveValue(list[2]), 2);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 5}));
}

TEST(QORListVal, RemoveDuplicates_KeepsFirstOccurrencesInOrder) {
  struct Case {
    std::vector<int> input;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {{3, 1, 3, 2, 1, 3}, {3, 1, 2}},
      {{1, 2, 3}, {1, 2, 3}},
      {{5, 5, 5}, {5}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    QORListValint list = MakeList(c.input);
    // The return value is the number of values dropped: for the first case 6 - 3 = 3, and 0 for an
    // empty list.
    EXPECT_EQ(list.RemoveDuplicates(), static_cast<int>(c.input.size() - c.kept.size()));
    EXPECT_EQ(Values(list), c.kept);
  }
}

TEST(QORListVal, Copy_IsIndependentOfTheOriginal) {
  QORListValint original = MakeList({1, 2, 3});
  QORListValint copy(original);
  QORListValint assigned;
  // The 99 must be gone after the assignment, which replaces the content.
  assigned.Append(99);
  assigned = original;
  original[1] = 100;
  original.Append(4);
  EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Values(assigned), (std::vector<int>{1, 2, 3}));
  // Self-assignment must not clear the list before reading from it.
  assigned = assigned;
  EXPECT_EQ(Values(assigned), (std::vector<int>{1, 2, 3}));
}

TEST(QORListVal, Handles_CopiedByReferenceAndReleasedOnRemoval) {
  // The inner block ends the life of kept and the list before the final check, which can then
  // expect no body at all.
  ASSERT_EQ(Handle::LiveBodies(), 0);
  {
    Handle kept(1);
    QORListVal<Handle> list;
    list.Append(kept);
    // The temporary dies at the end of the statement, so the list alone keeps body 2 alive; body 1
    // is shared with kept, hence its count of 2.
    list.Append(Handle(2));
    list.Append(Handle(3));
    EXPECT_EQ(Handle::LiveBodies(), 3);
    EXPECT_EQ(kept.References(), 2);
    {
      QORListVal<Handle> copy(list);
      EXPECT_EQ(kept.References(), 3); // the copy shares the handle, not a new body
      EXPECT_EQ(Handle::LiveBodies(), 3);
    }
    EXPECT_EQ(list.Locate(Handle(3)), 3);
    // The key's own body also dies with the statement. The list held the last handle to the stored
    // body 2, so the count falls from 3 to 2.
    EXPECT_EQ(list.RemoveValue(Handle(2)), 1);
    EXPECT_EQ(Handle::LiveBodies(), 2);
    // The list is now 1, 3, so position 2 releases body 3.
    EXPECT_EQ(list.RemovePosition(2), 1);
    EXPECT_EQ(Handle::LiveBodies(), 1);
    // This makes the list 1, 1 and raises kept to 3 references; dropping the duplicate must bring
    // it back to 2.
    list.InsertAt(1, kept);
    list.RemoveDuplicates();
    EXPECT_EQ(kept.References(), 2);
    list.RemoveAll();
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(kept.References(), 1);
    EXPECT_EQ(kept.Value(), 1);
  }
  EXPECT_EQ(Handle::LiveBodies(), 0);
}

TEST(QORListVal, Typedefs_HoldTheirElementTypes) {
  QORListValQORUnicodeString names;
  names.Append("Pad");
  names.Append("Pocket");
  names.Append("Pad");
  // Starting at 2 skips the first "Pad". Removing duplicates then drops the one at 3 and leaves
  // "Pocket" at 2.
  EXPECT_EQ(names.Locate("Pad", 2), 3);
  EXPECT_EQ(names.RemoveDuplicates(), 1);
  EXPECT_EQ(names[2], "Pocket");

  QORListValQORLONG32 longs;
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus sign is applied.
  longs.Append(-2147483647 - 1);
  QORListValQORULONG32 ulongs;
  ulongs.Append(4294967295u);
  QORListValdouble doubles;
  doubles.Append(0.5);
  EXPECT_EQ(longs[1], -2147483647 - 1);
  EXPECT_EQ(ulongs[1], 4294967295u);
  // 0.5 is exact in binary, so looking it up by equality is reliable.
  EXPECT_EQ(doubles.Locate(0.5), 1);
}
