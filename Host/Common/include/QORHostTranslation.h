// What a translator made of one file: the exchange input document, the record of every entity
// and the file's units.
#pragma once

#include "QORExchangeModel.h"
#include "QORExchangeModelElement.h"
#include "QORExchangeModelInputDocument.h"
#include "QORHostEntity.h"
#include "QORHostOutcome.h"
#include "QORHostUnits.h"
#include "QORVar.h"

#include <map>
#include <new>
#include <string>
#include <vector>

/// One entity's line in the record: what it is, what it became, and the element handed for it.
struct QORHostRecord {
  QORHostEntity entity;
  QORHostOutcome outcome = QORHostOutcome::PartOf;
  /// The element handed to the module (Handed and after), else null. One reference.
  QORBaseUnknown_var element;
  /// The failure status the importer recorded (Failed), else 0.
  int status = 0;
  /// Why the entity is Invalid or Unsupported, for people; empty otherwise.
  std::string reason;
};

/// The outcome of translating one file. The translator fills the input document through the
/// exchange model, stamps every element it makes with its entity's identity (Make, Stamp) and
/// records every entity it walked once (Record); the import then settles the handed ones.
/// Identifiers: an element made for an entity carries the entity's number; further elements made
/// for the same entity (a loop of a face, a p-curve) get numbers above every entity number, so
/// they never take one an entity will need (ReserveEntityNumbers first).
class QORHostTranslation {
public:
  QORHostTranslation();
  QORHostTranslation(const QORHostTranslation&) = delete;
  QORHostTranslation& operator=(const QORHostTranslation&) = delete;

  QORExchangeModel& Model() { return _model; }
  /// The input document the translator fills (never null once made; null only when it could not
  /// be allocated, which the translator reports as its error).
  QORExchangeModelInputDocument* Document() const { return _document.Ptr(); }
  QORHostUnits& Units() { return _units; }
  const QORHostUnits& Units() const { return _units; }

  /// Declares the highest entity number of the file: identifiers of further elements start above.
  void ReserveEntityNumbers(int highest);
  /// A new element of kind T for entity: identifier the entity's number when still free (else a
  /// fresh one above the entity numbers), type text, info ("D12 144"), and name when the entity
  /// has one. Null when the allocation fails.
  template <class T>
  QOR_var<T> Make(const QORHostEntity& entity) {
    T* element = new (std::nothrow) T;
    if (!element)
      return QOR_var<T>();
    QOR_var<T> handle = QOR_var<T>::Adopt(element);
    Stamp(*element, entity);
    return handle;
  }
  /// Gives element the identity of entity, as Make does.
  void Stamp(QORExchangeModelElement& element, const QORHostEntity& entity);

  /// Records entity once with its outcome (a later record of the same number replaces it);
  /// element is the element handed to the module for outcome Handed (null otherwise).
  void Record(const QORHostEntity& entity, QORHostOutcome outcome,
              QORBaseUnknown* element = nullptr, const std::string& reason = std::string());
  /// Notes element as handed to the module (every time: an instance repeats its definition's
  /// elements, though the entity has one record).
  void AddHanded(QORBaseUnknown* element) {
    if (element)
      _handed.emplace_back(element);
  }
  /// Every element handed, in order.
  const std::vector<QORBaseUnknown_var>& Handed() const { return _handed; }
  /// True when entity number has a record.
  bool IsRecorded(int number) const { return _index.count(number) != 0; }
  std::vector<QORHostRecord>& Records() { return _records; }
  const std::vector<QORHostRecord>& Records() const { return _records; }

  /// The number of entities in the file (also those that are only parameters of others, such as
  /// points of a line or placement frames, which get no record).
  void SetEntityCount(int count) { _entityCount = count; }
  int EntityCount() const { return _entityCount; }

  /// The reason no document could be made (unreadable, malformed file); empty on success.
  void SetError(const std::string& error) { _error = error; }
  const std::string& Error() const { return _error; }
  /// Seconds the file's parsing and the mapping into the exchange model took.
  double parseSeconds = 0.0;
  double mappingSeconds = 0.0;

private:
  QORExchangeModel _model;
  QOR_var<QORExchangeModelInputDocument> _document;
  QORHostUnits _units;
  int _nextHelperId = 1;
  std::vector<QORHostRecord> _records;
  std::vector<QORBaseUnknown_var> _handed;
  std::map<int, std::size_t> _index;
  int _entityCount = 0;
  std::string _error;
};
