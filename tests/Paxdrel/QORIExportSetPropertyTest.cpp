// The property-writing interface: its identifier, its record and the order of its operations.
#include "QORIExportSetProperty.h"
#include "QORDictionary.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records each call it receives, in order, as "operation(arguments)".
class QORTestPropertySink : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestPropertySink)
public:
  HRESULT SetName(QORUnicodeString name) { return Log("SetName(" + name.Std() + ")"); }
  HRESULT SetColor(QORULONG32 r, QORULONG32 g, QORULONG32 b, short explicitFlag,
                   short provisional) {
    return Log("SetColor(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
               "," + std::to_string(explicitFlag) + "," + std::to_string(provisional) + ")");
  }
  HRESULT SetVisible(short show) { return Log("SetVisible(" + std::to_string(show) + ")"); }
  // std::to_string prints a double in fixed notation with six decimals, so 0.5 is recorded as
  // 0.500000. An expected text must spell out all six.
  HRESULT SetOpacity(double opacity) { return Log("SetOpacity(" + std::to_string(opacity) + ")"); }
  HRESULT SetLayer(int layer) { return Log("SetLayer(" + std::to_string(layer) + ")"); }
  HRESULT SetLineType(int type) { return Log("SetLineType(" + std::to_string(type) + ")"); }
  HRESULT SetPointType(int type) { return Log("SetPointType(" + std::to_string(type) + ")"); }
  HRESULT SetWidthValue(double width) {
    return Log("SetWidthValue(" + std::to_string(width) + ")");
  }
  // The unsigned char is promoted to int inside std::to_string, so a flag of 1 is recorded as the
  // digit 1 and not as a control character.
  HRESULT SetGeometryFromAnnotationSet(const unsigned char& flag) {
    return Log("SetGeometryFromAnnotationSet(" + std::to_string(flag) + ")");
  }
  // Only the five list sizes are recorded, not their contents, and they run together without
  // separators: sizes 1, 0, 0, 0, 0 give 10000. The text stays unambiguous only while each size is
  // below ten.
  HRESULT SetUDA(QORListValQORUnicodeString& names, QORListValQORUnicodeString& types,
                 QORListValQORUnicodeString& values, QORListValQORUnicodeString& units,
                 QORListValQORUnicodeString& infos) {
    return Log("SetUDA(" + std::to_string(names.Size()) + std::to_string(types.Size()) +
               std::to_string(values.Size()) + std::to_string(units.Size()) +
               std::to_string(infos.Size()) + ")");
  }
  HRESULT SetOverloadedID(int id) { return Log("SetOverloadedID(" + std::to_string(id) + ")"); }
  HRESULT SetType(const QORUnicodeString& type) { return Log("SetType(" + type.Std() + ")"); }

  // Public so that a test can compare the record directly on the object, past the interface.
  std::vector<std::string> calls;

private:
  // Every operation returns through here, so a caller gets S_OK whatever the arguments were.
  HRESULT Log(const std::string& call) {
    calls.push_back(call);
    return S_OK;
  }
};

QOR_IMPLEMENT_CLASS(QORTestPropertySink, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tests")
QOR_TIE_CREATOR(QORIExportSetProperty, QORTestPropertySink, QORClassTiePlain)

class QORTestNoProperties : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestNoProperties)
};
// Unlike the sink above, this class gets no TIE creator and no dictionary row for the property
// interface, which is what the null cast in the last test rests on.
QOR_IMPLEMENT_CLASS(QORTestNoProperties, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tests")

TEST(QORIExportSetPropertyTest, Identifier_AndRecord) {
  const IID expected = {
      0x3E8E415F, 0xF1CB, 0x46C8, {0x98, 0x7E, 0x96, 0xFE, 0xA3, 0x01, 0x43, 0xF3}};
  EXPECT_EQ(IID_QORIExportSetProperty, expected);
  EXPECT_EQ(QORIExportSetProperty::ClassId(), expected);
  QORMetaClass* meta = QORIExportSetProperty::MetaObject();
  EXPECT_STREQ(meta->GetClassName(), "QORIExportSetProperty");
  EXPECT_STREQ(QORIExportSetProperty::ClassName(), "QORIExportSetProperty");
  EXPECT_EQ(meta->GetClassType(), QORClassInterface);
  EXPECT_EQ(meta->GetBaseMetaClass(), QORBaseUnknown::MetaObject());
  EXPECT_EQ(meta->GetClassId(), expected);
  EXPECT_STREQ(meta->GetFrameworkName(), "Dravonel");
  EXPECT_STREQ(QORFindInterfaceName(expected), "QORIExportSetProperty");
}

TEST(QORIExportSetPropertyTest, TwelveOperations_ForwardInOrder) {
  QORLiveObjectCheck live;
  // This row ties the sink class to the interface through its TIE creator. It is entered before
  // the setter is built, because the setter's constructor has to find the interface on a plain
  // sink.
  QORFillDictionary(QORTestPropertySink::MetaObject(), QORIExportSetProperty::MetaObject(),
                    &CreateTIEQORIExportSetPropertyQORTestPropertySink, nullptr, 1);
  auto* sink = new QORTestPropertySink;
  {
    // The setter lives in its own block so that it is gone before the sink is released and the
    // live objects are counted.
    QORIExportSetProperty_var setter(sink);
    ASSERT_FALSE(setter.IsNull());
    QORListValQORUnicodeString names, types, values, units, infos;
    // One name and four empty lists make the first count differ from the others, so names passed
    // in another position would change the recorded 10000.
    names.Append("a");
    unsigned char fromAnnotation = 1;
    EXPECT_EQ(setter->SetName("body"), S_OK);
    // The three colour values differ, as do the two flags, so any swapped pair of arguments would
    // show in the record.
    EXPECT_EQ(setter->SetColor(128, 51, 255, 0, 1), S_OK);
    setter->SetVisible(1);
    setter->SetOpacity(0.5);
    setter->SetLayer(12);
    setter->SetLineType(3);
    setter->SetPointType(4);
    setter->SetWidthValue(0.25);
    setter->SetGeometryFromAnnotationSet(fromAnnotation);
    setter->SetUDA(names, types, values, units, infos);
    setter->SetOverloadedID(77);
    setter->SetType("Solid");
  }
  const std::vector<std::string> expected = {"SetName(body)",
                                             "SetColor(128,51,255,0,1)",
                                             "SetVisible(1)",
                                             "SetOpacity(0.500000)",
                                             "SetLayer(12)",
                                             "SetLineType(3)",
                                             "SetPointType(4)",
                                             "SetWidthValue(0.250000)",
                                             "SetGeometryFromAnnotationSet(1)",
                                             "SetUDA(10000)",
                                             "SetOverloadedID(77)",
                                             "SetType(Solid)"};
  // Comparing whole vectors checks the order, the number and the arguments of the calls at once.
  // It comes before the release, since the sink may not outlive it.
  EXPECT_EQ(sink->calls, expected);
  // Gives up the reference held since new; the balance check that follows would otherwise still
  // count the sink.
  sink->Release();
  live.ExpectBalanced();
}

TEST(QORIExportSetPropertyTest, CastOfAnObjectWithoutProperties_IsNull) {
  auto* object = new QORTestNoProperties;
  QORIExportSetProperty_var setter(object);
  EXPECT_TRUE(setter.IsNull());
  // The null setter is still in scope here but holds nothing, so this release concerns the test's
  // own reference alone.
  object->Release();
}
