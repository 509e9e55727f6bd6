// Importer of one edge use of a trimming loop: the class, the order of its roads and the rules on
// identifiers and M2 edges that both roads share.
#include "QORPartImportedEdgeUse.h"

#include "QORDXM2Edge.h"
#include "QORDXM2Loop.h"
#include "QORIExchangeEdgeLimitsTolerance.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeEdgeWithPCurves.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeVertex.h"
#include "QORMMMEngine.h"
#include "QORMathPoint2D.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedEdgeUseSupport.h"
#include "QORPartImportedSurface.h"
#include "QORPartTrace.h"

#include <new>

// Turns one edge use of a trimming loop into an M2 object, either from its p-curves or from the 3D
// curve of its edge. CreateM2Y7 picks the order of these two roads from _PreferredRepresentation.
// The support functions at the top hold the identifier rules: an M2 edge is looked up by its
// identifier in the engine, so that two faces meeting at an edge get the same object. The importer
// also keeps counted references to a curve importer and to curves with their codes, which the
// destructor gives back.
QOR_IMPLEMENT_CLASS(QORPartImportedEdgeUse, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

using namespace QORPartImportedEdgeUseSupport;

// --- Shared rules --------------------------------------------------------------------------------

int QORPartImportedEdgeUseSupport::IdOf(const QORIExchangeProperty_var& property) {
  // Zero stands for no identifier, whether the property is missing or its request fails;
  // ChooseEdgeId relies on this.
  if (!property)
    return 0;
  int id = 0;
  if (FAILED(property->GetId(&id)))
    return 0;
  return id;
}

// The edge's own identifier comes first. Without one, a carrier numbered 120 gives 121 in full
// topology mode; otherwise a new number is drawn, or 0 is returned if the curve tools are not
// available.
int QORPartImportedEdgeUseSupport::ChooseEdgeId(int edgeId, int carrierId) {
  if (edgeId != 0)
    return edgeId;
  if (carrierId != 0) {
    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    // Full topology numbers an edge after the element carrying its geometry.
    if (options && options->FullTopoMode() == 1)
      return carrierId + 1;
  }
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  return tools ? tools->GetNewId() : 0;
}

QORDXM2Edge* QORPartImportedEdgeUseSupport::FindOrMakeM2Edge(QORMMMEngine* engine, int id,
                                                             QORIExchangeEdge_var& edge,
                                                             QORExchangeErr* sink,
                                                             const char* foundText,
                                                             const char* createdText) {
  if (QORMMMObject* found = engine->Find(static_cast<unsigned int>(id))) {
    // The other face made this edge already: this use only adds its own p-curve.
    SendText(sink, QORPartMessageLevel::kErrors, WithId(foundText, id));
    // The result is null if the identifier belongs to an object that is not an M2 edge, so callers
    // must test it.
    return dynamic_cast<QORDXM2Edge*>(found);
  }
  auto* m2Edge = new QORDXM2Edge(engine, static_cast<unsigned int>(id));
  SendText(sink, QORPartMessageLevel::kErrors, WithId(createdText, id));
  QORIExchangeEdgeLimitsTolerance_var tolerances(edge);
  if (!tolerances)
    return m2Edge;
  // Vertex tolerances are set only on a newly made edge, so a later use of the same edge does not
  // change them. The last argument tells the ends apart: -1 for the start, 1 for the end.
  double tolerance = -1.0;
  if (tolerances->GetStartTolerance(tolerance) == S_OK) {
    QORIExchangeVertex_var start = edge->GetStartVertex();
    m2Edge->SetTolOnVertex(start.Ptr(), tolerance, -1);
  }
  tolerance = -1.0;
  if (tolerances->GetEndTolerance(tolerance) == S_OK) {
    QORIExchangeVertex_var end = edge->GetEndVertex();
    m2Edge->SetTolOnVertex(end.Ptr(), tolerance, 1);
  }
  return m2Edge;
}

QORDXM2Edge* QORPartImportedEdgeUseSupport::MakeUnsharedM2Edge(QORMMMEngine* engine) {
  // No lookup is made and the identifier is 0, the value for no identifier, so each call gives a
  // separate edge.
  return new QORDXM2Edge(engine, 0);
}

int QORPartImportedEdgeUseSupport::ChoosePCurveId(QORMMMEngine* engine, int id,
                                                  QORExchangeErr* sink, const char* foundText,
                                                  const char* chosenText) {
  // An occupied identifier is replaced by a new one, not shared as in FindOrMakeM2Edge: the object
  // found there must not be taken for this p-curve.
  if (engine->Find(static_cast<unsigned int>(id))) {
    SendText(sink, QORPartMessageLevel::kErrors, WithId(foundText, id));
    QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
    id = tools ? tools->GetNewId() : 0;
  }
  SendText(sink, QORPartMessageLevel::kTexts, WithId(chosenText, id));
  return id;
}

// Returns the position of the p-curve on the edge, counted from 1, and its sense; both are 0 if it
// is not found. The two lists are read in parallel, hence the test for equal sizes. For the second
// of two p-curves with senses 1 and -1, it returns 2 and sets sense to -1.
int QORPartImportedEdgeUseSupport::FindPCurveSense(QORIExchangeEdge_var& edge,
                                                   QORBaseUnknown* pcurve, int& sense) {
  sense = 0;
  QORIExchangeEdgeWithPCurves_var withPCurves(edge);
  if (!withPCurves || !pcurve)
    return 0;
  QORListValQORIExchangePCurve_var pcurves;
  QORListValint senses;
  if (FAILED(withPCurves->GetPCurves(pcurves)) || FAILED(withPCurves->GetPCurveSenses(senses)) ||
      pcurves.Size() != senses.Size())
    return 0;
  // Handles of one object may be distinct interface objects: compare the objects behind them.
  QORBaseUnknown* wanted = pcurve->GetImpl();
  for (int k = 1; k <= pcurves.Size(); ++k) {
    if (pcurves[k] && pcurves[k].GetImpl() == wanted) {
      sense = senses[k];
      return k;
    }
  }
  return 0;
}

// --- Life cycle ----------------------------------------------------------------------------------

QORPartImportedEdgeUse::QORPartImportedEdgeUse(QORPartImportedSurface* support, QORDXM2Loop* loop,
                                               int nbEdgeUses)
    : _SupportSurface(support), _OwnerLoop(loop), _Err(GetExchangeErr()), _NbEdgeUses(nbEdgeUses) {
  PartTracePut(1, "*** PURIFY : ------> COPYCONSTRUCTOR QORPartImportedEdgeUse ***\n");
}

QORPartImportedEdgeUse::QORPartImportedEdgeUse() : _Err(GetExchangeErr()) {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedEdgeUse");
}

QORPartImportedEdgeUse::~QORPartImportedEdgeUse() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedEdgeUse");
  // These pointers are borrowed, so they are cleared without a release. The curve importer and the
  // kept curves below hold references that must be given back.
  _SupportSurface = nullptr;
  _OwnerLoop = nullptr;
  _Err = nullptr;
  _ListForGeometry = nullptr;
  SetCurveImporter(nullptr);
  if (_KeptCurves) {
    for (int i = 1; i <= _KeptCurves->Size(); ++i)
      if (QORBaseUnknown* kept = (*_KeptCurves)[i])
        kept->Release();
    _KeptCurves->RemoveAll();
    delete _KeptCurves;
    _KeptCurves = nullptr;
  }
  _KeptCodes.RemoveAll();
}

