// The document engine: the base of every exchange document of the module and the object that
// carries an import.
#include "QORPartInterface.h"

#include "QORBody.h"
#include "QORDXApplicativeDataMapping.h"
#include "QORDXHRXCheckBehavior.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDocument.h"
#include "QORDomain.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORHRXDebug.h"
#include "QORHashTabQORPartImportedProperty.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeExtendedGraphicProperty.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORMathBox.h"
#include "QORPartCurveTools.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTools.h"
#include "QORPartTopoGeomTools.h"
#include "QORPartTrace.h"
#include "QORShell.h"
#include "QORTopBodyTools.h"
#include "QORVolume.h"
#include "QORXGMElementsManager.h"

#include <climits>
#include <cmath>
#include <memory>
#include <new>

namespace {

using QORPartTools::ChannelFromUnit;
using QORPartTools::DetailTextsOn;
using QORPartTools::LeadingInteger;
using QORPartTools::SendDetail;
using QORPartTools::StartsWithDigit;

// The confusion tolerance of an M2 engine is this many times the geometric tolerance, unless a
// setting or the options say otherwise; a merging tolerance is never taken above it.
constexpr double kConfusionFactor = 100.0;
// Geometric tolerance of an engine made without a container: a container's default resolution.
constexpr double kDefaultResolution = 0.001;

// The cleaner rule that the checker configuration adds.
constexpr int kSelfIntersectionRule = QORHRXCheck::RuleSelfIntersectingFace;

// Infinite-line modes: off, set by QORDXExportInfiniteLineMode (1 or the number it gives), and
// the trial mode that also keeps a model box.
constexpr int kInfiniteLineOff = 0;
constexpr int kInfiniteLineExport = 1;
constexpr int kInfiniteLineWithModelBox = 2;

// Option value of the container's removal of non-persistent roots.
constexpr int kRemoveNonPersistent = 1;

// Documents of the module alive in the process. The state every document shares (transient list,
// exchange geometry store, import-geometry options, installed options) is reset only by the last.
int gLiveDocuments = 0;

// Objects that the export side attaches to modeler objects, kept alive until the last document
// is cleaned.
QORListValQORBaseUnknown_var* gTransientList = nullptr;

// The shared pointer is cleared before the list is emptied, so that code run by the release of an
// object finds no list instead of one being destroyed.
void FreeTransientList() {
  QORListValQORBaseUnknown_var* list = gTransientList;
  gTransientList = nullptr;
  if (!list)
    return;
  list->RemoveAll();
  delete list;
}

// The argument's type picks the format. Persistent tags are unsigned and need the %u version, as a
// tag above INT_MAX would print as negative through %d.
QORUnicodeString Text(double value) { return QORUnicodeString().BuildFromNum(value, "%g"); }
QORUnicodeString Text(unsigned int value) { return QORUnicodeString().BuildFromNum(value, "%u"); }
QORUnicodeString Text(int value) { return QORUnicodeString().BuildFromNum(value, "%d"); }

void SendCount(const char* key, int count) {
  if (QORExchangeErr* sink = GetExchangeErr())
    sink->PutMsgPard(nullptr, key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors, count);
}

// Appends the faces of domain to faces, each once: a shell's own faces, or those of the shells
// bounding a lump's volumes.
void CollectFaces(const QORDomain* domain, QORListPtrQORCell& faces) {
  // For a lump the function calls itself on each bounding shell, which then takes the dimension-2
  // branch. Two cubes sharing one face give 12 visits but 11 faces, since Locate drops the second
  // sight of the shared one.
  QORListPtrQORCell cells;
  domain->GetCells(cells);
  if (domain->GetDimension() == 2) {
    for (int i = 1; i <= cells.Size(); ++i)
      if (!faces.Locate(cells[i]))
        faces.Append(cells[i]);
    return;
  }
  // Wires and vertices have no faces and add nothing.
  if (domain->GetDimension() != 3)
    return;
  for (int i = 1; i <= cells.Size(); ++i) {
    auto* volume = static_cast<QORVolume*>(cells[i]);
    for (int j = 1; j <= volume->GetNumberOfDomains(); ++j)
      if (QORShell* shell = volume->GetDomain(j))
        CollectFaces(shell, faces);
  }
}

// One infinite limit out of the six is enough. A very large but finite box counts as bounded.
bool IsUnboundedBox(const QORMathBox& box) {
  double limits[6];
  box.GetLimits(limits[0], limits[1], limits[2], limits[3], limits[4], limits[5]);
  for (double limit : limits)
    if (std::isinf(limit))
      return true;
  return false;
}

} // namespace

