// Base of every importer of an exchange p-curve: list building for edge uses, split, domain
// check, 3D fallback, KO hand-over and the XGM support of a p-curve.
#include "QORPartImportedPCurve.h"

#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORPCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSurLimits.h"
#include "QORXGMSurface.h"

#include <cstdlib>
#include <string>

QOR_IMPLEMENT_CLASS(QORPartImportedPCurve, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {

/// Statistics timer of every fill of an XGM element.
constexpr int kTimerXGMFill = 31;

/// Closure modes handed to the cleaner and to the split: a single result split in two whatever
/// its closure, or only when it is closed.
constexpr int kSplitAlways = 1;
constexpr int kSplitWhenClosed = 2;

/// Fixed line of a stop of the import raised again from the list building.
constexpr int kLineStop = 1106;

/// FullTopoMode's answer that rejects a p-curve leaving its patch.
constexpr int kFullTopoRejects = 0;

bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

// Numbered detail texts go as plain text of the detail kind.
void SendText(QORExchangeErr* sink, const std::string& text) {
  sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                          QORExchangeErr::kDetailTextKind);
}

void SendAbout(QORExchangeErr* sink, const QORIExchangeProperty_var& property, const char* key,
               int severity) {
  if (sink)
    sink->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, severity);
}

// Every p-curve then takes the 3D road: read once, on first use.
bool ForceEvaluation3D() {
  static const bool set = std::getenv("QORDXForceEvaluation3D") != nullptr;
  return set;
}

int IdOf(const QORBaseUnknown_var& input) {
  int id = 0;
  if (QORIExchangeProperty_var property = QORIExchangeProperty_var(input))
    property->GetId(&id);
  return id;
}

} // namespace

QORPartImportedPCurve::QORPartImportedPCurve() = default;

QORPartImportedPCurve::~QORPartImportedPCurve() {
  if (_KOGeometry) {
    _KOGeometry->RemoveAll();
    _KOTypes.RemoveAll();
    delete _KOGeometry;
    _KOGeometry = nullptr;
  }
  _SupportSurface = nullptr;
  _PartInterface = nullptr;
}

void QORPartImportedPCurve::SetNewParametrisation(double u0, double u1, double U0, double U1) {
  _IsReparametrised = 1;
  // A zero-width input interval keeps the previous scale (0 on a fresh importer: every parameter
  // then goes to U0) rather than dividing by zero.
  if (u1 != u0)
    _Scale = (U1 - U0) / (u1 - u0);
  _Offset = U0 - _Scale * u0;
}

double QORPartImportedPCurve::GetNewParam(double t) const {
  if (!_IsReparametrised)
    return t;
  return _Scale * t + _Offset;
}

unsigned char QORPartImportedPCurve::CreateListOfPCurves(QORPartInterface* documentEngine,
                                                         QORBaseUnknown_var& input,
                                                         QORListValQORBaseUnknown_var*& list,
                                                         QORSurLimits& domain) {
  QORIExchangeProperty_var property(input);
  if (!documentEngine)
    return 1;

  QORListValQORBaseUnknown_var* made = nullptr;
  try {
    made = CreateInBrastin(input, documentEngine);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // A stop of the import is not the p-curve's failure: it goes on up.
    if (error->IsAKindOf("QORPartError_UnusedEntity"))
      error->Throw("QORPartImportedPCurve", kLineStop);
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedPCurve::CreateListOfPCurves\n");
    made = nullptr;
  }
  list = made;
  if (!list) {
    if (GetSpecialStatus(input.Ptr()) != QORPartStatus::kDegenerate)
      SendAbout(_ExchangeErr, property, "QORPartImportedEdgeOnSurface.Error.Edge",
                QORPartMessageLevel::kAlways);
    return 1;
  }

  int mode = _SplitIfClosed == 1 ? kSplitAlways : kSplitWhenClosed;
  int count = list->Size();
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    SendText(_ExchangeErr,
             "[7910] Number of output PCurve(s) for the input PCurve: " + std::to_string(count));
  // No p-curve at all would give the edge an M2 p-curve of no piece: the 3D road is the only one
  // that can still make its geometry.
  if (count == 0)
    return 0;

  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (!tools)
    return 1;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();

  double maxDeformation = 0.0;
  double modeFactor = 0.0;
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (options && options->GetCleanCurveMode(maxDeformation, modeFactor) == S_OK) {
    tools->CleanCurves(container, maxDeformation, modeFactor, &mode, *list, count, 1);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      SendText(_ExchangeErr,
               "[7911] Number of output PCurve(s) for the input PCurve, after Clean: " +
                   std::to_string(count));
  }

  if (count == 1 && container) {
    QORBaseUnknown_var whole = (*list)[1];
    auto* pcurve = dynamic_cast<QORCurve*>(whole.Ptr());
    if (mode == kSplitWhenClosed)
      mode = tools->IsClosedCurve(container.Ptr(), pcurve);
    if (mode == kSplitAlways && pcurve) {
      QORCurve* copy = tools->CloneCurve(pcurve, container.Ptr());
      // Twice the resolution: halves shorter than that would be points.
      if (copy && tools->SplitCurveInTwo(copy, pcurve, 2.0 * container->GetResolution())) {
        list->RemoveAll();
        list->Append(QORBaseUnknown_var(copy));
        list->Append(whole);
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
          SendAbout(_ExchangeErr, property, "QORPartImportedEdgeUse.Info.PCurveSplit",
                    QORPartMessageLevel::kErrors);
        count = 2;
      } else if (copy) {
        // The copy that was not used would stay in the container with nobody to refer to it.
        container->Remove(dynamic_cast<QORIHRXObject*>(copy));
      }
    }
  }

  return ValidatePCurves(list, container, domain, _ExchangeErr);
}

