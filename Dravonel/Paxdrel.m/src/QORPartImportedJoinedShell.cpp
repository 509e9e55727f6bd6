// Importer of an exchange joined shell: each element alone in a fresh M2 engine, then the bodies
// sewn in up to two passes, closed into a volume when they close up, and handed to the document.
#include "QORPartImportedJoinedShell.h"

#include "QORCloseOperator.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXMemoryManagement.h"
#include "QORDisplayAdvController.h"
#include "QORDomain.h"
#include "QORDynMassProperties3D.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORHRXJournalList.h"
#include "QORHybAssemble.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeJoinedShell.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeTransformation.h"
#include "QORIExchangeTrimmedSurface.h"
#include "QORMMMObject.h"
#include "QORMathTransformation.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedJoinedShellSupport.h"
#include "QORPartInterface.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

using namespace QORPartImportedElementSupport;
using namespace QORPartImportedJoinedShellSupport;

namespace {

/// Catalogue of the interruption message.
constexpr const char* kIgesCatalog = "QORIgesImport";

/// Dump causes of the element road.
constexpr int kCauseNoM2Object = 10;
constexpr int kCauseTransferFailed = 11;
constexpr int kCauseAlternateRaised = 12;

/// The joined-shell copy of QORDXFaceKO: 1 discards the first bodies up to the limit, 2 every
/// body. Bodies seen under it are counted for the module's life.
constexpr int kFaceKODiscardFirst = 1;
constexpr int kFaceKODiscardAll = 2;
constexpr int kFaceKOLimit = 49;
int gJoinedFaceKOCount = 0;

void DumpCause(int code) {
  if (QORPartFaceSpy::IsRecording())
    QORPartFaceSpy::AddCause(code);
}

/// The faces (cells of dimension 2) of body.
QORListPtrQORCell FacesOf(QORBody* body) {
  QORListPtrQORCell faces;
  if (body)
    body->GetCells(2, faces);
  return faces;
}

/// Channel value (0 to 1) times 255 to the nearest integer, halves upward.
int Channel(double value) { return static_cast<int>(std::floor(value * 255.0 + 0.5)); }

/// The property's information text, or "###" without a property.
QORUnicodeString InfoText(QORIExchangeProperty_var& property) {
  if (!property)
    return QORUnicodeString("###");
  QORUnicodeString text;
  // The text comes from the C heap and is ours to free, so it is copied into the string before it
  // goes.
  if (char* info = property->GetInfo()) {
    text = QORUnicodeString(info);
    std::free(info);
  }
  return text;
}

/// The property's type text, or "###" without a property.
QORUnicodeString TypeText(QORIExchangeProperty_var& property) {
  if (!property)
    return QORUnicodeString("###");
  QORUnicodeString type;
  property->GetType(&type);
  return type;
}

/// The element's own placement (QORIExchangeTransformation) as a new transformation the caller
/// deletes, or null without one or when it holds a value that is not finite.
QORMathTransformation* OwnPlacement(const QORBaseUnknown_var& element) {
  QORIExchangeTransformation_var placed(element);
  if (!placed)
    return nullptr;
  double rotation[9];
  double translation[3];
  if (placed->GetTransformation(rotation, translation) != S_OK)
    return nullptr;
  // One NaN or infinite value among the nine rotation or three translation values discards the
  // placement, so the body stays where it was made instead of being moved to unusable coordinates.
  for (double v : rotation)
    if (!std::isfinite(v))
      return nullptr;
  for (double v : translation)
    if (!std::isfinite(v))
      return nullptr;
  // A failed allocation also gives null, which ImportElement treats like an element without a
  // placement.
  return new (std::nothrow) QORMathTransformation(
      rotation[0], rotation[1], rotation[2], rotation[3], rotation[4], rotation[5], rotation[6],
      rotation[7], rotation[8], QORMathVector(translation[0], translation[1], translation[2]));
}

QORUnicodeString Number(int value) {
  QORUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

} // namespace

QOR_IMPLEMENT_CLASS(QORPartImportedJoinedShell, QORClassPlain, QORPartImportedElement,
                    QORNullLateType, "Dravonel")

QORPartImportedJoinedShell::QORPartImportedJoinedShell() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedJoinedShell");
}

