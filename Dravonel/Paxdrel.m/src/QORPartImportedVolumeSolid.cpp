// The volume importer's solid road: the outer shell chosen by boxes, the solid built by closing
// one shell or by a lump of copies of all shells, moved and handed over with its faces' properties.
#include "QORPartImportedVolume.h"

#include "QORAttrForFarlixVisu.h"
#include "QORCloneManager.h"
#include "QORCloseOperator.h"
#include "QORDXImportGeomOptions.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORFace.h"
#include "QORHRXJournalList.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeVolume.h"
#include "QORLump.h"
#include "QORMathBox.h"
#include "QOROperator.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedShell.h"
#include "QORPartImportedVolumeSupport.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORVolume.h"

#include <cstdlib>
#include <new>

using namespace QORPartImportedElementSupport;

namespace {

/// The modeler mode and the visualisation attribute of a shown body.
constexpr int kVisibleMode = 8;
constexpr int kVisualisationValue = 110675;
/// Roles of the shells in the solid.
constexpr short kOuterShell = 1;
constexpr short kCavity = -1;

/// QORDXPLYX as an integer, read once in the module's life (0 when undefined).
int PlyxSetting() {
  // The value is fixed at the first call, so a later change of the environment has no effect. Text
  // that does not begin with a number counts as 0.
  static const int value = [] {
    const char* text = QORGetEnv("QORDXPLYX");
    return text ? std::atoi(text) : 0;
  }();
  return value;
}

bool BoxOf(QORShell* shell, QORMathBox& box) { return shell && shell->GetBoundingBox(box); }

/// Pairs each face of shell with its images in result through journal.
void PairThroughJournal(QORShell* shell, QORBody* temporary, QORHRXJournalList* journal,
                        QORListPtrQORCell& solidFaces, QORListPtrQORCell& originFaces) {
  if (!shell || !temporary || !journal)
    return;
  QORListPtrQORCell faces;
  shell->GetCells(faces);
  for (int i = 1; i <= faces.Size(); ++i) {
    // The journal is asked about the cell found in the temporary body, since that body is what the
    // operator worked on; a face not found there is left unpaired.
    QORCell* used = temporary->FindCell(faces[i]);
    if (!used)
      continue;
    QORListPtrQORCell images;
    journal->FindLasts(used, images);
    // One face may have several images: a face F split into A and B yields the pairs A-F and B-F.
    // Images of another dimension, such as edges, are left out.
    for (int k = 1; k <= images.Size(); ++k)
      if (images[k] && images[k]->GetDimension() == 2) {
        solidFaces.Append(images[k]);
        originFaces.Append(faces[i]);
      }
  }
}

} // namespace

