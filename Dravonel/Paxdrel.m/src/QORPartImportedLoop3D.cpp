// Loop importer: the 3D road, the edges' curves made in loop order and orientation, laid down on
// the support's patches as one M2 edge per edge, and the boundary checked for holes.
#include "QORPartImportedLoop.h"

#include "QORCloneManager.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2TrimmedSurface.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeHyperbola.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeParabola.h"
#include "QORListPtrQORPartImportedInvalidElement.h"
#include "QORMathPoint.h"
#include "QORMathPoint2D.h"
#include "QORPartCleanCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedInvalidElement.h"
#include "QORPartImportedLoopSupport.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSurParam.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

/// Threshold of the geometric-invalidity checks without options: 1e12 as a single-precision value.
constexpr double kDefaultInvalidityThreshold = 999999995904.0;
/// Largest end gap between two edges' curves.
constexpr double kMaxEdgesEndGap = 1e12;
/// A gap within an edge's boundary above this length is worth its own error message.
constexpr double kHoleLoopEdgeGap = 3.0;
/// Tolerance of the projection tried after a failed lay-down.
constexpr double kProjectionTolerance = 10.0;
/// Statistics counters of the curves before and after cleaning.
constexpr int kCounterCurvesBeforeClean = 16;
constexpr int kCounterCurvesAfterClean = 17;
/// More curves than this in one loop deserve a hint when nothing reduces them.
constexpr int kManyCurves = 50;
/// Status of a degenerate element in the exchange result table.
constexpr int kStatusDegenerate = 2;
/// Type text of the composite curves of IGES files, whose pieces are counted for themselves.
const char* const kType106 = "106";

// A missing property or a failing query is false, so callers may pass the pointer of an empty
// handle.
bool TypeTextIs(QORIExchangeProperty* property, const char* text) {
  if (!property)
    return false;
  QORUnicodeString type;
  return property->GetType(&type) == S_OK && type == text;
}

// "Basis Curve to create" with the property's info text (freed here: a fresh copy per call), or
// its name when it has none.
void TraceBasisCurve(QORIExchangeProperty* property) {
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, "Basis Curve to create in Part : %s \n", info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, "Basis Curve to create in Part : %s \n", name.ConvertToChar());
}

// The 3D curve of an exchange edge: the edge itself when it is a curve, else its curve.
QORIExchangeCurve_var CurveOfEdge(const QORBaseUnknown_var& edge) {
  QORIExchangeCurve_var curve(edge.Ptr());
  if (curve)
    return curve;
  if (QORIExchangeEdge_var exchangeEdge = QORIExchangeEdge_var(edge.Ptr()))
    return exchangeEdge->GetCurve();
  return QORIExchangeCurve_var();
}

// Frees the lists and the array that holds them, not the p-curves listed. Those live in the
// geometric container, and DeletePCurveLists removes them first when they are no longer wanted.
// Null slots are allowed.
void FreeListArray(int count, QORListPtrQORPCurve** lists) {
  if (!lists)
    return;
  for (int k = 0; k < count; ++k)
    delete lists[k];
  delete[] lists;
}

// The result is a position in the surface's parameters, not in space. The pointer is not checked,
// so callers test it first.
QORSurParam StartOf(const QORPCurve* pcurve) {
  return pcurve->EvalSurParam(pcurve->GetLimits().GetStart());
}

QORSurParam EndOf(const QORPCurve* pcurve) {
  return pcurve->EvalSurParam(pcurve->GetLimits().GetEnd());
}

// Tests u and v separately instead of taking a distance. With a tolerance of 0.001, (0, 0) and
// (0.0009, 0.0009) are not apart although their distance is about 0.0013; a difference equal to
// the tolerance counts as apart.
bool Apart(const QORSurParam& a, const QORSurParam& b, double tolerance) {
  return std::fabs(a.GetParamU() - b.GetParamU()) >= tolerance ||
         std::fabs(a.GetParamV() - b.GetParamV()) >= tolerance;
}

bool Apart(double u, double v, const QORSurParam& b, double tolerance) {
  return Apart(QORSurParam(u, v), b, tolerance);
}

} // namespace

// --- 3D curves of the edges ---------------------------------------------------------------------

int QORPartImportedLoop::Create3DCurves(QORIExchangeLoop_var& loop,
                                        QORPartInterface* documentEngine) {
  // First half of the 3D road. An answer of 1 means that _Edges, the chain in _Curves3D and the
  // counts per edge are ready for CreateEdgesFrom3DCurves; 0 means that the road cannot be used.
  if (!loop || !documentEngine)
    return 0;
  try {
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
      QORIExchangeProperty_var property(loop.Ptr());
      QORIExchangeProperty_var faceProperty(_M2Owner ? _M2Owner->GetInputFace() : nullptr);
      _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedLoop.Info.ModelSpaceProcessing",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors,
                               faceProperty.Ptr());
    }
    // The list of an earlier attempt is dropped before the new one is taken. The new one stays in
    // the member because the edge creation and GetEdgesEndGap read it later.
    delete _Edges;
    _Edges = loop->EnumEdges();
    int result = 0;
    // A nonzero setting switches this road off: the result stays 0, as for a loop without edges.
    if (_Edges && _Edges->Size() > 0 && QORPartSettings::Loaded()._ImportedLoop.QORDXPLYX == 0)
      result = Create3DLoopFromDXEdges(loop, documentEngine);
    if (result == 0 && LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
      _ExchangeErr->TestMsgErr(QORUnicodeString("[7771] Debut de Create3DLoopFromDXEdgeUses "));
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return 0;
  }
}

