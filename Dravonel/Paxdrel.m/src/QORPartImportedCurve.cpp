// Base of every importer of a 3D exchange curve: flags, the M2 road, the failure road and the XGM
// end points.
#include "QORPartImportedCurve.h"

#include "QORDXM2Curve.h"
#include "QORDXM2Engine.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORPartCurveTools.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORXGMElementsManager.h"

#include <cstdio>
#include <string>

// Turns a 3D exchange curve into native curves, an M2 object or an XGM element, leaving the
// curve-specific work to overrides and callbacks. The native and M2 paths both start from
// CreateInBrastin: RetrieveGeometry and CreateListOfCurves pass its list through the cleaner,
// while CreateC2 hands the curves over uncleaned. CreateM2Y7 has to store the input and the
// document engine first, since CreateC2 receives neither and reads them from the members. The XGM
// path does not use that list: RunXGMRoad gets an element by identifier and lets a fill callback
// complete it.
QOR_IMPLEMENT_CLASS(QORPartImportedCurve, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {

/// Statistics timer of every creation of an XGM element.
constexpr int kTimerXGMCreate = 30;
/// Statistics timer of every fill of an XGM element.
constexpr int kTimerXGMFill = 31;

/// Closure modes of the curve cleaner: a closed result split in two, or left whole.
constexpr int kCleanSplitClosed = 1;
constexpr int kCleanKeepClosed = 2;

/// Fixed line of the error the failure road raises again.
constexpr int kLineRetrieveGeometry = 310;

// A null sink counts as level not reached. SendText dereferences its sink unchecked, so its calls
// have to stay behind this test.
bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

// Numbered detail texts go as plain text of the detail kind.
void SendText(QORExchangeErr* sink, const std::string& text) {
  sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                          QORExchangeErr::kDetailTextKind);
}

// The format must hold exactly three conversions for doubles. snprintf cuts a longer text at 255
// characters and still terminates it.
std::string Format(const char* format, double x, double y, double z) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, x, y, z);
  return buffer;
}

// The identifier of an exchange property, 0 when it gives none.
int IdOf(const QORBaseUnknown_var& input) {
  int id = 0;
  if (QORIExchangeProperty_var property = QORIExchangeProperty_var(input))
    property->GetId(&id);
  return id;
}

} // namespace

QORPartImportedCurve::QORPartImportedCurve() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedCurve");
}

QORPartImportedCurve::~QORPartImportedCurve() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedCurve");
  _PartInterface = nullptr;
  _InputCurve = QORBaseUnknown_var();
}

// The base makes nothing. An importer that does not override this yields no curves:
// RetrieveGeometry then returns 1 and CreateC2 appends nothing.
QORListValQORBaseUnknown_var* QORPartImportedCurve::CreateInBrastin(QORBaseUnknown_var&,
                                                                    QORPartInterface*) {
  return nullptr;
}

QORMMMObject* QORPartImportedCurve::CreateM2Y7(QORBaseUnknown_var& input,
                                               QORPartInterface* documentEngine) {
  // CreateC2 re-creates the curves from these whenever the engine asks, so they are kept before
  // anything can fail.
  _InputCurve = input;
  _PartInterface = documentEngine;
  if (!documentEngine)
    return nullptr;
  // The M2 curve is built under the exchange identifier, so an input without the property
  // interface gives no M2 object.
  QORIExchangeProperty_var property(input);
  if (!property)
    return nullptr;
  int id = 0;
  property->GetId(&id);

  // Passing this object as the first argument ties the M2 curve to the importer whose CreateC2
  // supplies its curves, so the two stored members must still be valid when that happens.
  auto* curve =
      new QORDXM2Curve(this, documentEngine->GetDXM2Engine(), static_cast<unsigned int>(id));
  _M2Y7Object = curve;
  // The engine keeps the object it was given even when it holds no curve.
  if (curve->GetNbC2Curves() == 0)
    _M2Y7Object = nullptr;
  return _M2Y7Object;
}

