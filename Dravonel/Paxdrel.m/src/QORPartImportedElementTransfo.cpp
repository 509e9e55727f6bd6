// The importer base's placement services: the held transformation, moves of what an importer
// made, the per-cell property lists, and the face-by-face import of a shell.
#include "QORPartImportedElement.h"

#include "QORBody.h"
#include "QORDynTransformation.h"
#include "QORExchangeMapping.h"
#include "QORGeoFactory.h"
#include "QORHRXJournalList.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeShell.h"
#include "QORIHRXObject.h"
#include "QORMathTransformation.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORTransfoManager.h"

#include <memory>

using namespace QORPartImportedElementSupport;

// Keeps one placement for an importer and applies it to the objects the importer makes.
// MovedByTransfo wraps a single object in a list for ApplyTransformation, which sends bodies to
// ApplyTransformationOnBody and other geometry to a transformation manager, then replaces the list
// with the images. ImportShellFacesOneByOne hands the same placement to the importer of each face,
// so SetTransfo has to come before either of them to have an effect. CleanProperties stands apart
// and frees the per-cell lists of its caller.
void QORPartImportedElement::SetTransfo(QORMathTransformation* transformation) {
  if (!transformation)
    return;
  // Copied before the old one is deleted, so the pointer lent by GetTransfo can be passed back in.
  QORMathTransformation* copy = new QORMathTransformation(*transformation);
  delete _Transfo;
  _Transfo = copy;
}

// Lends the held transformation: the importer still owns it, and the next SetTransfo deletes it.
// When 0 is returned, out is left untouched.
int QORPartImportedElement::GetTransfo(QORMathTransformation*& out) {
  if (!_Transfo)
    return 0;
  out = _Transfo;
  return 1;
}

QORBaseUnknown_var QORPartImportedElement::MovedByTransfo(const QORBaseUnknown_var& object,
                                                          QORIExchangeInterface_var& document) {
  if (!_Transfo || !object)
    return object;
  QORListValQORBaseUnknown_var* moved = new QORListValQORBaseUnknown_var;
  // The guard refers to the pointer variable, so it frees the list that ApplyTransformation puts
  // there and not the one made above.
  ListOwner movedOwner(moved);
  moved->Append(object);
  ApplyTransformation(moved, document, _Transfo);
  // The list is null when nothing could be moved, so that is tested before its size; the original
  // object is then the answer.
  return moved && moved->Size() > 0 && (*moved)[1] ? (*moved)[1] : object;
}

// Replaces the list by the images of its elements. Elements that cannot be moved are dropped, so
// positions may shift: if the second of three fails, the third's image is at position 2. If none
// can be moved, the list becomes null. A missing argument or engine leaves it as it was.
void QORPartImportedElement::ApplyTransformation(QORListValQORBaseUnknown_var*& list,
                                                 QORIExchangeInterface_var& document,
                                                 QORMathTransformation* transformation) {
  if (!list || !transformation || !document)
    return;
  QORPartInterface* engine = DocumentEngineOf(document);
  if (!engine)
    return;
  QORGeoFactory_var container = engine->GetGeometricContainer();

  QORListValQORBaseUnknown_var* moved = nullptr;
  auto append = [&moved](const QORBaseUnknown_var& object) {
    if (!moved)
      moved = new QORListValQORBaseUnknown_var;
    moved->Append(object);
  };
  for (int i = 1; i <= list->Size(); ++i) {
    QORBaseUnknown_var element = (*list)[i];
    QORBody_var body(element);
    if (body) {
      PartTracePut(1, "Deplacement du Body ... ");
      // Needed for the call only; the face numbers collected here are not passed on.
      QORListValQORULONG32 oldIds, newIds;
      QORBaseUnknown_var image =
          ApplyTransformationOnBody(body, container, transformation, oldIds, newIds);
      if (image)
        append(image);
      continue;
    }
    QOR_var<QORIHRXObject> geometry(element);
    if (!geometry)
      continue;
    QORTransfoManager* manager =
        new QORTransfoManager(*transformation, container.Ptr(), QORTransfoMoveInPlace);
    QORBaseUnknown_var image;
    // The image is read while the manager still exists, since the manager is removed right after.
    if (manager->Add(geometry.Ptr()) && manager->Run() == QORRunOk)
      image = manager->ReadImage(geometry.Ptr());
    manager->Remove();
    if (image)
      append(image);
  }
  // The old list is freed after the loop, which still reads its elements.
  RemoveList(list);
  list = moved;
}

