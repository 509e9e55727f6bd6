// Face importer: the KO geometry of a face that has no body, so that its support and boundary
// still reach the document as open bodies.
#include "QORPartImportedFace.h"

#include "QORBody.h"
#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeInterfaceIds.h"
#include "QORIExchangeExtendedGraphicProperty.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeGroupProperty.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedLoop.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartInterface.h"
#include "QORPartBodyOperatorRun.h"
#include "QORPartNames.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"
#include "QORTopData.h"
#include "QORTopSkin.h"
#include "QORTopWireExtr.h"

#include <cstdlib>
#include <memory>
#include <new>

using QORPartImportedElementSupport::LevelReached;
using QORPartImportedElementSupport::Send;

namespace {

constexpr const char* kSourceFile = "QORPartImportedFace";

// Kinds handed with a KO body: a skin, a wire on a p-curve, a wire on a 3D curve; a missing
// patch is handed as kind 0.
constexpr int kKindNone = 0;
constexpr int kKindSkin = 1;
constexpr int kKindPCurveWire = 2;
constexpr int kKindCurveWire = 3;
// The KO element type of the face's own skins and wires.
constexpr KOElemType kKOElemType = 1;
// The code of a patch the KO-bodies builder makes a skin of on the kept-importers road.
constexpr int kPatchCode = 2;
// The document's KO counters beyond which a face hands nothing more over.
constexpr int kMaxKOFeatures = 100;
constexpr int kMaxKOBodies = 1000;
// Dump levels at which the failed face's geometry is also copied into a VRAX file.
constexpr int kDumpLevelCopyFirst = 1;
constexpr int kDumpLevelCopyAll = 5;

/// QORDXFaceKO_WithoutM2Y7, read at each use: absent gives 1 (geometry made afresh), 0 the
/// rebuilt M2 lists, a negative value no KO body.
int GetFaceKOWithoutM2Y7Mode() {
  const char* setting = std::getenv("QORDXFaceKO_WithoutM2Y7");
  return setting ? QORPartTools::LeadingInteger(setting) : 1;
}

/// QORDXRetrieveGeomKO, read at each use: present asks the kept importers for their own bodies.
bool RetrieveGeomKOAsked() { return std::getenv("QORDXRetrieveGeomKO") != nullptr; }


} // namespace

// --- KO geometry ---------------------------------------------------------------------------------

