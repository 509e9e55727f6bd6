// The visualisation attribute: its value through memory streams and a VRAX file, its one-time
// registration, and the domain binder of its application.
#include "QORAttrForFarlixVisu.h"
#include "QORAttrForFarlixVisuAppliExt.h"

#include "QORPartDocumentTestSupport.h"

#include "QORDictionary.h"
#include "QORHRXDebug.h"
#include "QORHRXRootContainer.h"
#include "QORHRXStream.h"
#include "QORIHRXDomainBinder.h"
#include "QORLiveObjectCheck.h"
#include "QORMetaClass.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace paxdrel_test;

namespace {
constexpr int kVisibleValue = 110675;

// A file name in a folder made for one test, removed at its end.
class ScratchFile {
public:
  ScratchFile() {
    char pattern[] = "/tmp/qor-attr-XXXXXX";
    if (const char* made = mkdtemp(pattern))
      _folder = made;
    _path = _folder + "/part.VRAX";
  }
  ~ScratchFile() {
    std::remove(_path.c_str());
    rmdir(_folder.c_str());
  }
  const std::string& Path() const { return _path; }

private:
  std::string _folder;
  std::string _path;
};
} // namespace

// Streamed and read back into a default attribute, the value comes back whole, as four bytes.
TEST(QORAttrForFarlixVisuTest, Stream_RoundTripsTheValue) {
  for (int value : {kVisibleValue, 0, -1, INT_MAX, INT_MIN}) {
    const QORAttrForFarlixVisu written(value);
    QORHRXStream out;
    written.Stream(out);
    ASSERT_EQ(out.GetLength(), 4u) << value;
    QORHRXStream in(out.GetBuffer());
    QORAttrForFarlixVisu read;
    EXPECT_EQ(read.GetValue(), 0);
    read.UnStream(in);
    EXPECT_EQ(read.GetValue(), value);
    EXPECT_TRUE(in.IsEndOfData()) << value;
  }
  QORHRXStream visible;
  QORAttrForFarlixVisu(kVisibleValue).Stream(visible);
  EXPECT_EQ(visible.GetBuffer(), (std::vector<unsigned char>{0x00, 0x01, 0xB0, 0x53}))
      << "big-endian 32-bit";
}

TEST(QORAttrForFarlixVisuTest, UnStream_OfATruncatedStreamKeepsTheValue) {
  const unsigned char bytes[] = {0x00, 0x01, 0xB0};
  QORHRXStream truncated(bytes, sizeof bytes);
  QORAttrForFarlixVisu attribute(5);
  attribute.UnStream(truncated);
  EXPECT_EQ(attribute.GetValue(), 5);
}

TEST(QORAttrForFarlixVisuTest, CopyAndAssignment_CarryTheValueAndDefinition) {
  QORAttrForFarlixVisu original(kVisibleValue);
  QORAttrForFarlixVisu copy(original);
  QORAttrForFarlixVisu assigned(3);
  assigned = original;
  EXPECT_EQ(copy.GetValue(), kVisibleValue);
  EXPECT_EQ(assigned.GetValue(), kVisibleValue);
  EXPECT_STREQ(copy.GetAttributeDef().name, "QORAttrForFarlixVisu");
  EXPECT_STREQ(copy.GetAttributeDef().applicationName, "QORAttrForFarlixVisuAppli");
}

// The secure initialisation registers the attribute once: a second call registers nothing more
// and answers the same; the modeler can then re-create it by name.
TEST(QORAttrForFarlixVisuTest, SecureInit_RegistersOnce) {
  const short first = QORAttrForFarlixVisu::QORHRXAttrIdSecureInit();
  const short second = QORAttrForFarlixVisu::QORHRXAttrIdSecureInit();
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(QORAttrForFarlixVisu::GetId().IsRegistered());
  EXPECT_EQ(QORAttrForFarlixVisu::GetId().GetNumber(), first);
  EXPECT_TRUE(QORHRXStreamAttribute::BaseId().IsRegistered()) << "its base came first";

  QORHRXAttributeCreator creator = QORHRXAttrId::FindCreator("QORAttrForFarlixVisu");
  ASSERT_NE(creator, nullptr);
  QORHRXStreamAttribute* made = creator();
  auto* attribute = dynamic_cast<QORAttrForFarlixVisu*>(made);
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetValue(), 0);
  delete made;
}

