// Queries through the dictionary: TIEs, extensions of late types, handles and reference counts.
#include "QORComponent.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORLiveObjectCheck.h"
#include "QORTestObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Follows queries from an object through the dictionary to a TIE and the implementation behind it.
// QORTestPlainCounter answers through its own TIE, while QORTestModelerObject answers
// QORITestNative itself and reaches the extension classes registered for its late type. SetUp
// registers the classes before each body, and TearDown checks the balance once the body's locals
// are gone. Bodies therefore release their raw objects by hand, and many keep handles in an inner
// block so that these go first.
class QORTieTest : public ::testing::Test {
protected:
  void SetUp() override { QORRegisterTestObjects(); }
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

TEST_F(QORTieTest, LateTypeQuery_ReachesRegisteredExtensionClass) {
  auto* object = new QORTestModelerObject(7);
  {
    QORITestCounter_var counter(object);
    ASSERT_FALSE(counter.IsNull());
    QORBaseUnknown* impl = counter.GetImpl(1);
    ASSERT_NE(impl, nullptr);
    EXPECT_STREQ(impl->IsA(), "QORTestCounterExtension");
    EXPECT_EQ(impl->GetAttachedObject(), object);
    // The TIE has a record of its own, named after the interface and implementation together, but
    // its class id is the interface's IID.
    EXPECT_STREQ(counter->GetMetaObject()->GetClassName(),
                 "TIE_QORITestCounterQORTestCounterExtension");
    EXPECT_EQ(counter->GetMetaObject()->GetClassId(), IID_QORITestCounter);
  }
  object->Release();
}

TEST_F(QORTieTest, DataExtension_KeepsStateBetweenQueries) {
  auto* object = new QORTestModelerObject;
  {
    QORITestCounter_var first(object);
    EXPECT_EQ(first->Increment(), 1);
    // The second query makes another TIE yet finds the same extension, which holds the count. It
    // runs 1, 2 and then 3 over the three handles, where a new extension would start again at 1.
    QORITestCounter_var second(object);
    EXPECT_NE(first.Ptr(), second.Ptr()) << "plain TIEs are built anew";
    EXPECT_EQ(first.GetImpl(), second.GetImpl()) << "one extension per object";
    EXPECT_EQ(second->Increment(), 2);
  }
  {
    QORITestCounter_var later(object);
    EXPECT_EQ(later->Increment(), 3) << "the extension lives as long as its object";
  }
  object->Release();
}

TEST_F(QORTieTest, ReusedTie_IsLinkedPlainTieIsNot) {
  auto* object = new QORTestModelerObject;
  {
    QORITestName_var first(object);
    QORITestName_var second(object);
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(first.Ptr(), second.Ptr());
    EXPECT_STREQ(second->Name(), "named");
    // Tie_Link answers with a reference added, so the caller releases it.
    QORBaseUnknown* linked = Tie_Link(object, nullptr, IID_QORITestName);
    EXPECT_EQ(linked, first.Ptr());
    linked->Release();
  }
  // The link does not keep the TIE alive: with both handles and the looked-up reference gone, the
  // lookup finds nothing.
  EXPECT_EQ(Tie_Link(object, nullptr, IID_QORITestName), nullptr)
      << "a released reused TIE is forgotten";
  object->Release();
}

TEST_F(QORTieTest, ExtensionCasts_ReachObjectAndSiblings) {
  auto* object = new QORTestModelerObject(42);
  {
    QORITestCounter_var counter(object);
    QORITestNative_var native(counter);
    ASSERT_FALSE(native.IsNull()) << "an extension answers its object's own interfaces";
    EXPECT_EQ(native->Tag(), 42);
    QORITestName_var name(counter);
    ASSERT_FALSE(name.IsNull()) << "a cast of an extension reaches its sibling";
    EXPECT_STREQ(name.GetImpl()->IsA(), "QORTestNameExtension");
    void* base = nullptr;
    // Asking for the base interface gives the object, not the extension, so the base pointer
    // serves as the identity of the whole group. The answer carries a reference, released below.
    ASSERT_EQ(counter.GetImpl()->QueryInterface(IID_QORBaseUnknown, &base), S_OK);
    EXPECT_EQ(base, static_cast<void*>(object)) << "the base view of an extension is its object";
    static_cast<QORBaseUnknown*>(base)->Release();
  }
  object->Release();
}

TEST_F(QORTieTest, HandlesOnExtension_KeepObjectAlive) {
  // There is no inner block here because the handles must outlive the Release. They go at the end
  // of the body, still before TearDown checks the balance.
  auto* object = new QORTestModelerObject;
  QORITestCounter_var counter(object);
  object->Release(); // only the handle keeps the object now
  EXPECT_EQ(counter->Increment(), 1);
  QORITestNative_var native(counter);
  EXPECT_FALSE(native.IsNull());
}

TEST_F(QORTieTest, UnknownInterface_AnswersNoInterface) {
  auto* object = new QORTestModelerObject;
  auto* plain = new QORTestPlainCounter;
  // Starts as a non-null value, so the check below proves that a failed query writes null.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_QORITestNever, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(plain->QueryInterface(IID_QORITestName, &out), E_NOINTERFACE);
  // This interface is unknown too, but the missing out pointer decides the answer.
  EXPECT_EQ(object->QueryInterface(IID_QORITestNever, nullptr), E_INVALIDARG);
  {
    QORITestName_var none(plain);
    EXPECT_TRUE(none.IsNull());
  }
  object->Release();
  plain->Release();
}

TEST_F(QORTieTest, PlainImplementation_AnswersThroughItsOwnTie) {
  auto* plain = new QORTestPlainCounter;
  {
    QORITestCounter_var counter(plain);
    ASSERT_FALSE(counter.IsNull());
    EXPECT_EQ(counter.GetImpl(), plain);
    EXPECT_EQ(counter->Increment(), 1);
    EXPECT_EQ(plain->count, 1);
    // Questions about the class are answered for the implementation, although GetMetaObject on a
    // TIE gives the TIE's own record.
    EXPECT_TRUE(counter->IsAKindOf("QORTestPlainCounter"));
    EXPECT_STREQ(counter->IsA(), "QORTestPlainCounter");
    QORITestCounter_var again(counter);
    EXPECT_EQ(again.Ptr(), counter.Ptr()) << "a TIE answers its own interface itself";
  }
  plain->Release();
}

TEST_F(QORTieTest, LateTypeComponent_IsMadeByTheDictionary) {
  void* out = nullptr;
  ASSERT_EQ(QORCreateLateTypeObject("QORTestModelerObject", IID_QORITestCounter, &out), S_OK);
  // The creation call hands over a reference in out. Adopt takes that one over, so the handle's
  // release is the only one needed.
  QORITestCounter_var counter = QORITestCounter_var::Adopt(static_cast<QORITestCounter*>(out));
  EXPECT_STREQ(counter.GetImpl()->IsA(), "QORTestCounterExtension");
  EXPECT_EQ(counter->Increment(), 1);
  EXPECT_EQ(QORCreateLateTypeObject("NoSuchLateType", IID_QORITestCounter, &out), E_NOINTERFACE);
  EXPECT_EQ(QORCreateLateTypeObject(nullptr, IID_QORITestCounter, &out), E_INVALIDARG);
}

TEST_F(QORTieTest, CreatorWhoseAllocationFails_GivesNullHandle) {
  auto* object = new QORTestModelerObject;
  // The argument is the number of allocations that still succeed, and -1 lifts the limit. The
  // object is made beforehand, so the counting starts with what the query itself allocates.
  QORObjectAllocator::FailAfter(0); // the TIE itself
  {
    QORITestCounter_var counter(object);
    EXPECT_TRUE(counter.IsNull());
  }
  QORObjectAllocator::FailAfter(1); // the TIE is made, the extension is not
  {
    QORITestCounter_var counter(object);
    EXPECT_TRUE(counter.IsNull());
  }
  QORObjectAllocator::FailAfter(-1);
  QORITestCounter_var counter(object);
  EXPECT_FALSE(counter.IsNull()) << "a failure leaves nothing half-attached";
  object->Release();
}

TEST_F(QORTieTest, NullHandle_RaisesPlatformError) {
  QORITestCounter_var none;
  bool caught = false;
  try {
    // The arrow on an empty handle throws, so Increment is never called on a null pointer.
    none->Increment();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->IsAKindOf("QORNullHandleError"));
    caught = true;
  }
  EXPECT_TRUE(caught);
}

