// The journal of topological operators, and the recording of a kernel history into it.
#include "QORHRXJournalList.h"

#include "QORTopologyShapeTools.h"

#include <TopExp.hxx>

#include <algorithm>
#include <unordered_set>

// Keeps track of which cell came from which, and answers ancestry questions by walking those
// records. QORRecordJournal turns an OpenCASCADE history between two bodies into origin/image
// records appended to the journal's kernel; FindFirsts and FindLasts later walk them backwards or
// forwards through Follow. The lookup maps are filled lazily: recording only appends, and the next
// query indexes whatever lies past the indexed count. Records, maps and count therefore have to
// stay in step.
QOR_IMPLEMENT_CLASS(QORHRXJournalList, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "GeometricModeler")

namespace {

// Continues where the last call stopped, so a record enters both maps once: with 5 records indexed
// and 7 stored, only positions 5 and 6 are added. Positions stay valid when the vector
// reallocates.
void UpdateIndex(QORJournalKernel& journal) {
  for (; journal.indexed < journal.records.size(); ++journal.indexed) {
    const QORJournalRecord& record = journal.records[journal.indexed];
    journal.byOrigin.emplace(record.origin.Ptr(), journal.indexed);
    journal.byImage.emplace(record.image.Ptr(), journal.indexed);
  }
}

// The cells one step away from cell (its origins when backwards, else its images), carried-over
// and modified ones first, then generated ones, each in record order.
std::vector<QORCell*> Step(QORJournalKernel& journal, const QORCell* cell, bool backwards) {
  // Going backwards, cell is the image of the records wanted, so they are looked up by image and
  // their origins returned.
  const auto& index = backwards ? journal.byImage : journal.byOrigin;
  std::vector<std::size_t> found;
  auto range = index.equal_range(cell);
  for (auto it = range.first; it != range.second; ++it)
    found.push_back(it->second);
  // Sorting makes the result independent of the map's own order. Found records 2 (generated), 5
  // (modified) and 7 (same) come out as 5, 7, 2.
  std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
    const bool generatedA = journal.records[a].relation == QORJournalGenerated;
    const bool generatedB = journal.records[b].relation == QORJournalGenerated;
    return generatedA != generatedB ? generatedB : a < b;
  });
  std::vector<QORCell*> cells;
  for (std::size_t i : found) {
    const QORJournalRecord& record = journal.records[i];
    cells.push_back(backwards ? record.origin.Ptr() : record.image.Ptr());
  }
  return cells;
}

// The ends of the chains from cell: the cells reached that have no further step. Each cell is
// visited once, so a journal with cycles ends too.
int Follow(QORJournalKernel& journal, const QORCell* cell, bool backwards,
           QORListPtrQORCell& result) {
  // Emptied before the null check, so a null cell leaves an empty list and not the caller's old
  // content.
  result.RemoveAll();
  if (!cell)
    return 0;
  UpdateIndex(journal);
  // The start counts as seen and is never reported itself: a cell without records gives an empty
  // result, and so does a pure cycle such as A to B and back to A.
  std::unordered_set<const QORCell*> seen{cell};
  std::vector<QORCell*> pending = Step(journal, cell, backwards);
  // The vector serves as a stack popped from the back, so reversing it makes the first step come
  // out first. With records A-B, A-C and B-D, FindLasts on A gives D, then C.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    QORCell* current = pending.back();
    pending.pop_back();
    // A cell reachable along two paths can be pending twice; the second one is dropped here.
    if (!seen.insert(current).second)
      continue;
    std::vector<QORCell*> next = Step(journal, current, backwards);
    if (next.empty()) {
      result.Append(current);
      continue;
    }
    pending.insert(pending.end(), next.rbegin(), next.rend());
  }
  return result.Size();
}

} // namespace

QORHRXJournalList::QORHRXJournalList(QORSoftwareConfiguration*, void*)
    : _kernel(std::make_unique<QORJournalKernel>()) {}

QORHRXJournalList::~QORHRXJournalList() = default;

QORJournalKernel* QORKernelOf(const QORHRXJournalList* journal) {
  return journal ? journal->_kernel.get() : nullptr;
}

int QORHRXJournalList::FindFirsts(const QORCell* cell, QORListPtrQORCell& origins, int) const {
  return Follow(*_kernel, cell, true, origins);
}

// Takes the first chain end that Follow reports, which prefers modified and carried-over ancestors
// to generating ones at each step. The list counts from 1.
QORCell* QORHRXJournalList::FindFirsts(const QORCell* cell) const {
  QORListPtrQORCell origins;
  return FindFirsts(cell, origins) > 0 ? origins[1] : nullptr;
}

int QORHRXJournalList::FindLasts(const QORCell* cell, QORListPtrQORCell& images, int) const {
  return Follow(*_kernel, cell, false, images);
}

int QORHRXJournalList::GetNumberOfRecords() const {
  return static_cast<int>(_kernel->records.size());
}

void QORHRXJournalList::Clear() {
  _kernel->records.clear();
  _kernel->byOrigin.clear();
  _kernel->byImage.clear();
  // If the count stayed at 7, UpdateIndex would pass over the next seven records and queries would
  // miss them.
  _kernel->indexed = 0;
}

// Returns the number of records added. 0 means a null argument, a run that was cut short, or a
// history with nothing to record.
int QORRecordJournal(QORHRXJournalList* journal, QORBody* oldBody, QORBody* newBody,
                     const BRepTools_History& history) {
  if (!journal || !oldBody || !newBody)
    return 0;
  std::vector<QORJournalRecord>& records = QORKernelOf(journal)->records;
  const std::size_t before = records.size();
  // The lambda can only return true, so a false result means that it did not reach its end.
  const bool recorded = QORTopologyShapeTools::Guard(false, [&] {
    TopTools_IndexedMapOfShape origins;
    // The map lists a sub-shape once even when several parents share it, such as an edge between
    // two faces, so its history is recorded once. Its indices start at 1.
    TopExp::MapShapes(QORKernelOf(oldBody)->shape, origins);
    for (int i = 1; i <= origins.Extent(); ++i) {
      const TopoDS_Shape& shape = origins(i);
      // OpenCASCADE histories follow only vertices, edges, faces and solids; wires, shells and
      // compounds are passed over before the history is asked about them.
      if (!BRepTools_History::IsSupportedType(shape))
        continue;
      QORCell* origin = nullptr;
      bool changed = false;
      auto record = [&](const TopTools_ListOfShape& images, int relation) {
        for (TopTools_ListOfShape::Iterator it(images); it.More(); it.Next()) {
          QORCell* image = QORCellOf(newBody, it.Value());
          if (!image)
            continue;
          // The origin cell is looked up only once an image has a cell in the new body, and is
          // then reused for the shape's other images.
          if (!origin)
            origin = QORCellOf(oldBody, shape);
          if (!origin)
            return;
          records.push_back({origin, image, relation});
          changed = true;
        }
      };
      record(history.Modified(shape), QORJournalModified);
      record(history.Generated(shape), QORJournalGenerated);
      if (changed || history.IsRemoved(shape))
        continue;
      // Not touched by the operation: carried over when the new body still holds it.
      if (QORCell* image = QORCellOf(newBody, shape))
        if ((origin = QORCellOf(oldBody, shape)))
          records.push_back({origin, image, QORJournalSame});
    }
    return true;
  });
  if (!recorded) {
    // Drops the records of the incomplete run. The maps need no repair, because only queries index
    // records and none runs during recording.
    records.resize(before);
    return 0;
  }
  return static_cast<int>(records.size() - before);
}
