// Face importer: the face imported alone as a body of its own, and its recovery by re-creation
// in fresh M2 engines with an orientation repair.
#include "QORPartImportedFace.h"

#include "QORBody.h"
#include "QORDXM2Engine.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeometry.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeProperty.h"
#include "QORMMMError.h"
#include "QORMMMObject.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartShellSpy.h"
#include "QORPartTrace.h"

#include <cstdlib>

using QORPartImportedElementSupport::DocumentEngineOf;
using QORPartImportedElementSupport::Send;

namespace {

// Causes recorded on the face's diagnostic record.
constexpr int kCauseNoM2Object = 10;
constexpr int kCauseTransferFailed = 11;
constexpr int kCauseOwnFaceIncomplete = 23;
constexpr int kCauseOrientation = 24;

// Statistics counter of the faces recovery rescued.
constexpr int kStatRescuedFaces = 20;

// The repairs the re-creations try, in order, when the split gives nothing.
constexpr short kModeReverseSupport = 1;

constexpr const char* kTextCreateBody = "QORPartImportedFace::CreateBody\n";
constexpr const char* kTextNoM2Object =
    "<E> QORPartImportedFace::CreateBody:  CreateM2Y7 a echoue \n";

bool DumpOn() { return QORDXHRXGetDumpLevel() > 0; }

void DumpCause(int cause) {
  if (DumpOn() && QORPartFaceSpy::GetCurrent())
    QORPartFaceSpy::AddCause(cause);
}

/// QORDXForceSplit, read at each use: present means the split replaces the first transfer.
bool ForceSplitAsked() { return std::getenv("QORDXForceSplit") != nullptr; }

/// The document engine as the exchange document handle the importer base's analysis takes.
QORIExchangeInterface_var DocumentHandle(QORPartInterface* engine) {
  return QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(engine));
}

} // namespace

// --- The face alone ------------------------------------------------------------------------------

QORBaseUnknown_var QORPartImportedFace::Create(QORBaseUnknown_var& input,
                                               QORIExchangeInterface_var& document) {
  if (!document)
    return QORBaseUnknown_var();
  QORPartInterface* engine = DocumentEngineOf(document);
  if (!engine)
    return QORBaseUnknown_var();
  // Kept before CreateBody, which gives up at once on an input without property: the KO road
  // below still needs the document engine.
  _PartInterface = engine;

  QORBody* body = CreateBody(input, engine);
  int status = 0;
  if (body) {
    // The face alone is placed here; CreateBody never moves, since the shell moves its bodies as
    // a whole. A body whose move fails stays where it was made.
    QORBaseUnknown_var feature = MovedByTransfo(QORBaseUnknown_var(body), document);
    status = engine->CreateDatumFeatureM2Y7(feature, input, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, this, QORPartDatumType::kSurface,
                                            QORBaseUnknown_var(), 0, nullptr);
  } else {
    RetrieveGeometry(engine, input);
  }
  UpdateReport(status, input);
  return QORBaseUnknown_var();
}

// --- The face's body, with its recovery ----------------------------------------------------------

