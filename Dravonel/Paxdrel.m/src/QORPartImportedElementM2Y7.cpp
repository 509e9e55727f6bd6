// The importer base's road through the M2 engine: the M2 object of the element transferred into
// a body, the engine's complaints read, the alternative attempt, and the datum feature.
#include "QORPartImportedElement.h"

#include "QORBody.h"
#include "QORDXM2Engine.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeResultTable.h"
#include "QORGeometry.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORMMMEngine.h"
#include "QORMMMError.h"
#include "QORMMMObject.h"
#include "QORPartCleanCurve.h"
#include "QORPartError.h"
#include "QORPartError_UnusedEntity.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORReport.h"

using namespace QORPartImportedElementSupport;

namespace {

// Turns one exchange element into a datum feature by building an M2 object, transferring it into a
// body, cleaning that body's topology and handing it to the document engine. CreateWithM2Y7 drives
// these steps and returns an empty handle on the paths that return, so the outcome shows in the
// document, the results and the messages. AnalyseResultTrsfM2Y7 runs after a transfer and can take
// the body away, which sends control to one alternative attempt or to the failure end. The steps
// share _M2Y7Object, which belongs to the current M2 engine and must be made again once that
// engine is renewed. DatumTypeFromBody picks the feature type from the finished body.
const char* const kSourceFile = "QORPartImportedElement";

// Bodies discarded by the QORDXFaceKO rule since the module was loaded. The rule discards the
// first kFaceKOLimit - 1 of them; the road runs on the host's one calling thread.
int gFaceKOCount = 0;
// The counter is raised before it is compared, so with 50 the 49th body is still discarded and the
// 50th goes through.
constexpr int kFaceKOLimit = 50;
constexpr int kFaceKODiscard = 1;

// QORDXInvalidM2Y7 levels from which engine errors make the element invalid.
constexpr int kInvalidDomainLevel = 1;
// Levels add up: at 2 both invalid domains and intersecting loops count, at 1 only invalid
// domains, at 0 neither.
constexpr int kIntersectingLoopsLevel = 2;

// Property type text of a join element.
constexpr const char* kJoinType = "300";

// A null error answers false, so a caller treats it as an ordinary failure and not as an unused
// entity.
bool IsUnusedEntity(const ThrowSmartPtr<QORError>& error) {
  return error && error->IsAKindOf(QORPartError_UnusedEntity::ClassName());
}

// Dump causes of this road, added to the current face record while the dump is on.
constexpr int kCauseNoM2Object = 10;
constexpr int kCauseTransferFailed = 11;
constexpr int kCauseAlternateRaised = 12;
constexpr int kCauseOwnFaceIncomplete = 23;

void DumpCause(int code) {
  if (QORPartFaceSpy::IsRecording())
    QORPartFaceSpy::AddCause(code);
}

// Where the road goes after the first attempt.
enum class Next { Feature, Alternate, Failure };

} // namespace

int QORPartImportedElement::FaceKOCount() { return gFaceKOCount; }

// The domain of highest dimension decides: a body with a wire (1) and a face (2) gives 2 and so
// kSurface.
int QORPartImportedElement::DatumTypeFromBody(QORBody* body) {
  if (!body)
    return QORPartDatumType::kNone;
  // Starts below the dimension of a point, so a body without domains reaches the default case and
  // gives kNone.
  int highest = -1;
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i)
    if (QORDomain* domain = body->GetDomain(i))
      if (domain->GetDimension() > highest)
        highest = domain->GetDimension();
  switch (highest) {
  case 3:
    return QORPartDatumType::kOpenShell; // open shell or solid made from a single element
  case 2:
    return QORPartDatumType::kSurface;
  case 1:
    return QORPartDatumType::kWire;
  case 0:
    return QORPartDatumType::kPoint;
  default:
    return QORPartDatumType::kNone;
  }
}

