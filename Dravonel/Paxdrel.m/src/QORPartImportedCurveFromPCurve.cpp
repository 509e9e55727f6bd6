// Importer of an exchange curve from a p-curve (QORIExchangeCurveFromPCurve).
#include "QORPartImportedCurveFromPCurve.h"

#include "QORCurve.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurveFromPCurve.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeProperty.h"
#include "QORListPtr.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORXGMElementsManager.h"
#include "QORXGMPCurve.h"
#include "QORXGMSPCurve.h"

#include <functional>
#include <new>
#include <string>

// Turns an exchange curve given as a p-curve into modeler curves, by way of an intermediate
// element of the XGM store. CreateInBrastin drives the import: it has GetXGMElement fetch the
// store's element under the input's identifier and fill it through the importer of the p-curve's
// own type, then asks that element for curves and falls back on a direct conversion if it gives
// none. A converted curve is kept in _ConvertedCurve, where RetrieveGeometry picks it up, so that
// call has work to do only after a conversion.
QOR_IMPLEMENT_CLASS(QORPartImportedCurveFromPCurve, QORClassPlain, QORPartImportedCurve,
                    QORNullLateType, "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedCurveFromPCurve";
/// The line a platform error caught in CreateInBrastin is raised again with.
constexpr int kLineCreate = 240;
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyEntry = "QORPartImportedSurface.Msg.Create";
constexpr const char* kKeyException = "QORPartImportedSurface.Msg.ExceptionInMethod";
constexpr const char* kKeyXGMFailed = "QORPartImportedElement.Error.XGMinitKO";
constexpr const char* kKeyPCurve = "QORPartImportedCurveFromPCurve.Info.PCurveProcess";

/// Statistics timers of the XGM store's requests and of the fills.
constexpr int kTimerXGMCreate = 30;
constexpr int kTimerXGMFill = 31;
/// The KO geometry code of the 3D curve of a curve on surface.
constexpr int kCodeCurveOnSurface = 10;

// A null sink counts as a level not reached, so callers can use the sink after this test without a
// null test of their own.
bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

void SendTwo(QORExchangeErr* sink, const char* key, const char* operation) {
  if (!LevelReached(sink, QORPartMessageLevel::kErrors))
    return;
  const QORUnicodeString parameters[2] = {QORUnicodeString(operation),
                                          QORUnicodeString(kClassName)};
  sink->PutMsgPars(2, parameters, key, QORPartCatalog::kImport);
}

void SendText(QORExchangeErr* sink, const std::string& text) {
  if (LevelReached(sink, QORPartMessageLevel::kTexts))
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

HRESULT Timed(int timer, const std::function<HRESULT()>& call) {
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (stats)
    stats->StartTimer(timer);
  const HRESULT result = call();
  if (stats)
    stats->EndTimer(timer);
  return result;
}

} // namespace

QORPartImportedCurveFromPCurve::QORPartImportedCurveFromPCurve() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedCurveFromPCurve");
}

QORPartImportedCurveFromPCurve::~QORPartImportedCurveFromPCurve() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedCurveFromPCurve");
}

