// Importer of an exchange volume (QORIExchangeVolume): its shells imported one by one, then one
// solid of the part when every shell came out closed.
#include "QORPartImportedVolume.h"

#include "QORDXImportEdgeTracker.h"
#include "QORDXStats.h"
#include "QORDisplayAdvController.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeTransformation.h"
#include "QORIExchangeVolume.h"
#include "QORMathTransformation.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedShell.h"
#include "QORPartImportedVolumeSupport.h"
#include "QORPartNames.h"
#include "QORPartScopedRescueMode.h"
#include "QORPartSettings.h"
#include "QORPartShellSpy.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORPartValidationProperties.h"
#include "QORReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

using namespace QORPartImportedElementSupport;

namespace {

/// Statistics counter of the identifiers of elements that were not created.
constexpr int kCounterNotCreated = 19;
/// A placement's rotation part must have a determinant at least this large in magnitude.
constexpr double kSmallestDeterminant = 1e-9;

bool DumpOn() { return QORDXHRXGetDumpLevel() > 0; }

// A raised dump level does not mean a spy exists: Create makes one current after the shell list
// and the property have passed their checks, so an earlier failure can come here with none.
bool DumpRecording() { return DumpOn() && QORPartShellSpy::GetCurrent(); }

bool UserInterrupted() {
  QORDisplayAdvController* controller = QORDisplayAdvController::GetCurrentController();
  return controller && controller->IsInterrupted();
}

/// Whether a placement of that rotation (row by row) and translation can be applied.
bool IsAcceptablePlacement(const double matrix[9], const double translation[3]) {
  for (int i = 0; i < 9; ++i)
    if (!std::isfinite(matrix[i]))
      return false;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(translation[i]))
      return false;
  // Expansion along the first row. A mirror such as diag(-1, 1, 1) gives -1 and passes, since the
  // magnitude is compared; diag(1e-4, 1e-4, 1e-4) gives 1e-12 and is refused as nearly flat.
  const double determinant = matrix[0] * (matrix[4] * matrix[8] - matrix[5] * matrix[7]) -
                             matrix[1] * (matrix[3] * matrix[8] - matrix[5] * matrix[6]) +
                             matrix[2] * (matrix[3] * matrix[7] - matrix[4] * matrix[6]);
  // Finite entries can still overflow in the products, and an infinite determinant would pass the
  // magnitude test, so finiteness is asked again here.
  return std::isfinite(determinant) && std::abs(determinant) >= kSmallestDeterminant;
}

/// Appends every entry of from to to.
void AppendChannels(QORRawCollint* to, const QORRawCollint* from) {
  if (!to || !from)
    return;
  for (int i = 1; i <= from->Size(); ++i)
    to->Append((*from)[i]);
}

} // namespace

QOR_IMPLEMENT_CLASS(QORPartImportedVolume, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

QORPartImportedVolume::QORPartImportedVolume() {
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedVolume");
}

QORPartImportedVolume::~QORPartImportedVolume() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedVolume");
  // The shell importers belong to this object and are released here. An import that stopped part
  // way leaves null slots in the array, which the loop skips.
  if (_Shells) {
    for (int i = 0; i < _NbShells; ++i)
      if (_Shells[i])
        _Shells[i]->Release();
    delete[] _Shells;
    _Shells = nullptr;
    if (DumpOn())
      QORPartShellSpy::DeleteCurrent();
  }
}

// Lends the array without a transfer: the destructor still releases the shells and deletes it, so
// the caller must do neither. Slots that Create did not reach are null and need a test before use.
int QORPartImportedVolume::EnumShells(QORPartImportedShell**& shells) {
  shells = _Shells;
  return _NbShells;
}

// Folds one shell's outcome into the volume's. Created gives way to whatever comes next,
// degenerate gives way only to a worse outcome, and the first outcome beyond these two stays.
// Shells that end created, degenerate, failed, created take the volume through created,
// degenerate, failed, failed.
int QORPartImportedVolume::MergeStatus(int volumeStatus, int shellStatus) {
  if (volumeStatus == QORPartStatus::kCreated)
    return shellStatus;
  if (volumeStatus == QORPartStatus::kDegenerate && shellStatus != QORPartStatus::kCreated &&
      shellStatus != QORPartStatus::kDegenerate)
    return shellStatus;
  return volumeStatus;
}

