// Trimmed-surface importer: the M2 face of one exchange trimmed surface, its support, its loops
// and the choice of the outer loop, the placement it carries, and its report.
#include "QORPartImportedTrimmedSurface.h"

#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Surface.h"
#include "QORDXM2TrimmedSurface.h"
#include "QORDXMemoryManagement.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeOffsetSurface.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeTrimmedSurface.h"
#include "QORMMMObject.h"
#include "QORMath3x3Matrix.h"
#include "QORMathTransformation.h"
#include "QORMathVector.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedBSplineSurface.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedInvalidElement.h"
#include "QORPartImportedLoop.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORSurLimits.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

using namespace QORPartImportedElementSupport;

// Builds the M2 face of an exchange trimmed surface: placement first, then the support surface
// through its own importer, then the loops with the outer one in front. A first attempt records in
// _2DDone and _3DDone which curve representations its loops used; ErrorHandling compares the two
// and may ask for the alternate attempt, which builds the loops with the other one. Both attempts
// run through CreateGlobalM2Y7 and share the container, the placement, the list of made geometry
// and the ambiguity records. Failures are reported through messages, dump causes and a null M2
// object, not by exceptions.
QOR_IMPLEMENT_CLASS(QORPartImportedTrimmedSurface, QORClassPlain, QORPartImportedElement,
                    QORNullLateType, "Dravonel")

namespace {

// Dump causes of this importer.
constexpr int kCauseNoSupport = 4;
// This cause stands for a loop that could not be built and was not in 2D either; a loop lost in 2D
// is skipped and does not fail the face.
constexpr int kCauseLoopFailed = 5;
constexpr int kCauseException = 6;

// Exchange type numbers the importer tells apart.
constexpr short kTypeBounded = 143;
// CreateGlobalM2Y7 looks through an offset surface to its basis, so _SupportType holds the basis
// type whenever the offset interface is available.
constexpr short kTypeOffset = 140;
constexpr unsigned short kTypeBSpline = 128;

// A loop whose box is not valid widens the tolerance of the loop checks to this many resolutions.
constexpr double kInvalidBoxFactor = 100.0;
// A rotation part whose determinant is smaller than this is singular.
constexpr double kSingularDeterminant = 1e-9;

// Dump levels at which a face record of a created element is written.
constexpr int kDumpCreatedFrom = 4;
// Compared for equality, not as a minimum: the VRAX file of a failed element is written at this
// level only.
constexpr int kDumpVRAX = 1;

bool DumpOn() { return QORDXHRXGetDumpLevel() > 0; }

// Does nothing when no record is current, so callers need not check for one.
void DumpCurrent(int ok) {
  if (QORPartFaceSpy* record = QORPartFaceSpy::GetCurrent())
    QORPartFaceSpy::Dump(record, ok);
}

// Gives 0 for a missing property or an answer other than S_OK, so callers can compare the type
// without testing the pointer first.
short TypeOf(const QORIExchangeProperty_var& property) {
  short type = 0;
  if (!property || property->GetType(&type) != S_OK)
    return 0;
  return type;
}

// Asks in two ways, because a support may offer the face interface directly or only name it as its
// surface type. A null support is no face.
bool IsFace(const QORIExchangeSurface_var& surface) {
  if (!surface)
    return false;
  if (QORIExchangeFace_var(surface))
    return true;
  IID type{};
  return surface->GetSurfaceType(&type) == S_OK && type == IID_QORIExchangeFace;
}

} // namespace

QORPartImportedTrimmedSurface::QORPartImportedTrimmedSurface() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedTrimmedSurface");
}

// The made geometry is cleaned first, while the container pointer is still held. _ClippingLoop is
// reference counted and must be released, not deleted; _OwnTransfo belongs to this object alone.
QORPartImportedTrimmedSurface::~QORPartImportedTrimmedSurface() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedTrimmedSurface");
  // Only what is known to be still in the container: a failed element's leftovers went already.
  CleanMadeGeometry(false);
  ReleaseAmbiguityRecords();
  _ExchangeErr = nullptr;
  _SupportType = 0;
  if (_ClippingLoop)
    _ClippingLoop->Release();
  _ClippingLoop = nullptr;
  _Container = nullptr;
  _FaceCells.RemoveAll();
  delete _OwnTransfo;
}

