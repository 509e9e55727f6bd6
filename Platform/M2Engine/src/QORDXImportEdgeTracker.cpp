// Process-wide record of input edge properties and their M2 edges.
#include "QORDXImportEdgeTracker.h"

#include "QORDXEdgePropertyReceiver.h"
#include "QORMMMObject.h"

#include <algorithm>

namespace {
// Pairs of input edge property and M2 edge gather in one process-wide list until a report finds
// that an edge has resulting cells. Each entry then goes to the receiver once. Entries hold their
// edge by raw pointer, so ForgetObject has to drop them before that edge goes away.
QORDXImportEdgeTracker*& Instance() {
  static QORDXImportEdgeTracker* instance = nullptr;
  return instance;
}
} // namespace

QORDXImportEdgeTracker* QORDXImportEdgeTracker::CreateInstance() {
  if (!Instance())
    Instance() = new QORDXImportEdgeTracker;
  return Instance();
}

QORDXImportEdgeTracker* QORDXImportEdgeTracker::GetInstance() { return Instance(); }

void QORDXImportEdgeTracker::DeleteInstance() {
  delete Instance();
  Instance() = nullptr;
}

void QORDXImportEdgeTracker::StoreEdgeProperties(QORBaseUnknown* edgeProperty,
                                                 QORMMMObject* m2Edge) {
  if (!edgeProperty || !m2Edge || m2Edge->GetType() != QORMMMTypeEdge)
    return;
  // Storing the same pair again changes nothing, but one property may be stored with several
  // edges.
  for (const Entry& entry : _entries)
    if (entry.edge == m2Edge && entry.property.Ptr() == edgeProperty)
      return;
  Entry entry;
  entry.property = edgeProperty;
  entry.edge = m2Edge;
  _entries.push_back(entry);
}

int QORDXImportEdgeTracker::ReportPropertiesAfterM2Y7(QORDXEdgePropertyReceiver* receiver) {
  if (!receiver)
    return 0;
  int reported = 0;
  QORListPtrQORCell cells;
  // The receiver may store more pairs; walk by index over the entries present now.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
    // An edge without cells stays unreported, so a later call tries it again.
    if (_entries[i].reported || _entries[i].edge->GetResultingCells(cells) == 0)
      continue;
    // Marked before the call-back, so a nested report cannot send this entry twice.
    _entries[i].reported = true;
    // Copied out because a pair stored by the receiver can reallocate _entries.
    QOR_var<QORBaseUnknown> property = _entries[i].property;
    receiver->ReceiveEdgeProperty(property.Ptr(), cells);
    ++reported;
  }
  return reported;
}

void QORDXImportEdgeTracker::ForgetObject(const QORMMMObject* object) {
  _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                [&](const Entry& entry) { return entry.edge == object; }),
                 _entries.end());
}