QORPartImportedJoinedShell::~QORPartImportedJoinedShell() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedJoinedShell");
  _M2Y7Object = nullptr;
  RemoveList(_KeptImporters);
  _KeptImporters = nullptr;
}

// --- Virtual operations ------------------------------------------------------------------------

QORListValQORBaseUnknown_var*
QORPartImportedJoinedShell::CreateInBrastin(QORBaseUnknown_var& input,
                                            QORPartInterface* documentEngine) {
  // An input that is not a joined shell leaves this handle null, and CreateJoinedShell then
  // returns null before it touches the document's engine.
  QORIExchangeJoinedShell_var joinedShell(input);
  return CreateJoinedShell(joinedShell, documentEngine);
}

// The answer depends on how far JoinAndConclude got: 0 after a failed join or once a fully joined
// body has been given to the document there, 1 after a partial join whose body is only returned in
// the list.
int QORPartImportedJoinedShell::IsFeaturable() { return _IsJoined ? 1 : 0; }

HRESULT QORPartImportedJoinedShell::GetColorOverRiding() { return S_OK; }

// --- Public operations -------------------------------------------------------------------------

QORBody_var QORPartImportedJoinedShell::CreateForRattrap(QORBaseUnknown_var& input,
                                                         QORPartInterface* documentEngine) {
  QORIExchangeJoinedShell_var joinedShell(input);
  QORListValQORBaseUnknown_var* list = CreateJoinedShell(joinedShell, documentEngine);
  QORBody_var body;
  // Only a list of exactly one body counts. HandOverElementBodies can leave several unsewn bodies
  // in it, and the answer is then a null body.
  if (list && list->Size() == 1)
    body = QORBody_var((*list)[1]);
  RemoveList(list);
  return body;
}

// Builds parallel lists: entry n of cells, red, green, blue and opacity describes the same face.
// elementCells is an array with one list per kept importer. The caller owns everything returned
// here, also after an early return, and releases it with CleanProperties.
void QORPartImportedJoinedShell::GetFacesProperties(QORPartInterface* documentEngine,
                                                    QORListPtrQORCell*& cells, QORRawCollint*& red,
                                                    QORRawCollint*& green, QORRawCollint*& blue,
                                                    QORRawCollint*& opacity,
                                                    QORListValQORBaseUnknown_var*& elementCells,
                                                    int& count) {
  cells = new (std::nothrow) QORListPtrQORCell;
  red = new (std::nothrow) QORRawCollint;
  green = new (std::nothrow) QORRawCollint;
  blue = new (std::nothrow) QORRawCollint;
  opacity = new (std::nothrow) QORRawCollint;
  elementCells = nullptr;
  // count is not written on this way out, so the caller has to preset it, as JoinAndConclude does
  // with 0. Lists that were already allocated stay with the caller.
  if (!cells || !red || !green || !blue || !opacity || _NbKept == 0 || !_KeptImporters)
    return;
  count = _NbKept;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance()) {
    short simplify = 0;
    options->GetSimplifyMode(simplify);
    // The array is made only under a simplify mode above 0. Otherwise elementCells stays null, and
    // the loop below tests for that.
    if (simplify > 0)
      elementCells =
          new (std::nothrow) QORListValQORBaseUnknown_var[static_cast<std::size_t>(count)];
  }

  // count also sizes elementCells, so the loop must not run past it even if the list of importers
  // were longer. The list counts from 1 and the array from 0: importer 3 fills elementCells[2].
  for (int i = 1; i <= count && i <= _KeptImporters->Size(); ++i) {
    QORBaseUnknown_var& handle = (*_KeptImporters)[i];
    auto* importer = handle ? dynamic_cast<QORPartImportedElement*>(handle->GetImpl()) : nullptr;
    if (!importer)
      continue;
    // The starting value 1.0 becomes 255 in Channel, for the colours as well as the opacity.
    double channels[4] = {1.0, 1.0, 1.0, 1.0};
    QORIExchangeProperty_var property;
    const bool overriding = importer->IsOverRiding() != 0;
    if (overriding)
      KeptColour(importer, channels, property);
    // These are the faces as last set by the journal reports and MoveKeptFaces, not necessarily
    // those of the element's first body. Called before those updates, this method would return
    // faces of bodies that the join has since replaced.
    const QORListPtrQORCell faces = importer->GetListFaceHRX();
    for (int k = 1; k <= faces.Size(); ++k) {
      QORCell* face = faces[k];
      if (elementCells)
        elementCells[i - 1].Append(QORBaseUnknown_var(face));
      // The face has already gone into elementCells at this point, so an importer without a colour
      // of its own still has its faces listed there, while the colour lists leave them out.
      if (!overriding || !face)
        continue;
      cells->Append(face);
      red->Append(Channel(channels[0]));
      green->Append(Channel(channels[1]));
      blue->Append(Channel(channels[2]));
      opacity->Append(Channel(channels[3]));
      // The key is the persistent tag of the face in its present body, so the property has to be
      // stored after the join and the placement, when the tag is the final one.
      if (documentEngine)
        documentEngine->StoreProperty(face->GetPersistentTag(), property);
      if (LevelReached(_ExchangeErr, 4)) {
        const QORUnicodeString parameters[5] = {
            InfoText(property), TypeText(property), Number(Channel(channels[0])),
            Number(Channel(channels[1])), Number(Channel(channels[2]))};
        _ExchangeErr->PutMsgPars(5, parameters, "QORPartJoinProcessing.Info.Color",
                                 QORPartCatalog::kImport);
      }
    }
  }
}

