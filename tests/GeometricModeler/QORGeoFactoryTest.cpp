// The geometric container: roots, tags, the next-object walk, persistence and cleaning, and the
// per-object debug colour, show flag and attributes.
#include "QORGeoFactory.h"
#include "QORCldBody.h"
#include "QORCurveKernel.h"
#include "QORGeoFactoryProtected.h"
#include "QORGeometry.h"
#include "QORHRXStream.h"
#include "QORHRXStreamAttribute.h"
#include "QORLiveObjectCheck.h"
#include "QORMathSetOfPoints.h"
#include "QORTopHiddenSeamCellQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A plain geometry object that may use another.
class QORTestGeometry : public QORGeometry {
  // The class sits at global scope, and its matching implementation macro stands outside the
  // unnamed namespace below for the same reason.
  QOR_DECLARE_CLASS(QORTestGeometry)
public:
  // A plain pointer: setting it takes no reference, so it keeps nothing alive.
  QORIHRXObject* uses = nullptr;
  // Reports the direct use only and appends to the list without clearing it. Following the chain
  // further is up to the caller, which is what the cleaning test relies on.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override {
    if (uses)
      used.push_back(uses);
  }
};

namespace {
// Counts attributes from constructor to destructor across the whole program. The tests compare it
// with exact numbers, so an attribute left alive by one test would upset another.
int gAttributesAlive = 0;
class QORTestAttribute : public QORHRXStreamAttribute {
public:
  explicit QORTestAttribute(const char* name = "TestAttr") : _def{name, "Tests"} {
    ++gAttributesAlive;
  }
  ~QORTestAttribute() override { --gAttributesAlive; }
  const QORHRXAttributeDef& GetAttributeDef() const override { return _def; }

private:
  QORHRXAttributeDef _def;
};
} // namespace

QOR_IMPLEMENT_CLASS(QORTestGeometry, QORClassPlain, QORGeometry, QORNullLateType, "Tests")

class QORGeoFactoryTest : public ::testing::Test {
protected:
  // Runs after the test body, when its local factories and handles have been destroyed, so
  // whatever is still alive by then counts as a leak.
  void TearDown() override { _live.ExpectBalanced(); }
  // The factory takes the new object over; the pointer returned is borrowed and must not be
  // deleted by the test.
  QORTestGeometry* Make(QORGeoFactory& factory) {
    return static_cast<QORTestGeometry*>(factory.AdoptRoot(new QORTestGeometry));
  }
  QORLiveObjectCheck _live;
};

TEST_F(QORGeoFactoryTest, Resolution_DefaultsAndModelSize) {
  // Pairs of the value asked for and the resolution expected. Zero, negative and NaN fall back to
  // 0.001; NaN has its own row because it compares false with everything, so a plain "less than or
  // equal to zero" test would miss it.
  const double cases[][2] = {{0.001, 0.001},
                             {0.01, 0.01},
                             {0.0, 0.001},
                             {-1.0, 0.001},
                             {std::numeric_limits<double>::quiet_NaN(), 0.001}};
  for (const auto& c : cases) {
    QORGeoFactory factory(c[0]);
    EXPECT_DOUBLE_EQ(factory.GetResolution(), c[1]) << c[0];
    // The model size scales with the resolution: 0.001 gives 1e5 and 0.01 gives 1e6.
    EXPECT_DOUBLE_EQ(factory.GetModelSize(), 1e8 * c[1]);
    EXPECT_DOUBLE_EQ(factory.GetTolerance()->GetResolution(), c[1]);
  }
}

