// Trimmed-surface importer: the failure road (KO geometry of the support and the loops, or the
// ambiguous bodies and annotations of the ambiguity records), the clean-up of the made geometry
// and the diagnostic copy of that geometry into a VRAX file.
#include "QORPartImportedTrimmedSurface.h"

#include "QORCloneManager.h"
#include "QORCurve.h"
#include "QORDXInvalidType.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORHRXRootContainer.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeTrimmedSurface.h"
#include "QORMathTransformation.h"
#include "QORPCurve.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedInvalidElement.h"
#include "QORPartImportedLoop.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORTopSkin.h"
#include "QORTransfoManager.h"
#include "QORWireOperator.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using namespace QORPartImportedElementSupport;

namespace {

// Shared by the three support failures in CreateSurface: no support, no readable surface type, no
// usable importer. The trace text passed along with it gives the detail.
constexpr int kCauseNoSupport = 4;

// Message levels from which the individual bodies are announced.
constexpr int kAnnounceLevel = 2;
// Root container tolerance of the diagnostic copy.
constexpr double kVRAXTolerance = 0.001;

/// QORDXFaceKO_WithoutM2Y7, read at each use: absent 1; below 1 the failure road keeps the
/// geometry made on the M2 road instead of retrieving it afresh.
int FaceKOWithoutM2Y7() {
  // atoi gives 0 for text that does not start with a number, so a value such as "yes" counts as
  // below 1 and selects the kept geometry. The variable must hold 1 or more to behave as if it
  // were absent.
  const char* value = std::getenv("QORDXFaceKO_WithoutM2Y7");
  return value ? std::atoi(value) : 1;
}

// Filters on the level before building the text. CreateIndividualBody calls this once per curve or
// surface, so nothing is formatted for a sink that would not show it.
void SendText(QORExchangeErr* sink, const char* text) {
  if (LevelReached(sink, kAnnounceLevel))
    sink->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

} // namespace

// Keeps one tag per list entry, at the same position, so that LiveEntries can later ask the
// container whether an entry still exists without touching its pointer. Call it while the newly
// appended entries are still valid, since their tags are read from the objects.
void QORPartImportedTrimmedSurface::TagMadeGeometry() {
  // Only the entries appended since the last note are read: older ones may be gone.
  auto note = [](const QORListPtrQORGeometry& list, std::vector<QORULONG32>& tags) {
    // A list that has shrunk loses its surplus tags, which keeps positions aligned. Tags are not
    // re-read, so an entry replaced in place would keep the tag of its predecessor.
    if (tags.size() > static_cast<std::size_t>(list.Size()))
      tags.resize(static_cast<std::size_t>(list.Size()));
    // The list counts from 1 and the tags from 0. With 5 entries and 3 tags, the loop starts at 4
    // and reads entries 4 and 5. A null entry takes tag 0 to hold its place.
    for (int i = static_cast<int>(tags.size()) + 1; i <= list.Size(); ++i)
      tags.push_back(list[i] ? list[i]->GetPersistentTag() : 0);
  };
  note(_MadeGeometry, _MadeTags);
  note(_ClippingGeometry, _ClippingTags);
}

// Returns the non-null entries that may still be dereferenced, in list order. With 5 entries and 3
// tags, entries 1 to 3 must be confirmed by the container, while 4 and 5 have no tag and are taken
// on the word of appendedLive.
std::vector<QORGeometry*>
QORPartImportedTrimmedSurface::LiveEntries(const QORListPtrQORGeometry& list,
                                           const std::vector<QORULONG32>& tags,
                                           bool appendedLive) const {
  std::vector<QORGeometry*> live;
  for (int i = 1; i <= list.Size(); ++i) {
    QORGeometry* geometry = list[i];
    if (!geometry)
      continue;
    const std::size_t k = static_cast<std::size_t>(i - 1);
    if (k >= tags.size()) {
      if (appendedLive)
        live.push_back(geometry);
      continue;
    }
    // Compared by address only: an entry the container dropped may be gone.
    if (_Container && tags[k] != 0 && _Container->FindObjectFromTag(tags[k]) == geometry)
      live.push_back(geometry);
  }
  return live;
}

void QORPartImportedTrimmedSurface::IntermediateCleaner() { CleanMadeGeometry(true); }

// Removes this element's 3D curves from the container, then forgets both lists and their tags.
// Pass true for appendedLive only when the entries added since the last TagMadeGeometry are known
// to exist; with false they are dropped from the lists but left in the container.
void QORPartImportedTrimmedSurface::CleanMadeGeometry(bool appendedLive) {
  if (_MadeGeometry.Size() == 0 && _ClippingGeometry.Size() == 0)
    return;
  if (_Container) {
    std::vector<QORGeometry*> entries = LiveEntries(_MadeGeometry, _MadeTags, appendedLive);
    const std::vector<QORGeometry*> clipping =
        LiveEntries(_ClippingGeometry, _ClippingTags, appendedLive);
    entries.insert(entries.end(), clipping.begin(), clipping.end());
    for (QORGeometry* geometry : entries) {
      // The p-curves and the support's patches belong to others; the 3D curves are this
      // element's copies.
      if (!dynamic_cast<QORCurve*>(geometry) || dynamic_cast<QORPCurve*>(geometry))
        continue;
      // The try stands inside the loop so that one curve the container refuses to remove does not
      // keep the following ones from being removed.
      try {
        _Container->Remove(geometry, 0);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      }
    }
  }
  // Lists and tags are emptied together, even when there is no container or a removal failed. The
  // pointers are not to be used after this, and a second call returns at once.
  _MadeGeometry.RemoveAll();
  _ClippingGeometry.RemoveAll();
  _MadeTags.clear();
  _ClippingTags.clear();
}

// Gathers the geometry, moves it by the held placement, turns it into bodies, then cleans up. The
// order matters: the placement must act before the bodies are built, and the bodies must exist
// before the clean-up. Errors met on the way are caught here and reported, not passed to the
// caller.
void QORPartImportedTrimmedSurface::RetrieveGeometry(QORPartInterface* documentEngine,
                                                     QORBaseUnknown_var& input) {
  if (!documentEngine)
    return;
  QORIExchangeProperty_var property(input);
  if (!documentEngine->CanCreateConstrGeomInBodyKO()) {
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceKONoRetrieveGeom",
         QORPartMessageLevel::kAlways);
    return;
  }
  // A refused placement leaves nothing of the element, not even its geometry.
  if (_TransfoRefused)
    return;
  Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceKORetrieveGeom",
       QORPartMessageLevel::kAlways);
  // Counted before the loops are retrieved again, because RetrieveLoopsGeom hands them this same
  // list and they may add to it. The choice of road below thus rests on the records present on
  // entry: 2 or more take the ambiguous road, 0 or 1 the ordinary one.
  const int records = _AmbiguityRecords.Size();
  QORPartImportedSurface* support = nullptr;
  try {
    QORListPtrQORBaseUnknown geometry;
    QORRawCollint kinds;
    bool withKinds = false;
    if (FaceKOWithoutM2Y7() < 1) {
      for (QORGeometry* made : LiveEntries(_MadeGeometry, _MadeTags, true))
        geometry.Append(made);
    } else {
      // The support comes first because the loops need it, as well as the _SupportType that
      // CreateSurface stores. It may be null; otherwise it carries a reference that is released at
      // the end of this method.
      support = CreateSurface(input, documentEngine, geometry, kinds);
      RetrieveLoopsGeom(documentEngine, input, support, geometry, kinds);
      withKinds = true;
    }
    // The KO geometry stands where the element's body would have: moved by the held placement.
    QORMathTransformation* held = nullptr;
    if (GetTransfo(held) && _Container)
      for (int i = 1; i <= geometry.Size(); ++i) {
        auto* object = dynamic_cast<QORGeometry*>(geometry[i]);
        // A p-curve follows its surface.
        if (!object || dynamic_cast<QORPCurve*>(object))
          continue;
        // One manager per object, so an object that cannot be added is left where it stands
        // without stopping the others. The move is done in place, so the pointers in the geometry
        // list remain the ones the body builders use.
        auto* manager = new QORTransfoManager(*held, _Container.Ptr(), QORTransfoMoveInPlace);
        if (manager->Add(object))
          manager->Run();
        manager->Remove();
      }
    if (records > 1) {
      CreateAmbiguousBodies(documentEngine, input, geometry);
    } else if (geometry.Size() > 0) {
      QORPartImportedRetrieveKOBodies builder(documentEngine, input, _ExchangeErr);
      // The kinds are filled only by a fresh retrieval. For geometry kept from the M2 road, or
      // when no kind was recorded, the builder gets a null pointer instead of an empty array.
      builder.Run(geometry, withKinds && kinds.Size() > 0 ? &kinds : nullptr);
    }
    // Must follow the body building: on the kept-geometry road the local list holds the very
    // curves that are removed here.
    IntermediateCleaner();
    // Matters for the ordinary road; CreateAmbiguousBodies has already released its records and
    // emptied the list.
    ReleaseAmbiguityRecords();
  } catch (...) {
    // The error stops here so that the support is still released and the calls after the try still
    // run.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Warning.ExcListGeomKO",
           QORPartMessageLevel::kErrors);
  }
  if (support)
    support->Release();
  // After a normal run the lists are already empty and this does nothing more. After a caught
  // error they may still hold entries, whose tags are noted now for later liveness checks.
  TagMadeGeometry();
  documentEngine->RetourBodyPrincipal();
}

