// Importer of an exchange offset surface: the basis's C2 grid, each patch offset on its limits.
#include "QORPartImportedOffsetSurface.h"

#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeBSplineSurface.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeOffsetSurface.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORILinkToImportedXGMElement.h"
#include "QOROffsetOperator.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"
#include "QORSurface.h"
#include "QORXGMElementsManager.h"
#include "QORXGMOffsetSurface.h"

#include <cmath>

// Builds the modeler surfaces of an exchange offset surface by having an importer of the basis
// make its grid of patches, then offsetting the patches one by one within their limits. CreateC2
// takes this direct road, while GetResultingSurfaceFromXGM first looks for a grid stored on an XGM
// element and otherwise runs the same build and tries to store the outcome. The build keeps the
// basis importer, to which knot queries and, on the direct road, parameter queries are later
// forwarded, so those answers depend on a build having run. It also records the basis patches,
// which RetrieveGeometry hands on.
QOR_IMPLEMENT_CLASS(QORPartImportedOffsetSurface, QORClassPlain, QORPartImportedSurface,
                    QORNullLateType, "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedOffsetSurface";
constexpr const char* kSourceFile = "QORPartImportedOffsetSurface";
constexpr int kLineCreateC2 = 606;
constexpr const char* kKeyProcess = "QORPartImportedOffsetSurface.Info.ProcessSurfOffset";
constexpr const char* kKeyNoBasis = "QORPartImportedOffsetSurface.Error.OffsetSur";
constexpr const char* kKeyNoImporter = "QORPartImportedOffSur.Error.ObjectOffSur";
constexpr const char* kKeyNoOffset = "QORPartImportedOffsetSurface.Error.SurRev";
constexpr const char* kKeyBaseBSpline = "QORPartImportedOffsetSurface.Info.BaseBSpline";
constexpr const char* kKeyForXGM = "QORPartImportedOffsetSurface.Info.CreateSurfForXGM";
constexpr const char* kKeyFromXGM = "QORPartImportedOffsetSurface.Info.GetSurfFromXGM";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// Statistics timers of the XGM element's creation and filling.
constexpr int kTimerCreate = 30;
constexpr int kTimerFill = 31;

// An importer for surface (an exchange surface) by its own type: the document engine's
// dispatcher first, then the exchange mapping.
QORBaseUnknown_var ImporterFor(QORIExchangeSurface* surface, QORPartInterface* documentEngine) {
  QORIExchangeElement_var importer;
  IID type{};
  if (documentEngine && SUCCEEDED(surface->GetSurfaceType(&type)))
    importer = documentEngine->CreateOutputElement(type);
  // Reached with a null importer when there is no engine, when the surface gives no type, or when
  // the dispatcher knows nothing for that type.
  if (!importer)
    if (const QORExchangeMapping* mapping = StaticMapping())
      importer = QORIExchangeElement_var(mapping->Construct(surface).Ptr());
  if (!importer)
    return QORBaseUnknown_var();
  return QORBaseUnknown_var(importer.GetImpl());
}

void StartTimer(int timer) {
  // Timing is optional: without a current statistics object the call does nothing, so callers need
  // no test of their own.
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->StartTimer(timer);
}

void EndTimer(int timer) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->EndTimer(timer);
}

