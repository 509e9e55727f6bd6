// Exchange interfaces answered through TIEs: casts between interfaces of one implementation, calls
// reaching the implementation's operations, the slot order the exported classes rely on, and
// null handles.
#include "QORExchangeInterfaceTestObjects.h"
#include "QORExchangeInterfaces.h"

#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for the cast and call tests. Registration comes first because the casts find their TIEs
// through it, and the balance check at the end requires each test to have released its objects and
// handles by then.
class QORExchangeInterfaceTieTest : public ::testing::Test {
protected:
  void SetUp() override { QORRegisterExchangeTestObjects(); }
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(QORExchangeInterfaceTieTest, Casts_ReachTheSameImplementationThroughEachInterface) {
  // The object starts with the reference from new, which Release at the end gives back. The inner
  // block makes the handles go first, so that this last Release is the one that ends the object.
  auto* object = new QORTestExchangeFace;
  {
    // Building a typed handle from an object is the cast itself: the handle is null if the object
    // does not answer the interface. GetImpl leads back from the TIE to the object behind it.
    QORIExchangeFace_var face(object);
    ASSERT_FALSE(face.IsNull());
    EXPECT_EQ(face.GetImpl(), object);
    EXPECT_EQ(face->GetMetaObject()->GetClassId(), IID_QORIExchangeFace);

    QORIExchangeProperty_var property(face);
    ASSERT_FALSE(property.IsNull()) << "a cast of a TIE asks its implementation";
    EXPECT_EQ(property.GetImpl(), object);
    // Asks the object directly instead of going through the face TIE. Getting the same pointer
    // shows that one property TIE serves both routes, as its reused kind promises.
    QORIExchangeProperty_var again(object);
    EXPECT_EQ(again.Ptr(), property.Ptr()) << "the property TIE is reused";

    QORIExchangeFace_var back(property);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.GetImpl(), object);

    QORIExchangeVertex_var vertex(face);
    EXPECT_TRUE(vertex.IsNull()) << "an interface the class does not answer";
    QORIExchangeSurface_var surface(property);
    EXPECT_TRUE(surface.IsNull());
  }
  object->Release();
}

TEST_F(QORExchangeInterfaceTieTest, FaceCalls_LandInTheImplementationWithTheirResults) {
  auto* object = new QORTestExchangeFace;
  {
    QORIExchangeFace_var face(object);
    ASSERT_FALSE(face.IsNull());
    // EnumLoops hands over a list made with new, so the unique_ptr deletes it when the block ends,
    // also when an ASSERT returns early.
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(loops->Size(), 0);
    QORIExchangeSurface_var surface = face->GetSurface();
    ASSERT_FALSE(surface.IsNull()) << "a handle returned through the TIE";
    EXPECT_EQ(face->IsParamReversed(), 1);
    // Starts from a value the implementation never gives, so 4.0 can only have come from the call.
    double area = -1.0;
    EXPECT_EQ(face->GetGeometricProperties(area), S_OK);
    EXPECT_DOUBLE_EQ(area, 4.0);
    EXPECT_EQ(object->calls,
              (Calls{"EnumLoops", "GetSurface", "IsParamReversed", "GetGeometricProperties"}));

    // The surface the face handed out answers its typed interface, named by GetSurfaceType.
    IID type = QORNullGuid;
    ASSERT_EQ(surface->GetSurfaceType(&type), S_OK);
    EXPECT_EQ(type, IID_QORIExchangePlane);
    // The cast starts from the surface handle and gets a second interface of the same plane
    // object. GetPlaneData is therefore logged in the same calls list as the surface operations.
    QORIExchangePlane_var plane(surface);
    ASSERT_FALSE(plane.IsNull());
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    EXPECT_EQ(plane->GetPlaneData(origin, normal, nullptr), S_OK);
    EXPECT_DOUBLE_EQ(origin[2], 5.0);
    EXPECT_DOUBLE_EQ(normal[2], 1.0);
    double low[2] = {-1, -1}, high[2] = {-1, -1};
    EXPECT_EQ(surface->GetParamRangeRect(low, high, QORBaseUnknown_var(face)), S_OK);
    EXPECT_DOUBLE_EQ(high[1], 2.0);
    EXPECT_EQ(surface->GetNormal(0, nullptr, normal), E_INVALIDARG)
        << "the implementation's answer to bad input comes back unchanged";
    // The downcast is valid because the face's GetSurface creates a QORTestExchangePlane and
    // nothing else.
    auto* planeImpl = static_cast<QORTestExchangePlane*>(surface.GetImpl());
    // The log holds the calls in the order made, including the refused GetNormal. The suffix on
    // GetParamRangeRect shows that the face handle arrived non-null.
    EXPECT_EQ(planeImpl->calls,
              (Calls{"GetSurfaceType", "GetPlaneData", "GetParamRangeRect(face)", "GetNormal"}));
  }
  object->Release();
}