// Reads what the engine could not transfer, reports it and records a status for the element. The
// body is passed by reference and becomes null when the element's own face is among the failures.
// Returns 1 without an engine, otherwise 0; a lost body is seen in the pointer, not in the answer.
HRESULT QORPartImportedElement::AnalyseResultTrsfM2Y7(QORDXM2Engine* engine, QORBody*& body,
                                                      QORBaseUnknown_var& input,
                                                      QORIExchangeInterface_var& document) {
  if (!engine)
    return 1;
  QORListPtr<QORMMMObject> objects;
  QORListPtr<QORMMMError> errors;
  QORListPtr<QORGeometry> geometries;
  const int count = engine->GetUnsuccessfullObjects(objects, errors, geometries);
  QORIExchangeProperty_var property(input);
  const int invalidLevel = QORPartSettings::Loaded()._ImportedElement.QORDXInvalidM2Y7;

  if (count != 0 && errors.Size() > 0) {
    // Both bounds are needed because count and the list come separately from the engine: a count
    // of 3 with two errors reads errors 1 and 2. These lists are numbered from 1.
    for (int i = 1; i <= count && i <= errors.Size(); ++i) {
      QORMMMError* error = errors[i];
      if (!error)
        continue;
      // The diagnostic goes out before the catalogue is tested, so errors from other catalogues
      // are still reported although they set no status.
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        Send(_ExchangeErr, property, "QORPartImportedElement.Warning.ErreurTrsfM2Y7",
             QORPartMessageLevel::kErrors, error->GetNLSDiagnostic());
      const QORUnicodeString& catalog = error->GetMsgCatalog();
      if (catalog != QORMMMCatalogGeometry && catalog != QORMMMCatalogEngine)
        continue;
      const QORUnicodeString& id = error->GetMsgId();
      // Zero means that the error leaves the element's result alone. With invalidLevel 1,
      // InvalidDomainERR_410 gives kInvalid while IntersectingLoopsERR_412 stays at 0;
      // ThinFaceERR_414 gives kDegenerate at any level.
      int status = 0;
      if (id == "ThinFaceERR_414")
        status = QORPartStatus::kDegenerate;
      else if (id == "InvalidDomainERR_410" && invalidLevel >= kInvalidDomainLevel)
        status = QORPartStatus::kInvalid;
      else if (id == "IntersectingLoopsERR_412" && invalidLevel >= kIntersectingLoopsLevel)
        status = QORPartStatus::kInvalid;
      if (status != 0)
        PutResult(input.Ptr(), document.Ptr(), status);
    }
  }

  if (body && count != 0 && objects.Size() > 0) {
    for (int i = 1; i <= objects.Size(); ++i) {
      QORMMMObject* object = objects[i];
      // Failed objects other than the element's own face do not cost the body. The comparison is
      // by pointer, so _M2Y7Object must still be the object given to this engine.
      if (!object || object->GetType() != QORMMMTypeFace || object != _M2Y7Object)
        continue;
      // The element's own face did not transfer: what came out is not the element.
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        Send(_ExchangeErr, property, "QORPartImportedElement.Warning.M2Y7TrsfEchec",
             QORPartMessageLevel::kErrors, object->GetId());
      PartTracePrint(4, "Face incomplete par M2Y7 No %d\n", static_cast<int>(object->GetId()));
      DumpCause(kCauseOwnFaceIncomplete);
      // Clears the caller's pointer and does not delete the body, which stays in the container
      // until the caller's cleanup deals with it.
      body = nullptr;
    }
  }

  // Each error in the list holds a reference that has to be given back here, before the list is
  // emptied and its pointers are lost.
  for (int i = 1; i <= errors.Size(); ++i)
    if (errors[i])
      errors[i]->Release();
  errors.RemoveAll();
  objects.RemoveAll();
  geometries.RemoveAll();
  return 0;
}