// Builds the solid and hands it to the part. The outer shell is brought to the front of the list,
// CreateHRXVolume makes the body, the face properties are carried onto its faces, the held
// placement is applied, and the datum feature is created last. Create enters here only when the
// merged status is created, so the list holds one closed shell for each shell importer.
void QORPartImportedVolume::SolidRoad(Work& work) {
  QORPartInterface* engine = work.engine;
  QORIExchangeProperty_var property(*work.input);

  // Per-face cell lists, volume-wide, when the simplification asks for them.
  short simplify = 0;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
    options->GetSimplifyMode(simplify);
  // faceCount comes from GatherFacesProperties, which must have run before; it sizes the array
  // that the second query of the shells fills.
  if (simplify > 0 && work.faceCount > 0) {
    work.faceCells = new (std::nothrow) QORListValQORBaseUnknown_var[work.faceCount];
    int next = 0;
    for (int i = 0; i < _NbShells && work.faceCells; ++i) {
      QORListPtrQORCell* cells = nullptr;
      QORRawCollint* red = nullptr;
      QORRawCollint* green = nullptr;
      QORRawCollint* blue = nullptr;
      QORRawCollint* alpha = nullptr;
      QORListValQORBaseUnknown_var* faceCells = nullptr;
      int count = 0;
      _Shells[i]->GetFacesProperties(engine, cells, red, green, blue, alpha, faceCells, count);
      // The place in the volume-wide array runs on across the shells: with 4 faces in the first
      // shell and 3 in the second, the second shell's faces take places 4 to 6. The bound on
      // faceCount protects the array if this query delivers more lists than the first one counted.
      for (int f = 0; faceCells && f < count && next < work.faceCount; ++f, ++next)
        for (int c = 1; c <= faceCells[f].Size(); ++c)
          work.faceCells[next].Append(faceCells[f][c]);
      delete[] faceCells;
      faceCells = nullptr;
      CleanProperties(cells, red, green, blue, alpha, faceCells);
    }
  }

  // The outer shell: the one whose box contains every other.
  QORListPtrQORShell& shells = work.shells;
  if (shells.Size() > 1) {
    int outer = 1;
    QORMathBox outerBox;
    BoxOf(shells[1], outerBox);
    // One pass keeps the best candidate so far, replaced only by a box that contains it. If the
    // boxes of shells 1 and 3 both lie inside that of shell 2, outer moves to 2 and stays there.
    for (int j = 2; j <= shells.Size(); ++j) {
      QORMathBox box;
      BoxOf(shells[j], box);
      if (!outerBox.IsContaining(box) && box.IsContaining(outerBox)) {
        outer = j;
        outerBox = box;
        Send(_ExchangeErr, property.Ptr(), "QORPartImportedVolume.Warning.WrongOuterShell",
             QORPartMessageLevel::kAlways, j);
        Send(_ExchangeErr, property.Ptr(), "QORPartImportedVolume.Info.WrongOuterShell",
             QORPartMessageLevel::kAlways);
      }
    }
    // The first pass may end on a box that does not contain the others: two boxes side by side
    // leave shell 1 as the candidate. The second pass detects this and sets outer to 0, which
    // prevents the swap below, though the solid is still attempted with the shells in their
    // present order.
    const int chosen = outer;
    for (int j = 1; j <= shells.Size(); ++j) {
      if (j == chosen)
        continue;
      QORMathBox box;
      BoxOf(shells[j], box);
      if (!outerBox.IsContaining(box)) {
        outer = 0;
        Send(_ExchangeErr, property.Ptr(), "QORPartImportedVolume.Error.WrongInnerShell",
             QORPartMessageLevel::kAlways, j);
      }
    }
    if (outer > 1) {
      shells[outer]->Invert();
      QORShell* first = shells[1];
      // CreateHRXVolume takes entry 1 as the outer shell and the later ones as cavities, so the
      // chosen shell has to come first. The swap touches this list alone; _Shells and the
      // per-shell lists of the work keep the input order.
      shells[1] = shells[outer];
      shells[outer] = first;
      Send(_ExchangeErr, property.Ptr(), "QORPartImportedVolume.Info.NewOuterShell",
           QORPartMessageLevel::kAlways, outer);
    }
  }

  QORBody* body = nullptr;
  QORListPtrQORCell solidFaces;
  QORListPtrQORCell originFaces;
  CreateHRXVolume(engine, shells, body, &solidFaces, &originFaces);
  // With work.solid still null, Create downgrades the status and goes on to NoSolidRoad.
  if (!body)
    return;

  // The properties stored under the shell faces' cells follow onto the solid's faces.
  CarryFaceProperties(work, body, solidFaces, originFaces);

  QORMathTransformation* transformation = nullptr;
  if (GetTransfo(transformation)) {
    QORGeoFactory_var container = engine->GetGeometricContainer();
    QORListValQORULONG32 oldIds;
    QORListValQORULONG32 newIds;
    QORBody_var unmoved(body);
    QORBody_var moved(
        ApplyTransformationOnBody(unmoved, container, transformation, oldIds, newIds));
    if (moved) {
      // The moved body replaces the first one, which would otherwise remain in the container as a
      // second solid.
      if (container)
        container->Remove(body);
      body = moved.Ptr();
    }
    // The move yields pairs of old and new identifiers, so the properties are carried over once
    // more. Lists of unequal length cannot be paired entry by entry and are passed over.
    if (oldIds.Size() == newIds.Size() && oldIds.Size() >= 1) {
      for (int i = 1; i <= oldIds.Size(); ++i)
        engine->ReportProperties(oldIds[i], newIds[i]);
      engine->UpdateListsForOverridding(QORBaseUnknown_var(body), work.cells, work.red, work.green,
                                        work.blue, work.alpha);
    }
  }
  // Set before the feature is created. If creation is refused below, Create still sees a solid and
  // does not run NoSolidRoad, while work.result stays empty.
  work.solid = body;

  QORBaseUnknown_var solid(body);
  const int created = engine->CreateDatumFeatureM2Y7(
      solid, *work.input, work.cells, work.red, work.green, work.blue, work.alpha, this,
      QORPartDatumType::kVolume, QORBaseUnknown_var(), work.faceCount, work.faceCells);
  if (created == 0) {
    work.status = 0;
    std::fill(work.reportMode.begin(), work.reportMode.end(), Work::kReportDatumFailed);
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
         QORPartMessageLevel::kAlways);
    return;
  }
  work.result = QORBaseUnknown_var(body);

  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  int mode = 0;
  // The body is measured after the placement has been applied. The figures given by the input are
  // kept beside the measured ones, and the flag is raised only when they could be read, so the
  // starting values of -1 do not pass for given figures.
  if (options && options->GeometricPropertiesRequested(mode) == S_OK) {
    FillGeometricProperties(body);
    QORIExchangeVolume_var volume(*work.input);
    double centre[3] = {0.0, 0.0, 0.0};
    double volumeValue = -1.0;
    double area = -1.0;
    if (volume && volume->GetGeometricProperties(centre, volumeValue, area) == S_OK) {
      _InputPropertiesAvailable = 1;
      _InArea = area;
      _InVolume = volumeValue;
      for (int i = 0; i < 3; ++i)
        _InCenter[i] = centre[i];
    }
  }
}