void QORPartImportedFace::RetrieveGeometry(QORPartInterface* documentEngine,
                                           QORBaseUnknown_var& input) {
  // The guard tests the member and not the argument: a null documentEngine is accepted and
  // replaced further down, whereas without _PartInterface there is no document to hand bodies to.
  if (!_PartInterface)
    return;
  QORIExchangeProperty_var property(input);
  // The refusal comes before the lists, the M2 object or the recovery fields are touched. Nothing
  // is returned, so the message is the one trace of it.
  if (!_PartInterface->CanCreateConstrGeomInBodyKO()) {
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceKONoRetrieveGeom",
         QORPartMessageLevel::kAlways);
    return;
  }
  Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceKORetrieveGeom",
       QORPartMessageLevel::kAlways);
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint codes;
  // With the variable unset the mode is 1 and the geometry is made afresh; with 0 the M2 lists are
  // used. A negative mode matches none of the three hand-over branches below, since geometry then
  // stays empty.
  const int mode = GetFaceKOWithoutM2Y7Mode();
  QORPartInterface* engine = documentEngine ? documentEngine : _PartInterface;

  try {
    // An M2 object still held here is dropped with all that was gathered for it, because
    // CreateFaceM2Y7 appends its patches to _SupportSurfaces: a second pass over a full list would
    // hand the same patches over twice. After a failed creation FailCreation has already nulled
    // the object, so this block is skipped and mode 0 works on whatever the lists hold.
    if (_M2Y7Object) {
      _M2Y7Object = nullptr;
      // CreateFaceM2Y7 negates the surface orientation in recovery modes 1 and 3, so 0 makes the
      // rebuild use the plain orientation.
      _RecoveryMode = 0;
      _RecoveryActive = 1;
      _IntermediateCurves.RemoveAll();
      _IntermediatePCurves.RemoveAll();
      _SupportSurfaces.RemoveAll();
      ClearSupportsOfRetrieveGeom();
      if (mode == 0) {
        // CreateFaceM2Y7 asks the document for its M2 engine and gives up without one, so the
        // engine is renewed first. The face returned by CreateM2Y7 is not used: the pass is made
        // for the lists it fills.
        _PartInterface->NewDXM2Engine();
        CreateM2Y7(input, _PartInterface);
      } else if (mode > 0) {
        _PartInterface->DeleteEngine();
      }
    }
    if (mode > 0) {
      int loopCount = 0;
      // This call catches its own exceptions, so geometry may come back holding just the first
      // part of a face; that part is still handed over below. The loop count is not used here.
      CreateGeomKOFromScratch(input, _PartInterface, geometry, codes, loopCount);
    }
  } catch (...) {
    // The error is not thrown on: the hand-over below still runs with what was gathered up to that
    // point.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedFace::RetrieveGeometry\n");
  }

  if (QORDXHRXGetDumpLevel() > 0) {
    if (QORPartFaceSpy* record = QORPartFaceSpy::GetCurrent())
      QORPartFaceSpy::Dump(record, 0);
    // Levels 1 and 5 copy the face; at levels 2 to 4 the current record is dumped but no VRAX file
    // is made.
    const int level = QORDXHRXGetDumpLevel();
    if (level == kDumpLevelCopyFirst || level == kDumpLevelCopyAll)
      CreateFileVRAX(input);
  }

  // Both are declared outside the try so that they can be released after it in a fixed order,
  // whether or not the hand-over threw.
  QORSoftwareConfiguration_var configuration;
  QORTopData_var data;
  try {
    int features = 0;
    int bodies = 0;
    // The counters are read once, before anything is handed over, and both limits are inclusive:
    // 100 features and 1000 bodies still pass, 101 features or 1001 bodies stop the face. A face
    // that passes is handed over whole, even if it takes the counters past the limits.
    _PartInterface->NbFeaturesGeomKO(features, bodies);
    if (features > kMaxKOFeatures || bodies > kMaxKOBodies) {
      Send(_ExchangeErr, nullptr, "QORPartImportedFace.Error.FaceKOoverload",
           QORPartMessageLevel::kAlways);
    } else {
      configuration =
          QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
      if (configuration)
        data = QORTopData_var::Adopt(new (std::nothrow) QORTopData(configuration.Ptr()));
      // Three conditions must hold together. With a mode above 0 the QORDXRetrieveGeomKO variable
      // has no effect, and with no kept importer mode 0 falls back on the lists.
      const bool keptRoad =
          mode == 0 && RetrieveGeomKOAsked() && _KeptImporters && _KeptImporters->Size() > 0;
      if (mode == 0 && !keptRoad) {
        // The number counts skins first, then starts again at 0 and runs on through both sorts of
        // wires; the first flag is 1 for the opening hand-over and is cleared by the two Create
        // methods. With one patch, two 3D curves and one p-curve the skin gets number 1 with first
        // 1, then the wires get 1, 2 and 3 with first 0.
        int number = 0;
        int first = 1;
        CreateSkinDatumFeature(data.Ptr(), input, _SupportSurfaces, number, first);
        number = 0;
        for (int i = 1; i <= _IntermediateCurves.Size(); ++i) {
          if (QORCurve* curve = _IntermediateCurves[i]) {
            ++number;
            CreateWireDatumFeature(data.Ptr(), input, curve, kKindCurveWire, number, first);
          }
        }
        // Cleared even when nothing was handed over before, so a p-curve wire is never marked as
        // first, whereas a 3D curve wire is when the face has no patch.
        first = 0;
        for (int i = 1; i <= _IntermediatePCurves.Size(); ++i) {
          if (QORCurve* pcurve = _IntermediatePCurves[i]) {
            ++number;
            CreateWireDatumFeature(data.Ptr(), input, pcurve, kKindPCurveWire, number, first);
          }
        }
      } else if (keptRoad) {
        const int kept = _KeptImporters->Size();
        // These are the importers that CreateFaceM2Y7 appended: the support surface's, then those
        // of the loops that gave an M2 loop. An entry that is not a QORPartImportedElement is
        // skipped.
        for (int i = 1; i <= kept; ++i)
          if (auto* importer = dynamic_cast<QORPartImportedElement*>((*_KeptImporters)[i]))
            importer->RetrieveGeometry(engine, input);
        QORPartImportedRetrieveKOBodies builder(engine, input, _ExchangeErr);
        QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(_PartInterface));
        for (int i = kept + 1; i <= _SupportSurfaces.Size(); ++i) {
          QORSurface* patch = _SupportSurfaces[i];
          if (!patch)
            continue;
          QORBaseUnknown_var moved = MovedByTransfo(QORBaseUnknown_var(patch), document);
          builder.Run(moved.Ptr(), kPatchCode);
        }
      } else if (geometry.Size() > 0) {
        // The geometry is placed before the builder makes its bodies (a surface or curve moves
        // in place, so the codes stay in step with the list).
        QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(_PartInterface));
        // The held list owns the moved objects while placed carries bare pointers for the builder.
        // Null entries are kept in both, since codes is matched by position: if entry 2 of 4 is
        // null, code 3 must still belong to entry 3.
        QORListValQORBaseUnknown_var held;
        QORListPtrQORBaseUnknown placed;
        for (int i = 1; i <= geometry.Size(); ++i) {
          QORBaseUnknown_var moved = geometry[i]
                                         ? MovedByTransfo(QORBaseUnknown_var(geometry[i]), document)
                                         : QORBaseUnknown_var();
          held.Append(moved);
          placed.Append(moved.Ptr());
        }
        QORPartImportedRetrieveKOBodies builder(_PartInterface, input, _ExchangeErr);
        builder.Run(placed, &codes);
        // The bare pointers go before the list that keeps their objects alive.
        placed.RemoveAll();
        held.RemoveAll();
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedFace::RetrieveGeometry\n");
  }
  // The data was built on the configuration's pointer, so it is released first.
  data = nullptr;
  configuration = nullptr;
  // The lists are emptied whether the bodies were handed over, refused for overload or interrupted
  // by an exception, so patches and curves of this call do not reach a later one.
  _IntermediatePCurves.RemoveAll();
  _IntermediateCurves.RemoveAll();
  _SupportSurfaces.RemoveAll();
  _PartInterface->RetourBodyPrincipal();
}

