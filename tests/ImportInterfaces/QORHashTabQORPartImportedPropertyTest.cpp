// The property store's table: one record per HRX identifier, the first property wins, look-ups,
// and every reference given back when the records go.
#include "QORHashTabQORPartImportedProperty.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <vector>

class QORHashTabQORPartImportedPropertyTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (QORBaseUnknown* property : _properties)
      property->Release();
    _live.ExpectBalanced();
  }
  /// A stand-in for an exchange property, released at the end of the test.
  QORBaseUnknown* Property() {
    _properties.push_back(new QORBaseUnknown);
    return _properties.back();
  }

  QORLiveObjectCheck _live;
  std::vector<QORBaseUnknown*> _properties;
};

TEST_F(QORHashTabQORPartImportedPropertyTest, Store_FirstPropertyPerIdentifierWins) {
  QORHashTabQORPartImportedProperty table;
  QORBaseUnknown* first = Property();
  QORBaseUnknown* second = Property();
  ASSERT_EQ(table.Store(5, first), S_OK);
  EXPECT_EQ(first->GetRefCount(), 2u) << "the record holds a reference";
  EXPECT_EQ(table.Store(5, second), S_FALSE);
  EXPECT_EQ(second->GetRefCount(), 1u) << "the refused property is not held";
  ASSERT_NE(table.Locate(5), nullptr);
  EXPECT_EQ(table.Locate(5)->GetInputProperty(), first);
  EXPECT_EQ(table.Locate(5)->GetHRXElementId(), 5u);
  EXPECT_EQ(table.Size(), 1);

  // The same rule through the table's own Insert: the second record stays the caller's.
  auto* duplicate = new QORPartImportedProperty(5, second);
  EXPECT_EQ(table.Insert(duplicate), 0);
  EXPECT_EQ(table.Locate(5)->GetInputProperty(), first);
  delete duplicate;
  EXPECT_EQ(second->GetRefCount(), 1u);
}

TEST_F(QORHashTabQORPartImportedPropertyTest, KeyLocate_FindsEveryIdentifierPastTheInitialSize) {
  QORHashTabQORPartImportedProperty table;
  QORBaseUnknown* property = Property();
  // Tags come in sequence and beyond the table's size of 1000.
  for (QORULONG32 id = 1; id <= 2500; ++id)
    ASSERT_EQ(table.Store(id * 3, id % 2 ? property : nullptr), S_OK) << id;
  EXPECT_EQ(table.Size(), 2500);
  for (QORULONG32 id = 1; id <= 2500; ++id) {
    const QORPartImportedProperty key(id * 3, nullptr);
    QORPartImportedProperty* found = table.KeyLocate(&key);
    ASSERT_NE(found, nullptr) << id;
    EXPECT_EQ(found->GetHRXElementId(), id * 3);
    EXPECT_EQ(found->GetInputProperty(), id % 2 ? property : nullptr);
  }
  for (QORULONG32 missing : {0u, 1u, 7500u + 3u, 0xFFFFFFFFu})
    EXPECT_EQ(table.Locate(missing), nullptr) << missing;
  EXPECT_EQ(table.KeyLocate(nullptr), nullptr);
  EXPECT_EQ(property->GetRefCount(), 1u + 1250u);
}

TEST_F(QORHashTabQORPartImportedPropertyTest, ApplyDelete_GivesEveryReferenceBack) {
  QORBaseUnknown* a = Property();
  QORBaseUnknown* b = Property();
  {
    QORHashTabQORPartImportedProperty table;
    ASSERT_EQ(table.Store(1, a), S_OK);
    ASSERT_EQ(table.Store(2, a), S_OK);
    ASSERT_EQ(table.Store(3, b), S_OK);
    EXPECT_EQ(a->GetRefCount(), 3u);
    table.ApplyDelete();
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(table.Locate(1), nullptr);
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);

    // Records still in the table when it goes are deleted with it; one taken out is not.
    ASSERT_EQ(table.Store(4, b), S_OK);
    ASSERT_EQ(table.Store(5, b), S_OK);
    const QORPartImportedProperty key(5, nullptr);
    QORPartImportedProperty* removed = table.Remove(&key);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(b->GetRefCount(), 3u);
    delete removed;
  }
  EXPECT_EQ(b->GetRefCount(), 1u);
}

TEST_F(QORHashTabQORPartImportedPropertyTest, KeyAndCompare_DependOnTheIdentifierAlone) {
  QORBaseUnknown* property = Property();
  const QORPartImportedProperty withProperty(42, property);
  const QORPartImportedProperty withoutProperty(42, nullptr);
  const QORPartImportedProperty other(43, property);
  EXPECT_EQ(QORHTAB_ComputeKeyResult(&withProperty), QORHTAB_ComputeKeyResult(&withoutProperty));
  EXPECT_EQ(QORHTAB_CompareResult(&withProperty, &withoutProperty), 0);
  EXPECT_NE(QORHTAB_CompareResult(&withProperty, &other), 0);
  EXPECT_EQ(QORHTAB_ComputeKeyResult(nullptr), 0u);
  EXPECT_EQ(QORHTAB_CompareResult(nullptr, nullptr), 0);
  EXPECT_NE(QORHTAB_CompareResult(nullptr, &other), 0);
  EXPECT_NE(QORHTAB_CompareResult(&other, nullptr), 0);
}
