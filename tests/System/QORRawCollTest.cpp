// Tests of the raw collections: integers and doubles (one typed suite) and untyped pointers.
#include "QORRawCollPV.h"
#include "QORRawColldouble.h"
#include "QORRawCollint.h"
#include "QORSystemConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Declared without a body, so a collection type added to the suite without its own specialization
// does not compile. The tests count on four values where the second and fourth are equal, the
// first occurs once, and neither 1 nor 42 appears.
template <class Collection>
struct Sample;
template <>
struct Sample<QORRawCollint> {
  static constexpr int values[] = {-3, 0, 7, 0};
};
template <>
struct Sample<QORRawColldouble> {
  static constexpr double values[] = {-0.5, 0.0, QORdoubleMax, 0.0};
};

template <class Collection>
class QORRawCollNumberTest : public testing::Test {
protected:
  // The capacity is only passed to the constructor, so two calls with different capacities give
  // the same elements.
  static Collection Filled(int capacity = 0) {
    Collection collection(capacity);
    for (auto value : Sample<Collection>::values)
      collection.Append(value);
    return collection;
  }
};

using NumberCollections = testing::Types<QORRawCollint, QORRawColldouble>;
TYPED_TEST_SUITE(QORRawCollNumberTest, NumberCollections);

} // namespace

TYPED_TEST(QORRawCollNumberTest, Append_ReturnsSizeAndIndexesFromOne) {
  const auto& values = Sample<TypeParam>::values;
  // Capacities 0 and -1 leave no room for the three values, while 10 leaves some over; results
  // must not depend on it.
  for (int capacity : {0, -1, 10}) {
    SCOPED_TRACE(capacity);
    TypeParam collection(capacity);
    EXPECT_EQ(collection.Size(), 0);
    EXPECT_EQ(collection.Append(values[0]), 1);
    EXPECT_EQ(collection.Append(values[1]), 2);
    EXPECT_EQ(collection.Append(values[2]), 3);
    EXPECT_EQ(collection[1], values[0]);
    EXPECT_EQ(collection[3], values[2]);
    collection[2] = values[2];
    const TypeParam& constCollection = collection;
    EXPECT_EQ(constCollection[2], values[2]);
  }
}

TYPED_TEST(QORRawCollNumberTest, Locate_FromStartPosition) {
  // The this-> is required: the base class depends on TypeParam, so the plain name Filled would
  // not be looked up in it.
  const TypeParam collection = this->Filled();
  const auto& values = Sample<TypeParam>::values;
  EXPECT_EQ(collection.Locate(values[1]), 2);
  // The value at 2 occurs again at 4, so starting at 3 finds the second one, and 5 is already past
  // the end.
  EXPECT_EQ(collection.Locate(values[1], 3), 4);
  EXPECT_EQ(collection.Locate(values[1], 5), 0);
  EXPECT_EQ(collection.Locate(values[0], 0), 1);
  EXPECT_EQ(collection.Locate(values[0], 2), 0);
  EXPECT_EQ(collection.Locate(42), 0);
}

TYPED_TEST(QORRawCollNumberTest, CopyAndCompare_ElementByElement) {
  TypeParam original = this->Filled();
  TypeParam copy(original);
  TypeParam assigned;
  assigned = original;
  EXPECT_TRUE(copy == original);
  EXPECT_FALSE(copy != original);
  EXPECT_TRUE(assigned == original);
  EXPECT_EQ(this->Filled(100), original); // capacity does not take part in equality

  // The sample's fourth value is 0, so 1 makes a real difference; the copy must still hold 0.
  original[4] = 1;
  EXPECT_NE(copy, original); // same size, one element differs
  EXPECT_EQ(copy[4], Sample<TypeParam>::values[3]);
  // Undoing the change leaves the extra element appended next as the only difference, so that
  // check tests the size alone.
  original[4] = copy[4];
  original.Append(1);
  EXPECT_NE(copy, original); // same prefix, different size

  original.RemoveAll();
  EXPECT_EQ(original.Size(), 0);
  // An emptied collection equals one that never held anything.
  EXPECT_EQ(original, TypeParam());
  EXPECT_EQ(copy.Size(), 4);
}