void QORPartImportedCurve::CreateC2(QORListPtrQORCurve& curves) {
  QORListValQORBaseUnknown_var* list = CreateInBrastin(_InputCurve, _PartInterface);
  if (!list)
    return;
  // The list counts from 1. Entries that are not QORCurve objects are skipped, so fewer curves may
  // be appended than the list holds.
  for (int i = 1; i <= list->Size(); ++i)
    if (auto* curve = dynamic_cast<QORCurve*>((*list)[i].Ptr()))
      curves.Append(curve);
  // The container keeps the curves alive once the list lets them go.
  RemoveList(list);
}

// The base imposes no limits: both pointers come back exactly as the caller passed them.
void QORPartImportedCurve::SetLimitsForGeneratrixCurve(double*&, double*&) {}

void QORPartImportedCurve::SetNoOptimize() {}

// Creates the curves, then cleans them in place. The uncleaned list is returned as it is when it
// is empty, when there is no cleaner, or when the options are absent or do not answer S_OK. The
// caller owns the list in each case; null means that creation gave none.
QORListValQORBaseUnknown_var* QORPartImportedCurve::CreateAndClean(QORPartInterface* documentEngine,
                                                                   QORBaseUnknown_var& input) {
  QORListValQORBaseUnknown_var* list = CreateInBrastin(input, documentEngine);
  if (!list)
    return nullptr;
  int count = list->Size();
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (count < 1 || !tools)
    return list;
  double maxDeformation = 0.0;
  double modeFactor = 0.0;
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (!options || options->GetCleanCurveMode(maxDeformation, modeFactor) != S_OK)
    return list;
  // A caller that asked for a closed result in two gets the cleaner's split of closed chains.
  const int splitMode = _SplitIfClosed == 1 ? kCleanSplitClosed : kCleanKeepClosed;
  tools->CleanCurves(documentEngine->GetGeometricContainer(), maxDeformation, modeFactor,
                     &splitMode, *list, count, 0);
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    SendText(_ExchangeErr, "[7911] Number of output Curve(s) for the input Curve, after Clean: " +
                               std::to_string(count));
  return list;
}

// Returns 0 once a list was obtained, even an empty one, and 1 when there was none. Each object
// appended to geometry gets one kTagCurve appended to tags, so the two stay in step: a list of two
// curves adds two entries to both and returns 0.
int QORPartImportedCurve::RetrieveGeometry(QORPartInterface* documentEngine,
                                           QORBaseUnknown_var& input,
                                           QORListPtrQORBaseUnknown& geometry,
                                           QORRawCollint& tags) {
  // Declared outside the try block so that the catch block can still release it.
  QORListValQORBaseUnknown_var* list = nullptr;
  try {
    int result = 1;
    const int tag = IdOf(input);
    if (documentEngine)
      list = CreateAndClean(documentEngine, input);
    if (list) {
      // The size is read again from the list because cleaning may have changed the number of
      // curves since creation.
      const int count = list->Size();
      for (int i = 1; i <= count; ++i) {
        geometry.Append((*list)[i].Ptr());
        tags.Append(kTagCurve);
      }
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        SendText(_ExchangeErr,
                 "[7218] QORPartImportedCurve::RetrieveGeometry :" + std::to_string(count) +
                     " output 3D curves created from input 3D Curve " + std::to_string(tag) + ".");
      RemoveList(list);
      list = nullptr;
      result = 0;
    } else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
      SendText(_ExchangeErr, "[7219] QORPartImportedCurve::RetrieveGeometry : no output 3D "
                             "curves created from input 3D Curve " +
                                 std::to_string(tag) + ".");
    }
    return result;
  } catch (...) {
    // The error is captured first and the list released before Throw, since nothing after Throw
    // would run. The list is still null here if creation itself threw.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    RemoveList(list);
    error->Throw("QORPartImportedCurve", kLineRetrieveGeometry);
  }
}

// Gives the same cleaned curves as RetrieveGeometry, but the caller receives the list itself and
// must release it, and exceptions pass through without being caught here.
QORListValQORBaseUnknown_var*
QORPartImportedCurve::CreateListOfCurves(QORPartInterface* documentEngine,
                                         QORBaseUnknown_var& input) {
  if (!documentEngine)
    return nullptr;
  return CreateAndClean(documentEngine, input);
}

