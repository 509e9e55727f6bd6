// The edge use's 3D road: the edge's 3D curve imported by its curve importer, closed results
// split in two, laid down on the support's C2 patches, and the M2 edge found or made for them.
#include "QORPartImportedEdgeUse.h"

#include "QORCurve.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeElement.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeVertex.h"
#include "QORMassProperties1D.h"
#include "QORMathPoint.h"
#include "QORPartCurveTools.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedEdgeUseSupport.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORSoftwareConfiguration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace QORPartImportedEdgeUseSupport;

namespace {

/// Settings read on first use and kept for the module's life.
bool OldIdEdgeUse() {
  // Presence alone counts, so a value of 0 turns the switch on as well. The static is set on the
  // first call, and later changes to the environment go unseen. The two settings below work the
  // same way.
  static const bool present = std::getenv("QORDXOldID_EdgeUse") != nullptr;
  return present;
}
bool DontSplitMonoCurveLoops() {
  static const bool present = std::getenv("QORDXDontSplitMonoCurveLoops") != nullptr;
  return present;
}
bool ProjectionTesting() {
  static const bool present = std::getenv("XVN_ACTIVATE_PROJECTION_TESTING") != nullptr;
  return present;
}

/// Distance given to the projection tried after the lay-down when projection testing is on.
constexpr double kTestingProjectionDistance = 10.0;

double ResolutionOf(const QORGeoFactory_var& container) { return container->GetResolution(); }

/// The length of curve between its limits (NaN when it cannot be measured).
double LengthOf(QORCurve* curve) {
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORMassProperties1D* length = QORCreateMassProperties1D(configuration.Ptr(), curve);
  // NaN compares false with everything, so a caller's test such as length <= resolution fails and
  // the curve is not taken for a point.
  if (!length)
    return std::nan("");
  length->Run();
  const double value = length->GetLength();
  // The length is copied out first because the measuring object is given up here.
  length->Remove();
  return value;
}

/// Owns the p-curve lists that a lay-down hands out, one slot per curve.
class PCurveSlots {
public:
  // Slots start null, so one that the lay-down leaves alone can be told apart and is harmless to
  // delete.
  explicit PCurveSlots(int n) : _lists(static_cast<std::size_t>(n), nullptr) {}
  // Frees the lists and not the p-curves they point to: LayDownCurves has copied those pointers to
  // its caller, which uses them after this destructor has run.
  ~PCurveSlots() {
    for (QORListPtrQORPCurve* list : _lists)
      delete list;
  }
  // A copy would hold the same list pointers and delete them a second time.
  PCurveSlots(const PCurveSlots&) = delete;
  PCurveSlots& operator=(const PCurveSlots&) = delete;
  QORListPtrQORPCurve** Data() { return _lists.data(); }
  // Counts from 0, unlike the QOR lists around it, which count from 1: curve i of the list has
  // slot i - 1.
  QORListPtrQORPCurve*& operator[](int i) { return _lists[static_cast<std::size_t>(i)]; }

private:
  std::vector<QORListPtrQORPCurve*> _lists;
};

std::string PointText(const char* label, const double point[3]) {
  char text[256];
  // With %g six significant digits are shown, so two confused vertices can print the same
  // coordinates although they differ. A text longer than the buffer is cut, not overrun.
  std::snprintf(text, sizeof text, "%s X=%g Y=%g Z=%g", label, point[0], point[1], point[2]);
  return text;
}

} // namespace

HRESULT QORPartImportedEdgeUse::CreateEdgeUseWith3DCurves(QORIExchangeEdgeUse_var& edgeUse,
                                                          QORMMMObject*& result,
                                                          QORPartInterface* documentEngine,
                                                          unsigned char& flag, int mode,
                                                          int* edgeIds, int position) {
  if (!edgeUse)
    return E_FAIL;
  QORIExchangeEdge_var edge = edgeUse->GetEdge();
  if (!edge)
    return E_FAIL;
  return CreateEdgeWith3DCurves(edge, edgeUse, result, documentEngine, flag, mode, edgeIds,
                                position);
}

