// Importer of an exchange intersection curve: the modeler road, the XGM road and its rescue.
#include "QORPartImportedIntersectionCurve.h"

#include "QORCartesianPoint.h"
#include "QORDXStats.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdgeLimitsTolerance.h"
#include "QORIExchangeIntersectionCurve.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORILinkToImportedXGMElement.h"
#include "QORIntersectionMultiSurface.h"
#include "QORMultiSurface.h"
#include "QORPartCurveTools.h"
#include "QORPartError.h"
#include "QORPartImportedIntersectionCurveSupport.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORRawColldouble.h"
#include "QORSoftwareConfiguration.h"
#include "QORXGMIntersectionCurve.h"

#include <memory>
#include <new>
#include <string>

// Turns an exchange intersection curve into modeler curves by one of two roads. CreateInBrastin
// asks GetXGMElement for the input's XGM element, then either takes that element's own curves or
// has the modeler intersect the two support surfaces, steered by the guiding points. When the
// chosen road fails, a setting allows one more try with the XGM element. The roads append to the
// same result list through a state object built once per call. Support patches and end points can
// be recorded on the way, and RetrieveGeometry hands them on afterwards.
QOR_IMPLEMENT_CLASS(QORPartImportedIntersectionCurve, QORClassPlain, QORPartImportedCurve,
                    QORNullLateType, "Dravonel")

using namespace QORPartIntersectionCurveSupport;

namespace {

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeySupport1 = "QORPartImportedIntersectionCurve.Info.SupportSurf1Process";
constexpr const char* kKeySupport2 = "QORPartImportedIntersectionCurve.Info.SupportSurf2Process";
constexpr const char* kKeyIntersection =
    "QORPartImportedIntersectionCurve.Info.IntersectionProcess";
constexpr const char* kKeySplit = "QORPartImportedEdgeUse.Info.PCurveSplit";

/// Statistics timer of the modeler's intersection.
constexpr int kTimerIntersection = 32;

/// Step 10 of the modeler road: the guiding points could not guide anything.
constexpr HRESULT kNoGuides = S_OK;

} // namespace

/// The two roads of CreateInBrastin, with the state they share.
struct QORPartImportedIntersectionCurveRoads {
  // The reference members are bound to parameters and locals of CreateInBrastin. intersection
  // lives in its try block, so no road can be run from the catch.
  QORPartImportedIntersectionCurve& importer;
  QORBaseUnknown_var& input;
  QORPartInterface* engine;
  // Borrowed: the handle in CreateInBrastin holds the container while a road runs.
  QORGeoFactory* container;
  QORIExchangeIntersectionCurve_var& intersection;
  QORXGMElement_var& xgm;
  // A reference to the caller's pointer: whichever road first has something to deliver creates the
  // list, and a rescue after a failed road appends to that same list.
  QORListValQORBaseUnknown_var*& result;
  // Filled by MakeGrid, first support at 0 and second at 1. The order matters, since the
  // blend-bound index given to the operator counts the surfaces the same way.
  QORMultiSurface_var grids[2];
  // Set by RunModeler when the guiding points are unusable. Its return code is then S_OK, so this
  // flag is what tells that case from a created curve.
  bool noGuides = false;

  Messages messages;

  /// The XGM road: the XGM element's curves into the result list. label names the road in the
  /// numbered texts ("XGM IntCurve" or "XGM IntCurve Rattrap").
  HRESULT RunXGM(const char* label) {
    QORListPtrQORCurve curves;
    const HRESULT code = xgm->CreateCurves(curves, 0, 0);
    if (FAILED(code))
      return code;
    // A successful call without curves counts as a failure, so that the caller reports it and can
    // try the rescue.
    if (curves.Size() == 0)
      return E_FAIL;
    messages.Text(std::string("[7956] - ") + label +
                  " - Nb of resulting edge curves = " + std::to_string(curves.Size()));
    if (!result)
      result = new QORListValQORBaseUnknown_var;
    QORCurve* last = nullptr;
    // The lists count from 1 and null entries are skipped. With three curves of which one is null,
    // text 7956 says 3 and, for a list that started empty, text 7957 says 2.
    for (int i = 1; i <= curves.Size(); ++i)
      if (curves[i]) {
        result->Append(QORBaseUnknown_var(curves[i]));
        last = curves[i];
      }
    messages.Text(std::string("[7957] - ") + label +
                  " - Nb of created curves = " + std::to_string(result->Size()));
    if (result->Size() == 0)
      return E_FAIL;
    // PutResult gets the last non-null curve alone; the others are reached through the result
    // list.
    PutResult(input.Ptr(), last, QORPartStatus::kCreated);
    return S_OK;
  }