// Works in a fixed order: allocate the arrays, read the uses' orientation, make each edge's
// curves, switch to the oriented chain, clean it, then copy it for the owner. Each later step
// relies on the chain and the counts left by the one before.
int QORPartImportedLoop::Create3DLoopFromDXEdges(QORIExchangeLoop_var& loop,
                                                 QORPartInterface* documentEngine) {
  if (!loop || !documentEngine)
    return 0;
  PartTracePut(4, "CreateEdgesNewProj\n");
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
    _ExchangeErr->TestMsgErr(QORUnicodeString("[7770] Debut de Create3DLoopFromDXEdges "));
  QORIExchangeProperty_var loopProperty(loop.Ptr());
  try {
    const int n = _Edges ? _Edges->Size() : 0;
    if (n == 0)
      return 0;
    // The cleaner reads the edges' properties by position: an edge without one keeps its place.
    // The handles keep the properties alive while the list lends them.
    std::vector<QORIExchangeProperty_var> edgeHandles;
    QORListPtrQORIExchangeProperty edgeProperties;
    for (int i = 1; i <= n; ++i) {
      edgeHandles.emplace_back((*_Edges)[i].Ptr());
      edgeProperties.Append(edgeHandles.back().Ptr());
    }
    QORPartFaceSpy::SetNbEdges(n);
    PartTracePrint(4, "Nombre d' aretes de la frontiere = %d \n", n);
    // Lists and arrays of an earlier attempt go first; the allocations below overwrite the members
    // without looking at them.
    FreeCurveLists();
    FreeEdgeArrays();
    // The arrays are zeroed and have one slot per edge. They count from 0 and the lists from 1, so
    // edge 3 of _Edges has its data in slot 2.
    _TabNbCurves = new (std::nothrow) int[n]();
    PartTracePrint(4, "Creation des %d courbes 3D\n", n);
    _TabReversed = new (std::nothrow) int[n]();
    _Curves3D = new (std::nothrow) QORListPtrQORCurve;
    _OrientedCurves = new (std::nothrow) QORListPtrQORCurve;
    _TabDegenerate = new (std::nothrow) int[n]();
    _TabNbClosed = new (std::nothrow) int[n]();
    if (!_TabNbCurves || !_TabReversed || !_Curves3D || !_OrientedCurves || !_TabDegenerate ||
        !_TabNbClosed) {
      FreeCurveLists();
      FreeEdgeArrays();
      return 0;
    }

    // An edge shared by two faces runs against one of its loops: the use says so. Its curves are
    // then taken the other way, so that every loop's chain follows the loop. Only a list of uses
    // that matches the edges one to one is read; plain segments keep the edges' own flags.
    if (std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses{loop->EnumEdgesUses()};
        uses && uses->Size() == n) {
      // The first pass compares and writes nothing. The flags are set in the second pass, when all
      // edges have matched, so a mismatch on the last edge leaves every flag at 0 rather than half
      // of them set.
      bool matching = true;
      for (int i = 1; matching && i <= n; ++i) {
        QORIExchangeEdgeUse_var use = (*uses)[i];
        QORIExchangeEdge_var useEdge = use ? use->GetEdge() : QORIExchangeEdge_var();
        matching = useEdge && useEdge.Ptr() == QORIExchangeEdge_var((*_Edges)[i].Ptr()).Ptr();
      }
      for (int i = 1; matching && i <= n; ++i)
        _TabReversed[i - 1] = (*uses)[i]->GetOrientation() != 0 ? 1 : 0;
    }

    unsigned char is106 = 0;
    int count106 = 0;
    for (int i = 0; i < n; ++i) {
      _TabDegenerate[i] = 0;
      QORBaseUnknown_var edge((*_Edges)[i + 1].Ptr());
      QORIExchangeCurve_var curve = CurveOfEdge(edge);
      // The edge keeps a count of 0 and its place in the arrays. AcceptEdgeWithoutCurve decides
      // later whether the loop can do without it.
      if (!curve)
        continue;
      QORListPtrQORCurve perEdge;
      int position = i;
      const int result =
          CreateCurvesOfEdge(curve, edge, position, is106, count106, 0, perEdge, documentEngine);
      if (_ExchangeErr)
        LoopSendText(_ExchangeErr, (result == 1 ? std::string("Failed creating Edge  =   ")
                                                : std::string("Succeeded creating Edge =  ")) +
                                       std::to_string(i));
    }

    // Without a single curve there is no chain to lay down, even if all the edges were degenerate,
    // so the road is given up here.
    if (_Curves3D->Size() == 0) {
      FreeCurveLists();
      FreeEdgeArrays();
      return 0;
    }
    // From here on the curves run in loop orientation.
    delete _Curves3D;
    // Both members now name one list, and CleanLoopCurves keeps it so. Edges stay in loop order
    // and reversal happened within each edge, so the counts still cut the chain rightly: an edge
    // with a, b reversed and an edge with c give b', a', c with counts 2 and 1.
    _Curves3D = _OrientedCurves;
    // The orientation is now built into the curves. A flag left at 1 would make CheckHoleLoop swap
    // the ends of an edge that already runs along the loop.
    for (int i = 0; i < n; ++i)
      _TabReversed[i] = 0;

    CleanLoopCurves(documentEngine, n, loopProperty.Ptr(), edgeProperties);

    if (_ExchangeErr) {
      QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      double first = 0.0;
      double second = 0.0;
      // The hint needs more than 50 curves, so 51 triggers it and 50 does not, and both reduction
      // modes must be off. The two values fetched by the queries are not used.
      if (_Curves3D->Size() > kManyCurves && options &&
          options->GetCleanCurveMode(first, second) != S_OK &&
          options->GetTopoReductionMode(first, second) != S_OK)
        _ExchangeErr->PutMsgPard(loopProperty.Ptr(), "QORPartImportedLoop.Info.StatsNbCrv",
                                 QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
      if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo)) {
        // With type 106 curves the number before cleaning is the number of pieces, otherwise the
        // number of edges. The pieces are counted at this same message level, so the figure is
        // ready when it is needed.
        _ExchangeErr->PutMsgPard(loopProperty.Ptr(), "QORPartImportedLoop.Info.NbCrvBefore",
                                 QORPartCatalog::kImport, QORPartMessageLevel::kInfo,
                                 is106 ? count106 : n);
        _ExchangeErr->PutMsgPard(loopProperty.Ptr(), "QORPartImportedLoop.Info.NbCurvesAfter",
                                 QORPartCatalog::kImport, QORPartMessageLevel::kInfo,
                                 _Curves3D->Size());
      }
    }

    // The copies are taken while the curves still exist: CreateEdgesFrom3DCurves may remove the
    // originals from the container once they are laid down.
    CopyForOwner(documentEngine, *_Curves3D);
    return 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    ReportRoadException(loopProperty.Ptr());
    return 0;
  }
}