QORPartInterface::QORPartInterface() {
  ++gLiveDocuments;
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartInterface");
  // Read at every construction, in this order: the last one present decides.
  if (QORGetEnv("WKZ_TRIAL15"))
    _infiniteLineMode = kInfiniteLineWithModelBox;
  if (QORGetEnv("WKZ_TRIAL16"))
    _infiniteLineMode = kInfiniteLineWithModelBox;
  // A value starting with a digit is taken as the mode number, so 2 also asks for the model box
  // and 0 switches the mode off even when a trial variable set it. A value such as "on" gives mode
  // 1.
  if (const char* mode = QORGetEnv("QORDXExportInfiniteLineMode"))
    _infiniteLineMode = StartsWithDigit(mode) ? LeadingInteger(mode) : kInfiniteLineExport;
  // In the other modes _modelBox stays null, which AddBodyToModelBox takes as a sign to do
  // nothing.
  if (_infiniteLineMode == kInfiniteLineWithModelBox)
    _modelBox = new (std::nothrow) QORMathBox;
}

QORPartInterface::~QORPartInterface() {
  // Decided while this document is still counted, hence 1 and not 0; the shared state below is
  // dropped on the strength of this value, not of the lowered counter.
  const bool lastDocument = gLiveDocuments <= 1;
  --gLiveDocuments;
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartInterface");
  delete _checker;
  _checker = nullptr;
  // Clean frees the element list; a document destroyed without it frees it here.
  delete _elements;
  _elements = nullptr;
  // The edge tracker goes before the engine here, as in Clean, DeleteEngine and NewDXM2Engine, so
  // that no tracker outlives the engine it worked with.
  QORDXImportEdgeTracker::DeleteInstance();
  delete _engine;
  _engine = nullptr;
  _document = nullptr;
  if (lastDocument) {
    QORPartCurveTools::DeleteInstance();
    QORPartTopoGeomTools::DeleteInstance();
  }
  delete _modelBox;
  _modelBox = nullptr;
  if (lastDocument) {
    FreeTransientList();
    QORDXImportGeomOptions::DeleteInstance();
    QORXGMElementsManager::DeleteInstance();
  }
  if (_options) {
    _options->Release();
    _options = nullptr;
  }
  if (lastDocument)
    QORDXSetOptions(nullptr);
  if (_propertyStore) {
    // The table owns the records that StoreProperty and ReportProperties released into it, so
    // ApplyDelete has to free them before the table itself goes.
    _propertyStore->ApplyDelete();
    delete _propertyStore;
    _propertyStore = nullptr;
  }
}

// The calling document counts itself, so the answer is true when no other one is alive. It is to
// be asked before that document's destructor has lowered the counter.
bool QORPartInterface::IsLastLiveDocument() { return gLiveDocuments <= 1; }

// --- Document operations -------------------------------------------------------------------------

HRESULT QORPartInterface::Initialize() { return E_NOINTERFACE; }

HRESULT QORPartInterface::SaveAs(QORUnicodeString*) { return E_NOINTERFACE; }

HRESULT QORPartInterface::Import(QORIExchangeInputDocument*) { return E_NOINTERFACE; }

HRESULT QORPartInterface::SetOption(char*, char*) { return E_NOINTERFACE; }

// Each InitializeAs overload refuses here; a document class has to supply the ones it supports.
HRESULT QORPartInterface::InitializeAsInput(QORDocument*) { return E_FAIL; }

HRESULT QORPartInterface::InitializeAsInput(const QORUnicodeString&, const QORUnicodeString&) {
  return E_FAIL;
}

