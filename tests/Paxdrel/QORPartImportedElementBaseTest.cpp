// The importer base: its class record, the TIEs it answers through, the base behaviour of its
// virtual operations, the status keys and the failure hook.
#include "QORPartImportedElementTestSupport.h"

#include "QORExchangeResultTable.h"
#include "QORIExchangeProperty.h"
#include "QORMMMEngine.h"
#include "QORMetaClass.h"
#include "QORPartNames.h"
#include "QORTraceCapture.h"

#include <string>

using namespace paxdrel_import_test;

namespace {

// An importer that overrides nothing but the XGM answer, to see the TIE reach the derived class.
class QORTestXGMImporter : public QORPartImportedElement {
public:
  // Both effects differ from the base: the engine pointer is cleared and S_FALSE is returned,
  // where the base answers E_NOTIMPL. The test can therefore tell which class was reached.
  HRESULT GetXGMElement(const QORBaseUnknown_var&, QORPartInterface*& engine,
                        QORXGMElement_var&) override {
    engine = nullptr;
    return S_FALSE;
  }
};

} // namespace

TEST_F(ImportTest, ClassRecord_NameLateTypeAndFramework) {
  QORMetaClass* meta = QORPartImportedElement::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetClassName(), "QORPartImportedElement");
  EXPECT_STREQ(meta->GetLateType(), "QORNull");
  EXPECT_STREQ(meta->GetFrameworkName(), "Dravonel");
  EXPECT_EQ(meta->GetClassType(), QORClassPlain);
  EXPECT_TRUE(meta->IsAKindOf("QORBaseUnknown"));
}

TEST_F(ImportTest, Handle_HoldsTheOnlyReferenceAndAnswersBothInterfaces) {
  QORPartImportedElement* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetImpl(), importer);
  // The raw pointer adds no reference, so the importer lives exactly as long as handles on it do.
  EXPECT_EQ(importer->GetRefCount(), 1u);
  EXPECT_TRUE(element->IsAKindOf("QORPartImportedElement"));

  QORILinkToImportedXGMElement_var link(element);
  ASSERT_TRUE(link);
  QORPartInterface* engine = nullptr;
  QORXGMElement_var xgm;
  EXPECT_EQ(link->GetXGMElement(QORBaseUnknown_var(), engine, xgm), E_NOTIMPL);
  EXPECT_FALSE(xgm);
  // The TIE is reused for the same importer.
  QORIExchangeElement_var again(static_cast<QORBaseUnknown*>(importer));
  EXPECT_EQ(again.Ptr(), element.Ptr());
}

TEST_F(ImportTest, Tie_ForwardsToTheDerivedClass) {
  QORTestXGMImporter* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  QORILinkToImportedXGMElement_var link(element);
  ASSERT_TRUE(link);
  // The pointer starts out non-null, so finding it null after the call shows that the override ran
  // and that the engine argument is passed by reference through the TIE.
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var xgm;
  EXPECT_EQ(link->GetXGMElement(QORBaseUnknown_var(), engine, xgm), S_FALSE);
  EXPECT_EQ(engine, nullptr);
}

TEST_F(ImportTest, BaseOperations_AnswerTheirDefaults) {
  QORPartImportedElement* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  QORBaseUnknown_var input = LineInput();

  // This second handle is made before the count is read below, so both readings of the count
  // include it and only a reference kept by SetCreationInfo could make them differ.
  QORBaseUnknown_var info = input;
  EXPECT_EQ(element->GetCreationInfo(info), E_NOINTERFACE);
  EXPECT_EQ(info.Ptr(), input.Ptr()) << "creation info is left untouched";
  const QORULONG32 before = input->GetRefCount();
  EXPECT_EQ(element->SetCreationInfo(input), E_NOINTERFACE);
  EXPECT_EQ(input->GetRefCount(), before) << "the handle given is released";

  EXPECT_EQ(importer->CreateInBrastin(input, _document->engine), nullptr);
  EXPECT_EQ(importer->CreateM2Y7(input, _document->engine), nullptr);
  EXPECT_EQ(importer->AlternateCreateM2Y7(input, _document->engine), nullptr);
  EXPECT_EQ(importer->IsFeaturable(), 1);
  EXPECT_EQ(importer->GetListFaceHRX().Size(), 0);
  EXPECT_EQ(importer->GetColorOverRiding(), E_FAIL);
  EXPECT_FALSE(importer->GetInputElementProperty());
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  // The base answers -1 and leaves both lists empty, which keeps it apart from the 0 and 1 that
  // the edge-use importer returns.
  EXPECT_EQ(importer->RetrieveGeometry(_document->engine, input, geometry, kinds), -1);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_EQ(kinds.Size(), 0);
  EXPECT_EQ(importer->IsOpposedToGeometry(), 0);
  EXPECT_EQ(importer->IsOverRiding(), 0);
  QORMathTransformation* transformation = nullptr;
  EXPECT_EQ(importer->GetTransfo(transformation), 0);
  EXPECT_EQ(transformation, nullptr);
}

TEST_F(ImportTest, OpposedToGeometry_SetAndTraced) {
  QORPartImportedElement* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  // The capture must exist before the setter is called, because the trace line is written during
  // that call.
  QORTraceCapture trace;
  importer->SetOpposedToGeometry();
  EXPECT_EQ(importer->IsOpposedToGeometry(), 1);
  EXPECT_TRUE(trace.Has(4, "QORPartImportedElement _IsOpposedToGeometry = 1\n"));
}

