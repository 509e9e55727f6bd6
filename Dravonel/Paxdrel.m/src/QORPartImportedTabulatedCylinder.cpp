// Importer of an exchange tabulated cylinder: one extrusion per directrix piece, bounded by the
// model size and limited to the exchange box.
#include "QORPartImportedTabulatedCylinder.h"

#include "QORCurve.h"
#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeTabulatedCylinder.h"
#include "QORPartError.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurfaceOfRevolutionSupport.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"
#include "QORTabulatedCylinder.h"
#include "QORXGMCurve.h"
#include "QORXGMElementsManager.h"
#include "QORXGMTabulatedCylinder.h"

#include <algorithm>
#include <cmath>

// Converts an exchange tabulated cylinder into extruded surfaces, one for each directrix piece
// that meets the exchange box, and separately into an XGM element. CreateC2 bounds the extrusion
// range, has the directrix's importer make the pieces, extrudes and trims them, then sets the
// parameter map and passes the patches to CreateWorkingSurfaces. It also keeps the pieces in
// _GeometryKO, which RetrieveGeometry reads later, and the knots between patches, which
// GetBreakingKnots reports. The knots are recorded only while _CanUse2D holds, a flag the
// constructor sets and CreateC2 may change.
QOR_IMPLEMENT_CLASS(QORPartImportedTabulatedCylinder, QORClassPlain, QORPartImportedSurface,
                    QORNullLateType, "Dravonel")

using QORPartRevolutionSupport::Detail;

namespace {

constexpr const char* kClassName = "QORPartImportedTabulatedCylinder";
constexpr const char* kSourceFile = "QORPartImportedTabulatedCylinder";
/// Lines the conversion's errors are raised from.
constexpr int kLineNoContainer = 120;
constexpr int kLineStartEnd = 174;
constexpr int kLineNoDirectrix = 181;
constexpr int kLineNoImporter = 199;
constexpr int kLineNoPieces = 222;
constexpr int kLineNoPatch = 290;
constexpr int kLineRethrow = 360;

constexpr const char* kKeyTabCyl = "QORPartImportedTabCyl.Error.ObjectTabCyl";
constexpr const char* kKeyStartEnd = "QORPartImportedCylinder.Error.StartEndPoint";
constexpr const char* kKeyNoDirectrix = "QORPartImportedCylinder.Error.NoDirectrix";
constexpr const char* kKeyProfile = "QORPartImportedTabCyl.Info.ProfileProcess";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kKeySeverity = 0;
constexpr int kInfoSeverity = 2;
/// Model sizes an extrusion may run to on either side, and beyond which it is unbounded.
constexpr double kUnboundedFactor = 10.0;
constexpr double kBoundedLength = 2.0;

// Does not return, so the checks in CreateC2 need no return after it. The throw lands in
// CreateC2's own catch block, which sends the exception message and throws the error on.
[[noreturn]] void RaisePartError(int line) { (new QORPartError)->Throw(kSourceFile, line); }

// Hands the directrix pieces to RemoveList however CreateC2 is left, by return or by exception.
// CreateC2 declares it before its try block, so the list outlives the catch handler as well.
struct PieceList {
  QORListValQORBaseUnknown_var* list = nullptr;
  ~PieceList() { QORPartImportedElement::RemoveList(list); }
};

} // namespace

QORPartImportedTabulatedCylinder::QORPartImportedTabulatedCylinder() {
  // Only the value 1 turns the use of 2D curves on; CreateC2 may still override this.
  _CanUse2D = QORPartSettings::Loaded()._ImportedTabulatedCylinder.QORDXUse2DOnSurf122 == 1 ? 1 : 0;
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedTabulatedCylinder");
}

QORPartImportedTabulatedCylinder::~QORPartImportedTabulatedCylinder() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedTabulatedCylinder");
  delete[] _UBreakingKnots;
  _UBreakingKnots = nullptr;
  delete _GeometryKO;
  _GeometryKO = nullptr;
}

