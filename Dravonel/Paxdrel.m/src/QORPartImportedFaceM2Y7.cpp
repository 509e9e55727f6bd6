// Face importer: the M2 creation of one face (support surface, orientation, loops and the choice
// of the outer loop), the loop import mode and the points a surface importer chooses by.
#include "QORPartImportedFace.h"

#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXM2Loop.h"
#include "QORDXM2Surface.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeInterfaceIds.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeExtendedGraphicProperty.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeGroupProperty.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeMaterialAndTexture.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeVertex.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedLoop.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSurLimits.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Causes recorded for the face. All but kCauseOuterUndefined go through FailCreation and end the
// creation; that one is just added to the dump record and the import goes on.
constexpr int kCauseNoSurface = 4;
constexpr int kCauseException = 6;
constexpr int kCauseLoopFailed = 10;
constexpr int kCauseOuterUndefined = 13;
constexpr int kCauseNoLoops = 22;

// The dump level at which every face created is also copied into a VRAX file of its own.
constexpr int kDumpLevelCopy = 5;

constexpr const char* kKeyFaceSurf = "QORPartImportedFace.Error.FaceSurf";
constexpr const char* kKeyFaceSurfSup = "QORPartImportedFace.Error.FaceSurfSup";
constexpr const char* kKeyFaceLoop = "QORPartImportedFace.Error.FaceLoop";
constexpr const char* kKeyCreateLoop = "QORPartImportedFace.Error.CreateLoop";
constexpr const char* kKeyQORCatch = "QORPartImported.Error.QORCatch";
constexpr const char* kTextNoSurface = "<E> MyFace->GetSurface() renvoie NULL_var\n";

// A null sink counts as no level reached, so callers may test before building a text without
// checking the sink themselves.
bool Reached(const QORExchangeErr* sink, int level) { return sink && sink->GetCurLevel() >= level; }

// Filters on kTexts by itself. A caller that first tests kErrors therefore needs both levels to be
// reached before its text comes out.
void SendText(QORExchangeErr* sink, const std::string& text) {
  if (Reached(sink, QORPartMessageLevel::kTexts))
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

// Does no level filtering: the level travels with the message to the sink, and callers that want a
// threshold test Reached first.
void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int level) {
  if (sink)
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level);
}

// Same as above with one value for the message to show, such as the number of loops or the index
// of a loop.
template <class Parameter>
void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int level,
          Parameter parameter) {
  if (sink)
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level, parameter);
}

bool DumpOn() { return QORDXHRXGetDumpLevel() > 0; }

/// QORDXModeMixteNormal, read once per process.
bool MixedModeAsked() {
  // The static is set at the first call, so a later change of the variable goes unnoticed, unlike
  // the two variables the KO geometry reads at each use.
  static const bool asked = std::getenv("QORDXModeMixteNormal") != nullptr;
  return asked;
}

} // namespace

QORMMMObject* QORPartImportedFace::CreateM2Y7(QORBaseUnknown_var& input,
                                              QORPartInterface* documentEngine) {
  return CreateFaceM2Y7(input, documentEngine, 0);
}

// Common exit of a failed creation. It records the cause, nulls the M2 object, sends the message
// and clears _CreationSucceeded, but it cannot leave the caller: each call must be followed by a
// return of null. In dump mode it also makes this face's record current again, since
// CreateFaceM2Y7 sets the current one to null at its start.
void QORPartImportedFace::FailCreation(int cause, const char* text, const char* key,
                                       const QORIExchangeProperty_var& property) {
  TraiteEchecCreateM2Y7(cause, text);
  _M2Y7Object = nullptr;
  Send(_ExchangeErr, property.Ptr(), key, 0);
  _CreationSucceeded = 0;
  if (DumpOn())
    QORPartFaceSpy::SetCurrent(_FaceSpy);
}