// Create leaves through here when it gives up without an exception. The failure is reported as -1,
// and container cleaning, which Create switches off before its work, is switched on again. The
// engine may be null, since a missing engine is itself a reason to come here.
QORBaseUnknown_var QORPartImportedVolume::TraiteEchec(QORPartInterface* engine, int /*unused*/,
                                                      QORBaseUnknown_var& input) {
  UpdateReport(-1, input);
  if (DumpRecording())
    QORPartShellSpy::Dump(QORPartShellSpy::GetCurrent());
  if (engine)
    engine->CleanContainerOn(1);
  return QORBaseUnknown_var();
}

// Imports the shells and merges their statuses, gathers the face properties, tries SolidRoad if
// the merged status is still created, and falls back to NoSolidRoad if no solid came out. The
// reports come last because both roads can change the status and the report modes. The returned
// object is the solid's body, and is empty when the solid was not handed over.
QORBaseUnknown_var QORPartImportedVolume::Create(QORBaseUnknown_var& input,
                                                 QORIExchangeInterface_var& document) {
  QORIExchangeProperty_var property(input);
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedVolume.Info.ProcessingElement",
         QORPartMessageLevel::kInfo);

  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (options && options->FullTopoMode() == 1)
    return Create186(input, document);

  PartTracePut(4, "Entree dans QORPartImportedVolume::Create\n");
  QORPartInterface* engine = document ? DocumentEngineOf(document) : nullptr;
  if (engine)
    engine->NewDXM2Engine();
  if (!engine || !engine->GetDXM2Engine())
    return TraiteEchec(engine, 0, input);

  QORDXImportEdgeTracker::CreateInstance();
  _M2Y7Object = nullptr;
  Work work;
  work.engine = engine;
  work.input = &input;
  work.document = &document;

  try {
    engine->CleanContainerOff();
    QORIExchangeVolume_var volume(input);
    if (!volume)
      return TraiteEchec(engine, 0, input);
    std::unique_ptr<QORListValQORIExchangeShell_var> exchangeShells(volume->EnumShells());
    if (!exchangeShells || exchangeShells->Size() == 0 || !property)
      return TraiteEchec(engine, 0, input);
    const int count = exchangeShells->Size();

    int id = 0;
    property->GetId(&id);
    PartTracePrint(4, "Traitement du volume: %d\n", id);
    if (DumpOn())
      QORPartShellSpy::MakeCurrent(static_cast<unsigned int>(id), QORPartShellSpy::kKindVolume,
                                   count);

    // The parentheses zero the slots, and _NbShells is set right after the null test, so the
    // destructor can walk the array whichever shell the loop below stops at.
    _Shells = new (std::nothrow) QORPartImportedShell*[count]();
    if (!_Shells)
      return TraiteEchec(engine, 0, input);
    _NbShells = count;
    work.inputs.resize(static_cast<std::size_t>(count));
    work.bodies.resize(static_cast<std::size_t>(count));
    work.faceImporters.resize(static_cast<std::size_t>(count));
    work.thin.assign(static_cast<std::size_t>(count), 0);
    work.failed.assign(static_cast<std::size_t>(count), 0);
    work.reportMode.assign(static_cast<std::size_t>(count), Work::kReportNormal);

    for (int i = 0; i < count; ++i) {
      auto* shell = new (std::nothrow) QORPartImportedShell;
      if (!shell)
        return TraiteEchec(engine, 0, input);
      _Shells[i] = shell;
      shell->SetIsAVolumeShell();
      const std::size_t k = static_cast<std::size_t>(i);
      // Entry 1 of inputs and bodies belongs to the shell itself, which is why a null body is put
      // there before the call; the faces follow from entry 2. NoSolidRoad relies on this when it
      // treats bodies[1] apart from the rest.
      work.inputs[k].Append(QORBaseUnknown_var((*exchangeShells)[i + 1]));
      work.bodies[k].Append(nullptr);
      if (_Transfo)
        shell->SetTransfo(_Transfo);

      QORShell* modelerShell = nullptr;
      int status =
          shell->CreateBodies(engine, work.inputs[k], work.bodies[k], work.faceImporters[k],
                              work.thin[k], work.failed[k], modelerShell, 1);
      work.facesAdded += shell->GetNbFacesAdded();
      if (UserInterrupted())
        return TraiteEchec(engine, 0, input);
      // Without a modeler shell the import has failed even if the importer answered created; a
      // status that already names another outcome is kept.
      if (!modelerShell) {
        if (status == QORPartStatus::kCreated)
          status = -1;
      } else {
        // An open shell cannot bound a solid, so it counts as degenerate, which also keeps
        // SolidRoad from being entered.
        if (status == QORPartStatus::kCreated && !modelerShell->IsClosed())
          status = QORPartStatus::kDegenerate;
        work.shells.Append(modelerShell);
      }
      work.status = MergeStatus(work.status, status);
      if (DumpRecording())
        QORPartShellSpy::NextShell();
    }

    // This has to precede both roads: SolidRoad updates these lists for the solid's faces, and
    // both roads pass them on when they create datum features.
    GatherFacesProperties(work);
    if (work.status == QORPartStatus::kCreated) {
      SolidRoad(work);
      // The shells were closed but no solid came of them, so the volume is downgraded and not
      // reported as created.
      if (!work.solid && work.status == QORPartStatus::kCreated)
        work.status = QORPartStatus::kDegenerate;
    }
    // The test is on the solid, not on the status: if a solid was built but its feature was
    // refused, the shells are not handed over in its place.
    if (!work.solid)
      NoSolidRoad(work);

    // The per-face lists are an array (freed with the work); the rest are single lists.
    QORListValQORBaseUnknown_var* noFaceCells = nullptr;
    CleanProperties(work.cells, work.red, work.green, work.blue, work.alpha, noFaceCells);
    if (DumpRecording())
      QORPartShellSpy::ResetShell();
    // Waits until now because the roads settle reportMode, and NoSolidRoad may null the bodies of
    // faces it has dealt with.
    for (int i = 0; i < _NbShells; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      _Shells[i]->UpdateReportFaces(work.reportMode[k], work.thin[k], work.failed[k],
                                    work.inputs[k], work.bodies[k], work.faceImporters[k]);
      if (DumpRecording())
        QORPartShellSpy::NextShell();
    }
    UpdateReport(work.status, input);
    if (DumpRecording()) {
      QORPartShellSpy::SetFinalStatus(work.status);
      QORPartShellSpy::Dump(QORPartShellSpy::GetCurrent());
    }

    engine->CleanContainerOn(work.facesAdded);
    engine->DeleteEngine();
    PartTracePut(4, "Sortie de   QORPartImportedVolume::Create\n");
    return work.result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedVolume::Create\n");
    if (property)
      Send(_ExchangeErr, property.Ptr(), "QORPartImported.Error.QORCatch",
           QORPartMessageLevel::kAlways);
    _M2Y7Object = nullptr;
    if (DumpRecording())
      QORPartShellSpy::Dump(QORPartShellSpy::GetCurrent());
    return QORBaseUnknown_var();
  }
}