HRESULT QORPartInterface::InitializeAsInput(const QORUnicodeString&) { return E_FAIL; }

HRESULT QORPartInterface::InitializeAsOutput(QORDocument*) { return E_FAIL; }

HRESULT QORPartInterface::InitializeAsOutput(const QORUnicodeString&) { return E_FAIL; }

HRESULT QORPartInterface::InitializeMapping(QORExchangeMapping* mapping) {
  if (!mapping)
    return E_INVALIDARG;
  HRESULT filled = S_OK;
  try {
    filled = QORPartImportFactoryTable::Fill(mapping);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw("QORPartInterface", 513);
  }
  // Only a constructor that could not be allocated makes the fill fail.
  return filled;
}

QORListValQORBaseUnknown_var* QORPartInterface::GetListOfElements() { return nullptr; }

HRESULT QORPartInterface::Close() { return E_FAIL; }

// Drops the engine and the element list but leaves the checker, the property store and the options
// to the destructor. The pointers are nulled, so a second call, or the destructor afterwards,
// finds nothing to free twice.
HRESULT QORPartInterface::Clean() {
  QORDXImportEdgeTracker::DeleteInstance();
  delete _engine;
  _engine = nullptr;
  if (_elements) {
    _elements->RemoveAll();
    delete _elements;
    _elements = nullptr;
  }
  // Another live document may still be importing with the shared state.
  if (gLiveDocuments <= 1) {
    QORXGMElementsManager::DeleteInstance();
    FreeTransientList();
  }
  return S_OK;
}

char* QORPartInterface::GetInfo() { return nullptr; }

QORUnicodeString QORPartInterface::GetDocName() { return _name; }

QORDocument* QORPartInterface::GetDoc() { return _document; }

HRESULT QORPartInterface::GetNbOfAllElements(int&) { return E_FAIL; }

// The empty handle is a usable answer: the wire importer then turns to the static mapping to find
// an importer for the curve.
QORIExchangeElement_var QORPartInterface::CreateOutputElement(const _GUID&) {
  return QORIExchangeElement_var();
}

QORIExchangeElement_var QORPartInterface::CreateOutputElement(const QORBaseUnknown_var&) {
  return QORIExchangeElement_var();
}

void QORPartInterface::CreateDatumFeature(QORBaseUnknown_var&, QORBaseUnknown_var&,
                                          QORListPtrQORCell*, QORRawCollint*, QORRawCollint*,
                                          QORRawCollint*, QORRawCollint*, QORBaseUnknown*, int,
                                          QORBaseUnknown_var, int, QORListValQORBaseUnknown_var*) {}

int QORPartInterface::CreateDatumFeatureM2Y7(QORBaseUnknown_var&, QORBaseUnknown_var&,
                                             QORListPtrQORCell*, QORRawCollint*, QORRawCollint*,
                                             QORRawCollint*, QORRawCollint*, QORBaseUnknown*, int,
                                             QORBaseUnknown_var, int,
                                             QORListValQORBaseUnknown_var*) {
  return 1;
}

QORBaseUnknown* QORPartInterface::CreateDatumFeatureGeomKo(QORBaseUnknown_var&, QORBaseUnknown_var&,
                                                           int, int, int, int, KOElemType,
                                                           QORBaseUnknown*, QORUnicodeString*,
                                                           unsigned char, unsigned char) {
  return nullptr;
}

// Reduces the feature pointer to a yes or no. With this class's own CreateDatumFeatureGeomKo,
// which returns null, the answer is 0.
int QORPartInterface::CreateOpenBodyGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                           int first, int second, int third, int fourth) {
  constexpr KOElemType kOpenBody = 1;
  return CreateDatumFeatureGeomKo(body, input, first, second, third, fourth, kOpenBody, nullptr,
                                  nullptr, 0, 0)
             ? 1
             : 0;
}

QORBaseUnknown* QORPartInterface::CreateOpenBodyAmbiguousGeom(QORBaseUnknown_var& body,
                                                              QORBaseUnknown_var& input, int first,
                                                              int second, int third, int fourth,
                                                              QORBaseUnknown*) {
  // The ambiguity record is not handed on: the KO feature is made as for any open body.
  constexpr KOElemType kOpenBody = 1;
  return CreateDatumFeatureGeomKo(body, input, first, second, third, fourth, kOpenBody, nullptr,
                                  nullptr, 0, 0);
}

