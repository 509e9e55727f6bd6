// Importer of an exchange shell (QORIExchangeShell): its faces sewn into one body of the part.
#include "QORPartImportedShell.h"

#include "QORDXApplicativeDataMapping.h"
#include "QORDXExternalMapping.h"
#include "QORDXImportEdgeTracker.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXM2Shell.h"
#include "QORDXMemoryManagement.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORHRXJournalList.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORMMMEngine.h"
#include "QORMMMError.h"
#include "QORMMMObject.h"
#include "QORMathTransformation.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedJoinedShell.h"
#include "QORPartNames.h"
#include "QORPartScopedRescueMode.h"
#include "QORPartSettings.h"
#include "QORPartShellSpy.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORShell.h"
#include "QORSoftwareConfiguration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

using namespace QORPartImportedElementSupport;

namespace {

/// Statistics counter of the identifiers of elements that were not created.
constexpr int kCounterNotCreated = 19;
/// Report status of thin faces.
constexpr int kStatusThin = 6;
/// Largest rounded channel value taken as a colour (beyond it the channel is not a colour).
constexpr double kLargestChannel = 300.0;
/// The memory tests of the shell road: (count, size) before the M2 shell and before the transfer.
constexpr long long kMemoryCountShell = 20;
constexpr long long kMemoryCountTransfer = 40;
constexpr long long kMemorySize = 102400;
/// Validation mode of the checks of the faces against the sender's points.
constexpr int kValidationPoints = 3;

bool DumpOn() { return QORDXHRXGetDumpLevel() > 0; }

bool DumpRecording() { return DumpOn() && QORPartShellSpy::GetCurrent(); }

void SetTransferStatus(int status) {
  if (DumpRecording())
    QORPartShellSpy::SetTransferStatus(status);
}

/// The memory watch's answer for (count, size); true without a watch.
bool AllocationPossible(long long count) {
  QORDXMemoryManagement* memory = QORDXMemoryManagement::GetDXMemoryManagement();
  return !memory || memory->AllocationPossible(count, kMemorySize) != 0;
}

/// The identifier of input's property, 0 without one.
int PropertyId(const QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  int id = 0;
  if (!property || property->GetId(&id) != S_OK)
    return 0;
  return id;
}

/// Hands the cells of face to the active external mapping when it knows the face.
void RegisterInExternalMapping(QORPartImportedFace* face, const QORListPtrQORCell& cells) {
  QORDXExternalMapping* mapping = QORDXExternalMapping::GetActiveExternalMapping();
  if (!mapping || !face || !mapping->IsMapped(face->GetId()))
    return;
  // The mapping takes an array of plain base pointers, so the cells are copied into one; with no
  // cells the call is still made, with 0 and null.
  std::vector<QORBaseUnknown*> pointers;
  for (int i = 1; i <= cells.Size(); ++i)
    pointers.push_back(cells[i]);
  mapping->AddMappedToElemSubEntity(face->GetId(), static_cast<int>(pointers.size()),
                                    pointers.empty() ? nullptr : pointers.data());
}

/// The validation mode asked by the exchange options (0 without options or answer).
int ValidationMode() {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  int mode = 0;
  if (!options || options->GeometricPropertiesRequested(mode) != S_OK)
    return 0;
  return mode;
}

/// "text" followed by each identifier and two blanks.
QORUnicodeString IdentifierText(const char* head, int id, const char* kind,
                                const QORRawCollint& ids) {
  // With id 12, kind FaceID and the identifiers 5 and 7, the head is followed by 12, FaceID, 5 and
  // 7 in that order.
  QORUnicodeString text(head);
  QORUnicodeString number;
  number.BuildFromNum(id, "%d");
  text = text + number + kind;
  for (int i = 1; i <= ids.Size(); ++i) {
    number.BuildFromNum(ids[i], "%d");
    text = text + number + "  ";
  }
  return text;
}

} // namespace

QOR_IMPLEMENT_CLASS(QORPartImportedShell, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

QORPartImportedShell::QORPartImportedShell() {
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedShell");
}

// Lets go of the faces first. The current spy is deleted only by a shell that stands alone; one
// that belongs to a volume leaves it in place.
QORPartImportedShell::~QORPartImportedShell() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedShell");
  CleanListsOfFaces();
  if (!_IsAVolumeShell && DumpOn())
    QORPartShellSpy::DeleteCurrent();
}