// Picks an importer from the curve's type, lets ProcessListOfCurves make the modeler curves, then
// has CreateM2EdgeFrom3DCurve lay them down and join them to the loop. Engine, container, owner
// loop, edge and curve must all be there. Each failure comes back before result is written, so the
// caller's pointer is then unchanged.
HRESULT QORPartImportedEdgeUse::CreateEdgeWith3DCurves(
    QORIExchangeEdge_var& edge, QORIExchangeEdgeUse_var& edgeUse, QORMMMObject*& result,
    QORPartInterface* documentEngine, unsigned char&, int mode, int* edgeIds, int position) {
  if (!documentEngine || !_OwnerLoop || !edge)
    return E_FAIL;
  QORIExchangeProperty_var edgeProperty(edge);
  SendKey(_Err, QORPartMessageLevel::kErrors, edgeProperty.Ptr(), kKeyProcessingEdge,
          QORPartMessageLevel::kErrors);

  QORDXM2Engine* engine = documentEngine->GetDXM2Engine();
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!engine || !container)
    return E_FAIL;
  QORIExchangeCurve_var curve = edge->GetCurve();
  if (!curve)
    return E_FAIL;
  QORIExchangeProperty_var curveProperty(curve);
  SendKey(_Err, QORPartMessageLevel::kErrors, curveProperty.Ptr(), kKeyProcessing3DCurve,
          QORPartMessageLevel::kErrors);

  IID type{};
  if (FAILED(curve->GetCurveType(&type)))
    return E_FAIL;
  QORIExchangeElement_var handle = documentEngine->CreateOutputElement(type);
  auto* importer = dynamic_cast<QORPartImportedCurve*>(handle.GetImpl());
  if (!importer)
    return E_FAIL;

  // This mode also skips the confused-ends test below, so an edge that starts and ends at one
  // point is let through. The flag has to be set before ProcessListOfCurves runs the importer.
  if (mode == kSingleEdgeUse) {
    importer->_SplitIfClosed = 1;
  } else if (_SupportSurface && !_SupportSurface->IsClosedSurface() &&
             CheckVerticesConfusion(edge, container)) {
    // On an open surface an edge whose ends meet can only be a point; on a closed one it may go
    // round the surface.
    SendText(_Err, QORPartMessageLevel::kErrors,
             "[7915] !!! This edge is not imported because its size could be null (the distance "
             "between the extremities is under the tolerance) ");
    return E_FAIL;
  }

  QORListValQORBaseUnknown_var curves;
  const HRESULT processed = ProcessListOfCurves(curve, importer, documentEngine, curves);
  // The importer is recorded before the outcome is tested, so it is kept for a failed import too.
  SetCurveImporter(importer);
  if (processed != S_OK)
    return processed;
  return CreateM2EdgeFrom3DCurve(edgeUse, edge, curveProperty, documentEngine, engine, curves,
                                 result, edgeIds, position);
}

unsigned char QORPartImportedEdgeUse::CheckVerticesConfusion(QORIExchangeEdge_var& edge,
                                                             QORGeoFactory_var container) {
  if (!edge || !container)
    return 0;
  QORIExchangeVertex_var start = edge->GetStartVertex();
  QORIExchangeVertex_var end = edge->GetEndVertex();
  if (!start || !end)
    return 0;
  double a[3] = {0.0, 0.0, 0.0};
  double b[3] = {0.0, 0.0, 0.0};
  // A vertex that gives no point says nothing about the edge's length.
  if (FAILED(start->GetPoint(a)) || FAILED(end->GetPoint(b)))
    return 0;
  const double distance = QORMathPoint(a[0], a[1], a[2]).DistanceTo(QORMathPoint(b[0], b[1], b[2]));
  // Inclusive: ends exactly the resolution apart are confused.
  if (!(ResolutionOf(container) >= distance))
    return 0;
  SendText(_Err, QORPartMessageLevel::kErrors,
           PointText("[7927] !!! vertices for this edge : Start", a));
  SendText(_Err, QORPartMessageLevel::kErrors,
           PointText("[7928]                                End", b));
  return 1;
}