TEST_F(QORGeoFactoryTest, Roots_HaveUniqueTagsAndWalkInCreationOrder) {
  QORGeoFactory factory;
  QORTestGeometry* a = Make(factory);
  QORTestGeometry* b = Make(factory);
  QORTestGeometry* c = Make(factory);
  EXPECT_NE(a->GetPersistentTag(), 0u);
  EXPECT_NE(a->GetPersistentTag(), b->GetPersistentTag());
  EXPECT_NE(b->GetPersistentTag(), c->GetPersistentTag());
  EXPECT_EQ(a->GetContainer(), &factory);
  EXPECT_TRUE(a->IsRoot());
  // Null starts the walk, and null comes back after the last root, so a loop can feed each result
  // into the next call.
  EXPECT_EQ(factory.Next(nullptr), a);
  EXPECT_EQ(factory.Next(a), b);
  EXPECT_EQ(factory.Next(c), nullptr);
  EXPECT_EQ(factory.Next(a, 2), nullptr) << "unknown selector";
  EXPECT_EQ(factory.FindObjectFromTag(b->GetPersistentTag()), b);
  EXPECT_EQ(factory.FindObjectFromTag(999999), nullptr);
  // The refusal is a null result, not the object itself, even though the object stays where it
  // was.
  EXPECT_EQ(factory.AdoptRoot(a), nullptr) << "an object already held is not adopted again";
  EXPECT_EQ(factory.AdoptRoot(nullptr), nullptr);
}

TEST_F(QORGeoFactoryTest, Remove_ReleasesUnlessAHandleHoldsIt) {
  QORGeoFactory factory;
  QORTestGeometry* gone = Make(factory);
  QORTestGeometry* kept = Make(factory);
  QORGeometry_var handle(kept);
  // Taken after the handle is made, so the next check sees just the effect of removing the object
  // without a handle.
  long before = QORBaseUnknown::LiveObjectCount();
  EXPECT_TRUE(factory.Remove(gone));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), before - 1);
  // The handle's reference keeps this object alive, which is why it can still be questioned below;
  // the first object must not be touched after its removal.
  EXPECT_TRUE(factory.Remove(kept, 0));
  EXPECT_EQ(kept->GetContainer(), nullptr) << "a removed object leaves its container";
  EXPECT_FALSE(factory.Remove(kept)) << "removing twice does nothing";
  EXPECT_EQ(factory.GetRootCount(), 0);
  QORGeoFactory other;
  QORTestGeometry* foreign = Make(other);
  EXPECT_FALSE(factory.Remove(foreign)) << "another container's object is left alone";
}

TEST_F(QORGeoFactoryTest, Cleaning_RemovesOnlyNonPersistentRoots) {
  QORGeoFactory factory;
  QORTestGeometry* used = Make(factory);
  QORTestGeometry* kept = Make(factory);
  kept->uses = used;
  QORTestGeometry* loose = Make(factory);
  // The tag is saved now because the object is gone once the cleaning has run.
  QORULONG32 looseTag = loose->GetPersistentTag();
  // The mark spreads through CollectUsedObjects: kept reports used, so of the three roots only
  // loose remains unmarked and the cleaning returns 1.
  factory.SetPersistent(kept);
  EXPECT_TRUE(kept->IsPersistent());
  EXPECT_TRUE(used->IsPersistent()) << "what a kept object uses is kept with it";
  EXPECT_EQ(factory.RemoveNonPersistent(), 1);
  EXPECT_EQ(factory.GetRootCount(), 2);
  EXPECT_EQ(factory.FindObjectFromTag(looseTag), nullptr);
  // Now kept uses used and used uses kept. The marking has to stop at objects it has already
  // marked, or it would not end.
  used->uses = kept; // a cycle of uses does not loop
  factory.SetPersistent(used);
  EXPECT_EQ(factory.RemoveNonPersistent(), 0);
}

TEST_F(QORGeoFactoryTest, RequestedTags_AreKeptWhenFree) {
  QORGeoFactory factory;
  QORIHRXObject* first = factory.AdoptRootWithTag(new QORTestGeometry, 40);
  // A taken tag does not make the adoption fail: the object is held under another tag.
  QORIHRXObject* clash = factory.AdoptRootWithTag(new QORTestGeometry, 40);
  QORIHRXObject* next = factory.AdoptRoot(new QORTestGeometry);
  EXPECT_EQ(first->GetPersistentTag(), 40u);
  EXPECT_NE(clash->GetPersistentTag(), 40u);
  EXPECT_GT(next->GetPersistentTag(), 40u) << "new tags never collide with loaded ones";
}