// A call context: Run answers the redirect object, and the frame's saved state is restored
// whether the call returns or throws.
TEST_F(QORTieTest, TieContext_RedirectsAndRestoresEvenOnThrow) {
  auto* served = new QORTestPlainCounter;
  auto* redirect = new QORTestPlainCounter;
  QORTieContext context;
  context.redirect = redirect;
  // The context must be in place while the TIE is built. The previous one is put back before the
  // first call, and that call is still redirected: redirect counts 1 and served stays at 0.
  QORTieContext* previous = QORInstallTieContext(&context);
  {
    QORITestCounter_var counter(served);
    QORInstallTieContext(previous);
    EXPECT_EQ(counter->Increment(), 1);
    EXPECT_EQ(redirect->count, 1);
    EXPECT_EQ(served->count, 0);
    EXPECT_EQ(context.current, nullptr);
    // Fail leaves the call by an exception, so the checks below hold only if unwinding restores
    // the frame's state as a normal return does.
    EXPECT_THROW(counter->Fail(), std::runtime_error);
    EXPECT_EQ(context.current, nullptr);
    EXPECT_EQ(context.depth, 0);
  }
  {
    // Building a TIE without a context resets the pair's context: calls go straight through.
    QORITestCounter_var direct(served);
    EXPECT_EQ(direct->Increment(), 1);
    EXPECT_EQ(served->count, 1);
  }
  served->Release();
  redirect->Release();
}

TEST(QORComponentTest, Instantiate_ByName) {
  QORRegisterTestObjects();
  QORLiveObjectCheck live;
  void* out = nullptr;
  EXPECT_EQ(QORInstantiateComponent("NoSuchComponent", IID_QORITestCounter, &out), E_FAIL);
  ASSERT_TRUE(QORRegisterComponent(
      "TestCounter", [] { return static_cast<QORBaseUnknown*>(new QORTestPlainCounter); }));
  ASSERT_EQ(QORInstantiateComponent("TestCounter", IID_QORITestCounter, &out), S_OK);
  // The void pointer holds the interface asked for, so it must be cast to QORITestCounter and not
  // to the implementation class.
  static_cast<QORITestCounter*>(out)->Release();
  // The component exists by name but lacks the interface. The caller gets no pointer to release,
  // so the instance made for this call has to be freed inside it, or the final balance fails.
  EXPECT_EQ(QORInstantiateComponent("TestCounter", IID_QORITestNever, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(QORInstantiateComponent("TestCounter", IID_QORITestCounter, nullptr), E_INVALIDARG);
  // Takes the name out again so that the registration does not outlast this test.
  EXPECT_TRUE(QORUnregisterComponent("TestCounter"));
  live.ExpectBalanced();
}