// Until CreateC2 has started on this object, the question goes to _FirstImporter when there is
// one. Afterwards knots exist only in direction 1 and only between several patches: 3 patches give
// 2 knots. With a count of 0 from this object, knots is left as the caller passed it. The array
// stays owned by the importer, whose destructor deletes it, so the caller must not.
void QORPartImportedTabulatedCylinder::GetBreakingKnots(int direction, int& count, double*& knots) {
  count = 0;
  if (!_Converted && _FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  if (direction == 1 && _NbDirectrixPieces > 1 && _UBreakingKnots) {
    count = _NbDirectrixPieces - 1;
    knots = _UBreakingKnots;
  }
}

void QORPartImportedTabulatedCylinder::RetrieveGeometry(QORPartInterface* documentEngine,
                                                        QORBaseUnknown_var& input) {
  // _GeometryKO is created with the first directrix piece, so there is nothing to retrieve when
  // the conversion stopped before that.
  if (!_GeometryKO || !documentEngine)
    return;
  QORPartImportedRetrieveKOBodies retrieve(documentEngine, input, _ExchangeErr);
  retrieve.Run(*_GeometryKO, &_GeometryKOTypes);
}

void QORPartImportedTabulatedCylinder::CreateC2(QORListPtrQORSurface& surfaces, int& nbU,
                                                int& nbV) {
  PieceList pieces;
  try {
    SendEntry("CreateC2", kClassName);
    QORGeoFactory_var container;
    if (_PartInterface)
      container = _PartInterface->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      RaisePartError(kLineNoContainer);
    }
    const double resolution = container->GetResolution();
    nbU = 0;
    nbV = 0;
    // Set before any work is done: even if the conversion fails later, GetBreakingKnots no longer
    // defers to _FirstImporter.
    _Converted = 1;
    PartTracePut(2, "Create Tabulated Cylinder in Part \n");

    // An input that is no tabulated cylinder raises the platform's null-handle error.
    QORIExchangeTabulatedCylinder_var tabulated(_InputSurface.Ptr());
    double direction[3] = {};
    double b0 = 0.0;
    double b1 = 0.0;
    QORIExchangeCurve_var directrix;
    tabulated->GetTabulatedCylinderDataGeom(direction, &b0, &b1, directrix);

    IID type{};
    // The type is valid only when typed is true. A missing directrix is not reported here but
    // after the range check, so a degenerate range is reported first.
    const bool typed = directrix && SUCCEEDED(directrix->GetCurveType(&type));
    // These two curve types end the conversion without an exception: the result is recorded as not
    // supported and the caller gets nbU and nbV at 0.
    if (typed && (type == IID_QORIExchangeParabola || type == IID_QORIExchangeHyperbola)) {
      PartTracePut(1, " Directrix not supported... ");
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      if (LevelReached(QORPartMessageLevel::kErrors))
        QORPartTools::SendDetail(
            "[7550] -- Tabulated Cylinder -- !! Pb with directrix curve = not supported !! ");
      return;
    }

    // The extrusion range within the model size.
    Detail("[7551] -- Tabulated Cylinder -- Begin = %g -- End = %g", b0, b1);
    const double modelSize = container->GetModelSize();
    PartTracePrint(4, "ModelSize = %f\n", modelSize);
    PartTracePrint(4, "LengthBegin = %f\n", b0);
    PartTracePrint(4, "LengthEnd   = %f\n", b1);
    // With a model size of 1000, a range of -3000 to 4000 is 7000 long, above 2000, and becomes
    // -10000 to 10000. A range of -1500 to 300 is 1800 long and is only clipped, to -1000 to 300.
    if (b1 - b0 > kBoundedLength * modelSize) {
      b0 = -kUnboundedFactor * modelSize;
      b1 = kUnboundedFactor * modelSize;
    } else {
      b0 = std::max(b0, -modelSize);
      b1 = std::min(b1, modelSize);
      // NaN lengths fail here too.
      if (!(resolution <= b1 - b0)) {
        // Clipping can turn a range lying outside the model inside out: with a model size of 1000,
        // 1500 to 1800 becomes 1500 to 1000, a length of -500, and is rejected as degenerate.
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
        SendAboutInput(kKeyStartEnd, kKeySeverity);
        RaisePartError(kLineStartEnd);
      }
    }
    Detail("[7552] -- Tabulated Cylinder -- Modified / Begin = %g -- End = %g", b0, b1);

    if (!directrix) {
      PartTracePut(4, "No Directrix for Tabulated Cylinder \n");
      SendAboutInput(kKeyTabCyl, kKeySeverity);
      RaisePartError(kLineNoDirectrix);
    }

    // The directrix's importer.
    PartTracePut(4, "Create of Directrix in Part \n");
    QORIExchangeElement_var handle;
    if (typed)
      handle = _PartInterface->CreateOutputElement(type);
    // Second way to an importer, used when the curve type could not be read or the engine made
    // nothing for it: the mapping works from the directrix object itself.
    if (!handle)
      if (const QORExchangeMapping* mapping = StaticMapping())
        handle = QORIExchangeElement_var(mapping->Construct(directrix.Ptr()).Ptr());
    auto* curveImporter = dynamic_cast<QORPartImportedCurve*>(handle.GetImpl());
    // Catches both an empty handle and an importer that is not one for curves; the trace text
    // tells the two apart.
    if (!curveImporter) {
      PartTracePut(4, handle ? "Type of Element Directrix is not known ...\n"
                             : "Type of Directrix is not known ... \n");
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      SendAboutInput(kKeyTabCyl, kKeySeverity);
      RaisePartError(kLineNoImporter);
    }
    // Splitting is the default, kept when there are no import options to say otherwise.
    unsigned char split = 1;
    if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetSplitSurfaceMode(split);
    // Has to be requested before CreateInBrastin, which makes the pieces.
    if (split != 0)
      curveImporter->SplitIfClosed();

    QORBaseUnknown_var directrixInput(directrix.Ptr());
    pieces.list = curveImporter->CreateInBrastin(directrixInput, _PartInterface);
    _IsInputClosedU = curveImporter->IsInputCurveClosed();
    if (_IsInputClosedU)
      Detail("[7418] - Tabulated Cylinder - Is Closed in U");
    // Only a null list is caught here. An empty list passes, the loop below does nothing, and the
    // check on nbU raises the error.
    if (!pieces.list) {
      SendAboutInput(kKeyNoDirectrix, kKeySeverity);
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
      RaisePartError(kLineNoPieces);
    }

    const int n = pieces.list->Size();
    PartTracePrint(4, "Nb Of profil curves (Directrix) = %d\n", n);
    Detail("[7553] -- Tabulated Cylinder -- Nb of Directrix Curve(s) = %d", n);
    // The direction is made unit so that b0 and b1 measure lengths along it, whatever the size of
    // the input vector. A zero vector becomes (1, 0, 0).
    const QORMathVector sweep = QORPartImportedSurfaceSupport::UnitDirection(
        QORMathVector(direction[0], direction[1], direction[2]));
    PartTracePrint(4, "Direction = (%f, %f, %f)\n", sweep.GetX(), sweep.GetY(), sweep.GetZ());

    // The exchange box, its u in the directrix importer's parameter.
    QORIExchangeSurface_var surface(_InputSurface.Ptr());
    double low[2] = {};
    double high[2] = {};
    // Without a box the patches keep the limits they were created with, and the exchange range
    // defaults to the unit square further down.
    const bool hasBox =
        surface && SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()));

    // The caller's list may already hold surfaces, and it counts from 1: with 2 entries present,
    // this call's patches start at 3. The loops after this one must start from firstOut to leave
    // the earlier entries alone.
    const int firstOut = surfaces.Size() + 1;
    QORSurLimits box;
    for (int k = 1; k <= n; ++k) {
      auto* piece = dynamic_cast<QORCurve*>((*pieces.list)[k].Ptr());
      if (piece) {
        // The piece is recorded before its extrusion is attempted, so RetrieveGeometry can still
        // reach it when the extrusion fails. _GeometryKOTypes gets one entry for each piece, and
        // the two lists must stay in step.
        if (!_GeometryKO)
          _GeometryKO = new QORListPtrQORBaseUnknown;
        _GeometryKO->Append(piece);
        _GeometryKOTypes.Append(kKODirectrix);
      }
      QORTabulatedCylinder* made =
          piece ? container->CreateTabulatedCylinder(piece, sweep, b0, b1) : nullptr;
      if (made && hasBox) {
        Detail("[7554] -- Tabulated Cylinder -- Old Param for curve Nb. %d  Min = %g  Max = %g", k,
               low[0], high[0]);
        // The box is in exchange parameters while the patch limits are in those of the converted
        // curve, so both ends are converted before they are compared.
        double u0 = curveImporter->GetNewParam(low[0]);
        double u1 = curveImporter->GetNewParam(high[0]);
        // The reparametrisation may run the other way, and the overlap test below needs u0 <= u1.
        if (u0 > u1)
          std::swap(u0, u1);
        Detail("[7555] -- Tabulated Cylinder -- NEW Param for curve Nb. %d  Min = %g  Max = %g", k,
               u0, u1);
        const double s0 = made->GetLowParam().GetParamU();
        const double s1 = made->GetHighParam().GetParamU();
        Detail("[7556] -- Tabulated Cylinder -- Surf. Param in U (%d)  Min = %g  Max = %g", k, s0,
               s1);
        if (s0 > u1 || u0 > s1) {
          // The piece lies outside the face: it is left out, the next piece may meet the box.
          container->Remove(made);
          // Skips the count and the union below, so nbU is the number of patches kept and not of
          // pieces: 4 pieces with 1 outside the box give nbU = 3.
          continue;
        }
        // In u the patch keeps the overlap of its own range and the box. For a box from 2 to 8, a
        // piece on 0 to 5 is limited to 2 to 5, and the next one on 5 to 10 to 5 to 8.
        const QORSurLimits limited(std::max(u0, s0), low[1], std::min(u1, s1), high[1]);
        made->SetLimits(limited);
        Detail("[7557] -- Tabulated Cylinder -- UVLimitsNew of surface (%d) U = %g --> %g ; V = %g "
               "--> %g",
               k, limited.GetLowU(), limited.GetHighU(), limited.GetLowV(), limited.GetHighV());
      }
      // Reached when the list entry is not a curve or the container made no surface. Unlike a
      // piece outside the box, this fails the whole conversion, since a gap would be left in the
      // face.
      if (!made) {
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
        SendAboutInput(kKeyTabCyl, kKeySeverity);
        RaisePartError(kLineNoPatch);
      }
      // Read back after the trimming, so that the union is built from the limits the patch really
      // has.
      const QORSurLimits limits = made->GetLimits();
      Detail("[7558] -- Tabulated Cylinder -- UVLimitsNew of surface (%d) U = %g --> %g ; V = %g "
             "--> %g",
             k, limits.GetLowU(), limits.GetHighU(), limits.GetLowV(), limits.GetHighV());
      // The first patch kept sets the box and the later ones widen it; patches on 0 to 4 and 4 to
      // 9 in u give 0 to 9.
      if (box.IsEmpty())
        box = limits;
      else
        box.AddInside(limits);
      surfaces.Append(made);
      ++nbU;
    }
    if (nbU == 0) {
      // No piece meets the exchange box.
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
      SendAboutInput(kKeyTabCyl, kKeySeverity);
      RaisePartError(kLineNoPatch);
    }

    // The exchange box goes onto the union of the patches: its u through the directrix's
    // reparametrisation as the patches were limited, its v the length itself. Without a box the
    // exchange parameters are taken on the unit square.
    double e0[2] = {0.0, 0.0};
    double e1[2] = {1.0, 1.0};
    if (hasBox) {
      e0[0] = low[0];
      e0[1] = low[1];
      e1[0] = high[0];
      e1[1] = high[1];
    }
    // Needs the finished union, hence its place after the loop. The arguments go by direction: the
    // exchange range in u and the union's, then the same pair for v.
    SetNewParametrisation(e0[0], e1[0], box.GetLowU(), box.GetHighU(), e0[1], e1[1], box.GetLowV(),
                          box.GetHighV());

    // The value -1 stands when there are no options. Only a positive mode has an effect: it turns
    // _CanUse2D on, while 0 or less leaves the constructor's choice.
    short mode = -1;
    if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetModeImportPCurves(mode);
    if (mode > 0)
      _CanUse2D = 1;
    nbV = 1;
    Detail("[7561] -- Tabulated Cylinder -- Nb of patches =  %d", nbU);
    Detail("[7560] -- Tabulated Cylinder -- Full UVLimitsNew of surface  U = %g --> %g ; V = %g "
           "--> %g",
           box.GetLowU(), box.GetHighU(), box.GetLowV(), box.GetHighV());

    // The knots where consecutive patches meet; pieces that do not follow one another (the
    // curves of a composite) cannot carry p-curves across the union's map.
    if (nbU > 1) {
      // Each patch from the second on is compared with the one before it, within the container's
      // resolution. Ranges 0 to 4 and 4 to 9 follow one another; 0 to 4 and 0 to 5 do not, and the
      // loop stops at the first such pair.
      bool tiling = true;
      for (int i = firstOut + 1; tiling && i <= surfaces.Size(); ++i)
        tiling = std::fabs(surfaces[i]->GetLowParam().GetParamU() -
                           surfaces[i - 1]->GetHighParam().GetParamU()) <= resolution;
      if (!tiling) {
        // Comes after the import mode was applied, so pieces that do not tile turn the 2D curves
        // off even when the mode asked for them.
        _CanUse2D = 0;
      } else if (_CanUse2D) {
        // Frees the array of an earlier conversion by this object; deleting null on the first one
        // does nothing.
        delete[] _UBreakingKnots;
        _UBreakingKnots = new double[static_cast<std::size_t>(nbU - 1)];
        // Holds the number of patches kept, not of directrix pieces. GetBreakingKnots takes one
        // less as the knot count, so it must change together with the array.
        _NbDirectrixPieces = nbU;
        for (int i = 1; i < nbU; ++i) {
          // The high end of each patch but the last: patches on 0 to 4, 4 to 9 and 9 to 12 give
          // the knots 4 and 9.
          _UBreakingKnots[i - 1] = surfaces[firstOut + i - 1]->GetHighParam().GetParamU();
          Detail("[7562] -- Tabulated Cylinder -- BreakingPoint Nb.  %d --> %g", i,
                 _UBreakingKnots[i - 1]);
        }
      }
    }

    QORListValQORBaseUnknown_var list;
    // Only the patches added by this call are passed on, nbU of them in a single row, as nbV is 1.
    for (int i = firstOut; i <= surfaces.Size(); ++i)
      list.Append(QORBaseUnknown_var(surfaces[i]));
    CreateWorkingSurfaces(&list, nbU, nbV);
  } catch (...) {
    // Errors raised on purpose above arrive here too, so the exception message is sent for them as
    // well before the error is thrown on to the caller.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException("CreateC2", kClassName);
    PartTracePut(6, "<E> Exception in TabulatedCylinder creation\n");
    error->Throw(kSourceFile, kLineRethrow);
  }
}