// The list holds one reference per record, released here, and is emptied at once so that a second
// call releases nothing twice.
void QORPartImportedTrimmedSurface::ReleaseAmbiguityRecords() {
  for (int i = 1; i <= _AmbiguityRecords.Size(); ++i)
    if (QORPartImportedInvalidElement* record = _AmbiguityRecords[i])
      record->Release();
  _AmbiguityRecords.RemoveAll();
}

QORBaseUnknown_var QORPartImportedTrimmedSurface::Create(QORBaseUnknown_var& input,
                                                         QORIExchangeInterface_var& document) {
  return CreateWithM2Y7(input, document);
}

// Makes no geometry and always returns null; its only effect is to remember the container of the
// given engine.
QORListValQORBaseUnknown_var*
QORPartImportedTrimmedSurface::CreateInBrastin(QORBaseUnknown_var&,
                                               QORPartInterface* documentEngine) {
  if (documentEngine)
    _Container = documentEngine->GetGeometricContainer();
  return nullptr;
}

QORMMMObject* QORPartImportedTrimmedSurface::CreateM2Y7(QORBaseUnknown_var& input,
                                                        QORPartInterface* documentEngine) {
  return CreateGlobalM2Y7(input, documentEngine, 1);
}

QORMMMObject* QORPartImportedTrimmedSurface::AlternateCreateM2Y7(QORBaseUnknown_var& input,
                                                                 QORPartInterface* documentEngine) {
  // The flags must be set after the call, not before: CreateImportedLoop reads them during it to
  // learn which representation the first try used up.
  QORMMMObject* made = CreateGlobalM2Y7(input, documentEngine, 0);
  // Both representations have been tried now: no further attempt is asked for.
  _2DDone = 1;
  _3DDone = 1;
  return made;
}

// The entry point for both attempts. Tagging sits here and not in the overload below because that
// one calls itself for a face lying on a face, and the geometry must be tagged once, after the
// whole run. It also happens when the run failed.
QORMMMObject* QORPartImportedTrimmedSurface::CreateGlobalM2Y7(QORBaseUnknown_var& input,
                                                              QORPartInterface* documentEngine,
                                                              unsigned char firstTry) {
  QORMMMObject* made = CreateGlobalM2Y7(input, documentEngine, firstTry, 0);
  TagMadeGeometry();
  return made;
}

