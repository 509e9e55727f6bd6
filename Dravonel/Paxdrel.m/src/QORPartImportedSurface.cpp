// Base of the surface importers: the grid of C2 patches an exchange surface is converted into,
// the map of its (u, v) onto that grid, and the M2 surface through which the engine asks for it.
#include "QORPartImportedSurface.h"

#include "QORDXM2Engine.h"
#include "QORDXM2Surface.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeTrimmedSurface.h"
#include "QORMMMObject.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPartError.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartImportedWorkingSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurLimits.h"
#include "QORTopData.h"
#include "QORTopSkin.h"
#include "QORXGMSurface.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

// Turns one exchange surface into a grid of C2 patches and lets later importers of the same
// surface reuse it. CreateM2Y7 looks the surface up in the engine by identifier: a known one gives
// its patches back through RetrieveWorkingSurfaces, while a new M2 surface calls back into
// CreateC2, where a derived class makes the patches and files them with CreateWorkingSurfaces. A
// reusing importer keeps the converting one in _FirstImporter and passes parameter and knot
// questions on to it. GetResultingSurfaceFromXGM and RetrieveGeometry reach the patches without an
// M2 surface. CreateC2 takes no input argument, so _InputSurface and _PartInterface must be set
// before it runs.
QOR_IMPLEMENT_CLASS(QORPartImportedSurface, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

double QORPartImportedSurface::_ExtrapolationLength = 0.1;

namespace {

constexpr const char* kClassName = "QORPartImportedSurface";
constexpr const char* kSourceFile = "QORPartImportedSurface";
/// The fixed line of the error raised for a trimmed surface without basis.
constexpr int kLineNoBasis = 772;
/// The fixed line of the errors raised again by GetResultingSurfaceFromXGM and RetrieveGeometry.
constexpr int kLineXGMResults = 1088;
constexpr int kLineRetrieve = 1190;

constexpr const char* kKeyCreate = "QORPartImportedSurface.Msg.Create";
constexpr const char* kKeyException = "QORPartImportedSurface.Msg.ExceptionInMethod";
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyNoBasis = "QORPartImportedSurface.Info.NoSurfaceTiedtoTrimmedSurface";
constexpr const char* kKeyAlreadyCreated = "QORPartImportedSurface.Info.SurfaceAlreadyCreated";
constexpr const char* kKeyNbSurfCreated = "QORPartImportedFace.Info.NbSurfCreated";
constexpr const char* kKeyFromXGM = "QORPartImportedSurface.Info.GetSurfFromXGM";
constexpr const char* kKeyForXGM = "QORPartImportedSurface.Info.CreateSurfForXGM";
constexpr const char* kKeyFailingSingle = "QORPartImportedSurface.Info.FailingM2Y7SingleSurf";
constexpr const char* kKeyListFailed = "QORPartImportedFace.Warning.ExcListGeomKO";

/// Severity of the Info and Warning keys of the surface importers.
constexpr int kInfoSeverity = 2;
/// KO kind of a C2 patch of a failed surface.
constexpr int kKOKindSurface = 1;
/// The full-topology answer that sends KO bodies to CreateOpenBodyGeomKo.
constexpr int kFullTopology = 1;
/// Surface flag and last fixed argument of both KO operations.
constexpr int kKOSurfaceFlag = 1;
constexpr int kKOFourth = 1;
/// Failure cause of the face record: processing stopped on an exception.
constexpr int kCauseException = 6;

/// Directions of GetBreakingKnots.
constexpr int kDirectionU = 1;

// The format must hold four conversions for doubles. Text beyond 255 characters is cut by
// snprintf, and the buffer is copied into the returned string before it goes out of scope.
std::string Format(const char* format, double a, double b, double c, double d) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

// The identifier (0 when none) and the type name of property, into the face record.
int ReadIdentity(const QORIExchangeProperty_var& property) {
  if (!property)
    return 0;
  QORUnicodeString type;
  // The type name goes into the face record just while recording is on; a failure to read it does
  // not prevent the identifier from being read.
  if (SUCCEEDED(property->GetType(&type)) && QORPartFaceSpy::IsRecording())
    QORPartFaceSpy::SetSurfaceTypeName(type.ConvertToChar());
  int id = 0;
  // A failed read gives 0 as well, which CreateM2Y7 takes as "no identity" and so does not search
  // the engine for it.
  if (FAILED(property->GetId(&id)))
    return 0;
  return id;
}

} // namespace

QORPartImportedSurface::QORPartImportedSurface() = default;

QORPartImportedSurface::~QORPartImportedSurface() {
  PartTracePut(4, " *** avant Remove all\n ***");
  // Deletes the working surfaces owned by this importer. The document interface is merely
  // forgotten, whereas the first importer is released below, to match the AddRef in
  // RetrieveWorkingSurfaces.
  DropGrid();
  _PartInterface = nullptr;
  _PointsToChooseSurface = nullptr;
  if (_FirstImporter)
    _FirstImporter->Release();
  _FirstImporter = nullptr;
}

// --- Messages ---------------------------------------------------------------------------------

bool QORPartImportedSurface::LevelReached(int level) const {
  // False when there is no message channel, so code that has seen true may use _ExchangeErr
  // without testing it again.
  return _ExchangeErr && _ExchangeErr->GetCurLevel() >= level;
}

void QORPartImportedSurface::SendEntry(const char* operation, const char* className) const {
  if (!LevelReached(QORPartMessageLevel::kErrors))
    return;
  // The order is fixed by the message: operation first, class name second. SendException fills its
  // parameters the same way.
  const QORUnicodeString parameters[2] = {QORUnicodeString(operation), QORUnicodeString(className)};
  _ExchangeErr->PutMsgPars(2, parameters, kKeyCreate, QORPartCatalog::kImport);
}

void QORPartImportedSurface::SendException(const char* operation, const char* className) const {
  if (!LevelReached(QORPartMessageLevel::kErrors))
    return;
  const QORUnicodeString parameters[2] = {QORUnicodeString(operation), QORUnicodeString(className)};
  _ExchangeErr->PutMsgPars(2, parameters, kKeyException, QORPartCatalog::kImport);
}

// Applies no level filter of its own: callers that want one test LevelReached first, as the
// information messages in this class do.
void QORPartImportedSurface::SendAboutInput(const char* key, int severity) const {
  if (!_ExchangeErr)
    return;
  QORIExchangeProperty_var property(_InputSurface.Ptr());
  _ExchangeErr->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, severity);
}