// Moves each kept importer's faces one operation forward, replacing them by their last images in
// the journal. It has to run after every operation whose result is used, in order, because the
// next journal starts from the faces the previous one produced. A face split in two contributes
// both images, and a face without an image drops out if another face of the importer has one.
void QORPartImportedJoinedShell::ReportCellsOfFaceAfterJoin(QORHRXJournalList* journal) {
  if (!journal || !_KeptImporters)
    return;
  for (int i = 1; i <= _KeptImporters->Size(); ++i) {
    QORBaseUnknown_var& handle = (*_KeptImporters)[i];
    auto* importer = handle ? dynamic_cast<QORPartImportedElement*>(handle->GetImpl()) : nullptr;
    if (!importer)
      continue;
    const QORListPtrQORCell faces = importer->GetListFaceHRX();
    QORListPtrQORCell images;
    for (int k = 1; k <= faces.Size(); ++k) {
      QORListPtrQORCell last;
      journal->FindLasts(faces[k], last);
      for (int j = 1; j <= last.Size(); ++j)
        images.Append(last[j]);
    }
    // When the journal knows no image at all, the importer keeps the faces it had instead of being
    // left with an empty list.
    if (images.Size() > 0)
      KeptSetFaces(importer, images);
  }
}

void QORPartImportedJoinedShell::FillGeometricProperties(QORBody* body) {
  if (!body)
    return;
  ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerArea);
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  ScopedOperator<QORDynMassProperties3D> properties(QORDynCreateMassProperties3D(data.Ptr(), body));
  // Without an operator, as with a null body, _Center and _Measure keep the values they had before
  // the call.
  if (!properties)
    return;
  const QORMathPoint centre = properties->GetCenterOfGravity();
  _Center[0] = centre.GetX();
  _Center[1] = centre.GetY();
  _Center[2] = centre.GetZ();
  _Measure = properties->GetScalarMeasure();
}

// --- The element loop --------------------------------------------------------------------------

