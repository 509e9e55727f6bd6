// What a translator made of one file.
#include "QORHostTranslation.h"

QORHostTranslation::QORHostTranslation() {
  _document = QOR_var<QORExchangeModelInputDocument>::Adopt(new (std::nothrow)
                                                                QORExchangeModelInputDocument);
}

// Raises _nextHelperId but never lowers it: from 5, a highest of 9 gives 10, while 3 leaves 5.
void QORHostTranslation::ReserveEntityNumbers(int highest) {
  if (highest >= _nextHelperId)
    _nextHelperId = highest + 1;
}

void QORHostTranslation::Stamp(QORExchangeModelElement& element, const QORHostEntity& entity) {
  // An entity number of zero or below, or one the model refuses, falls through to the helper
  // identifiers.
  bool numbered = entity.number > 0 && _model.AssignId(&element, entity.number);
  while (!numbered && _nextHelperId > 0) {
    // Helper identifiers run above the entity numbers; skip any already taken.
    numbered = _model.AssignId(&element, _nextHelperId);
    ++_nextHelperId;
  }
  element.SetTypeText(QORUnicodeString(entity.type.c_str()));
  std::string info = entity.reference;
  if (!entity.type.empty())
    info += (info.empty() ? "" : " ") + entity.type;
  element.SetInfo(info.c_str());
  if (!entity.name.empty())
    element.SetName(QORUnicodeString(entity.name.c_str()));
}

// A repeated positive entity number overwrites its earlier record in place, so the positions in
// _index still hold; entities without a positive number are appended on each call.
void QORHostTranslation::Record(const QORHostEntity& entity, QORHostOutcome outcome,
                                QORBaseUnknown* element, const std::string& reason) {
  QORHostRecord record;
  record.entity = entity;
  record.outcome = outcome;
  record.element = element;
  record.reason = reason;
  if (entity.number > 0) {
    auto found = _index.find(entity.number);
    if (found != _index.end()) {
      _records[found->second] = std::move(record);
      return;
    }
    // Taken before the push_back below, the size is the new record's position.
    _index[entity.number] = _records.size();
  }
  _records.push_back(std::move(record));
}