void QORPartImportedCurve::SetNewParametrisation(double oldStart, double oldEnd, double newStart,
                                                 double newEnd) {
  _IsReparametrised = 1;
  // The transformation takes its bounds in pairs, each old bound followed by its new one, unlike
  // this method's own order. A call with (0, 2, 10, 20) therefore passes 0, 10, 2, 20.
  _Reparametrisation = QORMathTransformation1D(oldStart, newStart, oldEnd, newEnd);
}

// Parameters pass through unchanged until SetNewParametrisation has been called.
double QORPartImportedCurve::GetNewParam(double t) const {
  if (!_IsReparametrised)
    return t;
  return _Reparametrisation.Apply(t);
}

void QORPartImportedCurve::SetPointsOnXGMCurve(const QORBaseUnknown_var& input,
                                               QORXGMCurve_var& xgmCurve) {
  QORIExchangeCurve_var curve(input);
  if (!curve || !xgmCurve)
    return;
  // Zeroed because the traces below print both points even when GetEndPoints gives none.
  double start[3] = {0.0, 0.0, 0.0};
  double end[3] = {0.0, 0.0, 0.0};
  if (curve->GetEndPoints(start, end) == S_OK) {
    QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
    if (stats)
      stats->StartTimer(kTimerXGMFill);
    xgmCurve->SetEndPoints(QORMathPoint(start[0], start[1], start[2]),
                           QORMathPoint(end[0], end[1], end[2]));
    if (stats)
      stats->EndTimer(kTimerXGMFill);
  }
  if (!LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
    return;
  SendText(_ExchangeErr,
           Format("[7347] -- XGM Curve -- Curve Start Point : X = %g ; Y = %g ; Z = %g", start[0],
                  start[1], start[2]));
  SendText(_ExchangeErr,
           Format("[7348] -- XGM Curve -- Curve  End  Point : X = %g ; Y = %g ; Z = %g", end[0],
                  end[1], end[2]));
}

// The caller chooses the element's type through create, a member function of the store, and its
// content through fill. On the early returns out is left untouched.
HRESULT QORPartImportedCurve::RunXGMRoad(
    const QORBaseUnknown_var& input, bool typedAnswers, const char* className,
    HRESULT (QORXGMElementsManager::*create)(QORULONG32, QORXGMElement_var&), const XGMFill& fill,
    QORXGMElement_var& out) {
  // This value is what the caller gets when typedAnswers is false or the input has no property
  // interface.
  HRESULT result = E_FAIL;
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    const QORUnicodeString parameters[2] = {QORUnicodeString("GetXGMElement"),
                                            QORUnicodeString(className)};
    _ExchangeErr->PutMsgPars(2, parameters, "QORPartImportedSurface.Msg.Create",
                             QORPartCatalog::kImport);
  }
  QORIExchangeProperty_var property(input);
  if (!typedAnswers || !property)
    return result;
  int id = 0;
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  if (!store)
    return E_OUTOFMEMORY;
  QORXGMElement_var element;
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (stats)
    stats->StartTimer(kTimerXGMCreate);
  result = (store->*create)(static_cast<QORULONG32>(id), element);
  if (stats)
    stats->EndTimer(kTimerXGMCreate);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  // An element already linked to an exchange element was filled earlier, so fill is skipped and
  // the result of create stands. This keeps a shared element from being filled twice.
  const bool filledBefore = element && element->GetExchangeElement(linked) == S_OK && linked;
  if (element && !filledBefore) {
    result = fill(element);
    // The link is set only after S_OK. An element whose fill failed stays unlinked, so it is not
    // mistaken for a filled one if it is met again.
    if (result == S_OK)
      element->SetExchangeElement(input);
    else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedElement.Error.XGMinitKO",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
  }
  // Reached after a failed fill too, so callers must check the result and not merely whether out
  // is set.
  out = element;
  return result;
}

// RunXGMRoad times only the creation, so a fill callback has to send its calls through here for
// them to count under the fill timer. The result of the call is returned unchanged.
HRESULT QORPartImportedCurve::TimedXGMCall(const std::function<HRESULT()>& call) {
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (stats)
    stats->StartTimer(kTimerXGMFill);
  const HRESULT result = call();
  if (stats)
    stats->EndTimer(kTimerXGMFill);
  return result;
}
