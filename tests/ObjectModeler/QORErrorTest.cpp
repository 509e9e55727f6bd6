// The platform's errors and its try and catch.
#include "QORError.h"
#include "QORFatalError.h"
#include "QORLiveObjectCheck.h"
#include "QORMotorError.h"
#include "QORResourceError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Catches like a module operation: traces nothing, rethrows a platform error from file and line.
void RethrowFrom(const char* file, int line, void (*body)()) {
  try {
    body();
  } catch (...) {
    // An exception that is not the platform's is thrown on from inside this call, so the next line
    // runs only with a platform error in hand. The logic_error of
    // NonPlatformErrors_PassThroughUnchanged leaves here.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(file, line);
  }
}
} // namespace

class QORErrorTest : public ::testing::Test {
protected:
  // Runs after the test body's locals are gone, so holders in a body have let go of their errors
  // by then, while bare pointers must have been released by hand.
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

TEST_F(QORErrorTest, Catch_TellsPlatformErrorsFromOthers) {
  struct Case {
    const char* name;
    void (*body)();
    bool platform;
  };
  // The two platform rows differ in what they throw: Throw raises a ThrowSmartPtr holder,
  // raise_ptr a bare pointer. QORCatchPlatformError has to take both.
  const Case cases[] = {
      {"raise", [] { (new QORResourceError(4))->Throw("A", 1); }, true},
      {"raise_ptr", [] { (new QORMotorError)->raise_ptr(); }, true},
      {"standard", [] { throw std::runtime_error("not ours"); }, false},
      {"int", [] { throw 3; }, false},
  };
  for (const Case& c : cases) {
    bool platform = false, other = false;
    try {
      // The inner handler asks for the platform error, and the outer one sees what that call
      // throws on, so exactly one flag ends up true. For "int", the 3 enters the inner handler,
      // leaves it again through the call and sets other.
      try {
        c.body();
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        platform = static_cast<bool>(error);
      }
    } catch (...) {
      other = true;
    }
    EXPECT_EQ(platform, c.platform) << c.name;
    EXPECT_EQ(other, !c.platform) << c.name;
  }
}

TEST_F(QORErrorTest, Rethrow_CarriesTheGivenFileAndLine) {
  try {
    // Rethrowing replaces "inner" and 9 but keeps the message id. RethrowFrom holds the error as a
    // plain QORError, yet the handler for QORResourceError must still match, so Throw has to go by
    // the object's real class.
    RethrowFrom("QORPartInterface", 513, [] { (new QORResourceError(131080))->Throw("inner", 9); });
    FAIL() << "nothing thrown";
  } catch (ThrowSmartPtr<QORResourceError>& holder) {
    EXPECT_EQ(holder->GetFileName(), "QORPartInterface");
    EXPECT_EQ(holder->GetLine(), 513);
    EXPECT_EQ(holder->GetMsgId(), 131080u);
  }
}

TEST_F(QORErrorTest, NonPlatformErrors_PassThroughUnchanged) {
  EXPECT_THROW(RethrowFrom("F", 1, [] { throw std::logic_error("x"); }), std::logic_error);
}

TEST_F(QORErrorTest, Holders_AreCaughtByTheirBaseClasses) {
  try {
    (new QORResourceError)->Throw("F", 2);
  } catch (ThrowSmartPtr<QORMotorError>&) {
    FAIL() << "a sibling class must not catch";
  } catch (ThrowSmartPtr<QORError>& holder) {
    EXPECT_TRUE(holder->IsAKindOf("QORResourceError"));
    EXPECT_TRUE(holder->IsAKindOf("QORError"));
    EXPECT_FALSE(holder->IsAKindOf("QORMotorError"));
  }
  // A bare pointer has no holder to release it, so the handler owns the error and must call
  // Release.
  try {
    (new QORMotorError)->raise_ptr();
  } catch (QORBaseUnknown* error) {
    EXPECT_STREQ(error->IsA(), "QORMotorError");
    error->Release();
  }
}

TEST_F(QORErrorTest, NestedTries_InnerHandlerAbsorbsOuterSeesNothing) {
  int outerCaught = 0;
  try {
    try {
      (new QORError(1))->Throw("F", 3);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError(); // absorbed: released at scope end
    }
  } catch (...) {
    ++outerCaught;
  }
  EXPECT_EQ(outerCaught, 0);
}

TEST_F(QORErrorTest, CloneAndDiagnostics) {
  auto* error = new QORFatalError("0 != _PartInterface");
  EXPECT_EQ(error->GetNLSDiagnostic(), "AssertionFailed:0 != _PartInterface");
  // The static type is only QORError, but the copy keeps the real class and its diagnostic.
  // Original and copy are separate objects, each with its own Release.
  QORError* clone = error->CloneSelf();
  EXPECT_NE(clone, error);
  EXPECT_STREQ(clone->IsA(), "QORFatalError");
  EXPECT_EQ(clone->GetNLSDiagnostic(), error->GetNLSDiagnostic());
  clone->Release();
  error->Release();
  QORError plain(4);
  EXPECT_FALSE(plain.GetNLSDiagnostic().IsNull());
  int count = 0;
  // The table's entry count comes back through the argument, which goes from 0 to 1.
  EXPECT_NE(plain.GetErrorTable(count), nullptr);
  EXPECT_EQ(count, 1);
}

TEST_F(QORErrorTest, CatchOutsideHandler_GivesEmptyHolder) {
  // With no exception in flight there is nothing to throw on, so the answer is an empty holder.
  EXPECT_FALSE(QORCatchPlatformError());
}
