// What the shell importer does when its transfer loses faces: the analysis of the transfer, the
// faces it lost rebuilt one by one and joined with what the shell kept, and the shorter road of a
// closed shell of a single face, split by its own loops.
#include "QORPartImportedShell.h"

#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORHRXJournalList.h"
#include "QORHybAssemble.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORMMMEngine.h"
#include "QORMMMError.h"
#include "QORMMMObject.h"
#include "QORMathTransformation.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedFace.h"
#include "QORPartNames.h"
#include "QORPartScopedRescueMode.h"
#include "QORPartSettings.h"
#include "QORPartShellSpy.h"
#include "QORPartTrace.h"
#include "QORShell.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

using namespace QORPartImportedElementSupport;

namespace {

/// Statistics counter of the shells that recovery made usable.
constexpr int kCounterRecovered = 21;
/// Statistics timer and memory measure of the join of the rebuilt faces.
constexpr int kTimerJoin = 10;
constexpr int kMemoryJoin = 12;
/// The join tolerance in resolutions of the container.
constexpr double kJoinResolutions = 10.0;
/// The join tolerance that QORDXSetMPPTol imposes.
constexpr double kForcedJoinTolerance = 0.05;
/// Message level of the join's detail texts.
constexpr int kJoinTextLevel = 4;

// Both conditions are tested in one place because the spy calls below are static: callers use this
// instead of checking the dump level and the current spy themselves.
bool DumpRecording() { return QORDXHRXGetDumpLevel() > 0 && QORPartShellSpy::GetCurrent(); }

// The values sent in this file are 0 when no body is left, 1 when no face was counted as failed, 2
// when some but not all were, and 3 when the shell had to be closed and is not.
void SetTransferStatus(int status) {
  if (DumpRecording())
    QORPartShellSpy::SetTransferStatus(status);
}

/// Keeps only the first entry of a list.
template <class List>
void KeepFirst(List& list) {
  // Removes from the end, so no remaining entry changes position; an empty list stays empty.
  while (list.Size() > 1)
    list.RemovePosition(list.Size());
}

} // namespace

// --- The analysis of the transfer ------------------------------------------------------------

