// Tests of the applicative-data mapping: the answers of LocateInputID in both forms, and the
// lists copied in and out.
#include "QORDXApplicativeDataMapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QORRawCollint List(std::vector<int> values) {
  QORRawCollint list;
  for (int value : values)
    list.Append(value);
  return list;
}

class QORDXApplicativeDataMappingTest : public testing::Test {
protected:
  void SetUp() override {
    QORDXApplicativeDataMapping::DeleteInstance();
    _mapping = QORDXApplicativeDataMapping::CreateInstance();
  }
  void TearDown() override { QORDXApplicativeDataMapping::DeleteInstance(); }
  QORDXApplicativeDataMapping* _mapping = nullptr;
};

} // namespace

TEST_F(QORDXApplicativeDataMappingTest, Instance_MadeOnceAndGoneAfterDelete) {
  EXPECT_EQ(QORDXApplicativeDataMapping::GetInstance(), _mapping);
  EXPECT_EQ(QORDXApplicativeDataMapping::CreateInstance(), _mapping);
  QORDXApplicativeDataMapping::DeleteInstance();
  EXPECT_EQ(QORDXApplicativeDataMapping::GetInstance(), nullptr);
}

TEST_F(QORDXApplicativeDataMappingTest, LocateInputID_ZeroWhenAbsentPositiveWhenFound) {
  EXPECT_EQ(_mapping->LocateInputID(12), 0);
  QORRawCollint faces = List({101, 102});
  EXPECT_EQ(_mapping->StoreInputID(12, &faces, nullptr), S_OK);
  EXPECT_GT(_mapping->LocateInputID(12), 0);
  EXPECT_EQ(_mapping->LocateInputID(13), 0);
  // Identifier 0 (an element without property) is an identifier like any other.
  EXPECT_EQ(_mapping->LocateInputID(0), 0);
  _mapping->StoreInputID(0, nullptr, nullptr);
  EXPECT_GT(_mapping->LocateInputID(0), 0);
  EXPECT_EQ(_mapping->RemoveInputID(0), S_OK);
  EXPECT_EQ(_mapping->RemoveInputID(0), S_FALSE);
  EXPECT_EQ(_mapping->LocateInputID(0), 0);
}

TEST_F(QORDXApplicativeDataMappingTest, LocateWithLists_AppendsAfterTheStoredIdentifiers) {
  // The document engine's road: locate with a new first list, append the new identifier, store.
  for (int hrxId : {501, 502, 503}) {
    QORRawCollint* first = new QORRawCollint();
    QORRawCollint* second = nullptr;
    int answer = _mapping->LocateInputID(7, first, second);
    ASSERT_GE(answer, 0);
    EXPECT_EQ(second != nullptr, answer > 0); // a stored second list comes out as a new list
    first->Append(hrxId);
    EXPECT_EQ(_mapping->StoreInputID(7, first, second), S_OK);
    delete first;
    delete second;
  }
  QORRawCollint* first = nullptr;
  QORRawCollint* second = nullptr;
  ASSERT_GT(_mapping->LocateInputID(7, first, second), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, List({501, 502, 503}));
  EXPECT_EQ(second->Size(), 0);
  delete first;
  delete second;
}

TEST_F(QORDXApplicativeDataMappingTest, LocateWithLists_LeavesTheListsAloneWhenAbsentOrBad) {
  QORRawCollint given = List({9});
  QORRawCollint* first = &given;
  QORRawCollint* second = nullptr;
  EXPECT_EQ(_mapping->LocateInputID(44, first, second), 0);
  EXPECT_EQ(first, &given);
  EXPECT_EQ(given, List({9}));
  EXPECT_EQ(second, nullptr);
  // A stored list replaces the contents of a list given.
  QORRawCollint stored = List({1, 2});
  QORRawCollint storedSecond = List({3});
  _mapping->StoreInputID(44, &stored, &storedSecond);
  stored.Append(99); // the mapping kept a copy
  EXPECT_GT(_mapping->LocateInputID(44, first, second), 0);
  EXPECT_EQ(given, List({1, 2}));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, List({3}));
  delete second;
  QORRawCollint* same = nullptr;
  EXPECT_LT(_mapping->LocateInputID(44, same, same), 0);
  EXPECT_EQ(same, nullptr);
}

TEST_F(QORDXApplicativeDataMappingTest, CompleteTable_IsTheHostsSwitch) {
  EXPECT_FALSE(_mapping->GetCompleteTable());
  _mapping->SetCompleteTable(true);
  EXPECT_TRUE(_mapping->GetCompleteTable());
}
