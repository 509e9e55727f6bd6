// Loop importer: the choice of representation, the attempts of CreateM2Y7 and the owner's
// accessors.
#include "QORPartImportedLoop.h"

#include "QORCloneManager.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Loop.h"
#include "QORDXStats.h"
#include "QORExchangeErr.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORPartImportedLoopSupport.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"

// The loop's class record spells its late type as it always has.
QOR_IMPLEMENT_CLASS(QORPartImportedLoop, QORClassPlain, QORPartImportedElement, "QORnull",
                    "Dravonel")

namespace {

/// Statistics of the attempts: counters, timers and memory measures of the 2D (and mixed) and
/// of the 3D representation.
constexpr int kCounter2DLoops = 7;
constexpr int kCounter3DLoops = 8;
constexpr int kTimer2D = 2;
constexpr int kTimer3D = 3;
constexpr int kMemory2D = 3;
constexpr int kMemory3D = 4;

/// The p-curve import mode that lets every edge use choose for itself.
constexpr short kModeMixed = 2;

// Does nothing when no statistics are being gathered. Each call needs an EndAttempt with the same
// timer and memory numbers, or the measure stays open.
void StartAttempt(int counter, int timer, int memory) {
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (!stats)
    return;
  stats->Add(counter, 1);
  stats->StartTimer(timer);
  stats->StartMemoryUsed(memory);
}

void EndAttempt(int timer, int memory) {
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (!stats)
    return;
  stats->EndTimer(timer);
  stats->EndMemoryUsed(memory);
}

} // namespace

// Both pointers are borrowed: the destructor clears them without deleting, so the support and the
// owner must outlive their use here.
QORPartImportedLoop::QORPartImportedLoop(QORPartImportedSurface* support,
                                         QORDXM2TrimmedSurface* owner)
    : _SupportSurface(support), _M2Owner(owner) {
  PartTracePut(1, "*** PURIFY : ------> COPYCONSTRUCTOR QORPartImportedLoop ***\n");
}

QORPartImportedLoop::QORPartImportedLoop() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedLoop");
}

QORPartImportedLoop::~QORPartImportedLoop() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedLoop");
  // These five belong to others and are only cleared. What follows is owned by the importer and is
  // freed.
  _SupportSurface = nullptr;
  _M2Owner = nullptr;
  _ListForGeometry = nullptr;
  _AmbiguityList = nullptr;
  _LoopFirstPCurve = nullptr;
  FreeCurveLists();
  FreeEdgeArrays();
  delete _CloneManager;
  _CloneManager = nullptr;
  delete _Edges;
  _Edges = nullptr;
  // The list counts from 1 and may hold null entries. The importers are reference counted, so each
  // is released rather than deleted before the list is emptied.
  for (int i = 1; i <= _EdgeUseImporters.Size(); ++i)
    if (QORBaseUnknown* importer = _EdgeUseImporters[i])
      importer->Release();
  _EdgeUseImporters.RemoveAll();
}

// --- Choice of representation -------------------------------------------------------------------