// Retrieves the support's geometry into the caller's lists and returns its importer with one
// reference, which the caller must release. Null means the support could not be prepared. On the
// way it stores the input property, the bounded flag, the placement and the support type in this
// object.
QORPartImportedSurface* QORPartImportedTrimmedSurface::CreateSurface(
    QORBaseUnknown_var& input, QORPartInterface* documentEngine, QORListPtrQORBaseUnknown& geometry,
    QORRawCollint& kinds) {
  QORIExchangeTrimmedSurface_var trimmed(input);
  QORIExchangeProperty_var property(input);
  if (!trimmed || !property)
    return nullptr;
  _InputProperty = property;
  int id = -1;
  if (property->GetId(&id) != S_OK)
    id = -1;
  if (QORDXHRXGetDumpLevel() > 0)
    QORPartFaceSpy::NewForSurface(id);
  short type = 0;
  if (property->GetType(&type) == S_OK && type == 143)
    _Bounded = 1;
  if (!RetrieveTransfo(trimmed))
    return nullptr;
  QORIExchangeSurface_var support(input);
  // An input that is itself a surface and not a face serves as its own support. A face is always
  // asked for its surface, even if it also answers to the surface interface.
  if (!support || QOR_var<QORIExchangeFace>(input))
    support = trimmed->GetSurface();
  QORIExchangeProperty_var supportProperty(support);
  if (!support) {
    TraiteEchecCreateM2Y7(kCauseNoSupport, "<E> MyFace->GetSurface() renvoie NULL_var\n");
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceSurf",
         QORPartMessageLevel::kAlways);
    return nullptr;
  }
  short supportType = 0;
  // Stored for RetrieveLoopsGeom, which passes it to each loop. If the type cannot be read, the
  // former value stays.
  if (supportProperty && supportProperty->GetType(&supportType) == S_OK)
    _SupportType = static_cast<unsigned short>(supportType);
  IID surfaceType{};
  if (support->GetSurfaceType(&surfaceType) != S_OK) {
    TraiteEchecCreateM2Y7(kCauseNoSupport, "<E> StaticMapping()->Construct renvoie NULL_var\n");
    return nullptr;
  }
  PartTracePrint(4, "Reference Surface of the Face Is of Type = %s\n", support->IsA());
  QORIExchangeElement_var element = documentEngine->CreateOutputElement(surfaceType);
  auto* importer = element ? dynamic_cast<QORPartImportedSurface*>(element.GetImpl()) : nullptr;
  if (!importer) {
    Send(_ExchangeErr, supportProperty.Ptr(), "QORPartImportedFace.Error.FaceSurfSup",
         QORPartMessageLevel::kAlways);
    TraiteEchecCreateM2Y7(kCauseNoSupport,
                          element ? "<E> Surface->GetImpl() renvoie NULL\n"
                                  : "<E> StaticMapping()->Construct renvoie NULL_var\n");
    return nullptr;
  }
  // Taken before the local element handle goes out of scope, so that the importer outlives this
  // method.
  importer->AddRef();
  QORBaseUnknown_var supportInput(support);
  importer->RetrieveGeometry(documentEngine, supportInput, geometry, kinds);
  return importer;
}