  /// One support's C2 patches as a grid (which: 0 or 1).
  HRESULT MakeGrid(int which, QORIExchangeSurface_var& surface) {
    // The surface type selects the importer to create. It must be a QORPartImportedSurface,
    // because the patches come from that class's GetResultingSurfaceFromXGM.
    IID type{};
    HRESULT code = surface->GetSurfaceType(&type);
    if (FAILED(code))
      return code;
    messages.AboutProperty(which == 0 ? kKeySupport1 : kKeySupport2, surface.Ptr());
    QORIExchangeElement_var handle = engine->CreateOutputElement(type);
    auto* support = dynamic_cast<QORPartImportedSurface*>(handle.GetImpl());
    if (!support)
      return E_FAIL;
    // The setting is read here, and from then on the existence of the list is the switch for
    // recording. The second support finds the list of the first and adds to it.
    if (RetrieveGeomKOSet() && !importer._GeometryKO)
      importer._GeometryKO = new QORListPtrQORBaseUnknown;
    QORListPtrQORSurface patches;
    int nbU = 0, nbV = 0;
    unsigned char closedU = 0, closedV = 0;
    QORBaseUnknown_var surfaceInput(surface.Ptr());
    // Fills the patches, their numbers in U and V and the closure marks. Success is judged by
    // whether any patch came back.
    support->GetResultingSurfaceFromXGM(surfaceInput, engine, patches, nbU, nbV, closedU, closedV);
    if (patches.Size() == 0)
      return E_FAIL;
    // _GeometryKO and _GeometryKOTypes run in parallel: entry i of one describes entry i of the
    // other, so both must be appended together. Recording comes before the validity test below, so
    // the patches are kept even when they form no valid grid.
    if (importer._GeometryKO)
      for (int i = 1; i <= patches.Size(); ++i) {
        importer._GeometryKO->Append(patches[i]);
        importer._GeometryKOTypes.Append(which == 0
                                             ? QORPartImportedIntersectionCurve::kKOSupport1
                                             : QORPartImportedIntersectionCurve::kKOSupport2);
        if (which == 0)
          messages.Text("   <D> [7205] - IntCurve - Intersection Curve Support Surface for "
                        "RetrieveGeometry     ",
                        QORPartMessageLevel::kErrors);
      }
    grids[which] = QORMultiSurface_var::Adopt(new QORMultiSurface(nbU, nbV, patches));
    if (!grids[which]->IsValid())
      return E_FAIL;
    // The closure marks arrive as unsigned char, where any value but 0 means closed. They are set
    // once the grid is known to be valid.
    grids[which]->SetClosedU(closedU != 0);
    grids[which]->SetClosedV(closedV != 0);
    return S_OK;
  }