// Does the work of one attempt. A depth of 0 is the element asked for and 1 is a face found as its
// support. The result is kept in _M2Y7Object as well as returned, and the failure roads after the
// face is created clear it, so that later steps such as UpDateListFaceHRX do not use a half-made
// face.
QORMMMObject* QORPartImportedTrimmedSurface::CreateGlobalM2Y7(QORBaseUnknown_var& input,
                                                              QORPartInterface* documentEngine,
                                                              unsigned char firstTry, int depth) {
  if (!documentEngine)
    return nullptr;
  if (!_Container)
    _Container = documentEngine->GetGeometricContainer();
  if (!_Container)
    return nullptr;
  PartTracePut(2, " ****************************************** \n");
  PartTracePut(2, " QORPartImportedTrimmedSurface::CreateM2Y7 \n");
  PartTracePut(2, " ****************************************** \n");

  QORIExchangeProperty_var property;
  try {
    // Runs before anything new is made, so this attempt does not start with leftovers of the
    // previous one. The handler at the end calls it again for the same reason.
    IntermediateCleaner();
    if (QORDXMemoryManagement* memory = QORDXMemoryManagement::GetDXMemoryManagement())
      if (memory->MemoryWarningOccured() != 0) {
        _M2Y7Object = nullptr;
        return nullptr;
      }
    QORIExchangeTrimmedSurface_var trimmed(input);
    if (!trimmed)
      return nullptr;
    property = QORIExchangeProperty_var(input);
    if (!property)
      return _M2Y7Object;
    _InputProperty = property;

    int id = -1;
    if (property->GetId(&id) != S_OK)
      id = -1;
    if (DumpOn())
      QORPartFaceSpy::NewForSurface(id);
    // Noted now because CreateLoops needs it twice: to set the engine mode and to allow a change
    // of outer loop.
    if (TypeOf(property) == kTypeBounded)
      _Bounded = 1;

    // The support: the element itself when it is a surface (and not a face), else its surface.
    QORIExchangeSurface_var support(input);
    // An input that is both a surface and a face must not serve as its own support, hence the
    // second test.
    if (!support || QORIExchangeFace_var(input))
      support = trimmed->GetSurface();
    QORIExchangeProperty_var supportProperty(support);
    int supportId = 0;
    // The M2 objects of the support and of the face must differ.
    if (supportProperty && supportProperty->GetId(&supportId) == S_OK && supportId == id)
      ++id;
    _UnboundedPlane = 0;

    QORDXM2Engine* engine = documentEngine->GetDXM2Engine();
    if (!engine)
      return nullptr;
    auto* m2Face = new QORDXM2TrimmedSurface(input.Ptr(), engine, static_cast<unsigned int>(id));
    _M2Y7Object = m2Face;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    // Only a colour that was really read counts as overriding; otherwise the colour members keep
    // their former values.
    if (property->GetColor(red, green, blue) == S_OK) {
      _Red = red;
      _Green = green;
      _Blue = blue;
      _IsOverRiding = 1;
    }
    // Settled before the support is converted, so an element with an unusable placement is
    // recorded as invalid without making any surface.
    if (!RetrieveTransfo(trimmed)) {
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      _M2Y7Object = nullptr;
      return nullptr;
    }
    PartTracePut(2, "Transfert de la Surface Support\n");
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedFace.Info.ProcessSurf",
           QORPartMessageLevel::kInfo);

    if (IsFace(support)) {
      Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedFace.Error.SurfaceIsAFace",
           QORPartMessageLevel::kAlways);
      Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedFace.Info.SurfaceOf2ndFace",
           QORPartMessageLevel::kAlways);
      // Followed one level deep: a face whose support is again a face gives nothing.
      if (depth >= 1) {
        _M2Y7Object = nullptr;
        return nullptr;
      }
      // The inner face takes over entirely: the call sets _InputProperty and _M2Y7Object anew from
      // it, and its loops are the ones built.
      QORBaseUnknown_var inner(support);
      return CreateGlobalM2Y7(inner, documentEngine, firstTry, depth + 1);
    }

    _SupportType = static_cast<unsigned short>(TypeOf(supportProperty));
    // For an offset of a B-spline the type becomes 128, so the clipping test below and the loops
    // see the basis and not the offset.
    if (_SupportType == static_cast<unsigned short>(kTypeOffset)) {
      if (QOR_var<QORIExchangeOffsetSurface> offset(support); offset) {
        QORIExchangeProperty_var basis(offset->GetBasisSurface(QORBaseUnknown_var()));
        _SupportType = static_cast<unsigned short>(TypeOf(basis));
      }
    }

    // Tested only here because the steps above accept a null support: IsFace answers false and
    // TypeOf gives 0.
    if (!support) {
      TraiteEchecCreateM2Y7(kCauseNoSupport, "<E> MyFace->GetSurface() renvoie NULL_var\n");
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceSurf",
           QORPartMessageLevel::kAlways);
      _M2Y7Object = nullptr;
      return nullptr;
    }

    // --- The support's importer ----------------------------------------------------------------
    IID surfaceType{};
    const HRESULT typeAnswer = support->GetSurfaceType(&surfaceType);
    PartTracePrint(4, "Reference Surface of the Face Is of Type = %s\n", support->IsA());
    QORBaseUnknown_var importerObject;
    bool fromDispatcher = false;
    if (typeAnswer == S_OK) {
      // The engine is asked first and the static mapping is the fallback. Either success sets
      // fromDispatcher, which only selects the trace text below.
      QORIExchangeElement_var element = documentEngine->CreateOutputElement(surfaceType);
      if (!element)
        if (const QORExchangeMapping* mapping = StaticMapping())
          element = QORIExchangeElement_var(mapping->Construct(surfaceType));
      if (element) {
        importerObject = QORBaseUnknown_var(element.GetImpl());
        fromDispatcher = true;
      }
    }
    // A plain pointer into the object held by importerObject, so it is valid only as long as that
    // variable keeps its reference.
    auto* supportImporter = dynamic_cast<QORPartImportedSurface*>(importerObject.Ptr());
    if (!supportImporter) {
      Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedFace.Error.FaceSurfSup",
           QORPartMessageLevel::kAlways);
      TraiteEchecCreateM2Y7(kCauseNoSupport,
                            fromDispatcher ? "<E> Surface->GetImpl() renvoie NULL\n"
                                           : "<E> StaticMapping()->Construct renvoie NULL_var\n");
      _M2Y7Object = nullptr;
      return nullptr;
    }

    // --- Clipping of a B-spline support to its first loop -------------------------------------
    int fitting = 0;
    double fittingTolerance = _Container->GetResolution();
    if (QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance())
      geometry->UseFittingApprox(fitting, fittingTolerance);
    // Must run before the support is converted, because the curves of the first loop have to reach
    // the B-spline importer while it can still use them. Either the clipping setting or the
    // fitting option is enough to ask for it.
    if (_SupportType == kTypeBSpline &&
        (QORPartSettings::Loaded()._ImportedTrimmedSurface.isClipping != 0 || fitting != 0))
      CreateLoopExterne(supportImporter, m2Face, trimmed, documentEngine, supportProperty);

    QORBaseUnknown_var supportInput(support);
    QORMMMObject* m2Object = supportImporter->CreateM2Y7(supportInput, documentEngine);
    // The type is checked before the static cast; another kind of M2 object is treated like a
    // missing surface.
    auto* m2Surface = m2Object && m2Object->GetType() == QORMMMTypeSurface
                          ? static_cast<QORDXM2Surface*>(m2Object)
                          : nullptr;
    if (!m2Surface) {
      Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedFace.Error.FaceSurfSup",
           QORPartMessageLevel::kAlways);
      TraiteEchecCreateM2Y7(kCauseNoSupport, "<E> CreateM2Y7 de la surface support renvoie NULL\n");
      _M2Y7Object = nullptr;
      return nullptr;
    }
    m2Face->SetSurface(m2Surface, 1);
    int nbU = 0;
    int nbV = 0;
    const QORListPtrQORSurface* c2Surfaces = m2Surface->GetSurfaces(nbU, nbV);
    if (c2Surfaces)
      for (int i = 1; i <= c2Surfaces->Size(); ++i)
        if (QORSurface* patch = (*c2Surfaces)[i]) {
          // The patches go into the same list the loops are given for their own geometry, so
          // everything made for this face is recorded in one place.
          _MadeGeometry.Append(patch);
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
            const QORSurLimits current = patch->GetLimits();
            if (!current.IsEmpty()) {
              char text[200];
              std::snprintf(text, sizeof text,
                            "[7904] Cur Limits de la Surface No. %d U : %g --> %g ; V : %g --> %g",
                            i, current.GetLowU(), current.GetHighU(), current.GetLowV(),
                            current.GetHighV());
              _ExchangeErr->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                                              QORExchangeErr::kDetailTextKind);
            }
          }
        }

    // --- Loops ---------------------------------------------------------------------------------
    PartTracePut(2, "Transfert des frontieres\n");
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(trimmed->EnumLoops());
    IID planeCheck{};
    const bool plane =
        support->GetSurfaceType(&planeCheck) == S_OK && planeCheck == IID_QORIExchangePlane;
    // Three cases meet here. A plane without loops becomes the bare surface. Another surface with
    // an empty list goes through CreateLoops, which reports the missing loop. Another surface with
    // no list at all passes both branches and keeps the face without loops.
    if ((!loops || loops->Size() == 0) && plane) {
      // A plane without loops is its whole surface: the M2 surface is the element.
      _UnboundedPlane = 1;
      _ReportProperties = 0;
      PartTracePut(4, "ListOfLoop = NULL --> Contour face = Contour surface \n");
      _M2Y7Object = m2Surface;
    } else if (loops) {
      const int result =
          CreateLoops(*loops, m2Face, supportImporter, c2Surfaces, documentEngine, firstTry);
      if (result == kLoopsFailed) {
        TraiteEchecCreateM2Y7(kCauseLoopFailed, "<E> Creation de la loop a echoue\n");
        _M2Y7Object = nullptr;
      } else if (result == kLoopsOutOfSurface) {
        // The face is kept even when its loop lies outside the surface. It is recorded as invalid
        // only if the option call succeeds and changes the threshold: with a join tolerance of
        // 0.1, an answer of 0.1 records nothing and 0.05 does.
        double threshold = _Container->GetTolerance()
                               ? _Container->GetTolerance()->GetJoinTolerance()
                               : _Container->GetResolution();
        const double preset = threshold;
        QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
        if (options && options->GeometricInvalidityDetection(threshold) == S_OK &&
            threshold != preset)
          PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      }
    }
  } catch (...) {
    // The exception stops here and the caller sees null. The property is declared outside the try
    // block so that the message can still name the element.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    TraiteEchecCreateM2Y7(
        kCauseException, "<E> Exception capturee dans QORPartImportedTrimmedSurface::CreateM2Y7\n");
    _M2Y7Object = nullptr;
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.ExcCreateM2Y7",
           QORPartMessageLevel::kErrors);
    IntermediateCleaner();
  }
  return _M2Y7Object;
}