unsigned char QORPartImportedPCurve::ValidatePCurves(QORListValQORBaseUnknown_var* list,
                                                     QORGeoFactory_var& container,
                                                     QORSurLimits& domain, QORExchangeErr* sink) {
  if (!list)
    return 1;
  unsigned char result = 1;
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  for (int i = 1; i <= list->Size(); ++i) {
    auto* pcurve = dynamic_cast<QORPCurve*>((*list)[i].Ptr());
    QORSurLimits box;
    const HRESULT inside =
        tools ? tools->CheckPCurveInSurface(pcurve, container.Ptr(), i, box) : E_FAIL;
    if (inside != S_OK) {
      QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      const int fullTopo = options ? options->FullTopoMode() : static_cast<int>(E_FAIL);
      if (LevelReached(sink, QORPartMessageLevel::kErrors))
        SendText(sink, "[7919] !! PCurve out of support domain");
      // Only an explicit 0 rejects the p-curve; an options object that answers nothing (E_FAIL)
      // keeps it.
      if (fullTopo == kFullTopoRejects) {
        result = 0;
        break;
      }
    }
    domain.AddInside(box);
  }
  if (result == 1 && ForceEvaluation3D()) {
    if (LevelReached(sink, QORPartMessageLevel::kErrors))
      SendText(sink, "[7913] -- MODE INTERNE -- PASSAGE FORCE PAR LA COURBE 3D CALCULEE A PARTIR "
                     "DE LA PCURVE -- ");
    result = 0;
  }
  return result;
}

QORCurve* QORPartImportedPCurve::ConvertExchPCurveToCurve(QORIExchangePCurve_var pcurve,
                                                          QORPartInterface* documentEngine,
                                                          QORExchangeErr* sink) {
  if (LevelReached(sink, QORPartMessageLevel::kErrors))
    SendText(sink, "[7918] PCurve is out of its surface support: we must compute a 3D Curve (in "
                   "the correct domain) to lay down on the surface...");
  if (!pcurve || !documentEngine)
    return nullptr;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return nullptr;

  IID type{};
  if (FAILED(pcurve->GetPCurveType(&type)))
    return nullptr;
  QORIExchangeElement_var importer = documentEngine->CreateOutputElement(type);
  QORILinkToImportedXGMElement_var link(importer);
  if (!link)
    return nullptr;
  QORXGMElement_var element;
  QORPartInterface* engine = documentEngine;
  if (link->GetXGMElement(QORBaseUnknown_var(pcurve), engine, element) != S_OK)
    return nullptr;
  auto* xgmPCurve = dynamic_cast<QORXGMPCurve*>(element.Ptr());
  if (!xgmPCurve)
    return nullptr;
  QORCurve* curve = nullptr;
  if (xgmPCurve->CreateCurve(container.Ptr(), curve) != S_OK)
    return nullptr;
  return curve;
}