unsigned char QORPartInterface::CreateAnnotation(QORBaseUnknown_var&, QORBaseUnknown_var&,
                                                 QORDXInvalidType&, QORUnicodeString&,
                                                 QORUnicodeString&) {
  return 0;
}

HRESULT QORPartInterface::GetProductName(QORUnicodeString&) { return S_FALSE; }

HRESULT QORPartInterface::SetProductName(const QORUnicodeString&) { return S_FALSE; }

void QORPartInterface::RetourBodyPrincipal() {}

QORBaseUnknown* QORPartInterface::CreateSelectionSet(const QORUnicodeString&) { return nullptr; }

HRESULT QORPartInterface::IsCreatedInBrastin(QORIExchangeElement*) { return S_FALSE; }

HRESULT QORPartInterface::AddElementToSelectionSet(QORIExchangeElement*, QORBaseUnknown*) {
  return E_FAIL;
}

unsigned char QORPartInterface::CanCreateConstrGeomInBodyKO() { return 0; }

// --- Property store ----------------------------------------------------------------------------

void QORPartInterface::ReceiveEdgeProperty(QORBaseUnknown* edgeProperty,
                                           const QORListPtrQORCell& edgeCells) {
  // One edge may have become several cells, and each of them gets the same property under its own
  // persistent tag.
  QORIExchangeProperty_var property(edgeProperty);
  for (int i = 1; i <= edgeCells.Size(); ++i)
    if (QORCell* cell = edgeCells[i]) {
      const unsigned int hrxId = cell->GetPersistentTag();
      StoreProperty(hrxId, property);
    }
}

void QORPartInterface::StoreProperty(const unsigned int& hrxId,
                                     const QORIExchangeProperty_var& property) {
  // The table is made when the first property arrives. If it cannot be allocated the property is
  // dropped silently, and the next call tries again.
  if (!_propertyStore) {
    _propertyStore =
        new (std::nothrow) QORHashTabQORPartImportedProperty(QORPartImportedPropertyTableSize);
    if (!_propertyStore)
      return;
  }
  // The first property stored for an identifier wins.
  if (_propertyStore->Locate(hrxId))
    return;
  // Owned here until inserted, so that an error raised by the property frees it.
  std::unique_ptr<QORPartImportedProperty> record(
      new (std::nothrow) QORPartImportedProperty(hrxId, property.Ptr()));
  if (!record)
    return;
  if (DetailTextsOn()) {
    int inputId = 0;
    if (property)
      property->GetId(&inputId);
    SendDetail(QORUnicodeString("[7982] - StoreProperty - Properties added for HRX Element ID = ") +
               Text(hrxId) + " - Input Element ID = " + Text(inputId));
  }
  // An answer of 1 means that the table took the record and now owns it; on any other answer the
  // unique_ptr frees it.
  if (_propertyStore->Insert(record.get()) == 1)
    record.release();
}

// Leaves property untouched when nothing is stored for the identifier, so the caller should pass
// in an empty handle and test it afterwards, as GetColorsFromCell does.
void QORPartInterface::GetPropertyFromHRXID(const unsigned int& hrxId,
                                            QORIExchangeProperty_var& property) {
  if (!_propertyStore)
    return;
  if (QORPartImportedProperty* record = _propertyStore->Locate(hrxId))
    property = record->GetInputProperty();
}