TEST_F(QORGeoFactoryTest, ChainIdentifiers_AreAnsweredAsCasts) {
  QORGeoFactory factory;
  QORTestGeometry* object = Make(factory);
  // The handle starts from the most general type, so the next two have to find out at run time
  // what the object is. A type it does not answer to leaves the handle null.
  QORIHRXObject_var base(static_cast<QORBaseUnknown*>(object));
  QORGeometry_var geometry(base);
  // Both sides are turned into void pointers so that addresses are compared, whatever their static
  // types.
  EXPECT_EQ(static_cast<void*>(geometry.Ptr()), static_cast<void*>(object));
  QOR_var<QORGeoFactory> notAFactory(base);
  EXPECT_TRUE(notAFactory.IsNull());
  EXPECT_STREQ(object->GetLateType(), "QORTestGeometry");
}

TEST_F(QORGeoFactoryTest, DebugColourShowAndAttributes) {
  QORGeoFactory factory;
  QORTestGeometry* object = Make(factory);
  int r, g, b;
  object->GetDebugColor(r, g, b);
  // -1 stands for no colour set. Putting a negative red below returns to that state, and blue then
  // reads -1 although 0 was passed.
  EXPECT_EQ(r, -1);
  object->PutDebugColor(3, 20, 15);
  object->GetDebugColor(r, g, b);
  EXPECT_EQ(g, 15) << "channels are clamped to the 0-15 scale";
  object->PutDebugColor(-1, 0, 0);
  object->GetDebugColor(r, g, b);
  EXPECT_EQ(b, -1);
  object->SetNoShow(true);
  EXPECT_TRUE(object->IsNoShow());

  object->AddAttribute(new QORTestAttribute("A"));
  object->AddAttribute(new QORTestAttribute("B"));
  // The second A removes the first and goes to the end of the list, so the order becomes B, A and
  // index 0 holds B.
  object->AddAttribute(new QORTestAttribute("A"));
  EXPECT_EQ(gAttributesAlive, 2) << "an attribute of the same name is replaced";
  ASSERT_EQ(object->GetAttributes().size(), 2u);
  EXPECT_STREQ(object->GetAttributes()[0]->GetAttributeDef().name, "B");
  EXPECT_TRUE(object->RemoveAttribute("B"));
  EXPECT_FALSE(object->RemoveAttribute("B"));
  EXPECT_EQ(object->GetAttribute("B"), nullptr);
  factory.Remove(object);
  EXPECT_EQ(gAttributesAlive, 0) << "attributes go with their object";
}

TEST_F(QORGeoFactoryTest, AttributeRegistration_IsOnce) {
  // Static, so it outlives the test along with the registration that was given its address.
  static const QORHRXAttributeDef def = {"RegTestAttr", "Tests"};
  QORHRXAttrId id;
  // The return type is spelled out because the lambda creates a derived object and would otherwise
  // return a pointer of that type. It captures nothing, so it can convert to a plain function
  // pointer.
  auto creator = []() -> QORHRXStreamAttribute* { return new QORTestAttribute("RegTestAttr"); };
  short first =
      id.SecureInit("RegTestAttr", "Tests", &QORHRXStreamAttribute::BaseId(), 1, creator, &def);
  EXPECT_GT(first, 0);
  // Repeating the call returns the number of the first registration, even with a null base this
  // time.
  EXPECT_EQ(id.SecureInit("RegTestAttr", "Tests", nullptr, 1, creator, &def), first);
  EXPECT_NE(QORHRXAttrId::FindCreator("RegTestAttr"), nullptr);
  EXPECT_EQ(QORHRXAttrId::FindCreator("NoSuchAttr"), nullptr);
  QORHRXAttrId bad;
  EXPECT_EQ(bad.SecureInit(nullptr, "Tests", nullptr, 1, creator, &def), -1);
}

