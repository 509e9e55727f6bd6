// Loop importer: the raw geometry of a loop for the failure road of its face.
#include "QORPartImportedLoop.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeLoop.h"
#include "QORPartCurveTools.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedLoopSupport.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartTrace.h"

#include <memory>
#include <string>

namespace {

/// Kinds of the failure road's geometry.
constexpr int kKindPCurve = 2;
constexpr int kKindCurve = 3;

} // namespace

// Fills geometry and kinds in step: entry i of kinds is the tag of entry i of geometry, 2 for a
// pcurve and 3 for a 3D curve. Both lists are only appended to, so entries the caller already had
// stay in front. Returns 0 when there is no document engine, when input is not an exchange loop or
// when an exception stops the work.
int QORPartImportedLoop::RetrieveGeometry(QORPartInterface* documentEngine,
                                          QORBaseUnknown_var& input,
                                          QORListPtrQORBaseUnknown& geometry,
                                          QORRawCollint& kinds) {
  if (!documentEngine)
    return 0;
  PartTracePut(4, "RetrieveGeometry\n");
  const int loopId = LoopPropertyId(input);
  const bool details = LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors);
  if (details)
    LoopSendText(_ExchangeErr, "[7210] QORPartImportedLoop::RetrieveGeometry from input loop " +
                                   std::to_string(loopId) + ".");
  QORIExchangeLoop_var loop(input);
  if (loop)
    ChooseLoopRepresentation(loop);
  int curves = 0;
  int pcurves = 0;
  int result = 0;
  try {
    if (_Usable2D && !_Prefer3D && loop)
      result = RetrieveEdgeUsesGeometry(loop, documentEngine, geometry, kinds, curves, pcurves);
    // The 3D road runs first when _Prefer3D is set, and otherwise only as a fallback. With both
    // representations usable and _Prefer3D off, a 2D result of 1 skips it, while a 2D result of 0
    // lets it run.
    if (_Usable3D && (_Prefer3D || result == 0) && loop &&
        RetrieveEdgesGeometry(loop, documentEngine, geometry, kinds, curves, pcurves))
      result = 1;
  } catch (...) {
    // The exception ends here and becomes the result 0. Whatever was appended before the throw
    // stays in geometry and kinds, and the closing count message is not sent.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return 0;
  }
  if (details)
    LoopSendText(_ExchangeErr,
                 "[7214] QORPartImportedLoop::RetrieveGeometry: " + std::to_string(curves) +
                     " 3D Curves and " + std::to_string(pcurves) +
                     " 2D Curves created from input loop " + std::to_string(loopId) + ".");
  return result;
}

// Walks the edges one by one and keeps going after a failure, so geometry may hold usable curves
// even when the answer is false. True means that no edge failed, which also holds for a loop
// without edges.
bool QORPartImportedLoop::RetrieveEdgesGeometry(QORIExchangeLoop_var& loop,
                                                QORPartInterface* documentEngine,
                                                QORListPtrQORBaseUnknown& geometry,
                                                QORRawCollint& kinds, int& curves, int& pcurves) {
  const std::unique_ptr<QORListValQORIExchangeEdge_var> edges(loop->EnumEdges());
  const int n = edges ? edges->Size() : 0;
  const bool details = LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors);
  bool every = true;
  for (int i = 1; i <= n; ++i) {
    QORBaseUnknown_var edge((*edges)[i].Ptr());
    QORIExchangeCurve_var curve(edge.Ptr());
    // An entry of the edge list may itself be a curve; only when it is not is it asked for its
    // curve as an exchange edge.
    if (!curve)
      if (QORIExchangeEdge_var exchangeEdge = QORIExchangeEdge_var(edge.Ptr()))
        curve = exchangeEdge->GetCurve();
    if (!curve) {
      every = false;
      if (details)
        LoopSendText(_ExchangeErr,
                     "[7213] QORPartImportedLoop::RetrieveGeometry : Fail to retrieve Curve from "
                     "input Edge " +
                         std::to_string(LoopPropertyId(edge)) + ".");
      continue;
    }
    QORBaseUnknown_var curveInput(curve.Ptr());
    const int curveId = LoopPropertyId(curveInput);
    IID type{};
    curve->GetCurveType(&type);
    QORIExchangeElement_var element = documentEngine->CreateOutputElement(type);
    QOR_var<QORPartImportedElement> importer(
        element ? dynamic_cast<QORPartImportedElement*>(element.GetImpl()) : nullptr);
    if (!importer) {
      every = false;
      continue;
    }
    // A loop with a single edge is bounded by one curve that closes on itself. The flag has to be
    // set before the importer's RetrieveGeometry call below.
    if (auto* curveImporter = dynamic_cast<QORPartImportedCurve*>(importer.Ptr()))
      if (n == 1)
        curveImporter->_SplitIfClosed = 1;
    QORListPtrQORBaseUnknown raw;
    QORRawCollint rawKinds;
    if (importer->RetrieveGeometry(documentEngine, curveInput, raw, rawKinds) != 0)
      every = false;
    QORListPtrQORCurve toLay;
    for (int k = 1; k <= raw.Size(); ++k) {
      // Null entries are skipped before either list grows, which keeps geometry and kinds aligned.
      if (!raw[k])
        continue;
      geometry.Append(raw[k]);
      kinds.Append(kKindCurve);
      ++curves;
      if (auto* made = dynamic_cast<QORCurve*>(raw[k]))
        toLay.Append(made);
    }
    // Laying down per edge puts the pcurves right behind their own 3D curves. An edge giving two
    // curves with one pcurve each adds the kinds 3, 3, 2, 2.
    if (toLay.Size() > 0 && _SupportSurface)
      pcurves += LayDownForRetrieval(documentEngine, toLay, curveId, geometry, kinds);
  }
  return every;
}