// Makes the property of an old cell known for the cell that replaces it. With a record under 12,
// reporting 12 to 40 adds a second record under 40 holding the same property, and 12 remains.
// Nothing is stored when the old identifier is unknown or the new one already has a record.
void QORPartInterface::ReportProperties(const unsigned int& oldId, const unsigned int& newId) {
  if (DetailTextsOn())
    SendDetail(
        QORUnicodeString("[7983] - ReportProperties - Properties on Element <<< Old HRX ID = ") +
        Text(oldId) + " >>> New HRX ID = " + Text(newId));
  if (!_propertyStore || oldId == newId)
    return;
  QORPartImportedProperty* oldRecord = _propertyStore->Locate(oldId);
  if (!oldRecord || _propertyStore->Locate(newId))
    return;
  // The old record is only read, never taken out, so an error raised below leaves the store as
  // it was; the new record is owned here until inserted.
  std::unique_ptr<QORPartImportedProperty> record(
      new (std::nothrow) QORPartImportedProperty(newId, oldRecord->GetInputProperty()));
  if (!record)
    return;

  // Annotations find the modeler objects of an input element through the applicative-data
  // mapping: the new object joins the list of the input element's objects.
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::GetInstance();
  QORIExchangeProperty_var property(oldRecord->GetInputProperty());
  int inputId = 0;
  if (mapping && property && property->GetId(&inputId) >= 0) {
    // The first list must exist before the lookup, while the second is received from it. Both are
    // owned here until the block ends, so an error raised by the append or by the store call does
    // not leak them.
    QORRawCollint* first = new (std::nothrow) QORRawCollint;
    QORRawCollint* second = nullptr;
    const std::unique_ptr<QORRawCollint> firstOwner(first);
    if (first && mapping->LocateInputID(inputId, first, second) >= 0) {
      const std::unique_ptr<QORRawCollint> secondOwner(second);
      first->Append(static_cast<int>(newId));
      mapping->StoreInputID(inputId, first, second);
      if (DetailTextsOn())
        SendDetail(QORUnicodeString("<I> New HRXID :: ") + Text(newId) +
                   " added for annotation mapping for Input ID: " + Text(inputId));
    }
  }

  if (_propertyStore->Insert(record.get()) != 1)
    return;
  record.release();
  if (DetailTextsOn())
    SendDetail("[7984] - ReportProperties - == OK == ");
}

// Pairs the lists by position and ignores them altogether when their sizes differ. The pairs run
// in order, so a later one can build on an earlier one: 12 to 40 followed by 40 to 41 gives 41 the
// property of 12.
void QORPartInterface::ReportProperties(QORListValQORULONG32& oldIds,
                                        QORListValQORULONG32& newIds) {
  if (!_propertyStore || oldIds.Size() != newIds.Size() || oldIds.Size() < 1)
    return;
  for (int i = 1; i <= oldIds.Size(); ++i)
    ReportProperties(oldIds[i], newIds[i]);
}

// Rebuilds the override lists from the properties stored for the body's faces. The five lists are
// parallel: entry i of each colour list belongs to cell i. If one list or the body is null, none
// of them is touched.
void QORPartInterface::UpdateListsForOverridding(const QORBaseUnknown_var& body,
                                                 QORListPtrQORCell* cells, QORRawCollint* red,
                                                 QORRawCollint* green, QORRawCollint* blue,
                                                 QORRawCollint* alpha) {
  if (!body || !cells || !red || !green || !blue || !alpha)
    return;
  if (DetailTextsOn())
    SendDetail(QORUnicodeString("[7381] - UpdateListsForOverridding - Previous Nubmer of "
                                "overloaded subelements = ") +
               Text(cells->Size()));
  // Cleared before the body is examined, so an input that does not answer as a modeler body leaves
  // five empty lists, not the previous contents.
  cells->RemoveAll();
  red->RemoveAll();
  green->RemoveAll();
  blue->RemoveAll();
  alpha->RemoveAll();

  QORBody_var modelBody(body);
  if (modelBody) {
    for (int d = 1; d <= modelBody->GetNumberOfDomains(); ++d) {
      QORListPtrQORCell faces;
      CollectFaces(modelBody->GetDomain(d), faces);
      for (int f = 1; f <= faces.Size(); ++f) {
        // Defaults are needed because GetColorsFromCell may succeed without writing alpha, which
        // then stays 1.0.
        double channels[4] = {1.0, 1.0, 1.0, 1.0};
        if (GetColorsFromCell(faces[f], channels[0], channels[1], channels[2], channels[3]) != S_OK)
          continue;
        int values[4];
        bool valid = true;
        // Once a channel fails, the remaining ones are not converted, so values may be partly
        // unset and must not be read before valid is tested.
        for (int c = 0; c < 4; ++c)
          valid = valid && ChannelFromUnit(channels[c], values[c]);
        if (!valid) {
          PartTracePrint(2, "<W> UpdateListsForOverridding: colour of cell %u is not a number\n",
                         faces[f]->GetPersistentTag());
          continue;
        }
        // The appends come after every test that can skip the face; moving one of them up would
        // shift the colours against the cells.
        cells->Append(faces[f]);
        red->Append(values[0]);
        green->Append(values[1]);
        blue->Append(values[2]);
        alpha->Append(values[3]);
      }
    }
  }
  if (DetailTextsOn())
    SendDetail(QORUnicodeString("[7382] - UpdateListsForOverridding - Real Nubmer of "
                                "overloaded subelements = ") +
               Text(cells->Size()));
}