// Gives back the body to hand over: the given one when it is null, when there is no _Transfo, or
// when moving yields no other body; otherwise the moved copy, after the unplaced body has been
// removed from the container. Callers pass the result straight into a _var.
QORBody* QORPartImportedFace::PlaceKOBody(QORBody* body) {
  if (!body || !_Transfo || !_PartInterface)
    return body;
  QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(_PartInterface));
  QORBaseUnknown_var moved = MovedByTransfo(QORBaseUnknown_var(body), document);
  QORBody_var movedBody(moved);
  // The pointer comparison matters: if the move hands back the same object, the Remove below would
  // take away the very body that is about to be handed over.
  if (!movedBody || movedBody.Ptr() == body)
    return body;
  // The unplaced body is no KO feature of the document: only the placed one stays.
  if (QORGeoFactory_var container = _PartInterface->GetGeometricContainer())
    container->Remove(body);
  return movedBody.Ptr();
}

// Hands one datum feature per patch, a null patch included. Just the non-null ones advance the
// number: for patches A, null, B the numbers are 1, 1, 2 and the kinds 1, 0, 1. When the data or
// the container is null, the patch still goes through with kind 1 but without a body.
void QORPartImportedFace::CreateSkinDatumFeature(QORTopData* data, QORBaseUnknown_var& input,
                                                 QORListPtrQORSurface& surfaces, int& number,
                                                 int& first) {
  if (!_PartInterface)
    return;
  QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
  const int count = _SupportSurfaces.Size();
  for (int i = 1; i <= count && i <= surfaces.Size(); ++i) {
    QORSurface* surface = surfaces[i];
    int kind = kKindNone;
    QORBody_var body;
    if (surface) {
      PartTracePrint(2, "type de l'elem  %s\n", surface->IsA());
      ++number;
      kind = kKindSkin;
      if (data && container)
        body = QORPartBodyOperatorRun::Run<QORTopSkin>(
            [&] { return QORPGMCreateTopSkin(container.Ptr(), data, surface, nullptr); });
    }
    // From here on handed holds the body to pass, so body is let go before the document is called.
    QORBaseUnknown_var handed(PlaceKOBody(body.Ptr()));
    body = nullptr;
    _PartInterface->CreateDatumFeatureGeomKo(handed, input, kind, number, first, 0, kKOElemType,
                                             nullptr, nullptr, 0, 0);
    first = 0;
  }
}