QORListValQORBaseUnknown_var*
QORPartImportedJoinedShell::CreateJoinedShell(QORIExchangeJoinedShell_var& joinedShell,
                                              QORPartInterface* documentEngine) {
  if (LevelReached(_ExchangeErr, 4))
    _ExchangeErr->PutUnicodeMessage(
        QORUnicodeString(" QORPartImportedJoinedShell::CreateJoinedShell "), 4);
  // Each of these early returns happens before NewDXM2Engine, so the document's engine is still
  // the one the caller had.
  if (!documentEngine || !joinedShell)
    return nullptr;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return nullptr;

  QORBaseUnknown_var input(joinedShell.Ptr());
  QORIExchangeProperty_var property(input);
  QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(documentEngine));
  documentEngine->NewDXM2Engine();
  Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Info.JoinStarting", 0);

  // The list returned by EnumElements belongs to this method. The smart pointer frees it on every
  // way out, exceptions included.
  const std::unique_ptr<QORListValQORBaseUnknown_var> elements(joinedShell->EnumElements());
  const float tolerance = joinedShell->GetTolerance();
  PartTracePrint(4, "tolerance Joinedshell  : %f \n", static_cast<double>(tolerance));
  documentEngine->CleanContainerOff();
  QORDisplayAdvController* controller = QORDisplayAdvController::GetCurrentController();
  QORDXImportEdgeTracker::CreateInstance();

  // Declared outside the try block so that the catch below can still reach the bodies of the
  // elements imported before the exception.
  ElementBodies bodies;
  QORListValQORBaseUnknown_var* result = nullptr;
  try {
    if (!elements) {
      Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Error.JoinNoElement", 0);
    } else {
      _NbKept = 0;
      _NbElements = elements->Size();
      for (int i = 1; i <= _NbElements; ++i) {
        // An interruption ends only the element loop. The bodies made so far still go through
        // JoinAndConclude and reach the document sewn as far as they can be.
        if (controller && controller->IsInterrupted()) {
          if (_ExchangeErr)
            _ExchangeErr->PutMsgPard(nullptr, "fileIGESelement.Msg.InterruptConversion",
                                     kIgesCatalog, 0);
          break;
        }
        QORBaseUnknown_var element = (*elements)[i];
        ImportElement(i, element, documentEngine, document, bodies);
        // Runs whatever became of the element, so the next one never meets M2 objects of this one.
        // The failing roads in ImportElement renew the engine too; doing it again here covers the
        // road that succeeds.
        documentEngine->NewDXM2Engine();
      }
    }
    // Also called without elements or without a single body. MakeJoin then gives no operator, both
    // passes stay without bodies, and the JoinNOK message goes out.
    JoinAndConclude(joinedShell, input, documentEngine, document, bodies, result);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Error.JoinNOKFace", 0);
    PartTracePut(4, "<E> QORPartImportedJoinedShell: exception\n");
    // The elements already imported are not lost with the exception: each body becomes a datum
    // feature of its own, unsewn.
    HandOverElementBodies(documentEngine, bodies, result);
  }
  return result;
}