// --- Checker -----------------------------------------------------------------------------------

void QORPartInterface::ResetChecker(unsigned char flag) {
  // ConfigureChecker keeps a checker that already exists, so the old one has to go first for flag
  // to choose the kind of checker again.
  delete _checker;
  _checker = nullptr;
  ConfigureChecker(flag);
}

void QORPartInterface::ConfigureChecker(unsigned char flag) {
  // The kind of checker is fixed when it is created. On later calls flag no longer changes it and
  // just takes part in the choice of the extra rule below.
  if (!_checker) {
    _checker =
        new (std::nothrow) QORDXHRXCheckBehavior(flag ? QORHRXCheckGeometric : QORHRXCheckStandard);
    if (!_checker)
      return;
    QORHRXCheckBehavior::Install(_checker);
  }
  // Read at every call, so that each engine's checker follows the environment of the moment.
  const char* value = QORGetEnv("QORDXCheckMode");
  if (!value)
    return;
  // Mode 1 adds the rule for a non-zero flag, mode 2 for a zero flag and mode 3 for both; a value
  // that is not a number counts as 1. NewDXM2Engine passes 0, so its checker gets the rule with 2
  // or 3 but not with 1.
  const int mode = StartsWithDigit(value) ? LeadingInteger(value) : 1;
  const bool addRule = flag ? (mode == 1 || mode == 3) : (mode == 2 || mode == 3);
  if (addRule)
    _checker->AddHRXCleanerRule(kSelfIntersectionRule);
}

// --- Non-virtual services ----------------------------------------------------------------------

QORGeoFactory_var QORPartInterface::GetGeometricContainer() const { return _container; }

void QORPartInterface::NbFeaturesGeomKO(int& first, int& second) const {
  first = _koCount1;
  second = _koCount2;
}

void QORPartInterface::AddTransientExt(QORBaseUnknown_var object) {
  if (!object)
    return;
  // Made for the first object and shared by all documents. If the list cannot be allocated, the
  // object is not kept.
  if (!gTransientList)
    gTransientList = new (std::nothrow) QORListValQORBaseUnknown_var;
  if (gTransientList)
    gTransientList->Append(object);
}

// Ties the exchange geometry store to this document's container. CleanContainer calls it right
// after deleting the store, because the new one has not been given a container yet.
void QORPartInterface::InitXGM() {
  if (!_container)
    return;
  if (QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance())
    manager->SetGeoFactory(_container.Ptr());
}

int QORPartInterface::GetFullTopoMode() {
  // -1 means not read yet. The first successful read is kept for the life of the document, so
  // later changes to the options have no effect here. Without options -1 is returned but not kept,
  // and the next call tries again.
  if (_fullTopoMode != -1)
    return _fullTopoMode;
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (!options)
    return -1;
  // The options hold the switch as an integer whose 0 means full topology for this road.
  _fullTopoMode = options->FullTopoMode() == 0 ? 1 : 0;
  return _fullTopoMode;
}