// Releases the face importers, deletes both arrays and resets the counters, so it can be called
// repeatedly: CreateM2Y7 calls it before filling the lists anew and the destructor at the end. Of
// the M2 faces only the pointer array is deleted, not the objects.
void QORPartImportedShell::CleanListsOfFaces() {
  if (_Faces) {
    for (int i = 0; i < _NbFaces; ++i)
      if (_Faces[i])
        _Faces[i]->Release();
    delete[] _Faces;
    _Faces = nullptr;
  }
  _NbFaces = 0;
  delete[] _M2Faces;
  _M2Faces = nullptr;
  _NbFacesAdded = 0;
}

// Lends the internal array: the caller must not delete it, and it is gone after CleanListsOfFaces.
// Without an array 0 is returned and faces is left unchanged.
int QORPartImportedShell::EnumFaces(QORPartImportedFace**& faces) {
  if (!_Faces)
    return 0;
  faces = _Faces;
  return _NbFaces;
}

// Accepts just a body with exactly one domain of dimension 2. For anything else shell stays null
// and closed stays 0, so callers test the pointer.
void QORPartImportedShell::GetQORShellPtr(QORBody* body, QORShell*& shell, int& closed) {
  shell = nullptr;
  closed = 0;
  if (!body)
    return;
  if (body->GetNumberOfDomains() != 1) {
    PartTracePut(4, "<E> GetQORShellPtr: NbDomaines = \n");
    return;
  }
  QORDomain* domain = body->GetDomain(1);
  if (!domain || domain->GetDimension() != 2)
    return;
  shell = dynamic_cast<QORShell*>(domain);
  if (shell)
    closed = domain->IsClosed() ? 1 : 0;
}

// Scales a channel from 0..1 to 0..255 with rounding: 0.5 gives 128 and 1.0 gives 255. Slight
// overshoot is kept, so 1.15 gives 293, while 1.2 gives 306 and is refused. Non-finite values and
// negative results are refused too, and out is then left unchanged.
bool QORPartImportedShell::ChannelToInteger(double v, int& out) {
  if (!std::isfinite(v))
    return false;
  const double rounded = std::floor(v * 255.0 + 0.5);
  if (rounded < 0.0 || rounded > kLargestChannel)
    return false;
  out = static_cast<int>(rounded);
  return true;
}