// Appends to curves what the importer made: open and punctual curves as they are, other closed
// ones as two halves. One open curve and one closed curve that splits thus give three entries. The
// answer is S_OK once a single made object proves to be a QORCurve.
HRESULT QORPartImportedEdgeUse::ProcessListOfCurves(QORIExchangeCurve_var& curve,
                                                    QORPartImportedCurve* importer,
                                                    QORPartInterface* documentEngine,
                                                    QORListValQORBaseUnknown_var& curves) {
  if (!curve || !importer || !documentEngine)
    return E_FAIL;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return E_FAIL;
  QORBaseUnknown_var input(curve);
  // The list object belongs to this method and goes at its end; the entries needed later are held
  // by the handles appended to curves.
  std::unique_ptr<QORListValQORBaseUnknown_var> made(
      importer->CreateInBrastin(input, documentEngine));
  if (!made) {
    SendText(_Err, QORPartMessageLevel::kErrors, "[7916] !!! This curve cannot be imported ! ");
    return E_FAIL;
  }
  SendText(_Err, QORPartMessageLevel::kTexts,
           "[7917] Number of Imported 3D Curves: " + std::to_string(made->Size()));

  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (!tools)
    return E_FAIL;
  const double resolution = ResolutionOf(container);
  QORIExchangeProperty_var curveProperty(curve);
  bool punctualSent = false;
  // Stays a failure if the importer's list is empty or holds no QORCurve.
  HRESULT answer = E_FAIL;
  for (int i = 1; i <= made->Size(); ++i) {
    QORBaseUnknown_var object = (*made)[i];
    auto* modelerCurve = dynamic_cast<QORCurve*>(object.Ptr());
    if (!modelerCurve)
      continue;
    // The whole curve is kept here, before any split; the halves made below are not passed to
    // KeepCurve.
    KeepCurve(modelerCurve, kKept3DCurve);
    answer = S_OK;
    // A gap equal to the resolution counts as open here, whereas CheckVerticesConfusion takes the
    // same distance as confused. At a resolution of 0.001, a gap of 0.001 goes straight into the
    // list and 0.0009 goes on to the length test.
    if (tools->GetEndPointsGap(modelerCurve) >= resolution) {
      curves.Append(object);
      continue;
    }
    SendKey(_Err, QORPartMessageLevel::kAlways, curveProperty.Ptr(), kKeyMergedExtrCrv,
            QORPartMessageLevel::kAlways);
    const double length = LengthOf(modelerCurve);
    // Ends that meet mean either a point or a closed curve, and the length decides. A curve of
    // length 0.0005 at resolution 0.001 is punctual and stays whole. An unmeasured length is NaN,
    // fails this test and goes on to the split.
    if (length <= resolution) {
      if (!punctualSent)
        SendKey(_Err, QORPartMessageLevel::kInfo, curveProperty.Ptr(), kKeyPunctual,
                QORPartMessageLevel::kInfo);
      punctualSent = true;
      curves.Append(object);
      continue;
    }
    SendKey(_Err, QORPartMessageLevel::kInfo, curveProperty.Ptr(), kKeyClosed,
            QORPartMessageLevel::kInfo);
    // The split is tried on two clones, so the imported curve is still whole if cloning or
    // splitting fails.
    QORCurve* first = tools->CloneCurve(modelerCurve, container.Ptr());
    QORCurve* second = tools->CloneCurve(modelerCurve, container.Ptr());
    if (first && second && tools->SplitCurveInTwo(first, second, resolution)) {
      curves.Append(QORBaseUnknown_var(first));
      curves.Append(QORBaseUnknown_var(second));
      SendKey(_Err, QORPartMessageLevel::kInfo, curveProperty.Ptr(), kKeyClosedSplit,
              QORPartMessageLevel::kInfo);
      continue;
    }
    // Clones were made in the container and would stay there unused, so they are taken out before
    // the unsplit curve is appended. A failed split does not fail the import.
    if (first)
      container->Remove(first);
    if (second)
      container->Remove(second);
    curves.Append(object);
  }
  return answer;
}