  /// The modeler road: the supports' grids intersected by the modeler's operator.
  HRESULT RunModeler() {
    // Order of work: both grids, the operator, the guiding points with their tolerances, the blend
    // and end flags, then the run. Everything the operator is told must be set before Run.
    QORIExchangeSurface_var surfaces[2];
    HRESULT code = intersection->GetSurfaces(surfaces[0], surfaces[1]);
    if (FAILED(code))
      return code;
    // GetSurfaces can succeed and still leave a handle null, and MakeGrid calls through the handle
    // without a test of its own.
    if (!surfaces[0] || !surfaces[1])
      return E_FAIL;
    for (int which = 0; which < 2; ++which) {
      code = MakeGrid(which, surfaces[which]);
      if (code != S_OK)
        return code;
    }
    messages.AboutInput(kKeyIntersection);

    QORSoftwareConfiguration* configuration = new QORSoftwareConfiguration;
    QORIntersectionMultiSurface* made = nullptr;
    {
      const ScopedTimer timer(kTimerIntersection);
      made = QORCreateIntersectionMultiSurface(container, configuration, grids[0].Ptr(),
                                               grids[1].Ptr(), 0, 0);
    }
    // Released before the null test, so that the failure path gives the configuration back as
    // well.
    configuration->Release();
    if (!made)
      return E_FAIL;
    // The operator is disposed of with Remove, not delete. The holder does so on each exit below,
    // early returns and exceptions included.
    const std::unique_ptr<QORIntersectionMultiSurface, void (*)(QORIntersectionMultiSurface*)> op(
        made, [](QORIntersectionMultiSurface* o) { o->Remove(); });

    GuidePoints guides;
    code = ReadGuidePoints(input, intersection, messages, guides);
    if (FAILED(code))
      return code;
    // No failure code is returned here: the flag makes CreateInBrastin mark the input invalid and
    // skip the rescue, which a failure code would allow.
    if (!guides.usable) {
      noGuides = true;
      return kNoGuides;
    }
    // Without a tolerance from the input the setter is not called, which leaves the operator's own
    // value in place. The default of -1 in GuidePoints is not passed on.
    if (guides.hasStartTolerance) {
      messages.Text("   <D> [7211] - IntCurve - Tolerance on Init = " +
                        Number(guides.startTolerance),
                    QORPartMessageLevel::kErrors);
      op->SetInitTolerance(guides.startTolerance);
    }
    if (guides.hasEndTolerance) {
      messages.Text("   <D> [7212] - IntCurve - Tolerance on Exit = " + Number(guides.endTolerance),
                    QORPartMessageLevel::kErrors);
      op->SetExitTolerance(guides.endTolerance);
    }
    // The end points are recorded before the intersection runs, so they are at hand if it fails. A
    // point that could not be created is skipped in both lists, which keeps them aligned.
    if (importer._GeometryKO) {
      for (const QORMathPoint* point : {&guides.Start(), &guides.End()}) {
        QORCartesianPoint* made =
            container->CreateCartesianPoint(point->GetX(), point->GetY(), point->GetZ());
        if (!made)
          continue;
        importer._GeometryKO->Append(made);
        importer._GeometryKOTypes.Append(QORPartImportedIntersectionCurve::kKOEndPoint);
      }
    }
    // These are addresses into guides.points, so that vector must not grow or be changed until the
    // operator has run. For 4 guiding points the list has 6 entries, the last two being the start
    // and the end.
    QORListPtrQORMathPoint pointers;
    for (QORMathPoint& point : guides.points)
      pointers.Append(&point);
    op->SetPoints(pointers);

    {
      const ScopedTimer timer(kTimerIntersection);
      // xgm may be null or another kind of element; the cast then gives null and no blend bound is
      // set.
      auto* xgmCurve = dynamic_cast<QORXGMIntersectionCurve*>(xgm.Ptr());
      int index = -1;
      // The XGM element counts its surfaces from 1 and the operator from 0: index 2, a blend as
      // second surface, becomes 1. An index of 0 or below means no blend bound.
      if (xgmCurve && xgmCurve->GetBlendBoundIndex(index) == S_OK && index > 0)
        op->SetBlendBoundSurface(true, index - 1);
    }
    short flag = -1;
    if (intersection->GetFlagCode(flag) == S_OK) {
      const ScopedTimer timer(kTimerIntersection);
      // Flag 1 sets the first argument, 2 the second and 3 both; other values clear both. When the
      // input gives no flag the call is left out.
      op->SetEndFlags(flag == 1 || flag == 3, flag == 2 || flag == 3);
    }
    QORListPtrQOREdgeCurve edges;
    {
      const ScopedTimer timer(kTimerIntersection);
      op->Run();
      op->GetEdgeCurves(edges);
    }
    messages.Text("[7956] - IntCurve - Nb of resulting edge curves = " +
                  std::to_string(edges.Size()));
    // Created before the test for an empty answer, so a run without edge curves leaves an empty
    // list, not a null one, for CreateInBrastin to return. Failures further up leave it null.
    if (!result)
      result = new QORListValQORBaseUnknown_var;
    if (edges.Size() < 1)
      return E_FAIL;
    QORCurve* last = nullptr;
    // Splitting is tried for a lone edge curve when the importer asks for it. If SplitClosed
    // answers false it has appended nothing, and the curve goes into the list whole.
    if (edges.Size() == 1 && importer._SplitIfClosed == 1 && SplitClosed(edges[1], last)) {
      code = S_OK;
    } else {
      for (int i = 1; i <= edges.Size(); ++i)
        if (edges[i]) {
          result->Append(QORBaseUnknown_var(edges[i]));
          last = edges[i];
          code = S_OK;
        }
    }
    messages.Text("[7957] - IntCurve - Nb of created curves = " + std::to_string(result->Size()));
    PutResult(input.Ptr(), last, QORPartStatus::kCreated);
    return code == S_OK ? S_OK : E_FAIL;
  }