// Publishes the outcome of the whole shell: result table, report, statistics, message and
// validation properties. A status of -2 is treated as 0 in both the table and the report. Without
// a property or a report it ends after the result table.
void QORPartImportedShell::UpdateReport(int status, QORBaseUnknown_var& input) {
  // The result table carries the shell's outcome to the translator, as the report does to the
  // user: a shell that gave no body must not read as converted there.
  if (input)
    PutResult(input.Ptr(), nullptr, status == -2 ? 0 : status);
  QORIExchangeProperty_var property(input);
  QORReport* report = StaticReport();
  if (!property || !report)
    return;
  if (status == -2)
    status = 0;
  report->PutReport(property.Ptr(), status, 1);

  // The text is given over to this code, which copies it into _InfoLabel and then has to release
  // it with free.
  if (char* info = property->GetInfo()) {
    _InfoLabel = info;
    std::free(info);
  }

  // Any outcome but kCreated adds the identifier to the statistics and sends the creation error.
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

// Turns the counters of one shell into report lines for its faces. Mode 0 is a shell that reached
// the part, mode 1 one whose datum creation failed, and mode 2 reports nothing. With 10 faces
// added, 2 thin and 1 failed, mode 0 reports 7 created and 2 thin, and mode 1 reports 9 lost. The
// failed ones get no report line here.
void QORPartImportedShell::UpdateReportFaces(int mode, int thin, int failed,
                                             QORListValQORBaseUnknown_var& inputs,
                                             QORListPtrQORBody& /*bodies*/,
                                             QORListPtrQORBaseUnknown& /*faceImporters*/) {
  if (mode == 2 || inputs.Size() < 1)
    return;
  QORIExchangeShell_var shellInput(inputs[1]);
  if (!shellInput)
    return;
  QORListValQORIExchangeFace_var* faces = shellInput->EnumFaces();
  if (!faces || faces->Size() == 0) {
    delete faces;
    return;
  }
  // The type of the first face names the report line for all of them, so the list can be deleted
  // right after.
  QORIExchangeProperty_var firstProperty((*faces)[1]);
  delete faces;

  int created = 0;
  int lost = 0;
  if (mode == 1) {
    thin = 0;
    lost = _NbFacesAdded - failed;
  } else {
    // Clamped at 0 because thin and failed are counted elsewhere and might together exceed the
    // faces added.
    created = _NbFacesAdded - thin - failed;
    if (created < 0)
      created = 0;
  }
  if (QORDXHRXGetDumpLevel() > 0 && QORPartShellSpy::GetCurrent())
    QORPartShellSpy::AddFaceCounts(created, failed, thin, 0);

  if (!firstProperty)
    return;
  QORUnicodeString type;
  firstProperty->GetType(&type);
  QORReport* report = StaticReport();
  if (!report)
    return;
  if (created > 0)
    report->PutReport(type, QORPartStatus::kCreated, created);
  if (thin > 0) {
    report->PutReport(type, kStatusThin, thin);
    QORIExchangeProperty_var shellProperty(inputs[1]);
    if (shellProperty)
      Send(_ExchangeErr, shellProperty.Ptr(),
           thin == 1 ? "QORPartImportedShell.Warning.ThinFace"
                     : "QORPartImportedShell.Warning.ThinFaces",
           QORPartMessageLevel::kAlways);
  }
  if (lost > 0)
    report->PutReport(type, 0, lost);
}

// --- Creation --------------------------------------------------------------------------------

QORBaseUnknown_var QORPartImportedShell::Create(QORBaseUnknown_var& input,
                                                QORIExchangeInterface_var& document) {
  // The returned handle is empty on each path; the outcome is passed on through the engine, the
  // result table and the report.
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  // In full topology the shell's faces are imported one by one and sewn by a joined shell.
  if (options && options->FullTopoMode() == 1) {
    if (QORPartInterface* engine = document ? DocumentEngineOf(document) : nullptr) {
      auto* joinedShell = new (std::nothrow) QORPartImportedJoinedShell;
      if (joinedShell) {
        CreateBodies(input, engine, joinedShell);
        // The joined shell was created here, so its reference is released here once CreateBodies
        // is done.
        joinedShell->Release();
      }
    }
    return QORBaseUnknown_var();
  }

  const int shellId = PropertyId(input);
  if (DumpOn())
    QORPartShellSpy::MakeCurrent(static_cast<unsigned int>(shellId), QORPartShellSpy::kKindShell,
                                 1);
  auto finish = [&](int status) {
    UpdateReport(status, input);
    if (DumpRecording()) {
      QORPartShellSpy::SetFinalStatus(status);
      QORPartShellSpy::Dump(QORPartShellSpy::GetCurrent());
    }
  };

  QORPartInterface* engine = document ? DocumentEngineOf(document) : nullptr;
  if (engine)
    engine->NewDXM2Engine();
  if (!engine || !engine->GetDXM2Engine()) {
    finish(-1);
    return QORBaseUnknown_var();
  }
  QORDXImportEdgeTracker::CreateInstance();
  // Has its counterpart in CleanContainerOn at the end, after the last use of the bodies.
  engine->CleanContainerOff();

  QORListPtrQORBody bodies;
  // Slot 1 is kept for the sewn shell. Later slots hold faces that recovery made alone, with
  // bodies[k], inputs[k] and faceImporters[k - 1] belonging together.
  bodies.Append(nullptr);
  QORListValQORBaseUnknown_var inputs;
  inputs.Append(input);
  QORListPtrQORBaseUnknown faceImporters;
  QORIExchangeShell_var shellInput(input);
  const int mustBeClosed = shellInput && shellInput->IsClosed() == S_OK ? 1 : 0;

  int thin = 0;
  int failed = 0;
  QORShell* shell = nullptr;
  int status =
      CreateBodies(engine, inputs, bodies, faceImporters, thin, failed, shell, mustBeClosed);

  QORListPtrQORCell* cells = nullptr;
  QORRawCollint* red = nullptr;
  QORRawCollint* green = nullptr;
  QORRawCollint* blue = nullptr;
  QORRawCollint* alpha = nullptr;
  QORListValQORBaseUnknown_var* faceCells = nullptr;
  int count = 0;
  int datumFailed = 0;

  // The shell goes where its placement puts it, with the faces recovery made alone.
  MoveBodies(engine, bodies);

  if (bodies.Size() >= 1 && bodies[1]) {
    for (int i = 0; i < _NbFaces; ++i)
      if (_Faces && _Faces[i])
        RegisterInExternalMapping(_Faces[i], _Faces[i]->GetListOfCells());
    // The lists built here are shared by the datum calls for the shell and for the single faces,
    // and are freed after the last of them.
    MakeFacesProperties(engine, cells, red, green, blue, alpha, faceCells, count);
    // Closed gives (1 ^ 1) + 2 = 2 and open gives (0 ^ 1) + 2 = 3.
    const int type = (mustBeClosed ^ 1) + 2;
    QORBaseUnknown_var body(bodies[1]);
    const int created =
        engine->CreateDatumFeatureM2Y7(body, input, cells, red, green, blue, alpha, this, type,
                                       QORBaseUnknown_var(), count, faceCells);
    // A body that the engine would not take counts as a failed shell: status becomes 0 for the
    // report, and datumFailed becomes the mode of UpdateReportFaces, which then counts the faces
    // as lost.
    if (created == 0) {
      status = 0;
      datumFailed = 1;
      QORIExchangeProperty_var property(input);
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
           QORPartMessageLevel::kAlways);
    } else {
      int mode = 0;
      if (options && options->GeometricPropertiesRequested(mode) == S_OK) {
        FillGeometricProperties(bodies[1]);
        // These values come from the sender, while FillGeometricProperties works on the new body;
        // _InputPropertiesAvailable is set only when the sender gave an answer.
        double centre[3] = {0.0, 0.0, 0.0};
        double area = -1.0;
        if (shellInput && shellInput->GetGeometricProperties(centre, area) == S_OK) {
          _InputPropertiesAvailable = 1;
          _InArea = area;
          for (int i = 0; i < 3; ++i)
            _InCenter[i] = centre[i];
        }
      }
    }
  }

  // Faces that recovery made alone: their bodies, or KO geometry for those that stayed failed.
  for (int k = 2; k <= bodies.Size() && k <= inputs.Size(); ++k) {
    if (bodies[k]) {
      QORBaseUnknown_var body(bodies[k]);
      engine->CreateDatumFeatureM2Y7(body, inputs[k], cells, red, green, blue, alpha, this,
                                     QORPartDatumType::kOpenShell, input, count, faceCells);
    } else if (k - 1 <= faceImporters.Size()) {
      if (QORPartImportedFace* face = dynamic_cast<QORPartImportedFace*>(faceImporters[k - 1])) {
        {
          QORPartScopedRescueMode rescue;
          face->RetrieveGeometry(engine, inputs[k]);
        }
        face->UpdateReport(-1, inputs[k]);
      }
    }
  }

  CleanProperties(cells, red, green, blue, alpha, faceCells);
  UpdateReportFaces(datumFailed, thin, failed, inputs, bodies, faceImporters);
  finish(status);

  engine->DeleteEngine();
  engine->CleanContainerOn(_NbFacesAdded);
  return QORBaseUnknown_var();
}

