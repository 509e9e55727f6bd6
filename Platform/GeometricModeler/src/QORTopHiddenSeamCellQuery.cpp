// Whether the seams of closed faces are hidden from the cell queries of a container's bodies.
#include "QORTopHiddenSeamCellQuery.h"

#include <set>

namespace {
std::set<const QORGeoFactory*>& Active() {
  static auto* active = new std::set<const QORGeoFactory*>;
  return *active;
}
} // namespace

void QORTopHiddenSeamCellQuery::SetActive(const QORGeoFactory* container) {
  if (container)
    Active().insert(container);
}

bool QORTopHiddenSeamCellQuery::IsActive(const QORGeoFactory* container) {
  return container && Active().count(container) > 0;
}

void QORTopHiddenSeamCellQuery::Forget(const QORGeoFactory* container) {
  Active().erase(container);
}
