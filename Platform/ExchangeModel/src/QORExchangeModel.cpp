// One in-memory exchange model: makes its elements and keeps their identifiers unique.
#include "QORExchangeModel.h"

#include <climits>

int QORExchangeModel::NewId() {
  while (_used.count(_next) != 0) {
    if (_next == INT_MAX)
      return 0; // every positive identifier is taken
    ++_next;
  }
  int id = _next;
  _used.insert(id);
  if (_next < INT_MAX)
    ++_next;
  return id;
}

bool QORExchangeModel::AssignId(QORExchangeModelElement* element, int id) {
  if (!element || id < 1 || _used.count(id) != 0)
    return false;
  _used.insert(id);
  element->SetId(id);
  return true;
}