// Makes an importer and an M2 face for each face of the input and adds them to one M2 shell.
// Returns null when there is no engine, when no face was added or when an exception was caught, so
// CreateBodies needs to test only the pointer. Faces that fail are reported here and skipped,
// without failing the shell.
QORMMMObject* QORPartImportedShell::CreateM2Y7(QORBaseUnknown_var& input,
                                               QORPartInterface* engine) {
  if (!engine)
    return nullptr;
  PartTracePut(4, "Entree dans QORPartImportedShell::CreateM2Y7\n");
  QORDXM2Engine* m2Engine = engine->GetDXM2Engine();
  if (!m2Engine)
    return nullptr;
  QORDXM2Shell* m2Shell = new QORDXM2Shell(m2Engine, static_cast<unsigned int>(PropertyId(input)));
  _M2Y7Object = m2Shell;

  try {
    QORIExchangeShell_var shellInput(input);
    QORListValQORIExchangeFace_var* faces = shellInput ? shellInput->EnumFaces() : nullptr;
    // Holds the face list so that it is freed on each way out of the block, including an
    // exception.
    std::unique_ptr<QORListValQORIExchangeFace_var> facesOwner(faces);
    QORRawCollint* orientations = nullptr;
    if (faces)
      shellInput->GetFacesOrientations(orientations);
    if (faces && orientations) {
      CleanListsOfFaces();
      const int n = faces->Size();
      // Value-initialised so that unfilled slots are null; a size of at least 1 is asked even for
      // a shell with no faces.
      _Faces = new (std::nothrow) QORPartImportedFace*[n > 0 ? n : 1]();
      _M2Faces = new (std::nothrow) QORMMMObject*[n > 0 ? n : 1]();
      if (_Faces && _M2Faces) {
        // Set to the full count before the loop, so a stop partway leaves null slots that other
        // loops have to skip.
        _NbFaces = n;
        const bool reversed = shellInput->IsReversed() == S_OK;
        QORMathTransformation* placement = nullptr;
        GetTransfo(placement);
        for (int i = 1; i <= n; ++i) {
          QORPartImportedFace* face = new (std::nothrow) QORPartImportedFace;
          if (!face)
            break;
          _Faces[i - 1] = face;
          // The face's KO geometry goes where the shell goes.
          if (placement)
            face->SetTransfo(placement);
          QORBaseUnknown_var faceInput((*faces)[i]);
          QORMMMObject* m2Face = face->CreateM2Y7(faceInput, engine);
          if (!m2Face) {
            PartTracePrint(4, "<E> CreateM2Y7 sur la face No %d de la coque a echoue \n", i);
            int status = QORPartStatus::kDegenerate;
            // A face that is not thin hands its own geometry to the part and is reported with 0; a
            // thin one is reported as degenerate.
            if (face->IsNotThin() != 0) {
              QORPartScopedRescueMode rescue;
              face->RetrieveGeometry(engine, faceInput);
              status = 0;
            }
            face->UpdateReport(status, faceInput);
            QORIExchangeProperty_var faceProperty;
            // The face's own property is preferred for the message; the raw input stands in when
            // it has none.
            face->GetInputProperty(faceProperty);
            if (!faceProperty)
              faceProperty = faceInput;
            Send(_ExchangeErr, faceProperty.Ptr(), "QORPartImported.Error.EntityDegener",
                 QORPartMessageLevel::kAlways);
            continue;
          }
          // Three independent flips: a volume shell starts at -1, a free one at 1, then a reversed
          // shell and a face orientation of -1 each change the sign. A reversed volume shell with
          // such a face goes through -1, 1, -1.
          int sense = _IsAVolumeShell ? -1 : 1;
          if (reversed)
            sense = -sense;
          if (i <= orientations->Size() && (*orientations)[i] == -1)
            sense = -sense;
          // _M2Faces is packed: its index counts faces added, so it does not match the index in
          // _Faces once a face was skipped.
          if (m2Shell->AddFace(m2Face, sense))
            _M2Faces[_NbFacesAdded++] = m2Face;
        }
      } else {
        delete[] _Faces;
        _Faces = nullptr;
        delete[] _M2Faces;
        _M2Faces = nullptr;
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    QORIExchangeProperty_var property(input);
    if (LevelReached(_ExchangeErr, 2))
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.ExcCreat", 2);
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
         QORPartMessageLevel::kAlways);
    _M2Y7Object = nullptr;
  }

  // An M2 shell without faces has nothing to sew and is answered with null.
  if (_NbFacesAdded == 0)
    _M2Y7Object = nullptr;
  PartTracePut(4, "Sortie de   QORPartImportedShell::CreateM2Y7\n");
  return _M2Y7Object;
}

// --- Bodies ----------------------------------------------------------------------------------

int QORPartImportedShell::CreateBodies(QORPartInterface* engine,
                                       QORListValQORBaseUnknown_var& inputs,
                                       QORListPtrQORBody& bodies,
                                       QORListPtrQORBaseUnknown& faceImporters, int& thin,
                                       int& failed, QORShell*& shell, int mustBeClosed) {
  // Sews the shell in steps: try a one-face solid, build the M2 shell, transfer it, analyse the
  // result, then store identifiers. Create expects the shell's own body in bodies[1], so that slot
  // is made if missing. Too little memory or an empty input ends the method with -1 before
  // anything is built.
  if (!engine || !AllocationPossible(kMemoryCountShell))
    return -1;
  if (inputs.Size() < 1)
    return -1;
  if (bodies.Size() < 1)
    bodies.Append(nullptr);
  QORBaseUnknown_var& input = inputs[1];
  QORIExchangeProperty_var property(input);

  PartTracePut(4, "Entree dans QORPartImportedShell::CreateBodies\n");
  int status = QORPartStatus::kCreated;
  failed = 0;
  if (LevelReached(_ExchangeErr, 1))
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedShell.Info.ProcessingElement", 1);

  // A nonzero answer means the one-face case settled the shell, and the sewing below is not
  // needed.
  if (const int solid = GenerateSolidMonoFace(engine, bodies, shell, input, mustBeClosed))
    return solid;

  // The sewing starts with a new M2 engine and edge tracker, so it does not use the engine that
  // Create made. m2Engine must be fetched after this exchange, not before.
  engine->CleanContainerOff();
  engine->DeleteEngine();
  engine->NewDXM2Engine();
  QORDXImportEdgeTracker::CreateInstance();
  QORDXM2Engine* m2Engine = engine->GetDXM2Engine();
  if (!m2Engine)
    return -1;

  ScopedMeasure createMeasure(ScopedMeasure::Kind::Memory, kMemoryCreate);
  QORBody* body = nullptr;
  int partial = 0;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  try {
    QORMMMObject* m2Shell = CreateM2Y7(input, engine);
    if (!m2Shell) {
      // No face made an M2 face (or their creation threw): the shell has nothing to sew.
      status = QORPartStatus::kDegenerate;
    } else {
      int allFacesTransferred = 1;
      QORSoftwareConfiguration_var configuration =
          QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
      bool memoryRefused = false;

      // With this setting the transfer is left out; body stays null and AnalyseTransfer is still
      // called, with status -1.
      if (QORPartSettings::Loaded()._ImportedShell.QORDXNoM2Y7Merge) {
        PartTracePut(4, "NoM2Y7Merge : Pas de transfert M2Y7 pour la coque\n");
        status = -1;
        allFacesTransferred = 0;
      } else if (!AllocationPossible(kMemoryCountTransfer)) {
        PartTracePut(4, "<E> QORPartImportedShell: pas assez de memoire pour le transfert M2Y7 \n");
        status = -1;
        allFacesTransferred = 0;
        // This flag separates lack of memory from the other failures: it skips AnalyseTransfer,
        // while a transfer that was left out or threw still goes through it.
        memoryRefused = true;
        createMeasure.Stop();
      } else {
        try {
          {
            // Both measures end with this block, so they cover the transfer alone.
            ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerTransfer);
            ScopedMeasure memory(ScopedMeasure::Kind::Memory, kMemoryTransfer);
            PartTracePut(4, "Lancement du Transfert M2Y7\n");
            body = m2Engine->Transfer(m2Shell);
            PartTracePut(4, "Fin du Transfert M2Y7\n");
          }
          QORIExchangeShell_var shellInput(input);
          if (!shellInput)
            return -1;
          QORListValQORIExchangeFace_var* faces = shellInput->EnumFaces();
          std::unique_ptr<QORListValQORIExchangeFace_var> facesOwner(faces);
          const int checkPoints = ValidationMode() == kValidationPoints && configuration;
          for (int i = 0; i < _NbFaces; ++i) {
            QORPartImportedFace* face = _Faces ? _Faces[i] : nullptr;
            if (!face)
              continue;
            // The resulting cells come from the transfer, so each face collects them only now.
            face->CreateListOfCells();
            QORDXExternalMapping* mapping = QORDXExternalMapping::GetActiveExternalMapping();
            if (mapping && mapping->IsMapped(face->GetId())) {
              face->UpDateListFaceHRX(0);
              RegisterInExternalMapping(face, face->GetListFaceHRX());
            }
            // _Faces counts from 0 and the input list from 1; CreateM2Y7 filled _Faces[i - 1] from
            // entry i, so i + 1 finds the same face.
            if (checkPoints && faces && i + 1 <= faces->Size()) {
              QORIExchangeFace_var faceInput((*faces)[i + 1]);
              CheckSmoothPointsOfFace(face, faceInput, configuration.Ptr(), container, engine,
                                      allFacesTransferred);
            }
          }
        } catch (...) {
          // The inner catch keeps a failed transfer from ending the method: body is null, the
          // status is -1 and the analysis below still gets its turn.
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
          PartTracePut(4, "<E> QORPartImportedShell::CreateBodies : Exception levee dans le "
                          "Transfert M2Y7\n");
          body = nullptr;
          status = -1;
          allFacesTransferred = 0;
          SetTransferStatus(0);
        }
      }

      if (memoryRefused || !configuration) {
        PartTracePut(4, "<E> QORPartImportedShell::CreateBodies:  CreateM2Y7 a echoue \n");
        Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
             QORPartMessageLevel::kAlways);
        SetTransferStatus(0);
        createMeasure.Stop();
      } else {
        AnalyseTransfer(engine, m2Engine, body, allFacesTransferred, inputs, bodies, faceImporters,
                        thin, failed, shell, mustBeClosed, status, partial);
      }
    }

    // partial lets the identifiers be stored even when the status is not kCreated.
    if (status == QORPartStatus::kCreated || partial) {
      for (int i = 0; i < _NbFaces; ++i) {
        QORPartImportedFace* face = _Faces ? _Faces[i] : nullptr;
        if (!face)
          continue;
        // A copy, since the parameter is a reference and the loop counter must not depend on the
        // callee.
        int index = i;
        GetHRXIdList(engine, face, index);
        GetAndStoreHRXIdList(face, m2Engine);
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedShell::CreateBodies\n");
    // Just one of the two is removed: bodies[1] takes precedence and may be the same body, so
    // removing both could remove it twice.
    if (bodies.Size() >= 1 && bodies[1]) {
      if (container)
        container->Remove(bodies[1]);
      bodies[1] = nullptr;
    } else if (body && container) {
      container->Remove(body);
    }
    status = -1;
    shell = nullptr;
    SetTransferStatus(0);
  }

  // The journal is read by GetAndStoreHRXIdList for this shell's edges, so it is dropped once they
  // are stored.
  _JoinJournal = QORBaseUnknown_var();
  PartTracePut(4, "Sortie de QORPartImportedShell::CreateBodies\n");
  return status;
}

// --- Per-cell colour lists -----------------------------------------------------------------------

void QORPartImportedShell::GetFacesProperties(QORPartInterface* engine, QORListPtrQORCell*& cells,
                                              QORRawCollint*& red, QORRawCollint*& green,
                                              QORRawCollint*& blue, QORRawCollint*& alpha,
                                              QORListValQORBaseUnknown_var*& faceCells,
                                              int& count) {
  MakeFacesProperties(engine, cells, red, green, blue, alpha, faceCells, count);
}

// Builds parallel lists: a cell takes its colour from the entries at the same index in the four
// channel lists. Faces without a usable colour add nothing there. The lists are created here and
// Create frees them through CleanProperties. On an early return count is unchanged.
void QORPartImportedShell::MakeFacesProperties(QORPartInterface* engine, QORListPtrQORCell*& cells,
                                               QORRawCollint*& red, QORRawCollint*& green,
                                               QORRawCollint*& blue, QORRawCollint*& alpha,
                                               QORListValQORBaseUnknown_var*& faceCells,
                                               int& count) {
  cells = new (std::nothrow) QORListPtrQORCell;
  red = new (std::nothrow) QORRawCollint;
  green = new (std::nothrow) QORRawCollint;
  blue = new (std::nothrow) QORRawCollint;
  alpha = new (std::nothrow) QORRawCollint;
  faceCells = nullptr;
  if (!cells || !red || !green || !blue || !alpha || !_Faces || _NbFaces <= 0)
    return;
  count = _NbFaces;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance()) {
    // One list of cells per face slot is needed only in simplify mode; otherwise faceCells stays
    // null while count still gives the number of slots.
    short simplify = 0;
    options->GetSimplifyMode(simplify);
    if (simplify > 0)
      faceCells = new (std::nothrow) QORListValQORBaseUnknown_var[_NbFaces];
  }

  for (int i = 0; i < _NbFaces; ++i) {
    QORPartImportedFace* face = _Faces[i];
    if (!face)
      continue;
    double channels[4] = {1.0, 1.0, 1.0, 1.0};
    QORIExchangeProperty_var property;
    const bool overriding = face->IsOverRiding() != 0;
    if (overriding)
      face->ColorOfOverRiding(channels[0], channels[1], channels[2], channels[3], property);
    // A channel that is not a colour value gives the face's cells no colour of their own.
    int values[4] = {0, 0, 0, 0};
    // The loop stops at the first channel that does not convert, so one unusable channel drops the
    // whole colour.
    bool coloured = overriding;
    for (int c = 0; c < 4 && coloured; ++c)
      coloured = ChannelToInteger(channels[c], values[c]);

    QORListPtrQORCell faceList = face->GetListFaceHRX();
    for (int k = 1; k <= faceList.Size(); ++k) {
      QORCell* cell = faceList[k];
      // Filled before the null test, so a null cell keeps its position in the face's list.
      if (faceCells)
        faceCells[i].Append(QORBaseUnknown_var(cell));
      if (!cell)
        continue;
      if (engine)
        engine->StoreProperty(cell->GetPersistentTag(), property);
      if (coloured) {
        cells->Append(cell);
        red->Append(values[0]);
        green->Append(values[1]);
        blue->Append(values[2]);
        alpha->Append(values[3]);
      }
    }
    faceList.RemoveAll();
  }
}