// Runs the whole conversion of one element. An unused-entity error ends it quietly with an empty
// handle; other errors that reach the outer catch are thrown again to the caller after cleanup.
QORBaseUnknown_var QORPartImportedElement::CreateWithM2Y7(QORBaseUnknown_var& input,
                                                          QORIExchangeInterface_var& document) {
  // Tested first because DocumentEngineOf raises an error on a null handle.
  if (!document)
    return QORBaseUnknown_var();
  QORPartInterface* engine = DocumentEngineOf(document);
  if (!engine)
    return QORBaseUnknown_var();

  ScopedMeasure createMemory(ScopedMeasure::Kind::Memory, kMemoryCreate);
  // The element starts on a fresh M2 engine, so failures left by the previous element cannot be
  // read as its own.
  IntermediateCleaner();
  engine->NewDXM2Engine();
  if (!engine->GetDXM2Engine())
    return QORBaseUnknown_var();

  QORIExchangeProperty_var property(input);
  QORGeoFactory_var container = engine->GetGeometricContainer();
  // Unless the element becomes a datum feature, what its attempts left in the container goes
  // (its KO bodies stay when the document keeps them). Made before the body handle, so that the
  // handle is gone when the guard removes.
  ScopedLeftovers leftovers(container.Ptr());
  const int faceKO = QORPartSettings::Loaded()._ImportedElement.QORDXFaceKO;
  // The body made so far, held by the container; a handle keeps it while the road runs.
  QORBody_var made;
  QORBody* body = nullptr;

  // The object of a fresh M2 creation: the engine the field pointed into is gone.
  auto createM2 = [&](bool alternate) {
    _M2Y7Object = nullptr;
    QORMMMObject* object =
        alternate ? AlternateCreateM2Y7(input, engine) : CreateM2Y7(input, engine);
    if (object && !_M2Y7Object)
      _M2Y7Object = object;
  };
  // Sets body and made together. If Transfer raises, neither is assigned, and both keep the values
  // they had before the call.
  auto transfer = [&]() {
    ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerTransfer);
    ScopedMeasure memory(ScopedMeasure::Kind::Memory, kMemoryTransfer);
    body = engine->GetDXM2Engine()->Transfer(_M2Y7Object);
    made = body;
  };
  // The status is asked for at the time of the call, so that a result recorded by the analysis
  // just before can count.
  auto handleError = [&]() {
    return ErrorHandling(GetSpecialStatus(input.Ptr()), input, document, engine->GetDXM2Engine());
  };
  // No level test is needed for a message sent at kAlways, and Send itself accepts a null sink.
  auto sendKey = [&](const QORUnicodeString& key) {
    Send(_ExchangeErr, property, key.ConvertToChar(), QORPartMessageLevel::kAlways);
  };
  auto sendM2Y7KO = [&]() {
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, property, "QORPartImportedElement.Error.M2Y7KO",
           QORPartMessageLevel::kErrors);
  };

  try {
    PartTracePut(4, "QORPartImportedElement::Create\n");
    if (_ExchangeErr) {
      // This key stays when the input has no exchange property and its type cannot be asked; a
      // property of type "300" selects the join message.
      const char* key = "QORPartImportedElement.Info.NewElemProcessing";
      if (property) {
        QORUnicodeString type;
        property->GetType(&type);
        key = type == kJoinType ? "QORPartImportedElement.Info.JoinProcessing"
                                : "QORPartImportedElement.Info.ElemProcessing";
      }
      Send(_ExchangeErr, property, key, QORPartMessageLevel::kAlways);
    }

    try {
      // Asked before any M2 object is made, so a stop costs no creation or transfer.
      if (MustStopImport())
        (new QORPartError)->Throw(kSourceFile, __LINE__);
      createM2(false);

      Next next = Next::Feature;
      if (!_M2Y7Object) {
        PartTracePut(4, "<E> QORPartImportedElement::Create:  CreateM2Y7 a echoue \n");
        DumpCause(kCauseNoM2Object);
        const int status = GetSpecialStatus(input.Ptr());
        // An answer of kTryAlternate does not return. Body is still null, so control falls through
        // to the missing-body step below, which asks handleError again and chooses the next step.
        if (ErrorHandling(status, input, document, engine->GetDXM2Engine()) != kTryAlternate) {
          QORUnicodeString key;
          ResultForErr(status, key);
          sendKey(key);
          // A not-supported element has no geometry to keep.
          if (status != QORPartStatus::kNotSupported)
            RetrieveGeometry(engine, input);
          return QORBaseUnknown_var();
        }
      } else {
        try {
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
            Send(_ExchangeErr, property, "QORPartImportedElement.Info.R2I7Duduvo",
                 QORPartMessageLevel::kErrors);
          transfer();
          AnalyseResultTrsfM2Y7(engine->GetDXM2Engine(), body, input, document);
        } catch (...) {
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
          // A stopped import stops here too; any other failure of the transfer is a missing body.
          if (IsUnusedEntity(error))
            throw;
          // A null body is how a raised transfer joins the path of a transfer that simply gave
          // nothing.
          body = nullptr;
        }
      }

      // Topology reduction: the loops of the body's faces cleaned and the faces joined again, at
      // the options' tolerance and angle when they give them (and not at all when they refuse).
      if (body && container) {
        // These values hold when there are no options; otherwise GetTopoReductionMode receives
        // both and may replace them. An answer other than S_OK skips the cleaning.
        double tolerance = container->GetResolution();
        double angle = -1.0;
        QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
        if (!options || options->GetTopoReductionMode(tolerance, angle) == S_OK) {
          try {
            const int answer = QORPartCleanCurve::CleanFaceJoin(body, container.Ptr(), tolerance,
                                                                angle, property.Ptr());
            // The handle is taken again from body after the cleaning, so that made and body name
            // the same object if the call replaced it.
            made = body;
            if (answer != 0 && LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
              Send(_ExchangeErr, property, "QORPartImportedElement.Info.ReductionTopoFailure",
                   QORPartMessageLevel::kErrors, answer);
          } catch (...) {
            // A failed reduction is not a failed element: the error is caught here, a warning is
            // sent and the road goes on with the body it has.
            ThrowSmartPtr<QORError> error = QORCatchPlatformError();
            if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
              Send(_ExchangeErr, property, "QORPartImportedElement.Warning.ExcReductionTopo",
                   QORPartMessageLevel::kErrors);
          }
        }
      }

      if (faceKO == kFaceKODiscard && body) {
        ++gFaceKOCount;
        if (gFaceKOCount < kFaceKOLimit) {
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
            Send(_ExchangeErr, property, "QORPartImportedElement.Warning.DebugFaceKO",
                 QORPartMessageLevel::kErrors);
          body = nullptr;
        }
      }
      // Unlike the rule above, a forced KO leaves the alternative attempt open, since only faceKO
      // is tested for that.
      if (_IsKOForced)
        body = nullptr;

      if (!body) {
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
          Send(_ExchangeErr, property, "QORPartImportedElement.Warning.TransfKO",
               QORPartMessageLevel::kDetails);
        DumpCause(kCauseTransferFailed);
        // Called before the choice and not inside it, so the error handling runs even when the
        // discard setting rules out the alternative.
        const int answer = handleError();
        next =
            faceKO != kFaceKODiscard && answer == kTryAlternate ? Next::Alternate : Next::Failure;
      }

      if (next == Next::Alternate) {
        // The alternative needs an engine without the first attempt's objects and errors, or the
        // analysis after the second transfer would read both.
        IntermediateCleaner();
        engine->NewDXM2Engine();
        if (!engine->GetDXM2Engine())
          return QORBaseUnknown_var();
        createM2(true);
        if (!_M2Y7Object) {
          PartTracePut(4, "<E> QORPartImportedElement::Create:  CreateM2Y7 a echoue dans la "
                          "rattrap\n");
          DumpCause(kCauseNoM2Object);
          // The answer is ignored here: there is no third attempt, and the call is made for its
          // handling of the error.
          handleError();
          RetrieveGeometry(engine, input);
          if (_ExchangeErr) {
            sendM2Y7KO();
            Send(_ExchangeErr, property, "QORPartImportedElement.Error.Create",
                 QORPartMessageLevel::kAlways);
          }
          return QORBaseUnknown_var();
        }
        try {
          QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
          if (stats)
            stats->SetRattrapMode();
          // This inner try exists to switch the mode off when the transfer raises; otherwise later
          // transfers would still be counted in the alternative mode.
          try {
            transfer();
          } catch (...) {
            if (stats)
              stats->UnsetRattrapMode();
            throw;
          }
          if (stats)
            stats->UnsetRattrapMode();
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
            Send(_ExchangeErr, property, "QORPartImportedElement.Info.R2I7Duduvo",
                 QORPartMessageLevel::kDetails);
          AnalyseResultTrsfM2Y7(engine->GetDXM2Engine(), body, input, document);
        } catch (...) {
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
          if (IsUnusedEntity(error))
            throw;
          body = nullptr;
          PartTracePut(4, "<E> QORPartImportedElement::Create:  body invalide au check \n");
          DumpCause(kCauseAlternateRaised);
          // Must run before NewDXM2Engine below, because it hands the failed engine to
          // ErrorHandling.
          handleError();
          RetrieveGeometry(engine, input);
          IntermediateCleaner();
          engine->NewDXM2Engine();
          sendM2Y7KO();
          return QORBaseUnknown_var();
        }
        if (body) {
          next = Next::Feature;
        } else {
          const int status = GetSpecialStatus(input.Ptr());
          QORUnicodeString key;
          ResultForErr(status, key);
          // A degenerate element goes on to the common failure end, which retrieves no geometry
          // for it. Other statuses are finished here, with their geometry retrieved and their
          // messages sent.
          if (status == QORPartStatus::kDegenerate) {
            PartTracePut(4, "<E> QORPartImportedElement::Create:  M2Engine->Transfer a echouee \n");
            handleError();
            next = Next::Failure;
          } else {
            DumpCause(kCauseTransferFailed);
            handleError();
            PartTracePut(4, "<E> QORPartImportedElement::Create:  M2Engine->Transfer a echoue \n");
            RetrieveGeometry(engine, input);
            if (_ExchangeErr) {
              sendM2Y7KO();
              sendKey(key);
            }
            return QORBaseUnknown_var();
          }
        }
      }

      // Tells the two ways to the failure end apart: no body was obtained (true), or a body was
      // obtained but the document did not take it (false). The second sends no M2Y7KO message.
      bool transferFailure = true;
      if (next == Next::Feature) {
        // A body whose move fails is kept where it was transferred.
        QORBaseUnknown_var feature = MovedByTransfo(QORBaseUnknown_var(body), document);
        // The type is read from the body as transferred, while feature holds the moved object.
        const int type = DatumTypeFromBody(body);
        const int created =
            engine->CreateDatumFeatureM2Y7(feature, input, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, this, type, QORBaseUnknown_var(), 0, nullptr);
        // Passes the answer of the feature creation as the status, not the element's special
        // status as elsewhere.
        ErrorHandling(created, input, document, engine->GetDXM2Engine());
        // Any answer but "not taken" means the document has the body: what was made stays.
        if (created != 0)
          leftovers.Keep();
        // Properties are printed only for a feature really created, and only when both the options
        // and _ReportProperties ask for them.
        if (created == QORPartStatus::kCreated) {
          QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
          int mode = 0;
          if (options && options->GeometricPropertiesRequested(mode) == S_OK && _ReportProperties)
            PrintGeometricProperties(body, input);
          return QORBaseUnknown_var();
        }
        // Any other non-zero answer ends the road without a KO message or retrieved geometry.
        if (created != 0)
          return QORBaseUnknown_var();
        if (QORReport* report = StaticReport())
          report->PutReport(property, 0, 1);
        transferFailure = false;
      }

      // Failure end. A degenerate element gets no KO geometry here.
      const int status = GetSpecialStatus(input.Ptr());
      QORUnicodeString key;
      ResultForErr(status, key);
      if (status != QORPartStatus::kDegenerate) {
        if (transferFailure)
          PartTracePut(4, "<E> QORPartImportedElement::Create:  M2Engine->Transfer a echoue \n");
        RetrieveGeometry(engine, input);
        if (transferFailure)
          sendM2Y7KO();
      }
      sendKey(key);
      return QORBaseUnknown_var();
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      // Sends everything but an unused entity on to the outer catch, which reports the failure and
      // renews the engine.
      if (!IsUnusedEntity(error))
        throw;
      if (made && container)
        container->Remove(made.Ptr());
      return QORBaseUnknown_var();
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedElement::Create\n");
    // Error handling and geometry retrieval come before the cleaning and the new engine, while the
    // objects of the failed attempt are still there to be read.
    handleError();
    RetrieveGeometry(engine, input);
    IntermediateCleaner();
    engine->NewDXM2Engine();
    // The body is removed and the failure messages are sent only if a transfer got as far as
    // giving a body.
    if (made) {
      if (container)
        container->Remove(made.Ptr());
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        Send(_ExchangeErr, property, "QORPartImportedElement.Error.ExcCreat",
             QORPartMessageLevel::kErrors);
      Send(_ExchangeErr, property, "QORPartImportedElement.Error.Create",
           QORPartMessageLevel::kAlways);
    }
    // Ends the memory measure before the error leaves; the guard's own Stop then does nothing
    // more.
    createMemory.Stop();
    error->Throw(kSourceFile, __LINE__);
  }
}