void QORPartImportedShell::AnalyseTransfer(QORPartInterface* engine, QORDXM2Engine*& m2Engine,
                                           QORBody*& body, int allFacesTransferred,
                                           QORListValQORBaseUnknown_var& inputs,
                                           QORListPtrQORBody& bodies,
                                           QORListPtrQORBaseUnknown& faceImporters, int& thin,
                                           int& failed, QORShell*& shell, int mustBeClosed,
                                           int& status, int& partial) {
  QORListPtr<QORMMMObject> objects;
  QORListPtr<QORMMMError> errors;
  QORListPtr<QORGeometry> geometries;
  const int unsuccessful = m2Engine->GetUnsuccessfullObjects(objects, errors, geometries);
  if (unsuccessful != 0) {
    PartTracePrint(4, "<E> %d erreurs detectees dans le transfert de la coque\n", unsuccessful);
    // This is a provisional verdict: a successful Rattrap at the end of the method may still raise
    // it, while a result of 0 leaves it as it is.
    status = body ? QORPartStatus::kDegenerate : -1;
  }
  // Without a body nothing of the shell was kept, whatever the engine listed.
  if (!body)
    status = -1;
  failed = 0;

  // The failed faces: each needs both its exchange face and its face importer.
  std::vector<QORIExchangeFace_var> failedInputs;
  std::vector<QORPartImportedFace*> failedFaces;
  // With a body, the engine's list bounds the faces that can be lost; without one, each face added
  // to the engine may be.
  const std::size_t capacity =
      body ? static_cast<std::size_t>(unsuccessful) + 1 : static_cast<std::size_t>(_NbFacesAdded);
  failedInputs.reserve(capacity);
  failedFaces.reserve(capacity);
  // Both lookups come before both pushes, so the two vectors stay parallel: entry i of each
  // describes the same face, as Rattrap expects. An object that misses either one is traced and
  // not counted in failed.
  auto addFailed = [&](QORMMMObject* object) {
    PartTracePrint(4, "Rattrapage sur la face No %d\n", static_cast<int>(object->GetId()));
    QORDXM2Face* m2Face = dynamic_cast<QORDXM2Face*>(object);
    QORIExchangeFace_var faceInput(m2Face ? m2Face->GetInputFace() : nullptr);
    if (!faceInput) {
      PartTracePut(4, "<E> Recuperation de la face d'entree impossible (1)\n");
      return;
    }
    QORPartImportedFace* face =
        m2Face ? dynamic_cast<QORPartImportedFace*>(m2Face->GetPartFace()) : nullptr;
    if (!face) {
      PartTracePut(4, "<E> Recuperation de la QORPartImportedFace impossible.\n");
      return;
    }
    failedInputs.push_back(faceInput);
    failedFaces.push_back(face);
    ++failed;
    // The flag is a by-value parameter captured by reference: clearing it steers the rest of this
    // method, not the caller's variable.
    allFacesTransferred = 0;
    QORIExchangeProperty_var faceProperty;
    face->GetInputProperty(faceProperty);
    if (!faceProperty)
      faceProperty = faceInput;
    Send(_ExchangeErr, faceProperty.Ptr(), "QORPartImportedFace.Error.FaceNotCreatedFirstTry",
         QORPartMessageLevel::kAlways);
  };

  if (!body) {
    SetTransferStatus(0);
    // This walks _M2Faces, so it has to come before the array is deleted further down.
    for (int i = 0; i < _NbFacesAdded; ++i)
      if (_M2Faces && _M2Faces[i])
        addFailed(_M2Faces[i]);
    // Set here as well because addFailed clears the flag only for a face it could look up; without
    // a body, the recovery must run in either case.
    allFacesTransferred = 0;
  } else {
    for (int i = 1; i <= objects.Size(); ++i) {
      QORMMMObject* object = objects[i];
      if (!object || object->GetType() != QORMMMTypeFace)
        continue;
      addFailed(object);
      // A failed face can still have cells in the body. They are taken out of each domain that
      // holds them, so that the face rebuilt later is not joined to its own remains. An exception
      // ends the removal for this face only, and the loop goes on with the next object.
      try {
        QORListPtrQORCell cells;
        object->GetResultingCells(cells);
        for (int c = 1; c <= cells.Size(); ++c)
          for (int d = 1; d <= body->GetNumberOfDomains(); ++d)
            if (QORDomain* domain = body->GetDomain(d))
              if (cells[c] && domain->HoldsCell(cells[c]))
                domain->RemoveCell(cells[c]);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        PartTracePut(4, "<E> QORPartImportedShell::CreateBodies: Exception capturee lors du "
                        "Shell->RemoveCell\n");
      }
    }
    if (failed == _NbFacesAdded) {
      // Every face was taken out: the empty body is of no use.
      if (QORGeoFactory_var container = engine->GetGeometricContainer())
        container->Remove(body);
      body = nullptr;
      status = -1;
      SetTransferStatus(0);
    } else {
      SetTransferStatus(failed ? 2 : 1);
    }
  }

  // Only the array of pointers is released here, not the M2 faces it points to. The error objects,
  // in contrast, are deleted one by one before their list is emptied.
  delete[] _M2Faces;
  _M2Faces = nullptr;
  for (int i = 1; i <= errors.Size(); ++i)
    delete errors[i];
  errors.RemoveAll();
  objects.RemoveAll();
  geometries.RemoveAll();

  // The list must already have a first entry. It is overwritten even with a null body, since
  // Rattrap reads this position to learn what the transfer kept.
  bodies[1] = body;
  if (allFacesTransferred) {
    int closed = 0;
    GetQORShellPtr(body, shell, closed);
    if (mustBeClosed && !closed) {
      QORIExchangeProperty_var property(inputs[1]);
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedShell.Warning.ClosedNotClosed",
           QORPartMessageLevel::kAlways);
      shell = nullptr;
      // No face failed here, yet the shell is open. Clearing the flag sends it on to Rattrap with
      // failed at 0: there is nothing to rebuild, and the join runs on the kept body alone.
      allFacesTransferred = 0;
      SetTransferStatus(3);
    }
  }
  if (allFacesTransferred)
    return;

  QORIExchangeProperty_var property(inputs[1]);
  Send(_ExchangeErr, property.Ptr(), "QORPartImportedShell.Warning.CreateM2Y7",
       QORPartMessageLevel::kAlways);
  int recovered = 0;
  {
    // The rescue mode lasts for this block only, so it covers Rattrap and ends before its result
    // is examined.
    QORPartScopedRescueMode rescue;
    if (DumpRecording())
      QORPartShellSpy::AddRejectedFaces(failed);
    // The count is passed twice, on purpose: once by value as the number of entries in the two
    // arrays, and once by reference as an output. Rattrap resets the output to 0 before its loop,
    // so the loop has to run on the copy.
    recovered = Rattrap(engine, m2Engine, failed, failedInputs.data(), failedFaces.data(), bodies,
                        inputs, faceImporters, thin, failed, shell, mustBeClosed, property);
  }
  // The faces rebuilt alone were transferred in engines of their own: the shell's is gone.
  if (engine->GetDXM2Engine() != m2Engine)
    m2Engine = nullptr;
  // Result 1 is a closed shell and counts as created whatever the number of faces. Result 2 is an
  // open one and is complete only if every face had been added to the engine: with _NbFaces at 10
  // and _NbFacesAdded at 9, the status is kDegenerate and partial is 1.
  if (recovered == 1) {
    status = QORPartStatus::kCreated;
  } else if (recovered == 2) {
    if (_NbFaces == _NbFacesAdded) {
      status = QORPartStatus::kCreated;
    } else {
      status = QORPartStatus::kDegenerate;
      partial = 1;
    }
  }
  if (recovered > 0)
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      stats->Add(kCounterRecovered, 1);
}