  /// A closed single result as two copies, limited to its halves; false (nothing changed) when
  /// it is open or cannot be halved.
  bool SplitClosed(QOREdgeCurve* edge, QORCurve*& last) {
    // Needs the curve tools and an answer of exactly 1 from the closure test; otherwise the curve
    // is treated as open.
    QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
    if (!tools || tools->IsClosedCurve(container, edge, 0, -1.0) != 1)
      return false;
    // Two clones are needed because SplitCurveInTwo limits both of its arguments, one to each
    // half. The original edge curve is then left out of the list.
    QORCurve* first = tools->CloneCurve(edge, container);
    QORCurve* second = tools->CloneCurve(edge, container);
    if (first && second && tools->SplitCurveInTwo(first, second, container->GetResolution()) != 0) {
      result->Append(QORBaseUnknown_var(first));
      result->Append(QORBaseUnknown_var(second));
      last = second;
      messages.AboutInput(kKeySplit);
      return true;
    }
    // The edge curve stays whole: the copies are not used.
    if (first)
      container->Remove(first);
    if (second)
      container->Remove(second);
    return false;
  }
};

QORPartImportedIntersectionCurve::QORPartImportedIntersectionCurve() {
  PartTracePut(1, "default CONSTRUCTOR QORPartImportedIntersectionCurve");
}

QORPartImportedIntersectionCurve::~QORPartImportedIntersectionCurve() {
  // MakeGrid allocates the list and the importer owns it. The type list is a plain member, so
  // emptying it is enough.
  if (_GeometryKO) {
    _GeometryKO->RemoveAll();
    delete _GeometryKO;
    _GeometryKO = nullptr;
  }
  _GeometryKOTypes.RemoveAll();
  PartTracePut(1, "DESTRUCTOR QORPartImportedIntersectionCurve");
}

