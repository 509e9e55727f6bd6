// Tests of the PLYX properties records and their table.
#include "QORHashTabPLYXPropertiesFromY7.h"

#include <gtest/gtest.h>

// Channels are accepted from 0 to 255. The refused calls use 256 and -1, one step outside each
// end, and must leave the earlier colour in place.
TEST(PLYXPropertiesFromY7Test, ANewRecordHasNothingSetAndChannelsAreChecked) {
  PLYXPropertiesFromY7 record(42);
  EXPECT_EQ(record._ElementId, 42u);
  EXPECT_EQ(record._InputId, -1);
  EXPECT_EQ(record._Red, PLYXPropertiesFromY7::kUnsetChannel);
  EXPECT_EQ(record.SetGraphicAttributes(255, 128, 0, 255), S_OK);
  EXPECT_EQ(record._Green, 128);
  EXPECT_EQ(record.SetGraphicAttributes(256, 0, 0, 255), E_INVALIDARG);
  EXPECT_EQ(record.SetGraphicAttributes(0, -1, 0, 255), E_INVALIDARG);
  EXPECT_EQ(record._Red, 255); // unchanged by the refused calls
  // 300 is above the limit, yet it is accepted when all four channels carry it.
  EXPECT_EQ(record.SetGraphicAttributes(300, 300, 300, 300), S_OK);
}

// Covers the life of a record in the table: inserted, found, taken out, changed, put back and
// finally deleted.
TEST(PLYXPropertiesFromY7Test, TableFindsTakesAndDeletesRecordsByElementIdentifier) {
  QORHashTabPLYXPropertiesFromY7 table(16);
  for (unsigned id = 1; id <= 1000; ++id) {
    auto* record = new PLYXPropertiesFromY7(id);
    // Ties the value to the identifier, so a lookup that found the wrong record would show: 500
    // must give 5500.
    record->_InputId = static_cast<int>(id) + 5000;
    ASSERT_EQ(table.Insert(record), 1);
  }
  // Lives on the stack, so it must be refused: ApplyDelete would otherwise delete an object that
  // did not come from new.
  PLYXPropertiesFromY7 twin(500);
  EXPECT_EQ(table.Insert(&twin), 0); // one record per identifier
  EXPECT_EQ(table.Size(), 1000);
  ASSERT_NE(table.Locate(500), nullptr);
  EXPECT_EQ(table.Locate(500)->_InputId, 5500);
  EXPECT_EQ(table.Locate(1001), nullptr);
  // Take a record out, change it, put it back: the document's way of updating a record.
  PLYXPropertiesFromY7* taken = table.Remove(7);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(table.Locate(7), nullptr);
  taken->SetGraphicAttributes(1, 2, 3, 255);
  EXPECT_EQ(table.Insert(taken), 1);
  EXPECT_EQ(table.Locate(7)->_Blue, 3);
  EXPECT_EQ(table.Remove(99999), nullptr);
  // The table deletes the records it still holds, including the one taken out and put back.
  table.ApplyDelete(); // ASan reports a record left behind
  EXPECT_EQ(table.Size(), 0);
}

TEST(PLYXPropertiesFromY7Test, CompareAndKeyHandleNull) {
  PLYXPropertiesFromY7 a(3), b(3), c(4);
  EXPECT_EQ(PLYXPropertiesFromY7::Compare(&a, &b), 0);
  EXPECT_NE(PLYXPropertiesFromY7::Compare(&a, &c), 0);
  EXPECT_NE(PLYXPropertiesFromY7::Compare(&a, nullptr), 0);
  // Records that compare equal need equal keys, or a hash lookup would search in the wrong place.
  EXPECT_EQ(PLYXPropertiesFromY7::ComputeKey(&a), PLYXPropertiesFromY7::ComputeKey(&b));
  EXPECT_EQ(PLYXPropertiesFromY7::ComputeKey(nullptr), 0u);
  QORHashTabPLYXPropertiesFromY7 documentTable;
  EXPECT_EQ(documentTable.Size(), 0);
}