/// +1 when the grid's patches face the way the exchange basis does, -1 when their normal runs
/// against it (a basis whose modeler parameters run the other way round than the exchange ones,
/// as a surface of revolution's). The exchange offset runs along the exchange basis's own normal,
/// so the distance handed to the patches takes this sign. Sampled at the middle of the basis's
/// range, then at the other points of a 3 x 3 grid of it, until one maps onto a patch at the same
/// point; 1 when none does (the side cannot be told, the patches' own normal is used).
double GridOrientation(QORIExchangeSurface* basis, QORPartImportedSurface* importer,
                       QORListPtrQORSurface& grid, double resolution) {
  double low[2] = {0.0, 0.0}, high[2] = {0.0, 0.0};
  // Without a parameter range there is nothing to sample, so the distance keeps its sign.
  if (!basis || !importer || FAILED(basis->GetParamRangeRect(low, high, QORBaseUnknown_var())))
    return 1.0;
  // The middle comes first because it is the sample farthest from the borders, where normals may
  // degenerate. For a range of 0 to 8 the values tried are 4, 2 and 6.
  const double fractions[3] = {0.5, 0.25, 0.75};
  for (double fu : fractions)
    for (double fv : fractions) {
      double uv[2] = {low[0] + fu * (high[0] - low[0]), low[1] + fv * (high[1] - low[1])};
      double point[3], normal[3];
      // An unbounded range gives infinite or NaN samples here, which are dropped before the basis
      // is evaluated.
      if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]) ||
          FAILED(basis->GetPointAtParam(1, uv, point)) || FAILED(basis->GetNormal(1, uv, normal)))
        continue;
      // The patches live in the modeler's parameters, so the sample is converted by the basis
      // importer, which must have built its grid already. Starting from uv means the exchange
      // values stand if the call writes nothing.
      double mapped[2] = {uv[0], uv[1]};
      importer->GetNewParams(1, mapped, uv);
      const QORMathPoint exchangePoint(point[0], point[1], point[2]);
      const QORMathVector exchangeNormal(normal[0], normal[1], normal[2]);
      for (int k = 1; k <= grid.Size(); ++k) {
        QORSurface* patch = grid[k];
        if (!patch)
          continue;
        const QORSurLimits limits = patch->GetLimits();
        // The slack keeps a sample on a border shared by two patches from being refused by both
        // through rounding. It grows with the patch: a width of 9 gives 1e-8.
        const double slackU = 1e-9 * (1.0 + std::fabs(limits.GetHighU() - limits.GetLowU()));
        const double slackV = 1e-9 * (1.0 + std::fabs(limits.GetHighV() - limits.GetLowV()));
        if (mapped[0] < limits.GetLowU() - slackU || mapped[0] > limits.GetHighU() + slackU ||
            mapped[1] < limits.GetLowV() - slackV || mapped[1] > limits.GetHighV() + slackV)
          continue;
        const QORSurParam at(mapped[0], mapped[1]);
        // Lying inside the limits does not prove that the parameters match. The normals can be
        // compared only where both surfaces give the same point, here within ten resolutions.
        if (patch->EvalPoint(at).DistanceTo(exchangePoint) > 10.0 * resolution)
          continue;
        // The sign of the dot product decides, so the exchange normal need not be a unit vector. A
        // zero or NaN product, as from a null normal, settles nothing and the search goes on.
        const double agreement = patch->EvalNormal(at) * exchangeNormal;
        if (agreement != 0.0 && std::isfinite(agreement))
          return agreement < 0.0 ? -1.0 : 1.0;
      }
    }
  return 1.0;
}

} // namespace

QORPartImportedOffsetSurface::QORPartImportedOffsetSurface() {
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedOffsetSurface");
}

QORPartImportedOffsetSurface::~QORPartImportedOffsetSurface() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedOffsetSurface");
  // The list object belongs to this importer and is freed here. The patches it points to are not
  // removed from the container by this code.
  if (_BasisSurfaces) {
    _BasisSurfaces->RemoveAll();
    delete _BasisSurfaces;
    _BasisSurfaces = nullptr;
  }
  _BasisSurfaceCodes.RemoveAll();
  _BasisImporter = nullptr;
}

// Gives null both before a build has chosen an importer and when the held object is not a surface
// importer. The pointer stays owned by _BasisImporter, so callers must not release it.
QORPartImportedSurface* QORPartImportedOffsetSurface::BasisImporter() const {
  return dynamic_cast<QORPartImportedSurface*>(_BasisImporter.Ptr());
}

// The offset patches follow the parameters of the basis patches, so on the direct road the basis
// importer does the conversion. After a build on the XGM road _DirectRoad is 0 and the base class
// answers.
void QORPartImportedOffsetSurface::GetNewParams(int n, double* newParams, double* oldParams) {
  QORPartImportedSurface* basis = BasisImporter();
  // A reusing importer answers through its first importer (the base does), which is an offset
  // importer with its own basis importer.
  if (!_FirstImporter && _DirectRoad && basis) {
    basis->GetNewParams(n, newParams, oldParams);
    return;
  }
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
}

