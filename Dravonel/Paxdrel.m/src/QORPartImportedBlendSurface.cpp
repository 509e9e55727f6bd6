// Importer of an exchange blend surface: the XGM blend on its supports' and spine's own XGM
// elements, and the C2 grid it computes.
#include "QORPartImportedBlendSurface.h"

#include "QORCloneManager.h"
#include "QORCurve.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeBlendSurface.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORILinkToImportedXGMElement.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSurLimits.h"
#include "QORXGMBlendSurface.h"
#include "QORXGMCurve.h"
#include "QORXGMElementsManager.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

QOR_IMPLEMENT_CLASS(QORPartImportedBlendSurface, QORClassPlain, QORPartImportedSurface,
                    QORNullLateType, "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedBlendSurface";
constexpr const char* kKeySupport1 = "QORPartImportedBlendSurface.Info.SupportSurf1Process";
constexpr const char* kKeySupport2 = "QORPartImportedBlendSurface.Info.SupportSurf2Process";
constexpr const char* kKeySpine = "QORPartImportedBlendSurface.Info.SpineCurveProcess";
constexpr const char* kKeyProcess = "QORPartImportedBlendSurface.Info.BlendProcess";
constexpr const char* kKeyBlendKO = "QORPartImportedBlendSurface.Error.BlendKO";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kInfoSeverity = 2;
/// Statistics timers of the XGM element's creation and filling.
constexpr int kTimerCreate = 30;
constexpr int kTimerFill = 31;
/// Codes of the KO geometry of the failure road: the two supports' patches, the spine's curves.
constexpr int kCodeSupport1 = 3;
constexpr int kCodeSupport2 = 4;
constexpr int kCodeSpine = 5;
/// The clone manager's copy of an object as a new root.
constexpr int kCloneType = 100;

// Does nothing without a current statistics object. Start and end are paired by hand in this
// importer, so a return added between the two calls would leave the timer running.
void StartTimer(int timer) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->StartTimer(timer);
}

void EndTimer(int timer) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->EndTimer(timer);
}

// A new importer of the surface's own type from the document engine; null without one.
QORIExchangeElement_var SurfaceImporter(QORIExchangeSurface* surface,
                                        QORPartInterface* documentEngine) {
  // A null argument and a failed type query both give an empty handle, so callers have one test to
  // make.
  IID type{};
  if (!surface || !documentEngine || FAILED(surface->GetSurfaceType(&type)))
    return QORIExchangeElement_var();
  return documentEngine->CreateOutputElement(type);
}

// The same for a curve: the exchange type of the spine decides which importer is created.
QORIExchangeElement_var CurveImporter(QORIExchangeCurve* curve, QORPartInterface* documentEngine) {
  IID type{};
  if (!curve || !documentEngine || FAILED(curve->GetCurveType(&type)))
    return QORIExchangeElement_var();
  return documentEngine->CreateOutputElement(type);
}

} // namespace

QORPartImportedBlendSurface::QORPartImportedBlendSurface() {
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedBlendSurface");
  // Use of 2D data stays off until GetXGMElement has filled a blend.
  _CanUse2D = 0;
}

QORPartImportedBlendSurface::~QORPartImportedBlendSurface() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedBlendSurface");
  delete[] _BreakingKnotsU;
  // With the pointer cleared, a later delete[] of the same member does nothing.
  _BreakingKnotsU = nullptr;
}

// Reports at most one breaking knot, and only in U when the surface was split in two. In the other
// cases the count is 0 and the pointer is left as the caller passed it. The table still belongs to
// the importer, whose destructor frees it, so the caller must not.
void QORPartImportedBlendSurface::GetBreakingKnots(int direction, int& count, double*& knots) {
  count = 0;
  if (direction == 1 && _NbSplitU == 2 && _BreakingKnotsU) {
    count = 1;
    knots = _BreakingKnotsU;
  }
}

