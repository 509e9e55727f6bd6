// The module trace: one object until deleted, and writers that survive a missing trace.
#include "QORPartTrace.h"
#include "QORObjectAllocator.h"
#include "QORTrace.h"
#include "QORTraceCapture.h"

#include <gtest/gtest.h>

class QORPartTraceTest : public ::testing::Test {
protected:
  void TearDown() override {
    // Withdraws the allocation failure a test may have left pending; deleting the trace then lets
    // the next test start with a new one.
    QORObjectAllocator::FailAfter(-1);
    DeletePartTrace();
  }
};

TEST_F(QORPartTraceTest, GetPartTrace_IsOneObjectUntilDeleted) {
  QORTrace* first = GetPartTrace();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetPartTrace(), first);
  EXPECT_EQ(first->GetName(), "PartTrace");
  EXPECT_EQ(first->GetTitle(), "*** PartTrace ***");
  EXPECT_EQ(first->GetMode(), 0);
  EXPECT_EQ(first->GetOutput(), "STDERR");
  EXPECT_EQ(first->GetBufferSize(), 1024);
  DeletePartTrace();
  DeletePartTrace(); // with no trace: nothing happens
  QORTrace* fresh = GetPartTrace();
  ASSERT_NE(fresh, nullptr);
  // The old pointer dangles since the deletion. It is not compared with fresh, because a new
  // object may get the same address.
  first = nullptr;
  EXPECT_EQ(GetPartTrace(), fresh);
}

TEST_F(QORPartTraceTest, Writers_GoToThePartTrace) {
  QORTraceCapture capture;
  PartTracePut(1, "TracePart : CONSTRUCTOR QORPartTest");
  PartTracePrint(4, "<I> %s %d %u %g", "value", -3, 7u, 0.5);
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].trace, "PartTrace");
  EXPECT_TRUE(capture.Has(1, "TracePart : CONSTRUCTOR QORPartTest"));
  EXPECT_TRUE(capture.Has(4, "<I> value -3 7 0.5"));
}

// Regression: a failed allocation of the trace made every writer dereference null.
TEST_F(QORPartTraceTest, AllocationFailure_WritersAreNoOpsAndNextCallRetries) {
  // An existing trace would be returned without any allocation, and the failure set up below would
  // not be met.
  DeletePartTrace();
  QORTraceCapture capture;
  QORObjectAllocator::FailAfter(0);
  EXPECT_EQ(GetPartTrace(), nullptr);
  // One failed allocation uses up the setting, so it is renewed before each call. The last check
  // relies on this: it succeeds without a reset.
  QORObjectAllocator::FailAfter(0);
  PartTracePut(1, "lost");
  QORObjectAllocator::FailAfter(0);
  PartTracePrint(1, "lost %d", 1);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_NE(GetPartTrace(), nullptr) << "the next call tries again";
}

TEST_F(QORPartTraceTest, LongText_IsCutAtTheBuffer) {
  QORTraceCapture capture;
  std::string longText(3000, 'x');
  PartTracePrint(2, "%s", longText.c_str());
  ASSERT_EQ(capture.Lines().size(), 1u);
  // The buffer of 1024 characters keeps one for the terminating null, so 1023 of the 3000 remain.
  EXPECT_EQ(capture.Lines()[0].text.size(), 1023u);
}