void QORPartImportedOffsetSurface::GetBreakingKnots(int direction, int& count, double*& knots) {
  // Cleared first so that a caller gets an empty result when neither importer exists. The basis
  // importer takes precedence over _FirstImporter.
  count = 0;
  knots = nullptr;
  if (QORPartImportedSurface* basis = BasisImporter()) {
    basis->GetBreakingKnots(direction, count, knots);
    return;
  }
  if (_FirstImporter)
    _FirstImporter->GetBreakingKnots(direction, count, knots);
}

void QORPartImportedOffsetSurface::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  // The 0 selects the direct road; GetResultingSurfaceFromXGM passes 1.
  CreateC2OffsetSurface(surfaces, nbU, nbV, 0);
}

// Collects the offsets in a local list and fills surfaces only once the whole grid has succeeded.
// Each early return leaves nbU and nbV at 0 and surfaces as it was passed, which is how a caller
// recognises a failure, since nothing is returned. Platform errors outside the offset operator are
// rethrown.
void QORPartImportedOffsetSurface::CreateC2OffsetSurface(QORListPtrQORSurface& surfaces, int& nbU,
                                                         int& nbV, unsigned char fromXGM) {
  try {
    nbU = 0;
    nbV = 0;
    QORIExchangeOffsetSurface_var offset(_InputSurface.Ptr());
    if (!offset)
      return;
    PartTracePut(2, "Create OffsetSurface in Part \n");
    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(),
                                                  "OffsetSurface to create in Part %s \n",
                                                  "OffsetSurface to create in Part : %s \n");
    QORBaseUnknown_var basis = offset->GetBasisSurface(QORBaseUnknown_var());
    QORIExchangeProperty_var basisProperty(basis.Ptr());
    if (LevelReached(QORPartMessageLevel::kErrors) && _ExchangeErr)
      _ExchangeErr->PutMsgPard(basisProperty.Ptr(), kKeyProcess, QORPartCatalog::kImport,
                               kErrorSeverity);
    double direction[3] = {0.0, 0.0, 0.0};
    double distance = 0.0;
    offset->GetOffsetValue(direction, &distance, QORBaseUnknown_var());

    // A missing engine and an engine without a container both end as a null container, so one test
    // below covers the two.
    QORGeoFactory_var container =
        _PartInterface ? _PartInterface->GetGeometricContainer() : QORGeoFactory_var();
    if (!container) {
      SendNoContainer();
      return;
    }
    const double resolution = container->GetResolution();
    // The direction counts as absent when its three components are all below the resolution. With
    // a resolution of 0.001, (0.0005, 0, 0) is no direction, while (0, 0, 0.5) is one.
    const bool hasDirection = !(std::fabs(direction[0]) < resolution &&
                                std::fabs(direction[1]) < resolution &&
                                std::fabs(direction[2]) < resolution);
    const QORMathVector d(direction[0], direction[1], direction[2]);
    PartTracePut(4, "Create of BasicSurface in Part : \n");

    QORIExchangeSurface_var basisSurface(basis.Ptr());
    if (!basisSurface) {
      PartTracePut(4, "Type of basic surface is not known ... \n");
      // The status goes on the offset input: the missing basis has no handle to carry it.
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      SendAboutInput(kKeyNoBasis, kErrorSeverity);
      return;
    }
    // Held in a member because GetNewParams and GetBreakingKnots need it after this method has
    // returned.
    _BasisImporter = ImporterFor(basisSurface.Ptr(), _PartInterface);
    if (!_BasisImporter) {
      PartTracePut(4, "<E> Type of basic surface is unknown ... \n");
      SendAboutInput(kKeyNoImporter, kErrorSeverity);
      return;
    }
    QORPartImportedSurface* basisImporter = BasisImporter();
    if (!basisImporter) {
      PartTracePut(4, "<E> Type of Element basic surface is unknown ...\n");
      // Dropping the handle avoids holding an object that cannot serve as a surface importer.
      _BasisImporter = nullptr;
      SendAboutInput(kKeyNoImporter, kErrorSeverity);
      return;
    }

    // Must precede either road below: the basis importer may itself be of this class, whose
    // CreateC2 reads the held input and engine.
    basisImporter->PutSurfaceAndInterface(basis, _PartInterface);
    QORListPtrQORSurface basisGrid;
    int gridU = 0;
    int gridV = 0;
    // On the direct road the flags are read after CreateC2, because an importer such as this one
    // sets them while building. On the XGM road the basis may come from its own stored grid, and
    // the closure flags arrive as output arguments.
    if (!fromXGM) {
      basisImporter->CreateC2(basisGrid, gridU, gridV);
      _CanUse2D = basisImporter->CanUse2D();
      _IsClosed = basisImporter->IsClosedSurface();
      basisImporter->IsInputClosedSurfaceUV(_IsInputClosedU, _IsInputClosedV);
    } else {
      basisImporter->GetResultingSurfaceFromXGM(basis, _PartInterface, basisGrid, gridU, gridV,
                                                _IsInputClosedU, _IsInputClosedV);
      _CanUse2D = 0;
    }
    // Switches GetNewParams to the basis importer for the direct road only.
    _DirectRoad = fromXGM ? 0 : 1;
    if (LevelReached(QORPartMessageLevel::kTexts)) {
      if (_IsInputClosedU)
        _ExchangeErr->PutUnicodeMessage(
            QORUnicodeString("[7414] - Offset Surface - Is Closed in U"),
            QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
      if (_IsInputClosedV)
        _ExchangeErr->PutUnicodeMessage(
            QORUnicodeString("[7424] - Offset Surface - Is Closed in V"),
            QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
    }
    // An empty basis grid ends the build with both counts still 0.
    if (basisGrid.Size() == 0)
      return;

    // Without a reference direction the offset runs along the exchange basis's normal.
    const double orientation =
        hasDirection ? 1.0
                     : GridOrientation(basisSurface.Ptr(), basisImporter, basisGrid, resolution);
    // Kept apart from surfaces so that a failure on a later patch can undo the earlier ones.
    QORListPtrQORSurface made;
    for (int k = 1; k <= basisGrid.Size(); ++k) {
      QORSurface* patch = basisGrid[k];
      QORMathVector normal(0.0, 0.0, 0.0);
      if (patch) {
        // Created with the first patch, so a null list tells RetrieveGeometry that there is
        // nothing to hand on. The codes are appended in step with the patches and must stay paired
        // with them by index.
        if (!_BasisSurfaces)
          _BasisSurfaces = new QORListPtrQORBaseUnknown;
        _BasisSurfaces->Append(patch);
        _BasisSurfaceCodes.Append(kBasisSurfaceCode);
        normal = patch->EvalNormal(patch->GetLimits().GetMiddle());
      }
      // The side is chosen per patch: a patch whose middle normal points against the
      // reference direction is offset the other way.
      const double sign = hasDirection ? (normal * d < 0.0 ? -1.0 : 1.0) : orientation;
      QORSurface* result = nullptr;
      // A null patch leaves result null, which abandons the whole build below: a hole would break
      // the match between the list and its nbU by nbV layout.
      if (patch) {
        QOROffsetOperator* op = QORCreateOffsetOperator(container.Ptr(), nullptr, patch,
                                                        sign * distance, patch->GetLimits());
        if (op) {
          // Caught here rather than by the outer handler, so that an error on one patch takes the
          // same path as a null result and the offsets already made are removed. The result is
          // read before the operator is removed.
          try {
            op->Run();
            result = op->GetResult();
            op->Remove();
          } catch (...) {
            ThrowSmartPtr<QORError> error = QORCatchPlatformError();
            result = nullptr;
            op->Remove();
          }
        }
      }
      if (!result) {
        // A clean failure: the offset patches made so far go, and no grid is kept.
        for (int i = 1; i <= made.Size(); ++i)
          container->Remove(made[i]);
        // The basis patches are not removed here; they stay recorded in _BasisSurfaces.
        SendAboutInput(kKeyNoOffset, kErrorSeverity);
        return;
      }
      // Copies the basis's reparametrisation to this importer. The coefficients describe the basis
      // as a whole, not patch k.
      if (!fromXGM) {
        double c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
        basisImporter->GetReparamCoeff(c0, c1, c2, c3);
        SetNewParametrisation(c0, c1, c2, c3);
      }
      PartTracePut(4, "Creation of the Unique Offset Surface");
      made.Append(result);
    }

    QORListValQORBaseUnknown_var list;
    // The offsets are in the order of the basis patches, so the basis's gridU by gridV layout
    // holds for them unchanged.
    for (int k = 1; k <= made.Size(); ++k) {
      surfaces.Append(made[k]);
      list.Append(QORBaseUnknown_var(made[k]));
    }
    nbU = gridU;
    nbV = gridV;
    CreateWorkingSurfaces(&list, nbU, nbV);
    list.RemoveAll();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineCreateC2);
  }
}