// The two lists are matched by index, entry i of one being the origin of entry i of the other;
// with unequal sizes nothing is carried. The lists of the work are updated after the pairs have
// been reported, since the update is for the solid that now bears them.
void QORPartImportedVolume::CarryFaceProperties(Work& work, QORBody* solid,
                                                const QORListPtrQORCell& solidFaces,
                                                const QORListPtrQORCell& originFaces) {
  if (!solid || solidFaces.Size() == 0 || solidFaces.Size() != originFaces.Size())
    return;
  for (int i = 1; i <= solidFaces.Size(); ++i)
    if (solidFaces[i] && originFaces[i])
      work.engine->ReportProperties(originFaces[i]->GetPersistentTag(),
                                    solidFaces[i]->GetPersistentTag());
  work.engine->UpdateListsForOverridding(QORBaseUnknown_var(solid), work.cells, work.red,
                                         work.green, work.blue, work.alpha);
}

// A single shell is closed by the close operator unless the setting forbids it. Several shells, or
// a shell the operator could not close, are cloned into a lump with one volume. On failure body is
// null; on success the two face lists are extended with matching pairs of solid face and source
// face, provided the caller passed both.
void QORPartImportedVolume::CreateHRXVolume(QORPartInterface* engine, QORListPtrQORShell& shells,
                                            QORBody*& body, QORListPtrQORCell* solidFaces,
                                            QORListPtrQORCell* originFaces) {
  body = nullptr;
  if (!engine)
    return;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  if (!container || shells.Size() == 0)
    return;
  QORListPtrQORCell pairedSolid;
  QORListPtrQORCell pairedOrigin;
  bool ok = true;
  bool closeFailed = false;
  const bool closeRoad =
      shells.Size() == 1 && QORPartSettings::Loaded()._ImportedVolume.QORDXNoUseClosedShell == 0;

  if (closeRoad) {
    // A run that does not answer QORRunOk, or gives no result, sends the shell to the lump road.
    closeFailed = true;
    QORSoftwareConfiguration_var configuration =
        QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
    QORHRXJournalList_var journal =
        QORHRXJournalList_var::Adopt(new (std::nothrow) QORHRXJournalList(configuration.Ptr()));
    QORTopData_var data =
        QORTopData_var::Adopt(new (std::nothrow) QORTopData(configuration.Ptr(), journal.Ptr()));
    QORBody* temporary =
        configuration && data ? container->CreateBody(1, "Unknown", nullptr, 0) : nullptr;
    if (temporary && temporary->AddDomain(shells[1])) {
      ScopedOperator<QORCloseOperator> close(
          QORCreateCloseOperator(container.Ptr(), data.Ptr(), temporary));
      if (close.Get()) {
        close.Get()->SetTolerance(container->GetResolution());
        if (close.Get()->Run() == QORRunOk && close.Get()->GetResult()) {
          body = close.Get()->GetResult();
          closeFailed = false;
          // The pairing looks cells up in the temporary body, so it has to run before that body is
          // removed below.
          PairThroughJournal(shells[1], temporary, journal.Ptr(), pairedSolid, pairedOrigin);
        }
      }
    }
    if (temporary)
      container->Remove(temporary);
  }

  if (!closeRoad || closeFailed) {
    try {
      body = container->CreateBody(1, "Unknown", nullptr, 0);
      QORLump* lump = body ? body->CreateLump() : nullptr;
      QORVolume* volume = body ? body->CreateVolume() : nullptr;
      if (!lump || !volume) {
        if (body)
          container->Remove(body);
        body = nullptr;
        return;
      }
      QORListPtrQORCell copiedFaces;
      // The volume receives copies, so the imported shells stay as they are and NoSolidRoad can
      // still hand them over if this build fails.
      for (int i = 1; i <= shells.Size() && ok; ++i) {
        QORSoftwareConfiguration_var configuration =
            QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
        ScopedOperator<QORCloneManager> clone(
            new (std::nothrow) QORCloneManager(container.Ptr(), 1, configuration.Ptr()));
        QORShell* copy = nullptr;
        if (clone.Get() && clone.Get()->Add(shells[i], nullptr) && clone.Get()->Run() == QORRunOk)
          copy = dynamic_cast<QORShell*>(clone.Get()->ReadImage(shells[i]));
        if (!copy) {
          ok = false;
          break;
        }
        copy->SetOrientation(i == 1 ? kOuterShell : kCavity);
        const short inward = copy->GetFlag(1);
        if (i == 1 && inward != 0 && _Shells && _NbShells > 0 && _Shells[0] &&
            _Shells[0]->IsAClosedShellMonoFace()) {
          copy->Invert();
          if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
            Send(_ExchangeErr, _Shells[0], "QORPartImportedVolume.Info.InvertShell",
                 QORPartMessageLevel::kInfo);
        }
        volume->AddShell(copy, 10);
        QORListPtrQORCell faces;
        shells[i]->GetCells(faces);
        for (int f = 1; f <= faces.Size(); ++f)
          if (auto* image = dynamic_cast<QORCell*>(clone.Get()->ReadImage(faces[f]))) {
            // Both lists grow together, so the same index names a copied face and the face it came
            // from.
            copiedFaces.Append(image);
            pairedOrigin.Append(faces[f]);
          }
      }
      if (ok)
        ok = lump->AddVolume(volume, 1) && body->AddLump(lump, 3) && body->Complete(0, "", 0);
      // The copies are looked up in the body once it is complete. One that is not found leaves a
      // null entry, which keeps the later entries level with pairedOrigin; the last loop of the
      // method skips it.
      if (ok)
        for (int f = 1; f <= copiedFaces.Size(); ++f)
          pairedSolid.Append(body->FindCell(copiedFaces[f]));
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(4, "<E> Exception capturee dans QORPartImportedVolume::CreateHRXVolume\n");
      ok = false;
    }
    // A half-built body must not stay in the container, and the null pointer is how SolidRoad
    // learns that there is no solid.
    if (!ok) {
      if (body)
        container->Remove(body);
      body = nullptr;
      return;
    }
  }

  if (body && PlyxSetting() != 0) {
    body->SetMode(kVisibleMode);
    body->AddAttribute(new (std::nothrow) QORAttrForFarlixVisu(kVisualisationValue));
  }
  if (body && solidFaces && originFaces)
    for (int i = 1; i <= pairedSolid.Size() && i <= pairedOrigin.Size(); ++i)
      if (pairedSolid[i]) {
        solidFaces->Append(pairedSolid[i]);
        originFaces->Append(pairedOrigin[i]);
      }
}