// Gives the caller one reference, which CreateLoops releases after use. The first loop of a first
// try reuses the clipping loop, which already has its 3D curves; AddRef is needed there because
// _ClippingLoop keeps a reference of its own.
QORPartImportedLoop*
QORPartImportedTrimmedSurface::CreateImportedLoop(QORPartImportedSurface* support,
                                                  unsigned char firstTry,
                                                  QORDXM2TrimmedSurface* m2Face, int isFirstLoop) {
  if (firstTry && isFirstLoop && _ClippingLoop) {
    _ClippingLoop->SetSupportSurface(support);
    _ClippingLoop->AddRef();
    // Until now this loop recorded its curves in _ClippingGeometry; from here on it writes to the
    // face's list like the other loops.
    _ClippingLoop->SetListForGeometry(&_MadeGeometry);
    _ClippingLoop->SetAmbiguityList(&_AmbiguityRecords);
    _ClippingLoop->SetSurfaceType(_SupportType);
    return _ClippingLoop;
  }
  auto* loop = new QORPartImportedLoop(support, m2Face);
  if (!firstTry) {
    // Tells the new loop which representation has been tried, so that the second attempt takes the
    // other one.
    if (_2DDone)
      loop->Set2DDone();
    if (_3DDone)
      loop->Set3DDone();
    // The first try's records go; those of the second try's earlier loops stay.
    if (isFirstLoop)
      ReleaseAmbiguityRecords();
  }
  loop->SetListForGeometry(&_MadeGeometry);
  loop->SetAmbiguityList(&_AmbiguityRecords);
  loop->SetSurfaceType(_SupportType);
  return loop;
}