// A body carrying the attribute is written to a VRAX file by the modeler and read back with it.
TEST(QORAttrForFarlixVisuTest, VRAXFile_KeepsTheAttribute) {
  QORLiveObjectCheck live;
  QORAttrForFarlixVisu::QORHRXAttrIdSecureInit();
  ScratchFile file;
  QORULONG32 tag = 0;
  {
    QORGeoFactory_var container = MakeContainer();
    QORBody* body = BodyOf(container, BoxShape());
    ASSERT_NE(body, nullptr);
    body->AddAttribute(new QORAttrForFarlixVisu(kVisibleValue));
    tag = body->GetPersistentTag();
    ASSERT_EQ(QORHRXDebug::GetHRXImplement()->Save(container, file.Path().c_str()), 0);
  }
  std::ifstream in(file.Path(), std::ios::binary);
  ASSERT_TRUE(in.good());
  QORGeoFactory_var loaded = QORGeoFactory_var::Adopt(HRXLoadRootContainer(in, "QORGeoFactory"));
  ASSERT_TRUE(loaded);
  QORIHRXObject* body = loaded->FindObjectFromTag(tag);
  ASSERT_NE(body, nullptr);
  auto* attribute = dynamic_cast<QORAttrForFarlixVisu*>(body->GetAttribute("QORAttrForFarlixVisu"));
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetValue(), kVisibleValue);
  loaded = nullptr;
  live.ExpectBalanced();
}

// The code extension of the application's late type answers the domain binder with the
// application's name, as the modeler asks it of a new object of that late type.
TEST(QORAttrForFarlixVisuTest, DomainBinder_NamesTheApplication) {
  QORLiveObjectCheck live;
  QORMetaClass* meta = QORAttrForFarlixVisuAppliExt::MetaObject();
  EXPECT_STREQ(meta->GetClassName(), "QORAttrForFarlixVisuAppliExt");
  EXPECT_EQ(meta->GetClassType(), QORClassCodeExtension);
  EXPECT_EQ(meta->GetBaseMetaClass(), QORBaseUnknown::MetaObject());
  EXPECT_STREQ(meta->GetLateType(), "QORAttrForFarlixVisuAppli");
  EXPECT_STREQ(meta->GetFrameworkName(), "Dravonel");

  // The registration table enters this row at load; entering it again changes nothing.
  QORFillDictionary(meta, QORIHRXDomainBinder::MetaObject(),
                    &CreateTIEQORIHRXDomainBinderQORAttrForFarlixVisuAppliExt, nullptr, 1);
  void* out = nullptr;
  ASSERT_EQ(QORCreateLateTypeObject("QORAttrForFarlixVisuAppli", IID_QORIHRXDomainBinder, &out),
            S_OK);
  QORIHRXDomainBinder_var binder =
      QORIHRXDomainBinder_var::Adopt(static_cast<QORIHRXDomainBinder*>(out));
  EXPECT_EQ(binder->GetApplicationName(), "QORAttrForFarlixVisuAppli");
  EXPECT_TRUE(binder->IsAKindOf("QORAttrForFarlixVisuAppliExt"));

  QORBaseUnknown* direct =
      CreateTIEQORIHRXDomainBinderQORAttrForFarlixVisuAppliExt(nullptr, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_NE(direct, binder.Ptr()) << "a new TIE for every query";
  EXPECT_EQ(static_cast<QORIHRXDomainBinder*>(direct)->GetApplicationName(),
            "QORAttrForFarlixVisuAppli");
  direct->Release();
  binder = nullptr;
  live.ExpectBalanced();
}