// Builds the M2 face in a fixed order: attributes, support surface with its orientation, then the
// loops, which are all made before the first is added because the choice of the leading loop needs
// every loop's box. A null result has two meanings: after FailCreation _CreationSucceeded is 0,
// while the early exits for a missing document, container, face or engine, or for a face filtered
// out, leave it as it was.
QORMMMObject* QORPartImportedFace::CreateFaceM2Y7(QORBaseUnknown_var& input,
                                                  QORPartInterface* documentEngine, int depth) {
  PartTracePut(2, " ******************************* \n");
  PartTracePut(2, " QORPartImportedFace::CreateM2Y7 \n");
  PartTracePut(2, " ******************************* \n");
  if (!documentEngine)
    return nullptr;
  _PartInterface = documentEngine;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return nullptr;
  const double resolution = container->GetResolution();

  // The face tolerance: twice the file's, never finer than the container.
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  // With a resolution of 0.001, a file tolerance of 0.002 gives 0.004, while 0.0001 gives 0.0002
  // and is raised to 0.001. When the options give no tolerance, _Tolerance keeps its former value.
  double fileTolerance = -1.0;
  if (options && options->GetInputFileTolerance(fileTolerance) == S_OK) {
    _Tolerance = 2.0 * fileTolerance;
    if (resolution > _Tolerance)
      _Tolerance = resolution;
  }

  QORIExchangeProperty_var property(input);
  _InputProperty = property;
  HRESULT idAnswer = E_FAIL;
  if (property) {
    int id = 0;
    idAnswer = property->GetId(&id);
    if (idAnswer == S_OK)
      _FaceId = id;
  }
  // A setting below 1 lets all faces through. With 12, face 15 returns null here after a text
  // message, and no failure is recorded for it.
  const int onlyFace = QORPartSettings::Loaded()._ImportedFace.QORDXImportOnlyFace;
  if (onlyFace >= 1 && onlyFace != _FaceId) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "[7450] -- ImportedFace -- Face not imported # %d / Waiting for face # %d",
                  _FaceId, onlyFace);
    SendText(_ExchangeErr, text);
    return nullptr;
  }
  if (idAnswer != S_OK)
    _FaceId = 0;

  try {
    if (DumpOn()) {
      QORPartFaceSpy::SetCurrent(nullptr);
      // The record is made once per importer, so a rebuild or the pass for a face used as surface
      // goes on with the same one.
      if (!_FaceSpy) {
        _FaceSpy = QORPartFaceSpy::NewForFace(_FaceId);
        QORPartFaceSpy::SetTolerance(_Tolerance);
      }
    }

    QORDXM2Engine* m2Engine = documentEngine->GetDXM2Engine();
    if (Reached(_ExchangeErr, QORPartMessageLevel::kInfo))
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Info.ProcessingElement", 1);

    if (options && property && options->IsImportColorsLayers() == 0) {
      if (property->GetColor(_Red, _Green, _Blue) == S_OK)
        _IsOverRiding = 1;
      // The material comes first and gives a transparency, which is turned into an opacity: 0.25
      // becomes 0.75, and if the call leaves the value at 0 the face is opaque. The extended
      // graphic property is asked just when there is no material, and it writes _Opacity directly.
      QOR_var<QORIExchangeMaterialAndTexture> material(property);
      if (material) {
        float transparency = 0.0f;
        material->GetTransparency(transparency);
        _Opacity = 1.0 - static_cast<double>(transparency);
      } else if (QOR_var<QORIExchangeExtendedGraphicProperty> graphic(property); graphic) {
        graphic->GetTransparency(_Opacity);
      }
      if (QOR_var<QORIExchangeGroupProperty> groups(property); groups)
        groups->GetGroupsNames(_GroupNames);
    }

    QORIExchangeFace_var face(input);
    // No failure is recorded on this exit, but the record must be made current again by hand
    // because FailCreation is not called.
    if (!face || !m2Engine) {
      if (DumpOn())
        QORPartFaceSpy::SetCurrent(_FaceSpy);
      return nullptr;
    }
    auto* m2Face = new QORDXM2Face(face.Ptr(), m2Engine, static_cast<unsigned int>(_FaceId));
    m2Face->SetPartFace(this);
    _M2Y7Object = m2Face;
    PartTracePut(2, "Transfert de la Surface Support\n");

    // --- Support surface ---------------------------------------------------------------------
    QORIExchangeSurface_var surface = face->GetSurface();
    if (!surface) {
      FailCreation(kCauseNoSurface, kTextNoSurface, kKeyFaceSurf, property);
      return nullptr;
    }
    QORIExchangeProperty_var surfaceProperty(surface);
    IID surfaceType{};
    const HRESULT typeAnswer = surface->GetSurfaceType(&surfaceType);
    // The second pass replaces the first rather than completing it: _InputProperty, _FaceId and
    // _M2Y7Object then describe the inner face, and the loops imported are the inner face's own.
    if (typeAnswer == S_OK && surfaceType == IID_QORIExchangeFace) {
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Error.SurfaceIsAFace", 0);
      if (depth >= 1) {
        // A surface is followed one level deep: a face whose surface is again a face (itself,
        // say) ends here as a face without surface.
        FailCreation(kCauseNoSurface, kTextNoSurface, kKeyFaceSurf, property);
        return nullptr;
      }
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Info.SurfaceOf2ndFace", 0);
      QORBaseUnknown_var inner(surface);
      return CreateFaceM2Y7(inner, documentEngine, depth + 1);
    }

    PartTracePrint(4, "Reference Surface of the Face Is of Type = %s\n", surface->IsA());
    if (Reached(_ExchangeErr, QORPartMessageLevel::kInfo))
      Send(_ExchangeErr, surfaceProperty.Ptr(), "QORPartImportedFace.Info.ProcessSurf", 1);

    QORBaseUnknown_var importerObject;
    int surfaceId = 0;
    // A surface already known to the engine under the same id lends its importer, so faces sharing
    // a surface share the importer. Id 0 means no usable id and is not looked up, and the type is
    // checked because the id may belong to another kind of M2 object, which would make the cast
    // wrong.
    if (surfaceProperty && surfaceProperty->GetId(&surfaceId) == S_OK && surfaceId != 0) {
      QORMMMObject* found = m2Engine->Find(static_cast<unsigned int>(surfaceId));
      if (found && found->GetType() == QORMMMTypeSurface) {
        importerObject = static_cast<QORDXM2Surface*>(found)->GetImportedSurface();
        if (importerObject && Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
          SendText(_ExchangeErr, "[7803] Reusing existing Surface...");
      }
    }
    // Serves the choice of the failure text below: it separates an importer of an unsuitable kind
    // from having obtained none through the dispatcher.
    bool madeByDispatcher = false;
    if (!importerObject && typeAnswer == S_OK) {
      QORIExchangeElement_var element = documentEngine->CreateOutputElement(surfaceType);
      if (!element) {
        FailCreation(kCauseNoSurface, "<E> StaticMapping()->Construct renvoie NULL_var\n",
                     kKeyFaceSurfSup, surfaceProperty);
        return nullptr;
      }
      // The element is local to this block, so importerObject takes over holding the importer for
      // the rest of the method.
      importerObject = QORBaseUnknown_var(element.GetImpl());
      madeByDispatcher = true;
    }
    auto* surfaceImporter = dynamic_cast<QORPartImportedSurface*>(importerObject.Ptr());
    if (!surfaceImporter) {
      FailCreation(kCauseNoSurface,
                   madeByDispatcher ? "<E> Surface->GetImpl() renvoie NULL\n"
                                    : "<E> StaticMapping()->Construct renvoie NULL_var\n",
                   kKeyFaceSurfSup, surfaceProperty);
      return nullptr;
    }

    const unsigned char closedSurface = surfaceImporter->IsClosedSurface();
    // CheckLoopImportMode leaves -1 in place unless the options ask for p-curves. A mode below 1
    // tells the surface importer to make no working surfaces, so this has to be settled before its
    // CreateM2Y7.
    short importMode = -1;
    CheckLoopImportMode(face, importMode);
    if (importMode < 1)
      surfaceImporter->DoNotCreateWorkingSurfaces();
    // The importer gets a bare pointer to these points and may choose its surface by them, so they
    // are set before CreateM2Y7 and withdrawn right after it.
    std::unique_ptr<QORListValQORMathPoint> points;
    if (surfaceImporter->NeedToChooseSurface()) {
      PartTracePut(4, "Entite necessitant des points pour choisir la bonne surface\n");
      points = std::make_unique<QORListValQORMathPoint>();
      SelectPoints(face, points.get());
      surfaceImporter->SetPointsToChooseSurface(points.get());
    }
    QORBaseUnknown_var surfaceInput(surface);
    QORMMMObject* m2SurfaceObject = surfaceImporter->CreateM2Y7(surfaceInput, documentEngine);
    if (points) {
      points->RemoveAll();
      points.reset();
      surfaceImporter->CleanPointsToChooseSurface();
    }

    // --- Orientation ---------------------------------------------------------------------------
    _SurfaceParamReversed = face->IsParamReversed() != 0 ? 1 : 0;
    if (_SurfaceParamReversed && Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
      SendText(_ExchangeErr, "[7921]  -- The Surface parameters are reversed for this Face -- ");
    if (surfaceImporter->NeedToReverseForZEQ()) {
      _SurfaceParamReversed = _SurfaceParamReversed ? 0 : 1;
      if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
        SendText(_ExchangeErr, "[7924]  -- Reversion (ZEQ Torus case) -- ");
    }
    // The type is checked before the cast; a null object and one of another type both end in the
    // failure below.
    auto* m2Surface = m2SurfaceObject && m2SurfaceObject->GetType() == QORMMMTypeSurface
                          ? static_cast<QORDXM2Surface*>(m2SurfaceObject)
                          : nullptr;
    if (!m2Surface) {
      FailCreation(kCauseNoSurface, "<E> CreateM2Y7 de la surface support renvoie NULL\n",
                   kKeyFaceSurfSup, surfaceProperty);
      return nullptr;
    }
    int orientation = 1;
    if (_SurfaceParamReversed) {
      orientation = -1;
      if (QORPartFaceSpy::IsRecording())
        QORPartFaceSpy::SetReversed();
    }
    if (_RecoveryMode == 1 || _RecoveryMode == 3)
      orientation = -orientation;
    m2Face->SetSurface(m2Surface, orientation);

    // The face keeps its surface importer alive, with the patches it made.
    if (!_KeptImporters)
      _KeptImporters = new QORListPtrQORBaseUnknown;
    // The list stores bare pointers, so the face needs a reference of its own: importerObject
    // drops its hold when the method returns, yet RetrieveGeometry may still call the importer
    // later.
    surfaceImporter->AddRef();
    _KeptImporters->Append(surfaceImporter);
    int nbU = 0;
    int nbV = 0;
    const QORListPtrQORSurface* patches = m2Surface->GetSurfaces(nbU, nbV);
    // These patches are what RetrieveGeometry turns into skins in mode 0. Null entries are copied
    // too and are handed over there as missing patches.
    if (patches)
      for (int i = 1; i <= patches->Size(); ++i)
        _SupportSurfaces.Append((*patches)[i]);

    // --- Loops -------------------------------------------------------------------------------
    PartTracePut(2, "Transfert des frontieres\n");
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
    // A null list is a failure, whereas an empty one is not: with n equal to 0 a message is sent
    // and the face is returned with its surface but no loop.
    if (!loops) {
      FailCreation(kCauseNoLoops, "<E> Echec dans la recuperation de la frontiere\n", kKeyFaceLoop,
                   property);
      return nullptr;
    }
    const int n = loops->Size();
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Info.NbOfLoop", 0, n);
    if (QORPartFaceSpy::IsRecording())
      QORPartFaceSpy::AllocateLoops(n);
    _LoopCheckStatuses.RemoveAll();
    if (n == 0) {
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.NoLoop", 0);
    } else {
      // One box per input loop, at index i - 1, whether or not the loop gives an M2 loop. The size
      // is fixed up front, so the references passed on stay valid.
      std::vector<QORSurLimits> boxes(static_cast<std::size_t>(n));
      // made[i - 1]: the M2 loop input loop i made (null when it made none); m2Loops in order.
      std::vector<QORDXM2Loop*> made(static_cast<std::size_t>(n), nullptr);
      std::vector<QORDXM2Loop*> m2Loops;
      int outerIndex = -1;
      bool tinyLoop = false;
      // When set, the test after the last loop fails the face on purpose: with three loops, 1 and
      // 2 are processed normally and the failure comes at 3, once all of them have been made.
      const bool forceKO = QORPartSettings::Loaded()._ImportedFace.QORDXForceKO != 0;
      for (int i = 1; i <= n; ++i) {
        QORIExchangeLoop_var loop = (*loops)[i];
        QORIExchangeProperty_var loopProperty(loop);
        Send(_ExchangeErr, loopProperty.Ptr(), "QORPartImportedFace.Info.ProcessLoop", 0);
        int loopId = 0;
        if (!loopProperty || loopProperty->GetId(&loopId) != S_OK)
          loopId = 0;
        QORDXM2Loop* m2Loop = nullptr;
        int result = kLoopFailed;
        // Mode 2 alone tries the loop importer. If it gives no M2 loop, m2Loop stays null and the
        // block below makes one from the edges.
        if (importMode == 2 && loop) {
          // The loop importer's roads first; the face's own road when it gives no loop.
          auto* loopImporter = new QORPartImportedLoop(surfaceImporter, m2Face);
          QORBaseUnknown_var loopInput(loop);
          QORMMMObject* fromImporter = loopImporter->CreateM2Y7(loopInput, documentEngine);
          if (fromImporter && fromImporter->GetType() == QORMMMTypeLoop) {
            m2Loop = static_cast<QORDXM2Loop*>(fromImporter);
            result = kLoopBuilt;
            made[static_cast<std::size_t>(i - 1)] = m2Loop;
            m2Loops.push_back(m2Loop);
            unsigned char valid = 0;
            loopImporter->GetSurLimits(boxes[static_cast<std::size_t>(i - 1)], valid);
            // The AddRef is for the kept list and the Release below gives up the reference from
            // new. A successful importer thus stays alive with the face, while an unsuccessful one
            // goes at once.
            loopImporter->AddRef();
            _KeptImporters->Append(loopImporter);
          }
          loopImporter->Release();
        }
        if (!m2Loop && loop) {
          m2Loop = new QORDXM2Loop(loop.Ptr(), m2Engine, m2Face, static_cast<unsigned int>(loopId));
          // The box is emptied first because the edge creation receives it by reference and the
          // loop check reads it later.
          boxes[static_cast<std::size_t>(i - 1)].SetEmpty();
          result = CreateEdgesM2Y7NewProj(loop, m2Surface, m2Loop, m2Engine,
                                          boxes[static_cast<std::size_t>(i - 1)]);
          // A tiny loop is not an error. Its slot in made stays null and it is missing from
          // m2Loops, so the two lists no longer share positions: with loop 1 of 3 tiny, loop 3 is
          // the second entry of m2Loops.
          if (result == kLoopTiny) {
            PartTracePut(4, "<E> *** Pas loop 3D HRX (courbes minuscules) donc on n'ajoute pas la "
                            "loop a la face M2Y7 !!! ***\n");
            tinyLoop = true;
            // Never handed on: the loop may go now.
            delete m2Loop;
            m2Loop = nullptr;
          } else {
            made[static_cast<std::size_t>(i - 1)] = m2Loop;
            m2Loops.push_back(m2Loop);
          }
        }
        // One failed loop fails the whole face; it is not created with the remaining loops. A null
        // loop in the list also ends here, since its result is still kLoopFailed.
        if (result == kLoopFailed || (!m2Loop && result != kLoopTiny) || (forceKO && i == n)) {
          FailCreation(kCauseLoopFailed, "<E> Echec dans CreateEdgesM2Y7NewProj\n", kKeyCreateLoop,
                       loopProperty);
          return nullptr;
        }
        short outer = 0;
        if (loop && loop->IsOuterLoop(&outer) == S_OK) {
          // The first loop of several saying that it is not the outer one marks the outer loop as
          // undefined, even if a later loop claims the role. This later keeps _NotThin from being
          // set.
          if (i == 1 && n > 1 && !outer) {
            if (QORPartFaceSpy::IsRecording())
              QORPartFaceSpy::AddCause(kCauseOuterUndefined);
            _OuterLoopUndefined = 1;
          }
          // The index is -1 while no loop claims to be outer, the loop's number after one claim,
          // and 0 once there are several. Flags 0, 1, 0 give 2; flags 0, 1, 1 give 2 and then 0,
          // and a further claim leaves it at 0.
          if (outer)
            outerIndex = outerIndex == -1 ? i : 0;
        }
        if (QORPartFaceSpy::IsRecording())
          QORPartFaceSpy::NextLoop();
      }

      // --- Which loop goes first ---------------------------------------------------------------
      int pair[2] = {-1, -1};
      const QORListPtrQORSurface* grid = m2Surface->GetSurfaces(nbU, nbV);
      // A result of 0 proposes loop 1, a result of 2 or more proposes that loop, and 1, -1 or -2
      // propose none. Any result but 0 also sends a warning.
      const int v = ValidityLoopsSurface(grid, boxes.data(), n, pair, resolution);
      int proposed = 0;
      if (v == 0) {
        proposed = 1;
      } else {
        // The message needs a loop to point at: loop v when v is a loop number, loop 1 for the
        // negative results. Loop 1 exists because n is at least 1 in this branch.
        QORIExchangeProperty_var about((v >= 1 && v <= n) ? (*loops)[v] : (*loops)[1]);
        Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Warning.InvalidLoopSurface", 0, v);
        if (v == 1) {
          Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Error.LoopOutOfSurface", 0);
        } else if (v == -2) {
          if (Reached(_ExchangeErr, QORPartMessageLevel::kInfo))
            Send(_ExchangeErr, about.Ptr(),
                 closedSurface ? "QORPartImportedFace.Warning.Face143WithLoopsClosedSurf"
                               : "QORPartImportedFace.Warning.Face143WithLoops",
                 1);
        } else if (v >= 2) {
          proposed = v;
          Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Info.ChangeExternalLoop", 0, v);
        }
      }
      if (!m2Loops.empty()) {
        // The loop named first is an input loop; the M2 loops made may be fewer (tiny loops are
        // left out), so the choice goes through the input loop that made each M2 loop.
        int named = outerIndex > 0 ? outerIndex : 1;
        int canModify = -1;
        if (QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance())
          geometry->GetCanModifyLoopsOrder(canModify);
        if (proposed >= 1 && proposed <= n && made[static_cast<std::size_t>(proposed - 1)] &&
            canModify > 0)
          named = proposed;
        QORDXM2Loop* first =
            named >= 1 && named <= n ? made[static_cast<std::size_t>(named - 1)] : nullptr;
        // The named loop may have been tiny: if loop 1 of 3 left no M2 loop, the first one made,
        // here loop 2, leads instead.
        if (!first)
          first = m2Loops.front();
        // Only the leader changes place; the others keep the order of the input.
        std::vector<QORDXM2Loop*> order{first};
        for (QORDXM2Loop* m2Loop : m2Loops)
          if (m2Loop != first)
            order.push_back(m2Loop);
        for (QORDXM2Loop* m2Loop : order) {
          m2Face->AddLoop(m2Loop);
          if (Reached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
            // The position reported is the place among the loops made, counted from 1, and not the
            // sending order: an order of 3, 1, 2 is logged as 3, 1, 2.
            int position = 0;
            for (std::size_t k = 0; k < m2Loops.size(); ++k)
              if (m2Loops[k] == m2Loop)
                position = static_cast<int>(k) + 1;
            SendText(_ExchangeErr,
                     "[7804] - PLYX to M2Y7 - Sending Loop Nb. " + std::to_string(position));
          }
        }
      }
      if (n > 1 && _OuterLoopUndefined == 0)
        _NotThin = 1;
      // A face whose one loop is tiny has no boundary left and is given up without FailCreation.
      // With two loops, one of them tiny, the face stays with the other.
      if (tinyLoop && n == 1) {
        _M2Y7Object = nullptr;
        _NotThin = 0;
      }
    }

    // --- End of a creation that did not fail --------------------------------------------------
    // At dump level 5 the face's geometry is also copied into a VRAX file of its own.
    if (QORDXHRXGetDumpLevel() == kDumpLevelCopy)
      CreateFileVRAX(input);
    if (DumpOn() && _FaceSpy) {
      QORPartFaceSpy::SetCurrent(_FaceSpy);
      QORPartFaceSpy::Dump(_FaceSpy, 0);
    }
    // Catches the case of the single tiny loop, which gets here without having recorded a failure.
    if (!_M2Y7Object)
      _CreationSucceeded = 0;
    if (DumpOn())
      QORPartFaceSpy::SetCurrent(_FaceSpy);
    return _M2Y7Object;
  } catch (...) {
    // The property was obtained before the try, so the message can still name the face whatever
    // step threw.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    FailCreation(kCauseException, "<E> Exception capturee dans QORPartImportedFace::CreateM2Y7\n",
                 kKeyQORCatch, property);
    return nullptr;
  }
}