// Shared by the 3D road and by p-curves turned into 3D curves. It lays the curves down, settles an
// ID, finds or makes the M2 edge, adds it to the loop and hangs the p-curve on it. The second kind
// of caller passes no ID table and position 0, which turns off the search for repeated edges.
// edgeUse and edge may be null.
HRESULT QORPartImportedEdgeUse::CreateM2EdgeFrom3DCurve(
    QORIExchangeEdgeUse_var& edgeUse, QORIExchangeEdge_var& edge,
    QORIExchangeProperty_var& curveProperty, QORPartInterface* documentEngine, QORMMMEngine* engine,
    QORListValQORBaseUnknown_var& curves, QORMMMObject*& result, int* edgeIds, int position) {
  if (!engine || !_OwnerLoop)
    return E_FAIL;
  // The lay-down comes first: a use whose curves give no p-curve adds nothing to the loop and
  // makes no M2 object, so that the next road starts clean.
  QORListPtrQORPCurve pcurves;
  bool reversed = false;
  if (LayDownCurves(curves, edge, curveProperty, documentEngine, pcurves, reversed) != S_OK)
    return E_FAIL;

  QORIExchangeProperty_var edgeProperty(edge);
  // An ID of 0 stands for none throughout this method. The edge's ID goes into the table before
  // the replacements below, so an edge without one leaves 0 there even if the curve's ID is used
  // in the end.
  int id = IdOf(edgeProperty);
  // The table has one entry per edge use of the loop; a position outside it stores nothing.
  const bool inTable = edgeIds && position >= 1 && position <= _NbEdgeUses;
  if (edgeProperty && inTable)
    edgeIds[position - 1] = id;
  if (OldIdEdgeUse())
    id = IdOf(QORIExchangeProperty_var(edgeUse));
  if (id == 0)
    id = ChooseEdgeId(0, IdOf(curveProperty));

  QORDXM2Edge* m2Edge = nullptr;
  bool metEarlier = false;
  // Being known to the engine is not enough, as another loop may have made the edge; it must also
  // stand earlier in this loop's table. With IDs 12, 15, 12 and position 3, the search stops at p
  // = 1 and an unshared edge is made. The current slot is left out, since it already holds this
  // edge's own ID.
  if (inTable && id != 0 && engine->Find(static_cast<unsigned int>(id)))
    for (int p = 1; p < position && !metEarlier; ++p)
      metEarlier = edgeIds[p - 1] == id;
  if (metEarlier) {
    // The same edge twice in one loop: each use needs its own M2 edge.
    m2Edge = MakeUnsharedM2Edge(engine);
  } else {
    m2Edge = FindOrMakeM2Edge(
        engine, id, edge, _Err,
        "[7954] Edge M2Y7 is already existing - ID : ", "[7952] Edge M2Y7 is created - ID : ");
  }
  if (!m2Edge)
    return E_FAIL;

  // This default holds when there is no edge use to give an orientation. With one, 0 means along
  // the edge and any other value against it.
  short sense = kSenseAlongCurves;
  if (edgeUse) {
    sense = QORDXM2LoopAlongEdge;
    if (edgeUse->GetOrientation() != 0) {
      sense = QORDXM2LoopAgainstEdge;
      SendText(_Err, QORPartMessageLevel::kErrors,
               "[7922]  -- This Edge is opposed to the EdgeUse -- ");
    }
  }
  // No failure is returned from here on, so an edge that reaches the loop also gets its p-curve
  // and is handed back in result.
  _OwnerLoop->AddEdge(m2Edge, sense);
  if (QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::GetInstance())
    tracker->StoreEdgeProperties(edgeProperty.Ptr(), m2Edge);

  AddM2PCurve(pcurves, reversed, edge, curveProperty, m2Edge, engine);
  result = m2Edge;
  return S_OK;
}

// Does the lay-down and p-curve steps alone, for a caller that already has its M2 edge. Loop, edge
// ID and tracker are not touched, and a failed lay-down leaves m2Edge as it was.
HRESULT QORPartImportedEdgeUse::CreatePCurvesFromCurves(QORListValQORBaseUnknown_var& curves,
                                                        QORIExchangeEdge_var& edge,
                                                        QORIExchangeProperty_var& curveProperty,
                                                        QORPartInterface* documentEngine,
                                                        QORDXM2Edge* m2Edge, QORMMMEngine* engine) {
  if (!m2Edge || !engine)
    return E_FAIL;
  QORListPtrQORPCurve pcurves;
  bool reversed = false;
  if (LayDownCurves(curves, edge, curveProperty, documentEngine, pcurves, reversed) != S_OK)
    return E_FAIL;
  AddM2PCurve(pcurves, reversed, edge, curveProperty, m2Edge, engine);
  return S_OK;
}

