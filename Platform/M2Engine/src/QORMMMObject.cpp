// Base of the M2 objects: registration with the engine and the cells of the last transfer.
#include "QORMMMObject.h"

#include "QORDXImportEdgeTracker.h"
#include "QORMMMEngine.h"

QORMMMObject::QORMMMObject(QORMMMEngine* engine, unsigned int id, int type)
    : _engine(engine), _id(id), _type(type), _clone(id == 0) {
  if (_engine)
    _id = _engine->Adopt(this, id);
}

QORMMMObject::~QORMMMObject() {
  // The tracker may name this object; it must not keep the pointer once the object is gone.
  if (QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::GetInstance())
    tracker->ForgetObject(this);
  if (_engine)
    _engine->Forget(this);
}

void QORMMMObject::ForgetObject(const QORMMMObject*) {}

int QORMMMObject::GetResultingCells(QORListPtrQORCell& cells) const {
  cells.RemoveAll();
  for (const QORCell_var& cell : _cells)
    cells.Append(cell.Ptr());
  return cells.Size();
}

void QORMMMObject::SetResultingCells(const std::vector<QORCell*>& cells) {
  _cells.clear();
  for (QORCell* cell : cells)
    if (cell)
      _cells.emplace_back(cell);
}