// Moves a body with an operator and pairs the tags of its faces before and after. The pairs are
// appended, so lists that already hold numbers keep them. An empty handle means that there was no
// operator or no result.
QORBaseUnknown_var QORPartImportedElement::ApplyTransformationOnBody(
    QORBody_var& body, QORGeoFactory_var container, QORMathTransformation* transformation,
    QORListValQORULONG32& oldIds, QORListValQORULONG32& newIds) {
  if (!body || !container || !transformation)
    return QORBaseUnknown_var();

  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  // Kept in its own handle because it is read after the operator has been removed.
  QORHRXJournalList_var journal =
      QORHRXJournalList_var::Adopt(new QORHRXJournalList(configuration.Ptr()));
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr(), journal.Ptr()));
  configuration = nullptr;

  QORDynTransformation* mover = QORCreateDynTransformation(container.Ptr(), data.Ptr(), body.Ptr());
  data = nullptr;
  if (!mover)
    return QORBaseUnknown_var();
  mover->SetTransformation(*transformation);
  mover->Run();
  // The result is taken into a handle before the operator that made it is removed.
  QORBody_var moved(mover->GetResult());
  mover->Remove();
  if (!moved)
    return QORBaseUnknown_var();

  // Brings the moved body's shells and volumes up to date before its cells are read.
  moved->Complete(0, "", 0);
  moved->Complete();

  QORListPtrQORCell faces;
  moved->GetCells(2, faces);
  for (int i = 1; i <= faces.Size(); ++i) {
    QORListPtrQORCell origins;
    // Skips faces without an origin in the journal and faces that are their own first origin, as
    // their number has not changed.
    if (journal->FindFirsts(faces[i], origins) < 1 || origins[1] == faces[i])
      continue;
    for (int k = 1; k <= origins.Size(); ++k) {
      if (!origins[k])
        continue;
      // Both lists grow together, so equal positions form a pair. A face tagged 40 that comes from
      // faces 12 and 15 adds 12, 15 to the old numbers and 40, 40 to the new.
      oldIds.Append(origins[k]->GetPersistentTag());
      newIds.Append(faces[i]->GetPersistentTag());
    }
  }
  return QORBaseUnknown_var(moved.Ptr());
}

// The pointers are references and end up null, so a second call finds nothing to free. Null
// arguments are accepted for the cells and the four channels.
void QORPartImportedElement::CleanProperties(QORListPtrQORCell*& cells, QORRawCollint*& first,
                                             QORRawCollint*& second, QORRawCollint*& third,
                                             QORRawCollint*& fourth,
                                             QORListValQORBaseUnknown_var*& properties) {
  if (cells) {
    cells->RemoveAll();
    delete cells;
    cells = nullptr;
  }
  // Walks the addresses of the pointers, so that the caller's own variables are set to null and
  // not copies.
  for (QORRawCollint** channel : {&first, &second, &third, &fourth}) {
    if (!*channel)
      continue;
    (*channel)->RemoveAll();
    delete *channel;
    *channel = nullptr;
  }
  RemoveList(properties);
  properties = nullptr;
}

void QORPartImportedElement::ImportShellFacesOneByOne(QORIExchangeShell_var& shell,
                                                      QORIExchangeInterface_var& document) {
  if (!shell)
    return;
  // The list is the caller's: freed however the imports end.
  const std::unique_ptr<QORListValQORIExchangeFace_var> faces(shell->EnumFaces());
  if (!faces)
    return;
  // Inside an import loop each face goes through the importer the import's mapping makes for an
  // exchange face; outside one, through a face importer of the module. Either is placed where
  // the caller is placed.
  const QORExchangeMapping* mapping = StaticMapping();
  for (int i = 1; i <= faces->Size(); ++i) {
    QORBaseUnknown_var face((*faces)[i]);
    if (!face)
      continue;
    // A new importer is made for each face, so no state passes from one face to the next.
    QORIExchangeElement_var importer =
        mapping ? QORIExchangeElement_var(mapping->Construct(QORIExchangeFace::ClassId()))
                : CreateImportedFaceInstance();
    if (!importer)
      continue;
    // An importer that is not built on this base still imports its face, but receives no
    // placement. SetTransfo copies, so the importer does not depend on this object's
    // transformation afterwards.
    if (auto* element = dynamic_cast<QORPartImportedElement*>(importer.GetImpl()))
      if (_Transfo)
        element->SetTransfo(_Transfo);
    // The answer is not looked at: a face that yields nothing does not stop the faces after it,
    // whereas a raised error leaves the loop.
    importer->Create(face, document);
  }
}