// --- A closed shell of one face ----------------------------------------------------------------

int QORPartImportedShell::GenerateSolidMonoFace(QORPartInterface* engine, QORListPtrQORBody& bodies,
                                                QORShell*& shell, QORBaseUnknown_var& input,
                                                int mustBeClosed) {
  // Returns 1 only when the split gave a closed shell, with body and shell then filled in. A
  // return of 0 leaves shell null and bodies untouched, so the caller can go on with the normal
  // transfer.
  _IsAClosedShellMonoFace = 0;
  shell = nullptr;
  if (!engine)
    return 0;
  QORIExchangeShell_var shellInput(input);
  QORListValQORIExchangeFace_var* faces = shellInput ? shellInput->EnumFaces() : nullptr;
  // The enumerated list belongs to this method and is released on each return; faces remains a
  // plain view of it.
  std::unique_ptr<QORListValQORIExchangeFace_var> facesOwner(faces);
  const int count = faces ? faces->Size() : 0;
  if (count != 1 || !mustBeClosed)
    return 0;

  // The flag stays at 1 even if the split below fails. Rattrap reads it later and passes the
  // single-face mode on to the faces it rebuilds.
  _IsAClosedShellMonoFace = 1;
  CleanListsOfFaces();
  _Faces = new (std::nothrow) QORPartImportedFace*[1]();
  if (!_Faces)
    return 0;
  QORPartImportedFace* face = new (std::nothrow) QORPartImportedFace;
  if (!face)
    return 0;
  // The face is stored in _Faces at once, so the returns below need not dispose of it.
  _Faces[0] = face;
  _NbFaces = 1;
  QORMathTransformation* placement = nullptr;
  // The placement and the single-face mode are set before the face is given its input, so that
  // both steps below work with them.
  if (GetTransfo(placement))
    face->SetTransfo(placement);
  face->SetIsAClosedShellMonoFace();
  QORBaseUnknown_var faceInput((*faces)[1]);
  // The M2 face is made for the face's own lists; the split below does not transfer it.
  face->CreateM2Y7(faceInput, engine);
  QORBody* body = nullptr;
  face->Rattrap_Split(engine, faceInput, body);
  if (!body)
    return 0;

  int closed = 0;
  GetQORShellPtr(body, shell, closed);
  if (!shell || !closed) {
    // Not the closed shell hoped for: the normal road makes the shell body and the report.
    shell = nullptr;
    QORGeoFactory_var container = engine->GetGeometricContainer();
    if (container)
      container->Remove(body);
    return 0;
  }
  if (bodies.Size() < 1)
    bodies.Append(body);
  else
    bodies[1] = body;
  face->UpdateReport(QORPartStatus::kCreated, faceInput);
  return 1;
}

// --- Rebuilding the lost faces and joining them ------------------------------------------------