// --- Identifier lists ----------------------------------------------------------------------------

void QORPartImportedShell::GetHRXIdList(QORPartInterface* engine, QORPartImportedFace* face,
                                        int& /*index*/) {
  // Ties each cell of the face to the input face's property through the cell's persistent tag.
  // More than one cell means the face was split, and the count goes into the warning.
  if (!face || !engine)
    return;
  QORIExchangeProperty_var property;
  face->GetInputProperty(property);
  // When _CellsUpdatedAfterJoin is set the list is used as it stands; otherwise it is refreshed
  // first. GetAndStoreHRXIdList follows the same rule.
  if (!_CellsUpdatedAfterJoin)
    face->UpDateListFaceHRX(0);
  QORListPtrQORCell cells = face->GetListFaceHRX();
  if (cells.Size() == 0)
    return;
  if (cells.Size() > 1)
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedShell.Warning.SplitFace",
         QORPartMessageLevel::kAlways, cells.Size());
  for (int i = 1; i <= cells.Size(); ++i) {
    QORCell* cell = cells[i];
    if (!cell)
      continue;
    const unsigned int hrxId = cell->GetPersistentTag();
    if (QORPartTools::DetailTextsOn()) {
      char text[128];
      std::snprintf(text, sizeof text,
                    "[7920]  -- Output HRX face #%u comes from the Input face #%d", hrxId,
                    face->GetId());
      GetExchangeErr()->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts);
    }
    engine->StoreProperty(hrxId, property);
  }
  if (QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::GetInstance())
    tracker->ReportPropertiesAfterM2Y7(engine);
}