void QORPartImportedTrimmedSurface::RetrieveLoopsGeom(QORPartInterface* documentEngine,
                                                      QORBaseUnknown_var& input,
                                                      QORPartImportedSurface* support,
                                                      QORListPtrQORBaseUnknown& geometry,
                                                      QORRawCollint& kinds) {
  PartTracePut(2, "Transfert des frontieres\n");
  QORIExchangeTrimmedSurface_var trimmed(input);
  if (!trimmed)
    return;
  // The enumerated list belongs to this method; the unique_ptr frees it on each way out.
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(trimmed->EnumLoops());
  if (!loops)
    return;
  for (int i = 1; i <= loops->Size(); ++i) {
    auto* loop = new QORPartImportedLoop();
    loop->SetSupportSurface(support);
    // The loop works on this object's own lists, not on copies, so whatever it appends is seen by
    // the clean-up and by the record handling. These settings must precede its RetrieveGeometry.
    loop->SetListForGeometry(&_MadeGeometry);
    loop->SetAmbiguityList(&_AmbiguityRecords);
    loop->SetSurfaceType(_SupportType);
    QORBaseUnknown_var loopInput((*loops)[i]);
    loop->RetrieveGeometry(documentEngine, loopInput, geometry, kinds);
    loop->Release();
  }
}