// The mode goes in and out. Starting from -1, it stays -1 unless the options give 1 or 2 for
// p-curves; then it becomes 1, and 2 if some edge use has a p-curve. Both 1 and 2 keep the
// surface's working surfaces in CreateFaceM2Y7, but 2 is needed for the loop importer to be tried.
void QORPartImportedFace::CheckLoopImportMode(QORIExchangeFace_var& face, short& mode) {
  if (!face)
    return;
  QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance();
  short pcurves = -1;
  if (geometry)
    geometry->GetModeImportPCurves(pcurves);
  if (geometry && (pcurves == 1 || pcurves == 2))
    mode = 1;
  if (mode < 1)
    return;
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
  if (loops) {
    for (int i = 1; i <= loops->Size(); ++i) {
      QORIExchangeLoop_var loop = (*loops)[i];
      if (!loop)
        continue;
      std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
      if (!uses)
        continue;
      for (int j = 1; j <= uses->Size(); ++j) {
        QORIExchangeEdgeUse_var use = (*uses)[j];
        // One p-curve on any edge use of any loop is enough, so the search stops there and the
        // message about 3D curves alone is not sent.
        if (use && use->GetPCurve()) {
          mode = 2;
          return;
        }
      }
    }
  }
  // The environment variable forces mode 2 although the search found no p-curve; the message below
  // is still sent.
  if (MixedModeAsked())
    mode = 2;
  if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors))
    SendText(_ExchangeErr, "[7929]  -- No PCurve -- Only 3D Curves -- ");
}