int QORPartImportedShell::Rattrap(QORPartInterface* engine, QORDXM2Engine* /*m2Engine*/,
                                  int nbFailed, QORIExchangeFace_var* failedInputs,
                                  QORPartImportedFace** failedFaces, QORListPtrQORBody& bodies,
                                  QORListValQORBaseUnknown_var& inputs,
                                  QORListPtrQORBaseUnknown& faceImporters, int& thin, int& failed,
                                  QORShell*& shell, int mustBeClosed,
                                  QORIExchangeProperty_var& property) {
  // Returns 0 when no single shell was obtained, 1 for a closed shell and 2 for an open one. After
  // a 0, bodies may still have grown by the faces rebuilt one by one.
  if (!engine || QORPartSettings::Loaded()._ImportedShell.QORDXImportOnlyFace)
    return 0;
  Send(_ExchangeErr, property.Ptr(), "QORPartImportedShell.Info.RattrapShell",
       QORPartMessageLevel::kAlways);
  // Position 1 is reserved for what the transfer kept, even if that is null; the rebuilt faces
  // come after it.
  if (bodies.Size() < 1)
    bodies.Append(nullptr);

  int result = 0;
  QORListPtrQORBody joinList;
  try {
    PartTracePut(4, "Entree dans QORPartImportedShell::Rattrap\n");
    thin = 0;
    failed = 0;
    int closed = 0;
    GetQORShellPtr(bodies[1], shell, closed);

    if (mustBeClosed && shell && closed) {
      // What the transfer kept still closes: the lost faces were not needed.
      thin = nbFailed;
      failed = 0;
      KeepFirst(bodies);
      KeepFirst(inputs);
      faceImporters.RemoveAll();
      return 1;
    }

    PartTracePrint(4, "_NbFaces=%d mustBeClosed=%d\n", _NbFaces, mustBeClosed);
    PartTracePrint(4, "NbFacesToRepair=%d\n", nbFailed);
    if (_NbFaces == 1 && mustBeClosed)
      _IsAClosedShellMonoFace = 1;

    // Losing a thin face is tolerated, since the join may close over it; losing one that is not
    // thin rules the join out.
    bool lostNotThin = false;
    for (int i = 0; i < nbFailed; ++i) {
      QORPartImportedFace* face = failedFaces ? failedFaces[i] : nullptr;
      if (!face || !failedInputs || !failedInputs[i])
        continue;
      if (_IsAClosedShellMonoFace)
        face->SetIsAClosedShellMonoFace();
      QORBaseUnknown_var faceInput(failedInputs[i]);
      QORBody* body = face->CreateBody(faceInput, engine);
      if (!body) {
        ++failed;
        if (face->IsNotThin() == 1)
          lostNotThin = true;
      }
      // A null body is appended too, to keep the lists in step. Starting from one body, one input
      // and no importer, the first face rebuilt is bodies[2], inputs[2] and faceImporters[1].
      bodies.Append(body);
      faceImporters.Append(face);
      inputs.Append(faceInput);
    }

    if (lostNotThin) {
      PartTracePut(4, "Sortie de QORPartImportedShell::Rattrap  (faces non fines detectees)\n");
      return 0;
    }
    // This stops after the rebuilding: the separate bodies remain in the list, but no join is
    // tried.
    if (QORPartSettings::Loaded()._ImportedShell.QORDXNoRattrap)
      return 0;

    for (int k = 1; k <= bodies.Size(); ++k)
      if (bodies[k])
        joinList.Append(bodies[k]);
    if (joinList.Size() == 0) {
      PartTracePut(4, "Sortie de QORPartImportedShell::Rattrap  (pas de bodies a traiter)\n");
      return 0;
    }

    QORGeoFactory_var container = engine->GetGeometricContainer();
    QORSoftwareConfiguration_var configuration =
        QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
    QORHRXJournalList_var journal;
    QORTopData_var data;
    if (configuration) {
      journal =
          QORHRXJournalList_var::Adopt(new (std::nothrow) QORHRXJournalList(configuration.Ptr()));
      if (journal)
        data = QORTopData_var::Adopt(new (std::nothrow)
                                         QORTopData(configuration.Ptr(), journal.Ptr()));
    }
    // The journal is required as much as the rest: without it the faces could not be matched to
    // the cells of the joined shell.
    if (container && configuration && journal && data) {
      const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
      const bool newJoin = options && options->GetJoinNewMode() != 0;
      QORHybAssemble* made = newJoin
                                 ? QORCreateNewTopAssemble(container.Ptr(), data.Ptr(), joinList)
                                 : QORCreateTopAssemble(container.Ptr(), data.Ptr(), joinList);
      if (made) {
        ScopedOperator<QORHybAssemble> join(made);
        PartTracePut(4, "Lancement du Join\n");
        // For example, a resolution of 0.001 gives a tolerance of 0.01. ForceJoinTolerance comes
        // after the computation because it overwrites the value with 0.05 when the override is on.
        double tolerance = container->GetResolution() * kJoinResolutions;
        ForceJoinTolerance(tolerance);
        made->SetFirstPassMode(0);
        made->SetBorderMode(1);
        made->SetTolerance(tolerance);
        made->SetSuppressMode(1);
        {
          ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerJoin);
          ScopedMeasure memory(ScopedMeasure::Kind::Memory, kMemoryJoin);
          try {
            const int run = made->Run();
            QORBody* joined = run == QORRunOk ? made->GetResult() : nullptr;
            if (QORBody* alone = made->GetSuppressBody()) {
              // A face joined to no other: the join did not make one shell of them all.
              container->Remove(alone);
              if (joined)
                container->Remove(joined);
              // With no joined body the result stays 0 and the bodies that went into the join are
              // kept.
              joined = nullptr;
            }
            if (joined) {
              QORShell* joinedShell = nullptr;
              int joinedClosed = 0;
              GetQORShellPtr(joined, joinedShell, joinedClosed);
              // A closed result is accepted even if some thin faces could not be rebuilt; an open
              // one only if none is missing. With one face still lost, a closed shell gives 1 and
              // thin becomes 1, while an open shell is removed and the result stays 0.
              if (!joinedShell || (!joinedClosed && failed != 0)) {
                container->Remove(joined);
              } else {
                result = joinedClosed ? 1 : 2;
                // Done before the source bodies are removed, because the faces' lists still refer
                // to the cells from before the join.
                ReportCellsOfFaceAfterJoin(journal.Ptr());
                // Keeps the journal reachable after this method, whose own handle ends with the
                // try block.
                _JoinJournal = QORBaseUnknown_var(journal.Ptr());
                // The joined body replaces what it was made of.
                for (int k = 1; k <= joinList.Size(); ++k)
                  if (joinList[k] != joined)
                    container->Remove(joinList[k]);
                thin = failed;
                failed = 0;
                bodies.RemoveAll();
                bodies.Append(joined);
                KeepFirst(inputs);
                faceImporters.RemoveAll();
                shell = joinedShell;
              }
            }
          } catch (...) {
            // Caught here rather than by the outer handler, so the closing traces are still
            // written.
            ThrowSmartPtr<QORError> error = QORCatchPlatformError();
            PartTracePut(4, "<E> QORPartImportedShell::Rattrap : Exception levee dans le Join\n");
          }
        }
        PartTracePut(4, "Fin du Join\n");
      }
    }
    PartTracePut(4, "Sortie de QORPartImportedShell::Rattrap\n");
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception levee dans QORPartImportedShell::Rattrap\n");
  }
  joinList.RemoveAll();
  return result;
}

