// Tests of the record hash table: insertion, lookup by key, removal, iteration, growth, deletion.
#include "QORHashTab.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Record keyed by id; the name is payload the key does not look at. Live() counts instances so a
// test sees exactly which records the table deleted.
struct Record {
  explicit Record(int id, std::string name = "") : id(id), name(std::move(name)) { ++Live(); }
  Record(const Record&) = delete;
  ~Record() { --Live(); }
  static int& Live() {
    static int live = 0;
    return live;
  }
  int id;
  std::string name;
};

unsigned HashById(const Record* record) { return static_cast<unsigned>(record->id) * 2654435761u; }
// Every record in one bucket: the table must still tell keys apart through the compare function.
unsigned HashColliding(const Record*) { return 7u; }
int CompareById(const Record* a, const Record* b) { return a->id == b->id ? 0 : 1; }

using RecordTable = QORHashTab<Record>;

// Every behaviour must hold whatever the spread of the hash function.
class QORHashTabTest : public testing::TestWithParam<RecordTable::HashFunction> {
protected:
  void SetUp() override { ASSERT_EQ(Record::Live(), 0); }
  void TearDown() override { EXPECT_EQ(Record::Live(), 0); }
  RecordTable::HashFunction Hash() const { return GetParam(); }
};

std::set<int> Ids(const RecordTable& table) {
  std::set<int> ids;
  for (int i = 1; i <= table.Size(); ++i)
    ids.insert(table.Get(i)->id);
  return ids;
}

} // namespace

TEST_P(QORHashTabTest, Insert_RejectsEqualKeyAndNull) {
  RecordTable table(4, Hash(), CompareById);
  Record* first = new Record(1, "first");
  Record twin(1, "twin");
  EXPECT_EQ(table.Insert(first), 1);
  EXPECT_EQ(table.Insert(&twin), 0);
  EXPECT_EQ(table.Insert(first), 0); // the same record again is an equal record
  EXPECT_EQ(table.Insert(nullptr), -1);
  EXPECT_EQ(table.Size(), 1);
  EXPECT_EQ(table.KeyLocate(&twin), first);
  EXPECT_EQ(table.KeyLocate(&twin)->name, "first");
  table.ApplyDelete(); // deletes first only: twin was never taken in
  EXPECT_EQ(Record::Live(), 1);
  EXPECT_EQ(twin.name, "twin");
}

TEST_P(QORHashTabTest, KeyLocate_FindsByKeyNotByAddress) {
  RecordTable table(0, Hash(), CompareById);
  Record a(10), b(20);
  table.Insert(&a);
  table.Insert(&b);
  const Record key20(20), key30(30);
  EXPECT_EQ(table.KeyLocate(&key20), &b);
  EXPECT_EQ(table.KeyLocate(&key30), nullptr);
  EXPECT_EQ(table.KeyLocate(nullptr), nullptr);
  EXPECT_EQ(RecordTable(8, Hash(), CompareById).KeyLocate(&key20), nullptr);
  table.RemoveAll();
}

TEST_P(QORHashTabTest, Remove_ReturnsTheRecordWithoutDeletingIt) {
  RecordTable table(-3, Hash(), CompareById);
  Record* records[] = {new Record(1), new Record(2), new Record(3)};
  for (Record* record : records)
    table.Insert(record);
  const Record key1(1), key9(9);
  const int live = Record::Live();
  EXPECT_EQ(table.Remove(&key1), records[0]);
  EXPECT_EQ(Record::Live(), live); // removed, still alive
  EXPECT_EQ(table.Size(), 2);
  EXPECT_EQ(table.KeyLocate(&key1), nullptr);
  EXPECT_EQ(table.Remove(&key1), nullptr);
  EXPECT_EQ(table.Remove(&key9), nullptr);
  EXPECT_EQ(table.Remove(nullptr), nullptr);
  EXPECT_EQ(Ids(table), (std::set<int>{2, 3}));
  EXPECT_EQ(table.Insert(records[0]), 1); // a removed key can come back
  EXPECT_EQ(table.Size(), 3);
  table.ApplyDelete();
}

