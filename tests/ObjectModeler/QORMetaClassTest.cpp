// Class records: retrieval by name, late types, kinds and interface records.
#include "QORMetaClass.h"
#include "QORDictionary.h"
#include "QORExtensionAdapter.h"
#include "QORTestObjects.h"

#include <gtest/gtest.h>

// Checks the class records that fct_RetrieveMetaObject makes and fct_FindMetaObject looks up by
// class name. The first retrieval under a name fixes the record: a second call with another kind
// gets the same one, its kind unchanged, and a null name gives null. Later tests link extension
// records to the classes they extend, then read back the records that the macros make for the test
// classes and interfaces. Each test that makes records by hand uses its own names, so it does not
// depend on what another left behind.
TEST(QORMetaClassTest, Retrieve_ReturnsTheRecordAlreadyKnown) {
  QORMetaClass* first = fct_RetrieveMetaObject("MetaTestA", QORClassDataExtension,
                                               QORBaseUnknown::MetaObject(), "LateA", "Tests", 8);
  QORMetaClass* again =
      fct_RetrieveMetaObject("MetaTestA", QORClassPlain, nullptr, "Other", "Other", 1);
  EXPECT_EQ(first, again);
  EXPECT_EQ(again->GetClassType(), QORClassDataExtension);
  EXPECT_EQ(fct_FindMetaObject("MetaTestA"), first);
  EXPECT_EQ(fct_FindMetaObject("NoSuchClassAnywhere"), nullptr);
  EXPECT_EQ(fct_RetrieveMetaObject(nullptr, 1, nullptr, "", "", 0), nullptr);
}

TEST(QORMetaClassTest, LateTypes_InOrderNullIgnored) {
  QORMetaClass* late1 = fct_RetrieveMetaObject("MetaLate1", 1, nullptr, QORNullLateType, "T", 0);
  QORMetaClass* late2 = fct_RetrieveMetaObject("MetaLate2", 1, nullptr, QORNullLateType, "T", 0);
  QORMetaClass* ext =
      fct_RetrieveMetaObject("MetaMulti", QORClassDataExtension, nullptr, "MetaLate0", "T", 0);
  ext->SetExtensionOf(late1);
  ext->SetExtensionOf(fct_FindMetaObject("MetaMissing"));
  ext->SetExtensionOf(late2);
  ext->SetExtensionOf(late1);
  // One late type comes from the creation and two from the links, in call order. The missing class
  // is a null record and adds nothing, and neither does linking late1 again.
  ASSERT_EQ(ext->GetLateTypes().size(), 3u);
  EXPECT_EQ(ext->GetLateTypes()[0], "MetaLate0");
  EXPECT_EQ(ext->GetLateTypes()[1], "MetaLate1");
  EXPECT_EQ(ext->GetLateTypes()[2], "MetaLate2");
  // The link is kept on the extension's side; the extended class's own late type stays as it was.
  EXPECT_STREQ(late1->GetLateType(), QORNullLateType);
}

TEST(QORMetaClassTest, Classes_AnswerTheirRecords) {
  QORRegisterTestObjects();
  QORMetaClass* meta = QORTestCounterExtension::MetaObject();
  EXPECT_STREQ(meta->GetClassName(), "QORTestCounterExtension");
  EXPECT_EQ(meta->GetClassType(), QORClassDataExtension);
  EXPECT_EQ(meta->GetBaseMetaClass(), QORBaseUnknown::MetaObject());
  EXPECT_STREQ(meta->GetLateType(), "QORTestModelerObject");
  EXPECT_STREQ(meta->GetFrameworkName(), "Tests");
  EXPECT_EQ(meta->GetObjectSize(), sizeof(QORTestCounterExtension));
  EXPECT_EQ(QORTestCounterExtension::ClassId(), meta->GetClassId());
  EXPECT_NE(QORTestCounterExtension::ClassId(), QORTestNameExtension::ClassId());
  EXPECT_TRUE(meta->IsAKindOf("QORBaseUnknown"));
  EXPECT_FALSE(meta->IsAKindOf(nullptr));
  EXPECT_TRUE(QORExtensionAdapter::MetaObject()->IsAKindOf("QORBaseUnknown"));
}

TEST(QORMetaClassTest, Interfaces_AreKindEightWithTheirIdentifier) {
  QORMetaClass* meta = QORITestCounter::MetaObject();
  EXPECT_EQ(meta->GetClassType(), QORClassInterface);
  // An interface's class id is its IID, which is also the key that finds its name below.
  EXPECT_EQ(meta->GetClassId(), IID_QORITestCounter);
  EXPECT_EQ(meta->GetBaseMetaClass(), QORBaseUnknown::MetaObject());
  EXPECT_STREQ(QORFindInterfaceName(IID_QORITestCounter), "QORITestCounter");
  EXPECT_EQ(QORBaseUnknown::ClassId(), IID_QORBaseUnknown);
}