// Obtains the XGM blend made under the exchange identifier, then fills it from its supports,
// spine, orientations and radius. The link back to the exchange element is set last and serves as
// the mark of a filled blend. The element is handed out before the filling, so a caller may hold
// one even when the result is a failure and has to test the result first.
HRESULT QORPartImportedBlendSurface::GetXGMElement(const QORBaseUnknown_var& input,
                                                   QORPartInterface*& documentEngine,
                                                   QORXGMElement_var& element) {
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  QORIExchangeBlendSurface_var blend(input.Ptr());
  // The first engine received is kept for good; CreateC2 and RetrieveGeometry do nothing without
  // it.
  if (!_PartInterface)
    _PartInterface = documentEngine;
  QORIExchangeProperty_var property(input.Ptr());
  if (!blend || !documentEngine || !property)
    return result;
  int id = 0;
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  // This success comes without an element, which is why a caller has to test the element as well
  // as the result.
  if (!manager)
    return S_OK;
  QORXGMElement_var made;
  StartTimer(kTimerCreate);
  result = manager->CreateOneXGMBlendSurface(static_cast<QORULONG32>(id), made);
  EndTimer(kTimerCreate);
  if (FAILED(result))
    return result;
  element = made;

  QORBaseUnknown_var linked;
  auto* xgmBlend = dynamic_cast<QORXGMBlendSurface*>(made.Ptr());
  // An element that already has its exchange element was filled by an earlier call and is returned
  // as it is, without running the importers of its supports and spine again.
  if ((SUCCEEDED(made->GetExchangeElement(linked)) && linked) || !xgmBlend)
    return result;

  QORIExchangeSurface_var supports[2];
  QORIExchangeCurve_var spine;
  double radius = 0.0;
  int orientations[2] = {0, 0};
  // The three queries are chained so that the first failure is the one returned, before any
  // importer is created.
  result = blend->GetSupports(supports[0], supports[1]);
  if (SUCCEEDED(result))
    result = blend->GetSpine(spine);
  if (SUCCEEDED(result))
    result = blend->GetBlendParameters(radius, orientations[0], orientations[1]);
  if (FAILED(result))
    return result;

  // The importers live for this call only; each makes its element's XGM element under the
  // element's own identifier, which the intersection curves of the blend compare with.
  QORILinkToImportedXGMElement_var links[3] = {
      QORILinkToImportedXGMElement_var(SurfaceImporter(supports[0].Ptr(), documentEngine)),
      QORILinkToImportedXGMElement_var(SurfaceImporter(supports[1].Ptr(), documentEngine)),
      QORILinkToImportedXGMElement_var(CurveImporter(spine.Ptr(), documentEngine))};
  if (!links[0] || !links[1] || !links[2])
    return result;
  // Parts, message keys and importers share one order: first support, second support, spine. The
  // casts after the loop rely on it, so the tables have to change together.
  const QORBaseUnknown_var parts[3] = {QORBaseUnknown_var(supports[0].Ptr()),
                                       QORBaseUnknown_var(supports[1].Ptr()),
                                       QORBaseUnknown_var(spine.Ptr())};
  const char* const keys[3] = {kKeySupport1, kKeySupport2, kKeySpine};
  QORXGMElement_var elements[3];
  for (int k = 0; k < 3; ++k) {
    if (LevelReached(QORPartMessageLevel::kErrors) && _ExchangeErr)
      _ExchangeErr->PutMsgPard(QORIExchangeProperty_var(parts[k].Ptr()).Ptr(), keys[k],
                               QORPartCatalog::kImport, kInfoSeverity);
    // The callee takes the engine pointer by reference; a local copy for each pass keeps
    // documentEngine unchanged for the next one.
    QORPartInterface* engine = documentEngine;
    result = links[k]->GetXGMElement(parts[k], engine, elements[k]);
    // Stopping here leaves the remaining elements empty, and the casts below turn those into null
    // pointers.
    if (FAILED(result))
      break;
  }
  auto* first = dynamic_cast<QORXGMSurface*>(elements[0].Ptr());
  auto* second = dynamic_cast<QORXGMSurface*>(elements[1].Ptr());
  auto* xgmSpine = dynamic_cast<QORXGMCurve*>(elements[2].Ptr());
  // Catches both an element that was not made and one of the wrong kind. In the second case the
  // last import succeeded, so its result cannot be returned and E_FAIL takes its place.
  if (!first || !second || !xgmSpine) {
    if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyXGMInit, kInfoSeverity);
    return FAILED(result) ? result : E_FAIL;
  }
  StartTimer(kTimerFill);
  result = xgmBlend->SetSupportsAndSpine(xgmSpine, first, second);
  if (SUCCEEDED(result) && LevelReached(QORPartMessageLevel::kErrors)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "[7521] - BlendSurf - Parameters --> First Orientation= %d ; Second "
                  "Orientation= %d ; Radius= %g",
                  orientations[0], orientations[1], radius);
    _ExchangeErr->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                                    QORExchangeErr::kDetailTextKind);
    // A zero radius is only reported: the filling goes on and the radius is set like any other.
    if (radius == 0.0)
      _ExchangeErr->PutUnicodeMessage(
          QORUnicodeString("[7524] - BlendSurf - WARNING! Null radius! ==> Cliff Edge "),
          QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
  }
  // The orientations are kept whatever the supports answered, as the exchange gives them.
  result = xgmBlend->SetOrientations(orientations[0], orientations[1]);
  if (SUCCEEDED(result)) {
    // The exchange element is linked only after the radius is accepted, so a half-filled blend is
    // not taken for a finished one by the test near the top of the method.
    result = xgmBlend->SetRadius(radius);
    _CanUse2D = 1;
    if (SUCCEEDED(result))
      made->SetExchangeElement(input);
  }
  EndTimer(kTimerFill);
  return result;
}