TEST(QORHRXStreamTest, MemoryStream_CopiesAndReadsBack) {
  QORHRXStream out;
  EXPECT_EQ(out.GetStreamType(), QORHRXStreamMemory);
  out.WriteLong(110675);
  out.WriteDouble(0.5);
  std::vector<unsigned char> buffer(out.GetLength());
  EXPECT_EQ(out.CopyTo(buffer.data(), buffer.size()), buffer.size());
  // The size given is a limit: a shorter buffer receives the first bytes and the return value
  // tells how many were copied.
  EXPECT_EQ(out.CopyTo(buffer.data(), 2), 2u);
  EXPECT_EQ(out.CopyTo(nullptr, 10), 0u);
  // Values must be read in the order they were written. After the long and the double nothing is
  // left, so the last read reports failure.
  QORHRXStream in(buffer.data(), buffer.size());
  long value = 0;
  double real = 0;
  EXPECT_TRUE(in.ReadLong(value));
  EXPECT_TRUE(in.ReadDouble(real));
  EXPECT_EQ(value, 110675);
  EXPECT_EQ(real, 0.5);
  EXPECT_FALSE(in.ReadLong(value));
}

TEST(QORGeoFactoryServicesTest, HiddenSeamQueryAndProtectedInterface) {
  QORGeoFactory factory;
  EXPECT_FALSE(QORTopHiddenSeamCellQuery::IsActive(&factory));
  QORTopHiddenSeamCellQuery::SetActive(&factory);
  // Null is ignored here and does not switch the query off; Forget is what clears the state of one
  // factory.
  QORTopHiddenSeamCellQuery::SetActive(nullptr);
  EXPECT_TRUE(QORTopHiddenSeamCellQuery::IsActive(&factory));
  QORTopHiddenSeamCellQuery::Forget(&factory);
  EXPECT_FALSE(QORTopHiddenSeamCellQuery::IsActive(&factory));

  EXPECT_EQ(QORGeoFactoryProtected::GetFactoryProtectedInterface(nullptr), nullptr);
  QORGeoFactoryProtected* protectedFactory =
      QORGeoFactoryProtected::GetFactoryProtectedInterface(&factory);
  ASSERT_NE(protectedFactory, nullptr);
  // Asking again gives the same object, so callers may keep the pointer or fetch it anew.
  EXPECT_EQ(protectedFactory, QORGeoFactoryProtected::GetFactoryProtectedInterface(&factory));
  EXPECT_EQ(protectedFactory->Prepare(0), 0);
  QORMathSetOfPoints points;
  points.Append(QORMathPoint(1, 2, 3));
  QORCldBody* body = protectedFactory->CreateCldBody(&points);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetContainer(), &factory);
  EXPECT_NE(protectedFactory->CreateCldPolygon(), nullptr);
  QORGeoFactoryProtected::GetFactoryProtectedInterface(&factory); // stays valid
}

TEST(QORGeoFactoryServicesTest, NewCurveOfKind_MakesEachKindOfTheFamily) {
  QORLiveObjectCheck live;
  for (int code :
       {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, 205, 206, 301, 302, 303}) {
    QORIHRXObject* made = QORNewCurveOfKind(code);
    ASSERT_NE(made, nullptr) << code;
    EXPECT_EQ(made->GetKindCode(), code);
    EXPECT_EQ(made->GetContainer(), nullptr);
    // The object belongs to no container, so the test holds its only reference and must drop it;
    // otherwise the balance check at the end would fail.
    made->Release();
  }
  EXPECT_EQ(QORNewCurveOfKind(401), nullptr) << "surfaces are not of this family";
  EXPECT_EQ(QORNewCurveOfKind(0), nullptr);
  live.ExpectBalanced();
}
