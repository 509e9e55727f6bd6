// The exchange document of the late type "VRAX": creation, input and output initialisation,
// element lists, closing and file writing.
#include "QORVRAXInterface.h"

#include "QORBody.h"
#include "QORDXFileServices.h"
#include "QORDXImportGeomOptions.h"
#include "QORDocument.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORHRXDebug.h"
#include "QORHRXRootContainer.h"
#include "QORHRXStream.h"
#include "QORHashTabPLYXPropertiesFromY7.h"
#include "QORIDXExternalHandler.h"
#include "QORIExchangeBody.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeOptions.h"
#include "QORIHRXObjectsLoad.h"
#include "QORIHRXObjectsSave.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartNames.h"
#include "QORPartPLYXOptions.h"
#include "QORPartSettings.h"
#include "QORPartTools.h"
#include "QORPartTopoGeomTools.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORTopHiddenSeamCellQuery.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>

QOR_IMPLEMENT_CLASS(QORVRAXInterface, QORClassDataExtension, QORBaseUnknown, "VRAX", "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORVRAXInterface";
constexpr int kLineInitializeAsOutput = 539;
constexpr int kLineCloseSave = 613;
constexpr int kLineClose = 618;
constexpr int kLineSaveOutputFile = 2119;

constexpr const char* kBoundaryRepresentation = "BoundaryRepresentation";
constexpr const char* kOutputExtension = ".VRAX";

/// Kind of every text sent to the external handler (at QORPartMessageLevel::kTexts).
constexpr int kHandlerKind = 2;
/// Each listed face counts for this many elements in the progress count.
constexpr int kElementsPerFace = 12;
/// How many tags of the written objects the post-processing texts list at most.
constexpr int kPrintedTags = 70;
/// The only save mode of the modeler's file writing.
constexpr int kSaveMode = 1;

constexpr const char* kWriteFailedTrace = "*** HRXContainer->WriteFile s'est mal passe !!! ***\n";
constexpr const char* kCleanTrace = "***** CLEAN QORVRAXInterface *****";
constexpr const char* kCannotLoad = " QORVRAXInterface::LoadRootContainer >> ERROR : ";
/// Start of the handler text that gives the reason a file was not written.
constexpr const char* kWriteErrorPrefix = " QORVRAXInterface::GetVRAXFile >> ERROR :  ";
constexpr const char* kCannotWriteStream =
    " QORVRAXInterface::GetFinalGeoFact >> ERROR : Could not write geometry to internal stream !";

using QORPartTools::DetailTextsOn;
using QORPartTools::SendDetail;

/// What an input initialisation answers for a load: E_OUTOFMEMORY passes, any other failure
/// (or no container where one is needed) is E_FAIL.
HRESULT LoadResult(HRESULT loaded, bool hasContainer) {
  if (loaded == E_OUTOFMEMORY)
    return loaded;
  return FAILED(loaded) || !hasContainer ? E_FAIL : S_OK;
}

QORUnicodeString WithNumber(const char* text, long long number) {
  return QORUnicodeString(text) + QORUnicodeString(std::to_string(number));
}
} // namespace

QORVRAXInterface::QORVRAXInterface() {
  PartTracePut(1, "***** CONSTRUCTOR QORVRAXInterface *****");
  // The setting is 0 when QORDXDisablePLYXPropertiesOnVRAX is defined: then no properties are
  // recorded at all. A table that cannot be allocated is the same as none.
  if (QORPartSettings::Loaded()._VRAXInterface.QORDXDisablePLYXPropertiesOnVRAX)
    _plyxProperties = new (std::nothrow)
        QORHashTabPLYXPropertiesFromY7(QORHashTabPLYXPropertiesFromY7::kDocumentSize);
}