// Gets the blend through GetXGMElement, has it compute its grid of C2 surfaces, then passes them
// both to the caller and to the working surfaces. Without an engine it returns before the counts
// are zeroed; after that point a failure leaves them at 0 and the caller's list unchanged.
void QORPartImportedBlendSurface::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  SendEntry("CreateC2", kClassName);
  if (!_PartInterface)
    return;
  nbU = 0;
  nbV = 0;
  QORXGMElement_var element;
  // GetXGMElement takes the pointer by reference, so a copy is passed rather than the member.
  QORPartInterface* engine = _PartInterface;
  if (FAILED(GetXGMElement(_InputSurface, engine, element))) {
    SendAboutInput(kKeyBlendKO, kInfoSeverity);
    return;
  }
  if (LevelReached(QORPartMessageLevel::kErrors))
    SendAboutInput(kKeyProcess, kInfoSeverity);
  auto* blend = dynamic_cast<QORXGMBlendSurface*>(element.Ptr());
  // Also covers a success that came without an element, since the cast of an empty handle gives
  // null.
  if (!blend)
    return;
  // The exchange blend's (u, v) are not the grid's: no p-curve is laid on it.
  _CanUse2D = 0;
  // The grid is computed into local variables, so the caller's list and counts change only after a
  // success.
  QORListPtrQORSurface made;
  int madeU = 0;
  int madeV = 0;
  HRESULT computed = E_FAIL;
  try {
    computed = blend->ComputeC2Surfaces(made, madeU, madeV, 0, nullptr);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // An exception is turned into an ordinary failure, so both end in the same messages below.
    computed = E_FAIL;
  }
  if (FAILED(computed)) {
    if (LevelReached(QORPartMessageLevel::kErrors))
      _ExchangeErr->PutUnicodeMessage(
          QORUnicodeString("[7523] - BlendSurf - FAILURE !!! No C2 Result for this surface."),
          QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
    SendAboutInput(kKeyBlendKO, kInfoSeverity);
    return;
  }
  // Closure is read in U only, and the input surface is given the same state as the result.
  _IsClosed = blend->IsClosedU() ? 1 : 0;
  _IsInputClosedU = _IsClosed;
  if (_IsClosed && LevelReached(QORPartMessageLevel::kTexts))
    _ExchangeErr->PutUnicodeMessage(QORUnicodeString("[7430] - Blend Surface - Is Closed in U"),
                                    QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
  nbU = madeU;
  nbV = madeV;
  // The same surfaces go into two lists in the same order: plain pointers for the caller, handles
  // for CreateWorkingSurfaces. The order matters because the grid is described only by its two
  // counts.
  QORListValQORBaseUnknown_var list;
  for (int i = 1; i <= made.Size(); ++i) {
    surfaces.Append(made[i]);
    list.Append(QORBaseUnknown_var(made[i]));
  }
  CreateWorkingSurfaces(&list, nbU, nbV);
  list.RemoveAll();
  if (LevelReached(QORPartMessageLevel::kErrors)) {
    char text[120];
    std::snprintf(text, sizeof text,
                  "[7522] - BlendSurf - Results --> Surface(s) in U= %d ; Surface(s) in V= %d",
                  nbU, nbV);
    _ExchangeErr->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                                    QORExchangeErr::kDetailTextKind);
  }
}