// Unlike the skin method, this one does not advance the number: the caller does so, after skipping
// null curves. A p-curve and a 3D curve take the same wire call, and the kind argument alone tells
// the document which it was.
void QORPartImportedFace::CreateWireDatumFeature(QORTopData* data, QORBaseUnknown_var& input,
                                                 QORCurve* curve, int kind, int& number,
                                                 int& first) {
  if (!_PartInterface)
    return;
  QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
  QORBody_var body;
  if (curve) {
    PartTracePrint(2, "type de l'elem  %s\n", curve->IsA());
    if (data && container)
      body = QORPartBodyOperatorRun::Run<QORTopWireExtr>([&] {
        QORCurve* const one[1] = {curve};
        return QORPGMCreateTopOldWire(container.Ptr(), data, 1, one, nullptr, nullptr);
      });
  }
  QORBaseUnknown_var handed(PlaceKOBody(body.Ptr()));
  body = nullptr;
  _PartInterface->CreateDatumFeatureGeomKo(handed, input, kind, number, first, 0, kKOElemType,
                                           nullptr, nullptr, 0, 0);
  first = 0;
}

// --- Geometry made afresh
// --------------------------------------------------------------------------

void QORPartImportedFace::CreateGeomKOFromScratch(QORBaseUnknown_var& input,
                                                  QORPartInterface* document,
                                                  QORListPtrQORBaseUnknown& geometry,
                                                  QORRawCollint& codes, int& loopCount) {
  // This road makes no M2 object: the surface and loop importers are called through
  // RetrieveGeometry and share the two parallel lists geometry and codes, which the caller hands
  // to the builder afterwards.
  if (!document)
    return;
  _PartInterface = document;
  _InputProperty = QORIExchangeProperty_var(input);
  _IntermediateCurves.RemoveAll();
  _IntermediatePCurves.RemoveAll();
  _SupportSurfaces.RemoveAll();
  ClearSupportsOfRetrieveGeom();
  int id = 0;
  // The id falls back to 0 when there is no property or it gives no id, so the id of an earlier
  // face does not linger.
  _FaceId = _InputProperty && _InputProperty->GetId(&id) == S_OK ? id : 0;

  QORIExchangeFace_var face;
  QORIExchangeSurface_var surface;
  QORIExchangeElement_var surfaceElement;
  try {
    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    if (options && _InputProperty && options->IsImportColorsLayers() == 0) {
      if (_InputProperty->GetColor(_Red, _Green, _Blue) == S_OK)
        _IsOverRiding = 1;
      if (QOR_var<QORIExchangeExtendedGraphicProperty> graphic(_InputProperty); graphic)
        graphic->GetTransparency(_Opacity);
      if (QOR_var<QORIExchangeGroupProperty> groups(_InputProperty); groups)
        groups->GetGroupsNames(_GroupNames);
    }

    face = QORIExchangeFace_var(input);
    surface = face ? face->GetSurface() : QORIExchangeSurface_var();
    PartTracePut(2, "Transfert de la Surface Support\n");
    if (!surface) {
      Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Error.FaceSurf",
           QORPartMessageLevel::kAlways);
      _CreationSucceeded = 0;
      return;
    }
    QORIExchangeProperty_var surfaceProperty(surface);
    IID surfaceType{};
    const HRESULT typeAnswer = surface->GetSurfaceType(&surfaceType);
    // A surface that is itself a face is not followed here, whereas CreateFaceM2Y7 goes one level
    // down; this road ends with geometry untouched.
    if (typeAnswer == S_OK && surfaceType == IID_QORIExchangeFace) {
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Error.SurfaceIsAFace",
           QORPartMessageLevel::kAlways);
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Info.SurfaceOf2ndFace",
           QORPartMessageLevel::kAlways);
      return;
    }
    PartTracePrint(4, "Reference Surface of the Face Is of Type = %s\n", surface->IsA());
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Info.ProcessSurf",
           QORPartMessageLevel::kInfo);
    // When the surface type could not be read the element stays null and is refused just below,
    // with the same message as a type without an importer.
    if (typeAnswer == S_OK)
      surfaceElement = document->CreateOutputElement(surfaceType);
    auto* surfaceImporter =
        surfaceElement ? dynamic_cast<QORPartImportedSurface*>(surfaceElement->GetImpl()) : nullptr;
    if (!surfaceElement) {
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Error.FaceSurfSup",
           QORPartMessageLevel::kAlways);
      return;
    }

    // The surface importer is lent a bare pointer to this list, so the points must be gathered
    // before its RetrieveGeometry and must live until that call is over.
    std::unique_ptr<QORListValQORMathPoint> points;
    if (surfaceImporter) {
      short loopMode = -1;
      CheckLoopImportMode(face, loopMode);
      if (loopMode == 0)
        surfaceImporter->DoNotCreateWorkingSurfaces();
      if (surfaceImporter->NeedToChooseSurface()) {
        PartTracePut(4, "Entite necessitant des points pour choisir la bonne surface\n");
        points = std::make_unique<QORListValQORMathPoint>();
        SelectPoints(face, points.get());
        surfaceImporter->SetPointsToChooseSurface(points.get());
      }
      QORBaseUnknown_var surfaceInput(surface);
      surfaceImporter->RetrieveGeometry(document, surfaceInput, geometry, codes);
    }
    // A non-null list proves that surfaceImporter is non-null too, as the list is made in that
    // branch alone; hence no second check.
    if (points) {
      points->RemoveAll();
      points.reset();
      surfaceImporter->CleanPointsToChooseSurface();
    }

    PartTracePut(2, "Transfert des frontieres\n");
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
    // A missing list counts as no loops. The surface geometry gathered above stays in the list, so
    // a face without boundary can still yield its support.
    loopCount = loops ? loops->Size() : 0;
    Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Info.NbOfLoop",
         QORPartMessageLevel::kAlways, loopCount);
    _LoopCheckStatuses.RemoveAll();
    if (loopCount < 1) {
      Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Error.NoLoop",
           QORPartMessageLevel::kAlways);
      return;
    }
    for (int i = 1; i <= loopCount; ++i) {
      QORIExchangeLoop_var loop = (*loops)[i];
      QORIExchangeProperty_var loopProperty(loop);
      Send(_ExchangeErr, loopProperty.Ptr(), "QORPartImportedFace.Info.ProcessLoop",
           QORPartMessageLevel::kAlways);
      // The reference that comes with new is dropped by the Release on either path. An exception
      // is thrown on to the outer catch, which ends the loop: if loop 2 of 3 throws, loop 3 is not
      // tried, but what the surface and loop 1 gave stays in geometry.
      auto* loopImporter = new QORPartImportedLoop;
      try {
        loopImporter->SetSupportSurface(surfaceImporter);
        QORBaseUnknown_var loopInput(loop);
        loopImporter->RetrieveGeometry(document, loopInput, geometry, codes);
        loopImporter->Release();
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        loopImporter->Release();
        loop = nullptr;
        error->Throw(kSourceFile, __LINE__);
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedFace::CreateGeomKOFromScratch\n");
  }
  // The element goes after the loops are done, because the loop importers were given its surface
  // importer as a bare support pointer.
  surfaceElement = nullptr;
  surface = nullptr;
  face = nullptr;
}
