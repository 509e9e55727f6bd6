// The XGM store: one element per identifier for every kind, the typed views, the store's life
// and the link of an element to its exchange element.
#include "QORXGMElementsManager.h"
#include "QORObjectAllocator.h"
#include "QORXGMBlendSurface.h"
#include "QORXGMCircle.h"
#include "QORXGMCone.h"
#include "QORXGMCylinder.h"
#include "QORXGMEllipse.h"
#include "QORXGMIntersectionCurve.h"
#include "QORXGMKinds.h"
#include "QORXGMLine.h"
#include "QORXGMNurbsCurve.h"
#include "QORXGMNurbsSurface.h"
#include "QORXGMOffsetSurface.h"
#include "QORXGMPLineCurve.h"
#include "QORXGMPNurbsCurve.h"
#include "QORXGMPlane.h"
#include "QORXGMRevolutionSurface.h"
#include "QORXGMSPCurve.h"
#include "QORXGMSphere.h"
#include "QORXGMTabulatedCylinder.h"
#include "QORXGMTestSupport.h"
#include "QORXGMTorus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CreateOne = HRESULT (QORXGMElementsManager::*)(QORULONG32, QORXGMElement_var&);

/// One row per kind: the store's operation, the code the element answers, its meta-class and
/// the view it is also cast to (curve, p-curve or surface).
struct KindCase {
  const char* name;
  // A pointer to a member function, called on the fixture's store by QORXGMKindTest::Create.
  CreateOne create;
  int kind;
  // Functions, not their results, so the meta-class is asked for when a test runs and not while
  // the table is being built.
  QORMetaClass* (*meta)();
  // The closest view. P-curve rows name QORXGMPCurve even though such an element also answers as a
  // QORXGMCurve; the cast test relies on this.
  QORMetaClass* (*family)();
};

// Lets GoogleTest print a row by its name; it is found through the namespace of KindCase.
std::ostream& operator<<(std::ostream& out, const KindCase& kind) { return out << kind.name; }

// Built on the first call and then shared by the instantiation and by the loop over the other
// kinds in the cast test.
const std::vector<KindCase>& Kinds() {
  using M = QORXGMElementsManager;
  // The columns of a row must agree. A wrong code fails the GetType check, and a wrong meta-class
  // or family fails the cast test. A new kind needs a row here to be covered by both tests.
  static const std::vector<KindCase> kinds = {
      {"Line", &M::CreateOneXGMLine, QORXGMKindLine, &QORXGMLine::MetaObject,
       &QORXGMCurve::MetaObject},
      {"Circle", &M::CreateOneXGMCircle, QORXGMKindCircle, &QORXGMCircle::MetaObject,
       &QORXGMCurve::MetaObject},
      {"Ellipse", &M::CreateOneXGMEllipse, QORXGMKindEllipse, &QORXGMEllipse::MetaObject,
       &QORXGMCurve::MetaObject},
      {"NurbsCurve", &M::CreateOneXGMNurbsCurve, QORXGMKindNurbsCurve,
       &QORXGMNurbsCurve::MetaObject, &QORXGMCurve::MetaObject},
      {"SPCurve", &M::CreateOneXGMSPCurve, QORXGMKindSPCurve, &QORXGMSPCurve::MetaObject,
       &QORXGMCurve::MetaObject},
      {"PNurbsCurve", &M::CreateOneXGMPNurbsCurve, QORXGMKindPNurbsCurve,
       &QORXGMPNurbsCurve::MetaObject, &QORXGMPCurve::MetaObject},
      {"PLineCurve", &M::CreateOneXGMPLineCurve, QORXGMKindPLineCurve,
       &QORXGMPLineCurve::MetaObject, &QORXGMPCurve::MetaObject},
      {"IntersectionCurve", &M::CreateOneXGMIntersectionCurve, QORXGMKindIntersectionCurve,
       &QORXGMIntersectionCurve::MetaObject, &QORXGMCurve::MetaObject},
      {"Plane", &M::CreateOneXGMPlane, QORXGMKindPlane, &QORXGMPlane::MetaObject,
       &QORXGMSurface::MetaObject},
      {"Cylinder", &M::CreateOneXGMCylinder, QORXGMKindCylinder, &QORXGMCylinder::MetaObject,
       &QORXGMSurface::MetaObject},
      {"Cone", &M::CreateOneXGMCone, QORXGMKindCone, &QORXGMCone::MetaObject,
       &QORXGMSurface::MetaObject},
      {"Sphere", &M::CreateOneXGMSphere, QORXGMKindSphere, &QORXGMSphere::MetaObject,
       &QORXGMSurface::MetaObject},
      {"Torus", &M::CreateOneXGMTorus, QORXGMKindTorus, &QORXGMTorus::MetaObject,
       &QORXGMSurface::MetaObject},
      {"NurbsSurface", &M::CreateOneXGMNurbsSurface, QORXGMKindNurbsSurface,
       &QORXGMNurbsSurface::MetaObject, &QORXGMSurface::MetaObject},
      {"BlendSurface", &M::CreateOneXGMBlendSurface, QORXGMKindBlendSurface,
       &QORXGMBlendSurface::MetaObject, &QORXGMSurface::MetaObject},
      {"OffsetSurface", &M::CreateOneXGMOffsetSurface, QORXGMKindOffsetSurface,
       &QORXGMOffsetSurface::MetaObject, &QORXGMSurface::MetaObject},
      {"RevolutionSurface", &M::CreateOneXGMRevolutionSurface, QORXGMKindRevolutionSurface,
       &QORXGMRevolutionSurface::MetaObject, &QORXGMSurface::MetaObject},
      {"TabulatedCylinder", &M::CreateOneXGMTabulatedCylinder, QORXGMKindTabulatedCylinder,
       &QORXGMTabulatedCylinder::MetaObject, &QORXGMSurface::MetaObject},
  };
  return kinds;
}

} // namespace

