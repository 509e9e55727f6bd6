// Private helpers of the importer base's sources: messages, statistics and the document engine
// behind a document handle.
#pragma once

#include "QORDXStats.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORIExchangeInterface.h"
#include "QORPartImportedElement.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORVar.h"

#include <vector>

namespace QORPartImportedElementSupport {

/// Statistics identifiers of the roads.
constexpr int kTimerTransfer = 9;
constexpr int kMemoryTransfer = 10;
constexpr int kMemoryCreate = 11;
constexpr int kTimerWire = 16;
constexpr int kTimerArea = 21;

/// True when sink exists and its level is at least level.
inline bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

/// Sends key of the import catalogue about property with its message level (a
/// QORPartMessageLevel) and no parameter; nothing without sink.
inline void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int level) {
  if (sink)
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level);
}

/// The same with one parameter (an integer, a double or a text).
template <class Parameter>
void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int level,
          const Parameter& parameter) {
  if (sink)
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level, parameter);
}

/// The document engine behind a document handle (its implementation object), or null. A null
/// handle raises the platform's null-handle error, as asking anything of it does.
inline QORPartInterface* DocumentEngineOf(QORIExchangeInterface_var& document) {
  return dynamic_cast<QORPartInterface*>(document->GetImpl());
}

/// Empties and deletes the list a pointer refers to when the scope ends, whatever the pointer
/// refers to by then (the moves replace the list), and sets the pointer to null.
class ListOwner {
public:
  explicit ListOwner(QORListValQORBaseUnknown_var*& list) : _list(list) {}
  ~ListOwner() {
    QORPartImportedElement::RemoveList(_list);
    _list = nullptr;
  }
  ListOwner(const ListOwner&) = delete;
  ListOwner& operator=(const ListOwner&) = delete;

private:
  QORListValQORBaseUnknown_var*& _list;
};

/// Removes a modeler operator when the scope ends, however it ends: an error of any kind that
/// passes through the road (not only a platform error, which the roads catch) must not leave the
/// operator behind.
template <class Operator>
class ScopedOperator {
public:
  explicit ScopedOperator(Operator* made = nullptr) : _operator(made) {}
  ~ScopedOperator() { Reset(); }
  ScopedOperator(const ScopedOperator&) = delete;
  ScopedOperator& operator=(const ScopedOperator&) = delete;

  /// Removes the operator held (if any) and holds made instead.
  void Reset(Operator* made = nullptr) {
    Operator* held = _operator;
    _operator = made;
    if (held)
      held->Remove();
  }
  Operator* Get() const { return _operator; }
  Operator* operator->() const { return _operator; }
  explicit operator bool() const { return _operator != nullptr; }

private:
  Operator* _operator;
};

/// The intermediate objects of one element's import: when the scope ends without Keep (the
/// element failed, or an error passes), every root object made in container since the guard
/// was made that nothing keeps (not persistent: no datum feature or KO body of the document
/// holds it) is removed, so that no M2 result, temporary curve or surface or half-made body of
/// a failed conversion is left for the file.
class ScopedLeftovers {
public:
  explicit ScopedLeftovers(QORGeoFactory* container)
      : _container(container), _since(container ? container->GetLastTag() : 0) {}
  ~ScopedLeftovers() {
    if (!_kept)
      RemoveNow();
  }
  ScopedLeftovers(const ScopedLeftovers&) = delete;
  ScopedLeftovers& operator=(const ScopedLeftovers&) = delete;

  /// The element succeeded: what it made stays.
  void Keep() { _kept = true; }

private:
  void RemoveNow() {
    if (!_container)
      return;
    // Tags only grow while an import runs, so the objects made since are those numbered above
    // the guard's tag; the newest go first (they may use older ones). A range far beyond what
    // one element makes means tags were reserved, not made: the container's cleaning is left
    // to deal with what stays.
    const QORULONG32 last = _container->GetLastTag();
    if (last - _since > kMaxTagsWalked)
      return;
    std::vector<QORIHRXObject*> doomed;
    for (QORULONG32 tag = last; tag > _since; --tag)
      if (QORIHRXObject* object = _container->FindObjectFromTag(tag))
        if (object->IsRoot() && !object->IsPersistent())
          doomed.push_back(object);
    for (QORIHRXObject* object : doomed)
      _container->Remove(object);
  }

  static constexpr QORULONG32 kMaxTagsWalked = 1u << 22;

  QORGeoFactory_var _container;
  QORULONG32 _since;
  bool _kept = false;
};

/// Starts a statistics timer or memory measure of the installed statistics object and stops it
/// when the scope ends, however it ends; nothing while no statistics object is installed.
class ScopedMeasure {
public:
  enum class Kind { Timer, Memory };
  ScopedMeasure(Kind kind, int id) : _kind(kind), _id(id) { Start(); }
  ~ScopedMeasure() { Stop(); }
  ScopedMeasure(const ScopedMeasure&) = delete;
  ScopedMeasure& operator=(const ScopedMeasure&) = delete;

  /// Stops the measure now (a later Stop or the end of the scope does nothing more).
  void Stop() {
    if (!_running)
      return;
    _running = false;
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      _kind == Kind::Timer ? stats->EndTimer(_id) : stats->EndMemoryUsed(_id);
  }
  /// Starts it again after a Stop.
  void Start() {
    if (_running)
      return;
    _running = true;
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      _kind == Kind::Timer ? stats->StartTimer(_id) : stats->StartMemoryUsed(_id);
  }

private:
  Kind _kind;
  int _id;
  bool _running = false;
};

} // namespace QORPartImportedElementSupport
