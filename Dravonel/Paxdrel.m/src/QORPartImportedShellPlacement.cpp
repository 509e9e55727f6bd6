// The shell importer's placement: the bodies of a shell imported under a held transformation
// are moved as a whole, and the faces' cells and mapped identifiers follow them.
#include "QORPartImportedShell.h"

#include "QORDXApplicativeDataMapping.h"
#include "QORDynTransformation.h"
#include "QORHRXJournalList.h"
#include "QORIExchangeProperty.h"
#include "QORMathTransformation.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedFace.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <cstdlib>
#include <map>
#include <new>

using namespace QORPartImportedElementSupport;

namespace {

/// The moved copy of body in container (null when the move fails); every face and edge of the
/// copy is entered in moved under the HRX identifier of the cell it came from.
QORBody* MovedCopy(QORGeoFactory* container, QORBody* body,
                   const QORMathTransformation& transformation,
                   std::map<unsigned int, QORCell*>& moved) {
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
  if (!configuration)
    return nullptr;
  QORHRXJournalList_var journal =
      QORHRXJournalList_var::Adopt(new (std::nothrow) QORHRXJournalList(configuration.Ptr()));
  if (!journal)
    return nullptr;
  QORTopData_var data =
      QORTopData_var::Adopt(new (std::nothrow) QORTopData(configuration.Ptr(), journal.Ptr()));
  if (!data)
    return nullptr;
  QORDynTransformation* mover = QORCreateDynTransformation(container, data.Ptr(), body);
  if (!mover)
    return nullptr;
  ScopedOperator<QORDynTransformation> moverGuard(mover);
  mover->SetTransformation(transformation);
  if (mover->Run() != QORRunOk || !mover->GetResult())
    return nullptr;
  QORBody* copy = mover->GetResult();
  copy->Complete(0, "", 0);
  copy->Complete();
  for (int dimension = 1; dimension <= 2; ++dimension) {
    QORListPtrQORCell cells;
    copy->GetCells(dimension, cells);
    for (int i = 1; i <= cells.Size(); ++i) {
      QORListPtrQORCell origins;
      if (!cells[i] || journal->FindFirsts(cells[i], origins) < 1)
        continue;
      for (int k = 1; k <= origins.Size(); ++k)
        if (origins[k] && origins[k] != cells[i])
          moved[origins[k]->GetPersistentTag()] = cells[i];
    }
  }
  return copy;
}

/// The identifiers stored for id with each HRX identifier replaced by its moved cell's.
void RemapStoredIdentifiers(QORDXApplicativeDataMapping* mapping, int id,
                            const std::map<unsigned int, QORCell*>& moved) {
  QORRawCollint* first = nullptr;
  QORRawCollint* second = nullptr;
  if (mapping->LocateInputID(id, first, second) > 0 && first) {
    QORRawCollint remapped;
    for (int i = 1; i <= first->Size(); ++i) {
      const auto found = moved.find(static_cast<unsigned int>((*first)[i]));
      remapped.Append(found == moved.end() ? (*first)[i]
                                           : static_cast<int>(found->second->GetPersistentTag()));
    }
    mapping->StoreInputID(id, &remapped, second);
  }
  delete first;
  delete second;
}

} // namespace

void QORPartImportedShell::MoveBodies(QORPartInterface* engine, QORListPtrQORBody& bodies) {
  QORMathTransformation* transformation = nullptr;
  if (!engine || !GetTransfo(transformation) || !transformation)
    return;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  if (!container)
    return;
  std::map<unsigned int, QORCell*> moved;
  for (int k = 1; k <= bodies.Size(); ++k) {
    if (!bodies[k])
      continue;
    PartTracePut(1, "Deplacement du Body ... ");
    QORBody* copy = MovedCopy(container.Ptr(), bodies[k], *transformation, moved);
    if (!copy)
      continue; // a body whose move fails is kept where it was made
    container->Remove(bodies[k]);
    bodies[k] = copy;
  }
  if (moved.empty())
    return;

  // The faces hold the moved cells; the mapped identifiers lead to them.
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::GetInstance();
  for (int i = 0; i < _NbFaces; ++i) {
    QORPartImportedFace* face = _Faces ? _Faces[i] : nullptr;
    if (!face)
      continue;
    const QORListPtrQORCell cells = face->GetListFaceHRX();
    QORListPtrQORCell movedCells;
    for (int c = 1; c <= cells.Size(); ++c) {
      if (!cells[c])
        continue;
      const auto found = moved.find(cells[c]->GetPersistentTag());
      movedCells.Append(found == moved.end() ? cells[c] : found->second);
    }
    face->SetListFaceHRX(movedCells);
    if (!mapping)
      continue;
    RemapStoredIdentifiers(mapping, face->GetId(), moved);
    int* edgeIds = nullptr;
    const int n = face->GetEdgesIds(edgeIds);
    for (int e = 0; e < n && edgeIds; ++e)
      RemapStoredIdentifiers(mapping, edgeIds[e], moved);
    if (n > 0)
      std::free(edgeIds);
  }
  // The faces' cells are the moved ones from now on.
  _CellsUpdatedAfterJoin = 1;
}