// Projects the curves of one edge onto the C2 patches of the support surface. The caller must have
// checked _SupportSurface, which is used here without a test. Returns the number of pcurves
// appended: lists of 1 and 3 pcurves give 4.
int QORPartImportedLoop::LayDownForRetrieval(QORPartInterface* documentEngine,
                                             QORListPtrQORCurve& curves, int curveId,
                                             QORListPtrQORBaseUnknown& geometry,
                                             QORRawCollint& kinds) {
  QORListPtrQORSurface patches;
  int nbU = 0;
  int nbV = 0;
  const bool complete = _SupportSurface->GetC2Surfaces(patches, nbU, nbV) == S_OK;
  const int count = curves.Size();
  // The trailing parentheses set every slot to null, which the loops below depend on when Posage
  // is not called. Slots count from 0, while the lists in them count from 1.
  std::unique_ptr<QORListPtrQORPCurve*[]> lists(new QORListPtrQORPCurve*[count]());
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  int answer = 0;
  if (complete && tools)
    answer = tools->Posage(&patches, &curves, lists.get(), nbU, nbV, nullptr, nullptr,
                           documentEngine, nullptr, nullptr, nullptr);
  int made = 0;
  if (answer == 1)
    for (int k = 0; k < count; ++k)
      for (int j = 1; lists[k] && j <= lists[k]->Size(); ++j)
        if (QORPCurve* pcurve = (*lists[k])[j]) {
          geometry.Append(pcurve);
          kinds.Append(kKindPCurve);
          ++made;
        }
  // Runs whatever the answer was, since the lists belong to this method. Only the containers are
  // deleted; the pcurves appended above are still referenced by geometry.
  for (int k = 0; k < count; ++k)
    delete lists[k];
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    if (answer == 1)
      LoopSendText(_ExchangeErr,
                   "[7211] QORPartImportedLoop::RetrieveGeometry : " + std::to_string(count) +
                       " PCurves created by lay down of 3D Curve from input Curve " +
                       std::to_string(curveId) + ".");
    else
      LoopSendText(_ExchangeErr,
                   "[7212] QORPartImportedLoop::RetrieveGeometry : Fail to lay down 3D Curve from "
                   "input Curve " +
                       std::to_string(curveId) + ".");
  }
  return made;
}

// Hands the same input to each stored edge use importer in list order. Entries that are not a
// QORPartImportedElement are passed over, and the importers' results are not reported back.
void QORPartImportedLoop::RetrieveGeometry(QORPartInterface* documentEngine,
                                           QORBaseUnknown_var& input) {
  for (int i = 1; i <= _EdgeUseImporters.Size(); ++i)
    if (auto* importer = dynamic_cast<QORPartImportedElement*>(_EdgeUseImporters[i]))
      importer->RetrieveGeometry(documentEngine, input);
}