class QORXGMKindTest : public QORXGMFixture<::testing::TestWithParam<KindCase>> {
protected:
  /// The row's own CreateOneXGM<Kind> of the store.
  HRESULT Create(QORULONG32 id, QORXGMElement_var& element) {
    // Taken as a plain pointer because the built-in ->* operator needs one on its left.
    QORXGMElementsManager* store = _store;
    const CreateOne create = GetParam().create;
    // The parentheses are required: a call binds more tightly than ->*.
    return (store->*create)(id, element);
  }
};

TEST_P(QORXGMKindTest, CreateOne_GivesTheSameElementForTheSameIdentifier) {
  const KindCase& kind = GetParam();
  QORXGMElement_var first;
  ASSERT_EQ(Create(7, first), S_OK);
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(first->GetType(), kind.kind);
  EXPECT_EQ(first->GetId(), 7u);
  EXPECT_EQ(first->GetGeoFactory(), _container.Ptr()) << "the store's container at creation";

  QORXGMElement_var again;
  // The second request must find the element of the first, not make another; the pointers are
  // compared, not the contents.
  ASSERT_EQ(Create(7, again), S_OK);
  EXPECT_EQ(again.Ptr(), first.Ptr());
  QORXGMElement_var byCode;
  // Asking by kind code reaches the same element as the kind's own operation, so both share one
  // set of identifiers.
  ASSERT_EQ(_store->CreateOneXGM(kind.kind, 7, byCode), S_OK);
  EXPECT_EQ(byCode.Ptr(), first.Ptr());

  QORXGMElement_var other;
  ASSERT_EQ(Create(8, other), S_OK);
  EXPECT_NE(other.Ptr(), first.Ptr());
  // Four requests have been made, three for identifier 7 and one for 8, and they leave two
  // elements.
  EXPECT_EQ(_store->GetNumberOfElements(), 2);
  EXPECT_EQ(_store->Find(7), first.Ptr());
}

TEST_P(QORXGMKindTest, CastTo_AnswersOnlyItsKindAndItsViews) {
  const KindCase& kind = GetParam();
  QORXGMElement_var element;
  ASSERT_EQ(Create(1, element), S_OK);
  // Each view granted has the element's own address, so a cast never leads to a different object.
  EXPECT_EQ(element.CastTo(kind.meta()), element.Ptr());
  EXPECT_EQ(element.CastTo(kind.family()), element.Ptr());
  EXPECT_EQ(element.CastTo(QORXGMElement::MetaObject()), element.Ptr());
  const bool isPCurve = kind.family() == QORXGMPCurve::MetaObject();
  // Every family except the surfaces answers as a curve, p-curves included. That is why the test
  // is against the surface family and not for the curve family.
  EXPECT_EQ(element.CastTo(QORXGMCurve::MetaObject()) != nullptr,
            kind.family() != QORXGMSurface::MetaObject());
  EXPECT_EQ(element.CastTo(QORXGMPCurve::MetaObject()) != nullptr, isPCurve);
  // No kind may pass for another, even within one family: a circle must not answer as an ellipse.
  for (const KindCase& other : Kinds()) {
    if (other.kind == kind.kind)
      continue;
    EXPECT_EQ(element.CastTo(other.meta()), nullptr) << other.name;
  }
  // Neither a null meta-class nor an empty handle is an error; both casts give null.
  EXPECT_EQ(element.CastTo(nullptr), nullptr);
  EXPECT_EQ(QORXGMElement_var().CastTo(kind.meta()), nullptr);

  // A handle of the kind made from the element handle queries the same view.
  QOR_var<QORXGMElement> viaQuery;
  void* out = nullptr;
  // QueryInterface hands out a reference that the caller must release. Adopt takes that reference
  // over without adding one, so it is released exactly once.
  ASSERT_EQ(element->QueryInterface(kind.meta()->GetClassId(), &out), S_OK);
  viaQuery = QOR_var<QORXGMElement>::Adopt(static_cast<QORXGMElement*>(out));
  EXPECT_EQ(viaQuery.Ptr(), element.Ptr());
}