// Turns the 3D curves into p-curves on the support's patches. On S_OK pcurves holds at least one
// entry, reversed tells whether the curve runs against the edge, and _EdgeBox covers the UV boxes
// that could be computed. The p-curves are also recorded through KeepCurve.
HRESULT QORPartImportedEdgeUse::LayDownCurves(QORListValQORBaseUnknown_var& curves,
                                              QORIExchangeEdge_var& edge,
                                              QORIExchangeProperty_var& curveProperty,
                                              QORPartInterface* documentEngine,
                                              QORListPtrQORPCurve& pcurves, bool& reversed) {
  if (!documentEngine || !_SupportSurface)
    return E_FAIL;
  QORIExchangeProperty_var edgeProperty(edge);
  if (curves.Size() == 0) {
    SendKey(_Err, QORPartMessageLevel::kErrors, edgeProperty.Ptr(), kKeyNoCurveInEdge,
            QORPartMessageLevel::kErrors);
    return E_FAIL;
  }
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (!container || !tools)
    return E_FAIL;

  try {
    QORListPtrQORSurface patches;
    int nbU = 0;
    int nbV = 0;
    _SupportSurface->GetC2Surfaces(patches, nbU, nbV);
    // The box is a member and may still hold an earlier result, so it is emptied before being
    // built up list by list below.
    _EdgeBox.SetEmpty();
    QORListPtrQORCurve curveList;
    for (int i = 1; i <= curves.Size(); ++i)
      curveList.Append(dynamic_cast<QORCurve*>(curves[i].Ptr()));
    const int n = curveList.Size();
    // Declared inside the try block, so the lists are freed on the normal way out and when a
    // modeler call throws.
    PCurveSlots slots(n);

    int nbPCurves = 0;
    int partial = 0;
    double largest = 0.0;
    int curveIndex = 0;
    int surfaceIndex = 0;
    // Writes its lists straight into the slots. Success is judged further down by the p-curves
    // gathered from them, not by the counters filled here.
    tools->Posage(&patches, &curveList, slots.Data(), nbU, nbV, &nbPCurves, &partial,
                  documentEngine, &largest, &curveIndex, &surfaceIndex);
    if (ProjectionTesting())
      tools->Projection(&patches, &curveList, slots.Data(), nbU, nbV, &nbPCurves,
                        kTestingProjectionDistance, &largest, documentEngine, &curveIndex,
                        &surfaceIndex);
    for (int i = 1; i <= n; ++i)
      SendText(_Err, QORPartMessageLevel::kErrors,
               "[7933] ouptut PCurve(s) from List Nb. " + std::to_string(i));

    // A curve made from a file p-curve runs as that p-curve does on the edge; any other follows
    // the edge's own parameter direction.
    reversed = false;
    // Null unless the property belongs to a p-curve, which is how the two kinds of curve are told
    // apart. If the edge does not list that p-curve, the edge's own parameter flag decides as for
    // any other curve.
    QORIExchangePCurve_var fromPCurve(curveProperty);
    int sense = 0;
    if (edge && fromPCurve && FindPCurveSense(edge, fromPCurve.Ptr(), sense) > 0) {
      reversed = sense != 0;
      if (reversed)
        SendText(_Err, QORPartMessageLevel::kErrors,
                 "[7926]  -- The 3D Curve was generated from a PCurve whose parameters are "
                 "reversed for this Edge -- ");
    } else if (edge) {
      reversed = edge->IsParamReversed() != 0;
    }

    SendText(_Err, QORPartMessageLevel::kErrors,
             "[7930] Number of list(s) of ouptut PCurve(s) for the input 3D Curve: " +
                 std::to_string(n));
    const double resolution = ResolutionOf(container);
    for (int i = 0; i < n; ++i) {
      QORListPtrQORPCurve* list = slots[i];
      if (!list)
        continue;
      // All three counts must be 1. A closed 3D curve already halved by ProcessListOfCurves gives
      // n = 2 and is not split again here.
      if (_NbEdgeUses == 1 && n == 1 && list->Size() == 1) {
        // A loop of one p-curve closes on itself: the engine needs two pieces to make its vertex.
        SendText(_Err, QORPartMessageLevel::kErrors,
                 "[7951] !! Loop with only one PCurve (1814) !!! To Split !!! ");
        if (!DontSplitMonoCurveLoops()) {
          QORPCurve* whole = (*list)[1];
          auto* copy = dynamic_cast<QORPCurve*>(tools->CloneCurve(whole, container.Ptr()));
          // Both curves are changed by the split: copy and whole each become one piece, in that
          // order in the list. The tolerance is doubled, for example 0.002 for a resolution of
          // 0.001. If the split is refused, the list keeps its single entry.
          if (copy && tools->SplitCurveInTwo(copy, whole, 2.0 * resolution)) {
            list->RemoveAll();
            list->Append(copy);
            list->Append(whole);
            SendKey(_Err, QORPartMessageLevel::kErrors, edgeProperty.Ptr(), kKeyPCurveSplit,
                    QORPartMessageLevel::kErrors);
          } else if (copy) {
            container->Remove(copy);
          }
        }
      }
      SendText(_Err, QORPartMessageLevel::kErrors,
               "[7931] Number of ouptut PCurve(s) in the list Nb. " + std::to_string(i) + " --> " +
                   std::to_string(list->Size()));
      // The size is read again after the possible split, so both pieces are visited. Pieces are
      // appended curve by curve, which keeps the order of the input curves.
      for (int j = 1; j <= list->Size(); ++j) {
        QORPCurve* pcurve = (*list)[j];
        SendText(_Err, QORPartMessageLevel::kErrors,
                 "[7933] ouptut PCurve(s) of the list Nb. " + std::to_string(i));
        if (!pcurve)
          continue;
        pcurves.Append(pcurve);
        tools->CheckPCurveLimits(pcurve, container.Ptr(), j);
        KeepCurve(pcurve, kKeptPCurve);
      }
      QORSurLimits box;
      if (tools->GetPCurvesUVBox(list, box) == S_OK)
        _EdgeBox.AddInside(box);
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendKey(_Err, QORPartMessageLevel::kErrors, edgeProperty.Ptr(), kKeyExcProjection,
            QORPartMessageLevel::kErrors);
    SendKey(_Err, QORPartMessageLevel::kErrors, edgeProperty.Ptr(), kKeyProjectionKO,
            QORPartMessageLevel::kErrors);
    // Pieces gathered before the exception may cover just part of the edge, so none are handed
    // back.
    pcurves.RemoveAll();
    return E_FAIL;
  }
  return pcurves.Size() > 0 ? S_OK : E_FAIL;
}

// Makes one M2 p-curve from the whole list and adds it to m2Edge, which must not be null. Its ID
// comes from curveProperty or, failing that, from the edge's own curve; with neither,
// ChoosePCurveId is given 0.
void QORPartImportedEdgeUse::AddM2PCurve(QORListPtrQORPCurve& pcurves, bool reversed,
                                         QORIExchangeEdge_var& edge,
                                         QORIExchangeProperty_var& curveProperty,
                                         QORDXM2Edge* m2Edge, QORMMMEngine* engine) {
  QORIExchangeProperty_var property = curveProperty;
  if (!property && edge)
    property = QORIExchangeProperty_var(edge->GetCurve());
  int id = 0;
  if (property)
    id = IdOf(property);
  else
    SendText(_Err, QORPartMessageLevel::kErrors, "[7932] !! no Property on this curve");
  id = ChoosePCurveId(engine, id, _Err, "[7935] !!! PCurve M2Y7 is already existing - ID : ",
                      "[7934] PCurve ID for M2Y7 : ");
  auto* m2PCurve = new QORDXM2PCurve(&pcurves, engine, static_cast<unsigned int>(id), 0);
  // The sense is 1 or -1 on this road, since LayDownCurves has settled the direction.
  int sense = 1;
  if (reversed) {
    sense = -1;
    SendText(_Err, QORPartMessageLevel::kErrors,
             "[7925]  -- The Curve parameters are reversed for this Edge -- ");
  }
  m2Edge->AddPCurve(m2PCurve, sense);
}