// The result is that of GetColor alone. Transparency is asked for separately, even when the colour
// failed, and alpha is left as it came in when the property has no extended graphics; callers
// therefore set it beforehand.
HRESULT QORPartInterface::GetColorsFromCell(QORCell* cell, double& red, double& green, double& blue,
                                            double& alpha) {
  if (!cell)
    return E_FAIL;
  QORIExchangeProperty_var property;
  const unsigned int tag = cell->GetPersistentTag();
  GetPropertyFromHRXID(tag, property);
  if (!property)
    return E_FAIL;
  const HRESULT result = property->GetColor(red, green, blue);
  QORIExchangeExtendedGraphicProperty_var graphic(property);
  if (graphic)
    graphic->GetTransparency(alpha);
  return result;
}

// Applies the infinite-line mode on top of IsInfiniteLineBody, which gives its answer whatever the
// mode.
unsigned char QORPartInterface::ExportInfiniteBody(QORBody* body) {
  if (_infiniteLineMode == kInfiniteLineOff || !body)
    return 0;
  return IsInfiniteLineBody(body);
}

// Looks at wire domains alone: an unbounded shell or lump does not count. The first wire with an
// open box settles the answer for the whole body.
unsigned char QORPartInterface::IsInfiniteLineBody(QORBody* body) {
  if (!body)
    return 0;
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i) {
    QORDomain* domain = body->GetDomain(i);
    if (!domain || domain->GetDimension() != 1)
      continue;
    // A wire on an unbounded curve has a box open on its sides.
    QORMathBox box;
    if (domain->GetBoundingBox(box) && IsUnboundedBox(box))
      return 1;
  }
  return 0;
}

void QORPartInterface::AddBodyToModelBox(QORBody* body) {
  // Infinite bodies are kept out, because adding one open box would make the whole model box
  // unbounded. The flag set at the end tells a box that received a body from one that is still
  // fresh.
  if (!_modelBox || !body || QORTopBodyTools::GetInfinite(body) != 0)
    return;
  QORMathBox box;
  if (!body->GetBoundingBox(box))
    return;
  _modelBox->AddBox(box);
  _modelBoxFilled = 1;
}

// --- M2 engine life and container cleaning -----------------------------------------------------

void QORPartInterface::DeleteEngine() {
  QORDXImportEdgeTracker::DeleteInstance();
  // The member is cleared before the delete, so an error raised while the engine goes cannot leave
  // _engine pointing at a destroyed object that would be deleted again later.
  QORDXM2Engine* engine = _engine;
  _engine = nullptr;
  delete engine;
}

// Replaces the engine with a new one: the old one goes, the container may be cleaned, the
// confusion tolerance is chosen, the checker is rebuilt, and the new engine gets its modes.
// _engine is null afterwards if the allocation failed, so callers have to test it.
void QORPartInterface::NewDXM2Engine() {
  try {
    QORDXImportEdgeTracker::DeleteInstance();
    QORDXM2Engine* engine = _engine;
    _engine = nullptr;
    delete engine;
  } catch (...) {
    // An error from the old engine's destruction is traced and goes no further, so the new engine
    // is still made.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> NewDXM2Engine(): Exception levee dans delete (_DXM2Engine)\n");
  }

  // Placed between the two engines, so the cleaning runs while this document has no M2 engine.
  CheckAndCleanContainer();

  const double resolution = _container ? _container->GetResolution(0) : kDefaultResolution;
  // With the default resolution of 0.001 this gives 0.1, which stands unless a setting or a valid
  // merging tolerance replaces it.
  double confusion = kConfusionFactor * resolution;
  // Load-time value: 0.05 with QORDXSetMPPTol, else QORDXSetTolM2Y7's number, else -1.
  const double settingTolerance = QORPartSettings::Loaded()._Interface.QORDXSetTolM2Y7;
  // A positive setting is used as it is, without the limits applied below, and the options are
  // then not consulted.
  if (settingTolerance > 0.0) {
    confusion = settingTolerance;
  } else if (QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions())) {
    double merging = -1.0;
    // The merging tolerance is held between the resolution and 100 times it. With a resolution of
    // 0.001, 0.0002 becomes 0.001, 0.02 stays and 0.5 becomes 0.1. A failed read or a value that
    // is not finite keeps the default.
    if (options->GetMergingTolerance(merging) == S_OK && std::isfinite(merging)) {
      if (merging < resolution)
        merging = resolution;
      if (merging > kConfusionFactor * resolution)
        merging = kConfusionFactor * resolution;
      confusion = merging;
    }
  }

  if (DetailTextsOn())
    SendDetail(QORUnicodeString("[7750] - M2Y7 engine is created - Geom tolerance = ") +
               Text(resolution) + " mm - Confusion tolerance = " + Text(confusion) + " mm.");

  ResetChecker(0);

  _engine = new (std::nothrow) QORDXM2Engine(_container.Ptr(), resolution, confusion);
  if (!_engine)
    return;

  // Splitting is on unless the geometry options switch it off, so it also applies when no options
  // object can be had.
  unsigned char splitSurface = 1;
  if (QORDXImportGeomOptions* geometryOptions = QORDXImportGeomOptions::GetInstance()) {
    geometryOptions->GetSplitSurfaceMode(splitSurface);
    QORUnicodeString inputType;
    geometryOptions->GetInputTypeMode(inputType);
    _engine->SetMode(inputType.ConvertToChar());
    if (DetailTextsOn())
      SendDetail(QORUnicodeString("[7751] - Input data will be managed in M2Y7 as ") + inputType);
  }
  if (splitSurface)
    _engine->SetMode(QORMMMModeSplitSurface);
}