QORBaseUnknown_var QORPartImportedEdgeUse::Create(QORBaseUnknown_var& input,
                                                  QORIExchangeInterface_var& document) {
  return CreateWithM2Y7(input, document);
}

void QORPartImportedEdgeUse::SetCurveImporter(QORPartImportedElement* importer) {
  // The new importer is referenced before the old one is released; in the reverse order, setting
  // the same importer again could destroy it.
  if (importer)
    importer->AddRef();
  if (_CurveImporter)
    _CurveImporter->Release();
  _CurveImporter = importer;
}

void QORPartImportedEdgeUse::KeepCurve(QORBaseUnknown* object, int code) {
  if (!object)
    return;
  if (!_KeptCurves)
    _KeptCurves = new QORListPtrQORBaseUnknown;
  // The reference keeps the curve alive until the destructor releases it. Object and code are
  // appended together, so equal positions in the two lists belong together.
  object->AddRef();
  _KeptCurves->Append(object);
  _KeptCodes.Append(code);
}

// --- The roads -----------------------------------------------------------------------------------

QORMMMObject* QORPartImportedEdgeUse::CreateM2Y7(QORBaseUnknown_var& input,
                                                 QORPartInterface* documentEngine,
                                                 unsigned char& flag, int mode, int* edgeIds,
                                                 int position) {
  QORIExchangeEdgeUse_var edgeUse(input);
  QORIExchangeProperty_var property(input);
  SendKey(_Err, QORPartMessageLevel::kErrors, property.Ptr(), kKeyProcessingEdgeUse,
          QORPartMessageLevel::kErrors);

  QORMMMObject* result = nullptr;
  // With the value 1 the p-curves are tried first and the 3D curve is the fallback; with 0 it is
  // the other way round. With another value only the 3D road is tried.
  if (_PreferredRepresentation == 1 &&
      CreateEdgeUseWithPCurvesM2Y7(edgeUse, result, documentEngine, flag, mode) == S_OK)
    return result;
  if (edgeUse) {
    QORIExchangeEdge_var edge = edgeUse->GetEdge();
    if (edge && CreateEdgeWith3DCurves(edge, edgeUse, result, documentEngine, flag, mode, edgeIds,
                                       position) == S_OK)
      return result;
  }
  // The code of this last attempt is not needed: result is returned either way and stays null if
  // no road has set it.
  if (_PreferredRepresentation == 0)
    CreateEdgeUseWithPCurvesM2Y7(edgeUse, result, documentEngine, flag, mode);
  return result;
}

// --- Diagnostic dump -----------------------------------------------------------------------------

void QORPartImportedEdgeUse::SpyStorePcurveData(QORListPtrQORPCurve* pcurves) {
  if (!pcurves || !QORPartFaceSpy::IsRecording())
    return;
  const int n = pcurves->Size();
  for (int i = 1; i <= n; ++i) {
    QORPCurve* pcurve = (*pcurves)[i];
    if (!pcurve)
      continue;
    const QORSurParam start = pcurve->GetStartSurParam();
    const QORSurParam end = pcurve->GetEndSurParam();
    // Marks that more p-curves follow in the list: three of them give 1, 1, 0.
    const int continued = i < n ? 1 : 0;
    QORPartFaceSpy::AddPCurveRecord(
        0, QORMathPoint2D(0.0, 0.0), QORMathPoint2D(start.GetParamU(), start.GetParamV()),
        QORMathPoint2D(end.GetParamU(), end.GetParamV()), QORPartFaceSpy::kMethodNone, continued);
  }
}