HRESULT QORPartImportedShell::GetAndStoreHRXIdList(QORPartImportedFace* face,
                                                   QORMMMEngine* m2Engine) {
  // Stays E_FAIL unless something is stored; after that it is the answer of the last StoreInputID
  // call, for the face or for an edge.
  HRESULT result = E_FAIL;
  if (!face)
    return result;
  const bool texts = QORPartTools::DetailTextsOn();
  if (texts)
    GetExchangeErr()->PutUnicodeMessage(
        QORUnicodeString("QORPartImportedShell::GetAndStoreHRXIdList"),
        QORPartMessageLevel::kTexts);
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::GetInstance();
  if (!mapping)
    return result;
  if (!_CellsUpdatedAfterJoin)
    face->UpDateListFaceHRX(0);
  // With a complete table an identifier already present is not stored again; otherwise each call
  // stores it anew.
  const bool complete = mapping->GetCompleteTable();

  const int faceId = face->GetId();
  if (!complete || mapping->LocateInputID(faceId) == 0) {
    QORListPtrQORCell cells = face->GetListFaceHRX();
    if (cells.Size() > 0) {
      QORRawCollint ids;
      for (int i = 1; i <= cells.Size(); ++i)
        if (cells[i])
          ids.Append(static_cast<int>(cells[i]->GetPersistentTag()));
      result = mapping->StoreInputID(faceId, &ids, nullptr);
      if (texts)
        GetExchangeErr()->PutUnicodeMessage(
            IdentifierText("<I> StoreInputID : ", faceId, " FaceID ", ids),
            QORPartMessageLevel::kTexts);
    }
  }

  // Null when _JoinJournal is empty, as the cast of a null pointer yields null; the cells' own
  // tags are then used.
  QORHRXJournalList* journal = dynamic_cast<QORHRXJournalList*>(_JoinJournal.Ptr());
  int* edgeIds = nullptr;
  const int n = face->GetEdgesIds(edgeIds);
  if (m2Engine && n > 0 && edgeIds) {
    QORRawCollint ids;
    for (int e = 0; e < n; ++e) {
      const int edgeId = edgeIds[e];
      if (complete && mapping->LocateInputID(edgeId) != 0)
        continue;
      QORMMMObject* m2Edge = m2Engine->Find(static_cast<unsigned int>(edgeId));
      if (!m2Edge)
        continue;
      QORListPtrQORCell cells;
      m2Edge->GetResultingCells(cells);
      for (int i = 1; i <= cells.Size(); ++i) {
        if (!cells[i])
          continue;
        // After a join the edge lives on in the joined body.
        QORListPtrQORCell images;
        // One cell can have several images after a join: a cell with images tagged 41 and 42
        // contributes both tags and not its own.
        if (journal && journal->FindLasts(cells[i], images, 0) > 0) {
          for (int k = 1; k <= images.Size(); ++k)
            if (images[k])
              ids.Append(static_cast<int>(images[k]->GetPersistentTag()));
        } else {
          ids.Append(static_cast<int>(cells[i]->GetPersistentTag()));
        }
      }
      // Stored even when no cell was found, so the edge is then passed on with an empty list.
      result = mapping->StoreInputID(edgeId, &ids, nullptr);
      if (texts)
        GetExchangeErr()->PutUnicodeMessage(
            IdentifierText("<I> StoreInputID : ", edgeId, " EdgeID ", ids),
            QORPartMessageLevel::kTexts);
      // The list is reused for the next edge, so it must be emptied or that edge would inherit
      // these tags.
      ids.RemoveAll();
    }
  }
  // The face fills in the array and leaves it to the caller, to be released with free.
  if (n > 0)
    std::free(edgeIds);
  return result;
}