void QORPartImportedSurface::SendNoContainer() const {
  if (_ExchangeErr)
    _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
}

// --- Virtual operations -----------------------------------------------------------------------

void QORPartImportedSurface::GetNewParams(int n, double* newParams, double* oldParams) {
  // The first importer made the patches, so its coefficients and plane map are the ones that fit
  // them. The call is virtual, so a map added by its derived class is applied too.
  if (_FirstImporter) {
    _FirstImporter->GetNewParams(n, newParams, oldParams);
    return;
  }
  if (n <= 0 || !newParams || !oldParams)
    return;
  const bool texts = LevelReached(QORPartMessageLevel::kTexts);
  for (int i = 0; i < n; ++i) {
    // Both values are read before the pair is written, so newParams and oldParams may be the same
    // array.
    const double u = oldParams[2 * i];
    const double v = oldParams[2 * i + 1];
    double mappedU = u;
    double mappedV = v;
    // A separate linear map for each direction: with slope 2 and offset 1, u = 3 becomes 7.
    if (_IsReparametrised) {
      mappedU = _ReparamCoef1 * u + _ReparamCoef0;
      mappedV = _ReparamCoef3 * v + _ReparamCoef2;
    }
    // The plane map takes the reparametrised values, not the original ones, so the two steps
    // cannot be swapped without changing the result.
    if (_IsMappingToPlane) {
      const QORMathPoint2D mapped = _MappingToPlane * QORMathPoint2D(mappedU, mappedV);
      mappedU = mapped.GetX();
      mappedV = mapped.GetY();
    }
    newParams[2 * i] = mappedU;
    newParams[2 * i + 1] = mappedV;
    // The texts number the points from 0, so for three points the last new one is shown as 2/3.
    if (texts) {
      char buffer[256];
      std::snprintf(buffer, sizeof buffer,
                    "[7010] -- PCurve reparameterization -- Old Point (%d)  U = %g  V = %g", i, u,
                    v);
      _ExchangeErr->PutUnicodeMessage(QORUnicodeString(buffer), QORPartMessageLevel::kTexts,
                                      QORExchangeErr::kDetailTextKind);
      std::snprintf(buffer, sizeof buffer,
                    "[7011] -- PCurve reparameterization -- New Point (%d/%d)  U = %g  V = %g", i,
                    n, mappedU, mappedV);
      _ExchangeErr->PutUnicodeMessage(QORUnicodeString(buffer), QORPartMessageLevel::kTexts,
                                      QORExchangeErr::kDetailTextKind);
    }
  }
}

