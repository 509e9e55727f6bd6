// The edge use's KO geometry: the curve or p-curve of the edge use imported on its own, the
// lay-down of its 3D curves, and the curves its roads kept.
#include "QORPartImportedEdgeUse.h"

#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeElement.h"
#include "QORIExchangePCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedEdgeUseSupport.h"
#include "QORPartImportedPCurve.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartTrace.h"

#include <cstdio>
#include <vector>

using namespace QORPartImportedEdgeUseSupport;

namespace {

/// Codes of the raw geometry: a 3D curve, a p-curve.
constexpr int kCode3DCurve = QORPartImportedCurve::kTagCurve;
// Used in both directions: it is read from the importer's codes and written into the caller's
// kinds.
constexpr int kCodePCurve = 2;

/// Line given with a platform error raised again from the retrieval.
constexpr int kLineRetrieve = 180;

/// Modes of InitEdgeUse.
constexpr short kModeByPreference = 0;
// InitEdgeUse compares the mode with this value only, so another nonzero mode prefers the 3D
// curve.
constexpr short kModePCurve = 1;

/// Frees the p-curve lists of a lay-down, one slot per curve.
struct LayDownSlots {
  // Every slot starts null, so a curve for which the lay-down makes no list is skipped by the
  // reader and harmless to the destructor.
  explicit LayDownSlots(int n) : lists(static_cast<std::size_t>(n), nullptr) {}
  ~LayDownSlots() {
    for (QORListPtrQORPCurve* list : lists)
      delete list;
  }
  // A copy would hold the same list pointers and delete them a second time.
  LayDownSlots(const LayDownSlots&) = delete;
  LayDownSlots& operator=(const LayDownSlots&) = delete;
  std::vector<QORListPtrQORPCurve*> lists;
};

} // namespace

// Chooses which geometry represents the edge use and makes the importer for its type. The p-curve
// wins when it exists and is either preferred or the only geometry: with preferPCurves false and
// an edge without a curve, the p-curve is still taken. The importer is also stored through
// SetCurveImporter, which the two-argument RetrieveGeometry relies on later. A null return after
// the first test leaves element already set to the chosen geometry.
QORPartImportedElement* QORPartImportedEdgeUse::PickElement(QORIExchangeEdgeUse_var& edgeUse,
                                                            QORPartInterface* documentEngine,
                                                            bool preferPCurves,
                                                            QORBaseUnknown_var& element) {
  if (!edgeUse || !documentEngine)
    return nullptr;
  QORIExchangeCurve_var curve;
  if (QORIExchangeEdge_var edge = edgeUse->GetEdge())
    curve = edge->GetCurve();
  QORIExchangePCurve_var pcurve = edgeUse->GetPCurve();
  const bool takePCurve = pcurve && (preferPCurves || !curve);
  element = takePCurve ? QORBaseUnknown_var(pcurve) : QORBaseUnknown_var(curve);

  IID type{};
  QORIExchangeElement_var handle;
  // If the type cannot be read, the handle stays null and the element is treated like one whose
  // type has no importer.
  if (takePCurve && SUCCEEDED(pcurve->GetPCurveType(&type)))
    handle = documentEngine->CreateOutputElement(type);
  else if (!takePCurve && curve && SUCCEEDED(curve->GetCurveType(&type)))
    handle = documentEngine->CreateOutputElement(type);
  auto* importer = dynamic_cast<QORPartImportedElement*>(handle.GetImpl());
  if (!importer) {
    PartTracePut(4, "<E> Type of Element is not known ... \n");
    QORPartFaceSpy::AddCause(kCauseNoImporter);
    PutResult(edgeUse.Ptr(), nullptr, QORPartStatus::kDegenerate);
    return nullptr;
  }
  SetCurveImporter(importer);
  // An edge use that is alone has its closed curve split; with two or more uses the importer's
  // flag is left as it was.
  const bool singleEdgeUse = _NbEdgeUses == 1;
  if (auto* pcurveImporter = dynamic_cast<QORPartImportedPCurve*>(importer)) {
    pcurveImporter->SetSurfaceSupport(_SupportSurface);
    if (singleEdgeUse)
      pcurveImporter->_SplitIfClosed = 1;
  } else if (auto* curveImporter = dynamic_cast<QORPartImportedCurve*>(importer)) {
    if (singleEdgeUse)
      curveImporter->_SplitIfClosed = 1;
  }
  return importer;
}

// The importer returned by PickElement is dropped here on purpose of the call: what remains is
// element and the stored curve importer.
void QORPartImportedEdgeUse::InitEdgeUse(QORIExchangeEdgeUse_var& edgeUse,
                                         QORPartInterface* documentEngine,
                                         QORBaseUnknown_var& element, short mode) {
  // Mode 0 is resolved from the preference: 1 gives the p-curve mode, any other value gives 2,
  // which makes PickElement prefer the 3D curve.
  if (mode == kModeByPreference)
    mode = _PreferredRepresentation == 1 ? kModePCurve : static_cast<short>(2);
  PickElement(edgeUse, documentEngine, mode == kModePCurve, element);
}