// Prepares the first loop ahead of its turn so that its 3D curves can limit a B-spline support.
// Without a loop it does nothing. On success the loop stays in _ClippingLoop for
// CreateImportedLoop.
void QORPartImportedTrimmedSurface::CreateLoopExterne(QORPartImportedSurface* support,
                                                      QORDXM2TrimmedSurface* m2Face,
                                                      QORIExchangeTrimmedSurface_var& trimmed,
                                                      QORPartInterface* documentEngine,
                                                      QORIExchangeProperty_var& supportProperty) {
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(trimmed->EnumLoops());
  if (!loops || loops->Size() < 1)
    return;
  // A loop left by an earlier attempt gives its reference back before the pointer is replaced.
  if (_ClippingLoop)
    _ClippingLoop->Release();
  _ClippingLoop = new QORPartImportedLoop(support, m2Face);
  _ClippingLoop->SetListForGeometry(&_ClippingGeometry);
  if (QORPartFaceSpy::IsRecording())
    QORPartFaceSpy::AllocateLoops(1);
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedBSplineSurface.Info.TryClipping",
         QORPartMessageLevel::kErrors);
  QORBaseUnknown_var first((*loops)[1]);
  QORListPtrQORCurve* curves = _ClippingLoop->Get3DCurves(first, documentEngine);
  if (!curves) {
    // Without curves the loop is of no use, and clearing the pointer makes CreateImportedLoop
    // build a fresh one for the first loop.
    _ClippingLoop->Release();
    _ClippingLoop = nullptr;
    return;
  }
  // An offset whose basis is a B-spline also gets this far, but its importer is of another class,
  // so the cast gives null and no curves are handed over.
  if (auto* bspline = dynamic_cast<QORPartImportedBSplineSurface*>(support))
    bspline->SetListOfCurve(curves);
}