int QORPartImportedPCurve::RetrieveGeometry(QORPartInterface* documentEngine,
                                            QORBaseUnknown_var& input,
                                            QORListPtrQORBaseUnknown& geometry,
                                            QORRawCollint& tags) {
  const std::string id = std::to_string(IdOf(input));
  QORListValQORBaseUnknown_var* list = nullptr;
  QORSurLimits domain;
  CreateListOfPCurves(documentEngine, input, list, domain);
  // An empty list holds no p-curve either: its input goes the 3D way as a missing list does.
  if (list && list->Size() > 0) {
    const int count = list->Size();
    for (int i = 1; i <= count; ++i) {
      geometry.Append((*list)[i].Ptr());
      tags.Append(kTagPCurve);
    }
    RemoveList(list);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      SendText(_ExchangeErr,
               "[7223] QORPartImportedPCurve::RetrieveGeometry :" + std::to_string(count) +
                   " output 2D PCurves created from input 2D PCurve " + id + ".");
    return 0;
  }
  RemoveList(list);

  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    SendText(_ExchangeErr, "[7220] QORPartImportedPCurve::RetrieveGeometry : no output 2D "
                           "PCurves created from input 2D PCurve " +
                               id + ".");
  QORCurve* curve =
      ConvertExchPCurveToCurve(QORIExchangePCurve_var(input), documentEngine, _ExchangeErr);
  if (curve) {
    geometry.Append(curve);
    tags.Append(kTagCurve);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      SendText(_ExchangeErr, "[7221] QORPartImportedPCurve::RetrieveGeometry : input 2D PCurve " +
                                 id + " converted int one 3D Curve.");
  } else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    SendText(_ExchangeErr, "[7222] QORPartImportedPCurve::RetrieveGeometry : fail to convert "
                           "input 2D PCurve " +
                               id + " into 3D Curve.");
  }
  return 1;
}

void QORPartImportedPCurve::RetrieveGeometry(QORPartInterface* documentEngine,
                                             QORBaseUnknown_var& input) {
  // The builder cannot run without a document engine to hand its bodies to.
  if (!_KOGeometry || !documentEngine)
    return;
  QORPartImportedRetrieveKOBodies builder(documentEngine, input, _ExchangeErr);
  builder.Run(*_KOGeometry, &_KOTypes);
}

HRESULT QORPartImportedPCurve::InitializeXGMPCurve(const QORBaseUnknown_var& input,
                                                   QORPartInterface*& documentEngine,
                                                   QORXGMPCurve_var& xgmPCurve) {
  HRESULT result = E_FAIL;
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    const QORUnicodeString parameters[2] = {QORUnicodeString("InitializeXGMPCurve"),
                                            QORUnicodeString("QORPartImportedPCurve")};
    _ExchangeErr->PutMsgPars(2, parameters, "QORPartImportedSurface.Msg.Create",
                             QORPartCatalog::kImport);
  }
  QORIExchangeProperty_var property(input);
  // The support is the exchange p-curve's own surface, not the support importer of the road.
  QORIExchangePCurve_var pcurve(input);
  QORIExchangeSurface_var surface = pcurve ? pcurve->GetSupport() : QORIExchangeSurface_var();
  if (xgmPCurve && surface) {
    IID type{};
    result = surface->GetSurfaceType(&type);
    if (SUCCEEDED(result)) {
      result = E_FAIL;
      QORIExchangeElement_var importer =
          documentEngine ? documentEngine->CreateOutputElement(type) : QORIExchangeElement_var();
      QORILinkToImportedXGMElement_var link(importer);
      if (link) {
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
          SendAbout(_ExchangeErr, property, "QORPartImportedPCurve.Info.PCInitialization",
                    QORPartMessageLevel::kErrors);
          SendAbout(_ExchangeErr, QORIExchangeProperty_var(surface),
                    "QORPartImportedPCurve.Info.PCSupportSurfaceInitialization",
                    QORPartMessageLevel::kErrors);
        }
        QORXGMElement_var element;
        result = link->GetXGMElement(QORBaseUnknown_var(surface), documentEngine, element);
        if (result == S_OK) {
          QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
          if (stats)
            stats->StartTimer(kTimerXGMFill);
          result = xgmPCurve->SetSupportSurface(dynamic_cast<QORXGMSurface*>(element.Ptr()));
          if (stats)
            stats->EndTimer(kTimerXGMFill);
          if (result == S_OK)
            return S_OK;
        }
      }
    }
  }
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    SendAbout(_ExchangeErr, property, "QORPartImportedPCurve.Error.XGMinitKO",
              QORPartMessageLevel::kErrors);
  return result;
}