TEST(QORRawColldouble, Nan_IsNeverLocatedNorEqual) {
  QORRawColldouble collection;
  collection.Append(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(collection.Locate(std::numeric_limits<double>::quiet_NaN()), 0);
  // The copy holds the same NaN, yet NaN compares unequal even to itself. Elements must therefore
  // be compared with ==; comparing raw bytes could report the two as equal.
  EXPECT_NE(collection, QORRawColldouble(collection));
}

TEST(QORSystemConstants, DoubleMax_IsTheLargestFiniteDouble) {
  EXPECT_EQ(QORdoubleMax, std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isfinite(QORdoubleMax));
  // Doubling the largest finite double overflows to infinity.
  EXPECT_TRUE(std::isinf(QORdoubleMax * 2));
}

namespace {

struct Counted {
  Counted() { ++Live(); }
  ~Counted() { --Live(); }
  static int& Live() {
    static int live = 0;
    return live;
  }
};

// A typed list built on the raw collection, as the module's own lists are.
class CountedList : public QORRawCollPV {
public:
  // The flag must outlive the list, since the destructor writes through this pointer.
  explicit CountedList(bool* destroyed) : _destroyed(destroyed) {}
  ~CountedList() override { *_destroyed = true; }

private:
  bool* _destroyed;
};

} // namespace

TEST(QORRawCollPV, Append_ZeroSizeThenThreePointersIndexedFromOne) {
  int a = 0, b = 0, c = 0;
  QORRawCollPV collection(0);
  EXPECT_EQ(collection.Size(), 0);
  EXPECT_EQ(collection.Append(&a), 1);
  EXPECT_EQ(collection.Append(nullptr), 2);
  EXPECT_EQ(collection.Append(&c), 3);
  EXPECT_EQ(collection[1], &a);
  EXPECT_EQ(collection[2], nullptr);
  collection[2] = &b;
  const QORRawCollPV& constCollection = collection;
  EXPECT_EQ(constCollection[2], &b);
  EXPECT_EQ(constCollection[3], &c);

  QORRawCollPV sized(16); // the initial size is room, not elements
  EXPECT_EQ(sized.Size(), 0);
  // A lower bound only, so the collection may reserve more than was asked for.
  EXPECT_GE(sized.Capacity(), 16);
  EXPECT_EQ(sized.Append(&a), 1);
  EXPECT_EQ(sized[1], &a);
}

TEST(QORRawCollPV, RemoveAll_KeepsOrReleasesStorageAndNeverDeletes) {
  ASSERT_EQ(Counted::Live(), 0);
  Counted objects[3];
  struct Case {
    QORRawCollPV::MemoryMode mode;
    bool storageKept;
  };
  for (const Case& c :
       {Case{QORRawCollPV::KeepStorage, true}, Case{QORRawCollPV::ReleaseStorage, false}}) {
    QORRawCollPV collection;
    for (Counted& object : objects)
      collection.Append(&object);
    // Read before RemoveAll, as the kept storage is compared with this value; released storage
    // must report 0.
    int capacity = collection.Capacity();
    collection.RemoveAll(c.mode);
    EXPECT_EQ(collection.Size(), 0);
    EXPECT_EQ(collection.Capacity(), c.storageKept ? capacity : 0);
    EXPECT_EQ(Counted::Live(), 3);
    // After ReleaseStorage the capacity is 0, so this append has to obtain storage afresh.
    EXPECT_EQ(collection.Append(&objects[1]), 1); // usable again after either mode
    EXPECT_EQ(collection[1], &objects[1]);
  }
  QORRawCollPV byDefault;
  byDefault.Append(&objects[0]);
  byDefault.RemoveAll();
  // Capacity 0 shows that RemoveAll without an argument releases the storage.
  EXPECT_EQ(byDefault.Capacity(), 0);
  EXPECT_EQ(Counted::Live(), 3);
}

TEST(QORRawCollPV, CopyAssignAndCompare_ElementByElement) {
  int a = 0, b = 0;
  QORRawCollPV original;
  original.Append(&a);
  original.Append(&b);
  QORRawCollPV copy(original);
  QORRawCollPV assigned;
  // The earlier element must not survive the assignment, or the comparison with original would
  // fail.
  assigned.Append(&b);
  assigned = original;
  EXPECT_TRUE(copy == original);
  EXPECT_FALSE(assigned != original);

  // The reference names the same object, so the assignment below is a self-assignment without
  // being spelled as one, which some compilers warn about.
  QORRawCollPV& alias = assigned;
  assigned = alias; // self-assignment keeps the content
  EXPECT_EQ(assigned, original);

  original[2] = &a;
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy[2], &b); // the copy does not follow the original
  original.RemoveAll();
  EXPECT_NE(copy, original);
  // The emptied original equals a collection with room for 8, because capacity plays no part in
  // equality.
  EXPECT_EQ(original, QORRawCollPV(8));
}

TEST(QORRawCollPV, Destructor_IsVirtualForTypedLists) {
  bool destroyed = false;
  // The list is held and deleted through the base type, so the flag is set only if the base
  // destructor is virtual and reaches ~CountedList.
  QORRawCollPV* list = new CountedList(&destroyed);
  delete list;
  EXPECT_TRUE(destroyed);
}

TEST(QORRawCollDeathTest, Index_OutOfRangeAborts) {
  QORRawCollint ints;
  ints.Append(1);
  // An empty collection has no valid position, so index 1 already aborts here and for the
  // pointers. Each class names itself in its message, which the patterns check.
  const QORRawColldouble doubles;
  QORRawCollPV pointers;
  EXPECT_DEATH(ints[0], "QORRawCollint::operator\\[\\]: index out of range");
  EXPECT_DEATH(ints[2], "index out of range");
  EXPECT_DEATH(doubles[1], "QORRawColldouble::operator\\[\\]: index out of range");
  EXPECT_DEATH(pointers[1], "QORRawCollPV::operator\\[\\]: index out of range");
}