void QORPartImportedVolume::GatherFacesProperties(Work& work) {
  work.cells = new (std::nothrow) QORListPtrQORCell;
  work.red = new (std::nothrow) QORRawCollint;
  work.green = new (std::nothrow) QORRawCollint;
  work.blue = new (std::nothrow) QORRawCollint;
  work.alpha = new (std::nothrow) QORRawCollint;
  if (!work.cells || !work.red || !work.green || !work.blue || !work.alpha)
    return;
  for (int i = 0; i < _NbShells; ++i) {
    QORListPtrQORCell* cells = nullptr;
    QORRawCollint* red = nullptr;
    QORRawCollint* green = nullptr;
    QORRawCollint* blue = nullptr;
    QORRawCollint* alpha = nullptr;
    QORListValQORBaseUnknown_var* faceCells = nullptr;
    int count = 0;
    _Shells[i]->GetFacesProperties(work.engine, cells, red, green, blue, alpha, faceCells, count);
    if (cells)
      for (int c = 1; c <= cells->Size(); ++c)
        work.cells->Append((*cells)[c]);
    AppendChannels(work.red, red);
    AppendChannels(work.green, green);
    AppendChannels(work.blue, blue);
    AppendChannels(work.alpha, alpha);
    // The count grows only for a shell that delivered per-face lists, the same condition under
    // which SolidRoad fills its array, so the two stay in step.
    if (faceCells)
      work.faceCount += count;
    // These per-face lists are an array and need delete[]; the pointer is nulled so that
    // CleanProperties finds nothing left to free there.
    delete[] faceCells;
    faceCells = nullptr;
    CleanProperties(cells, red, green, blue, alpha, faceCells);
  }
}