TEST_F(ImportTest, RemoveList_NullDoesNothingAndAListIsFreed) {
  QORPartImportedElement::RemoveList(nullptr);
  auto* list = new QORListValQORBaseUnknown_var;
  list->Append(LineInput());
  QORPartImportedElement::RemoveList(list); // the element's reference goes with it (TearDown)
}

// KeyForStatus is static, so no document or fixture is needed. The two unsupported statuses share
// one key, and integers outside the named statuses, such as 0, -5 and 7, fall back to the general
// creation error.
TEST(QORPartImportedElementStatus, ResultForErr_KeyOfEveryStatus) {
  const std::pair<int, const char*> rows[] = {
      {QORPartStatus::kCreated, "QORPartImportedElement.Info.EltCreated"},
      {QORPartStatus::kDegenerate, "QORPartImported.Error.EntityDegener"},
      {QORPartStatus::kNotSupported, "QORPartImportedElement.Error.EntityNotSupported"},
      {QORPartStatus::kNotSupportedOther, "QORPartImportedElement.Error.EntityNotSupported"},
      {QORPartStatus::kOutsideModelSize, "QORPartImportedElement.Error.ModelSize"},
      {QORPartStatus::kInvalid, "QORPartImportedElement.Error.Invalid"},
      {0, "QORPartImportedElement.Error.Create"},
      {-5, "QORPartImportedElement.Error.Create"},
      {7, "QORPartImportedElement.Error.Create"},
  };
  for (const auto& [status, key] : rows)
    EXPECT_EQ(QORPartImportedElement::KeyForStatus(status).Std(), key) << "status " << status;
}

namespace {
// A row gives the status passed in, the message level, the status expected in the report, and
// whether the creation warning must be sent.
struct ErrorHandlingRow {
  int status;
  int level;
  int reported;
  bool warning;
};
} // namespace

// The report and the warning are separate. Status 0 at level 1 is still reported as 0 but sends no
// warning, while at level 2 it also sends one. Status -5 is reported unchanged and without a
// warning even at level 4, so being negative is not what triggers it.
TEST_F(ImportTest, ErrorHandling_ReportsTheStatusAndWarnsForNotCreated) {
  using namespace QORPartStatus;
  // Statuses 0 and -2 (not tried) are both reported as 0; other integers pass as given.
  const ErrorHandlingRow rows[] = {
      {-2, 2, 0, true},
      {0, 2, 0, true},
      {-2, 1, 0, false},
      {0, 4, 0, true},
      {0, 1, 0, false},
      {kDegenerate, 4, kDegenerate, false},
      {kInvalid, 2, kInvalid, false},
      {kCreated, 4, kCreated, false},
      {-5, 4, -5, false},
      {-1, 3, -1, false},
  };
  for (const ErrorHandlingRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "status " << row.status << ", level " << row.level);
    SetLevel(row.level);
    // The sink and the report collect over the whole test, so they are emptied for each row;
    // otherwise the second row would compare two statuses with one.
    _sink->Clear();
    _report->Report().Clear();
    QORPartImportedElement* importer = nullptr;
    QORIExchangeElement_var element = ElementHandle(importer);
    QORBaseUnknown_var input = LineInput();
    // The return value is 1 for each status and level, so it tells the caller nothing about the
    // kind of failure.
    EXPECT_EQ(importer->ErrorHandling(row.status, input, _document->handle, nullptr), 1);
    EXPECT_EQ(_report->Statuses(), std::vector<int>{row.reported});
    EXPECT_EQ(Count("QORPartImportedElement.Warning.CreatM2Y7"), row.warning ? 1 : 0);
    EXPECT_EQ(_sink->Sink().GetMessageCount(), row.warning ? 1 : 0);
  }
}

TEST_F(ImportTest, ErrorHandling_InputWithoutPropertyReportsNothing) {
  QORPartImportedElement* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  // The importer itself serves as an input that offers no property interface. The report and the
  // warning both depend on that interface, so neither appears although status 0 would otherwise
  // give both.
  QORBaseUnknown_var noProperty(static_cast<QORBaseUnknown*>(importer));
  EXPECT_EQ(importer->ErrorHandling(0, noProperty, _document->handle, nullptr), 1);
  EXPECT_TRUE(_report->Statuses().empty());
  EXPECT_TRUE(Keys().empty());
}

TEST_F(ImportTest, Destruction_LeavesTheM2ObjectInItsEngine) {
  QORTestM2Importer* importer = nullptr;
  QORIExchangeElement_var element = ElementHandle(importer);
  // The M2 engine has to be created first, since GetDXM2Engine only returns the current one.
  _document->engine->NewDXM2Engine();
  QORDXM2Engine* engine = _document->engine->GetDXM2Engine();
  ASSERT_NE(engine, nullptr);
  QORDXM2Face* face =
      MakeM2Face(FaceKind::Square, engine, _document->engine->Container(), 42, importer->patches);
  importer->SetM2Object(face);
  // The patches are moved out of the importer so that they stay alive when it is destroyed, while
  // the face made with them is still in the engine.
  std::vector<std::unique_ptr<QORTestPatchImporter>> patches = std::move(importer->patches);
  // Counted before the importer goes, with the face already in the engine, so a face deleted
  // together with its importer would show as a lower number.
  const int objects = engine->GetNumberOfObjects();
  // From here on the raw pointer importer is dangling and must not be used.
  element = nullptr; // the last reference: the importer goes
  EXPECT_EQ(engine->GetNumberOfObjects(), objects);
  EXPECT_EQ(engine->Find(42), face);
  // The engine is deleted while the local patches still exist, since those are destroyed only when
  // the function ends.
  _document->engine->DeleteEngine();
}
