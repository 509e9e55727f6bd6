// Base of every importer: fields, base behaviour of the virtual operations, the failure hook,
// the status keys, the stop test and the road through the geometric container.
#include "QORPartImportedElement.h"

#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORDXMemoryManagement.h"
#include "QORDisplayAdvController.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangePoint.h"
#include "QORIExchangeProperty.h"
#include "QORMMMTools.h"
#include "QORMathTransformation.h"
#include "QORPartError_UnusedEntity.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORTie.h"
#include "QORTopBodyTools.h"
#include "QORTopData.h"
#include "QORTopWire.h"

#include <memory>
#include <vector>

using namespace QORPartImportedElementSupport;

QOR_IMPLEMENT_CLASS(QORPartImportedElement, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "Dravonel")

QOR_TIE_CREATOR(QORIExchangeElement, QORPartImportedElement, QORClassTieReused)
QOR_TIE_CREATOR(QORILinkToImportedXGMElement, QORPartImportedElement, QORClassTieReused)

namespace {

// A software configuration and topological data for one operator run, released at scope end.
struct OperatorData {
  // Declared before data because data is built on it, and members are destroyed in reverse order,
  // so the configuration outlasts the data.
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
};

// Makes and runs a wire operator on curves; the body it made (held by the container), or null.
// The operator is removed before returning.
QORBody_var RunWire(QORGeoFactory* container, int count, QORCurve* const* curves,
                    const QORCrvLimits* limits, const short* orientations, bool allowDisconnected,
                    bool* operatorMade = nullptr) {
  // Declared before the operator, so the operator goes first and its topological data is still
  // there while it is removed.
  OperatorData data;
  ScopedOperator<QORTopWire> wire(
      QORCreateTopWire(container, data.data.Ptr(), count, curves, limits, orientations));
  // Set before the null test, so the caller can tell an operator that could not be made from one
  // that ran without giving a body.
  if (operatorMade)
    *operatorMade = static_cast<bool>(wire);
  if (!wire)
    return QORBody_var();
  // Must be set before Run, which is when the curves are joined.
  if (allowDisconnected)
    wire->SetAllowDisconnected();
  wire->Run();
  return QORBody_var(wire->GetResult());
}

} // namespace

// --- Life ----------------------------------------------------------------------------------------

QORPartImportedElement::QORPartImportedElement() : _ExchangeErr(GetExchangeErr()) {
  PartTracePut(1, "TracePart : CONSTRUCTOR QORPartImportedElement");
}

QORPartImportedElement::~QORPartImportedElement() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedElement");
  // The M2 object belongs to its engine, which outlives or has already deleted it.
  _M2Y7Object = nullptr;
  // The transformation is owned by the importer, unlike the M2 object above, which is only
  // forgotten.
  delete _Transfo;
  _Transfo = nullptr;
  _ExchangeErr = nullptr;
  _IsKOForced = 0;
  _InputElement = nullptr;
}

// --- Base behaviour of the virtual operations ----------------------------------------------------

HRESULT QORPartImportedElement::GetXGMElement(const QORBaseUnknown_var&, QORPartInterface*&,
                                              QORXGMElement_var&) {
  return E_NOTIMPL;
}

QORListValQORBaseUnknown_var* QORPartImportedElement::CreateInBrastin(QORBaseUnknown_var&,
                                                                      QORPartInterface*) {
  // With this base answer Create makes no feature and ends by reporting the element's special
  // status.
  return nullptr;
}

QORMMMObject* QORPartImportedElement::CreateM2Y7(QORBaseUnknown_var&, QORPartInterface*) {
  return nullptr;
}

QORMMMObject* QORPartImportedElement::AlternateCreateM2Y7(QORBaseUnknown_var&, QORPartInterface*) {
  return nullptr;
}