// Hands the shells over separately when there is no solid. A shell body is first offered as a
// datum feature; if the setting bars that or the engine creates nothing, the shell's faces are
// imported one by one. The loose face bodies from entry 2 onward become features of their own, and
// a face without a body gets another attempt through its importer.
void QORPartImportedVolume::NoSolidRoad(Work& work) {
  QORPartInterface* engine = work.engine;
  QORBaseUnknown_var& input = *work.input;
  const bool noDatumFeature =
      QORPartSettings::Loaded()._ImportedVolume.QORDXNoCreateDatumFeature != 0;
  for (int i = 0; i < _NbShells; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    QORListPtrQORBody& bodies = work.bodies[k];
    QORListValQORBaseUnknown_var& inputs = work.inputs[k];
    bool faceByFace = false;
    if (bodies.Size() >= 1 && bodies[1]) {
      int created = 0;
      if (!noDatumFeature) {
        QORBaseUnknown_var body = MovedByTransfo(QORBaseUnknown_var(bodies[1]), *work.document);
        created = engine->CreateDatumFeatureM2Y7(
            body, inputs[1], work.cells, work.red, work.green, work.blue, work.alpha, _Shells[i],
            QORPartDatumType::kClosedShell, input, work.faceCount, work.faceCells);
      }
      if (created == 0) {
        // Only this shell's faces are imported one by one: the other shells keep their own
        // bodies, so every face of the volume reaches the file once.
        QORIExchangeShell_var shellInput(inputs[1]);
        ImportShellFacesOneByOne(shellInput, *work.document);
        // This status reaches UpdateReport at the end of Create, so one shell that fell back to
        // its faces marks the whole volume, whatever the other shells gave.
        work.status = 0;
        work.reportMode[k] = Work::kReportFaceByFace;
        faceByFace = true;
        QORIExchangeProperty_var property(input);
        Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
             QORPartMessageLevel::kAlways);
      }
    }

    QORGeoFactory_var container = engine->GetGeometricContainer();
    for (int b = 2; b <= bodies.Size() && b <= inputs.Size(); ++b) {
      if (bodies[b]) {
        if (faceByFace) {
          // Its face was imported with the others of the shell.
          if (container)
            container->Remove(bodies[b]);
          // Create hands this list to UpdateReportFaces afterwards, so the entry must not keep
          // pointing at a body the container has removed.
          bodies[b] = nullptr;
          continue;
        }
        QORBaseUnknown_var body = MovedByTransfo(QORBaseUnknown_var(bodies[b]), *work.document);
        engine->CreateDatumFeatureM2Y7(body, inputs[b], work.cells, work.red, work.green, work.blue,
                                       work.alpha, _Shells[i], QORPartDatumType::kOpenShell, input,
                                       work.faceCount, work.faceCells);
      } else if (!faceByFace && b - 1 <= work.faceImporters[k].Size()) {
        // The importers have no entry for the shell itself and so lag one behind: inputs[2] goes
        // with importer 1. The size test above covers faces without an importer.
        if (auto* face = dynamic_cast<QORPartImportedFace*>(work.faceImporters[k][b - 1])) {
          {
            QORPartScopedRescueMode rescue;
            face->RetrieveGeometry(engine, inputs[b]);
          }
          face->UpdateReport(-1, inputs[b]);
        }
      }
    }
  }
}

