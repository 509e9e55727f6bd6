// Properties of exchange-model elements read back through the property interfaces, with the
// status codes importers branch on; identifiers unique per model.
#include "QORExchangeModelTestSupport.h"

#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelVertex.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The models and handles are locals of the test bodies, so they are gone by the time TearDown asks
// _live whether the objects balance. _live itself is built before a body starts, so it sees
// everything the body creates.
class QORExchangeModelPropertyTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

// Ordered comparisons with NaN are false, so a check of the form "below 0 or above 1" would let it
// through. The setters have to refuse it on purpose.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_F(QORExchangeModelPropertyTest, UnsetProperties_AnswerTheirDefaultsAndStatuses) {
  QORExchangeModel model;
  auto face = model.Make<QORExchangeModelFace>();
  // Make gives an element an identifier straight away, so it has to be cleared to reach the answer
  // for an element without one.
  face->ClearId();
  QORIExchangeProperty_var property(face.Ptr());
  ASSERT_FALSE(property.IsNull());

  int id = 77;
  EXPECT_EQ(property->GetId(&id), E_FAIL);
  EXPECT_EQ(id, 77) << "id untouched without an identifier";
  EXPECT_EQ(property->GetId(nullptr), E_INVALIDARG);
  double r = 0.25, g = 0.25, b = 0.25;
  // S_FALSE is a success code: SUCCEEDED() is true here although no colour was written. A caller
  // has to tell it apart from S_OK before using the channels.
  EXPECT_EQ(property->GetColor(r, g, b), S_FALSE);
  EXPECT_EQ(r, 0.25) << "channels untouched without colour";
  // These two return the value itself rather than a status. -1 stands for unset, because 0 is a
  // real setting, as SetShow(0) in the next test shows.
  EXPECT_EQ(property->IsShow(), -1);
  EXPECT_EQ(property->GetLayerValue(), -1);
  EXPECT_EQ(property->GetInfo(), nullptr);
  // The text starts non-empty so that clearing it is visible. A missing name or type text is still
  // S_OK, and the caller sees the absence only from the null string.
  QORUnicodeString text("x");
  EXPECT_EQ(property->GetName(text), S_OK);
  EXPECT_TRUE(text.IsNull());
  EXPECT_EQ(property->GetType(&text), S_OK);
  EXPECT_TRUE(text.IsNull());
  // GetType is overloaded for a text and for a number, so a bare nullptr would be ambiguous; the
  // cast picks the text overload.
  EXPECT_EQ(property->GetType(static_cast<QORUnicodeString*>(nullptr)), E_INVALIDARG);
  short number = 9;
  EXPECT_EQ(property->GetType(&number), S_OK);
  EXPECT_EQ(number, 9) << "nothing written without a type number";

  QORIExchangeExtendedGraphicProperty_var graphic(face.Ptr());
  // Starting from 0.0 makes the write visible: GetTransparency stores the default 1.0 along with
  // S_FALSE, whereas GetColor leaves its arguments alone with the same status.
  double opacity = 0.0;
  EXPECT_EQ(graphic->GetTransparency(opacity), S_FALSE);
  EXPECT_EQ(opacity, 1.0);
  int a = 0, c = 0, d = 0;
  // The failure status does not mean the arguments are untouched: the first one is set to -1 all
  // the same.
  EXPECT_EQ(graphic->GetBehaviorAttributes(a, c, d), E_NOTIMPL);
  EXPECT_EQ(a, -1);
  QORINT64 id64 = 0;
  EXPECT_EQ(graphic->GetId64(&id64), E_NOTIMPL);

  QORIExchangeGroupProperty_var groups(face.Ptr());
  // The made-up address is never dereferenced. It only gives the pointer a non-null start, so that
  // the nullptr afterwards must have come from GetGroupsNames.
  QORListValQORUnicodeString* names = reinterpret_cast<QORListValQORUnicodeString*>(1);
  EXPECT_EQ(groups->GetGroupsNames(names), S_OK);
  EXPECT_EQ(names, nullptr);
}