// Overloads share a name; each call must reach its own implementation.
TEST_F(QORExchangeInterfaceTieTest, PropertyCalls_ReachTheirOverloadsAndPassStatusesThrough) {
  auto* object = new QORTestExchangeFace;
  {
    QORIExchangeProperty_var property(object);
    ASSERT_FALSE(property.IsNull());
    QORUnicodeString name;
    EXPECT_EQ(property->GetName(name), S_OK);
    double red = 0, green = 0, blue = 1;
    // Comparing with S_OK would fail here. The status is a success code of its own, and it has to
    // come through the TIE without being turned into a plain S_OK.
    EXPECT_EQ(property->GetColor(red, green, blue), QORExchangeColorNotExplicit);
    EXPECT_TRUE(SUCCEEDED(QORExchangeColorNotExplicit)) << "a success code: the colour is set";
    EXPECT_DOUBLE_EQ(green, 0.5);
    EXPECT_EQ(property->IsShow(), -1);
    QORUnicodeString typeText;
    // The pointer type picks the overload. The two log entries, "GetType(text)" and
    // "GetType(number)", prove which body ran, and the number 144 confirms the second.
    EXPECT_EQ(property->GetType(&typeText), S_OK);
    short typeNumber = 0;
    EXPECT_EQ(property->GetType(&typeNumber), S_OK);
    EXPECT_EQ(typeNumber, 144);
    char* info = property->GetInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info, "trimmed face");
    // The text was allocated with malloc by the implementation, so free is the matching release.
    std::free(info);
    int id = 0;
    EXPECT_EQ(property->GetId(&id), S_OK);
    EXPECT_EQ(id, 17);
    // Refused, yet logged, which is why GetId stands twice in the list expected below.
    EXPECT_EQ(property->GetId(nullptr), E_INVALIDARG);
    EXPECT_EQ(property->GetLayerValue(), 3);
    int lineType = 0;
    EXPECT_EQ(property->GetElemTypeValue(lineType), S_OK);
    double width = 0;
    EXPECT_EQ(property->GetElemWidthValue(width), S_OK);
    EXPECT_DOUBLE_EQ(width, 0.25);
    EXPECT_EQ(object->calls,
              (Calls{"GetName", "GetColor", "IsShow", "GetType(text)", "GetType(number)", "GetInfo",
                     "GetId", "GetId", "GetLayerValue", "GetElemTypeValue", "GetElemWidthValue"}));
  }
  object->Release();
}

namespace {

/// Runs call and expects it to raise the platform's null-handle error.
template <class Call>
void ExpectNullHandleError(Call&& call) {
  // Stays false when call returns normally, so a missing error is reported at the end; without the
  // flag such a call would pass unnoticed.
  bool caught = false;
  try {
    call();
  } catch (...) {
    // Has to be called inside the handler, while the exception is being handled. The catch takes
    // any type, and the two checks after it decide whether this was a platform error of the
    // null-handle kind.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    ASSERT_TRUE(error) << "a platform error";
    EXPECT_TRUE(error->IsAKindOf("QORNullHandleError"));
    caught = true;
  }
  EXPECT_TRUE(caught);
}

} // namespace

