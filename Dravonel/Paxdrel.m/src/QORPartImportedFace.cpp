// Face importer: life, cells, identifiers and accessors. The M2 creation of the face is in
// QORPartImportedFaceM2Y7.cpp, the face's 3D road of a loop in QORPartImportedFace3DRoad.cpp,
// the loop checks in QORPartImportedFaceChecks.cpp and the reports in
// QORPartImportedFaceReport.cpp.
#include "QORPartImportedFace.h"

#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORIExchangeProperty.h"
#include "QORMMMObject.h"
#include "QORPartFaceSpy.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"

#include <cstdlib>

// Keeps what one imported face holds between its creation and its end: the edge arrays of the
// current loop, the intermediate curves, the kept importers and the resulting cells. The
// destructor gives these back, and it needs the document engine to reach the container that holds
// the curves. CreateListOfCells and UpDateListFaceHRX pull the cells from the M2 object, and
// either one clears _CreationSucceeded when no cell comes out. GetListOfCells cleans the stored
// list before handing it out by value.
QOR_IMPLEMENT_CLASS(QORPartImportedFace, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {

void SendText(QORExchangeErr* sink, const char* text) {
  if (sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts)
    sink->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

} // namespace

QORPartImportedFace::QORPartImportedFace() {
  PartTracePut(1, "TracePart : CONSTRUCTOR QORPartImportedFace");
  // A forced failure road is a recovery from the start: the curves of failed loops stay.
  if (QORPartSettings::Loaded()._ImportedFace.QORDXForceKO)
    _RecoveryActive = 1;
}

QORPartImportedFace::~QORPartImportedFace() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedFace");
  QORPartFaceSpy::Free(_FaceSpy);
  _FaceSpy = nullptr;
  delete[] _LoopEdgeIds;
  _LoopEdgeIds = nullptr;
  delete[] _LoopEdgeOrientations;
  _LoopEdgeOrientations = nullptr;
  _LoopEdgeCount = 0;
  _EdgeIds.RemoveAll();
  if (QORDXHRXGetDumpLevel() > 0)
    QORPartFaceSpy::SetCurrent(nullptr);
  if (_PartInterface) {
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    if (container) {
      // The curves must leave the container before their list is emptied and before _PartInterface
      // is dropped, because the container is reached only through that pointer.
      for (int i = 1; i <= _IntermediateCurves.Size(); ++i)
        if (QORCurve* curve = _IntermediateCurves[i])
          container->Remove(curve);
    }
    if (_KeptImporters) {
      // One Release per entry comes before the list is emptied: clearing the list gives no
      // reference back.
      for (int i = 1; i <= _KeptImporters->Size(); ++i)
        if (QORBaseUnknown* importer = (*_KeptImporters)[i])
          importer->Release();
      _KeptImporters->RemoveAll();
      delete _KeptImporters;
      _KeptImporters = nullptr;
    }
    _IntermediatePCurves.RemoveAll();
    _IntermediateCurves.RemoveAll();
    _SupportSurfaces.RemoveAll();
    _PartInterface = nullptr;
  }
  // Without a document engine nothing was ever created, so nothing was kept; a list made anyway
  // would still hold its references.
  if (_KeptImporters) {
    for (int i = 1; i <= _KeptImporters->Size(); ++i)
      if (QORBaseUnknown* importer = (*_KeptImporters)[i])
        importer->Release();
    delete _KeptImporters;
    _KeptImporters = nullptr;
  }
  _LoopCheckStatuses.RemoveAll();
  _Cells.RemoveAll();
  _GroupNames = nullptr;
}

void QORPartImportedFace::OnM2FaceTransferred(QORDXM2Face& /*face*/, int /*transferred*/) {}

// --- Cells -------------------------------------------------------------------------------------

QORListPtrQORCell QORPartImportedFace::GetListFaceHRX() {
  SendText(_ExchangeErr, " QORPartImportedFace::GetListFaceHRX ");
  return GetListOfCells();
}

QORListPtrQORCell QORPartImportedFace::GetListOfCells() {
  SendText(_ExchangeErr, " QORPartImportedFace::GetListOfCells ");
  // The cleaning works on the member itself, so later callers also see the cleaned list.
  CleanListOfCell(_Cells);
  return _Cells;
}

void QORPartImportedFace::SetListFaceHRX(QORListPtrQORCell cells) { _Cells = cells; }

void QORPartImportedFace::CreateListOfCells() {
  _Cells.RemoveAll();
  if (_M2Y7Object)
    _M2Y7Object->GetResultingCells(_Cells);
  // An empty answer turns a face so far held as created into a failed one; a non-empty answer
  // leaves the flag as it was.
  if (_Cells.Size() == 0) {
    _CreationSucceeded = 0;
    PartTracePrint(4,
                   "<I> Face Num %d est dite OK, mais M2Y7 la supprime a cause de la Tolerance "
                   "de confusion du Moteur \n",
                   _FaceId);
  }
}

// With keep at 0 the list is rebuilt from the M2 object; otherwise cells already present stay and
// the object is asked only if there are none. Cells fixed by a split are left alone in both cases.
void QORPartImportedFace::UpDateListFaceHRX(int keep) {
  if (_CellsFixedBySplit)
    return;
  if (keep == 0)
    _Cells.RemoveAll();
  if (_CreationSucceeded == 1 && _Cells.Size() == 0) {
    if (_M2Y7Object)
      _M2Y7Object->GetResultingCells(_Cells);
    if (_Cells.Size() == 0) {
      _CreationSucceeded = 0;
      PartTracePrint(4,
                     "<I> Face Num %d est dite OK, mais M2Y7 la supprime a cause de la Tolerence "
                     "de confusion du Moteur \n",
                     _FaceId);
    }
  }
}

// The array comes from malloc and the face keeps no pointer to it, so the caller has to release it
// with free. When the result is 0, ids is left untouched.
int QORPartImportedFace::GetEdgesIds(int*& ids) {
  const int count = _EdgeIds.Size();
  if (count < 1)
    return count;
  int* copy = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(count)));
  if (!copy)
    return 0;
  for (int i = 1; i <= count; ++i)
    copy[i - 1] = _EdgeIds[i];
  ids = copy;
  return count;
}

// A negative answer means that no container could be reached, so callers must test the sign before
// using it as a length.
double QORPartImportedFace::GetResolution() const {
  if (!_PartInterface)
    return -1.0;
  QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
  return container ? container->GetResolution() : -1.0;
}
