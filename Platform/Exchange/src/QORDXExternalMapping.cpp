// External mapping of the exchange framework.
#include "QORDXExternalMapping.h"

#include <atomic>

namespace {

// Keeps one process-wide pointer to the active mapping and, inside each mapping object, a
// mutex-guarded table from integer ids to lists of cells. An id has to be entered with AddMappedId
// before AddMappedToElemSubEntity accepts cells for it; GetMappedCells then hands out a copy of
// the list.
std::atomic<QORDXExternalMapping*>& Installed() {
  static std::atomic<QORDXExternalMapping*> mapping{nullptr};
  return mapping;
}

} // namespace

QORDXExternalMapping::QORDXExternalMapping() = default;
QORDXExternalMapping::~QORDXExternalMapping() = default;

QORDXExternalMapping* QORDXExternalMapping::GetActiveExternalMapping() {
  return Installed().load();
}

QORDXExternalMapping*
QORDXExternalMapping::SetActiveExternalMapping(QORDXExternalMapping* mapping) {
  // Returns the mapping that was active before, so a caller can put it back later; nothing is
  // deleted here.
  return Installed().exchange(mapping);
}

void QORDXExternalMapping::AddMappedId(int id) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Creates an empty list for a new id; a known id keeps its cells.
  _cells[id];
}

int QORDXExternalMapping::IsMapped(int id) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _cells.count(id) ? 1 : 0;
}

HRESULT QORDXExternalMapping::AddMappedToElemSubEntity(int id, int count,
                                                       QORBaseUnknown* const* cells) {
  if (count < 0 || (count > 0 && !cells))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _cells.find(id);
  if (found == _cells.end())
    return S_FALSE;
  // Null cells are skipped without changing the result.
  for (int i = 0; i < count; ++i)
    if (cells[i])
      found->second.emplace_back(cells[i]);
  return S_OK;
}

std::vector<QORBaseUnknown_var> QORDXExternalMapping::GetMappedCells(int id) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _cells.find(id);
  return found == _cells.end() ? std::vector<QORBaseUnknown_var>() : found->second;
}

void QORDXExternalMapping::Clear() {
  // Declared before the lock, so the old cells are destroyed after the mutex is released.
  std::map<int, std::vector<QORBaseUnknown_var>> old;
  std::lock_guard<std::mutex> lock(_mutex);
  old.swap(_cells);
}