QORVRAXInterface::~QORVRAXInterface() {
  PartTracePut(1, kCleanTrace);
  QORPartInterface::Clean();
  // Another live document may still be using the curve tools and dumping its faces.
  if (IsLastLiveDocument()) {
    QORDXHRXInfoClean();
    QORPartCurveTools::DeleteInstance();
    QORPartTopoGeomTools::DeleteInstance();
  }
  // The process-wide state a document resets when it goes (the import-geometry options, the
  // exchange geometry store, the installed options) is shared by every document of the module:
  // the document engine's destructor, which runs next, resets it when this is the last one.
  _finalContainer = nullptr;
  try {
    CloseRootContainer();
  } catch (...) {
    // Nothing may leave a destructor: a platform error is traced and released, any other error
    // is dropped here for the same reason.
    try {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePrint(2, "<E> QORVRAXInterface : the root container could not be closed : %s\n",
                     error->GetNLSDiagnostic().ConvertToChar());
    } catch (...) {
      PartTracePut(2, "<E> QORVRAXInterface : the root container could not be closed\n");
    }
  }
  delete _createdBodies;
  _createdBodies = nullptr;
  delete _finalObjects;
  _finalObjects = nullptr;
  if (_plyxProperties) {
    _plyxProperties->ApplyDelete();
    delete _plyxProperties;
    _plyxProperties = nullptr;
  }
  _externalHandler = nullptr;
}

// --- Document operations ------------------------------------------------------------------------

HRESULT QORVRAXInterface::Initialize() {
  if (QORIExchangeOptions* current = QORDXGetOptions()) {
    current->Release();
    return S_OK;
  }
  auto* options = new (std::nothrow) QORPartPLYXOptions;
  if (!options)
    return S_OK;
  // The document keeps the creation reference (released by the document engine's destructor);
  // the framework takes a reference of its own.
  if (_options)
    _options->Release();
  _options = options;
  QORDXSetOptions(options);
  return S_OK;
}

HRESULT QORVRAXInterface::InitializeAsInput(QORDocument* document) {
  _road = Road::Input;
  if (!document)
    return E_FAIL;
  _document = document;
  _name = document->StorageName();
  const HRESULT loaded = LoadRootContainer(_name);
  return LoadResult(loaded, true);
}

HRESULT QORVRAXInterface::InitializeAsInput(const QORUnicodeString& name,
                                            const QORUnicodeString& extension) {
  _road = Road::Input;
  _name = name + "." + extension;
  const HRESULT loaded = LoadRootContainer(_name);
  return LoadResult(loaded, !_container.IsNull());
}

HRESULT QORVRAXInterface::InitializeAsOutput(QORDocument*) { return E_NOINTERFACE; }

HRESULT QORVRAXInterface::InitializeAsOutput(const QORUnicodeString& name) {
  _road = Road::Output;
  try {
    int hiddenSeamMode = -1;
    short healingMode = 0;
    if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance()) {
      options->GetHiddenSeamEdge(hiddenSeamMode);
      options->GetXHealingMode(healingMode);
    }
    // Read once for the module's life, on the first output document.
    static const bool removeCheckerIfHealing = QORGetEnv("QORDXRemoveCheckerIfXHealing") != nullptr;
    ConfigureChecker(removeCheckerIfHealing && healingMode != 0 ? 1 : 0);
    // The dump's file names start from the document's own name, before its extension.
    QORDXHRXInfoInit(name.ConvertToChar());

    _name = name + kOutputExtension;
    ReplaceContainer(
        HRXCreateRootContainer(nullptr, QORGeoFactory::ClassName(), kRootContainerTolerance));
    if (!_container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg("QORBrastinInterface.Msg.RootContainer", QORPartCatalog::kImport);
      return E_FAIL;
    }
    InitXGM();
    if (hiddenSeamMode > 0)
      QORTopHiddenSeamCellQuery::SetActive(_container.Ptr());
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineInitializeAsOutput);
  }
  return S_OK;
}

