// Applicative-data mapping of the exchange framework.
#include "QORDXApplicativeDataMapping.h"

#include <new>

namespace {

// Keeps one process-wide table that maps an integer input ID to a pair of integer lists, together
// with a completeness flag. The static calls create, hand out and destroy the single mapping under
// the mutex of this holder, while the table and the flag are guarded by the mapping's own mutex.
// Lists are copied on the way in and on the way out, so callers never share storage with the
// table. A pointer from GetInstance or CreateInstance must not be used after DeleteInstance.
struct Instance {
  std::mutex mutex;
  QORDXApplicativeDataMapping* mapping = nullptr;
};

Instance& TheInstance() {
  static Instance instance;
  return instance;
}

// Positions run from 1 to Size(). The two lists must be different objects, because the target is
// emptied before the source is read.
void CopyInto(const QORRawCollint& from, QORRawCollint& to) {
  to.RemoveAll();
  for (int i = 1; i <= from.Size(); ++i)
    to.Append(from[i]);
}

} // namespace

QORDXApplicativeDataMapping* QORDXApplicativeDataMapping::GetInstance() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  return instance.mapping;
}

QORDXApplicativeDataMapping* QORDXApplicativeDataMapping::CreateInstance() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  if (!instance.mapping)
    instance.mapping = new QORDXApplicativeDataMapping();
  return instance.mapping;
}

void QORDXApplicativeDataMapping::DeleteInstance() {
  QORDXApplicativeDataMapping* mapping = nullptr;
  {
    Instance& instance = TheInstance();
    std::lock_guard<std::mutex> lock(instance.mutex);
    mapping = instance.mapping;
    instance.mapping = nullptr;
  }
  // The pointer was detached under the lock, so other threads already see no instance while the
  // destructor runs unlocked. Deleting null does nothing.
  delete mapping;
}

bool QORDXApplicativeDataMapping::GetCompleteTable() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _complete;
}

void QORDXApplicativeDataMapping::SetCompleteTable(bool complete) {
  std::lock_guard<std::mutex> lock(_mutex);
  _complete = complete;
}

HRESULT QORDXApplicativeDataMapping::StoreInputID(int inputId, const QORRawCollint* first,
                                                  const QORRawCollint* second) {
  // The copies are made before locking, which keeps the lock short. A null argument leaves its
  // list empty.
  Lists lists;
  if (first)
    CopyInto(*first, lists.first);
  if (second)
    CopyInto(*second, lists.second);
  std::lock_guard<std::mutex> lock(_mutex);
  // Storing an ID again replaces both of its lists; nothing is merged.
  _table[inputId] = std::move(lists);
  return S_OK;
}

int QORDXApplicativeDataMapping::LocateInputID(int inputId) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _table.count(inputId) ? kFound : kAbsent;
}

int QORDXApplicativeDataMapping::LocateInputID(int inputId, QORRawCollint*& first,
                                               QORRawCollint*& second) const {
  // One pointer for both lists cannot receive two lists.
  if (&first == &second)
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _table.find(inputId);
  if (found == _table.end())
    return kAbsent;
  // Make every list first, so a failure leaves the caller's pointers as they were.
  QORRawCollint* newFirst = first ? nullptr : new (std::nothrow) QORRawCollint();
  QORRawCollint* newSecond = second ? nullptr : new (std::nothrow) QORRawCollint();
  // One allocation may have succeeded while the other failed, so both are deleted; a null one is
  // harmless.
  if ((!first && !newFirst) || (!second && !newSecond)) {
    delete newFirst;
    delete newSecond;
    return E_OUTOFMEMORY;
  }
  if (newFirst)
    first = newFirst;
  if (newSecond)
    second = newSecond;
  // Lists the caller passed in lose their old contents here. Lists made above are the caller's to
  // delete, as no pointer to them is kept.
  CopyInto(found->second.first, *first);
  CopyInto(found->second.second, *second);
  return kFound;
}

HRESULT QORDXApplicativeDataMapping::RemoveInputID(int inputId) {
  std::lock_guard<std::mutex> lock(_mutex);
  return _table.erase(inputId) ? S_OK : S_FALSE;
}

int QORDXApplicativeDataMapping::Size() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(_table.size());
}

void QORDXApplicativeDataMapping::Clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _table.clear();
}