// Gathers what the blend was built from, the patches of its supports and the curves of its spine,
// and hands it over with a code per object. It runs only when the environment variable exists; its
// value is not looked at, so setting it to 0 still switches this on.
void QORPartImportedBlendSurface::RetrieveGeometry(QORPartInterface* documentEngine,
                                                   QORBaseUnknown_var& input) {
  // Read at each call: the failure road may be switched between elements.
  if (!std::getenv("QORDXRetrieveGeomKO"))
    return;
  QORIExchangeBlendSurface_var blend(_InputSurface.Ptr());
  if (!blend || !_PartInterface)
    return;
  QORIExchangeSurface_var supports[2];
  QORIExchangeCurve_var spine;
  // Supports and spine are all required at this point; if either query fails, nothing is
  // retrieved.
  if (FAILED(blend->GetSupports(supports[0], supports[1])) || FAILED(blend->GetSpine(spine)))
    return;
  QORListPtrQORBaseUnknown geometry;
  // Runs parallel to the geometry list: the code at a rank belongs to the object at that rank. Two
  // patches of the first support, one of the second and two spine curves give 3, 3, 4, 5, 5.
  QORRawCollint codes;
  const bool texts = LevelReached(QORPartMessageLevel::kErrors);
  const int supportCodes[2] = {kCodeSupport1, kCodeSupport2};
  const char* const supportTexts[2] = {
      "   <D> [7202] - Blend Support Surface 1 created for RetrieveGeometry   ",
      "   <D> [7203] - Blend Support Surface 2 created for RetrieveGeometry     "};
  for (int k = 0; k < 2; ++k) {
    // A support without an importer gives nothing rather than stopping the failure road.
    QORIExchangeElement_var importer = SurfaceImporter(supports[k].Ptr(), _PartInterface);
    // The calls below are made on the implementation class, not on the interface, hence the cast;
    // an importer of another class gives null and is skipped.
    auto* surfaceImporter =
        importer ? dynamic_cast<QORPartImportedSurface*>(importer.GetImpl()) : nullptr;
    if (!surfaceImporter)
      continue;
    QORBaseUnknown_var support(supports[k].Ptr());
    // Must come before CreateC2, which takes no input of its own and works on the surface and
    // engine stored in the importer.
    surfaceImporter->PutSurfaceAndInterface(support, _PartInterface);
    QORListPtrQORSurface patches;
    int nbU = 0;
    int nbV = 0;
    surfaceImporter->CreateC2(patches, nbU, nbV);
    // The loop goes by the size of the list rather than by the grid counts, and skips null patches
    // so that no code is added without its object.
    for (int i = 1; i <= patches.Size(); ++i) {
      if (!patches[i])
        continue;
      geometry.Append(patches[i]);
      codes.Append(supportCodes[k]);
      if (texts)
        _ExchangeErr->PutUnicodeMessage(QORUnicodeString(supportTexts[k]),
                                        QORPartMessageLevel::kTexts,
                                        QORExchangeErr::kDetailTextKind);
    }
  }
  QORIExchangeElement_var importer = CurveImporter(spine.Ptr(), _PartInterface);
  auto* curveImporter =
      importer ? dynamic_cast<QORPartImportedCurve*>(importer.GetImpl()) : nullptr;
  // Owns the list returned for the spine and frees it at the end of the method; it stays null
  // without a curve importer, which the loop condition tests.
  std::unique_ptr<QORListValQORBaseUnknown_var> curves;
  if (curveImporter) {
    QORBaseUnknown_var spineHandle(spine.Ptr());
    curves.reset(curveImporter->CreateInBrastin(spineHandle, _PartInterface));
  }
  // Entries that are not curves are passed over, again without adding a code.
  for (int i = 1; curves && i <= curves->Size(); ++i)
    if (auto* curve = dynamic_cast<QORCurve*>((*curves)[i].Ptr())) {
      geometry.Append(curve);
      codes.Append(kCodeSpine);
      if (texts)
        _ExchangeErr->PutUnicodeMessage(
            QORUnicodeString(
                "   <D> [7204] - Blend Support Spine Curve created for RetrieveGeometry     "),
            QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
    }
  QORPartImportedRetrieveKOBodies retrieve(documentEngine, input, _ExchangeErr);
  // The lists are emptied only after this call, which reads both of them.
  retrieve.Run(geometry, &codes);
  geometry.RemoveAll();
  codes.RemoveAll();
}

// Gives two surfaces from one: first is the original itself and second its copy. When split is 1
// the two are limited to the lower and upper halves in U and middle receives the shared bound;
// otherwise both keep the full limits and middle is not written.
HRESULT QORPartImportedBlendSurface::CloneSurface(QORSurface* surface, unsigned char split,
                                                  QORGeoFactory_var& container,
                                                  QORSurface_var& first, QORSurface_var& second,
                                                  double& middle) {
  if (!surface || !container)
    return E_FAIL;
  QORCloneManager* clone = new QORCloneManager(container.Ptr(), kCloneType);
  QORSurface* copy = nullptr;
  // A failed registration, a failed run or an image that is not a surface all leave the copy null.
  // The manager is removed before that is tested, so the failure return releases it too.
  if (clone->Add(surface) && clone->Run() == QORRunOk)
    copy = dynamic_cast<QORSurface*>(clone->ReadImage(surface));
  clone->Remove();
  if (!copy)
    return E_FAIL;
  first = surface;
  second = copy;
  double uLow = 0.0, vLow = 0.0, uHigh = 0.0, vHigh = 0.0;
  // Extremities and middle must be read before any limits are set, because first is the same
  // object as surface and narrowing it would change them. For U from 0 to 10 and V from 0 to 4,
  // middle is 5: first covers U 0 to 5, second U 5 to 10, both with the whole of V.
  surface->GetLimits().GetExtremities(uLow, vLow, uHigh, vHigh);
  if (split == 1) {
    middle = surface->GetLimits().GetMiddle().GetParamU();
    first->SetLimits(QORSurLimits(uLow, vLow, middle, vHigh));
    second->SetLimits(QORSurLimits(middle, vLow, uHigh, vHigh));
  }
  return S_OK;
}