TEST_F(QORExchangeInterfaceTieTest, NullHandle_RaisesThePlatformError) {
  QORIExchangeFace_var none;
  ExpectNullHandleError(
      [&] { std::unique_ptr<QORListValQORIExchangeLoop_var>(none->EnumLoops()); });

  auto* object = new QORTestExchangeFace;
  QORIExchangeVertex_var notAnswered(object);
  // The failed cast left a null handle that holds nothing, so this gives back the only reference.
  // The call made below goes through the null handle, not through the released object.
  object->Release();
  ASSERT_TRUE(notAnswered.IsNull()) << "a cast the object does not answer gives a null handle";
  double point[3] = {0, 0, 0};
  ExpectNullHandleError([&] { notAnswered->GetPoint(point); });
}

// The exported classes and the importers are built apart and meet in the operation tables: an
// interface's own operations must take the slots right after QORBaseUnknown's, in the fixed
// order. The slot is read from the member-function pointer (Itanium C++ ABI: a virtual member
// pointer holds 1 + the byte offset of its table entry).
#if defined(__GNUC__)
namespace {

// Reads the table position out of a member-function pointer. With 8-byte pointers a stored value
// of 25 means byte offset 24, so slot 3. The low bit marks a virtual function; when it is 0 the
// value is a plain address and the result is -1, which matches no expected slot.
template <class F, class C>
std::ptrdiff_t SlotOf(F C::*member) {
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(member) == sizeof(Representation), "Itanium member-function pointer");
  Representation representation;
  // Copying the bytes avoids a cast the language does not allow between a member pointer and an
  // integer. The static_assert above keeps the copy from running past either object.
  std::memcpy(&representation, &member, sizeof representation);
  if ((representation.pointer & 1u) == 0)
    return -1; // not a virtual function
  return static_cast<std::ptrdiff_t>((representation.pointer - 1) / sizeof(void*));
}

/// Slots, one per operation in the fixed order, are the ones right after GetRefCount.
void ExpectSlotsAfterBase(const char* interfaceName, std::initializer_list<std::ptrdiff_t> slots) {
  SCOPED_TRACE(interfaceName);
  // The start is measured, not written as a number, so the check follows the base class. If
  // GetRefCount sat in slot 3, the four operations of the face would have to be in 4, 5, 6 and 7.
  std::ptrdiff_t expected = SlotOf(&QORBaseUnknown::GetRefCount) + 1;
  int operation = 1;
  for (std::ptrdiff_t slot : slots) {
    EXPECT_EQ(slot, expected) << "operation " << operation;
    ++expected;
    ++operation;
  }
}

} // namespace