// Composes the volume's own placement into _Transfo and answers false only for a placement that
// cannot be applied. A missing or unreadable placement leaves _Transfo as it is and answers true.
bool QORPartImportedVolume::ApplyTransfo(QORBaseUnknown_var& input) {
  QORIExchangeTransformation_var transformation(input);
  if (!transformation)
    return true;
  double matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  double translation[3] = {0.0, 0.0, 0.0};
  if (transformation->GetTransformation(matrix, translation) != S_OK)
    return true;
  if (!IsAcceptablePlacement(matrix, translation))
    return false;
  const QORMathTransformation own(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5],
                                  matrix[6], matrix[7], matrix[8],
                                  QORMathVector(translation[0], translation[1], translation[2]));
  if (!_Transfo) {
    SetTransfo(const_cast<QORMathTransformation*>(&own));
    return true;
  }
  // The held placement stands on the left. The factors must not be swapped: a turn followed by a
  // shift differs from the shift followed by the turn.
  const QORMathTransformation composed = *_Transfo * own;
  SetTransfo(const_cast<QORMathTransformation*>(&composed));
  return true;
}

// --- Reports -----------------------------------------------------------------------------------

void QORPartImportedVolume::UpdateReport(int status, QORBaseUnknown_var& input) {
  // The result table carries the volume's outcome to the translator, as the report does to the
  // user.
  if (input)
    PutResult(input.Ptr(), nullptr, status == -2 ? 0 : status);
  QORIExchangeProperty_var property(input);
  QORReport* report = StaticReport();
  if (!property || !report)
    return;
  report->PutReport(property.Ptr(), status, 1);
  // The buffer from GetInfo is freed here with free. The label must be taken before
  // ReportValidationProperties, which passes it on.
  if (char* info = property->GetInfo()) {
    _InfoLabel = info;
    std::free(info);
  }
  if (status != QORPartStatus::kCreated) {
    int id = 0;
    if (property->GetId(&id) == S_OK)
      if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
        stats->Add(kCounterNotCreated, id);
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
         QORPartMessageLevel::kAlways);
  }
  ReportValidationProperties(input);
}

// The figures are parked in members because SolidRoad measures the body while the report is made
// later, from UpdateReport. ReportValidationProperties copies them back field by field, so a new
// property has to be added in both methods.
void QORPartImportedVolume::FillGeometricProperties(QORBody* body) {
  QORPartMeasuredProperties measured;
  QORPartValidationProperties::Measure(body, true, measured);
  _OutArea = measured.area;
  _OutVolume = measured.volume;
  std::copy(measured.centre, measured.centre + 3, _OutCenter);
  _OutAreaAccuracy = measured.areaAccuracy;
  _OutVolumeAccuracy = measured.volumeAccuracy;
  std::copy(measured.centreAccuracy, measured.centreAccuracy + 3, _OutCenterAccuracy);
  std::copy(measured.boxExtents, measured.boxExtents + 3, _OutBoxExtents);
  _OutValidity = measured.validity;
  std::copy(measured.boxMin, measured.boxMin + 3, _OutBoxMin);
  std::copy(measured.boxMax, measured.boxMax + 3, _OutBoxMax);
}

void QORPartImportedVolume::ReportValidationProperties(QORBaseUnknown_var& input) {
  QORPartMeasuredProperties measured;
  measured.area = _OutArea;
  measured.volume = _OutVolume;
  std::copy(_OutCenter, _OutCenter + 3, measured.centre);
  measured.areaAccuracy = _OutAreaAccuracy;
  measured.volumeAccuracy = _OutVolumeAccuracy;
  std::copy(_OutCenterAccuracy, _OutCenterAccuracy + 3, measured.centreAccuracy);
  std::copy(_OutBoxExtents, _OutBoxExtents + 3, measured.boxExtents);
  measured.validity = _OutValidity;
  std::copy(_OutBoxMin, _OutBoxMin + 3, measured.boxMin);
  std::copy(_OutBoxMax, _OutBoxMax + 3, measured.boxMax);
  QORPartInputProperties given;
  given.available = _InputPropertiesAvailable;
  given.area = _InArea;
  given.volume = _InVolume;
  std::copy(_InCenter, _InCenter + 3, given.centre);
  QORPartValidationProperties::Report(measured, given, true, input.Ptr(), _InfoLabel);
}