QORListValQORBaseUnknown_var* QORVRAXInterface::GetListOfElements() {
  if (_elements)
    return _elements;
  _elements = new (std::nothrow) QORListValQORBaseUnknown_var;
  if (!_elements || !_container)
    return _elements;
  try {
    for (QORIHRXObject* object = _container->Next(nullptr, QORNextRootObject); object;
         object = _container->Next(object, QORNextRootObject))
      _elements->Append(QORBaseUnknown_var(object));
  } catch (...) {
    // The walk ends at the first platform error; the objects listed so far stay listed.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePrint(2, "<E> QORVRAXInterface::GetListOfElements : %s\n",
                   error->GetNLSDiagnostic().ConvertToChar());
  }
  return _elements;
}

HRESULT QORVRAXInterface::Close() {
  if (_road == Road::Input) {
    // An input document was read from its file: closing it frees the working objects of the
    // document engine and never writes the container back over that file.
    QORPartInterface::Clean();
    return S_OK;
  }
  HRESULT written = E_FAIL;
  try {
    // The document engine's cleaning only: the dump of imported faces stays until the document
    // goes. The cleaning frees the element list, which holds the bodies the import kept (its
    // datum features and KO bodies); they are what the file is for, so the list is kept through
    // it. Without one, the save lists the container's objects.
    QORListValQORBaseUnknown_var* kept = _elements;
    _elements = nullptr;
    QORPartInterface::Clean();
    if (kept) {
      delete _elements;
      _elements = kept;
    }
    PartTracePrint(2, "Writing to VRAX File Named : %s \n", _name.ConvertToChar());
    try {
      written = SaveOutputFile(&_name);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(3, kWriteFailedTrace);
      error->Throw(kSourceFile, kLineCloseSave);
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineClose);
  }
  // SaveOutputFile answers S_OK only when the file was written; the reason of any other answer
  // went to the handler.
  return written == S_OK ? S_OK : E_FAIL;
}

HRESULT QORVRAXInterface::Clean() {
  PartTracePut(1, kCleanTrace);
  QORPartInterface::Clean();
  // Another live document keeps dumping on the base path they share.
  if (IsLastLiveDocument())
    QORDXHRXInfoClean();
  return S_OK;
}

HRESULT QORVRAXInterface::GetNbOfAllElements(int& count) {
  if (!_elements)
    return E_FAIL;
  long long total = _elements->Size();
  for (int i = 1; i <= _elements->Size(); ++i) {
    QORBody_var body((*_elements)[i]);
    if (!body)
      continue;
    QORListPtrQORCell faces;
    total += static_cast<long long>(kElementsPerFace) * body->GetCells(2, faces);
  }
  count = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  return S_OK;
}

HRESULT QORVRAXInterface::IsCreatedInBrastin(QORIExchangeElement* element) {
  if (!element)
    return E_FAIL;
  QORBaseUnknown_var info;
  if (element->GetCreationInfo(info) == E_FAIL)
    return E_FAIL;
  return info ? S_OK : S_FALSE;
}

unsigned char QORVRAXInterface::CanCreateConstrGeomInBodyKO() {
  static const bool koMode = QORGetEnv("QORDXForceKO") || QORGetEnv("QORDXFaceKO");
  return koMode ? 1 : 0;
}

// --- Own operations ---------------------------------------------------------------------------

HRESULT QORVRAXInterface::InterfaceReserved18(void*) { return E_NOTIMPL; }

HRESULT QORVRAXInterface::LoadInputFile(QORUnicodeString fileName) {
  _road = Road::Input;
  _name = fileName;
  const HRESULT loaded = LoadRootContainer(_name);
  return LoadResult(loaded, !_container.IsNull());
}

HRESULT QORVRAXInterface::SetConversionOptions(const char* firstOptions,
                                               const char* secondOptions) {
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
  if (!options)
    return E_FAIL;
  return options->SetPLYXConversionOptions(firstOptions, secondOptions);
}

HRESULT QORVRAXInterface::OutputDocumentReserved3() { return E_NOTIMPL; }