// Does nothing when the options do not ask for cleaning. Otherwise it may replace the chain, and
// it then renews the counts per edge too, since the chain is later cut by them.
void QORPartImportedLoop::CleanLoopCurves(QORPartInterface* documentEngine, int n,
                                          QORIExchangeProperty* loopProperty,
                                          QORListPtrQORIExchangeProperty& edgeProperties) {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  double maxDeformation = 0.0;
  double modeFactor = 0.0;
  if (!options || options->GetCleanCurveMode(maxDeformation, modeFactor) != S_OK)
    return;
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (stats)
    stats->Add(kCounterCurvesBeforeClean, _Curves3D->Size());
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    _ExchangeErr->PutMsgPard(loopProperty, "QORPartImportedLoop.Info.NbElemInLoopAv",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors,
                             _Curves3D->Size());
  // One list per edge, cut from the loop's chain by the edges' counts.
  std::unique_ptr<QORListPtrQORCurve*[]> perEdge(new QORListPtrQORCurve*[n]);
  // Runs through the whole chain from 1 and is not reset per edge. Counts of 2, 0 and 1 give
  // curves 1 and 2 to the first edge, none to the second and curve 3 to the third.
  int position = 1;
  for (int i = 0; i < n; ++i) {
    perEdge[i] = new QORListPtrQORCurve;
    for (int k = 0; k < _TabNbCurves[i] && position <= _Curves3D->Size(); ++k)
      perEdge[i]->Append((*_Curves3D)[position++]);
  }
  QORListPtrQORCurve* cleaned = nullptr;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  QORPartCleanCurve::CleanEdges(perEdge.get(), n, container.Ptr(), cleaned, loopProperty,
                                &edgeProperties, maxDeformation, modeFactor);
  // When the cleaner hands back no list, the old chain and the old counts both stay valid and
  // nothing is touched.
  if (cleaned) {
    // The old list is also the one _OrientedCurves points to, so it is deleted once and both
    // members are moved to the new list together.
    delete _Curves3D;
    _Curves3D = cleaned;
    _OrientedCurves = cleaned;
    for (int i = 0; i < n; ++i)
      _TabNbCurves[i] = perEdge[i]->Size();
  }
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    _ExchangeErr->PutMsgPard(loopProperty, "QORPartImportedLoop.Info.NbElemInLoopAp",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors,
                             _Curves3D->Size());
  // These lists were scaffolding for the cleaner. Deleting them leaves the curves they name in
  // place.
  for (int i = 0; i < n; ++i)
    delete perEdge[i];
  if (stats)
    stats->Add(kCounterCurvesAfterClean, _Curves3D->Size());
}

// Fills the slots of one edge and appends its curves to both chains. It answers 1 when no importer
// fits the curve, and 0 when the edge was handled, which includes an edge that gave no curve; the
// count in _TabNbCurves tells the difference.
int QORPartImportedLoop::CreateCurvesOfEdge(QORIExchangeCurve_var& curve, QORBaseUnknown_var& edge,
                                            int& position, unsigned char& is106, int& count106,
                                            int warned, QORListPtrQORCurve& perEdge,
                                            QORPartInterface* documentEngine) {
  (void)warned;
  if (!curve || !edge || !documentEngine || !_Curves3D || !_OrientedCurves)
    return E_INVALIDARG;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return E_INVALIDARG;
  // An index from 0, where the caller's list access counts from 1. It is read here and not
  // advanced.
  const int i = position;
  const bool indexed = _Edges && i >= 0 && i < _Edges->Size() && _TabNbCurves && _TabReversed &&
                       _TabDegenerate && _TabNbClosed;
  if (!indexed)
    return E_INVALIDARG;

  IID type{};
  curve->GetCurveType(&type);
  // The document engine is asked first for an element of this curve type; the static mapping is
  // the fallback. If neither has one, the edge keeps its count of 0.
  QORIExchangeElement_var element = documentEngine->CreateOutputElement(type);
  if (!element)
    if (const QORExchangeMapping* mapping = StaticMapping())
      element = QORIExchangeElement_var(mapping->Construct(type).Ptr());
  if (!element) {
    QORPartFaceSpy::AddCause(kCauseNoCurveImporter);
    PartTracePut(4, "<E> Courbe non supportee par le mapping... \n");
    return 1;
  }

  // The use's opposition was put in the reversed flag before: the edge's own flag composes with it.
  if (QORIExchangeEdge_var exchangeEdge = QORIExchangeEdge_var(edge.Ptr()))
    _TabReversed[i] = (exchangeEdge->IsParamReversed() != 0) != (_TabReversed[i] != 0) ? 1 : 0;

  PartTracePut(2, "Creation de la courbe dans Part : \n");
  QORIExchangeProperty_var curveProperty(curve.Ptr());
  if (curveProperty) {
    // The mark stays set for the rest of the loop, as the caller passes the same variable for
    // every edge.
    if (TypeTextIs(curveProperty.Ptr(), kType106))
      is106 = 1;
    TraceBasisCurve(curveProperty.Ptr());
    QORUnicodeString typeText;
    if (curveProperty->GetType(&typeText) == S_OK)
      QORPartFaceSpy::SetInputCurveType(typeText.ConvertToChar());
  }

  // The element may be implemented by something other than a curve importer, so the cast is tested
  // before its members are used.
  auto* importer = dynamic_cast<QORPartImportedCurve*>(element.GetImpl());
  if (!importer) {
    QORPartFaceSpy::AddCause(kCauseCurveNotCreated);
    PartTracePut(4, "<E> CreateEdgesNewProj: Echec dans la creation de la courbe 3D \n");
    return 1;
  }
  // The sole edge of a loop has to close on itself, so the importer is told to split a closed
  // curve.
  if (_Edges->Size() == 1)
    importer->_SplitIfClosed = 1;
  QORBaseUnknown_var input(curve.Ptr());
  QORListValQORBaseUnknown_var* made = importer->CreateInBrastin(input, documentEngine);

  int count = 0;
  if (!made) {
    // No list at all can be legitimate. The result table tells a degenerate element apart, and the
    // flag set here later makes AcceptEdgeWithoutCurve take the edge as one of null length.
    if (GetSpecialStatus(curve.Ptr()) == kStatusDegenerate) {
      _TabDegenerate[i] = 1;
    } else if (QORIExchangeHyperbola_var(curve.Ptr()) || QORIExchangeParabola_var(curve.Ptr())) {
      QORPartFaceSpy::AddCause(kCauseConic);
      PartTracePut(4, "HYPERBOLA ou  PARABOLA detectee >>>>>>>>\n");
    }
  } else {
    count = made->Size();
    if (count > 0 && (*made)[1])
      QORPartFaceSpy::SetHRXCurveType((*made)[1]->IsA());
  }
  QORPartFaceSpy::SetNb3DCurves(count);
  _TabNbClosed[i] = 0;
  // Set before the curves are kept: KeepCurveOfEdge adds one to this count whenever it splits a
  // closed curve, and a later assignment would lose that.
  _TabNbCurves[i] = count;
  PartTracePut(4, "LES COURBES D'UNE EDGE >>>>>>>>\n");

  QORIExchangeProperty_var edgeProperty(edge.Ptr());
  for (int k = 1; made && k <= made->Size(); ++k)
    if (auto* madeCurve = dynamic_cast<QORCurve*>((*made)[k].Ptr()))
      KeepCurveOfEdge(madeCurve, i, edgeProperty.Ptr(), container.Ptr(), perEdge);

  // Has to wait until all curves of the edge are kept, because a reversed edge is read from its
  // last curve back to its first.
  OrientCurvesOfEdge(i, curveProperty.Ptr(), container.Ptr(), perEdge);

  if (made) {
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo)) {
      if (is106)
        count106 += _TabNbCurves[i];
      _ExchangeErr->PutMsgPard(edgeProperty.Ptr(), "QORPartImportedLoop.Info.NbCurvesAfterCut",
                               QORPartCatalog::kImport, QORPartMessageLevel::kInfo,
                               _TabNbCurves[i]);
    }
    // The list made by the importer is given up here; the curves needed later are already in the
    // member lists.
    RemoveList(made);
  }
  return 0;
}