void QORPartImportedLoop::ChooseLoopRepresentation(const QORIExchangeLoop_var& loop) {
  // The choice is made once per importer. Without a loop or a support nothing is decided and
  // _ChoiceMade stays unset, so a later call can still decide.
  if (!loop || !_SupportSurface || _ChoiceMade)
    return;
  QORIExchangeProperty_var property(loop.Ptr());
  QORExchangeErr* sink = _ExchangeErr;
  auto send = [&](const char* key, int level) {
    if (sink)
      sink->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, level);
  };
  // Unlike send, this checks the sink's current level itself before sending anything.
  auto sendFrom = [&](const char* key, int level) {
    if (sink && sink->GetCurLevel() >= level)
      send(key, level);
  };

  // Stays at -1 when there is no options object, which rules out the mixed mode and leaves the
  // choice to the loop's own answers.
  short mode = -1;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
    options->GetModeImportPCurves(mode);
  if (mode == kModeMixed) {
    _MixedBySettings = 1;
    send("QORPartImportedLoop.Info.ProcessingMixed2D3DBecauseSettings",
         QORPartMessageLevel::kAlways);
    // The usable and preferred flags are left alone here, since CreateM2Y7 looks at
    // _MixedBySettings before any of them.
    _ChoiceMade = 1;
    return;
  }

  unsigned char flag = 0;
  int preferred = 0;
  const HRESULT flagAnswer = loop->GetLoopFlag(&flag);
  // The answer is not checked, so preferred keeps its 0 when the loop writes nothing.
  loop->GetPreferredLoopRepresentation(&preferred);
  if (flagAnswer == S_OK) {
    // A zero flag means the loop holds a single representation and the preferred value tells
    // which; anything other than 2D is taken as 3D. With a non-zero flag both remain open and only
    // the preference is recorded.
    if (flag == 0) {
      if (preferred == kLoopRepresentation2D) {
        _Usable3D = 0;
        send("QORPartImportedLoop.Warning.Only2DNo3D", QORPartMessageLevel::kAlways);
      } else {
        _Usable2D = 0;
        send("QORPartImportedLoop.Warning.Only3DNo2D", QORPartMessageLevel::kAlways);
      }
    } else if (preferred == kLoopRepresentation3D) {
      _Prefer3D = 1;
      sendFrom("QORPartImportedLoop.Info.Pref3D", QORPartMessageLevel::kErrors);
    }
    // The surface can still veto 2D, by its type or through CanUse2D. A loop holding only 2D on
    // such a surface ends with nothing usable and gets the NoLoop message below.
    if (_Usable2D) {
      if (_SurfaceType == kSurfaceTypeNo2D) {
        _Usable2D = 0;
        sendFrom("QORPartImportedLoop.Info.Surface114", QORPartMessageLevel::kErrors);
      } else {
        _Usable2D = _SupportSurface->CanUse2D() ? 1 : 0;
        if (!_Usable2D)
          sendFrom("QORPartImportedLoop.Info.CannotUse2DBecauseSurf", QORPartMessageLevel::kErrors);
      }
    }
  } else {
    // A loop that does not say what it holds is judged by what it gives.
    QORListValQORIExchangeEdgeUse_var* uses = loop->EnumEdgesUses();
    // A null list counts as empty. Only the count matters, so each list is deleted as soon as it
    // has been read.
    _Usable2D = uses && uses->Size() > 0 ? 1 : 0;
    delete uses;
    QORListValQORIExchangeEdge_var* edges = loop->EnumEdges();
    _Usable3D = edges && edges->Size() > 0 ? 1 : 0;
    delete edges;
    if (_Usable2D && _Usable3D && preferred == kLoopRepresentation3D) {
      _Prefer3D = 1;
      sendFrom("QORPartImportedLoop.Info.Pref3D", QORPartMessageLevel::kErrors);
    }
  }

  // The choice counts as made even after this error. CreateM2Y7 then finds nothing to attempt
  // outside the mixed mode and returns null.
  if (!_Usable2D && !_Usable3D) {
    send("QORPartImportedLoop.Error.NoLoop", QORPartMessageLevel::kAlways);
  } else {
    if (QORPartSettings::Loaded()._ImportedLoop.QORDXOnly2DLoop >= 1)
      _Usable3D = 0;
    // A preference for 3D only needs recording when there is a 2D road it could displace.
    if (_Usable2D) {
      QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      if (options && options->GetLoopRepresentation() == 0) {
        send("QORPartImportedLoop.Info.Processing3DBecauseSettings", QORPartMessageLevel::kAlways);
        _Prefer3D = 1;
      }
    }
  }
  _ChoiceMade = 1;
}