// Gathers vertices from the first two loops at most, for a surface importer that must choose
// between surfaces. The list may stay empty, as missing loops, edges and vertices are passed over.
void QORPartImportedFace::SelectPoints(QORIExchangeFace_var& face, QORListValQORMathPoint* points) {
  if (!face || !points)
    return;
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
  if (!loops || loops->Size() == 0)
    return;
  int firstLoop = 1;
  const int lastLoop = loops->Size() >= 2 ? 2 : 1;
  QORIExchangeLoop_var loop1 = (*loops)[1];
  short outer = 0;
  // When loop 1 is the outer one, the points come from loop 2 alone; with a single loop, lastLoop
  // is 1 and that loop is still used. If loop 1 is not outer or does not say, both loops are read.
  if (loop1 && loop1->IsOuterLoop(&outer) == S_OK && outer != 0)
    firstLoop = lastLoop;
  for (int i = firstLoop; i <= lastLoop; ++i) {
    QORIExchangeLoop_var loop = (*loops)[i];
    if (!loop)
      continue;
    std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
    if (!uses)
      continue;
    for (int j = 1; j <= uses->Size(); ++j) {
      QORIExchangeEdgeUse_var use = (*uses)[j];
      if (!use)
        continue;
      QORIExchangeEdge_var edge = use->GetEdge();
      if (!edge)
        continue;
      // Orientation 0 takes the start vertex and any other value the end vertex, so an edge use
      // gives one point at most. A vertex that does not answer adds nothing, and the zeros set
      // below never stand in for it.
      QORIExchangeVertex_var vertex =
          use->GetOrientation() == 0 ? edge->GetStartVertex() : edge->GetEndVertex();
      double xyz[3] = {0.0, 0.0, 0.0};
      if (vertex && vertex->GetPoint(xyz) == S_OK)
        points->Append(QORMathPoint(xyz[0], xyz[1], xyz[2]));
    }
  }
  PartTracePrint(4, "Nombre de points utilises pour choisir la surface: %d\n", points->Size());
}

