// Loop importer: the 2D and mixed roads, through one edge-use importer per edge use.
#include "QORPartImportedLoop.h"

#include "QORDXM2Loop.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeLoop.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedEdgeUse.h"
#include "QORPartImportedLoopSupport.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"

#include <memory>
#include <string>
#include <vector>

namespace {

/// Kinds of the failure road's geometry.
constexpr int kKindPCurve = 2;
constexpr int kKindCurve = 3;

// The count is the loop's total, not a position, so all edge uses of one loop get the same mode: n
// = 1 gives kSingleEdgeUse, n = 4 gives kSeveralEdgeUses for all four.
int EdgeUseMode(int n) {
  return n == 1 ? QORPartImportedEdgeUse::kSingleEdgeUse : QORPartImportedEdgeUse::kSeveralEdgeUses;
}

// The representation every edge use of loop tries first: its p-curve only when the loop says so.
unsigned char EdgeUsesPreference(QORIExchangeLoop_var& loop) {
  int preferred = 0;
  // A failing query counts as no preference: the value is read after S_OK, and any other answer
  // gives 0.
  return loop->GetPreferredLoopRepresentation(&preferred) == S_OK &&
                 preferred == kLoopRepresentation2D
             ? 1
             : 0;
}

} // namespace

// All or nothing: the first edge use that is null or cannot be made ends the method with 0, unlike
// CreateMixedLoop, which goes on to the next use. An exception is answered with 0 too and does not
// leave the method.
int QORPartImportedLoop::Create2DLoop(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine,
                                      QORDXM2Loop* m2Loop, QORMMMEngine* engine) {
  (void)engine;
  // Declared outside the try so that the handler can release it. It goes back to null after each
  // release, which keeps the handler from releasing the same importer twice.
  QORPartImportedEdgeUse* importer = nullptr;
  try {
    PartTracePut(4, "Tentative de creation de loop a partir des PCurves \n");
    if (!loop || !_SupportSurface || !_SupportSurface->GetOneOfWorkingSurface(0))
      return 0;
    QORIExchangeProperty_var loopProperty(loop.Ptr());
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      _ExchangeErr->PutMsgPard(loopProperty.Ptr(), "QORPartImportedLoop.Info.Processing2D",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    const std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
    if (!uses)
      return 0;
    const int n = uses->Size();
    QORPartFaceSpy::SetNbEdges(n);
    PartTracePrint(4, "nb edgeUse = %d \n", n);
    // A loop without edge use is the engine's to judge (an empty loop).
    if (n == 0)
      return 1;
    // Reached with at least one edge use, so a loop without any leaves the box as it was.
    _LoopBox.SetEmpty();
    unsigned char flag = 0;
    int made = 0;
    const bool shareGeometry = QORPartSettings::Loaded()._ImportedLoop.QORDXFaceKO == 1;
    for (int i = 1; i <= n; ++i) {
      // One importer serves one use. It is told the loop's full count n, and the list is read from
      // 1.
      importer = new QORPartImportedEdgeUse(_SupportSurface, m2Loop, n);
      if (shareGeometry)
        importer->SetListForGeometry(_ListForGeometry);
      QORBaseUnknown_var use((*uses)[i].Ptr());
      if (!use) {
        importer->Release();
        importer = nullptr;
        return 0;
      }
      // The null array and the 0 mean that no edge ids are collected on this road; CreateMixedLoop
      // passes its id array and the use's position here.
      if (!importer->CreateM2Y7(use, documentEngine, flag, EdgeUseMode(n), nullptr, 0)) {
        PartTracePut(4, " loope \n");
        importer->Release();
        importer = nullptr;
        return 0;
      }
      ++made;
      QORPartFaceSpy::NextEdge();
      QORSurLimits box;
      // The box is read while the importer is still held, and merged after a success, so _LoopBox
      // covers the uses made so far.
      importer->GetEdgeBox(box);
      _LoopBox.AddInside(box);
      importer->Release();
      importer = nullptr;
    }
    return made > 0 ? 1 : 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (importer)
      importer->Release();
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      _ExchangeErr->PutMsgPard(nullptr, "QORPartImportedLoop.Warning.PCurveException",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    return 0;
  }
}

// Answers S_OK as soon as one edge use could be made: with four uses of which one fails, made is 3
// and the loop is accepted. E_FAIL means that none was made or that there was no list of uses.
HRESULT QORPartImportedLoop::CreateMixedLoop(QORIExchangeLoop_var& loop,
                                             QORPartInterface* documentEngine, QORDXM2Loop* m2Loop,
                                             QORMMMEngine* engine) {
  (void)engine;
  if (!loop || !documentEngine || !m2Loop || !_SupportSurface ||
      !_SupportSurface->GetOneOfWorkingSurface(0))
    return E_INVALIDARG;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return E_HANDLE;
  QORPartImportedEdgeUse* importer = nullptr;
  try {
    QORIExchangeProperty_var loopProperty(loop.Ptr());
    const bool details = LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors);
    if (details)
      _ExchangeErr->PutMsgPard(loopProperty.Ptr(), "QORPartImportedLoop.Info.ProcessingMixed2D3D",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    // A surface that cannot be used in 2D does not stop this road: the fact is kept in _Usable2D
    // and reported, and the uses are still tried.
    _Usable2D = _SupportSurface->CanUse2D() ? 1 : 0;
    if (!_Usable2D && details)
      _ExchangeErr->PutMsgPard(loopProperty.Ptr(),
                               "QORPartImportedLoop.Info.CannotUse2DBecauseSurf",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    const std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
    if (!uses)
      return E_FAIL;
    const int n = uses->Size();
    int made = 0;
    if (n > 0) {
      _LoopBox.SetEmpty();
      // One zeroed slot per edge use, shared by all the calls of this loop. The array counts from
      // 0 while the position i handed over with it counts from 1.
      std::vector<int> edgeIds(static_cast<size_t>(n), 0);
      if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
        LoopSendText(_ExchangeErr,
                     "[7701] - Loop - Number of edge(s) in the loop : " + std::to_string(n));
        if (n == 1)
          LoopSendText(_ExchangeErr, "[7702] - Loop - !!! Only one edge ");
      }
      const unsigned char preference = EdgeUsesPreference(loop);
      const bool shareGeometry = QORPartSettings::Loaded()._ImportedLoop.QORDXFaceKO == 1;
      unsigned char flag = 0;
      for (int i = 1; i <= n; ++i) {
        importer = new QORPartImportedEdgeUse(_SupportSurface, m2Loop, n);
        if (shareGeometry)
          importer->SetListForGeometry(_ListForGeometry);
        importer->SetPreferredLoopRepresentation(preference);
        QORBaseUnknown_var use((*uses)[i].Ptr());
        // A null use and a use that cannot be made are treated alike: the importer is released,
        // nothing enters the box, and the next use is tried.
        if (use &&
            importer->CreateM2Y7(use, documentEngine, flag, EdgeUseMode(n), edgeIds.data(), i)) {
          ++made;
          QORPartFaceSpy::NextEdge();
          QORSurLimits box;
          importer->GetEdgeBox(box);
          _LoopBox.AddInside(box);
          // The list keeps the importer's reference, for the failure road's geometry.
          _EdgeUseImporters.Append(importer);
        } else {
          importer->Release();
        }
        // Cleared in both branches: the importer has been released or now belongs to
        // _EdgeUseImporters, and the handler must not release it again.
        importer = nullptr;
      }
    }
    return made > 0 ? S_OK : E_FAIL;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (importer)
      importer->Release();
    container = QORGeoFactory_var();
    QORPartFaceSpy::AddCause(kCauseException);
    PartTracePut(4, "<E> CreateEdgesNewProj: Exception capturee \n");
    FreeCurveLists();
    FreeEdgeArrays();
    return E_UNEXPECTED;
  }
}

// Appends to the caller's lists and adds to its counters without resetting them. Geometry found
// before or despite a failing use stays in the lists; the answer is true when every use succeeded,
// hence also for a loop without uses.
bool QORPartImportedLoop::RetrieveEdgeUsesGeometry(QORIExchangeLoop_var& loop,
                                                   QORPartInterface* documentEngine,
                                                   QORListPtrQORBaseUnknown& geometry,
                                                   QORRawCollint& kinds, int& curves,
                                                   int& pcurves) {
  const std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
  const int n = uses ? uses->Size() : 0;
  const unsigned char preference = EdgeUsesPreference(loop);
  int done = 0;
  for (int i = 1; i <= n; ++i) {
    // Adopt takes over the reference that new gives, so the importer is released at the end of
    // each pass. The null M2 loop fits the purpose: geometry is collected and no edge is added.
    QOR_var<QORPartImportedEdgeUse> importer = QOR_var<QORPartImportedEdgeUse>::Adopt(
        new QORPartImportedEdgeUse(_SupportSurface, nullptr, n));
    importer->SetPreferredLoopRepresentation(preference);
    QORBaseUnknown_var use((*uses)[i].Ptr());
    QORListPtrQORBaseUnknown raw;
    QORRawCollint rawKinds;
    if (importer->RetrieveGeometry(documentEngine, use, raw, rawKinds) == 0)
      ++done;
    // The two lists are parallel, so the walk stops at the shorter one. Elements of any kind other
    // than p-curve or curve are left out, which keeps geometry and kinds in step.
    for (int k = 1; k <= raw.Size() && k <= rawKinds.Size(); ++k) {
      if (rawKinds[k] == kKindPCurve) {
        geometry.Append(raw[k]);
        kinds.Append(kKindPCurve);
        ++pcurves;
      } else if (rawKinds[k] == kKindCurve) {
        geometry.Append(raw[k]);
        kinds.Append(kKindCurve);
        ++curves;
      }
    }
  }
  return done == n;
}