TEST_P(QORHashTabTest, Growth_PastInitialSizeKeepsEveryRecordReachable) {
  constexpr int kCount = 1000;
  RecordTable table(2, Hash(), CompareById);
  for (int id = 0; id < kCount; ++id)
    ASSERT_EQ(table.Insert(new Record(id)), 1) << id;
  EXPECT_EQ(table.Size(), kCount);
  for (int id = 0; id < kCount; ++id) {
    const Record key(id);
    ASSERT_NE(table.KeyLocate(&key), nullptr) << id;
    EXPECT_EQ(table.KeyLocate(&key)->id, id);
  }

  // Remove the even ids: removal refills holes in Get order, which must stay dense and exact.
  for (int id = 0; id < kCount; id += 2) {
    const Record key(id);
    delete table.Remove(&key);
  }
  EXPECT_EQ(table.Size(), kCount / 2);
  std::set<int> odd;
  for (int id = 1; id < kCount; id += 2)
    odd.insert(id);
  EXPECT_EQ(Ids(table), odd);
  for (int id = 0; id < kCount; ++id) {
    const Record key(id);
    EXPECT_EQ(table.KeyLocate(&key) != nullptr, id % 2 == 1) << id;
  }
  table.ApplyDelete();
}

TEST_P(QORHashTabTest, GetAndForEach_VisitEachRecordOnce) {
  RecordTable table(8, Hash(), CompareById);
  Record a(1), b(2), c(3);
  for (Record* record : {&a, &b, &c})
    table.Insert(record);
  EXPECT_EQ(table.Get(1), &a); // insertion order until a removal
  EXPECT_EQ(table.Get(3), &c);
  EXPECT_EQ(table.Get(0), nullptr);
  EXPECT_EQ(table.Get(4), nullptr);
  EXPECT_EQ(table.Get(-1), nullptr);
  std::multiset<int> visited;
  table.ForEach([&visited](Record* record) { visited.insert(record->id); });
  EXPECT_EQ(visited, (std::multiset<int>{1, 2, 3}));
  table.RemoveAll(); // forgets without deleting the stack records
  EXPECT_EQ(table.Size(), 0);
  EXPECT_EQ(table.Get(1), nullptr);
}

TEST_P(QORHashTabTest, ApplyDelete_FreesEveryRecordAndEmpties) {
  RecordTable table(4, Hash(), CompareById);
  table.ApplyDelete(); // empty table: nothing to do
  for (int id = 0; id < 50; ++id)
    table.Insert(new Record(id));
  EXPECT_EQ(Record::Live(), 50);
  table.ApplyDelete();
  EXPECT_EQ(Record::Live(), 0);
  EXPECT_EQ(table.Size(), 0);
  const Record key(3);
  EXPECT_EQ(table.KeyLocate(&key), nullptr);
  EXPECT_EQ(table.Insert(new Record(3)), 1); // still usable
  table.ApplyDelete();
}

TEST_P(QORHashTabTest, Destructor_LeavesRecordsAlive) {
  Record* record = new Record(5);
  {
    RecordTable table(1, Hash(), CompareById);
    table.Insert(record);
  }
  EXPECT_EQ(Record::Live(), 1);
  delete record;
}

INSTANTIATE_TEST_SUITE_P(Hashes, QORHashTabTest, testing::Values(&HashById, &HashColliding),
                         [](const testing::TestParamInfo<RecordTable::HashFunction>& info) {
                           return info.param == &HashById ? std::string("Spread")
                                                          : std::string("Colliding");
                         });

TEST(QORHashTabDeathTest, Construct_NullFunctionAborts) {
  EXPECT_DEATH(RecordTable(4, nullptr, CompareById), "QORHashTab: null hash function");
  EXPECT_DEATH(RecordTable(4, HashById, nullptr), "QORHashTab: null compare function");
}