HRESULT QORPartImportedCurveFromPCurve::GetXGMElement(const QORBaseUnknown_var& input,
                                                      QORPartInterface*& documentEngine,
                                                      QORXGMElement_var& out) {
  SendTwo(_ExchangeErr, kKeyEntry, "GetXGMElement");
  QORIExchangeCurveFromPCurve_var fromPCurve(input);
  QORIExchangeProperty_var property(input);
  if (!documentEngine || !fromPCurve || !property)
    return E_FAIL;
  int id = 0;
  HRESULT result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  if (!store)
    return E_FAIL;
  QORXGMElement_var element;
  result = Timed(kTimerXGMCreate,
                 [&] { return store->CreateOneXGMSPCurve(static_cast<QORULONG32>(id), element); });
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  // An element that already carries an exchange link was dealt with by an earlier request, so it
  // is handed back as it stands instead of being filled a second time.
  if (element && element->GetExchangeElement(linked) == S_OK && linked) {
    out = element;
    return S_OK;
  }
  // The store's success code must not survive here: if the element is not a curve on surface, this
  // value is what the caller gets, along with the element itself.
  result = E_FAIL;
  auto* spcurve = element.CastTo<QORXGMSPCurve>();
  if (!spcurve) {
    out = element;
    return result;
  }
  QORIExchangePCurve_var pcurve;
  result = fromPCurve->GetPCurve(pcurve);
  if (result == S_OK && !pcurve) {
    // Nothing to fill from: the element stays empty but is known as this input's.
    element->SetExchangeElement(QORBaseUnknown_var(fromPCurve));
    out = element;
    return S_OK;
  }
  // From here each step goes on only after exactly S_OK. Another code, even a success code such as
  // S_FALSE, skips the remaining steps and ends in the failure message below, without a link.
  if (result == S_OK) {
    IID type{};
    result = pcurve->GetPCurveType(&type);
    if (result == S_OK) {
      // Preset so that a p-curve type without a suitable importer counts as a failure; otherwise
      // the S_OK of GetPCurveType would lead to linking an unfilled element.
      result = E_FAIL;
      QORILinkToImportedXGMElement_var link(documentEngine->CreateOutputElement(type));
      if (link) {
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
          _ExchangeErr->PutMsgPard(QORIExchangeProperty_var(pcurve).Ptr(), kKeyPCurve,
                                   QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
        QORXGMElement_var pcurveElement;
        result = link->GetXGMElement(QORBaseUnknown_var(pcurve), documentEngine, pcurveElement);
        if (result == S_OK) {
          auto* xgmPCurve = pcurveElement.CastTo<QORXGMPCurve>();
          result = Timed(kTimerXGMFill, [&] { return spcurve->SetPCurve(xgmPCurve); });
          if (result == S_OK) {
            QORXGMCurve_var asCurve(spcurve);
            SetPointsOnXGMCurve(input, asCurve);
          }
        }
      }
    }
  }
  // The link marks the element as done for the test near the top. A failed fill must leave it
  // unset, or a later request that meets this element would take it for a finished one.
  if (result == S_OK)
    element->SetExchangeElement(QORBaseUnknown_var(fromPCurve));
  else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    _ExchangeErr->PutMsgPard(property.Ptr(), kKeyXGMFailed, QORPartCatalog::kImport,
                             QORPartMessageLevel::kErrors);
  out = element;
  return result;
}

QORListValQORBaseUnknown_var*
QORPartImportedCurveFromPCurve::CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) {
  SendTwo(_ExchangeErr, kKeyEntry, "CreateInBrastin");
  // Declared outside the try block so that the handler can still dispose of a partly filled list.
  QORListValQORBaseUnknown_var* result = nullptr;
  try {
    if (!documentEngine)
      return nullptr;
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      return nullptr;
    }
    QORIExchangeProperty_var property(input);
    QORXGMElement_var element;
    if (GetXGMElement(input, documentEngine, element) != S_OK || !element) {
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        _ExchangeErr->PutMsgPard(property.Ptr(), kKeyXGMFailed, QORPartCatalog::kImport,
                                 QORPartMessageLevel::kErrors);
      return nullptr;
    }
    QORListPtr<QORCurve> curves;
    HRESULT answer = element->CreateCurves(curves, 0, 0);
    // If the element gives no curves, the conversion's code replaces the answer. An element that
    // is not a QORXGMCurve keeps the code of CreateCurves, so an empty list with S_OK passes the
    // next test and is stopped by the size test after it.
    if (answer != S_OK || curves.Size() == 0) {
      if (auto* xgmCurve = element.CastTo<QORXGMCurve>()) {
        QORCurve* converted = nullptr;
        answer = xgmCurve->CreateCurve(container, converted);
        if (answer != S_OK || !converted) {
          SendText(_ExchangeErr, "[7967] - SPCurve - !!! Failure in ConvertFromXGMToHRXCurve !!! ");
        } else {
          _ConvertedCurve = QORBaseUnknown_var(converted);
          curves.Append(converted);
          SendText(_ExchangeErr,
                   "[7969] - SPCurve - Converted 3D Curve created (ConvertFromXGMToHRXCurve) ");
        }
      }
    }
    if (answer != S_OK) {
      SendText(_ExchangeErr, "[7968] - SPCurve - !!! No 3D Curve created !!!");
      return nullptr;
    }
    if (curves.Size() == 0)
      return nullptr;
    SendText(_ExchangeErr,
             "[7965] - SPCurve - Nb of resulting edge curves = " + std::to_string(curves.Size()));
    result = new QORListValQORBaseUnknown_var;
    QORCurve* last = nullptr;
    // The list is counted from 1, and null entries are left out of the result. With three entries
    // of which the second is null, the messages report 3 resulting and 2 created curves, and last
    // is the third entry.
    for (int i = 1; i <= curves.Size(); ++i) {
      if (!curves[i])
        continue;
      result->Append(QORBaseUnknown_var(curves[i]));
      last = curves[i];
    }
    SendText(_ExchangeErr,
             "[7966] - SPCurve - Nb of created curves = " + std::to_string(result->Size()));
    if (!last) {
      RemoveList(result);
      return nullptr;
    }
    // The result table gets one curve for the input, the last one that is not null, while the
    // caller receives the whole list.
    PutResult(input.Ptr(), last, QORPartStatus::kCreated);
    return result;
  } catch (...) {
    // The error is taken over first, then reported, and raised again once the list has been
    // removed, so the caller gets the error and no list.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendTwo(_ExchangeErr, kKeyException, "CreateInBrastin");
    RemoveList(result);
    error->Throw(kClassName, kLineCreate);
  }
}

void QORPartImportedCurveFromPCurve::RetrieveGeometry(QORPartInterface* documentEngine,
                                                      QORBaseUnknown_var& input) {
  QORPartImportedRetrieveKOBodies builder(documentEngine, input, _ExchangeErr);
  if (_ConvertedCurve)
    builder.Run(_ConvertedCurve.Ptr(), kCodeCurveOnSurface);
}

QORIExchangeElement_var CreateImportedCurveFromPCurveInstance() {
  // A failed allocation gives an empty handle instead of an exception. Once the handle holds the
  // importer, the reference from its creation is given back, which leaves the handle as the owner.
  auto* importer = new (std::nothrow) QORPartImportedCurveFromPCurve;
  if (!importer)
    return QORIExchangeElement_var();
  QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  return handle;
}