// Compares the loops' boxes with the surface's UV box. It returns -1 when that cannot be done, 0
// or 1 straight from the loop check, the number of another loop that should lead, or -2 when no
// such loop is found.
int QORPartImportedFace::ValidityLoopsSurface(const QORListPtrQORSurface* surfaces,
                                              const QORSurLimits* boxes, int n, int* pair,
                                              double resolution) {
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (!tools)
    return -1;
  QORSurLimits surfaceBox;
  if (tools->GetSurfacesUVBox(surfaces, surfaceBox) != S_OK)
    return -1;
  const int inside = tools->CheckLoopInSurface(surfaceBox, boxes, n, resolution);
  // Values below 2 are final and go back unchanged; from 2 on, the search for an external loop
  // starts.
  if (inside < 2)
    return inside;
  int external = 0;
  tools->DetectExternalLoop(boxes, n, external, resolution);
  // The index found is counted from 0 while the caller counts loops from 1, hence the added 1:
  // index 2 of 4 boxes gives loop 3. Index 0 is also the starting value, so it names no loop and
  // falls through to the search for two boundaries.
  if (external > 0 && external < n)
    return external + 1;
  // The answer fills pair and selects the text, but does not alter the result: it is -2 whether or
  // not two boundaries were found.
  const HRESULT found = tools->GetBoundaryParams(boxes, n, pair);
  if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    if (found == S_OK)
      SendText(_ExchangeErr, "[7801] Index of external boundary in the array should be " +
                                 std::to_string(pair[0]) + " and " + std::to_string(pair[1]));
    else
      SendText(_ExchangeErr, "[7802] Impossible to determine 2 external boundaries");
  }
  return -2;
}