// The row names end up in the test names, so they must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EveryKind, QORXGMKindTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           return std::string(info.param.name);
                         });

class QORXGMElementsManagerTest : public QORXGMFixture<> {};

TEST_F(QORXGMElementsManagerTest, CreateOne_RefusesAnotherKindAndUnknownCodes) {
  QORXGMElement_var line;
  ASSERT_EQ(_store->CreateOneXGMLine(3, line), S_OK);
  // Starts as a copy of the line's handle, so the check for an empty handle proves that the failed
  // call cleared it.
  QORXGMElement_var circle = line;
  EXPECT_EQ(_store->CreateOneXGMCircle(3, circle), E_FAIL);
  EXPECT_TRUE(circle.IsNull()) << "the out handle is emptied on failure";
  EXPECT_EQ(_store->Find(3), line.Ptr()) << "the element of the identifier stays";

  QORXGMElement_var unknown;
  // A code with no kind behind it is a bad argument, E_INVALIDARG, whereas a known kind that
  // clashes with the stored element gives E_FAIL. The count at the end shows that no refusal left
  // an entry.
  EXPECT_EQ(_store->CreateOneXGM(9, 4, unknown), E_INVALIDARG);
  EXPECT_EQ(_store->CreateOneXGM(0, 4, unknown), E_INVALIDARG);
  EXPECT_TRUE(unknown.IsNull());
  EXPECT_EQ(_store->GetNumberOfElements(), 1);
}

TEST_F(QORXGMElementsManagerTest, CreateOne_RefusedAllocationLeavesTheStoreEmpty) {
  QORXGMElement_var element;
  // With 0 the next allocation is refused, and -1 ends the refusals. The result is kept in rc so
  // that the allocator works normally again before the checks run.
  QORObjectAllocator::FailAfter(0);
  HRESULT rc = _store->CreateOneXGMPlane(5, element);
  QORObjectAllocator::FailAfter(-1);
  EXPECT_EQ(rc, E_OUTOFMEMORY);
  EXPECT_TRUE(element.IsNull());
  // The failed request must not leave an empty entry under identifier 5, or the next request would
  // find that instead of making the plane.
  EXPECT_EQ(_store->GetNumberOfElements(), 0);
  EXPECT_EQ(_store->CreateOneXGMPlane(5, element), S_OK) << "a later request makes it";
}

TEST_F(QORXGMElementsManagerTest, DeleteInstance_NextGetInstanceIsAFreshStore) {
  QORXGMElement_var kept;
  ASSERT_EQ(_store->CreateOneXGMLine(11, kept), S_OK);
  ASSERT_EQ(kept.CastTo<QORXGMLine>()->SetLine({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), S_OK);
  QORXGMElement_var dropped;
  ASSERT_EQ(_store->CreateOneXGMSphere(12, dropped), S_OK);
  // From here the store alone holds the sphere, while the line is also held by kept. The live
  // count is taken after this step, so the one object that goes with the store is the sphere.
  dropped = nullptr;
  const long before = QORBaseUnknown::LiveObjectCount();

  QORXGMElementsManager::DeleteInstance();
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), before - 1)
      << "the store released its elements; the one held here lives on";
  QORXGMElementsManager::DeleteInstance(); // no store: nothing happens

  QORXGMElementsManager* fresh = QORXGMElementsManager::GetInstance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(QORXGMElementsManager::GetInstance(), fresh);
  EXPECT_EQ(fresh->GetNumberOfElements(), 0);
  EXPECT_EQ(fresh->GetGeoFactory(), nullptr) << "the container is handed to each new store";

  QORXGMElement_var renewed;
  ASSERT_EQ(fresh->CreateOneXGMLine(11, renewed), S_OK);
  EXPECT_NE(renewed.Ptr(), kept.Ptr());
  EXPECT_EQ(renewed->GetGeoFactory(), nullptr);
  QORMathPoint point, start, end;
  EXPECT_EQ(kept.CastTo<QORXGMLine>()->GetLine(point, start, end), S_OK)
      << "an element held past the store keeps its data";
  EXPECT_EQ(renewed.CastTo<QORXGMLine>()->GetLine(point, start, end), E_FAIL);
}