// Puts one imported curve into the edge's list and the loop's chain, as it is or as two halves.
// Closed curves are halved when they are long enough, so that the pieces have distinct ends.
void QORPartImportedLoop::KeepCurveOfEdge(QORCurve* curve, int i, QORIExchangeProperty* property,
                                          QORGeoFactory* container, QORListPtrQORCurve& perEdge) {
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  const double resolution = container->GetResolution();
  // Both lists receive the same pointer in the same order; OrientCurvesOfEdge relies on finding a
  // curve of one list in the other.
  auto keep = [&](QORCurve* kept) {
    perEdge.Append(kept);
    _Curves3D->Append(kept);
  };
  // A curve whose ends lie at least the resolution apart is open and needs no more work. Without
  // the tools nothing can be measured or split, so the curve is kept whole as well.
  if (!tools || tools->GetEndPointsGap(curve) >= resolution) {
    keep(curve);
    return;
  }
  // Ends that meet: a closed curve, or one so short that it is hardly a curve.
  ++_TabNbClosed[i];
  if (_ExchangeErr)
    _ExchangeErr->PutMsgPard(property, "QORPartImportedLoop.Warning.MergedExtrCrv",
                             QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
  QORListPtrQORCurve single;
  single.Append(curve);
  const double length = tools->GetCurvesLength(&single);
  // Written as a negation so that a length that is not a number lands here too. Such a curve is
  // too short to halve and is kept whole, with one message per edge at most.
  if (!(length > resolution)) {
    if (_TabNbClosed[i] == 1 && LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(property, "QORPartImportedLoop.Warning.PossiblePunctual3DCurve",
                               QORPartCatalog::kImport, QORPartMessageLevel::kInfo);
    keep(curve);
    return;
  }
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    _ExchangeErr->PutMsgPard(property, "QORPartImportedLoop.Info.Closed3DCrv",
                             QORPartCatalog::kImport, QORPartMessageLevel::kInfo);
  // The split works on two clones, so the original is still whole if it fails and can be kept
  // instead.
  QORCurve* first = tools->CloneCurve(curve, container);
  QORCurve* second = tools->CloneCurve(curve, container);
  if (first && second && tools->SplitCurveInTwo(first, second, resolution) == 1) {
    keep(first);
    keep(second);
    // One imported curve now stands as two in the chain. An edge counted as 1 becomes 2, otherwise
    // the next edge would be cut one curve too early.
    ++_TabNbCurves[i];
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(property, "QORPartImportedLoop.Info.Closed3DCrvCorrectlySplit",
                               QORPartCatalog::kImport, QORPartMessageLevel::kInfo);
    return;
  }
  // After a failed split the clones would remain in the container with nothing using them, so
  // whichever was made is removed.
  if (first)
    container->Remove(first);
  if (second)
    container->Remove(second);
  keep(curve);
}

// Appends the edge's curves to _OrientedCurves in the direction of the loop. It is called once per
// edge in loop order, which is what makes the oriented list a chain.
void QORPartImportedLoop::OrientCurvesOfEdge(int i, QORIExchangeProperty* curveProperty,
                                             QORGeoFactory* container,
                                             QORListPtrQORCurve& perEdge) {
  if (!_TabReversed[i]) {
    for (int k = 1; k <= perEdge.Size(); ++k)
      _OrientedCurves->Append(perEdge[k]);
    return;
  }
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  const double resolution = container->GetResolution();
  bool warned = false;
  // Turning a chain round reverses the order as well as each curve. Pieces running 0 to 1 and 1 to
  // 2 must come out as 2 to 1 and then 1 to 0.
  for (int k = perEdge.Size(); k >= 1; --k) {
    QORCurve* curve = perEdge[k];
    // A curve whose ends meet is passed on without inversion, though it still takes its reversed
    // place in the order.
    if (tools && tools->GetEndPointsGap(curve) > resolution) {
      QORCurve* old = curve;
      // Invert replaces the pointer by the turned curve and answers 0 on success. On any other
      // answer the curve is appended as it stands and no list is changed.
      if (tools->Invert(curve, container) == 0) {
        // The old curve left the container: no list may keep it.
        const int at = _Curves3D->Locate(old);
        if (at > 0)
          (*_Curves3D)[at] = curve;
        perEdge[k] = curve;
        // One warning is enough for an edge, however many of its curves were turned.
        if (!warned && _ExchangeErr)
          _ExchangeErr->PutMsgPard(curveProperty, "QORPartImportedLoop.Warning.OrientCurves",
                                   QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
        warned = true;
      }
    }
    _OrientedCurves->Append(curve);
  }
}

// --- Edges of the 3D road -----------------------------------------------------------------------

int QORPartImportedLoop::CreateEdgesFrom3DCurves(QORIExchangeLoop_var& loop,
                                                 QORPartInterface* documentEngine,
                                                 QORDXM2Loop* m2Loop, QORMMMEngine* engine) {
  // Second half of the 3D road, to be run after Create3DCurves has succeeded. It uses up the
  // prepared lists and arrays, so a second run needs new curves first.
  if (!_Edges || !_Curves3D || !_TabNbCurves || !_TabDegenerate || !_TabReversed ||
      !documentEngine || !m2Loop || !engine || !_SupportSurface)
    return 0;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return 0;
  QORIExchangeProperty_var loopProperty(loop.Ptr());
  try {
    _BoxValid = 0;
    // The patches are fetched anew with their numbers in u and v. Every edge of the loop is laid
    // down on this same list.
    delete _C2Surfaces;
    _C2Surfaces = new QORListPtrQORSurface;
    _SupportSurface->GetC2Surfaces(*_C2Surfaces, _NbU, _NbV);
    double threshold = kDefaultInvalidityThreshold;
    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    // The query may have written to the variable before failing, so the default is put back.
    if (options && options->GeometricInvalidityDetection(threshold) != S_OK)
      threshold = kDefaultInvalidityThreshold;
    _LoopBox.SetEmpty();

    // Carries what one edge must know of those before it: the position in the chain, the end of
    // the last p-curve, whether a hole was seen and whether a distance was recorded. The edges
    // must therefore be taken in order.
    EdgeWalk walk;
    walk.loopProperty = loopProperty.Ptr();
    walk.threshold = threshold;
    walk.tolerance = container->GetResolution();
    walk.count = _Edges->Size();
    for (int i = 1; i <= walk.count; ++i)
      if (!CreateEdgeFrom3DCurves(i, walk, documentEngine, m2Loop, engine))
        return 0;

    double first = 0.0;
    double second = 0.0;
    // Without cleaning, the 3D curves have served their purpose once the p-curves exist and leave
    // the container; with cleaning they stay there. This has to come before the lists that name
    // them are freed.
    if (!options || options->GetCleanCurveMode(first, second) != S_OK)
      for (int k = 1; k <= _OrientedCurves->Size(); ++k)
        if (QORCurve* curve = (*_OrientedCurves)[k])
          container->Remove(curve);
    FreeCurveLists();

    // A hole within an edge is reported and noted as a cause, but the loop is still accepted.
    if (walk.innerHole) {
      PartTracePut(6, "<E> Trou 2D dans la frontiere\n");
      if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
        _ExchangeErr->PutMsgPard(loopProperty.Ptr(), "QORPartImportedLoop.Warning.HoleLoopEdge",
                                 QORPartCatalog::kImport, QORPartMessageLevel::kInfo);
      QORPartFaceSpy::AddCause(kCauseHole2D);
      QORPartFaceSpy::AddLoopCause(kCauseHole2D);
    }
    FreeEdgeArrays();
    return 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    ReportRoadException(loopProperty.Ptr());
    return 0;
  }
}

// Lays down the curves of edge i, counted from 1, and turns them into an M2 edge. False stops the
// whole loop and comes from an edge without curves that cannot be excused; an edge that cannot be
// laid down is left out and answered with true.
bool QORPartImportedLoop::CreateEdgeFrom3DCurves(int i, EdgeWalk& walk,
                                                 QORPartInterface* documentEngine,
                                                 QORDXM2Loop* m2Loop, QORMMMEngine* engine) {
  QORBaseUnknown_var edge((*_Edges)[i].Ptr());
  QORIExchangeProperty_var edgeProperty(edge.Ptr());
  const int count = _TabNbCurves[i - 1];
  if (count == 0)
    return AcceptEdgeWithoutCurve(i, edgeProperty.Ptr());

  QORListPtrQORCurve curves;
  for (int k = 0; k < count && walk.position <= _Curves3D->Size(); ++k)
    curves.Append((*_Curves3D)[walk.position++]);
  // The running position moves past this edge's curves whatever becomes of them, so that the next
  // edge gathers its own.
  QORListPtrQORPCurve** lists = new QORListPtrQORPCurve*[count]();
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  int nbPCurves = 0;
  int notOnSurface = 0;
  double distance = 0.0;
  int curveIndex = 0;
  int surfaceIndex = 0;
  // The answers used below are 1 for success, 0 for failure and -1 for an edge of null length.
  // Missing tools count as failure.
  int answer =
      tools ? tools->Posage(_C2Surfaces, &curves, lists, _NbU, _NbV, &nbPCurves, &notOnSurface,
                            documentEngine, &distance, &curveIndex, &surfaceIndex)
            : 0;
  // A lay-down that gave no p-curve at all has failed, whatever it answered.
  if (answer == 1 && nbPCurves == 0)
    answer = 0;
  // An edge of null length adds nothing to the boundary. Whatever p-curves were made are removed,
  // and the loop goes on without an M2 edge for it.
  if (answer == -1) {
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(edgeProperty.Ptr(), "QORPartImportedLoop.Info.NulLength",
                               QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
    DeletePCurveLists(documentEngine, count, lists);
    return true;
  }
  // The projection is tried when the environment variable exists, whatever its value. Without it a
  // failed lay-down is final.
  const bool project = answer == 0 && std::getenv("XVN_ACTIVATE_PROJECTION_TESTING");
  if (project)
    answer = ProjectAfterLayDown(walk, documentEngine, curves, lists, distance);
  // Holds for a direct lay-down; after a projection the distance has already been judged in
  // ProjectAfterLayDown, and a second message would repeat it.
  if (!project && answer == 1 && distance > walk.threshold &&
      LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    _ExchangeErr->PutMsgPard(walk.loopProperty, "QORPartImportedLoop.Error.DistMaxLoopSurf",
                             QORPartCatalog::kImport, QORPartMessageLevel::kInfo, distance);
  // One distance record per loop: the curve found too far (a copy) and the patch it is far from.
  if (!project && answer == 1 && distance > walk.threshold && !walk.distanceRecorded &&
      _AmbiguityList) {
    // The two indexes count differently: the curve's from 0, the patch's from 1. A curve index of
    // 0 therefore reads curves[1], and a value outside its list gives null instead of a bad
    // access.
    QORCurve* far =
        curveIndex >= 0 && curveIndex < curves.Size() ? curves[curveIndex + 1] : nullptr;
    QORSurface* patch = _C2Surfaces && surfaceIndex >= 1 && surfaceIndex <= _C2Surfaces->Size()
                            ? (*_C2Surfaces)[surfaceIndex]
                            : nullptr;
    if (far) {
      // The patch is passed with copySecond false: the record refers to the patch itself, and the
      // curve alone is cloned.
      RecordAmbiguity(documentEngine, QORPartImportedInvalidElement::kDistance, far, patch, false,
                      distance);
      walk.distanceRecorded = true;
    }
  }
  if (answer != 1) {
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(edgeProperty.Ptr(),
                               notOnSurface == 1 ? "QORPartImportedLoop.Error.CrvNotOnSurf"
                                                 : "QORPartImportedLoop.Error.Project3D",
                               QORPartCatalog::kImport, QORPartMessageLevel::kInfo);
    QORPartFaceSpy::AddCause(kCauseNotOnSurface);
    DeletePCurveLists(documentEngine, count, lists);
    // The edge contributed nothing, so its count is cleared. NextEdge is called here because
    // AddM2Edge, which does it for an accepted edge, is not reached.
    _TabNbCurves[i - 1] = 0;
    QORPartFaceSpy::NextEdge();
    return true;
  }

  // An edge marked degenerate gets no M2 edge even if it has p-curves; their box still counts for
  // the loop.
  if (!_TabDegenerate[i - 1])
    AddM2Edge(i, walk, edgeProperty.Ptr(), count, lists, documentEngine, m2Loop, engine);

  for (int k = 0; k < count; ++k) {
    QORSurLimits box;
    if (tools && lists[k] && tools->GetPCurvesUVBox(lists[k], box) == S_OK)
      _LoopBox.AddInside(box);
  }
  // The p-curves themselves remain in the container, as the M2 edge has been built on them; the
  // arrays that carried them here are no longer needed.
  FreeListArray(count, lists);
  return true;
}

// Replaces both the array of lists and the distance in the caller, who must not keep the earlier
// values. The answer is 1 or 0; the -1 of the lay-down does not occur here.
int QORPartImportedLoop::ProjectAfterLayDown(EdgeWalk& walk, QORPartInterface* documentEngine,
                                             QORListPtrQORCurve& curves,
                                             QORListPtrQORPCurve**& lists, double& distance) {
  const int count = curves.Size();
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    _ExchangeErr->PutMsgPard(walk.loopProperty, "QORPartImportedLoop.Info.LayDownKOtryProj",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
  PartTracePut(4, "Tentative projection apres echec posage \n");
  // The p-curves of the failed lay-down leave the container together with their lists, so that no
  // remains mix with those of the projection.
  DeletePCurveLists(documentEngine, count, lists);
  lists = new QORListPtrQORPCurve*[count]();
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  int nbPCurves = 0;
  double projected = 0.0;
  int curveIndex = 0;
  int surfaceIndex = 0;
  const int answer =
      tools->Projection(_C2Surfaces, &curves, lists, _NbU, _NbV, &nbPCurves, kProjectionTolerance,
                        &projected, documentEngine, &curveIndex, &surfaceIndex);
  // The projection's own distance is judged first. The other branch notes that the lay-down saw a
  // large distance which the projection does not confirm.
  if (projected > walk.threshold && LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    _ExchangeErr->PutMsgPard(walk.loopProperty, "QORPartImportedLoop.Error.DistMaxLoopSurf",
                             QORPartCatalog::kImport, QORPartMessageLevel::kInfo, projected);
  else if (distance >= walk.threshold &&
           LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "[8112] Le posage a detecte une distance loop-surface et pas la projection : %g",
                  distance);
    _ExchangeErr->TestMsgErr(QORUnicodeString(text));
  }
  distance = projected;
  // As for the lay-down, an answer of success without any p-curve is taken as failure.
  return answer == 1 && nbPCurves > 0 ? 1 : 0;
}

// Makes the M2 edge and its single M2 p-curve, joining the p-curves of all curves of the edge into
// one chain. It then compares this edge's start with the end of the one before, so it must be
// called in loop order.
void QORPartImportedLoop::AddM2Edge(int i, EdgeWalk& walk, QORIExchangeProperty* edgeProperty,
                                    int count, QORListPtrQORPCurve** lists,
                                    QORPartInterface* documentEngine, QORDXM2Loop* m2Loop,
                                    QORMMMEngine* engine) {
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  // The exchange edge's own id is used if the engine does not know it yet. An edge without
  // property starts from 0 and goes through the same test.
  int id = 0;
  if (edgeProperty)
    edgeProperty->GetId(&id);
  const bool details = LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors);
  unsigned int m2Id = static_cast<unsigned int>(id);
  if (!engine->Find(m2Id)) {
    if (details)
      LoopSendText(_ExchangeErr,
                   "[7815] (Loop) Edge M2Y7 is created - ID : " + std::to_string(m2Id));
  } else {
    // Edges of this road are never shared: the other face keeps its own, the engine sews them.
    m2Id = static_cast<unsigned int>(tools ? tools->GetNewId() : 0);
    if (details) {
      LoopSendText(_ExchangeErr, "[7813] (Loop) Edge M2Y7 is already existing - ID : " +
                                     std::to_string(static_cast<unsigned int>(id)));
      LoopSendText(_ExchangeErr,
                   "[7814] (Loop) Edge M2Y7 is created - ID : " + std::to_string(m2Id));
    }
  }
  auto* m2Edge = new QORDXM2Edge(engine, m2Id);
  m2Loop->AddEdge(m2Edge, QORDXM2LoopAlongCurves);
  if (QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::GetInstance())
    tracker->StoreEdgeProperties(edgeProperty, m2Edge);

  // The same p-curves are gathered twice: as p-curves for the M2 edge, and as plain curves because
  // CopyForOwner takes a list of those.
  QORListPtrQORPCurve pcurves;
  QORListPtrQORCurve copies;
  for (int k = 0; k < count; ++k) {
    PartTracePrint(4, "CURVE %d:\n", k);
    // A curve without p-curves is noted and passed over; the edge is built from the others.
    if (!lists[k]) {
      PartTracePut(4, "<E> Liste vide renvoyee par QORIPGMListOfProjectionCrvSur\n");
      QORPartFaceSpy::AddCause(kCauseNotOnSurface);
      continue;
    }
    for (int j = 1; j <= lists[k]->Size(); ++j) {
      QORPCurve* pcurve = (*lists[k])[j];
      if (!pcurve)
        continue;
      const QORSurParam start = StartOf(pcurve);
      const QORSurParam end = EndOf(pcurve);
      QORPartFaceSpy::AddPCurveRecord(0, QORMathPoint2D(),
                                      QORMathPoint2D(start.GetParamU(), start.GetParamV()),
                                      QORMathPoint2D(end.GetParamU(), end.GetParamV()),
                                      QORPartFaceSpy::kMethodLayDown, j < lists[k]->Size() ? 1 : 0);
      PartTracePrint(4, "PCURVE %d  IND %d  _TabNbCurves[cpt]%d\n", j, k, count);
      // The first p-curve of the edge has no predecessor here; its junction with the previous edge
      // is tested by CheckHoleLoop. From the second on, an end and a start that differ in u or v
      // mark a hole within the edge.
      if (pcurves.Size() > 0 && Apart(EndOf(pcurves[pcurves.Size()]), start, walk.tolerance))
        walk.innerHole = true;
      pcurves.Append(pcurve);
      copies.Append(pcurve);
      PartTracePrint(4, "Orientation non inversee : PCurve Num %d\n", j);
      PartTracePrint(6, "TREMIK PCurve : Debut(%f, %f) Fin(%f, %f)\n", start.GetParamU(),
                     start.GetParamV(), end.GetParamU(), end.GetParamV());
    }
  }
  CopyForOwner(documentEngine, copies);

  const unsigned int pcurveId = static_cast<unsigned int>(tools ? tools->GetNewId() : 0);
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
    LoopSendText(_ExchangeErr, "[7816] (Loop) PCurve ID for M2Y7 : " + std::to_string(pcurveId));
  auto* m2PCurve = new QORDXM2PCurve(&pcurves, engine, pcurveId, 0);
  m2Edge->AddPCurve(m2PCurve, 0);

  int closing = 0;
  // The index passed is i - 1, so that 0 marks the first edge and count - 1 the last. The walk's
  // fields are updated by the call and serve the next edge.
  const double gap = CheckHoleLoop(&pcurves, walk.tolerance, _TabReversed[i - 1], i - 1, walk.count,
                                   &walk.previousU, &walk.previousV, walk.previous,
                                   &walk.previousReversed, walk.loopProperty, &closing);
  QORPartFaceSpy::NextEdge();
  if (gap > kHoleLoopEdgeGap && LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    _ExchangeErr->PutMsgPard(walk.loopProperty, "QORPartImportedLoop.Error.HoleLoopEdge",
                             QORPartCatalog::kImport, QORPartMessageLevel::kInfo);
  // A hole above the threshold whose edges' ends are apart too is an ambiguity of the trimmed
  // surface: the curve and p-curve on either side of it are recorded.
  if (_AmbiguityList && gap > walk.threshold && pcurves.Size() > 0) {
    const bool closingGap = closing == 1;
    // The first argument counts from 0 and the second from 1. In a loop of four edges the closing
    // gap is asked as (3, 1), the last edge against the first; at edge 3 the call is (1, 3), edge
    // 2 against edge 3.
    const double endGap = closingGap ? GetEdgesEndGap(walk.count - 1, 1, walk.count)
                                     : GetEdgesEndGap(i - 2, i, walk.count);
    // The hole was measured between p-curves. It is recorded when the edges' own curves are far
    // apart as well, which rules out a gap that the lay-down alone produced.
    if (endGap > walk.threshold) {
      QORCurve* curve = nullptr;
      QORPCurve* pcurve = nullptr;
      if (closingGap) {
        curve = _Curves3D && _Curves3D->Size() > 0 ? (*_Curves3D)[_Curves3D->Size()] : nullptr;
        pcurve = _LoopFirstPCurve;
      } else {
        // The running position already stands behind this edge. With position 6 and 2 curves, the
        // edge's first curve is number 4.
        const int firstOfEdge = walk.position - count;
        curve = _Curves3D && firstOfEdge >= 1 && firstOfEdge <= _Curves3D->Size()
                    ? (*_Curves3D)[firstOfEdge]
                    : nullptr;
        pcurve = pcurves[pcurves.Size()];
      }
      if (curve && pcurve)
        RecordAmbiguity(documentEngine, QORPartImportedInvalidElement::kHole, curve, pcurve, true,
                        gap);
    }
  }
}

// Adds one record to the ambiguity list, or nothing if the first geometry cannot be copied. With
// copySecond the second geometry is cloned in the same run; otherwise the record gets the given
// pointer, which has to outlive the road.
void QORPartImportedLoop::RecordAmbiguity(QORPartInterface* documentEngine, int kind,
                                          QORGeometry* first, QORGeometry* second, bool copySecond,
                                          double value) {
  if (!_AmbiguityList || !documentEngine || !first)
    return;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return;
  // The record owns copies of the curves: the loop's own curves go when the road ends. A copied
  // p-curve lies on the same patch.
  auto* manager = new (std::nothrow) QORCloneManager(container.Ptr(), QORCloneShared);
  if (!manager)
    return;
  manager->Add(first);
  if (second && copySecond)
    manager->Add(second);
  QORGeometry* firstCopy = nullptr;
  // Filled before the run for a second geometry that is not copied. One that should be copied
  // stays null until its image has been read.
  QORGeometry* secondCopy = copySecond ? nullptr : second;
  if (manager->Run() == QORRunOk) {
    firstCopy = dynamic_cast<QORGeometry*>(manager->ReadImage(first));
    if (second && copySecond)
      secondCopy = dynamic_cast<QORGeometry*>(manager->ReadImage(second));
  }
  // The images have been read by now, so the manager can go whether or not the run succeeded.
  manager->Remove();
  if (!firstCopy)
    return;
  auto* record = new QORPartImportedInvalidElement(container);
  record->SetAmbiguity(kind, firstCopy, secondCopy, value);
  _AmbiguityList->Append(record);
}

// Decides on an edge that gave no curve. Type 106 and degenerate edges may be missing from the
// boundary; any other would leave a hole, so the loop is refused.
bool QORPartImportedLoop::AcceptEdgeWithoutCurve(int i, QORIExchangeProperty* edgeProperty) {
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    _ExchangeErr->PutMsgPard(edgeProperty, "QORPartImportedLoop.Warning.NoCurveInEdge",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
  if (TypeTextIs(edgeProperty, kType106))
    return true;
  if (_TabDegenerate[i - 1]) {
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(edgeProperty, "QORPartImportedLoop.Info.NulLength",
                               QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
    return true;
  }
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    _ExchangeErr->PutMsgPard(edgeProperty, "QORPartImportedLoop.Error.NotNulLength",
                             QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
  // A refusal ends the road, so everything prepared for it is freed here and the callers just pass
  // the failure on.
  FreeCurveLists();
  FreeEdgeArrays();
  return false;
}

// Clones a batch of curves into the owner's geometry list. Failure is silent: the copies are an
// addition, and the road goes on without them.
void QORPartImportedLoop::CopyForOwner(QORPartInterface* documentEngine,
                                       const QORListPtrQORCurve& curves) {
  // Copies serve the owner's made geometry only; without it they would be stray roots.
  if (!_ListForGeometry || curves.Size() == 0)
    return;
  // A manager copies everything ever added to it at each run: one manager per batch.
  delete _CloneManager;
  // Cleared before the manager is asked for again, so that the member does not keep pointing at
  // the one just deleted.
  _CloneManager = nullptr;
  QORCloneManager* manager = GetCloneManager(documentEngine);
  if (!manager)
    return;
  for (int k = 1; k <= curves.Size(); ++k)
    manager->Add(curves[k]);
  if (manager->Run() != QORRunOk)
    return;
  // Images can be read once the run has succeeded. A curve without an image is skipped, and Locate
  // keeps a copy from entering the list twice.
  for (int k = 1; k <= curves.Size(); ++k)
    if (auto* copy = dynamic_cast<QORGeometry*>(manager->ReadImage(curves[k])))
      if (_ListForGeometry->Locate(copy) == 0)
        _ListForGeometry->Append(copy);
}

// Common end of both halves of the road after an exception. It also frees the lists and arrays, so
// the callers have nothing left to do but answer 0.
void QORPartImportedLoop::ReportRoadException(QORIExchangeProperty* loopProperty) {
  if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    _ExchangeErr->PutMsgPard(loopProperty, "QORPartImportedLoop.Error.ExcProjection",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    _ExchangeErr->PutMsgPard(loopProperty, "QORPartImportedLoop.Warning.ProjectionKO",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
  }
  QORPartFaceSpy::AddCause(kCauseException);
  PartTracePut(4, "<E> CreateEdgesNewProj: Exception capturee \n");
  FreeCurveLists();
  FreeEdgeArrays();
}

// --- Hole checks --------------------------------------------------------------------------------

double QORPartImportedLoop::CheckHoleLoop(QORListPtrQORPCurve* pcurves, double tolerance,
                                          int reversed, int index, int count, double* previousU,
                                          double* previousV, QORPCurve*& previous,
                                          int* previousReversed, QORBaseUnknown* loopProperty,
                                          int* closing) {
  // Measures the hole between this edge and the one before, and at the last edge also the one
  // between the loop's end and its start. The answer is the wider of the two, 0 without a hole, or
  // -1 for missing arguments or an empty list. It needs one call per edge, in loop order.
  if (!pcurves || pcurves->Size() == 0 || !previousU || !previousV || !previousReversed || !closing)
    return -1.0;
  *closing = index + 1;
  QORPCurve* first = (*pcurves)[1];
  QORPCurve* last = (*pcurves)[pcurves->Size()];
  if (!first || !last)
    return -1.0;
  // A reversed edge is travelled from its last p-curve to its first, so its start is the end of
  // the last and its end is the start of the first.
  const QORSurParam start = reversed ? EndOf(last) : StartOf(first);
  QORPCurve* startCurve = reversed ? last : first;
  QORPCurve* endCurve = reversed ? first : last;
  const QORSurParam end = reversed ? StartOf(first) : EndOf(last);
  auto sendHole = [&](double value) {
    if (LoopLevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(loopProperty, "QORPartImportedLoop.Warning.HoleLoop",
                               QORPartCatalog::kImport, QORPartMessageLevel::kInfo, value);
  };

  double gap = 0.0;
  // The first edge has nothing before it. Its start is kept in members for the closing test at the
  // last edge.
  if (index == 0) {
    _LoopStartU = start.GetParamU();
    _LoopStartV = start.GetParamV();
    _LoopFirstPCurve = startCurve;
    _LoopFirstPCurveReversed = reversed ? 1 : 0;
  } else if (Apart(*previousU, *previousV, start, tolerance)) {
    // Being apart in u and v is not yet a hole: on a closed surface the same point can have two
    // parameters, such as u = 0 and u = 2π on a cylinder. The distance in space decides, and it is
    // 0 there.
    const double found = GetPCurvesGap(previous, startCurve, *previousReversed, reversed);
    if (found > tolerance) {
      sendHole(found);
      gap = found;
    }
  }
  *previousU = end.GetParamU();
  *previousV = end.GetParamV();

  // Compares the end just stored with the start kept from the first edge. With a single edge both
  // belong to that edge, so its own closure is tested.
  if (index == count - 1 &&
      Apart(*previousU, *previousV, QORSurParam(_LoopStartU, _LoopStartV), tolerance)) {
    const double closingGap =
        GetPCurvesGap(endCurve, _LoopFirstPCurve, reversed, _LoopFirstPCurveReversed);
    if (closingGap > tolerance) {
      sendHole(closingGap);
      // The wider hole is the one returned: a gap of 2 before this edge and one of 5 at the
      // closure give 5, with closing set to 1.
      if (closingGap > gap)
        gap = closingGap;
      *closing = 1;
    }
  }
  // Kept for the next call, which needs the p-curve and its direction to measure the distance in
  // space.
  previous = endCurve;
  *previousReversed = reversed ? 1 : 0;
  return gap;
}

// Distance in space between the end of a and the start of b, each taken in its direction of
// travel. A missing p-curve gives -1, which lies below the tolerance, so CheckHoleLoop sees no
// hole there.
double QORPartImportedLoop::GetPCurvesGap(QORPCurve* a, QORPCurve* b, int reversedA,
                                          int reversedB) {
  if (!a || !b)
    return -1.0;
  const QORMathPoint endOfA = reversedA ? a->GetStartPoint() : a->GetEndPoint();
  const QORMathPoint startOfB = reversedB ? b->GetEndPoint() : b->GetStartPoint();
  return endOfA.DistanceTo(startOfB);
}

// Smallest distance between the ends of two edges' exchange curves, with previous counted from 0
// and current from 1. When it cannot be measured the answer is 0, which AddM2Edge reads as edges
// that meet.
double QORPartImportedLoop::GetEdgesEndGap(int previous, int current, int count) {
  if (count < 2 || previous < 0 || previous >= count || current < 1 || current > count || !_Edges ||
      current > _Edges->Size() || previous + 1 > _Edges->Size())
    return 0.0;
  QORIExchangeCurve_var a = CurveOfEdge(QORBaseUnknown_var((*_Edges)[previous + 1].Ptr()));
  QORIExchangeCurve_var b = CurveOfEdge(QORBaseUnknown_var((*_Edges)[current].Ptr()));
  if (!a || !b)
    return 0.0;
  // One row per curve, with the start point in places 0 to 2 and the end point in 3 to 5.
  double ends[2][6] = {};
  if (a->GetEndPoints(ends[0], ends[0] + 3) != S_OK ||
      b->GetEndPoints(ends[1], ends[1] + 3) != S_OK)
    return 0.0;
  double smallest = kMaxEdgesEndGap;
  // All four pairings are tried because the curves' directions are not known here. Curves from x =
  // 0 to 1 and from x = 4 to 1.5 on one axis give 4, 1.5, 3 and 0.5, so the answer is 0.5.
  for (int p = 0; p < 2; ++p)
    for (int q = 0; q < 2; ++q) {
      const QORMathPoint x(ends[0][3 * p], ends[0][3 * p + 1], ends[0][3 * p + 2]);
      const QORMathPoint y(ends[1][3 * q], ends[1][3 * q + 1], ends[1][3 * q + 2]);
      const double d = x.DistanceTo(y);
      if (d < smallest)
        smallest = d;
    }
  return smallest;
}

// Discards p-curves that will not be used: they are removed from the container, then their lists
// and the array are freed. The caller's pointer is dead afterwards.
void QORPartImportedLoop::DeletePCurveLists(QORPartInterface* documentEngine, int count,
                                            QORListPtrQORPCurve** lists) {
  if (!lists)
    return;
  // An exception while removing is held here, so that the lists are freed in any case and the
  // caller's own path goes on.
  try {
    QORGeoFactory_var container =
        documentEngine ? documentEngine->GetGeometricContainer() : QORGeoFactory_var();
    // Without a container no p-curve can be removed, and the loops pass over them; null lists and
    // null entries are skipped too.
    for (int k = 0; k < count; ++k)
      for (int j = 1; container && lists[k] && j <= lists[k]->Size(); ++j)
        if (QORPCurve* pcurve = (*lists[k])[j])
          container->Remove(pcurve);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
  }
  FreeListArray(count, lists);
}