QORBody* QORPartImportedFace::CreateBody(QORBaseUnknown_var& input,
                                         QORPartInterface* documentEngine) {
  PartTracePut(4, kTextCreateBody);
  _RecoveryActive = 1;
  QORIExchangeProperty_var property(input);
  if (!property)
    return nullptr;
  int id = 0;
  _FaceId = property->GetId(&id) == S_OK ? id : 0;
  PartTracePrint(4, "Traitement de la face : %ld\n", static_cast<long>(_FaceId));
  if (!documentEngine)
    return nullptr;
  _PartInterface = documentEngine;
  // The M2 object of an earlier call points into the engine this call deletes.
  _M2Y7Object = nullptr;
  documentEngine->NewDXM2Engine();
  QORDXM2Engine* m2Engine = documentEngine->GetDXM2Engine();
  if (!m2Engine)
    return nullptr;

  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  QORBody* body = nullptr;
  try {
    CreateM2Y7(input, documentEngine);
    if (!_M2Y7Object) {
      DumpCause(kCauseNoM2Object);
      PartTracePut(4, kTextNoM2Object);
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceNotCreatedFirstTry",
           QORPartMessageLevel::kAlways);
    } else {
      const bool forceSplit = ForceSplitAsked();
      try {
        if (forceSplit)
          Rattrap_Split(documentEngine, input, body);
        else
          body = m2Engine->Transfer(_M2Y7Object);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        body = nullptr;
      }

      bool success = false;
      if (forceSplit) {
        // The split made engines of its own and deleted the first one: its body is the result,
        // and the identifiers are read from the engine the document holds now.
        success = body != nullptr;
        if (success)
          GetAndStoreHRXIdList(documentEngine->GetDXM2Engine());
      } else if (!body) {
        QORIExchangeInterface_var handle = DocumentHandle(documentEngine);
        AnalyseResultTrsfM2Y7(m2Engine, body, input, handle);
      } else {
        CreateListOfCells();
        success = !DropBodyIfOwnFaceFailed(m2Engine, body, true);
        if (success)
          GetAndStoreHRXIdList(m2Engine);
      }

      if (!success && !forceSplit) {
        const int result =
            QORPartSettings::Loaded()._ImportedFace.QORDXOldRattrap
                ? Rattrap(input, documentEngine->GetDXM2Engine(), body, kModeReverseSupport)
                : Rattrap_Split(documentEngine, input, body);
        if (result != 0) {
          if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
            stats->Add(kStatRescuedFaces, 1);
          if (DumpOn()) {
            if (QORPartFaceSpy* record = QORPartFaceSpy::GetCurrent())
              QORPartFaceSpy::Dump(record, 0);
            QORPartShellSpy::AddReorientedFaces(1);
          }
        }
        _CreationSucceeded = result;
      } else if (!success) {
        _CreationSucceeded = 0;
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedFace::CreateBody\n");
    if (body && container)
      container->Remove(body);
    body = nullptr;
  }

  if (body)
    return body;
  if (DumpOn() && QORPartFaceSpy::GetCurrent()) {
    QORPartFaceSpy::AddCause(kCauseTransferFailed);
  } else {
    if (QORPartFaceSpy::GetCurrent() == _FaceSpy)
      QORPartFaceSpy::SetCurrent(nullptr);
    QORPartFaceSpy::Free(_FaceSpy);
    _FaceSpy = nullptr;
  }
  return nullptr;
}

bool QORPartImportedFace::DropBodyIfOwnFaceFailed(QORMMMEngine* engine, QORBody*& body,
                                                  bool markNotThin) {
  if (!engine)
    return false;
  QORListPtr<QORMMMObject> objects;
  QORListPtr<QORMMMError> errors;
  QORListPtr<QORGeometry> geometries;
  const int count = engine->GetUnsuccessfullObjects(objects, errors, geometries);
  bool listed = false;
  if (count != 0) {
    for (int i = 1; i <= objects.Size(); ++i) {
      QORMMMObject* object = objects[i];
      if (!object || object->GetType() != QORMMMTypeFace || object != _M2Y7Object)
        continue;
      PartTracePrint(4, "Face incomplete par M2Y7 No %d\n", static_cast<int>(object->GetId()));
      DumpCause(kCauseOwnFaceIncomplete);
      listed = true;
      if (markNotThin)
        _NotThin = 1;
    }
  }
  for (int i = 1; i <= errors.Size(); ++i)
    if (errors[i])
      errors[i]->Release();
  errors.RemoveAll();
  objects.RemoveAll();
  geometries.RemoveAll();
  if (listed)
    _Cells.RemoveAll();
  if (listed && body) {
    // What came out is not this face: it leaves the container at once, so that no later step
    // (and no caller) meets it.
    if (_PartInterface)
      if (QORGeoFactory_var container = _PartInterface->GetGeometricContainer())
        container->Remove(body);
    body = nullptr;
  }
  return listed;
}

// --- Re-creation -------------------------------------------------------------------------------

int QORPartImportedFace::Rattrap(QORBaseUnknown_var& input, QORDXM2Engine* /*engine*/,
                                 QORBody*& body, short mode) {
  QORIExchangeProperty_var property(input);
  Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.Rattrap",
       QORPartMessageLevel::kAlways);
  if (!_PartInterface)
    return 0;
  body = nullptr;
  int result = 0;
  if (QORPartSettings::Loaded()._ImportedFace.QORDXNoRattrapFace != 0)
    return 0;
  _M2Y7Object = nullptr;
  _PartInterface->NewDXM2Engine();
  QORDXM2Engine* m2Engine = _PartInterface->GetDXM2Engine();
  if (!m2Engine)
    return 0;
  _IntermediateCurves.RemoveAll();
  _IntermediatePCurves.RemoveAll();
  _SupportSurfaces.RemoveAll();
  _RecoveryMode = mode;

  QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
  try {
    PartTracePut(4, kTextCreateBody);
    _RecoveryActive = 1;
    CreateM2Y7(input, _PartInterface);
    if (!_M2Y7Object) {
      DumpCause(kCauseNoM2Object);
      PartTracePut(4, kTextNoM2Object);
      return 0;
    }
    try {
      body = m2Engine->Transfer(_M2Y7Object);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      body = nullptr;
    }
    if (!body) {
      QORIExchangeInterface_var handle = DocumentHandle(_PartInterface);
      AnalyseResultTrsfM2Y7(m2Engine, body, input, handle);
    } else {
      CreateListOfCells();
      DropBodyIfOwnFaceFailed(m2Engine, body, false);
    }
    _IntermediateCurves.RemoveAll();
    _IntermediatePCurves.RemoveAll();
    _SupportSurfaces.RemoveAll();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (body && container)
      container->Remove(body);
    body = nullptr;
  }

  if (body) {
    result = 1;
    DumpCause(kCauseOrientation);
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Info.FaceOrientation",
         QORPartMessageLevel::kAlways);
  }
  _CreationSucceeded = result;
  return result;
}