TEST_F(QORXGMElementsManagerTest, SetGeoFactory_ReachesOnlyElementsMadeAfterIt) {
  QORXGMElement_var before;
  ASSERT_EQ(_store->CreateOneXGMLine(1, before), S_OK);
  // Adopt takes over the reference that new gives, so the container goes with its last handle. Its
  // resolution of 0.01 is coarser than the gap of 0.005 tested below.
  QORGeoFactory_var other = QORGeoFactory_var::Adopt(new QORGeoFactory(0.01));
  _store->SetGeoFactory(other);
  EXPECT_EQ(_store->GetGeoFactory(), other.Ptr());
  QORXGMElement_var after;
  ASSERT_EQ(_store->CreateOneXGMLine(2, after), S_OK);
  // An element keeps the container it was created with; changing the store's does not touch it.
  EXPECT_EQ(before->GetGeoFactory(), _container.Ptr());
  EXPECT_EQ(after->GetGeoFactory(), other.Ptr());

  // The data checks use the element's container: 0.005 apart is one point at 0.01.
  EXPECT_EQ(after.CastTo<QORXGMLine>()->SetLine({0, 0, 0}, {0, 0, 0}, {0.005, 0, 0}), E_INVALIDARG);
  // The same two points pass here, since 0.005 is more than the resolution of the fixture's
  // container.
  EXPECT_EQ(before.CastTo<QORXGMLine>()->SetLine({0, 0, 0}, {0, 0, 0}, {0.005, 0, 0}), S_OK);
  _store->SetGeoFactory(nullptr);
  EXPECT_EQ(_store->GetGeoFactory(), nullptr);
}

TEST_F(QORXGMElementsManagerTest, ExchangeElement_LinkedOnlyBySetExchangeElement) {
  QORXGMElement_var element;
  ASSERT_EQ(_store->CreateOneXGMCircle(21, element), S_OK);
  QORBaseUnknown_var linked = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  // Starts filled, so the check for an empty handle shows that the failed call cleared it.
  QORBaseUnknown_var out = linked;
  EXPECT_EQ(element->GetExchangeElement(out), E_FAIL) << "not filled yet";
  EXPECT_TRUE(out.IsNull());

  // An empty handle can't be used to link, and the attempt leaves the element as unfilled as
  // before.
  EXPECT_EQ(element->SetExchangeElement(QORBaseUnknown_var()), E_INVALIDARG);
  EXPECT_EQ(element->GetExchangeElement(out), E_FAIL);

  QORBaseUnknown* input = new QORBaseUnknown;
  ASSERT_EQ(element->SetExchangeElement(input), S_OK);
  EXPECT_EQ(input->GetRefCount(), 2u) << "the element holds a reference";
  // Gives up the creator's reference. After that the element keeps the object alive, and out and
  // seen share it later, so comparing with input stays valid.
  input->Release();
  ASSERT_EQ(element->GetExchangeElement(out), S_OK);
  EXPECT_EQ(out.Ptr(), input);

  QORXGMElement_var again;
  // The link belongs to the element, not to the handle it was set through, so a second request for
  // identifier 21 sees it.
  ASSERT_EQ(_store->CreateOneXGMCircle(21, again), S_OK);
  QORBaseUnknown_var seen;
  EXPECT_EQ(again->GetExchangeElement(seen), S_OK) << "a later importer sees it filled";
  EXPECT_EQ(seen.Ptr(), input);

  ASSERT_EQ(element->SetExchangeElement(linked), S_OK);
  EXPECT_EQ(element->GetExchangeElement(seen), S_OK);
  EXPECT_EQ(seen.Ptr(), linked.Ptr()) << "a later link replaces the earlier one";
}

TEST_F(QORXGMElementsManagerTest, ElementMadeAlone_HasNoIdentifierNorContainer) {
  // Made by its class without the store, which is what gives an element its identifier and
  // container; here they stay 0 and null. Adopt takes over the creation reference.
  QORXGMElement_var alone =
      QORXGMElement_var::Adopt(static_cast<QORXGMElement*>(QORXGMNurbsSurface::CreateItself()));
  ASSERT_FALSE(alone.IsNull());
  EXPECT_EQ(alone->GetId(), 0u);
  EXPECT_EQ(alone->GetGeoFactory(), nullptr);
  // The kind code comes from the class itself, so it is right even without a store.
  EXPECT_EQ(alone->GetType(), QORXGMKindNurbsSurface);
  EXPECT_EQ(QORXGMCurve::CreateItself(), nullptr) << "the views are abstract";
}
