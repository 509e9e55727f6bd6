// The module's error classes.
#include "QORPartError.h"
#include "QORLiveObjectCheck.h"
#include "QORPartError_UnusedEntity.h"

#include <gtest/gtest.h>

// Exceptions and clones here are reference counted, so each test must give back what it catches or
// creates for the final balance to hold.
class QORPartErrorTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

// Each handler throws the same error again through a base-class pointer, and the next handler
// names a more derived type: the throw must follow the object's real class, not the pointer's. The
// line number becomes that of the latest throw, 11 after 10.
TEST_F(QORPartErrorTest, Thrown_IsCaughtByEveryBaseHandler) {
  int caughtAsError = 0, caughtAsResource = 0, caughtAsPart = 0;
  try {
    (new QORPartError)->Throw("QORPartTest", 10, nullptr);
  } catch (ThrowSmartPtr<QORError>& holder) {
    ++caughtAsError;
    try {
      holder->Throw("QORPartTest", 11);
    } catch (ThrowSmartPtr<QORResourceError>& resource) {
      ++caughtAsResource;
      EXPECT_EQ(resource->GetLine(), 11);
      try {
        resource->Throw("QORPartTest", 12);
      } catch (ThrowSmartPtr<QORPartError>& part) {
        ++caughtAsPart;
        EXPECT_EQ(part->GetFileName(), "QORPartTest");
      }
    }
  }
  EXPECT_EQ(caughtAsError + caughtAsResource + caughtAsPart, 3);
}

// raise_ptr throws a bare pointer with no holder around it, so the handler owns the error and has
// to release it.
TEST_F(QORPartErrorTest, RaisePtr_IsCaughtAsEveryBasePointer) {
  try {
    (new QORPartError)->raise_ptr();
  } catch (QORResourceError* error) {
    EXPECT_STREQ(error->IsA(), "QORPartError");
    error->Release();
  }
  try {
    (new QORPartError)->raise_ptr();
  } catch (QORBaseUnknown* error) {
    error->Release();
  }
}

TEST_F(QORPartErrorTest, Kinds_AndTheUnusedEntityName) {
  QORPartError error;
  EXPECT_TRUE(error.IsAKindOf("QORResourceError"));
  EXPECT_TRUE(error.IsAKindOf(QORError::ClassName()));
  EXPECT_FALSE(error.IsAKindOf(QORPartError_UnusedEntity::ClassName()));
  EXPECT_EQ(error.GetMsgId(), 0u);
  // Starts at -1 so that the test proves the call writes the count. The table's single entry has
  // identifier 0 and no message.
  int count = -1;
  const QORErrorDescriptor* table = error.GetErrorTable(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(table[0].id, 0u);
  EXPECT_EQ(table[0].message, nullptr);
}

TEST_F(QORPartErrorTest, CloneSelf_IsADistinctPartError) {
  QORPartError error;
  QORError* clone = error.CloneSelf();
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, &error);
  EXPECT_STREQ(clone->IsA(), "QORPartError");
  // The clone belongs to the caller and is released here; the original lives on the stack and is
  // not.
  clone->Release();
}

TEST_F(QORPartErrorTest, MetaClasses_OfBothClasses) {
  struct Case {
    QORMetaClass* meta;
    const char* name;
  };
  const Case cases[] = {{QORPartError::MetaObject(), "QORPartError"},
                        {QORPartError_UnusedEntity::MetaObject(), "QORPartError_UnusedEntity"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.meta->GetClassName(), c.name);
    EXPECT_EQ(c.meta->GetClassType(), QORClassPlain);
    // Both classes derive directly from QORResourceError and are siblings, which is why neither is
    // a kind of the other.
    EXPECT_EQ(c.meta->GetBaseMetaClass(), QORResourceError::MetaObject());
    EXPECT_STREQ(c.meta->GetLateType(), "QORNull");
    EXPECT_STREQ(c.meta->GetFrameworkName(), "Dravonel");
  }
  // Repeated calls must give one and the same object, since classes are compared by the address of
  // their meta object.
  EXPECT_EQ(QORPartError::MetaObject(), QORPartError::MetaObject());
}