void QORPartImportedShell::ForceJoinTolerance(double& tolerance) {
  // Read once for the life of the module, as every caller of the join expects the same answer.
  static const bool forced = QORGetEnv("QORDXSetMPPTol") != nullptr;
  // Only the presence of the variable counts; its value is not read.
  if (forced)
    tolerance = kForcedJoinTolerance;
}

// Replaces each face's list of cells by their last images in the join's journal, so that the faces
// refer to the joined shell.
void QORPartImportedShell::ReportCellsOfFaceAfterJoin(QORHRXJournalList* journal) {
  PartTracePut(4, "<I> Debut de QORPartImportedShell::ReportCellsOfFaceAfterJoin \n");
  if (journal && _Faces) {
    const bool texts = LevelReached(_ExchangeErr, kJoinTextLevel);
    for (int i = 0; i < _NbFaces; ++i) {
      QORPartImportedFace* face = _Faces[i];
      if (!face)
        continue;
      QORListPtrQORCell gathered;
      const QORListPtrQORCell cells = face->GetListFaceHRX();
      for (int c = 1; c <= cells.Size(); ++c) {
        if (!cells[c])
          continue;
        QORListPtrQORCell images;
        // One cell may have several images or none: three cells with 1, 2 and 0 images give a new
        // list of 3 cells.
        journal->FindLasts(cells[c], images, 0);
        for (int k = 1; k <= images.Size(); ++k) {
          if (!images[k])
            continue;
          gathered.Append(images[k]);
          if (texts) {
            char text[96];
            std::snprintf(text, sizeof text, "QORPartImportedShell -  HRX ID = %u",
                          images[k]->GetPersistentTag());
            _ExchangeErr->PutUnicodeMessage(QORUnicodeString(text), kJoinTextLevel);
          }
        }
      }
      // Set for each face visited, even if the journal has no image for it.
      _CellsUpdatedAfterJoin = 1;
      // A face without any image keeps its former list rather than getting an empty one.
      if (gathered.Size() > 0) {
        face->SetListFaceHRX(gathered);
        if (texts)
          _ExchangeErr->PutUnicodeMessage(
              QORUnicodeString("QORPartImportedShell::ReportCellsOfFaceAfterJoin : Update of "
                               "cells after join and update of mapping table"),
              kJoinTextLevel);
      }
    }
  }
  PartTracePut(4, "<I> Fin de QORPartImportedShell::ReportCellsOfFaceAfterJoin \n");
}