// Returns S_OK whether or not a surface was obtained, so callers must look at surfaces and the
// counts. The list must come in empty: its size is compared with that of the stored grid, and
// earlier entries would make a good grid look wrong.
HRESULT QORPartImportedOffsetSurface::GetResultingSurfaceFromXGM(
    QORBaseUnknown_var& input, QORPartInterface* documentEngine, QORListPtrQORSurface& surfaces,
    int& nbU, int& nbV, unsigned char& closedU, unsigned char& closedV) {
  // Comes first because the fallback build and the messages work from the held input and engine.
  PutSurfaceAndInterface(input, documentEngine);
  QORIExchangeOffsetSurface_var offset(input.Ptr());
  if (offset && LevelReached(QORPartMessageLevel::kErrors)) {
    QORIExchangeBSplineSurface_var bspline(
        offset->GetBasisSurface(QORBaseUnknown_var()).Ptr());
    if (bspline)
      SendAboutInput(kKeyBaseBSpline, kInfoSeverity);
  }
  QORXGMElement_var element;
  QORPartInterface* engine = documentEngine;
  // The status is not needed: without a usable element the cast below gives null and the surfaces
  // are built instead.
  GetXGMElement(input, engine, element);
  auto* xgm = dynamic_cast<QORXGMSurface*>(element.Ptr());
  if (xgm) {
    QORListPtrQORSurface stored;
    QORBoolean storedU = 0;
    QORBoolean storedV = 0;
    // A stored grid is accepted only if its size equals the product of its counts, so 2 by 3 needs
    // 6 surfaces. The product is taken in 64 bits because two large counts could overflow an int.
    if (SUCCEEDED(xgm->ResultSurfaces(QORXGMReadResults, stored)) && stored.Size() > 0 &&
        SUCCEEDED(xgm->GetResultInfo(nbU, nbV, storedU, storedV)) &&
        static_cast<long long>(nbU) * nbV == stored.Size()) {
      closedU = storedU;
      closedV = storedV;
      for (int i = 1; i <= stored.Size(); ++i)
        if (stored[i])
          surfaces.Append(stored[i]);
      // Null entries were skipped in the copy, so a shorter list reveals them. Six stored surfaces
      // with one null give five, and the list is emptied to force a rebuild.
      if (surfaces.Size() != stored.Size())
        surfaces.RemoveAll();
    }
  }
  if (surfaces.Size() == 0 || nbU == 0) {
    if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyForXGM, kInfoSeverity);
    surfaces.RemoveAll();
    CreateC2OffsetSurface(surfaces, nbU, nbV, 1);
    // Must follow the build, which sets these flags from the basis.
    IsInputClosedSurfaceUV(closedU, closedV);
    // A partial grid is not stored, since a later read would find its counts wrong or a hole in
    // it. The counts are written after the surfaces have been stored successfully, so they do not
    // describe a grid that was refused.
    bool complete = xgm && nbU > 0 && nbV > 0 &&
                    static_cast<long long>(surfaces.Size()) == static_cast<long long>(nbU) * nbV;
    for (int i = 1; complete && i <= surfaces.Size(); ++i)
      complete = surfaces[i] != nullptr;
    if (complete && SUCCEEDED(xgm->ResultSurfaces(QORXGMStoreResults, surfaces)))
      xgm->SetResultInfo(nbU, nbV, closedU, closedV);
  } else if (LevelReached(QORPartMessageLevel::kErrors)) {
    SendAboutInput(kKeyFromXGM, kInfoSeverity);
  }
  return S_OK;
}

