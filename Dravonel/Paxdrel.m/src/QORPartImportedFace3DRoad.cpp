// Face importer: the face's own road of a loop. Each edge's 3D curve is imported as modeler
// curves, cleaned, laid down onto the C2 patches of the support (projected when the lay-down
// fails), and the p-curves become the M2 p-curve of the M2 edge the M2 loop receives. Edges met
// before in other loops are found again in the M2 engine by identifier.
#include "QORPartImportedFace.h"

#include "QORDXImportEdgeTracker.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Surface.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeLimitsTolerance.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeVertex.h"
#include "QORMMMEngine.h"
#include "QORMassProperties1D.h"
#include "QORMathPoint2D.h"
#include "QORPartCleanCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedCurve.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurLimits.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Builds the M2 edges of one loop, one edge use at a time, and gathers the UV box of their
// p-curves. CreateEdgesM2Y7NewProj drives each edge from input curve to p-curve lists, then
// CreateEdgeM2Y7 picks or makes the M2 edge and attaches the p-curve. _LoopEdgeIds and
// _LoopEdgeOrientations describe the current loop alone, while _EdgeIds and the intermediate lists
// also carry entries from one loop to the next. Once an edge has failed, later edges may still be
// imported for diagnostics, but no p-curves are made for them.
constexpr int kCauseNoPCurve = 1;
// These causes go to the face spy as diagnostics; the loop's outcome is carried separately by the
// result variable.
constexpr int kCauseException = 6;
constexpr int kCauseCurveNotSupported = 7;
constexpr int kCauseNoCurveMade = 8;
constexpr int kCausePCurvesApart = 21;

/// An edge whose vertices are this close in a loop of several edges is left out.
constexpr double kTinyEdgeLength = 0.0011;
// Lower bound of the tiny edge test. Vertices no further apart than this count as one point, so a
// closed edge, which starts and ends at the same vertex, is not dropped as tiny.
constexpr double kCoincidentVertices = 1e-12;

bool Reached(const QORExchangeErr* sink, int level) { return sink && sink->GetCurLevel() >= level; }

void SendText(QORExchangeErr* sink, const std::string& text) {
  if (Reached(sink, QORPartMessageLevel::kTexts))
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

template <class... Parameter>
void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int level,
          Parameter... parameter) {
  if (sink)
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level, parameter...);
}

// The presence of the variable decides, not its value. The static is set at the first call, so
// changing the environment later in the process has no effect; the two switches below work the
// same way.
bool ProjectionTesting() {
  static const bool on = std::getenv("XVN_ACTIVATE_PROJECTION_TESTING") != nullptr;
  return on;
}
// Gives the projection a tolerance derived from _Tolerance in place of the -1.0 it gets otherwise.
bool UseInputTolerance() {
  static const bool on = std::getenv("QORDXUseInputTolerance") != nullptr;
  return on;
}
// With this switch on, an edge whose lay-down failed has no second chance and fails its loop.
bool ProjectionAfterLayDownDisabled() {
  static const bool on = std::getenv("QORDXDisableProjectionAfterLayDown") != nullptr;
  return on;
}

// The coordinates may be used only when this returns true; a missing vertex and an answer other
// than S_OK both give false.
bool VertexPoint(const QORIExchangeVertex_var& vertex, double xyz[3]) {
  return vertex && vertex->GetPoint(xyz) == S_OK;
}

/// Frees a curve list and an array of count p-curve lists (not their p-curves).
void FreeLists(QORListPtrQORCurve*& curves, QORListPtrQORPCurve**& lists, int count) {
  // count must be the size the array was allocated with. Both pointers are set to null at the end,
  // so a second call does nothing.
  if (lists) {
    for (int k = 0; k < count; ++k)
      delete lists[k];
    delete[] lists;
    lists = nullptr;
  }
  delete curves;
  curves = nullptr;
}

} // namespace