// Imports the loops in order, collects their parameter boxes, checks these against the surface and
// only then adds the loops to the face, since the check may name another outer loop than the
// first. Returns kLoopsDone, kLoopsFailed or kLoopsOutOfSurface; in the last case the loops are
// still added.
int QORPartImportedTrimmedSurface::CreateLoops(QORListValQORIExchangeLoop_var& loops,
                                               QORDXM2TrimmedSurface* m2Face,
                                               QORPartImportedSurface* support,
                                               const QORListPtrQORSurface* c2Surfaces,
                                               QORPartInterface* documentEngine,
                                               unsigned char firstTry) {
  const int n = loops.Size();
  if (n == 0) {
    Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Error.NoLoop",
         QORPartMessageLevel::kAlways);
    return kLoopsOutOfSurface;
  }
  if (QORPartFaceSpy::IsRecording())
    QORPartFaceSpy::AllocateLoops(n);
  // Both arrays count from 0 while the exchange list counts from 1, hence the i - 1 in the loop
  // below.
  std::vector<QORSurLimits> boxes(static_cast<std::size_t>(n));
  // made[i - 1]: the M2 loop of loop i, or null when that loop was skipped.
  std::vector<QORMMMObject*> made(static_cast<std::size_t>(n), nullptr);
  const double resolution = _Container->GetResolution();
  double tolerance = resolution;

  for (int i = 1; i <= n; ++i) {
    QORIExchangeLoop_var loop = loops[i];
    QORIExchangeProperty_var loopProperty(loop);
    QORPartImportedLoop* importer = CreateImportedLoop(support, firstTry, m2Face, i == 1);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      Send(_ExchangeErr, loopProperty.Ptr(), "QORPartImportedFace.Info.ProcessLoop",
           QORPartMessageLevel::kInfo);
    QORBaseUnknown_var loopInput(loop);
    QORMMMObject* m2Loop = importer->CreateM2Y7(loopInput, documentEngine);
    if (m2Loop && m2Loop->GetType() != QORMMMTypeLoop)
      m2Loop = nullptr;
    // The flags come from the last loop of the first try only. ErrorHandling reads them: if just
    // one is set, the other representation is still worth trying.
    if (i == n && firstTry) {
      _2DDone = importer->Is2DDone() ? 1 : 0;
      _3DDone = importer->Is3DDone() ? 1 : 0;
    }
    // One ambiguous record is enough, even when the loop itself was made: ErrorHandling then
    // reports the element as invalid.
    if (_AmbiguityRecords.Size() > 0)
      _InvalidData = 1;
    if (m2Loop) {
      made[static_cast<std::size_t>(i - 1)] = m2Loop;
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
        Send(_ExchangeErr, loopProperty.Ptr(), "QORPartImportedFace.Info.LoopOK",
             QORPartMessageLevel::kDetails);
    } else {
      PartTracePut(4, "Loop not created ... ");
      Send(_ExchangeErr, loopProperty.Ptr(), "QORPartImportedFace.Error.LoopKO",
           QORPartMessageLevel::kAlways);
      unsigned char builtIn2D = 0;
      importer->IsBuiltIn2D(builtIn2D);
      // A loop that failed in 2D is only skipped and its slot stays null. One that was not built
      // in 2D fails the whole face, and the importer must be released before leaving.
      if (!builtIn2D) {
        importer->Release();
        return kLoopsFailed;
      }
    }
    unsigned char valid = 0;
    importer->GetSurLimits(boxes[static_cast<std::size_t>(i - 1)], valid);
    // One invalid box widens the tolerance for all the loops, since a single value is passed to
    // the check. With a resolution of 0.001 it becomes 0.1, and a later valid box does not bring
    // it back.
    if (!valid)
      tolerance = kInvalidBoxFactor * resolution;
    if (QORPartFaceSpy::IsRecording())
      QORPartFaceSpy::NextLoop();
    importer->Release();
  }

  const int v = ValidityLoopsSurface(c2Surfaces, boxes.data(), n, tolerance);
  int result = kLoopsDone;
  int outer = 1;
  if (v != 0) {
    // The loop number is used only when it lies in the list; for other codes, such as -1, the
    // first loop stands in as the subject of the messages.
    QORIExchangeProperty_var about(loops[v >= 1 && v <= n ? v : 1]);
    Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Warning.InvalidLoopSurface",
         QORPartMessageLevel::kAlways, v);
    if (v == 1) {
      Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Error.LoopOutOfSurface",
           QORPartMessageLevel::kAlways);
      result = kLoopsOutOfSurface;
    } else if (v == kBounded143) {
      if (_Bounded)
        if (QORDXM2Engine* engine = documentEngine->GetDXM2Engine())
          engine->SetMode(QORMMMModeIGES143);
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
        Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Warning.Face143WithLoops",
             QORPartMessageLevel::kInfo);
    } else if (v >= 2) {
      int canModify = -1;
      if (QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance())
        geometry->GetCanModifyLoopsOrder(canModify);
      // Without the option, the first loop stays the outer one unless the element is a bounded
      // surface; canModify starts at -1, which counts as no permission.
      if (canModify > 0 || _Bounded)
        outer = v;
      Send(_ExchangeErr, about.Ptr(), "QORPartImportedFace.Info.ChangeExternalLoop",
           QORPartMessageLevel::kAlways, v);
    }
  }

  // The outer loop first, then the others in order; a skipped loop adds nothing.
  QORMMMObject* first = made[static_cast<std::size_t>(outer - 1)];
  // With outer = 3 among four loops, the face receives them as 3, 1, 2, 4. If the chosen loop was
  // skipped, the others simply follow in their own order.
  if (first)
    m2Face->AddLoop(first);
  for (QORMMMObject* m2Loop : made)
    if (m2Loop && m2Loop != first)
      m2Face->AddLoop(m2Loop);
  return result;
}

