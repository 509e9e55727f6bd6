// Tests of the smaller framework objects: the external mapping, the sub-element errors and the
// conversion type.
#include "QORDXExternalMapping.h"
#include "QORDXSubElementErr.h"
#include "QORExchangeConversionType.h"

#include "ExchangeServicesTestSupport.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

using exchange_test::MakeObject;

TEST(QORDXExternalMappingTest, CellsAreKeptOnlyForTheIdentifiersAskedFor) {
  // Built before the inner block, so the mapping and both handles are gone by the time
  // ExpectBalanced runs after the closing brace.
  QORLiveObjectCheck live;
  {
    QORDXExternalMapping mapping;
    // The active mapping is process-wide and here points to a local. The previous one is kept and
    // put back before the block ends, so that no later code reaches a destroyed mapping.
    QORDXExternalMapping* before = QORDXExternalMapping::SetActiveExternalMapping(&mapping);
    EXPECT_EQ(QORDXExternalMapping::GetActiveExternalMapping(), &mapping);
    mapping.AddMappedId(31);
    EXPECT_EQ(mapping.IsMapped(31), 1);
    EXPECT_EQ(mapping.IsMapped(32), 0);

    QORBaseUnknown_var a = MakeObject(), b = MakeObject();
    QORBaseUnknown* cells[] = {a, nullptr, b};
    EXPECT_EQ(mapping.AddMappedToElemSubEntity(31, 3, cells), S_OK);
    // Starts at the third cell and so passes b a second time. Identifier 31 then holds a, b, b:
    // the null of the first call is skipped, a later call appends, and duplicates stay.
    EXPECT_EQ(mapping.AddMappedToElemSubEntity(31, 1, cells + 2), S_OK);
    EXPECT_EQ(mapping.AddMappedToElemSubEntity(32, 1, cells), S_FALSE);
    // A negative count, or a null array with a positive count, is an error, whereas an identifier
    // nobody asked for gives S_FALSE. None of these calls changes the three cells already kept.
    EXPECT_EQ(mapping.AddMappedToElemSubEntity(31, -1, cells), E_INVALIDARG);
    EXPECT_EQ(mapping.AddMappedToElemSubEntity(31, 2, nullptr), E_INVALIDARG);
    std::vector<QORBaseUnknown_var> kept = mapping.GetMappedCells(31);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].Ptr(), a.Ptr());
    EXPECT_EQ(kept[1].Ptr(), b.Ptr());
    EXPECT_EQ(kept[2].Ptr(), b.Ptr());
    EXPECT_TRUE(mapping.GetMappedCells(32).empty());
    QORDXExternalMapping::SetActiveExternalMapping(before);
  }
  live.ExpectBalanced();
}

TEST(QORDXSubElementErrTest, DeleteStaticObject_DropsTheErrorsOfTheGroup) {
  QORLiveObjectCheck live;
  // The group is static and may survive from an earlier test, so it is dropped first.
  // FindStaticObject then answers null without making one, while GetStaticObject makes it on
  // demand.
  QORDXSubElementErr::DeleteStaticObject();
  EXPECT_EQ(QORDXSubElementErr::FindStaticObject(), nullptr);
  QORDXSubElementErr* errors = QORDXSubElementErr::GetStaticObject();
  EXPECT_EQ(QORDXSubElementErr::GetStaticObject(), errors);
  EXPECT_EQ(
      errors->Add(MakeObject(), "QORPartImportedFace.Error.Create", "QORImportIntoBrastin", 0),
      S_OK);
  // The refused error must not be stored: the size checked next is still 1.
  EXPECT_EQ(errors->Add(nullptr, "", "QORImportIntoBrastin", 0), E_INVALIDARG);
  ASSERT_EQ(errors->Size(), 1);
  EXPECT_EQ(errors->GetErrors()[0].key, "QORPartImportedFace.Error.Create");
  // The group holds the last reference to the object made inside Add's argument list, so the live
  // count balances once the group is deleted.
  QORDXSubElementErr::DeleteStaticObject();
  EXPECT_EQ(QORDXSubElementErr::FindStaticObject(), nullptr);
  live.ExpectBalanced();
}

TEST(QORExchangeConversionTypeTest, WhatConversionIsTheHostsValue) {
  QORExchangeConversionType::DeleteInstance();
  EXPECT_EQ(QORExchangeConversionType::GetInstance(), nullptr);
  QORExchangeConversionType* conversion = QORExchangeConversionType::CreateInstance();
  EXPECT_EQ(conversion->WhatConversion(), 0);
  conversion->SetWhatConversion(2);
  EXPECT_EQ(QORExchangeConversionType::GetInstance()->WhatConversion(), 2);
  QORExchangeConversionType::DeleteInstance();
  EXPECT_EQ(QORExchangeConversionType::GetInstance(), nullptr);
}