// Imports the chosen geometry, sorts it into 3D curves and p-curves, then lays the 3D curves down
// on the support surface when there is one. The result is the importer's, turned to 1 by an entry
// of unknown code; a successful lay-down sets it to 0, while a failed one leaves it as it was.
int QORPartImportedEdgeUse::RetrieveGeometry(QORPartInterface* documentEngine,
                                             QORBaseUnknown_var& input,
                                             QORListPtrQORBaseUnknown& geometry,
                                             QORRawCollint& kinds) {
  // This value is what the caller gets when no importer is found.
  int result = 1;
  QORListPtrQORBaseUnknown raw;
  QORRawCollint rawCodes;
  try {
    QORIExchangeEdgeUse_var edgeUse(input);
    QORBaseUnknown_var element;
    QORPartImportedElement* importer =
        PickElement(edgeUse, documentEngine, _PreferredRepresentation == 1, element);
    if (!importer) {
      if (LevelReached(_Err, QORPartMessageLevel::kErrors)) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "[7217] QORPartImportedEdgeUse::RetrieveGeometry : Fail to retrieve Curve "
                      "from input EdgeUse %d.",
                      IdOf(QORIExchangeProperty_var(input)));
        SendText(_Err, QORPartMessageLevel::kErrors, text);
      }
      return result;
    }
    result = importer->RetrieveGeometry(documentEngine, element, raw, rawCodes);

    QORListPtrQORCurve curves;
    QORListPtrQORBaseUnknown pcurves;
    for (int i = 1; i <= raw.Size(); ++i) {
      // The codes may be fewer than the elements. With three elements and two codes, the third
      // reads 0, matches neither kind, is left out and sets the result to 1.
      const int code = i <= rawCodes.Size() ? rawCodes[i] : 0;
      if (code == kCode3DCurve) {
        if (auto* curve = dynamic_cast<QORCurve*>(raw[i]))
          curves.Append(curve);
      } else if (code == kCodePCurve) {
        pcurves.Append(raw[i]);
      } else {
        result = 1;
      }
    }

    QORListPtrQORSurface patches;
    int nbU = 0;
    int nbV = 0;
    QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
    // The surface patches are requested last, since they are of use only when there are curves to
    // lay down and tools to do it.
    if (curves.Size() > 0 && _SupportSurface && tools &&
        _SupportSurface->GetC2Surfaces(patches, nbU, nbV) == S_OK) {
      const int elementId = IdOf(QORIExchangeProperty_var(element));
      // The lists are freed at the end of this block, so the p-curves in them are copied to
      // pcurves before that.
      LayDownSlots slots(curves.Size());
      int nbPCurves = 0;
      int partial = 0;
      double largest = 0.0;
      const int laid = tools->Posage(&patches, &curves, slots.lists.data(), nbU, nbV, &nbPCurves,
                                     &partial, documentEngine, &largest, nullptr, nullptr);
      int made = 0;
      for (QORListPtrQORPCurve* list : slots.lists)
        for (int j = 1; list && j <= list->Size(); ++j)
          if ((*list)[j]) {
            pcurves.Append((*list)[j]);
            ++made;
          }
      char text[256];
      // A lay-down that reports 1 but yields no p-curve counts as a failure.
      if (laid == 1 && made > 0) {
        result = 0;
        std::snprintf(text, sizeof text,
                      "[7215] QORPartImportedEdgeUse::RetrieveGeometry : %d PCurves created by lay "
                      "down of 3D Curve from input Curve %d.",
                      curves.Size(), elementId);
      } else {
        std::snprintf(text, sizeof text,
                      "[7216] QORPartImportedEdgeUse::RetrieveGeometry : Fail to lay down 3D "
                      "Curve from input Curve %d.",
                      elementId);
      }
      SendText(_Err, QORPartMessageLevel::kErrors, text);
    }

    // 3D curves go out first, then p-curves. Each append to geometry is paired with one to kinds,
    // which keeps the two lists aligned by index.
    for (int i = 1; i <= curves.Size(); ++i) {
      geometry.Append(curves[i]);
      kinds.Append(kCode3DCurve);
    }
    for (int i = 1; i <= pcurves.Size(); ++i) {
      geometry.Append(pcurves[i]);
      kinds.Append(kCodePCurve);
    }
  } catch (...) {
    // The lists are handed over only after the last import step, so an error raised during import
    // or lay-down leaves the caller's geometry and kinds untouched.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raw.RemoveAll();
    error->Throw("QORPartImportedEdgeUse", kLineRetrieve);
  }
  return result;
}

// Lets the importer chosen by PickElement retrieve its own geometry first, then makes bodies of
// the curves that the roads kept. _KeptCodes is passed along with _KeptCurves to describe them.
void QORPartImportedEdgeUse::RetrieveGeometry(QORPartInterface* documentEngine,
                                              QORBaseUnknown_var& input) {
  if (_CurveImporter)
    _CurveImporter->RetrieveGeometry(documentEngine, input);
  // The importer above has already run at this point; these tests only guard the kept curves.
  if (!_KeptCurves || _KeptCurves->Size() == 0 || !documentEngine)
    return;
  QORPartImportedRetrieveKOBodies bodies(documentEngine, input, _Err);
  bodies.Run(*_KeptCurves, &_KeptCodes);
}