// Builds one body from one curve or surface and gives its kind and its rank within that kind. The
// three counters belong to the caller and run on between calls: a curve, a p-curve and another
// curve get the numbers 1, 1 and 2. If building fails, body is null but kind and number may
// already be set.
void QORPartImportedTrimmedSurface::CreateIndividualBody(QORGeoFactory_var& container,
                                                         QORGeometry* geometry, QORBody_var& body,
                                                         int& kind, int& pcurveCount, int& number,
                                                         int& curveCount, int& surfaceCount) {
  // A null geometry or container returns with kind and number untouched, which is why callers set
  // them to 0 first.
  body = nullptr;
  if (!geometry || !container)
    return;
  PartTracePrint(2, "type de l'elem  %s\n", geometry->IsA());
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  // Declared after the configuration and the data, so it is destroyed before them, and outside the
  // try, so the operator lives until its result has been read.
  ScopedOperator<QOROperator> made;
  try {
    if (auto* curve = dynamic_cast<QORCurve*>(geometry)) {
      const bool pcurve = dynamic_cast<QORPCurve*>(curve) != nullptr;
      kind = pcurve ? QORPartImportedRetrieveKOBodies::KindPCurve
                    : QORPartImportedRetrieveKOBodies::KindCurve;
      number = pcurve ? ++pcurveCount : ++curveCount;
      QORWireOperator* wire = QORCreateWireOperator(container.Ptr(), data.Ptr(), curve);
      made.Reset(wire);
      if (wire && wire->Run() == QORRunOk)
        body = wire->GetResult();
      SendText(_ExchangeErr, pcurve
                                 ? "   <D> [7224] - The Support PCurve has been created   "
                                 : "   <D> [7201] - The Support Curve or Wire has been created   ");
    } else if (auto* surface = dynamic_cast<QORSurface*>(geometry)) {
      kind = QORPartImportedRetrieveKOBodies::KindSurface;
      number = ++surfaceCount;
      QORTopSkin* skin = QORCreateTopSkin(container.Ptr(), data.Ptr(), surface);
      made.Reset(skin);
      if (skin && skin->Run() == QORRunOk)
        body = skin->GetResult();
      SendText(_ExchangeErr, "   <D> [7200] - The Support Surface has been created   ");
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    body = nullptr;
  }
}

// Works in two passes: first a body for each geometry, then, for each record, a body for its first
// geometry, one for its second if still lacking, and an annotation joining the two. The counters
// span both passes, so if the first pass made 3 curves, a curve of the first record gets number 4.
void QORPartImportedTrimmedSurface::CreateAmbiguousBodies(QORPartInterface* documentEngine,
                                                          QORBaseUnknown_var& input,
                                                          QORListPtrQORBaseUnknown& geometry) {
  if (!documentEngine)
    return;
  QORGeoFactory_var container = _Container ? _Container : documentEngine->GetGeometricContainer();
  int pcurves = 0;
  int curves = 0;
  int surfaces = 0;
  int first = 1;
  constexpr int kOpen = 1;

  // Every geometry once; a surface's feature becomes the body of the records it concerns.
  for (int i = 1; i <= geometry.Size(); ++i) {
    auto* object = dynamic_cast<QORGeometry*>(geometry[i]);
    if (!object)
      continue;
    QORBody_var body;
    int kind = 0;
    int number = 0;
    CreateIndividualBody(container, object, body, kind, pcurves, number, curves, surfaces);
    QORBaseUnknown_var bodyHandle(body);
    QORBaseUnknown_var feature(documentEngine->CreateOpenBodyAmbiguousGeom(
        bodyHandle, input, kind, number, first, kOpen, nullptr));
    if (kind == QORPartImportedRetrieveKOBodies::KindSurface)
      for (int r = 1; r <= _AmbiguityRecords.Size(); ++r) {
        QORPartImportedInvalidElement* record = _AmbiguityRecords[r];
        QORGeometry_var one;
        QORGeometry_var two;
        QORBaseUnknown_var held;
        if (!record)
          continue;
        // Matches by address the record's second geometry, and only while the record has no body,
        // so the first matching surface feature is kept.
        record->GetAmbiguity(one, two, held);
        if (!held && two.Ptr() == object)
          record->SetBody(feature);
      }
    // The flag is 1 for the first feature made and 0 afterwards. Entries that are not geometry
    // skip this line and so do not use it up.
    first = 0;
  }

  QORUnicodeString name;
  // The annotation name is the element's name followed directly by its id: "Face" and 12 give
  // "Face12". Whichever part cannot be read is left out.
  QORIExchangeProperty_var property(input);
  if (property) {
    QORUnicodeString given;
    if (property->GetName(given) == S_OK)
      name = given;
    int id = 0;
    if (property->GetId(&id) == S_OK) {
      char text[32];
      std::snprintf(text, sizeof text, "%d", id);
      name += QORUnicodeString(text);
    }
  }
  for (int r = 1; r <= _AmbiguityRecords.Size(); ++r) {
    QORPartImportedInvalidElement* record = _AmbiguityRecords[r];
    if (!record)
      continue;
    QORGeometry_var one;
    QORGeometry_var two;
    QORBaseUnknown_var recordBody;
    const int recordKind = record->GetAmbiguity(one, two, recordBody);
    QORBody_var firstBody;
    int kind = 0;
    int number = 0;
    CreateIndividualBody(container, one.Ptr(), firstBody, kind, pcurves, number, curves, surfaces);
    // Records served by the first pass reuse that surface feature; the others get their own body
    // for the second geometry here.
    if (!recordBody) {
      QORBody_var secondBody;
      int secondKind = 0;
      int secondNumber = 0;
      CreateIndividualBody(container, two.Ptr(), secondBody, secondKind, pcurves, secondNumber,
                           curves, surfaces);
      QORBaseUnknown_var handle(secondBody);
      recordBody = QORBaseUnknown_var(documentEngine->CreateOpenBodyAmbiguousGeom(
          handle, input, secondKind, secondNumber, 0, kOpen, nullptr));
      record->SetBody(recordBody);
    }
    QORBaseUnknown_var firstHandle(firstBody);
    QORBaseUnknown_var firstFeature(documentEngine->CreateOpenBodyAmbiguousGeom(
        firstHandle, input, kind, number, 0, kOpen, nullptr));
    QORUnicodeString text;
    record->GetMessage(text);
    auto invalidKind = static_cast<QORDXInvalidType>(recordKind);
    QORUnicodeString second = name;
    documentEngine->CreateAnnotation(firstFeature, recordBody, invalidKind, text, second);
    // The slot is nulled along with the release, so that an exception at a later record leaves no
    // pointer to a released one in the list.
    record->Release();
    _AmbiguityRecords[r] = nullptr;
  }
  _AmbiguityRecords.RemoveAll();
}

// Joins the document name, the part of info that starts at its first digit, and the extension.
// "Part1" with "Face #123_a.b" gives "Part1123_a.VRAX": the copy starts at 1 and stops at the dot.
// Info without a digit gives "Part1.VRAX".
QORUnicodeString QORPartImportedTrimmedSurface::VRAXFileName(const QORUnicodeString& documentName,
                                                             const QORUnicodeString& info) {
  const std::string text = info.ConvertToChar() ? info.ConvertToChar() : "";
  std::string suffix;
  const std::size_t start = text.find_first_of("0123456789");
  if (start != std::string::npos)
    for (std::size_t i = start; i < text.size(); ++i) {
      // isalnum is undefined for negative values, which a plain char outside ASCII can have, hence
      // the unsigned conversion.
      const unsigned char c = static_cast<unsigned char>(text[i]);
      // Never a path separator or anything else a file name should not hold.
      if (!std::isalnum(c) && c != '_' && c != '-')
        break;
      suffix.push_back(static_cast<char>(c));
    }
  QORUnicodeString name = documentName;
  name += QORUnicodeString(suffix.c_str());
  name += QORUnicodeString(".VRAX");
  return name;
}

// Clones the live made geometry into a temporary container and saves that one, leaving the
// element's own container as it is. Call it before IntermediateCleaner: once the lists are emptied
// nothing is copied and no file is written.
void QORPartImportedTrimmedSurface::CreateFileVRAX(QORBaseUnknown_var& input,
                                                   QORPartInterface* documentEngine) {
  if (!documentEngine)
    return;
  QORGeoFactory* copyContainer = HRXCreateRootContainer(nullptr, "QORGeoFactory", kVRAXTolerance);
  if (!copyContainer)
    return;
  try {
    QORIExchangeProperty_var property(input);
    const char* info = property ? property->GetInfo() : nullptr;
    const QORUnicodeString fileName =
        VRAXFileName(documentEngine->GetDocName(), QORUnicodeString(info ? info : ""));
    int copied = 0;
    auto* manager = new QORCloneManager(copyContainer, QORCloneDeep);
    for (QORGeometry* geometry : LiveEntries(_MadeGeometry, _MadeTags, true)) {
      PartTracePrint(2, "type de l'elem  %s\n", geometry->IsA());
      if (manager->Add(geometry))
        ++copied;
    }
    if (copied > 0 && manager->Run() == QORRunOk) {
      PartTracePrint(2, "Writing to VRAX File Named : %s \n", fileName.ConvertToChar());
      // An inner try, so that a failed save is traced and the clone manager is still removed
      // below.
      try {
        std::ofstream out(fileName.ConvertToChar(), std::ios::binary);
        QORSaveHRXContainer(copyContainer, out);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        PartTracePut(3, "<E> *** HRXContainer->WriteFile s'est mal passe !!! ***\n");
      }
    }
    manager->Remove();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
  }
  // Placed after the try so that the temporary container is closed whether the copy succeeded, was
  // skipped or threw.
  QORCloseHRXContainer(copyContainer);
}