void QORPartImportedLoop::GetRepresentationFlags(unsigned char& usable2D, unsigned char& usable3D,
                                                 unsigned char& prefer3D,
                                                 unsigned char& mixed) const {
  usable2D = _Usable2D;
  usable3D = _Usable3D;
  prefer3D = _Prefer3D;
  mixed = _MixedBySettings;
}

// --- CreateM2Y7 ----------------------------------------------------------------------------------

QORMMMObject* QORPartImportedLoop::CreateM2Y7(QORBaseUnknown_var& input,
                                              QORPartInterface* documentEngine) {
  // The tried flags outlive the call, so calling again takes up what is left. With both usable and
  // no preference, the first call builds in 2D and goes on to 3D only if that fails; after a 2D
  // success, a second call builds in 3D. With 3D preferred, the first call tries 3D alone and the
  // second tries 2D.
  if (!documentEngine)
    return nullptr;
  QORIExchangeLoop_var loop(input);
  ChooseLoopRepresentation(loop);
  const unsigned int id = static_cast<unsigned int>(LoopPropertyId(input));
  QORDXM2Engine* engine = documentEngine->GetDXM2Engine();
  // Cleared first, so a failed call does not leave the previous call's object behind.
  _M2Y7Object = nullptr;

  // Once both representations count as tried the mixed road has had its turn.
  if (_MixedBySettings && !(_Tried2D && _Tried3D)) {
    StartAttempt(kCounter2DLoops, kTimer2D, kMemory2D);
    auto* m2Loop = new QORDXM2Loop(input.Ptr(), engine, _M2Owner, id);
    // The engine judges the loop; whatever the edge uses gave is handed on.
    CreateMixedLoop(loop, documentEngine, m2Loop, engine);
    EndAttempt(kTimer2D, kMemory2D);
    // Marking both makes Is2DDone and Is3DDone answer true, and a further call then returns null
    // instead of building the mixed loop again.
    _Tried2D = 1;
    _Tried3D = 1;
    _M2Y7Object = m2Loop;
    return m2Loop;
  }

  QORDXM2Loop* m2Loop = nullptr;
  bool lastSucceeded = false;
  // When 3D is preferred, 2D has to wait until 3D has been tried or marked as done.
  if (!_Tried2D && _Usable2D && (!_Prefer3D || _Tried3D)) {
    StartAttempt(kCounter2DLoops, kTimer2D, kMemory2D);
    m2Loop = new QORDXM2Loop(input.Ptr(), engine, _M2Owner, id);
    lastSucceeded = Create2DLoop(loop, documentEngine, m2Loop, engine) == 1;
    _Tried2D = 1;
    EndAttempt(kTimer2D, kMemory2D);
    if (lastSucceeded)
      _BuiltIn2D = 1;
  }

  if (!_Tried3D && _Usable3D) {
    // A 2D loop that succeeded without a 3D preference is final for this call; 3D stays untried
    // and is left for a later one.
    if (!_Prefer3D && lastSucceeded) {
      _M2Y7Object = m2Loop;
      return m2Loop;
    }
    _BuiltIn2D = 0;
    // Here m2Loop is either null or the loop of a failed 2D attempt. The 3D attempt starts from a
    // fresh object so that nothing half-built is carried over.
    delete m2Loop;
    m2Loop = new QORDXM2Loop(input.Ptr(), engine, _M2Owner, id);
    StartAttempt(kCounter3DLoops, kTimer3D, kMemory3D);
    // Curves already made through Get3DCurves are used as they are; otherwise they are made now.
    // The edges are built only once the curves are there.
    lastSucceeded = _3DCurvesMade || Create3DCurves(loop, documentEngine) == 1;
    if (lastSucceeded)
      lastSucceeded = CreateEdgesFrom3DCurves(loop, documentEngine, m2Loop, engine) == 1;
    // Set whatever the outcome, so a failed 3D attempt is not repeated.
    _Tried3D = 1;
    EndAttempt(kTimer3D, kMemory3D);
  }

  if (!lastSucceeded) {
    // Never handed out, so the engine lets it go.
    delete m2Loop;
    return nullptr;
  }
  _M2Y7Object = m2Loop;
  return m2Loop;
}