// The default for surfaces that are not split: no knots in either direction. An override that
// splits has to keep the delegation to the first importer, which holds the knots.
void QORPartImportedSurface::GetBreakingKnots(int direction, int& count, double*& knots) {
  if (_FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  count = 0;
  knots = nullptr;
}

// Does nothing by default and leaves the list and both counts as the caller passed them, so
// callers should set the counts beforehand.
void QORPartImportedSurface::CreateC2(QORListPtrQORSurface&, int&, int&) {}

// By default the limits stay unchanged.
void QORPartImportedSurface::IncreaseUVLimits(QORBaseUnknown_var&, QORSurLimits&,
                                              QORPartImportedSurface::Edge) const {}

unsigned char QORPartImportedSurface::CanUse2D() { return _CanUse2D; }

QORBaseUnknown_var QORPartImportedSurface::Create(QORBaseUnknown_var& input,
                                                  QORIExchangeInterface_var& document) {
  return CreateWithM2Y7(input, document);
}

// --- Engine road ------------------------------------------------------------------------------

QORMMMObject* QORPartImportedSurface::CreateM2Y7(QORBaseUnknown_var& input,
                                                 QORPartInterface* documentEngine) {
  SendEntry("CreateM2Y7", kClassName);
  try {
    // The input and the document are stored before anything else, because the M2 surface built
    // below calls back into CreateC2, which reads them from these members.
    _InputSurface = input;
    if (!documentEngine)
      return nullptr;
    _PartInterface = documentEngine;
    // A requested stop also clears the M2 object of an earlier conversion, so the importer does
    // not go on offering it.
    if (MustStopImport()) {
      _M2Y7Object = nullptr;
      return nullptr;
    }

    int id = 0;
    // A trimmed surface is looked up under the identifier of its basis, so several trimmed
    // surfaces on one basis lead to the same M2 surface instead of converting it again.
    QORIExchangeTrimmedSurface_var trimmed(input.Ptr());
    if (!trimmed) {
      id = ReadIdentity(QORIExchangeProperty_var(input.Ptr()));
    } else {
      QORIExchangeSurface_var basis = trimmed->GetSurface();
      // The throw does not leave this method: the catch at the end turns it into a null result and
      // a recorded cause.
      if (!basis) {
        if (LevelReached(QORPartMessageLevel::kErrors))
          SendAboutInput(kKeyNoBasis, kInfoSeverity);
        (new QORPartError)->Throw(kSourceFile, kLineNoBasis);
      }
      id = ReadIdentity(QORIExchangeProperty_var(basis.Ptr()));
    }

    QORDXM2Engine* engine = documentEngine->GetDXM2Engine();
    if (!engine)
      return nullptr;

    QORDXM2Surface* candidate = nullptr;
    // Identifier 0 means none and is not searched for, as unrelated surfaces without identity
    // would otherwise be mixed up.
    QORMMMObject* found = id != 0 ? engine->Find(static_cast<unsigned int>(id)) : nullptr;
    // The type test is what makes the static_cast below valid. An object of another type under
    // this identifier is treated as not found, and a new surface is built.
    if (found && found->GetType() == QORMMMTypeSurface) {
      candidate = static_cast<QORDXM2Surface*>(found);
      RetrieveWorkingSurfaces(candidate);
      if (LevelReached(QORPartMessageLevel::kErrors))
        SendAboutInput(kKeyAlreadyCreated, kInfoSeverity);
    } else {
      // The constructor asks this (fully built) importer for its patches through CreateC2.
      candidate = new QORDXM2Surface(this, engine, static_cast<unsigned int>(id));
      if (_NoWorkingSurfaces)
        candidate->DontKeepImportedSurface();
    }

    // A candidate without patch stays with the engine; the element holds no M2 object then, not
    // one of an earlier conversion.
    const int patches = candidate->GetNbSurfaces();
    _M2Y7Object = patches > 0 ? candidate : nullptr;
    // The face record gets the number of patches just when there are some, so an empty conversion
    // does not write a zero there.
    if (patches > 0 && QORPartFaceSpy::IsRecording())
      QORPartFaceSpy::SetNbC2Surfaces(patches);
    return _M2Y7Object;
  } catch (...) {
    // Exceptions end here: the caller sees a null result, and the reason goes into the trace and,
    // while recording, into the face record.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedSurface::CreateM2Y7\n");
    if (QORPartFaceSpy::IsRecording())
      QORPartFaceSpy::AddCause(kCauseException);
    _M2Y7Object = nullptr;
    return nullptr;
  }
}

// The working surfaces were allocated by CreateWorkingSurfaces and are deleted here; the C2
// patches are just pointers and are forgotten without being deleted. _NbU and _NbV keep their
// values, so a caller that goes on using the importer must set them again, as
// CreateWorkingSurfaces does.
void QORPartImportedSurface::DropGrid() {
  for (int i = 1; i <= _WorkingSurfaces.Size(); ++i)
    delete _WorkingSurfaces[i];
  _WorkingSurfaces.RemoveAll();
  _C2Surfaces.RemoveAll();
}

void QORPartImportedSurface::CreateWorkingSurfaces(QORListValQORBaseUnknown_var* surfaces, int nbU,
                                                   int nbV) {
  SendEntry("CreateWorkingSurfaces", kClassName);
  // With _NoWorkingSurfaces set, the grid stays empty and GetC2Surfaces answers 0 x 0 with
  // success.
  if (_NoWorkingSurfaces || !surfaces)
    return;
  try {
    PartTracePut(4, "--- QORPartImportedSurface::CreateWorkingSurfaces ---\n");
    PartTracePrint(4, "   Nbre de surfaces a traiter = %d \n", surfaces->Size());
    if (!_PartInterface) {
      PartTracePut(4, "<E> CreateWorkingSurfaces: Pb avec _PartInterface \n");
      return;
    }
    if (!_PartInterface->GetGeometricContainer()) {
      SendNoContainer();
      return;
    }

    // A conversion run again replaces the grid kept before.
    DropGrid();
    const int size = surfaces->Size();
    // An item that is no surface is stored as null here, so positions in _C2Surfaces match those
    // in the list.
    for (int k = 1; k <= size; ++k)
      _C2Surfaces.Append(dynamic_cast<QORSurface*>((*surfaces)[k].Ptr()));
    _NbU = nbU;
    _NbV = nbV;

    // Positions beyond the list count as missing patches (a shorter list is never read past).
    const long long positions = nbU > 0 && nbV > 0 ? static_cast<long long>(nbU) * nbV : 0;
    // The product is formed in 64 bits, since 50000 x 50000 would already overflow an int.
    for (long long k = 1; k <= positions && k <= size; ++k) {
      QORBaseUnknown_var item = (*surfaces)[static_cast<int>(k)];
      // Missing patches are skipped here, so indices can differ between the two lists: with patch
      // 2 of 4 missing, _C2Surfaces has four entries and _WorkingSurfaces three, and patch 3 is
      // the second working surface.
      if (!dynamic_cast<QORSurface*>(item.Ptr())) {
        PartTracePrint(4, "   surface %lld absente\n", k);
        continue;
      }
      auto* working = new QORPartImportedWorkingSurface;
      working->SetSurface(item);
      _WorkingSurfaces.Append(working);
      PartTracePrint(4, "   surface %lld gardee\n", k);
    }

    // The count is reported just when the input became several patches; one patch is the ordinary
    // case.
    if (LevelReached(QORPartMessageLevel::kInfo) && _WorkingSurfaces.Size() > 1) {
      QORIExchangeProperty_var property(_InputSurface.Ptr());
      _ExchangeErr->PutMsgPard(property.Ptr(), kKeyNbSurfCreated, QORPartCatalog::kImport,
                               QORPartMessageLevel::kInfo, _WorkingSurfaces.Size());
    }
  } catch (...) {
    // The exception stops here and the caller is not told, so a CreateC2 that called this goes on
    // to hand out its patches even if the grid was filled in part.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedSurface::CreateWorkingSurfaces\n");
  }
}

void QORPartImportedSurface::RetrieveWorkingSurfaces(QORDXM2Surface* existing) {
  if (_NoWorkingSurfaces)
    return;
  SendEntry("RetrieveWorkingSurfaces", kClassName);
  // An importer that already has a grid keeps it, together with its link to a first importer;
  // nothing is mixed in from the existing surface.
  if (_WorkingSurfaces.Size() > 0 || !existing)
    return;
  int nbU = 0;
  int nbV = 0;
  const QORListPtrQORSurface* patches = existing->GetSurfaces(nbU, nbV);
  // A list that does not fill the grid exactly is not taken over, since the place of a patch
  // follows from its position in the list.
  if (!patches || patches->Size() != nbU * nbV)
    return;

  QORListValQORBaseUnknown_var list;
  // Empty entries are left out, which makes the list shorter than nbU x nbV; GetC2Surfaces then
  // answers E_FAIL for this grid.
  for (int i = 1; i <= patches->Size(); ++i)
    if (QORSurface* patch = (*patches)[i])
      list.Append(QORBaseUnknown_var(patch));
  CreateWorkingSurfaces(&list, nbU, nbV);

  // The former first importer is released before the pointer is replaced, as this importer holds a
  // reference on it.
  if (_FirstImporter)
    _FirstImporter->Release();
  _FirstImporter = nullptr;
  QOR_var<QORBaseUnknown> maker = existing->GetImportedSurface();
  // The maker may be absent or of another class. The cast then gives null, and this importer
  // answers parameter questions with its own maps.
  if (auto* first = dynamic_cast<QORPartImportedSurface*>(maker.Ptr())) {
    // Linking to itself would make GetNewParams and GetBreakingKnots call themselves without end,
    // and the reference taken would keep the importer alive.
    if (first != this) {
      _FirstImporter = first;
      // Keeps the first importer alive for as long as questions are passed on to it; the
      // destructor or a later retrieval gives the reference back.
      _FirstImporter->AddRef();
      _CanUse2D = first->CanUse2D();
      // The reusing importer answers closure as the conversion it reuses does.
      _IsClosed = first->_IsClosed;
      _IsInputClosedU = first->_IsInputClosedU;
      _IsInputClosedV = first->_IsInputClosedV;
    }
  }
  list.RemoveAll();
}

// Appends the patches to out without clearing it, null entries included. When the number of
// patches does not match the grid it returns E_FAIL, but out and both counts have been filled by
// then.
HRESULT QORPartImportedSurface::GetC2Surfaces(QORListPtrQORSurface& out, int& nbU, int& nbV) {
  if (_NoWorkingSurfaces) {
    nbU = 0;
    nbV = 0;
    return S_OK;
  }
  for (int i = 1; i <= _C2Surfaces.Size(); ++i)
    out.Append(_C2Surfaces[i]);
  nbU = _NbU;
  nbV = _NbV;
  return static_cast<long long>(_C2Surfaces.Size()) == static_cast<long long>(_NbU) * _NbV ? S_OK
                                                                                           : E_FAIL;
}

QORPartImportedWorkingSurface* QORPartImportedSurface::GetOneOfWorkingSurface(int index) {
  // Callers count from 0 and the list from 1: index 0 gives the first entry, and an index equal to
  // the size gives null. The index runs over the patches kept, not over grid positions.
  if (index < 0 || index >= _WorkingSurfaces.Size())
    return nullptr;
  return _WorkingSurfaces[index + 1];
}

void QORPartImportedSurface::IsInputClosedSurfaceUV(unsigned char& closedU,
                                                    unsigned char& closedV) const {
  closedU = _IsInputClosedU;
  closedV = _IsInputClosedV;
}

// --- Parameters -------------------------------------------------------------------------------

void QORPartImportedSurface::SetNewParametrisation(double uMin, double uMax, double UMin,
                                                   double UMax, double vMin, double vMax,
                                                   double VMin, double VMax) {
  // The lower-case bounds are the input range, the upper-case ones the range it has to land on.
  // Mapping u from 0..2 onto 10..14 gives slope 2 and offset 10, so u = 1 becomes 12.
  _IsReparametrised = 1;
  // An input range of zero width would divide by zero, so the slope keeps its former value; the
  // offset below still sends uMin to UMin.
  if (uMax - uMin != 0.0)
    _ReparamCoef1 = (UMax - UMin) / (uMax - uMin);
  // The offset is worked out from the slope, so it has to come after it. The same holds for v.
  _ReparamCoef0 = UMin - _ReparamCoef1 * uMin;
  if (vMax - vMin != 0.0)
    _ReparamCoef3 = (VMax - VMin) / (vMax - vMin);
  _ReparamCoef2 = VMin - _ReparamCoef3 * vMin;
  PartTracePrint(4,
                 " reparam _ReparamCoef0=%f,_ReparamCoef1=%f,_ReparamCoef2=%f,_ReparamCoef3=%f\n",
                 _ReparamCoef0, _ReparamCoef1, _ReparamCoef2, _ReparamCoef3);
  if (LevelReached(QORPartMessageLevel::kTexts))
    _ExchangeErr->PutUnicodeMessage(
        QORUnicodeString(Format("[7014] -- Surface -- SetNewParametrisation %g ;  %g  ; %g  ; %g",
                                _ReparamCoef0, _ReparamCoef1, _ReparamCoef2, _ReparamCoef3)
                             .c_str()),
        QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
}

// Takes finished coefficients: c0 and c1 are offset and slope for u, c2 and c3 offset and slope
// for v. The references are read and not written.
void QORPartImportedSurface::SetNewParametrisation(double& c0, double& c1, double& c2, double& c3) {
  _IsReparametrised = 1;
  _ReparamCoef0 = c0;
  _ReparamCoef1 = c1;
  _ReparamCoef2 = c2;
  _ReparamCoef3 = c3;
  PartTracePrint(4,
                 " reparam _ReparamCoef0=%f,_ReparamCoef1=%f,_ReparamCoef2=%f,_ReparamCoef3=%f\n",
                 c0, c1, c2, c3);
  if (LevelReached(QORPartMessageLevel::kTexts))
    _ExchangeErr->PutUnicodeMessage(
        QORUnicodeString(Format("[7015] -- Surface -- SetNewParametrisation %g ;  %g  ; %g  ; %g",
                                c0, c1, c2, c3)
                             .c_str()),
        QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
}

void QORPartImportedSurface::GetReparamCoeff(double& c0, double& c1, double& c2, double& c3) {
  // Follows the chain to its end, because a first importer may itself reuse another one. This
  // gives the coefficients that GetNewParams reaches by passing the call along.
  const QORPartImportedSurface* root = this;
  while (root->_FirstImporter)
    root = root->_FirstImporter;
  c0 = root->_ReparamCoef0;
  c1 = root->_ReparamCoef1;
  c2 = root->_ReparamCoef2;
  c3 = root->_ReparamCoef3;
}

void QORPartImportedSurface::StoreMappingToPlane(QORMathTransformation2D& map) {
  _MappingToPlane = map;
  // Turns the map on in GetNewParams, where it is applied after the linear reparametrisation. A
  // reusing importer does not consult its own map, as it passes the call on.
  _IsMappingToPlane = 1;
}

// --- Other members ----------------------------------------------------------------------------

void QORPartImportedSurface::PutSurfaceAndInterface(QORBaseUnknown_var& input,
                                                    QORPartInterface* documentEngine) {
  // Sets the two members that CreateC2 reads, for a caller that wants to run it directly, without
  // CreateM2Y7.
  _InputSurface = input;
  _PartInterface = documentEngine;
}

HRESULT QORPartImportedSurface::GetResultingSurfaceFromXGM(QORBaseUnknown_var& input,
                                                           QORPartInterface* documentEngine,
                                                           QORListPtrQORSurface& out, int& nbU,
                                                           int& nbV, unsigned char& closedU,
                                                           unsigned char& closedV) {
  // Stored first because CreateC2 reads both when the XGM element has no usable results. The list
  // out has to come in empty, since its size is used below to tell whether stored patches were
  // found.
  _InputSurface = input;
  _PartInterface = documentEngine;
  QORXGMElement_var element;
  try {
    // GetXGMElement takes the pointer by reference and may change it; the copy keeps the parameter
    // as the caller gave it.
    QORPartInterface* engine = documentEngine;
    const HRESULT found = GetXGMElement(input, engine, element);
    // Without an XGM surface the method still works: the patches are made by CreateC2 and are
    // simply not stored.
    auto* xgm = SUCCEEDED(found) ? dynamic_cast<QORXGMSurface*>(element.Ptr()) : nullptr;
    if (xgm) {
      QORListPtrQORSurface stored;
      if (SUCCEEDED(xgm->ResultSurfaces(QORXGMReadResults, stored)) && stored.Size() > 0) {
        int storedU = 0;
        int storedV = 0;
        QORBoolean storedClosedU = 0;
        QORBoolean storedClosedV = 0;
        // Stored patches count as usable if their number matches the stored grid, for example four
        // patches for 4 x 1.
        if (SUCCEEDED(xgm->GetResultInfo(storedU, storedV, storedClosedU, storedClosedV)) &&
            static_cast<long long>(storedU) * storedV == stored.Size()) {
          nbU = storedU;
          nbV = storedV;
          closedU = storedClosedU;
          closedV = storedClosedV;
          // Nulls are left out on copying, so one missing patch makes the sizes differ. The whole
          // stored set is then dropped and the surface is converted again.
          for (int i = 1; i <= stored.Size(); ++i)
            if (stored[i])
              out.Append(stored[i]);
          if (out.Size() != stored.Size())
            out.RemoveAll();
        }
      }
    }
    if (out.Size() > 0 && nbU != 0) {
      if (LevelReached(QORPartMessageLevel::kErrors))
        SendAboutInput(kKeyFromXGM, kInfoSeverity);
      return S_OK;
    }

    if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyForXGM, kInfoSeverity);
    CreateC2(out, nbU, nbV);
    // Read after CreateC2, because a conversion is free to set the closure flags itself.
    closedU = _IsInputClosedU;
    closedV = _IsInputClosedV;
    // A grid is stored if it is complete and without nulls, as the reading part above would turn
    // down any other. The test on xgm is part of the condition, which is why the calls below can
    // use it unchecked.
    bool complete = xgm && nbU > 0 && nbV > 0 &&
                    static_cast<long long>(out.Size()) == static_cast<long long>(nbU) * nbV;
    for (int i = 1; complete && i <= out.Size(); ++i)
      complete = out[i] != nullptr;
    // The grid shape and closure are written once the patches are in, so they do not describe
    // results that could not be stored.
    if (complete && SUCCEEDED(xgm->ResultSurfaces(QORXGMStoreResults, out)))
      xgm->SetResultInfo(nbU, nbV, closedU, closedV);
    // Success is returned even when CreateC2 made no patch, so callers have to look at the list
    // and the counts.
    return S_OK;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // The handle is emptied before the error is raised again, so the element is let go whichever
    // way Throw leaves the method.
    element = nullptr;
    error->Throw(kSourceFile, kLineXGMResults);
  }
}

int QORPartImportedSurface::RetrieveGeometry(QORPartInterface* documentEngine,
                                             QORBaseUnknown_var& input,
                                             QORListPtrQORBaseUnknown& geometry,
                                             QORRawCollint& kinds) {
  try {
    const int id = ReadIdentity(QORIExchangeProperty_var(input.Ptr()));
    // Read at each call: the failure road may be switched between elements.
    const char* setting = std::getenv("QORDXFaceKO_WithoutM2Y7");
    // With the variable unset the value is 1, so new patches are made and handed back in the
    // lists. A value below 1 chooses the other overload, which builds bodies from the patches
    // already kept and leaves both lists alone.
    const int withoutM2Y7 = setting ? QORPartTools::LeadingInteger(setting) : 1;
    if (withoutM2Y7 < 1) {
      RetrieveGeometry(documentEngine, input);
      return 0;
    }

    // Set before CreateC2, which works on these members and not on the arguments.
    _InputSurface = input;
    _PartInterface = documentEngine;
    QORListPtrQORSurface made;
    int nbU = 0;
    int nbV = 0;
    CreateC2(made, nbU, nbV);
    // geometry and kinds run in parallel: entry i of one describes entry i of the other, so both
    // must grow together.
    for (int i = 1; i <= made.Size(); ++i) {
      geometry.Append(made[i]);
      kinds.Append(kKOKindSurface);
    }
    if (LevelReached(QORPartMessageLevel::kErrors)) {
      char buffer[256];
      std::snprintf(buffer, sizeof buffer,
                    "[7225] QORPartImportedSurface::RetrieveGeometry :%d output Surfaces created "
                    "from input Surface %d.",
                    made.Size(), id);
      _ExchangeErr->PutUnicodeMessage(QORUnicodeString(buffer), QORPartMessageLevel::kErrors,
                                      QORExchangeErr::kDetailTextKind);
    }
    // Returns 0 with or without patches, so the caller learns the outcome from the lists.
    return 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineRetrieve);
  }
}

void QORPartImportedSurface::RetrieveGeometry(QORPartInterface* documentEngine,
                                              QORBaseUnknown_var& input) {
  // Without a document, or when it does not allow construction geometry for failed bodies, nothing
  // is made and no message is sent.
  if (!documentEngine || !documentEngine->CanCreateConstrGeomInBodyKO())
    return;
  QORIExchangeProperty_var property(input.Ptr());
  if (LevelReached(QORPartMessageLevel::kErrors) && _ExchangeErr)
    _ExchangeErr->PutMsgPard(property.Ptr(), kKeyFailingSingle, QORPartCatalog::kImport,
                             kInfoSeverity);
  try {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    QORBaseUnknown_var inputProperty(property.Ptr());
    int handed = 0;
    // Works on the patches an earlier conversion left in _C2Surfaces and does not convert again.
    // With an empty grid no body is made.
    for (int i = 1; i <= _C2Surfaces.Size(); ++i) {
      QORSurface* surface = _C2Surfaces[i];
      if (!surface)
        continue;
      PartTracePrint(2, "type de l'elem  %s\n", surface->IsA());
      QORBody_var body;
      {
        // The configuration and the topology data are made anew for each patch and released at the
        // end of this block, before the body is handed over.
        QORSoftwareConfiguration_var configuration =
            QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
        QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
        QORTopSkin* skin = nullptr;
        // This inner try keeps a failure local: a patch whose skin throws is left out and the loop
        // goes on with the next one.
        try {
          skin = QORPGMCreateTopSkin(container.Ptr(), data.Ptr(), surface, nullptr);
          if (skin && skin->Run() == QORRunOk)
            body = skin->GetResult();
        } catch (...) {
          ThrowSmartPtr<QORError> skinError = QORCatchPlatformError();
          body = nullptr;
        }
        // Runs after success, after a failed run and after an exception, so the operator is
        // removed in each case; the result has been taken from it before.
        if (skin)
          skin->Remove();
      }
      // Only the bodies made are handed over: the count and the first flag follow them.
      if (!body) {
        PartTracePrint(2, "<W> RetrieveGeometry: no skin for surface %d\n", i);
        continue;
      }
      // Counts bodies, not patches: if the second of three patches gives no skin, the first is
      // handed over as number 1 with the first flag 1, and the third as number 2 with flag 0.
      ++handed;
      const int first = handed == 1 ? 1 : 0;
      QORBaseUnknown_var bodyHandle(body.Ptr());
      QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      // In full-topology mode the body goes in as an open body, otherwise, or without options, as
      // a datum feature that also carries the KO kind.
      if (options && options->FullTopoMode() == kFullTopology)
        documentEngine->CreateOpenBodyGeomKo(bodyHandle, inputProperty, kKOSurfaceFlag, handed,
                                             first, kKOFourth);
      else
        documentEngine->CreateDatumFeatureGeomKo(bodyHandle, inputProperty, kKOSurfaceFlag, handed,
                                                 first, kKOFourth, kKOKindSurface, nullptr, nullptr,
                                                 0, 0);
    }
  } catch (...) {
    // The error is not raised again, so control reaches the call below. Bodies handed over before
    // the exception stay in the document.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (LevelReached(QORPartMessageLevel::kErrors))
      _ExchangeErr->PutMsgPard(property.Ptr(), kKeyListFailed, QORPartCatalog::kImport,
                               kInfoSeverity);
  }
  // Reached after a full pass and after a caught exception alike; just the early return at the top
  // skips it, when no body could have been handed over.
  documentEngine->RetourBodyPrincipal();
}

// Builds a plane from an origin, a normal and an optional x direction. Null pointers are accepted:
// a missing axis or reference counts as a zero vector and goes through the unit rule. With normal
// (0,0,1) and x (1,0,0), y is (0,1,0) when direct is set and (0,-1,0) when it is not; x stays the
// same in both cases. The result is S_OK for any input.
HRESULT QORPartImportedSurface::CreateQORMathPlane(double* origin, double* axis,
                                                   unsigned char direct, unsigned char hasReference,
                                                   double* reference, QORMathPlane& plane) {
  const QORMathPoint o = origin ? QORMathPoint(origin[0], origin[1], origin[2]) : QORMathPoint();
  const QORMathVector axisVector =
      axis ? QORMathVector(axis[0], axis[1], axis[2]) : QORMathVector(0.0, 0.0, 0.0);
  QORMathVector x;
  QORMathVector n;
  if (hasReference) {
    x = reference ? QORMathVector(reference[0], reference[1], reference[2])
                  : QORMathVector(0.0, 0.0, 0.0);
    x = QORPartImportedSurfaceSupport::UnitDirection(x);
    n = QORPartImportedSurfaceSupport::UnitDirection(axisVector);
  } else {
    n = QORPartImportedSurfaceSupport::UnitDirection(axisVector);
    // Without a reference, x is taken from an axis system built on the normal, so the caller has
    // no say in how the plane is turned about it.
    x = QORMathAxis(o, n).GetSecondDirection();
  }
  // The normal is reversed after x has been chosen and before y is computed, so the change of
  // sense shows up in y alone.
  if (!direct)
    n = -n;
  const QORMathVector y = QORPartImportedSurfaceSupport::UnitDirection(n ^ x);
  plane = QORMathPlane(o, x, y);
  return S_OK;
}

// The length is a static member, so one value, 0.1 at the start, serves all surface importers.
double QORPartImportedSurface::GetExtrapolationLength() { return _ExtrapolationLength; }

void QORPartImportedSurface::SetExtrapolationLength(double& length) {
  // Zero and negative lengths are ignored without notice and the former value stays: after a call
  // with 0 on the starting value it is still 0.1.
  if (length > 0.0)
    _ExtrapolationLength = length;
}