// Finds an importer for one element, lets it build an M2 object, transfers that object into a body
// and records the body for the join. A failed transfer may get a second attempt through
// AlternateCreateM2Y7. An element that fails adds no entry, so an index into the recorded bodies
// is not the element's position in the joined shell; elementPositions keeps that one.
void QORPartImportedJoinedShell::ImportElement(int index, QORBaseUnknown_var& element,
                                               QORPartInterface* documentEngine,
                                               QORIExchangeInterface_var& document,
                                               ElementBodies& bodies) {
  QORIExchangeProperty_var elementProperty(element);
  Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Info.ProcessingElement", 1);
  PartTracePrint(6, "Number of Face from Joinedshell to create in Part : %d \n", index);
  if (!element)
    return;

  // The importer is looked for in four steps, and each runs only if the one before gave nothing:
  // the document by element, the static mapping, the document by the element's kind, and for a
  // face this module's own importer.
  QORIExchangeElement_var handle = documentEngine->CreateOutputElement(element);
  if (!handle)
    if (const QORExchangeMapping* mapping = StaticMapping())
      handle = QORIExchangeElement_var(mapping->Construct(element.Ptr()));
  // A document that does not dispatch by element is asked by the element's kind.
  if (!handle) {
    if (QORIExchangeTrimmedSurface_var(element))
      handle = documentEngine->CreateOutputElement(QORIExchangeTrimmedSurface::ClassId());
    else if (QORIExchangeFace_var(element))
      handle = documentEngine->CreateOutputElement(QORIExchangeFace::ClassId());
  }
  // Outside an import loop, or while the dispatcher offers no face importer, the module's own
  // face importer takes a face element.
  if (!handle && QORIExchangeFace_var(element)) {
    if (auto* face = new (std::nothrow) QORPartImportedFace) {
      handle = QORIExchangeElement_var(static_cast<QORBaseUnknown*>(face));
      // The handle holds its own reference by now. Giving up the one that came with new leaves the
      // handle as the owner, and without this line the importer would never be freed.
      face->Release();
    }
  }
  // An element that no importer takes is skipped without an error message, and the loop goes on
  // with the next one.
  if (!handle)
    return;
  QORDXM2Engine* engine = documentEngine->GetDXM2Engine();
  // importer is a bare pointer into the object held by handle, so handle has to live as long as
  // importer is used. A handle of another implementation gives null and is skipped below.
  auto* importer = dynamic_cast<QORPartImportedElement*>(handle->GetImpl());
  if (!engine || !importer) {
    documentEngine->NewDXM2Engine();
    return;
  }

  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  QORBody_var body;
  const int faceKO = QORPartSettings::Loaded()._ImportedJoinedShell.QORDXFaceKO;
  // The common end of the failing roads after the first transfer. A null trace means that the
  // caller has already traced, and createMessage decides whether the general Create error follows
  // the M2Y7KO message. The caller must return right after it, because the engine it was using has
  // been replaced.
  auto failure = [&](const char* trace, bool createMessage) {
    if (trace)
      PartTracePut(4, trace);
    // RetrieveGeometry has to come before NewDXM2Engine: it runs while the engine that worked on
    // this element is still the document's current one. The road without an M2 object below keeps
    // the same order.
    importer->RetrieveGeometry(documentEngine, element);
    documentEngine->NewDXM2Engine();
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Error.M2Y7KO",
           QORPartMessageLevel::kErrors);
    if (createMessage)
      Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Error.Create", 0);
  };

  try {
    importer->SetTransfo(_Transfo);
    QORMMMObject* object = nullptr;
    QORDXMemoryManagement* memory = QORDXMemoryManagement::GetDXMemoryManagement();
    // After a memory warning no M2 object is attempted, and the element ends on the same road as
    // one whose object could not be built. Without a memory manager the import simply goes ahead.
    if (!memory || memory->MemoryWarningOccured() == 0)
      object = importer->CreateM2Y7(element, documentEngine);
    if (!object) {
      PartTracePut(4, "<E> QORPartImportedElement::Create:  CreateM2Y7 a echoue \n");
      DumpCause(kCauseNoM2Object);
      // The answer is not used here. Only a failed transfer can lead to the alternate attempt, not
      // a missing M2 object.
      importer->ErrorHandling(GetSpecialStatus(element.Ptr()), element, document, engine);
      importer->RetrieveGeometry(documentEngine, element);
      documentEngine->NewDXM2Engine();
      return;
    }

    // The inner try turns an exception in Transfer into a null body, so that it takes the same
    // road as a plain failure and can still get the alternate attempt. Left to the outer catch,
    // the element would end without its error handling.
    try {
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Info.R2I7Duduvo",
             QORPartMessageLevel::kErrors);
      body = engine->Transfer(object);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      body = nullptr;
    }

    if ((faceKO == kFaceKODiscardFirst || faceKO == kFaceKODiscardAll) && body) {
      ++gJoinedFaceKOCount;
      // The counter has already been raised, so under mode 1 bodies 1 to 49 are discarded and the
      // 50th is the first one kept. Mode 2 discards the body whatever the count.
      if (!(gJoinedFaceKOCount > kFaceKOLimit && faceKO == kFaceKODiscardFirst)) {
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
          Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Warning.DebugFaceKO",
               QORPartMessageLevel::kErrors);
        // The body lives in the container, so it has to be removed there. Clearing the handle
        // alone would leave its geometry behind.
        if (container)
          container->Remove(body.Ptr());
        body = nullptr;
      }
    }

    if (!body) {
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
        Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Warning.TransfKO",
             QORPartMessageLevel::kDetails);
      DumpCause(kCauseTransferFailed);
      const int answer =
          importer->ErrorHandling(GetSpecialStatus(element.Ptr()), element, document, engine);
      // The second attempt needs both the importer's consent and a faceKO of 0. With the debug
      // setting on, an alternate body would otherwise take the place of the one just discarded.
      if (answer != kTryAlternate || faceKO != 0) {
        failure("<E> QORPartImportedElement::Create:  M2Engine->Transfer a echoue \n", true);
        return;
      }
      // The alternative attempt, in an engine of its own.
      documentEngine->NewDXM2Engine();
      // The pointer has to be fetched again because NewDXM2Engine has replaced the engine it
      // pointed to. If no engine comes back, object stays null and the element fails below.
      engine = documentEngine->GetDXM2Engine();
      object = engine ? importer->AlternateCreateM2Y7(element, documentEngine) : nullptr;
      if (!object) {
        PartTracePut(4, "<E> QORPartImportedElement::Create:  CreateM2Y7 a echoue dans la "
                        "rattrap\n");
        DumpCause(kCauseNoM2Object);
        importer->ErrorHandling(GetSpecialStatus(element.Ptr()), element, document, engine);
        failure(nullptr, true);
        return;
      }
      try {
        body = engine->Transfer(object);
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
          Send(_ExchangeErr, elementProperty.Ptr(), "QORPartImportedElement.Info.R2I7Duduvo",
               QORPartMessageLevel::kDetails);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        PartTracePut(4, "<E> QORPartImportedElement::Create:  body invalide au check \n");
        DumpCause(kCauseAlternateRaised);
        importer->ErrorHandling(GetSpecialStatus(element.Ptr()), element, document, engine);
        // After an exception in the second transfer the Create message is left out, unlike on the
        // other failing roads of this attempt. M2Y7KO still goes out if the message level allows
        // it.
        failure(nullptr, false);
        return;
      }
      if (!body) {
        DumpCause(kCauseTransferFailed);
        importer->ErrorHandling(GetSpecialStatus(element.Ptr()), element, document, engine);
        failure("<E> QORPartImportedElement::Create:  M2Engine->Transfer a echoue \n", true);
        return;
      }
    }

    // Success. A placed trimmed surface's body is moved by its own placement alone: the joined
    // shell's placement is applied once, to what the join makes.
    QORIExchangeTrimmedSurface_var trimmed(element);
    if (trimmed) {
      // Comes before the move, because a successful move then overwrites the importer's faces with
      // those of the moved body. In the other order the faces of the removed body could come back.
      importer->UpDateListFaceHRX(0);
      if (std::unique_ptr<QORMathTransformation> own{OwnPlacement(element)}) {
        QORListValQORULONG32 oldIds;
        QORListValQORULONG32 newIds;
        QORBody_var moved(
            ApplyTransformationOnBody(body, container, own.get(), oldIds, newIds).Ptr());
        // The move makes a new body, and the old one goes only once the new one exists. If the
        // move fails, the element continues with its unmoved body and the faces recorded for it.
        if (moved) {
          container->Remove(body.Ptr());
          body = moved;
          KeptSetFaces(importer, FacesOf(body.Ptr()));
        }
      }
      // Only trimmed surfaces enter this list, so the colours and the face updates after each pass
      // concern them alone. _NbKept rises together with the list, and GetFacesProperties relies on
      // the two agreeing.
      if (!_KeptImporters)
        _KeptImporters = new (std::nothrow) QORListValQORBaseUnknown_var;
      if (_KeptImporters) {
        _KeptImporters->Append(QORBaseUnknown_var(handle.Ptr()));
        ++_NbKept;
      }
    }
    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    int mode = 0;
    // The S_OK answer decides, together with _ReportProperties; the value returned in mode is not
    // looked at.
    if (options && options->GeometricPropertiesRequested(mode) == S_OK && _ReportProperties)
      PrintGeometricProperties(body.Ptr(), element);
    importer->ErrorHandling(QORPartStatus::kCreated, element, document, engine);

    // Stays 0 when the body has no face or its first face has no property in the document.
    int firstFaceId = 0;
    const QORListPtrQORCell faces = FacesOf(body.Ptr());
    if (faces.Size() > 0 && faces[1]) {
      QORIExchangeProperty_var faceProperty;
      documentEngine->GetPropertyFromHRXID(faces[1]->GetPersistentTag(), faceProperty);
      if (faceProperty)
        faceProperty->GetId(&firstFaceId);
    }
    // The four vectors grow together, so one index means the same element in all of them.
    // HandOverElementBodies and JoinAndConclude pair bodies with elements this way, and an entry
    // added to one vector alone would shift every later pair.
    bodies.bodies.push_back(body);
    bodies.elements.push_back(element);
    bodies.firstFaceIds.push_back(firstFaceId);
    bodies.elementPositions.push_back(index);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // A body that was made but not recorded would be known to nobody, so it is removed from the
    // container. The exception stops here, and the remaining elements are still imported.
    if (body && container)
      container->Remove(body.Ptr());
  }
}
