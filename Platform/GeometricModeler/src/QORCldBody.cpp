// A cloud body: the cloud cells that make one measured object.
#include "QORCldBody.h"

#include "QORGeoFactory.h"
#include "QORMathBox.h"
#include "QORTopologyKernel.h"
#include "QORTopologyKinds.h"

#include <algorithm>
#include <new>

// Groups cloud cells of one container into a body and answers questions about them as a whole.
// AddCell and RemoveCell edit the list of handles in the kernel, and both clear the complete flag
// that Complete sets. Queries and the bounding box walk that list in the order of insertion. Cells
// are compared by address, so two cells with equal points are still two cells.
QOR_IMPLEMENT_CLASS(QORCldBody, QORClassPlain, QORGeometry, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCldBodyHRX, QORClassPlain, QORCldBody, QORNullLateType, "GeometricModeler")

namespace {
// Compares handles with a cell by address only: nothing is asked of the cell.
auto Holds(const QORCldCell* cell) {
  return [cell](const QORCldCell_var& held) { return held.Ptr() == cell; };
}
} // namespace

QORCldBody::QORCldBody() : _kernel(std::make_unique<QORCldBodyKernel>()) {}
QORCldBody::~QORCldBody() = default;

// A null body gives a null kernel, so callers may pass a pointer they have not tested.
QORCldBodyKernel* QORKernelOf(const QORCldBody* body) {
  return body ? body->_kernel.get() : nullptr;
}

// Refuses a null cell, a cell of another container and a cell already held. The list therefore has
// no duplicates, which is why RemoveCell can stop at the first match.
bool QORCldBody::AddCell(QORCldCell* cell) {
  if (!cell || cell->GetContainer() != GetContainer())
    return false;
  auto& cells = _kernel->cells;
  if (std::find_if(cells.begin(), cells.end(), Holds(cell)) != cells.end())
    return false;
  cells.emplace_back(cell);
  // A changed list has to be completed again: IsComplete answers false until the next call of
  // Complete.
  _kernel->complete = false;
  return true;
}

bool QORCldBody::RemoveCell(QORCldCell* cell) {
  auto& cells = _kernel->cells;
  auto found = std::find_if(cells.begin(), cells.end(), Holds(cell));
  if (!cell || found == cells.end())
    return false;
  cells.erase(found);
  _kernel->complete = false;
  return true;
}

int QORCldBody::GetNumberOfCells() const { return static_cast<int>(_kernel->cells.size()); }

// The output list is emptied first, so earlier content is lost even when no cell matches.
// QORCldTypeCell matches every cell, and the unnamed integer has no effect.
int QORCldBody::GetCells(unsigned int type, int, QORListPtrQORCldCell& cells) const {
  cells.RemoveAll();
  for (const QORCldCell_var& cell : _kernel->cells)
    if (cell->IsCellType(type))
      cells.Append(cell.Ptr());
  return cells.Size();
}

// Sets the flag without examining the cells, so an empty body also becomes complete and returns 0.
int QORCldBody::Complete() {
  _kernel->complete = true;
  return GetNumberOfCells();
}

bool QORCldBody::IsComplete() const { return _kernel->complete; }

bool QORCldBody::GetBoundingBox(QORMathBox& box) const {
  box.SetToEmpty();
  QORMathBox cellBox;
  // A cell without points returns false and is skipped, so it adds nothing to the union. The
  // body's box stays empty, and the result false, when no cell has a box.
  for (const QORCldCell_var& cell : _kernel->cells)
    if (cell->GetBoundingBox(cellBox))
      box.AddBox(cellBox);
  return !box.IsEmpty();
}

int QORCldBody::GetKindCode() const { return QORKindCldBody; }

// Reports the held cells as used by this body. The pointers are added behind what the caller's
// vector already contains.
void QORCldBody::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  for (const QORCldCell_var& cell : _kernel->cells)
    used.push_back(cell.Ptr());
}

QORCldBodyHRX::QORCldBodyHRX() = default;
QORCldBodyHRX::~QORCldBodyHRX() = default;

QORCldBody* QORGeoFactory::CreateCldBody() {
  return static_cast<QORCldBody*>(AdoptRoot(new (std::nothrow) QORCldBodyHRX));
}