// A flag, not a nesting count: a single CleanContainerOn ends the pause however many times this
// was called.
void QORPartInterface::CleanContainerOff() { _cleaningOff = 1; }

// Ends the pause and adds count to the counter, but cleans nothing itself. With a period of 10 and
// a counter at 4, a count of 8 gives 12; the next CheckAndCleanContainer raises it to 13, cleans
// and starts again from 0.
void QORPartInterface::CleanContainerOn(int count) {
  _cleaningOff = 0;
  if (count <= 0)
    return;
  // Summed in a wider type, because the int sum could overflow; the result is then capped at
  // INT_MAX.
  const long long counter = static_cast<long long>(_cleanCounter) + count;
  _cleanCounter = counter > INT_MAX ? INT_MAX : static_cast<int>(counter);
}

void QORPartInterface::CheckAndCleanContainer() {
  // A shell or volume being built keeps everything it made so far.
  if (_cleaningOff)
    return;
  // Stops at INT_MAX instead of overflowing, and a counter held there still reaches any period.
  if (_cleanCounter < INT_MAX)
    ++_cleanCounter;
  // Cleaning goes ahead in two cases: the counter has reached the period and restarts at 0, or it
  // has just stepped from -1 to 0. Any other value waits for a later call.
  if (_cleanCounter >= _cleanPeriod)
    _cleanCounter = 0;
  else if (_cleanCounter != 0)
    return;
  CleanContainer();
}

void QORPartInterface::CleanContainer() {
  // The exchange geometry store refers to objects about to go: start a fresh one.
  QORXGMElementsManager::DeleteInstance();
  // Runs before the container is tested, since InitXGM makes that test itself. Without a container
  // the old store is still dropped and nothing more is done.
  InitXGM();
  if (!_container)
    return;

  // What the document keeps (and what that uses) is persistent; only the rest is listed.
  QORListPtrQORIHRXObject roots;
  QORListPtrQORIHRXObject elements;
  QORHRXDebug::GetHRXImplement()->GetNotPersistent(_container.Ptr(), roots, elements);
  SendCount("QORPartImportedElement.Msg.RemainingRoots", roots.Size());
  SendCount("QORPartImportedElement.Msg.RemainingElements", elements.Size());
  int removed = 0;
  // Removal is asked for the roots alone; the elements are just counted for the message. A root
  // the container refuses to remove is not counted, so the number removed can be lower than the
  // number of roots reported.
  for (int i = 1; i <= roots.Size(); ++i)
    if (_container->Remove(roots[i], kRemoveNonPersistent))
      ++removed;
  SendCount("QORPartImportedElement.Msg.NbKilled", removed);
  roots.RemoveAll();
  elements.RemoveAll();
}