HRESULT QORVRAXInterface::SaveOutputFile(QORUnicodeString* fileName) {
  if (!fileName)
    return E_INVALIDARG;
  HRESULT result = E_FAIL;
  try {
    result = GetVRAXFile(*fileName);
    QORExchangeErr* sink = GetExchangeErr();
    if (_elements && _elements->Size() > 0 && sink &&
        sink->GetCurLevel() >= QORPartMessageLevel::kInfo)
      sink->PutMsgPard(nullptr, "QORVRAXInterface.Info.NbBody", QORPartCatalog::kImport,
                       QORPartMessageLevel::kInfo, _elements->Size());
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(3, kWriteFailedTrace);
    error->Throw(kSourceFile, kLineSaveOutputFile);
  }
  return result;
}

HRESULT QORVRAXInterface::InputDocumentReserved6() { return E_NOTIMPL; }

HRESULT QORVRAXInterface::SetExternalHandler(QORBaseUnknown* handler) {
  _externalHandler = handler;
  return S_OK;
}

HRESULT QORVRAXInterface::GetRepresentation(const QORUnicodeString& name,
                                            QORIExchangeRepresentation_var& representation) {
  if (name != kBoundaryRepresentation)
    return E_FAIL;
  representation = QORIExchangeRepresentation_var(this);
  return S_OK;
}

HRESULT QORVRAXInterface::GetFileName(QORUnicodeString& fileName) {
  fileName = _name;
  return S_OK;
}

HRESULT QORVRAXInterface::InputDocumentReserved4() { return E_NOTIMPL; }

HRESULT QORVRAXInterface::GetInputProductName(QORUnicodeString&) { return E_NOTIMPL; }

HRESULT QORVRAXInterface::InputDocumentReserved8() { return E_NOTIMPL; }

HRESULT QORVRAXInterface::GetRepresentationType(QORUnicodeString& type) {
  type = kBoundaryRepresentation;
  return S_OK;
}

HRESULT QORVRAXInterface::GetInputDocument(QORIExchangeInputDocument_var& document) {
  document = QORIExchangeInputDocument_var(this);
  return S_OK;
}

QORListValQORIExchangeBody_var* QORVRAXInterface::GetBodies(int) {
  // The modeler's debug services have no switch to set before the bodies are handed out.
  if (!_container)
    return nullptr;
  auto* bodies = new (std::nothrow) QORListValQORIExchangeBody_var;
  if (!bodies)
    return nullptr;
  // A body answers QORIExchangeBody through the module's exported body class; until that class
  // is registered every handle of the list is null (the list still has one entry per object).
  for (QORIHRXObject* object = _container->Next(nullptr, QORNextRootObject); object;
       object = _container->Next(object, QORNextRootObject))
    bodies->Append(QORIExchangeBody_var(object));
  return bodies;
}

QORListValQORBaseUnknown_var* QORVRAXInterface::GetGeometricalElements(int) { return nullptr; }

// --- File writing
// ---------------------------------------------------------------------------------

HRESULT QORVRAXInterface::GetVRAXFile(const QORUnicodeString& fileName) {
  SendToHandler(
      QORUnicodeString(" QORVRAXInterface::GetVRAXFile : Saving geomtry to VRAX file : ") +
      fileName);
  if (int notWritable = QORDXFileServices::IsAWritableFile(fileName.ConvertToChar())) {
    SendToHandler(
        QORUnicodeString(" QORVRAXInterface::GetVRAXFile >> ERROR :  Not allowed to write on ") +
        fileName);
    // The check answers an errno value: its reason goes to the handler, the caller gets a
    // failure code (a positive answer would read as success).
    SendToHandler(QORUnicodeString(kWriteErrorPrefix) +
                  std::generic_category().message(notWritable).c_str());
    return E_ACCESSDENIED;
  }
  QORGeoFactory* finalContainer = nullptr;
  if (HRESULT made = GetVRAXRep(&finalContainer)) {
    SendToHandler(" QORVRAXInterface::GetVRAXFile >> ERROR :  Pb with GetFinalGeoFact ");
    // GetVRAXRep answers 1 when nothing is listed: no file is written, which is a failure here.
    return made > 0 ? E_FAIL : made;
  }

  int version = kDefaultVRAXVersion;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
    options->GetVRAXVersion(version);
  QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
  // The document counts as written only once a file is: until then the final container goes
  // again, so that a later save (to another path, or once the folder is back) writes the file.
  try {
    if (!debug || debug->Save(finalContainer, fileName.ConvertToChar(), kSaveMode, version) != 0) {
      DropFinalContainer();
      SendToHandler(QORUnicodeString(kWriteErrorPrefix) + "the modeler wrote no file");
      return E_FAIL;
    }
  } catch (...) {
    DropFinalContainer();
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendToHandler(QORUnicodeString(kWriteErrorPrefix) + error->GetNLSDiagnostic());
    throw;
  }

  if (QORReport* report = StaticReport()) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName.Std(), error);
    if (!error) {
      char line[128];
      std::snprintf(line, sizeof line,
                    "\n\nTaille du fichier de sortie en octets         : %" PRId64,
                    static_cast<std::int64_t>(size));
      report->PutCharMsg(line);
    }
  }
  return S_OK;
}