TEST(QORExchangeInterfaceSlots, FixedOrders_FollowTheBaseOperations) {
  // Guards the starting point: the other checks count from GetRefCount and would mean little if it
  // did not come after QueryInterface.
  ASSERT_GT(SlotOf(&QORBaseUnknown::GetRefCount), SlotOf(&QORBaseUnknown::QueryInterface));

  using F = QORIExchangeFace;
  ExpectSlotsAfterBase("Face", {SlotOf(&F::EnumLoops), SlotOf(&F::GetSurface),
                                SlotOf(&F::IsParamReversed), SlotOf(&F::GetGeometricProperties)});

  using P = QORIExchangeProperty;
  // GetType has two overloads, so each needs a cast to its exact signature before its address can
  // be taken. The text form must be the fourth operation and the number form the fifth.
  ExpectSlotsAfterBase("Property",
                       {SlotOf(&P::GetName), SlotOf(&P::GetColor), SlotOf(&P::IsShow),
                        SlotOf(static_cast<HRESULT (P::*)(QORUnicodeString*)>(&P::GetType)),
                        SlotOf(static_cast<HRESULT (P::*)(short*)>(&P::GetType)),
                        SlotOf(&P::GetInfo), SlotOf(&P::GetId), SlotOf(&P::GetLayerValue),
                        SlotOf(&P::GetElemTypeValue), SlotOf(&P::GetElemWidthValue)});

  using D = QORIExchangeInterface;
  // All 18 operations are listed, overloads included. Inserting or moving one in the interface
  // shifts each slot after it, and the first operation number reported shows where the order
  // broke.
  ExpectSlotsAfterBase(
      "Interface",
      {SlotOf(static_cast<HRESULT (D::*)(QORDocument*)>(&D::InitializeAsInput)),
       SlotOf(static_cast<HRESULT (D::*)(const QORUnicodeString&, const QORUnicodeString&)>(
           &D::InitializeAsInput)),
       SlotOf(static_cast<HRESULT (D::*)(const QORUnicodeString&)>(&D::InitializeAsInput)),
       SlotOf(static_cast<HRESULT (D::*)(QORDocument*)>(&D::InitializeAsOutput)),
       SlotOf(static_cast<HRESULT (D::*)(const QORUnicodeString&)>(&D::InitializeAsOutput)),
       SlotOf(&D::InitializeMapping), SlotOf(&D::Close), SlotOf(&D::Clean),
       SlotOf(&D::GetListOfElements), SlotOf(&D::GetNbOfAllElements), SlotOf(&D::GetInfo),
       SlotOf(&D::GetDocName), SlotOf(&D::GetDoc),
       SlotOf(static_cast<QORIExchangeElement_var (D::*)(const IID&)>(&D::CreateOutputElement)),
       SlotOf(static_cast<QORIExchangeElement_var (D::*)(QORBaseUnknown_var)>(
           &D::CreateOutputElement)),
       SlotOf(&D::GetProductName), SlotOf(&D::SetProductName), SlotOf(&D::InterfaceReserved18)});

  // Importers read the product name by position: the fifth operation.
  using In = QORIExchangeInputDocument;
  // The reserved operations are part of the check because they hold places: without the one in
  // fourth position, GetProductName would move up from fifth to fourth.
  ExpectSlotsAfterBase("InputDocument",
                       {SlotOf(&In::LoadInputFile), SlotOf(&In::GetRepresentation),
                        SlotOf(&In::GetFileName), SlotOf(&In::InputDocumentReserved4),
                        SlotOf(&In::GetProductName), SlotOf(&In::InputDocumentReserved6),
                        SlotOf(&In::Close), SlotOf(&In::InputDocumentReserved8)});

  // The exported torus declares its own methods in another order; the interface's order holds.
  using T = QORIExchangeTorus;
  ExpectSlotsAfterBase("Torus", {SlotOf(&T::GetTorusData), SlotOf(&T::IsAxisDirect),
                                 SlotOf(&T::GetReferenceDirection), SlotOf(&T::GetDegeneracy),
                                 SlotOf(&T::GetIsoCurve)});

  // Only the seventh operation is read: the transparency.
  using M = QORIExchangeMaterialAndTexture;
  // GetRefCount is the last base operation, so adding 7 gives the seventh of the interface. A
  // change among the first six that moves it fails here even though those six are not named.
  EXPECT_EQ(SlotOf(&M::GetTransparency), SlotOf(&QORBaseUnknown::GetRefCount) + 7);

  // The three-value overload (centroid, box) is the third.
  using V = QORIExchangeValidationProperties;
  // The cast selects the overload by its double pointer, and the distance of 3 fixes it as the
  // third operation.
  EXPECT_EQ(SlotOf(static_cast<HRESULT (V::*)(void*, V::NameProperty, double*)>(&V::GetVPFromNode)),
            SlotOf(&QORBaseUnknown::GetRefCount) + 3);
}
#endif