// Runs the roads and returns the list of created curves by raw pointer; the importer keeps no
// pointer to it. Null comes back without an engine or container, for an input that is not both an
// intersection curve and a curve, or without usable guiding points. A road that fails may give
// null or an empty list. Exceptions outside the rescue are raised again after the partial list is
// removed.
QORListValQORBaseUnknown_var*
QORPartImportedIntersectionCurve::CreateInBrastin(QORBaseUnknown_var& input,
                                                  QORPartInterface* documentEngine) {
  Messages messages(_ExchangeErr, input);
  messages.Entry("CreateInBrastin");
  // The first engine stays: a later call with another one does not replace it, and GetXGMElement
  // prefers the stored engine to its argument.
  if (!_PartInterface)
    _PartInterface = documentEngine;
  if (!documentEngine)
    return nullptr;
  // Declared outside the try block, as are xgm and roads, so that the catch can release them.
  QORListValQORBaseUnknown_var* result = nullptr;
  QORXGMElement_var xgm;
  std::unique_ptr<QORPartImportedIntersectionCurveRoads> roads;
  try {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      return nullptr;
    }
    QORIExchangeIntersectionCurve_var intersection(input);
    QORIExchangeCurve_var curve(input);
    if (!intersection || !curve)
      return nullptr;
    // GetXGMElement takes the pointer by reference, so it gets a copy and documentEngine stays as
    // passed.
    QORPartInterface* engine = documentEngine;
    // Asked for even when the modeler road will run: that road reads the blend-bound index from
    // the element, and the rescue needs the element itself. A failing code does not stop the
    // import, it just closes the direct XGM road.
    const HRESULT found = GetXGMElement(input, engine, xgm);

    // Aggregate initialisation: the values must follow the order in which the members are
    // declared. The empty braces are the two grids and false is noGuides.
    roads.reset(new QORPartImportedIntersectionCurveRoads{*this,
                                                          input,
                                                          documentEngine,
                                                          container.Ptr(),
                                                          intersection,
                                                          xgm,
                                                          result,
                                                          {},
                                                          false,
                                                          messages});
    HRESULT code = E_FAIL;
    // An answer without element (no XGM store) leaves the XGM road closed.
    if (ManagementForNewSet() && found == S_OK && xgm)
      code = roads->RunXGM("XGM IntCurve");
    else
      code = roads->RunModeler();
    // Must be tested before code, which is S_OK in this case and would let the call end as a
    // success.
    if (roads->noGuides) {
      // Nothing guides the intersection: no road, the rescue included, can find the curve.
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      messages.IntersectionKO();
      roads.reset();
      RemoveList(result);
      return nullptr;
    }
    if (code != S_OK) {
      messages.IntersectionKO();
      // The rescue needs an element but not a good code from GetXGMElement, which hands out the
      // element even when its fill failed. It also follows a failed direct XGM road, which is then
      // run a second time.
      if (ManagementForRattrapSet() && xgm) {
        messages.Text("[7907] - XGM IntCurve Rattrap - Trying XGM method to create the Int "
                      "Curve ");
        try {
          // The return code is dropped: what the rescue achieved is seen from the list.
          roads->RunXGM("XGM IntCurve Rattrap");
        } catch (...) {
          // The error ends here. A throwing rescue leaves the import where the first road left it,
          // and the list is returned as it stands.
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
          messages.Text("[7908] - XGM IntCurve Rattrap - Problem... ");
        }
      }
    }
    roads.reset();
    xgm = QORXGMElement_var();
    return result;
  } catch (...) {
    // The error is taken first, then roads, list and element are released, because Throw leaves
    // the function and nothing after it runs.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(6,
                 "<E> Exception capturee dans QORPartImportedIntersectionCurve::CreateInBrastin\n");
    roads.reset();
    RemoveList(result);
    xgm = QORXGMElement_var();
    error->Throw(kSourceFile, kLineRethrow);
  }
}

// Does nothing unless MakeGrid has created the list, which takes the setting read by
// RetrieveGeomKOSet. Call it after CreateInBrastin, when the geometry and its parallel types have
// been recorded.
void QORPartImportedIntersectionCurve::RetrieveGeometry(QORPartInterface* documentEngine,
                                                        QORBaseUnknown_var& input) {
  if (!_GeometryKO)
    return;
  QORPartImportedRetrieveKOBodies retrieve(documentEngine, input, _ExchangeErr);
  retrieve.Run(*_GeometryKO, &_GeometryKOTypes);
}

// Ignores its argument and answers an empty handle, so no surface is reported as existing.
QORIExchangeElement_var
QORPartImportedIntersectionCurve::GetExistingSurface(QORIExchangeSurface_var&) {
  return QORIExchangeElement_var();
}

// Traces through a temporary Messages about the importer's own _InputElement, so the sink's level
// decides whether anything is written.
void QORPartImportedIntersectionCurve::AffichTraces(const double& x, const double& y,
                                                    const double& z) {
  Messages(_ExchangeErr, _InputElement).PointTrace(x, y, z);
}

QORIExchangeElement_var CreateImportedIntersectionCurveInstance() {
  auto* importer = new (std::nothrow) QORPartImportedIntersectionCurve;
  if (!importer)
    return QORIExchangeElement_var();
  // The handle takes its own reference, and Release gives up the one from new. The returned handle
  // is then the sole owner; releasing before the handle exists would destroy the importer.
  QORIExchangeElement_var handle(importer);
  importer->Release();
  return handle;
}