TEST_F(QORExchangeModelPropertyTest, SetProperties_RoundTripThroughTheInterfaces) {
  QORExchangeModel model;
  auto face = model.Make<QORExchangeModelFace>();
  face->SetName("Face.7");
  face->SetTypeText("144");
  face->SetTypeNumber(144);
  // The quotes and the %s would come back altered if the text were escaped or used as a format
  // string on its way through.
  face->SetInfo("trimmed \"face\" %s");
  // Red and blue sit on the two ends of the accepted range, 1 and 0, so both bounds are inclusive.
  ASSERT_TRUE(face->SetColor(1.0, 0.5, 0.0));
  face->SetShow(0);
  face->SetLayer(12);
  face->SetLineType(3);
  ASSERT_TRUE(face->SetWidth(0.35));
  ASSERT_TRUE(face->SetOpacity(0.4));
  face->AddUserProperty("material", "string", "steel", "", "from file");
  face->AddUserProperty("mass", "double", "2.5", "kg", "");
  face->AddGroupName("Group A");
  face->AddGroupName("Group B");
  face->SetFromAnnotationSet(true);
  face->SetComputeValidationProperties(true);

  QORIExchangeProperty_var property(face.Ptr());
  QORUnicodeString text;
  property->GetName(text);
  EXPECT_EQ(text, "Face.7");
  property->GetType(&text);
  EXPECT_EQ(text, "144");
  short number = 0;
  property->GetType(&number);
  EXPECT_EQ(number, 144);
  // GetInfo hands over memory that the caller releases with std::free. Both copies are held until
  // after the comparison, since freeing the first early could let the allocator reuse its address
  // for the second.
  char* info = property->GetInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info, "trimmed \"face\" %s");
  char* second = property->GetInfo();
  EXPECT_NE(info, second) << "each call hands out its own copy";
  std::free(info);
  std::free(second);
  double r = 0, g = 0, b = 0;
  EXPECT_EQ(property->GetColor(r, g, b), S_OK);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(g, 0.5);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(property->IsShow(), 0);
  EXPECT_EQ(property->GetLayerValue(), 12);
  int type = 0;
  property->GetElemTypeValue(type);
  EXPECT_EQ(type, 3);
  // One getter serves both the line type and the point type. The line type 3 is still stored, but
  // it is hidden from here on.
  face->SetPointType(5);
  property->GetElemTypeValue(type);
  EXPECT_EQ(type, 5) << "the point type wins once set";
  double width = 0;
  EXPECT_EQ(property->GetElemWidthValue(width), S_OK);
  EXPECT_EQ(width, 0.35);
  int id = 0;
  EXPECT_EQ(property->GetId(&id), S_OK);
  EXPECT_EQ(id, face->Id());

  QORIExchangeExtendedGraphicProperty_var graphic(face.Ptr());
  double opacity = 0;
  EXPECT_EQ(graphic->GetTransparency(opacity), S_OK);
  EXPECT_EQ(opacity, 0.4);

  QORIExchangePropertyOnGeometricalElement_var geometric(face.Ptr());
  unsigned char flag = 0;
  EXPECT_EQ(geometric->IsGeometryFromAnnotationSet(flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(geometric->MustComputeVPOnThisGeometry(flag), S_OK);
  EXPECT_EQ(flag, 1);
  QORBaseUnknown_var structure;
  EXPECT_EQ(geometric->GetGeometricStructureElement(structure), E_NOTIMPL);

  QORIExchangeUserProperties_var user(face.Ptr());
  QORListValQORUnicodeString names, types, values, units, infos;
  // The leftover entry would make the size 3 and shift "mass" to position 3 if the call appended
  // instead of replacing.
  names.Append("stale");
  ASSERT_EQ(user->GetUserProperties(names, types, values, units, infos), S_OK);
  ASSERT_EQ(names.Size(), 2) << "the lists are replaced, not appended to";
  // These lists count from 1, so [2] is the second property added and [1] the first. Position n in
  // the five lists describes the same property.
  EXPECT_EQ(names[2], "mass");
  EXPECT_EQ(types[2], "double");
  EXPECT_EQ(values[2], "2.5");
  EXPECT_EQ(units[2], "kg");
  EXPECT_EQ(infos[1], "from file");

  QORIExchangeGroupProperty_var groups(face.Ptr());
  // The list stays the property of the element, so it is not released here, unlike the text from
  // GetInfo.
  QORListValQORUnicodeString* groupNames = nullptr;
  groups->GetGroupsNames(groupNames);
  ASSERT_NE(groupNames, nullptr);
  ASSERT_EQ(groupNames->Size(), 2);
  EXPECT_EQ((*groupNames)[1], "Group A");
  QORListValQORUnicodeString* again = nullptr;
  groups->GetGroupsNames(again);
  EXPECT_EQ(again, groupNames) << "the element's own list, not a copy";
}

TEST_F(QORExchangeModelPropertyTest, ColourStates_GiveTheThreeSuccessCodes) {
  QORExchangeModel model;
  auto vertex = model.Make<QORExchangeModelVertex>();
  QORIExchangeProperty_var property(vertex.Ptr());
  // The status and the writing of the channels are listed apart because they do not go together:
  // NotExplicit writes a colour without answering S_OK, while S_FALSE is a success that writes
  // nothing.
  struct Case {
    QORExchangeModelColorState state;
    HRESULT expected;
    bool written;
  } cases[] = {
      {QORExchangeModelColorState::Explicit, S_OK, true},
      {QORExchangeModelColorState::NotExplicit, QORExchangeColorNotExplicit, true},
      {QORExchangeModelColorState::Provisional, S_FALSE, false},
      {QORExchangeModelColorState::NotSet, S_FALSE, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(vertex->SetColor(0.2, 0.4, 0.6, c.state));
    // -1 lies outside the range SetColor accepts, so a channel still holding it was certainly not
    // written.
    double r = -1, g = -1, b = -1;
    EXPECT_EQ(property->GetColor(r, g, b), c.expected);
    EXPECT_EQ(r, c.written ? 0.2 : -1.0);
    EXPECT_TRUE(SUCCEEDED(c.expected)) << "every colour answer is a success code";
  }
  vertex->ClearColor();
  double r = -1, g = -1, b = -1;
  EXPECT_EQ(property->GetColor(r, g, b), S_FALSE);
}

TEST_F(QORExchangeModelPropertyTest, InvalidValues_AreRefusedAndLeaveTheOldOnes) {
  QORExchangeModel model;
  auto vertex = model.Make<QORExchangeModelVertex>();
  // A valid colour goes in first, so that the refused calls below have something to leave
  // unchanged.
  ASSERT_TRUE(vertex->SetColor(0.1, 0.2, 0.3));
  // The bad channel moves from red to green to blue, so the check has to cover all three, with
  // NaN, too large and negative in turn.
  EXPECT_FALSE(vertex->SetColor(kNaN, 0.2, 0.3));
  EXPECT_FALSE(vertex->SetColor(0.1, 1.5, 0.3));
  EXPECT_FALSE(vertex->SetColor(0.1, 0.2, -0.1));
  EXPECT_FALSE(vertex->SetOpacity(kNaN));
  EXPECT_FALSE(vertex->SetOpacity(2.0));
  EXPECT_FALSE(vertex->SetWidth(-1.0));
  EXPECT_FALSE(vertex->SetWidth(std::numeric_limits<double>::infinity()));
  // Only the middle entry, index 4, is bad. Looking at the first entry or the translation alone
  // would miss it.
  const double matrix[9] = {1, 0, 0, 0, kNaN, 0, 0, 0, 1};
  const double translation[3] = {0, 0, 0};
  EXPECT_FALSE(vertex->SetTransformation(matrix, translation));
  EXPECT_FALSE(vertex->SetTransformation(nullptr, translation));
  EXPECT_FALSE(vertex->HasTransformation());
  double r = 0, g = 0, b = 0;
  QORIExchangeProperty_var(vertex.Ptr())->GetColor(r, g, b);
  EXPECT_EQ(r, 0.1);
  EXPECT_EQ(g, 0.2);
  EXPECT_EQ(b, 0.3);
}

TEST_F(QORExchangeModelPropertyTest, Transformation_HandsOutMatrixAndTranslation) {
  QORExchangeModel model;
  auto vertex = model.Make<QORExchangeModelVertex>();
  // The matrix is not symmetric, so a transposed copy would fail the byte comparison below.
  const double matrix[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double translation[3] = {10, 20, 30};
  ASSERT_TRUE(vertex->SetTransformation(matrix, translation));
  QORIExchangeTransformation_var transformation(vertex.Ptr());
  ASSERT_FALSE(transformation.IsNull());
  double m[9] = {}, t[3] = {};
  ASSERT_EQ(transformation->GetTransformation(m, t), S_OK);
  EXPECT_EQ(0, std::memcmp(m, matrix, sizeof m));
  EXPECT_EQ(0, std::memcmp(t, translation, sizeof t));
  EXPECT_EQ(transformation->GetTransformation(nullptr, t), E_INVALIDARG);

  auto ditto = model.Make<QORExchangeModelDitto>();
  QORIExchangeDitto_var instance(ditto.Ptr());
  // m and t still hold the rotation and the translation of the vertex, so the identity found in m
  // must have been written by this call.
  ASSERT_EQ(instance->GetTransformation(m, t, nullptr), S_OK);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(0, std::memcmp(m, identity, sizeof m)) << "a ditto is placed by the identity first";
  ditto->ClearTransformation();
  EXPECT_EQ(instance->GetTransformation(m, t, nullptr), E_FAIL);
}

TEST_F(QORExchangeModelPropertyTest, Identifiers_AreUniquePerModel) {
  QORExchangeModel model;
  // Taking 3 by hand first puts it in the way of the automatic numbering, which has to pass over
  // it in the loop below.
  ASSERT_TRUE(model.AssignId(model.Make<QORExchangeModelVertex>(), 3));
  std::set<int> ids = {3};
  for (int i = 0; i < 10; ++i) {
    auto vertex = model.Make<QORExchangeModelVertex>();
    ASSERT_TRUE(vertex->HasId());
    // insert() reports false in second when the value is already in the set, which is how a
    // repeated identifier shows.
    EXPECT_TRUE(ids.insert(vertex->Id()).second) << "identifier " << vertex->Id() << " twice";
  }
  auto vertex = model.Make<QORExchangeModelVertex>();
  const int before = vertex->Id();
  EXPECT_FALSE(model.AssignId(vertex, 3)) << "an identifier already in use";
  EXPECT_FALSE(model.AssignId(vertex, 0));
  // The refused call must not use up 500 either, since the same number is given to the vertex two
  // lines further on.
  EXPECT_FALSE(model.AssignId(nullptr, 500));
  EXPECT_EQ(vertex->Id(), before);
  EXPECT_TRUE(model.AssignId(vertex, 500));
  EXPECT_EQ(vertex->Id(), 500);
  EXPECT_NE(model.Make<QORExchangeModelVertex>()->Id(), before) << "a former id stays reserved";

  // The first model has handed out more than ten identifiers by now, so a counter shared between
  // models could not answer 1 here.
  QORExchangeModel other;
  EXPECT_EQ(other.Make<QORExchangeModelVertex>()->Id(), 1) << "each model numbers its own";
}
