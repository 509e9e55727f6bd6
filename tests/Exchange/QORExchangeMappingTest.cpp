// Tests of the mapping of exchange types to importers: the order of the constructors, the
// null answers, ownership, and the framework's mapping of the running import.
#include "QORExchangeMapping.h"
#include "QORExchangeInterfaceIds.h"

#include "ExchangeServicesTestSupport.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

using exchange_test::AnsweringObject;
using exchange_test::MakeObject;
using exchange_test::NameOf;

namespace {

// Importer factories, each making an object named after the importer it stands for.
QORBaseUnknown_var MakeEdgeImporter() { return MakeObject({}, "edge importer"); }
QORBaseUnknown_var MakeFaceImporter() { return MakeObject({}, "face importer"); }
QORBaseUnknown_var MakeWireImporter() { return MakeObject({}, "wire importer"); }
QORBaseUnknown_var MakeNothing() { return QORBaseUnknown_var(); }
// A factory of another handle type, as the module's factories return element handles.
QOR_var<AnsweringObject> MakeTypedImporter() {
  return QOR_var<AnsweringObject>::Adopt(new AnsweringObject({}, "typed importer"));
}

class QORExchangeMappingTest : public testing::Test {
protected:
  void SetUp() override {
    _mapping.Add(new QORExchangeInstanceConstructor(IID_QORIExchangeEdge, &MakeEdgeImporter));
    _mapping.Add(new QORExchangeInstanceConstructor(IID_QORIExchangeFace, &MakeFaceImporter));
    // A loop is imported by the wire importer.
    _mapping.Add(new QORExchangeInstanceConstructor(IID_QORIExchangeLoop, &MakeWireImporter));
  }
  void TearDown() override { _live.ExpectBalanced(); }

  QORLiveObjectCheck _live;
  QORExchangeMapping _mapping;
};

} // namespace

TEST_F(QORExchangeMappingTest, ConstructByElement_TheFirstConstructorTheElementAnswersWins) {
  // The element answers the face and the edge interfaces: the edge constructor comes first.
  QORBaseUnknown_var both = MakeObject({IID_QORIExchangeFace, IID_QORIExchangeEdge});
  EXPECT_EQ(NameOf(_mapping.Construct(both)), "edge importer");
  EXPECT_EQ(NameOf(_mapping.Construct(MakeObject({IID_QORIExchangeFace}))), "face importer");
  EXPECT_EQ(NameOf(_mapping.Construct(MakeObject({IID_QORIExchangeLoop}))), "wire importer");
}

TEST_F(QORExchangeMappingTest, Construct_NullWhenNoFactoryAnswers) {
  EXPECT_TRUE(_mapping.Construct(MakeObject({IID_QORIExchangeWire})).IsNull());
  EXPECT_TRUE(_mapping.Construct(MakeObject()).IsNull());
  EXPECT_TRUE(_mapping.Construct(static_cast<QORBaseUnknown*>(nullptr)).IsNull());
  EXPECT_TRUE(_mapping.Construct(IID_QORIExchangeBlendSurface).IsNull());
  EXPECT_EQ(_mapping.Find(IID_QORIExchangeWire), nullptr);
}

TEST_F(QORExchangeMappingTest, Construct_SkipsAFactoryThatGivesNothing) {
  QORExchangeMapping mapping;
  mapping.Add(new QORExchangeInstanceConstructor(IID_QORIExchangeCircle, &MakeNothing));
  mapping.Add(new QORExchangeInstanceConstructor(IID_QORIExchangeCircle, &MakeTypedImporter));
  EXPECT_EQ(NameOf(mapping.Construct(IID_QORIExchangeCircle)), "typed importer");
  EXPECT_EQ(NameOf(mapping.Construct(MakeObject({IID_QORIExchangeCircle}))), "typed importer");
  EXPECT_EQ(mapping.Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(mapping.Size(), 2);
}

TEST_F(QORExchangeMappingTest, EachImporter_IsANewObjectWhoseOnlyReferenceIsTheHandle) {
  QORBaseUnknown_var first = _mapping.Construct(IID_QORIExchangeFace);
  QORBaseUnknown_var second = _mapping.Construct(IID_QORIExchangeFace);
  ASSERT_FALSE(first.IsNull());
  EXPECT_NE(first.Ptr(), second.Ptr());
  EXPECT_EQ(first->GetRefCount(), 1u);
  // The element was asked for its interfaces and given every reference back.
  QORBaseUnknown_var element = MakeObject({IID_QORIExchangeLoop});
  _mapping.Construct(element);
  EXPECT_EQ(element->GetRefCount(), 1u);
  ASSERT_NE(_mapping.Get(3), nullptr);
  EXPECT_EQ(_mapping.Get(3)->GetInterfaceId(), IID_QORIExchangeLoop);
  EXPECT_EQ(_mapping.Get(0), nullptr);
  EXPECT_EQ(_mapping.Get(4), nullptr);
}

TEST(QORExchangeStaticMapping, TheFrameworkOwnsAndDeletesTheMappingOfTheImport) {
  QORLiveObjectCheck live;
  DeleteInstanceMapping();
  EXPECT_EQ(StaticMapping(), nullptr);
  auto* mapping = new QORExchangeMapping();
  mapping->Add(new QORExchangeInstanceConstructor(IID_QORIExchangeEdge, &MakeEdgeImporter));
  SetStaticMapping(mapping);
  EXPECT_EQ(StaticMapping(), mapping);
  SetStaticMapping(mapping); // the same mapping again is kept, not deleted
  EXPECT_EQ(NameOf(StaticMapping()->Construct(MakeObject({IID_QORIExchangeEdge}))),
            "edge importer");
  SetStaticMapping(new QORExchangeMapping()); // the first one is deleted (ASan checks)
  EXPECT_EQ(StaticMapping()->Size(), 0);
  DeleteInstanceMapping();
  EXPECT_EQ(StaticMapping(), nullptr);
  live.ExpectBalanced();
}