// Returns 0 when there is nothing to report, 1 for a loop outside the surface, -1 when the tools
// or the surface box are not available, kBounded143, or the number of the outer loop counted from
// 1.
int QORPartImportedTrimmedSurface::ValidityLoopsSurface(const QORListPtrQORSurface* c2Surfaces,
                                                        const QORSurLimits* boxes, int n,
                                                        double tolerance) {
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (!tools)
    return -1;
  QORSurLimits surfaceBox;
  if (tools->GetSurfacesUVBox(c2Surfaces, surfaceBox) != S_OK)
    return -1;
  const int inside = tools->CheckLoopInSurface(surfaceBox, boxes, n, tolerance);
  if (inside < 2)
    return inside;
  // The external loop's index counts from 0: the first loop found external is no change of
  // outer loop but a bounded surface's case.
  int external = 0;
  tools->DetectExternalLoop(boxes, n, external, tolerance);
  // With n = 4, an external index of 2 gives 3, the third loop. An index of 0 or one beyond the
  // list gives kBounded143, which is also the only possible outcome of this step when there is a
  // single loop.
  if (external < 1 || external >= n)
    return kBounded143;
  return external + 1;
}

// Decides what follows an attempt. A failed first try with exactly one representation used asks
// for the alternate and records nothing yet. AlternateCreateM2Y7 sets both flags, so the second
// call falls through to the final report and the request cannot repeat.
int QORPartImportedTrimmedSurface::ErrorHandling(int status, QORBaseUnknown_var& input,
                                                 QORIExchangeInterface_var& document,
                                                 QORDXM2Engine*) {
  if (status != QORPartStatus::kCreated && _2DDone != _3DDone)
    return kTryAlternate;
  QORIExchangeProperty_var property(input);
  if (property) {
    constexpr int kNotTried = -2;
    // The status for an element that was not tried is recorded as 0; other values pass unchanged.
    const int recorded = status == kNotTried ? 0 : status;
    PutResult(input.Ptr(), nullptr, recorded);
    // Invalid data outweighs the status in the report, so an element that was created can still be
    // listed as invalid there, while PutResult keeps the plain status.
    if (QORReport* report = QORReport::StaticReport())
      report->PutReport(property.Ptr(), _InvalidData ? QORPartStatus::kInvalid : recorded, 1);
  }
  // An unbounded plane has no face of its own, so no face record is written for it. For other
  // elements a failure is dumped at any active level and a success only from level 4.
  if (DumpOn() && !_UnboundedPlane) {
    const int level = QORDXHRXGetDumpLevel();
    if (status == QORPartStatus::kCreated) {
      if (level >= kDumpCreatedFrom)
        DumpCurrent(1);
    } else {
      DumpCurrent(0);
      if (level == kDumpVRAX && document)
        CreateFileVRAX(input, DocumentEngineOf(document));
    }
  }
  return kHandled;
}

// Removes nulls and repeats but keeps the order of first appearance: A, B, A becomes A, B. The
// shortened list is also stored, so later calls start from it.
QORListPtrQORCell QORPartImportedTrimmedSurface::GetListFaceHRX() {
  QORListPtrQORCell unique;
  std::set<QORCell*> seen;
  for (int i = 1; i <= _FaceCells.Size(); ++i)
    if (QORCell* cell = _FaceCells[i]; cell && seen.insert(cell).second)
      unique.Append(cell);
  _FaceCells = unique;
  return unique;
}

// Fills the cell list on demand. The loop ends after one query: either cells arrive, or
// _CellsPending is cleared and the M2 object is not asked again. The argument is not used.
void QORPartImportedTrimmedSurface::UpDateListFaceHRX(int) {
  while (_CellsPending && _FaceCells.Size() == 0) {
    if (!_M2Y7Object) {
      _CellsPending = 0;
      return;
    }
    _M2Y7Object->GetResultingCells(_FaceCells);
    if (_FaceCells.Size() == 0)
      _CellsPending = 0;
  }
}