// Puts the status in the report and adds a warning for status 0 only. An input of status -2 is
// therefore reported as 0 and gets the warning too. The answer is kHandled on every path, even
// when the input has no property to report on.
int QORPartImportedElement::ErrorHandling(int status, QORBaseUnknown_var& input,
                                          QORIExchangeInterface_var&, QORDXM2Engine*) {
  QORIExchangeProperty_var property(input);
  if (!property)
    return kHandled;
  // -2 is the status of an element that failed before it was tried; it is reported as 0.
  constexpr int kNotTried = -2;
  if (status == kNotTried)
    status = 0;
  if (QORReport* report = StaticReport())
    report->PutReport(property, status, 1);
  if (status == 0 && LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    Send(_ExchangeErr, property, "QORPartImportedElement.Warning.CreatM2Y7",
         QORPartMessageLevel::kErrors);
  return kHandled;
}

// An importer that answers 0 makes Create stop right after CreateInBrastin: the objects made are
// kept, but no feature is created for this element.
int QORPartImportedElement::IsFeaturable() { return 1; }

QORListPtrQORCell QORPartImportedElement::GetListFaceHRX() { return QORListPtrQORCell(); }

void QORPartImportedElement::UpDateListFaceHRX(int) {}

int QORPartImportedElement::RetrieveGeometry(QORPartInterface*, QORBaseUnknown_var&,
                                             QORListPtrQORBaseUnknown&, QORRawCollint&) {
  // Tells the caller that the base retrieved nothing; both output lists are left as they came.
  return -1;
}

void QORPartImportedElement::RetrieveGeometry(QORPartInterface*, QORBaseUnknown_var&) {}

HRESULT QORPartImportedElement::GetCreationInfo(QORBaseUnknown_var&) { return E_NOINTERFACE; }

HRESULT QORPartImportedElement::SetCreationInfo(QORBaseUnknown_var info) {
  // The handle was passed by value, so only this method's own reference is dropped.
  info = nullptr;
  return E_NOINTERFACE;
}

HRESULT QORPartImportedElement::GetColorOverRiding() { return E_FAIL; }

void QORPartImportedElement::IntermediateCleaner() {}

QORIExchangeProperty_var QORPartImportedElement::GetInputElementProperty() {
  return QORIExchangeProperty_var(_InputElement);
}

// --- Flags, lists, status keys and the stop test -------------------------------------------------

void QORPartImportedElement::SetOpposedToGeometry() {
  _IsOpposedToGeometry = 1;
  PartTracePrint(4, "QORPartImportedElement _IsOpposedToGeometry = %d\n", _IsOpposedToGeometry);
}

// Empties and deletes a list made with new. The caller's pointer is not reset, so it must not be
// used afterwards. Null is accepted.
void QORPartImportedElement::RemoveList(QORListValQORBaseUnknown_var* list) {
  if (!list)
    return;
  list->RemoveAll();
  delete list;
}

// True after a memory warning or a user interruption. A manager or controller that does not exist
// counts as no reason to stop.
bool QORPartImportedElement::MustStopImport() {
  if (QORDXMemoryManagement* memory = QORDXMemoryManagement::GetDXMemoryManagement())
    if (memory->MemoryWarningOccured() != 0)
      return true;
  if (QORDisplayAdvController* controller = QORDisplayAdvController::GetCurrentController())
    if (controller->IsInterrupted())
      return true;
  return false;
}

QORUnicodeString QORPartImportedElement::KeyForStatus(int status) {
  switch (status) {
  case QORPartStatus::kCreated:
    return "QORPartImportedElement.Info.EltCreated";
  case QORPartStatus::kDegenerate:
    return "QORPartImported.Error.EntityDegener";
  // Both unsupported statuses share one message key.
  case QORPartStatus::kNotSupported:
  case QORPartStatus::kNotSupportedOther:
    return "QORPartImportedElement.Error.EntityNotSupported";
  case QORPartStatus::kOutsideModelSize:
    return "QORPartImportedElement.Error.ModelSize";
  case QORPartStatus::kInvalid:
    return "QORPartImportedElement.Error.Invalid";
  // Statuses without a case of their own get the general creation failure key.
  default:
    return "QORPartImportedElement.Error.Create";
  }
}

void QORPartImportedElement::ResultForErr(int status, QORUnicodeString& key) {
  key = KeyForStatus(status);
}

// --- The container road ------------------------------------------------------------------------

int QORPartImportedElement::GetValidCurvesWithOriFromList(QORListValQORBaseUnknown_var*& list,
                                                          int n, double tolerance,
                                                          QORCurve** curves, int& count,
                                                          QORCrvLimits* limits,
                                                          short* orientations) {
  // Returning here leaves count unchanged, so the caller must set it to 0 before the call, as
  // Create does.
  if (!list || !curves)
    return QORMMMChainNoWire;
  QORListPtr<QORCurve> found;
  for (int i = 1; i <= list->Size(); ++i) {
    QORCurve_var curve((*list)[i]);
    if (curve)
      found.Append(curve.Ptr()); // held by the list's handle for the call
  }
  // Every element must be a curve. If a list of three holds one point, two curves are found, 2
  // differs from 3, and no wire is attempted from the rest.
  if (found.Size() != n)
    return QORMMMChainNoWire;
  return QORMMMTools::GetValidCurvesWithOri(found, n, tolerance, curves, count, limits,
                                            orientations);
}

// Turns one input element into datum features. CreateInBrastin makes the objects; curves other
// than points are then joined into a wire, and what gives no wire falls back to one feature per
// curve or per object. The returned handle is null on every path: the result is delivered through
// the document engine, the report and the messages. Errors raised while creating are caught here,
// so one failing element does not end the import of the others.
QORBaseUnknown_var QORPartImportedElement::Create(QORBaseUnknown_var& input,
                                                  QORIExchangeInterface_var& document) {
  QORIExchangeProperty_var property(input);
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    Send(_ExchangeErr, property, "QORPartImportedElement.Info.ElemProcessing",
         QORPartMessageLevel::kAlways);

  // Tested before anything is made, so a stopped import leaves no trace of this element beyond the
  // message above.
  if (MustStopImport())
    return QORBaseUnknown_var();

  // Stays null until CreateInBrastin answers, which is why the owner is given the variable before
  // there is a list to release.
  QORListValQORBaseUnknown_var* list = nullptr;
  ListOwner listOwner(list);
  // Set once the element's objects are handed to the document; until then what it made goes
  // from the container when the road ends (the list's handles are dropped first).
  std::unique_ptr<ScopedLeftovers> leftovers;
  try {
    QORPartInterface* engine = DocumentEngineOf(document);
    if (!engine)
      return QORBaseUnknown_var();
    // Set up before CreateInBrastin, so that the objects made there are covered if a later step
    // fails.
    leftovers = std::make_unique<ScopedLeftovers>(engine->GetGeometricContainer().Ptr());

    try {
      list = CreateInBrastin(input, engine);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      // A stopped import is no failure of this element: nothing is reported.
      if (error->IsAKindOf(QORPartError_UnusedEntity::ClassName()))
        return QORBaseUnknown_var();
      // Passes the original error to the outer handler, which reports it and sends the messages.
      throw;
    }

    // A group or an instance imported its members, each as an element of its own.
    if (!IsFeaturable()) {
      leftovers->Keep();
      return QORBaseUnknown_var();
    }

    // Becomes true once a road has dealt with the element. It decides at the end whether the made
    // objects are kept and whether a failure is reported.
    bool done = false;
    if (list) {
      // The curve only decides which road is taken. It is the input itself or, for an edge, the
      // edge's curve; an input with neither skips the wire road.
      QORIExchangeCurve_var curve(input);
      if (!curve) {
        QORIExchangeEdge_var edge(input);
        if (edge) {
          PartTracePut(4, "InputElem is an edge ... ");
          curve = edge->GetCurve();
        }
      }
      QORGeoFactory_var container = engine->GetGeometricContainer();
      bool wireRoad = false;
      if (curve && container) {
        IID curveType = {};
        // A type that cannot be read is not the point type: the curves are tried as a wire.
        wireRoad = !(SUCCEEDED(curve->GetCurveType(&curveType)) &&
                     curveType == QORIExchangePoint::ClassId());
      }

      if (wireRoad) {
        const int n = list->Size();
        // At least one slot is allocated, so the arrays are valid to pass even for an empty list.
        // The limits and orientations take their size from this one, keeping the three parallel.
        std::vector<QORCurve*> curves(n > 0 ? n : 1, nullptr);
        std::vector<QORCrvLimits> limits(curves.size());
        std::vector<short> orientations(curves.size(), 1);
        int count = 0;
        const double tolerance = container->GetResolution(0);
        int status = GetValidCurvesWithOriFromList(list, n, tolerance, curves.data(), count,
                                                   limits.data(), orientations.data());

        // All curves are degenerate: the first object is recorded as the result, and a feature
        // without a body stands for the input. Keep is not called, so the degenerate geometry is
        // not retained. The return also skips the report at the end, since PutResult has already
        // noted the status.
        if (count == 0 && status == QORMMMChainAllDegenerate) {
          QORBaseUnknown_var first = n > 0 ? (*list)[1] : QORBaseUnknown_var();
          if (first) {
            PutResult(input.Ptr(), first.Ptr(), QORPartStatus::kDegenerate);
            QORBaseUnknown_var noBody;
            engine->CreateDatumFeature(noBody, input, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, QORPartDatumType::kNone, QORBaseUnknown_var(), 0,
                                       nullptr);
          }
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
            Send(_ExchangeErr, property, "QORPartImported.Error.EntityDegener",
                 QORPartMessageLevel::kDetails);
          return QORBaseUnknown_var();
        }

        QORBody_var body;
        // Both tests are needed: the chain can be refused although some curves were counted as
        // valid, and those are then used one by one below.
        if (count > 0 && status != QORMMMChainNoWire) {
          QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
          ScopedMeasure wireTimer(ScopedMeasure::Kind::Timer, kTimerWire);
          // Declared outside the inner try, so it outlives the operator built on it, also when Run
          // raises an error.
          OperatorData data;
          try {
            ScopedOperator<QORTopWire> wire(QORCreateTopWire(container.Ptr(), data.data.Ptr(),
                                                             count, curves.data(), limits.data(),
                                                             orientations.data()));
            if (wire) {
              // Without this permission the operator would have to treat the curves as one
              // connected chain, which the status has just ruled out.
              if (status == QORMMMChainSeveralWires)
                wire->SetAllowDisconnected();
              wire->Run();
              body = wire->GetResult();
              // Measured here because MeasureWire reads the operator's own topological data and
              // result, and the operator ends with this block.
              if (body)
                MeasureWire(wire.Get(), input);
            }
          } catch (...) {
            // The error stops here. Setting the status to no wire sends the element to the
            // curve-by-curve road below instead of the outer handler. This covers an error raised
            // while measuring as well.
            ThrowSmartPtr<QORError> error = QORCatchPlatformError();
            body = nullptr;
            status = QORMMMChainNoWire;
          }
          // An unbounded wire (on a whole line) cannot be kept as a feature.
          if (body && QORTopBodyTools::GetInfinite(body.Ptr()) != 0) {
            // The status is not changed here. With count above 0 and a status other than no wire,
            // neither branch below applies, done stays false, and the list's objects become
            // separate features further down.
            container->Remove(body.Ptr());
            body = nullptr;
          }
        }

        // The move is applied to the finished body, so the curves in the list are not transformed
        // on this road.
        if (body) {
          // A wire whose move fails stays where it was made.
          QORBaseUnknown_var feature = MovedByTransfo(QORBaseUnknown_var(body.Ptr()), document);
          PartTracePut(1, "On a associe un Wire a l'ensemble des courbes ... ");
          engine->CreateDatumFeature(feature, input, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, QORPartDatumType::kNone, QORBaseUnknown_var(), 0,
                                     nullptr);
          // Marks the element as dealt with, so the per-object road is skipped and Keep is called
          // for the wire.
          done = true;
        } else if (count <= 0 || status == QORMMMChainNoWire) {
          PartTracePut(1, "le wire n'a pu etre cree");
          if (QORReport* report = StaticReport())
            report->PutReport(property, QORPartStatus::kDegenerate, 1);
          Send(_ExchangeErr, property, "QORPartImportedElement.Error.WireKO",
               QORPartMessageLevel::kAlways);
          // Each valid curve becomes a wire of its own, so that no geometry is lost.
          for (int i = 0; i < count && i < n; ++i) {
            // The loop is bounded by n as well as by count, because the array holds no more than n
            // curves. Empty entries are passed over.
            if (!curves[i])
              continue;
            // The curve's own limits and a forward orientation replace those computed for the
            // chain, since each wire now stands alone and need not meet a neighbour.
            QORCrvLimits own = curves[i]->GetLimits();
            const short forward = 1;
            bool made = false;
            QORBaseUnknown_var single(
                RunWire(container.Ptr(), 1, &curves[i], &own, &forward, false, &made).Ptr());
            if (!made)
              single = nullptr;
            // Also called when the curve gave no body; the feature then carries a null element but
            // still refers to the input.
            engine->CreateDatumFeatureM2Y7(single, input, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, QORPartDatumType::kNone,
                                           QORBaseUnknown_var(), 0, nullptr);
          }
          // The failure road ends here: no creation message follows the wire failure.
          done = true;
        }
      }

      // Reached when the input has no curve, when it is a point, or when the wire operator left no
      // usable body without raising an error.
      if (!done) {
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
          Send(_ExchangeErr, property, "QORPartImportedElement.Info.WireNotCreat",
               QORPartMessageLevel::kDetails);
        // The whole list is moved in one step before the first feature is made, so that features
        // are created from objects already in place. The list is tested again afterwards.
        if (_Transfo)
          ApplyTransformation(list, document, _Transfo);
        if (list) {
          PartTracePut(1, "L'element de depart n'est pas une courbe ou le wire n'a pu etre cree");
          // Lists count from 1. Each object gets its own feature, and all of them refer to the
          // same input.
          for (int i = 1; i <= list->Size(); ++i) {
            QORBaseUnknown_var element = (*list)[i];
            engine->CreateDatumFeature(element, input, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, QORPartDatumType::kNone, QORBaseUnknown_var(), 0,
                                       nullptr);
          }
          done = true;
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
            Send(_ExchangeErr, property, "QORPartImportedElement.Info.EltCreated",
                 QORPartMessageLevel::kErrors);
        }
      }
    }

    // On the other paths the guard takes the new objects out of the container again.
    if (done)
      leftovers->Keep();
    // Comes into play when CreateInBrastin gave no list: nothing was created and no road has
    // reported anything yet.
    if (!done && property)
      if (QORReport* report = StaticReport())
        report->PutReport(property, GetSpecialStatus(input.Ptr()), 1);
    return QORBaseUnknown_var();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // The property may be null for an input that does not offer it; the report is then skipped,
    // but the messages are still sent.
    if (property)
      if (QORReport* report = StaticReport())
        report->PutReport(property, GetSpecialStatus(input.Ptr()), 1);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, property, "QORPartImportedElement.Error.ExcCreat",
           QORPartMessageLevel::kErrors);
    // Sent without a level test here, unlike the message before it, so the general failure is
    // announced even when the detail is not.
    Send(_ExchangeErr, property, "QORPartImportedElement.Error.Create",
         QORPartMessageLevel::kAlways);
    return QORBaseUnknown_var();
  }
}