HRESULT QORVRAXInterface::GetVRAXRep(QORGeoFactory** container) {
  if (container)
    *container = nullptr;
  // The file is written once per document: a later save finds the final container.
  if (_finalContainer) {
    if (container)
      *container = _finalContainer.Ptr();
    return E_FAIL;
  }

  if (!_elements)
    GetListOfElements();
  if (!_elements) {
    SendToHandler(kCannotWriteStream);
    return E_UNEXPECTED;
  }
  QORListPtrQORIHRXObject objects(_elements->Size());
  for (int i = 1; i <= _elements->Size(); ++i) {
    QORIHRXObject_var object((*_elements)[i]);
    if (!object) {
      // A null entry (or an object that is not the modeler's) is left out; the others are
      // written.
      PartTracePrint(2, "<W> QORVRAXInterface::GetVRAXRep : element %d is not written\n", i);
      continue;
    }
    objects.Append(object.Ptr());
  }
  if (objects.Size() == 0) {
    // Nothing to write; no final container is made, so that a later save can still write.
    SendToHandler(kCannotWriteStream);
    return 1;
  }

  QORHRXStream written(0, QORHRXStreamMemory);
  QORIHRXObjectsSave saver;
  saver.SetContainer(_container.Ptr());
  if (int saved = saver.Save(written, &objects)) {
    PartTracePrint(2, "<E> QORVRAXInterface::GetVRAXRep : %s\n", saver.GetLastError().c_str());
    SendToHandler(" QORVRAXInterface::GetFinalGeoFact >> ERROR : Could not get the list of output "
                  "HRX Eelements !");
    return saved;
  }

  const std::size_t length = written.GetLength();
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[length ? length : 1]);
  const std::size_t copied = buffer ? written.CopyTo(buffer.get(), length) : 0;
  if (copied < length) {
    SendToHandler(" QORVRAXInterface::GetFinalGeoFact >> ERROR : Could not read geometry from "
                  "internal stream !");
    return E_FAIL;
  }

  QORHRXStream read(buffer.get(), length, QORHRXStreamMemory);
  buffer.reset();
  QORIHRXObjectsLoad loader;
  if (int loaded = loader.Load(read)) {
    PartTracePrint(2, "<E> QORVRAXInterface::GetVRAXRep : %s\n", loader.GetLastError().c_str());
    SendToHandler(" QORVRAXInterface::GetFinalGeoFact >> ERROR : Could not load geometry from "
                  "internal stream !");
    return loaded;
  }
  auto* finalObjects = new (std::nothrow) QORListPtrQORIHRXObject(loader.GetObjects());
  if (!finalObjects)
    return E_OUTOFMEMORY;
  _finalContainer = loader.GetContainer();
  _finalObjects = finalObjects;

  const int count = _finalObjects->Size();
  SendToHandler(
      WithNumber(" QORVRAXInterface::GetVRAXRep : The return GeoFactory contains ", count) +
      " elements.");
  if (DetailTextsOn()) {
    if (count > kPrintedTags)
      SendDetail(WithNumber("[7970] *** POST-PROCESSING *** Nb of elem added to the list (only 70 "
                            "are printed here) = ",
                            count));
    for (int i = 1; i <= count && i <= kPrintedTags; ++i)
      if (QORIHRXObject* object = (*_finalObjects)[i])
        SendDetail(WithNumber("[7977] *** POST-PROCESSING *** HRX Tag of elem = ",
                              object->GetPersistentTag()));
  }
  if (container)
    *container = _finalContainer.Ptr();
  return S_OK;
}