// Null engine, loop, surface or document arguments fail before any member is touched. After that
// the loop arrays are reset and box is emptied, so box describes this loop alone. A null exchange
// loop is treated as a loop without edges.
int QORPartImportedFace::CreateEdgesM2Y7NewProj(QORIExchangeLoop_var& loop,
                                                QORDXM2Surface* m2Surface, QORDXM2Loop* m2Loop,
                                                QORMMMEngine* engine, QORSurLimits& box) {
  if (!m2Loop || !engine || !m2Surface || !_PartInterface)
    return kLoopFailed;
  PartTracePut(4, "CreateEdgesM2Y7NewProj\n");
  QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
  int result = kLoopBuilt;
  delete[] _LoopEdgeIds;
  _LoopEdgeIds = nullptr;
  delete[] _LoopEdgeOrientations;
  _LoopEdgeOrientations = nullptr;
  _LoopEdgeCount = 0;
  box.SetEmpty();

  const QORPartSettings::ImportedFace& settings = QORPartSettings::Loaded()._ImportedFace;
  const int strict = settings.QORDXModeStrict;
  const int dumpLevel = QORDXHRXGetDumpLevel();
  // Decides whether the hole checks run. For example, dump level 3 with strict 0 and a message
  // level below kErrors gives 0, while dump level 2 alone gives 1.
  const int detailed = (dumpLevel == 1 || dumpLevel == 2 || dumpLevel == 5 || strict == 2 ||
                        Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
                           ? 1
                           : 0;
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();

  // These pointers are declared outside the try block so that the catch branch can free whatever
  // the interrupted edge had reached.
  QORListPtrQORCurve* holeCurves = nullptr;
  QORListPtrQORPCurve* holePCurves = nullptr;
  QORRawCollint* holeCurveOrientations = nullptr;
  QORRawCollint* holePCurveOrientations = nullptr;
  QORListValQORIExchangeEdgeUse_var* uses = nullptr;
  QORListPtrQORCurve* curves = nullptr;
  QORListPtrQORPCurve** lists = nullptr;
  int listCount = 0;
  QORListValQORBaseUnknown_var* elements = nullptr;
  // Frees the lists of the current edge but not the curves, which stay in the container and are
  // tracked by _IntermediateCurves. listCount goes back to 0 together with the array it measures.
  auto freeEdge = [&]() {
    FreeLists(curves, lists, listCount);
    listCount = 0;
    RemoveList(elements);
    elements = nullptr;
  };
  // Serves the early, normal and exception exits alike. The hole lists may still be null here, as
  // they are when the detailed checks are off.
  auto freeAll = [&]() {
    freeEdge();
    CheckHolesClose(1, holeCurves, holePCurves, holeCurveOrientations, holePCurveOrientations);
    delete uses;
    uses = nullptr;
  };

  try {
    QORListPtrQORSurface surfaces;
    int nbU = 0;
    int nbV = 0;
    // nbU and nbV describe the patch layout of surfaces and travel with that list into each
    // lay-down and projection.
    m2Surface->MakeC2(surfaces, nbU, nbV);
    uses = loop ? loop->EnumEdgesUses() : nullptr;
    const int count = uses ? uses->Size() : 0;
    QORPartFaceSpy::SetNbEdges(count);
    if (count > 0) {
      // One slot per edge use is enough, because CreateEdgeM2Y7 records at most one entry per use.
      // Skipped edges leave slots unused at the end, which keep -1 and 2; _LoopEdgeCount tells how
      // many are filled.
      _LoopEdgeIds = new int[static_cast<std::size_t>(count)];
      _LoopEdgeOrientations = new int[static_cast<std::size_t>(count)];
      for (int k = 0; k < count; ++k) {
        _LoopEdgeIds[k] = -1;
        _LoopEdgeOrientations[k] = 2;
      }
    }
    PartTracePrint(4, "Nombre d' aretes de la frontiere = %d \n", count);
    PartTracePrint(4, "Creation des %d courbes 3D\n", count);
    const short singleEdge = count == 1 ? 1 : 0;
    if (detailed && !CheckHolesInit(detailed, holeCurves, holePCurves, holeCurveOrientations,
                                    holePCurveOrientations)) {
      freeAll();
      return kLoopFailed;
    }
    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    // Tells a loop in which some edge gave curves from one whose edges were all skipped or gave
    // nothing.
    bool producedCurves = false;

    for (int i = 1; i <= count; ++i) {
      QORIExchangeEdgeUse_var use = (*uses)[i];
      QORIExchangeEdge_var edge = use ? use->GetEdge() : QORIExchangeEdge_var();
      // Without its edge a use offers nothing to examine, so the walk stops here whatever the
      // strict mode.
      if (!use || !edge) {
        result = kLoopFailed;
        break;
      }
      QORIExchangeProperty_var edgeProperty(edge);
      if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
        QORIExchangeProperty_var useProperty(use);
        Send(_ExchangeErr, useProperty.Ptr(), "QORPartImportedEdgeUse.Info.ProcessingEdgeUse", 2);
        Send(_ExchangeErr, edgeProperty.Ptr(), "QORPartImportedEdgeUse.Info.ProcessingEdge", 2);
      }

      // Tiny edge of a loop of several edges.
      double d = -1.0;
      if (count >= 2 && !settings.QORDX_OptimDK) {
        double a[3];
        double b[3];
        if (VertexPoint(edge->GetStartVertex(), a) && VertexPoint(edge->GetEndVertex(), b)) {
          d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                        (a[2] - b[2]) * (a[2] - b[2]));
          // A distance of 0.0008 drops the edge, while 0.002 and exactly 0 both keep it. A dropped
          // edge does not make the loop fail.
          if (d > kCoincidentVertices && d <= kTinyEdgeLength) {
            PartTracePrint(4, "<I> L'Edge Num:%d a des points de limitations distant de %f \n", i,
                           d);
            QORPartFaceSpy::SetEdgeDeleted();
            QORPartFaceSpy::NextEdge();
            continue;
          }
        } else {
          d = -1.0;
        }
      }

      // A stored orientation of 0 means that the use runs along the edge and becomes 1; any other
      // value becomes -1.
      const short orientation = use->GetOrientation() == 0 ? 1 : -1;
      if (orientation == -1 && Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
        SendText(_ExchangeErr, "[7922]  -- This Edge is opposed to the EdgeUse -- ");
      QORPartFaceSpy::SetEdgeOrientationInLoop(orientation);
      const int pcurveOrientation = edge->IsParamReversed() != 0 ? -1 : 1;
      if (pcurveOrientation == -1 && Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
        SendText(_ExchangeErr, "[7923]  -- The PCurve parameters are reversed for this Edge -- ");
      QORPartFaceSpy::SetEdgeOrientationOnCurve(static_cast<short>(pcurveOrientation));
      // Two reversals cancel out: a use opposed to its edge (-1) on reversed parameters (-1) gives
      // 1. The hole checks take this product, while the M2 loop and the M2 p-curve receive the two
      // signs separately.
      const int chainOrientation = orientation * pcurveOrientation;

      // Edge without curve.
      QORIExchangeCurve_var curve = edge->GetCurve();
      if (!curve) {
        PartTracePut(4, "<E> pas de courbe associee a l'arete \n");
        if (strict != 0) {
          result = kLoopFailed;
          break;
        }
        // The container's resolution is the default gap allowed, and the tolerance of the input
        // file replaces it when the options give one.
        double gapTolerance = container ? container->GetResolution() : -1.0;
        double fileTolerance = 0.0;
        if (options && options->GetInputFileTolerance(fileTolerance) == S_OK)
          gapTolerance = fileTolerance;
        // With a gap tolerance of 0.01, vertices 0.005 apart let the loop go on without this edge,
        // and 0.02 apart fail it. An unknown distance (-1) or coincident vertices (0) also fail,
        // since no small gap can then be shown.
        if (d <= 0.0 || d > gapTolerance) {
          result = kLoopFailed;
          PartTracePut(4, "<E> pas de courbe associee a l'arete et en plus le trou est trop gros "
                          "pour essayer de continuer\n");
        } else {
          PartTracePut(4, "<E> pas de courbe associee a l'arete , mais le trou est petit on "
                          "continue\n");
        }
        QORPartFaceSpy::NextEdge();
        continue;
      }

      // Curve importer; a failure fails the loop and, outside the strict mode, the next edges
      // are still visited for the diagnostics.
      QORIExchangeProperty_var curveProperty(curve);
      // Only notes the failure and moves the spy on. A lambda cannot leave the loop, so each
      // caller must follow it with its own break or continue.
      auto failEdge = [&](int cause, const char* text) {
        QORPartFaceSpy::AddCause(cause);
        PartTracePut(4, text);
        result = kLoopFailed;
        QORPartFaceSpy::NextEdge();
      };
      IID curveType{};
      const HRESULT typeAnswer = curve->GetCurveType(&curveType);
      if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
        Send(_ExchangeErr, curveProperty.Ptr(), "QORPartImportedEdgeUse.Info.Processing3DCurve", 2);
      QORIExchangeElement_var curveElement;
      // curveType is meaningful only after S_OK. An unknown type leaves curveElement null and ends
      // in the same failure as a type without importer.
      if (typeAnswer == S_OK)
        curveElement = _PartInterface->CreateOutputElement(curveType);
      if (!curveElement) {
        failEdge(kCauseCurveNotSupported, "<E> Courbe non supportee par le mapping... \n");
        if (strict != 0)
          break;
        continue;
      }
      // The raw pointer is borrowed from curveElement, which must stay in scope as long as the
      // importer is used.
      auto* curveImporter = dynamic_cast<QORPartImportedCurve*>(curveElement.GetImpl());
      if (!curveImporter) {
        failEdge(kCauseNoCurveMade,
                 "<E> CreateEdgesM2Y7NewProj: Echec dans la creation de la courbe 3D \n");
        if (strict != 0)
          break;
        continue;
      }

      PartTracePut(2, "Creation de la courbe dans Part : \n");
      if (curveProperty) {
        char* info = curveProperty->GetInfo();
        QORUnicodeString name;
        if (!info)
          curveProperty->GetName(name);
        // The info text has to be printed before it is freed. When it is null, the name is printed
        // instead and the free does nothing.
        PartTracePrint(4, "Basis Curve to create in Part : %s \n",
                       info ? info : name.ConvertToChar());
        std::free(info);
        QORUnicodeString typeName;
        if (curveProperty->GetType(&typeName) == S_OK)
          QORPartFaceSpy::SetInputCurveType(typeName.ConvertToChar());
      }

      // These settings must precede CreateInBrastin, which reads them. With the split on, a whole
      // ellipse comes back as two halves, 0 to pi and pi to 2 pi, so a loop of one edge is not
      // left with a single closed curve.
      if (singleEdge) {
        curveImporter->_SplitIfClosed = 1;
        curveImporter->SetEdgeOfFace(QORPartImportedCurve::kSingleEdgeOfLoop);
      } else {
        curveImporter->SetEdgeOfFace(QORPartImportedCurve::kEdgeOfLoop);
      }
      QORBaseUnknown_var curveInput(curve);
      elements = curveImporter->CreateInBrastin(curveInput, _PartInterface);
      // A null list is not always a failure. A curve reported as degenerate is skipped and the
      // loop goes on; any other status fails the edge.
      if (!elements) {
        if (GetSpecialStatus(curve.Ptr()) == QORPartStatus::kDegenerate) {
          QORPartFaceSpy::NextEdge();
          continue;
        }
        failEdge(kCauseNoCurveMade,
                 "<E> CreateEdgesM2Y7NewProj: Echec dans la creation de la courbe 3D \n");
        if (strict != 0)
          break;
        continue;
      }
      if (elements->Size() >= 1 && (*elements)[1])
        QORPartFaceSpy::SetHRXCurveType((*elements)[1]->IsA());
      producedCurves = true;

      int elementCount = elements->Size();
      // Cleaning has to come before the curves are noted in _IntermediateCurves: it removes
      // replaced curves from the container, and a pointer noted earlier would refer to a removed
      // curve. It may also change both the list and elementCount.
      CleanCurves(elements, elementCount, container, count);
      QORPartFaceSpy::SetNb3DCurves(elementCount);
      curves = new QORListPtrQORCurve;
      for (int k = 1; elements && k <= elements->Size(); ++k)
        if (auto* made = dynamic_cast<QORCurve*>((*elements)[k].Ptr())) {
          curves->Append(made);
          // This second record outlives the edge's own list. It lets the end of a successful loop,
          // or the destructor after a failed one, remove the curve from the container.
          _IntermediateCurves.Append(made);
        }
      CheckHolesAddCurves(detailed, chainOrientation, elements ? elements->Size() : 0, elements,
                          holeCurves, holeCurveOrientations);
      RemoveList(elements);
      elements = nullptr;

      // After an earlier failure the edge is imported only as far as this, for its messages and
      // the hole check. Stopping here also keeps the assignment from CreateEdgeM2Y7 below from
      // overwriting the failure.
      if (result == kLoopFailed) {
        QORPartFaceSpy::NextEdge();
        freeEdge();
        continue;
      }
      PartTracePrint(4, "Taille de CrvList: %d\n", curves->Size());
      PartTracePrint(4, "Taille de SurList: %d\n", surfaces.Size());
      if (curves->Size() == 0) {
        if (Reached(_ExchangeErr, QORPartMessageLevel::kInfo))
          Send(_ExchangeErr, edgeProperty.Ptr(), "QORPartImportedLoop.Warning.NoCurveInEdge", 1);
        QORPartFaceSpy::NextEdge();
        freeEdge();
        continue;
      }

      // Lay-down, projection after a failed one.
      listCount = curves->Size();
      // One list per curve, set to null by the trailing parentheses. An entry still null after the
      // lay-down means that its curve received no p-curve, and the code below relies on that.
      lists = new QORListPtrQORPCurve*[static_cast<std::size_t>(listCount)]();
      int method = kMethodLayDown;
      int nbPCurves = 0;
      int notOnSurface = 0;
      double distance = 0.0;
      int curveIndex = 0;
      int surfaceIndex = 0;
      // An answer of -1 skips the edge as having no length, 0 sends it to the projection, and
      // other values mean that the p-curves are ready. Without the tools the answer is 0, and the
      // projection then fails as well.
      int laid = tools
                     ? tools->Posage(&surfaces, curves, lists, nbU, nbV, &nbPCurves, &notOnSurface,
                                     _PartInterface, &distance, &curveIndex, &surfaceIndex)
                     : 0;
      if (ProjectionTesting() && tools) {
        double testDistance = 0.0;
        tools->Projection(&surfaces, curves, lists, nbU, nbV, &nbPCurves, 10.0, &testDistance,
                          _PartInterface, &curveIndex, &surfaceIndex);
      }
      if (laid == -1) {
        if (Reached(_ExchangeErr, QORPartMessageLevel::kInfo))
          Send(_ExchangeErr, curveProperty.Ptr(), "QORPartImportedLoop.Info.NulLength", 0);
        QORPartFaceSpy::NextEdge();
        freeEdge();
        continue;
      }
      if (laid == 0) {
        // Removes p-curves left by the failed lay-down from the container and frees the array,
        // which is why a fresh one is allocated before the projection.
        DeletePCurves(listCount, lists);
        // This setting forbids the projection, so the edge fails at once and, unlike other
        // lay-down failures, ends the walk even outside the strict mode.
        if (settings.QORDXNoRattrapFace == 2) {
          QORPartFaceSpy::AddCause(kCauseNoPCurve);
          RemoveLCrv3DAndLPCurve(curves, lists);
          listCount = 0;
          result = kLoopFailed;
          break;
        }
        if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
          Send(_ExchangeErr, curveProperty.Ptr(), "QORPartImportedLoop.Info.LayDownKOtryProj", 2);
        method = kMethodProjection;
        // For example, a _Tolerance of 0.001 gives 0.02 when the switch is on.
        const double projectionTolerance = UseInputTolerance() ? 20.0 * _Tolerance : -1.0;
        lists = new QORListPtrQORPCurve*[static_cast<std::size_t>(listCount)]();
        int projected = 0;
        double projectionDistance = 0.0;
        if (!ProjectionAfterLayDownDisabled() && tools)
          projected =
              tools->Projection(&surfaces, curves, lists, nbU, nbV, &nbPCurves, projectionTolerance,
                                &projectionDistance, _PartInterface, &curveIndex, &surfaceIndex);
        // As after the lay-down, -1 skips the edge without failing the loop.
        if (projected == -1) {
          QORPartFaceSpy::NextEdge();
          freeEdge();
          continue;
        }
        if (projected == 0) {
          if (Reached(_ExchangeErr, QORPartMessageLevel::kInfo)) {
            // The distance message comes in addition to one of the two below. notOnSurface was set
            // by the lay-down and picks which of them is sent.
            if (projectionDistance > 3.0)
              Send(_ExchangeErr, curveProperty.Ptr(), "QORPartImportedLoop.Error.DistMaxLoopSurf",
                   1, projectionDistance);
            if (notOnSurface == 1)
              Send(_ExchangeErr, curveProperty.Ptr(), "QORPartImportedLoop.Error.CrvNotOnSurf", 0);
            else
              Send(_ExchangeErr, curveProperty.Ptr(), "QORPartImportedLoop.Error.Project3D", 1);
          }
          QORPartFaceSpy::AddCause(kCauseNoPCurve);
          // Must come before freeEdge, which would delete the lists and lose the p-curves still to
          // be removed from the container.
          DeletePCurves(listCount, lists);
          freeEdge();
          result = kLoopFailed;
          QORPartFaceSpy::NextEdge();
          continue;
        }
      }

      for (int k = 0; k < listCount; ++k) {
        if (!lists[k])
          continue;
        QORSurLimits pcurveBox;
        // The box grows over the edges of the loop; a list whose box cannot be computed adds
        // nothing.
        if (tools && tools->GetPCurvesUVBox(lists[k], pcurveBox) == S_OK)
          box.AddInside(pcurveBox);
        if (tools && Reached(_ExchangeErr, QORPartMessageLevel::kTexts))
          for (int p = 1; p <= lists[k]->Size(); ++p)
            tools->CheckPCurveLimits((*lists[k])[p], container.Ptr(), p);
      }
      result = CreateEdgeM2Y7(container, use, edge, m2Loop, engine, orientation, listCount, lists,
                              curves, method, pcurveOrientation, singleEdge);
      if (result == kLoopBuilt) {
        int kind = 0;
        double gap = 0.0;
        // Only strict mode 2 asks for the p-curves of an edge to chain within _Tolerance. A gap
        // ends the walk, and the lists are freed here with listCount reset to match.
        if (strict == 2 && tools &&
            tools->ChainPCurves(curves, lists, _Tolerance, kind, gap) == 0) {
          QORPartFaceSpy::AddCause(kCausePCurvesApart);
          QORPartFaceSpy::SetGap(gap, i, kind);
          result = kLoopFailed;
          RemoveLCrv3DAndLPCurve(curves, lists);
          listCount = 0;
          break;
        }
        CheckHolesAddPCurves(detailed, chainOrientation, listCount, lists, holePCurves,
                             holePCurveOrientations);
      }
      freeEdge();
    }

    // No edge gave a curve, as when the loop has no edges or each one was dropped as tiny. The
    // caller gets kLoopTiny so that it can tell this case from a built loop.
    if (!producedCurves)
      result = kLoopTiny;
    // The hole check needs the curves gathered over the whole loop, so it can run only after the
    // last edge. A tiny loop still goes through it.
    if (detailed && result != kLoopFailed &&
        !CheckHolesRun(detailed, loop, holeCurves, holePCurves, holeCurveOrientations,
                       holePCurveOrientations))
      result = kLoopFailed;
    freeAll();

    // After success the 3D curves have served their purpose and leave the container. After a
    // failure or during a recovery they stay listed until the destructor removes them. P-curves
    // are only dropped from their list here, never removed from the container, because the M2
    // p-curves were built on them.
    if (result != kLoopFailed && !_RecoveryActive) {
      if (container)
        for (int k = 1; k <= _IntermediateCurves.Size(); ++k)
          if (QORCurve* made = _IntermediateCurves[k])
            container->Remove(made);
      _IntermediatePCurves.RemoveAll();
      _IntermediateCurves.RemoveAll();
      _SupportSurfaces.RemoveAll();
    }
    return result;
  } catch (...) {
    // The error goes no further: the caller sees an ordinary loop failure, with the exception
    // noted as its cause in the spy.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    freeAll();
    QORPartFaceSpy::AddCause(kCauseException);
    PartTracePut(4, "<E> CreateEdgesM2Y7NewProj: Exception capturee \n");
    return kLoopFailed;
  }
}

// Chooses the M2 edge in one of three ways: an unknown identifier makes a new edge, one known from
// elsewhere is shared, and one already used in this loop gets a separate edge. Returns 1 once the
// p-curve is attached and 0 otherwise, and the caller takes this value directly as the loop's
// result.
int QORPartImportedFace::CreateEdgeM2Y7(QORGeoFactory_var& container,
                                        QORIExchangeEdgeUse_var& /*edgeUse*/,
                                        QORIExchangeEdge_var& edge, QORDXM2Loop* m2Loop,
                                        QORMMMEngine* engine, short orientation, int count,
                                        QORListPtrQORPCurve** lists, QORListPtrQORCurve* curves,
                                        int method, int pcurveOrientation, short singleEdge) {
  if (!m2Loop || !engine)
    return 0;
  QORIExchangeProperty_var edgeProperty(edge);
  int id = 0;
  if (!edgeProperty || edgeProperty->GetId(&id) != S_OK)
    id = 0;
  if (id == 0)
    PartTracePut(4, "<E> Identificateur d'arete NUL\n");

  // Must run at most once per edge use, since the arrays hold exactly one slot for each. _EdgeIds
  // is filled even when the arrays are missing.
  auto record = [&](int identifier, int sense) {
    if (_LoopEdgeIds && _LoopEdgeOrientations) {
      _LoopEdgeIds[_LoopEdgeCount] = identifier;
      _LoopEdgeOrientations[_LoopEdgeCount] = sense;
      ++_LoopEdgeCount;
    }
    _EdgeIds.Append(identifier);
  };
  QORMMMObject* found = engine->Find(static_cast<unsigned int>(id));
  // The engine looks up objects of different types by identifier. Something other than an edge is
  // treated as not found, which also keeps the cast further down valid.
  if (found && found->GetType() != QORMMMTypeEdge)
    found = nullptr;
  QORMMMEdge* m2Edge = nullptr;
  if (!found) {
    PartTracePrint(4, "L'arete %ld n'existe pas dans le M2Engine, on la cree\n",
                   static_cast<long>(id));
    auto* made = new QORDXM2Edge(engine, static_cast<unsigned int>(id));
    m2Edge = made;
    record(id, orientation);
    if (QOR_var<QORIExchangeEdgeLimitsTolerance> limits(edge); limits) {
      double tolerance = -1.0;
      // Vertex tolerances are set only when the edge is made, so a shared edge is not changed by
      // later uses. The last argument tells the ends apart: -1 for the start and 1 for the end.
      if (limits->GetStartTolerance(tolerance) == S_OK) {
        QORIExchangeVertex_var vertex = edge->GetStartVertex();
        made->SetTolOnVertex(vertex.Ptr(), tolerance, -1);
      }
      tolerance = -1.0;
      if (limits->GetEndTolerance(tolerance) == S_OK) {
        QORIExchangeVertex_var vertex = edge->GetEndVertex();
        made->SetTolOnVertex(vertex.Ptr(), tolerance, 1);
      }
    }
  } else {
    PartTracePrint(4, "L'arete %ld existe deja dans le M2Engine\n", static_cast<long>(id));
    int position = -1;
    // Only the filled slots are searched, so the -1 placeholders never match an identifier.
    for (int k = 0; k < _LoopEdgeCount; ++k)
      if (_LoopEdgeIds[k] == id)
        position = k;
    if (position >= 0) {
      // The second use of an edge in one loop gets an edge of its own, never found again.
      PartTracePrint(4, "<W> L'arete %ld existe deja dans la loop, on la clone\n",
                     static_cast<long>(id));
      m2Edge = new QORDXM2Edge(engine, 0);
      // Two uses in one loop are expected to run in opposite senses. In the higher recovery modes
      // a second use read as 1 after a first one of 1 is turned to -1. This edge is not recorded,
      // so the arrays keep the first use.
      if (_LoopEdgeOrientations[position] == orientation && _RecoveryMode > 1)
        orientation = static_cast<short>(-orientation);
    } else {
      m2Edge = static_cast<QORMMMEdge*>(found);
      record(id, orientation);
    }
  }
  // Joining the loop comes before the p-curve is known. The returns of 0 below leave the edge in
  // place, so the caller has to treat the loop as failed.
  m2Loop->AddEdge(m2Edge, orientation);
  if (QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::GetInstance())
    tracker->StoreEdgeProperties(edgeProperty.Ptr(), m2Edge);

  QORDXM2PCurve* m2PCurve = nullptr;
  if (count == 1) {
    QORListPtrQORPCurve* list = lists ? lists[0] : nullptr;
    if (!list) {
      QORPartFaceSpy::AddCause(kCauseNoPCurve);
      PartTracePut(4, "<E> Liste vide renvoyee par QORIPGMListOfProjectionCrvSur\n");
      return 0;
    }
    PartTracePut(4, "Creation de la QORDXM2PCurve\n");
    SpyStorePcurveData(list, method);
    if (singleEdge && list->Size() == 1 && Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
      SendText(_ExchangeErr,
               "[7953] !! Loop with only one PCurve (ImportedFace) !!! To Split !!! ");
    m2PCurve = new QORDXM2PCurve(list, engine, 0, 0);
    for (int p = 1; p <= list->Size(); ++p)
      _IntermediatePCurves.Append((*list)[p]);
  } else {
    // Several curves still make a single M2 p-curve. The lists are joined in curve order: a closed
    // curve split into two halves with one p-curve each gives a merged list of two.
    QORListPtrQORPCurve merged;
    const double resolution = container ? container->GetResolution() : -1.0;
    for (int k = 0; k < count; ++k) {
      QORListPtrQORPCurve* list = lists ? lists[k] : nullptr;
      if (!list) {
        QORCurve* curve = curves && k + 1 <= curves->Size() ? (*curves)[k + 1] : nullptr;
        const double length = GetCurveLength(curve);
        // A curve without p-curves is tolerated only if it is close to a point. With a resolution
        // of 0.001, a length of 0.0015 is skipped and 0.002 fails the edge. Without a container
        // the limit is -2, so any missing list fails.
        if (length >= 2.0 * resolution) {
          SpyStoreNoPcurve(0, length);
          QORPartFaceSpy::AddCause(kCauseNoPCurve);
          PartTracePut(4, "<E> Liste vide renvoyee par QORIPGMListOfProjectionCrvSur\n");
          return 0;
        }
        SpyStoreNoPcurve(1, length);
        PartTracePut(4, "CreateEdgesM2Y7NewProj: courbe 3D ponctuelle rencontree\n");
        continue;
      }
      for (int p = 1; p <= list->Size(); ++p) {
        merged.Append((*list)[p]);
        _IntermediatePCurves.Append((*list)[p]);
      }
    }
    PartTracePut(4, "Creation de la QORDXM2PCurve\n");
    SpyStorePcurveData(&merged, method);
    m2PCurve = new QORDXM2PCurve(&merged, engine, 0, 0);
  }
  m2Edge->AddPCurve(m2PCurve, pcurveOrientation);
  QORPartFaceSpy::NextEdge();
  return 1;
}

// Replaces the curves of list by their cleaned form and updates count. Nothing changes when the
// options give no clean mode, when there is a single curve, or when the cleaner fails or returns
// no curve.
void QORPartImportedFace::CleanCurves(QORListValQORBaseUnknown_var*& list, int& count,
                                      QORGeoFactory_var& container, int nbEdgeUses) {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  double maxDeformation = 0.0;
  double modeFactor = 0.0;
  if (!options || !list || options->GetCleanCurveMode(maxDeformation, modeFactor) != S_OK)
    return;
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (stats)
    stats->Add(16, count);
  if (count > 1) {
    QORListPtrQORCurve input;
    for (int k = 1; k <= list->Size(); ++k)
      if (auto* curve = dynamic_cast<QORCurve*>((*list)[k].Ptr()))
        input.Append(curve);
    QORPartCleanCurve cleaner(container.Ptr(), &input, nullptr);
    cleaner.SetPCurveMode(0);
    cleaner.SetMaxDeformation(maxDeformation);
    cleaner.SetModeFactor(modeFactor);
    // A single edge use means that the edge closes on itself, so the cleaner is told to take
    // closure into account.
    if (nbEdgeUses == 1)
      cleaner.SetClosureMode(1);
    if (input.Size() > 30)
      cleaner.SetManyCurves(1);
    QORListPtrQORCurve* cleaned = nullptr;
    if (cleaner.Run() == 0)
      cleaner.GetResult(cleaned);
    if (cleaned && cleaned->Size() > 0) {
      int from = 1;
      for (int k = 1; k <= input.Size(); ++k) {
        // Each search starts from the last hit, which relies on the cleaned list keeping the input
        // order. With input A, B, C and result A, D, curve A is found at 1, while B and C are
        // missing and leave the container; D is new and needs no action.
        const int at = cleaned->Locate(input[k], from);
        if (at > 0)
          from = at;
        else if (container)
          container->Remove(input[k]);
      }
      // The old entries are dropped only now, after the comparison. Deleting cleaned below frees
      // just the list object, as its curves are held by list from here on.
      list->RemoveAll();
      for (int k = 1; k <= cleaned->Size(); ++k)
        list->Append(QORBaseUnknown_var((*cleaned)[k]));
      count = cleaned->Size();
    }
    delete cleaned;
  }
  if (stats)
    stats->Add(17, count);
}

// Unlike FreeLists, this also removes the p-curves themselves from the container, so it suits only
// p-curves that no M2 p-curve uses. An error during the removal is swallowed, as the arrays must
// be freed in any case.
void QORPartImportedFace::DeletePCurves(int count, QORListPtrQORPCurve**& lists) {
  if (!lists)
    return;
  try {
    QORGeoFactory_var container =
        _PartInterface ? _PartInterface->GetGeometricContainer() : QORGeoFactory_var();
    for (int k = 0; k < count; ++k) {
      if (!lists[k])
        continue;
      if (container)
        for (int p = 1; p <= lists[k]->Size(); ++p)
          if (QORPCurve* pcurve = (*lists[k])[p])
            container->Remove(pcurve);
      delete lists[k];
      // Setting the entry to null keeps the final loop from deleting it twice. That loop only has
      // work left when an exception cut this one short.
      lists[k] = nullptr;
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
  }
  for (int k = 0; k < count; ++k)
    delete lists[k];
  delete[] lists;
  lists = nullptr;
}

void QORPartImportedFace::RemoveLCrv3DAndLPCurve(QORListPtrQORCurve*& curves,
                                                 QORListPtrQORPCurve**& lists) {
  // The number of lists is taken from the number of curves, so both must still match and curves
  // must not have been freed before. The caller resets its own listCount afterwards.
  const int count = curves ? curves->Size() : 0;
  FreeLists(curves, lists, count);
}

// Returns 0.0 for a null curve, a missing measuring object or a length that is not finite.
// CreateEdgeM2Y7 then sees such a curve as a point whenever the resolution is positive.
double QORPartImportedFace::GetCurveLength(QORCurve* curve) {
  if (!curve)
    return 0.0;
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORMassProperties1D* measure = QORCreateMassProperties1D(configuration.Ptr(), curve);
  if (!measure)
    return 0.0;
  measure->Run();
  // The length must be read before Remove, which ends the measuring object.
  const double length = measure->GetLength();
  measure->Remove();
  return std::isfinite(length) ? length : 0.0;
}

// Writes one spy record per p-curve with its two end points; empty limits leave both at (0, 0). A
// null p-curve gives a blank record and ends the recording of this list.
void QORPartImportedFace::SpyStorePcurveData(QORListPtrQORPCurve* list, int method) {
  if (!QORPartFaceSpy::IsRecording() || !list)
    return;
  const QORMathPoint2D none(0.0, 0.0);
  for (int p = 1; p <= list->Size(); ++p) {
    QORPCurve* pcurve = (*list)[p];
    if (!pcurve) {
      QORPartFaceSpy::AddPCurveRecord(0, none, none, none, method, 0);
      return;
    }
    QORMathPoint2D start(0.0, 0.0);
    QORMathPoint2D end(0.0, 0.0);
    if (!pcurve->GetLimits().IsEmpty()) {
      const QORSurParam low = pcurve->GetLowSurParam();
      const QORSurParam high = pcurve->GetHighSurParam();
      start = QORMathPoint2D(low.GetParamU(), low.GetParamV());
      end = QORMathPoint2D(high.GetParamU(), high.GetParamV());
    }
    // The last argument tells whether another p-curve follows: a list of three gives 1, 1, 0.
    QORPartFaceSpy::AddPCurveRecord(0, none, start, end, method, p < list->Size() ? 1 : 0);
  }
}

// CreateEdgeM2Y7 passes flag 1 for a point-like curve it skips and 0 for a missing p-curve that
// fails the edge.
void QORPartImportedFace::SpyStoreNoPcurve(int flag, double length) {
  if (QORPartFaceSpy::IsRecording())
    QORPartFaceSpy::AddNoPCurveRecord(flag, length);
}