HRESULT QORPartImportedTabulatedCylinder::GetXGMElement(const QORBaseUnknown_var& input,
                                                        QORPartInterface*& documentEngine,
                                                        QORXGMElement_var& element) {
  // The setting is tested first, so that a disabled conversion sends no entry message and creates
  // no element.
  if (QORPartSettings::Loaded()._ImportedTabulatedCylinder.QORDXDontUseXGMOnTabul == 1)
    return E_NOTIMPL;
  HRESULT result = E_FAIL;
  SendEntry("GetXGMElement", kClassName);
  QORIExchangeTabulatedCylinder_var tabulated(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!tabulated || !property)
    return result;
  int id = 0;
  const HRESULT idResult = property->GetId(&id);
  if (FAILED(idResult))
    return idResult;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return result;
  QORXGMElement_var made;
  const HRESULT createResult =
      manager->CreateOneXGMTabulatedCylinder(static_cast<QORULONG32>(id), made);
  if (FAILED(createResult))
    return createResult;
  QORBaseUnknown_var linked;
  // A linked exchange element means an earlier call filled this element, which is then returned as
  // it is.
  if (SUCCEEDED(made->GetExchangeElement(linked)) && linked) {
    element = made;
    return S_OK;
  }
  if (auto* xgm = dynamic_cast<QORXGMTabulatedCylinder*>(made.Ptr())) {
    double direction[3] = {};
    double b0 = 0.0;
    double b1 = 0.0;
    QORIExchangeCurve_var directrix;
    IID type{};
    // The calls depend on one another from left to right: the directrix is set by the data call
    // and must be non-null before its type is read. If one fails, result stays E_FAIL.
    if (documentEngine &&
        SUCCEEDED(tabulated->GetTabulatedCylinderDataGeom(direction, &b0, &b1, directrix)) &&
        directrix && SUCCEEDED(directrix->GetCurveType(&type))) {
      QORIExchangeElement_var handle = documentEngine->CreateOutputElement(type);
      if (auto* importer = dynamic_cast<QORPartImportedElement*>(handle.GetImpl())) {
        if (LevelReached(QORPartMessageLevel::kErrors))
          if (QORExchangeErr* sink = GetExchangeErr()) {
            QORIExchangeProperty_var directrixProperty(directrix.Ptr());
            sink->PutMsgPard(directrixProperty.Ptr(), kKeyProfile, QORPartCatalog::kImport,
                             kInfoSeverity);
          }
        QORXGMElement_var curveElement;
        QORBaseUnknown_var directrixInput(directrix.Ptr());
        // The directrix is converted by its own importer's GetXGMElement. SetData then gets the
        // lengths as the input gives them, without the bounding to the model size that CreateC2
        // applies.
        if (SUCCEEDED(importer->GetXGMElement(directrixInput, documentEngine, curveElement)))
          if (auto* curve = dynamic_cast<QORXGMCurve*>(curveElement.Ptr()))
            result = xgm->SetData(curve,
                                  QORPartImportedSurfaceSupport::UnitDirection(
                                      QORMathVector(direction[0], direction[1], direction[2])),
                                  b0, b1);
      }
    }
    // The link marks the element as filled for later calls, so it is set only when SetData
    // succeeded.
    if (SUCCEEDED(result))
      made->SetExchangeElement(input);
    else if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyXGMInit, kInfoSeverity);
  }
  // Also handed out after a failed fill; the returned code tells whether the element can be used.
  element = made;
  return result;
}