// --- Helpers ------------------------------------------------------------------------------------

HRESULT QORVRAXInterface::LoadRootContainer(const QORUnicodeString& fileName) {
  // Why the file cannot be loaded, for the trace and the external handler (the caller's one
  // line); empty once it is loaded.
  std::string reason;
  HRESULT result = S_OK;
  try {
    ConfigureChecker(1);
    errno = 0;
    std::ifstream in(fileName.Std(), std::ios::binary);
    const int openErrno = errno;
    std::error_code status;
    if (!in.is_open())
      reason = std::strerror(openErrno ? openErrno : ENOENT);
    else if (std::filesystem::is_directory(fileName.Std(), status))
      reason = std::strerror(EISDIR);
    else
      ReplaceContainer(HRXLoadRootContainer(in, QORGeoFactory::ClassName(), nullptr));
  } catch (const std::bad_alloc&) {
    // A payload that is valid but does not fit in memory: a failure of the document, not of the
    // host that asked for it.
    reason = "not enough memory to load the file";
    result = E_OUTOFMEMORY;
  } catch (...) {
    // A file the modeler cannot load (truncated, damaged, newer) is a failed initialisation.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    reason = error->GetNLSDiagnostic().Std();
  }
  if (reason.empty())
    return S_OK;
  PartTracePrint(2, "<E> QORVRAXInterface : %s cannot be loaded : %s\n", fileName.ConvertToChar(),
                 reason.c_str());
  SendToHandler(QORUnicodeString(kCannotLoad) + QORUnicodeString(reason));
  return result == S_OK ? E_FAIL : result;
}

void QORVRAXInterface::DropFinalContainer() {
  _finalContainer = nullptr;
  delete _finalObjects;
  _finalObjects = nullptr;
}

void QORVRAXInterface::ReplaceContainer(QORGeoFactory* container) {
  // The element list lists the objects of the container it was made from.
  delete _elements;
  _elements = nullptr;
  CloseRootContainer();
  _container = QORGeoFactory_var::Adopt(container);
}

void QORVRAXInterface::CloseRootContainer() {
  if (!_container)
    return;
  // QORCloseHRXContainer empties the container and takes over the reference it is given.
  QORGeoFactory* container = _container.Ptr();
  container->AddRef();
  _container = nullptr;
  QORCloseHRXContainer(container);
}

void QORVRAXInterface::SendToHandler(const QORUnicodeString& text) const {
  if (!_externalHandler)
    return;
  if (QORIDXExternalHandler_var handler{_externalHandler})
    handler->PutMessage(text, QORPartMessageLevel::kTexts, kHandlerKind);
}

// --- TIEs
// -----------------------------------------------------------------------------------------

template <>
HRESULT
TIE_QORIExchangeInputDocument<QORVRAXInterface>::GetProductName(QORUnicodeString& productName) {
  return this->Forward(
      [&](QORVRAXInterface& impl) { return impl.GetInputProductName(productName); });
}

// The document interface gets a new TIE for every query, never a linked one.
QORBaseUnknown* CreateTIEQORIExchangeInterfaceQORVRAXInterface(QORBaseUnknown* object,
                                                               void* context) {
  return QORBuildTie<TIE_QORIExchangeInterface<QORVRAXInterface>, QORIExchangeInterface,
                      QORVRAXInterface>(object, context, QORClassTieReused);
}

QOR_TIE_CREATOR(QORIExchangeBoundaryRepresentation, QORVRAXInterface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeInputDocument, QORVRAXInterface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeOutputDocument, QORVRAXInterface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeRepresentation, QORVRAXInterface, QORClassTieReused)