void QORPartImportedTrimmedSurface::SetListFaceHRX(QORListPtrQORCell cells) { _FaceCells = cells; }

// Copies what the last attempt stored. Whether a colour was really read is told by _IsOverRiding,
// not by this method.
void QORPartImportedTrimmedSurface::ColorOfOverRiding(double& red, double& green, double& blue,
                                                      double& alpha,
                                                      QORIExchangeProperty_var& property) {
  red = _Red;
  green = _Green;
  blue = _Blue;
  alpha = _Alpha;
  property = _InputProperty;
}

// Common end of the failure roads. The cause is added before the record is dumped, otherwise the
// dump would lack it. The trace text is written even when dumping is off.
void QORPartImportedTrimmedSurface::TraiteEchecCreateM2Y7(int cause, const char* text) {
  if (text)
    PartTracePut(2, text);
  if (!DumpOn())
    return;
  if (QORPartFaceSpy::GetCurrent()) {
    QORPartFaceSpy::AddCause(cause);
    if (!_UnboundedPlane)
      DumpCurrent(0);
  }
}

// Lends the pointer: the importer still owns it and deletes it, and out is left unchanged when the
// answer is 0.
int QORPartImportedTrimmedSurface::GetOwnTransfo(QORMathTransformation*& out) {
  if (!_OwnTransfo)
    return 0;
  out = _OwnTransfo;
  return 1;
}

// Returns false only when the placement is refused; an element without one is fine and gives true.
// The outcome is remembered, so the second attempt gets the same answer without composing again,
// which would apply the element's own placement twice.
bool QORPartImportedTrimmedSurface::RetrieveTransfo(QORIExchangeTrimmedSurface_var& trimmed) {
  // Composed once per importer: the alternate attempt finds the placement made already.
  if (_TransfoRetrieved) {
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Info.OldTransfoOnFace",
           QORPartMessageLevel::kErrors);
    return !_TransfoRefused;
  }
  // Set before the data is read, so that a missing or refused placement is not asked for again
  // either.
  _TransfoRetrieved = 1;
  double rotation[9] = {};
  double translation[3] = {};
  if (!trimmed || trimmed->GetTransformation(rotation, translation) != S_OK) {
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Info.NoTransfoOnFace",
           QORPartMessageLevel::kErrors);
    return true;
  }
  PartTracePut(6, "Rotation recuperee ... \n");
  for (int row = 0; row < 3; ++row)
    PartTracePrint(6, "ROTATE : [%d][0]= %f, [%d][1] = %f, [%d][2] = %f \n", row, rotation[3 * row],
                   row, rotation[3 * row + 1], row, rotation[3 * row + 2]);
  PartTracePut(6, "Translation recuperee ... \n");
  PartTracePrint(6, "TRANSLATE : [0] = %f, [1] = %f, [2] = %f \n", translation[0], translation[1],
                 translation[2]);
  // Checked apart from the determinant because that test covers neither the translation nor an
  // infinite value, which would exceed the limit.
  bool finite = true;
  for (double value : rotation)
    finite = finite && std::isfinite(value);
  for (double value : translation)
    finite = finite && std::isfinite(value);
  const QORMathTransformation own(rotation[0], rotation[1], rotation[2], rotation[3], rotation[4],
                                  rotation[5], rotation[6], rotation[7], rotation[8],
                                  QORMathVector(translation[0], translation[1], translation[2]));
  // The absolute value lets a mirror with determinant -1 through. A uniform scale of 0.0005 gives
  // 1.25e-10 and is refused. The comparison is negated so that a NaN determinant is refused too.
  if (!finite || !(std::fabs(own.GetMatrix().GetDeterminant()) >= kSingularDeterminant)) {
    // A placement that moves nothing sensibly: the element is invalid data and nothing is made.
    _TransfoRefused = 1;
    _InvalidData = 1;
    return false;
  }
  delete _OwnTransfo;
  _OwnTransfo = new QORMathTransformation(own);
  // The element's own placement applies first, then the one it is held under.
  QORMathTransformation* held = nullptr;
  // In held * own the right-hand factor acts on a point first; the other order would give a
  // different result as soon as either one rotates.
  QORMathTransformation composed = GetTransfo(held) ? *held * own : own;
  SetTransfo(&composed);
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    Send(_ExchangeErr, _InputProperty.Ptr(), "QORPartImportedFace.Info.NewTransfoOnFace",
         QORPartMessageLevel::kErrors);
  return true;
}