// --- Owner collaboration -------------------------------------------------------------------------

void QORPartImportedLoop::GetSurLimits(QORSurLimits& box, unsigned char& valid) const {
  // The box is copied whether or not it holds anything; the caller must look at valid before using
  // it.
  box = _LoopBox;
  valid = _BoxValid;
}

void QORPartImportedLoop::IsBuiltIn2D(unsigned char& builtIn2D) const { builtIn2D = _BuiltIn2D; }

// A representation that cannot be used counts as done, so the owner can tell when nothing is left
// to try.
bool QORPartImportedLoop::Is2DDone() const { return _Tried2D || !_Usable2D; }

bool QORPartImportedLoop::Is3DDone() const { return _Tried3D || !_Usable3D; }

void QORPartImportedLoop::Set2DDone() { _Tried2D = 1; }

// Besides skipping the 3D attempt, this opens the 2D one when 3D is preferred, as CreateM2Y7 waits
// for this flag.
void QORPartImportedLoop::Set3DDone() { _Tried3D = 1; }

// Takes effect on the choice only if set before the first CreateM2Y7 that decides it; a later
// change does not reopen the choice.
void QORPartImportedLoop::SetSupportSurface(QORPartImportedSurface* support) {
  _SupportSurface = support;
}

void QORPartImportedLoop::SetListForGeometry(QORListPtrQORGeometry* list) {
  _ListForGeometry = list;
}

void QORPartImportedLoop::SetAmbiguityList(QORListPtrQORPartImportedInvalidElement* list) {
  _AmbiguityList = list;
}

// Read when the representation is chosen, so it has to be set before that happens.
void QORPartImportedLoop::SetSurfaceType(unsigned short type) { _SurfaceType = type; }

// The returned list still belongs to the importer and must not be deleted by the caller. Its size
// decides success, not the answer of Create3DCurves; an empty result frees the lists and gives
// null.
QORListPtrQORCurve* QORPartImportedLoop::Get3DCurves(QORBaseUnknown_var& input,
                                                     QORPartInterface* documentEngine) {
  QORIExchangeLoop_var loop(input);
  Create3DCurves(loop, documentEngine);
  if (_Curves3D && _Curves3D->Size() > 0) {
    // Lets CreateM2Y7 reuse these curves rather than make them a second time.
    _3DCurvesMade = 1;
    return _Curves3D;
  }
  FreeCurveLists();
  return nullptr;
}

void QORPartImportedLoop::FreeCurveLists() {
  // Both members may point to the same list, which must be deleted only once.
  if (_OrientedCurves != _Curves3D)
    delete _OrientedCurves;
  delete _Curves3D;
  _OrientedCurves = nullptr;
  _Curves3D = nullptr;
}

// Pointers and counts are reset after freeing, so calling this again, as the destructor may do, is
// harmless.
void QORPartImportedLoop::FreeEdgeArrays() {
  delete _C2Surfaces;
  _C2Surfaces = nullptr;
  _NbU = 0;
  _NbV = 0;
  delete[] _TabNbCurves;
  delete[] _TabDegenerate;
  delete[] _TabNbClosed;
  delete[] _TabReversed;
  _TabNbCurves = nullptr;
  _TabDegenerate = nullptr;
  _TabNbClosed = nullptr;
  _TabReversed = nullptr;
}

QORCloneManager* QORPartImportedLoop::GetCloneManager(QORPartInterface* documentEngine) {
  // Made on first request and kept until the destructor. Without a container, or when memory runs
  // out, the result is null and the next call tries again.
  if (!_CloneManager && documentEngine) {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (container)
      _CloneManager = new (std::nothrow) QORCloneManager(container.Ptr(), QORCloneDeep);
  }
  return _CloneManager;
}