// Obtains the XGM element for the input's exchange id and, if it is not yet linked to an exchange
// element, fills it from the basis's own XGM element and the distance. Success does not guarantee
// an element, so callers must test both.
HRESULT QORPartImportedOffsetSurface::GetXGMElement(const QORBaseUnknown_var& input,
                                                    QORPartInterface*& documentEngine,
                                                    QORXGMElement_var& element) {
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  if (!documentEngine)
    return result;
  QORIExchangeOffsetSurface_var offset(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!offset || !property)
    return result;
  int id = 0;
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  // Without a manager the call succeeds and leaves element untouched.
  if (!manager)
    return S_OK;
  QORXGMElement_var made;
  StartTimer(kTimerCreate);
  result = manager->CreateOneXGMOffsetSurface(static_cast<QORULONG32>(id), made);
  EndTimer(kTimerCreate);
  if (FAILED(result))
    return result;
  // Handed out before the filling, so the caller holds the element even when a later step fails.
  element = made;

  QORBaseUnknown_var linked;
  auto* xgmOffset = dynamic_cast<QORXGMOffsetSurface*>(made.Ptr());
  // The link to an exchange element serves as the mark of a filled element; one that has it is
  // returned as it is.
  if ((FAILED(made->GetExchangeElement(linked)) || !linked) && xgmOffset) {
    QORBaseUnknown_var basis = offset->GetBasisSurface(QORBaseUnknown_var());
    QORIExchangeSurface_var basisSurface(basis.Ptr());
    QORXGMElement_var basisElement;
    // Preset so that a basis which is not an exchange surface counts as a failure.
    result = E_FAIL;
    if (basisSurface) {
      IID type{};
      result = basisSurface->GetSurfaceType(&type);
      QORIExchangeElement_var importer;
      if (SUCCEEDED(result))
        importer = documentEngine->CreateOutputElement(type);
      QORILinkToImportedXGMElement_var link(importer);
      // Asks the basis's importer in the same way, so an offset of an offset works its way down to
      // the innermost basis.
      if (link)
        result = link->GetXGMElement(basis, documentEngine, basisElement);
      else if (SUCCEEDED(result))
        result = E_FAIL;
    }
    auto* basisXGM = dynamic_cast<QORXGMSurface*>(basisElement.Ptr());
    double direction[3] = {0.0, 0.0, 0.0};
    double distance = 0.0;
    if (basisXGM) {
      result = offset->GetOffsetValue(direction, &distance, QORBaseUnknown_var());
      if (SUCCEEDED(result)) {
        StartTimer(kTimerFill);
        result = xgmOffset->SetOffsetData(basisXGM, distance);
        EndTimer(kTimerFill);
      }
    } else if (SUCCEEDED(result)) {
      result = E_FAIL;
    }
    // The link is set last, after the data, so an element whose filling failed stays unmarked and
    // can be filled by a later call.
    if (SUCCEEDED(result))
      made->SetExchangeElement(input);
    else if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyXGMInit, kInfoSeverity);
  }
  return result;
}

void QORPartImportedOffsetSurface::RetrieveGeometry(QORPartInterface* documentEngine,
                                                    QORBaseUnknown_var& input) {
  // No basis patch has been recorded, so there is nothing to retrieve.
  if (!_BasisSurfaces)
    return;
  QORPartImportedRetrieveKOBodies retrieve(documentEngine, input, _ExchangeErr);
  retrieve.Run(*_BasisSurfaces, &_BasisSurfaceCodes);
}

// Reads the type from the exchange input, so no build is needed. An empty string stands for an
// input that is not an offset surface, a basis without properties, or a type that cannot be read.
QORUnicodeString QORPartImportedOffsetSurface::GetBasisSurfaceType() {
  QORIExchangeOffsetSurface_var offset(_InputSurface.Ptr());
  if (!offset)
    return QORUnicodeString();
  QORIExchangeProperty_var property(offset->GetBasisSurface(QORBaseUnknown_var()).Ptr());
  QORUnicodeString type;
  if (!property || FAILED(property->GetType(&type)))
    return QORUnicodeString();
  return type;
}
