// The link interface: its record and identifier, and a call through the TIE of a small
// importer that makes and fills the XGM element of its input.
#include "QORILinkToImportedXGMElement.h"
#include "QORDictionary.h"
#include "QORLiveObjectCheck.h"
#include "QORXGMElementsManager.h"
#include "QORXGMKinds.h"
#include "QORXGMLine.h"

#include <gtest/gtest.h>

#include <cstring>

/// Stand-in for the module's document engine: the interface only passes a pointer to it.
class QORPartInterface {
public:
  int marker = 0;
};

/// An importer whose input is identified by its address's low bits: it asks the store for the
/// line of that identifier, fills it once and links it to the input, as importers do.
class QORTestLineImporter : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestLineImporter)
public:
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) {
    if (input.IsNull())
      return E_FAIL;
    ++_calls;
    _seenEngine = documentEngine;
    documentEngine = &_ownEngine;
    QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
    if (!store)
      return E_FAIL;
    HRESULT rc = store->CreateOneXGMLine(kInputId, element);
    if (FAILED(rc))
      return rc;
    QORBaseUnknown_var linked;
    if (element->GetExchangeElement(linked) == S_OK)
      return S_OK;
    QORXGMLine* line = element.CastTo<QORXGMLine>();
    if (!line)
      return E_FAIL;
    rc = line->SetLine({0, 0, 0}, {0, 0, 0}, {1, 2, 2});
    if (rc == S_OK)
      element->SetExchangeElement(input);
    return rc;
  }

  static constexpr QORULONG32 kInputId = 314;
  int _calls = 0;
  QORPartInterface* _seenEngine = nullptr;
  QORPartInterface _ownEngine;
};

QOR_IMPLEMENT_CLASS(QORTestLineImporter, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ImportInterfacesTests")

QOR_TIE_CREATOR(QORILinkToImportedXGMElement, QORTestLineImporter, QORClassTiePlain)

class QORILinkToImportedXGMElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    QORFillDictionary(QORTestLineImporter::MetaObject(), QORILinkToImportedXGMElement::MetaObject(),
                      &CreateTIEQORILinkToImportedXGMElementQORTestLineImporter, nullptr, 0);
  }
  void TearDown() override {
    QORXGMElementsManager::DeleteInstance();
    _live.ExpectBalanced();
  }
  QORLiveObjectCheck _live;
};

TEST_F(QORILinkToImportedXGMElementTest, Record_IsAnInterfaceWithItsOwnIdentifier) {
  QORMetaClass* meta = QORILinkToImportedXGMElement::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetClassType(), QORClassInterface);
  EXPECT_STREQ(QORILinkToImportedXGMElement::ClassName(), "QORILinkToImportedXGMElement");
  EXPECT_EQ(QORILinkToImportedXGMElement::ClassId(), IID_QORILinkToImportedXGMElement);
  EXPECT_EQ(meta->GetClassId(), IID_QORILinkToImportedXGMElement);
  EXPECT_STREQ(QORFindInterfaceName(IID_QORILinkToImportedXGMElement),
               "QORILinkToImportedXGMElement");
  EXPECT_FALSE(IID_QORILinkToImportedXGMElement == IID_QORBaseUnknown);
}

TEST_F(QORILinkToImportedXGMElementTest, GetXGMElement_ThroughTheTieFillsOnceAndSharesTheElement) {
  QORTestLineImporter* importer = new QORTestLineImporter;
  QORBaseUnknown_var input = QORBaseUnknown_var::Adopt(new QORBaseUnknown);
  {
    QORILinkToImportedXGMElement_var link(importer);
    ASSERT_FALSE(link.IsNull());
    EXPECT_STREQ(link->GetMetaObject()->GetClassName(),
                 "TIE_QORILinkToImportedXGMElementQORTestLineImporter");
    EXPECT_EQ(link.GetImpl(), importer);

    QORPartInterface engine;
    QORPartInterface* engineArgument = &engine;
    QORXGMElement_var element;
    ASSERT_EQ(link->GetXGMElement(input, engineArgument, element), S_OK);
    EXPECT_EQ(importer->_seenEngine, &engine);
    EXPECT_EQ(engineArgument, &importer->_ownEngine) << "the engine is passed by reference";
    ASSERT_FALSE(element.IsNull());
    EXPECT_EQ(element->GetId(), QORTestLineImporter::kInputId);
    QORBaseUnknown_var linked;
    ASSERT_EQ(element->GetExchangeElement(linked), S_OK);
    EXPECT_EQ(linked.Ptr(), input.Ptr());

    // A second importer of the same input finds the element filled and gets the same one.
    QORXGMElement_var again;
    QORTestLineImporter* second = new QORTestLineImporter;
    {
      QORILinkToImportedXGMElement_var secondLink(second);
      ASSERT_EQ(secondLink->GetXGMElement(input, engineArgument, again), S_OK);
    }
    second->Release();
    EXPECT_EQ(again.Ptr(), element.Ptr());

    QORXGMElement_var none;
    EXPECT_EQ(link->GetXGMElement(QORBaseUnknown_var(), engineArgument, none), E_FAIL);
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(importer->_calls, 1);
  }
  EXPECT_EQ(importer->GetRefCount(), 1u) << "the TIE gave its reference back";
  importer->Release();
}
