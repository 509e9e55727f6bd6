// Tests of the result table: statuses by element, whatever handle reaches the element.
#include "QORExchangeResultTable.h"

#include "ExchangeServicesTestSupport.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

using exchange_test::MakeObject;

namespace {

class QORExchangeResultTableTest : public testing::Test {
protected:
  void SetUp() override { RemoveResults(); }
  void TearDown() override {
    RemoveResults();
    SetNbElem(0);
    _live.ExpectBalanced();
  }
  QORLiveObjectCheck _live;
};

} // namespace

TEST_F(QORExchangeResultTableTest, GetSpecialStatus_ReadsBackTheLastStatusPut) {
  QORBaseUnknown_var face = MakeObject();
  QORBaseUnknown_var curve = MakeObject();
  QORBaseUnknown_var output = MakeObject();
  // Every status an importer records is read back as it was put, 0 and negatives included.
  for (int status : {1, 2, 3, 4, 5, 6, 0, -1, -2}) {
    ASSERT_EQ(PutResult(face, nullptr, status), S_OK);
    EXPECT_EQ(GetSpecialStatus(face), status);
  }
  PutResult(curve, output, 1);
  PutResult(face, output, 6);
  EXPECT_EQ(GetSpecialStatus(face), 6);
  EXPECT_EQ(GetSpecialStatus(curve), 1);

  // One row per element, in the order elements were first recorded; the last put holds.
  std::vector<QORExchangeResult> rows = QORExchangeResultTable::Get().GetRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].input.Ptr(), face.Ptr());
  EXPECT_EQ(rows[0].status, 6);
  EXPECT_EQ(rows[0].output.Ptr(), output.Ptr());
  EXPECT_EQ(rows[1].input.Ptr(), curve.Ptr());
}

TEST_F(QORExchangeResultTableTest, AbsentOrNullInput_ReadsZero) {
  QORBaseUnknown_var never = MakeObject();
  EXPECT_EQ(GetSpecialStatus(never), QORExchangeStatusNone);
  EXPECT_EQ(GetSpecialStatus(nullptr), QORExchangeStatusNone);
  EXPECT_EQ(PutResult(nullptr, never, 1), E_INVALIDARG);
  EXPECT_EQ(QORExchangeResultTable::Get().Size(), 0);
  // A recorded 0 and an absent row read the same; Find tells them apart.
  PutResult(never, nullptr, 0);
  QORExchangeResult row;
  EXPECT_EQ(QORExchangeResultTable::Get().Find(never, row), S_OK);
  EXPECT_EQ(QORExchangeResultTable::Get().Find(MakeObject(), row), S_FALSE);
}

TEST_F(QORExchangeResultTableTest, AnElementIsFoundThroughItsExtension) {
  // An extension shares its object's identity: a status put through one reads through the other.
  QORBaseUnknown_var element = MakeObject();
  auto* extension = new exchange_test::AnsweringObject();
  element->AttachExtension(QORBaseUnknown::MetaObject(), extension);
  ASSERT_EQ(extension->GetAttachedObject(), element.Ptr());
  PutResult(extension, nullptr, 5);
  EXPECT_EQ(GetSpecialStatus(element), 5);
  PutResult(element, nullptr, 2);
  EXPECT_EQ(GetSpecialStatus(extension), 2);
  EXPECT_EQ(QORExchangeResultTable::Get().Size(), 1);
}

TEST_F(QORExchangeResultTableTest, RowsKeepTheirElementsAliveUntilRemoveResults) {
  long before = QORBaseUnknown::LiveObjectCount();
  PutResult(MakeObject(), MakeObject(), 1);
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), before + 2);
  SetNbElem(12);
  EXPECT_EQ(QORExchangeResultTable::Get().GetNbElem(), 12);
  SetNbElem(-3);
  EXPECT_EQ(QORExchangeResultTable::Get().GetNbElem(), 0);
  RemoveResults();
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), before);
  EXPECT_EQ(QORExchangeResultTable::Get().Size(), 0);
}

TEST_F(QORExchangeResultTableTest, TheObserverSeesEveryStatusAfterTheTableIsCleared) {
  // The import empties the table after each group; the observer still saw every status, keyed by
  // the element behind the handle (the extension's object here).
  struct Seen {
    std::vector<std::pair<const QORBaseUnknown*, int>> statuses;
  } seen;
  auto observe = [](void* context, const QORBaseUnknown* element, int status) {
    static_cast<Seen*>(context)->statuses.emplace_back(element, status);
  };
  QORBaseUnknown_var element = MakeObject();
  auto* extension = new exchange_test::AnsweringObject();
  element->AttachExtension(QORBaseUnknown::MetaObject(), extension);
  QORExchangeResultTable::Get().SetObserver(observe, &seen);
  PutResult(extension, nullptr, 2);
  RemoveResults();
  PutResult(element, nullptr, 6);
  QORExchangeResultTable::Get().SetObserver(nullptr, nullptr);
  PutResult(element, nullptr, 3); // no observer any more
  ASSERT_EQ(seen.statuses.size(), 2u);
  EXPECT_EQ(seen.statuses[0], std::make_pair(static_cast<const QORBaseUnknown*>(element.Ptr()), 2));
  EXPECT_EQ(seen.statuses[1].second, 6);
}
