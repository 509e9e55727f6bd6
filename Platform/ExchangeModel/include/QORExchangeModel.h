// One in-memory exchange model: makes its elements and keeps their identifiers unique.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORVar.h"

#include <new>
#include <set>

/// Identifier allocator of one model. Every element made through Make gets the next free
/// identifier; a translator that takes identifiers from its file (entity numbers) gives them with
/// AssignId, which refuses an identifier already in use. The model holds no reference on its
/// elements: the caller owns what Make returns, and the elements own what they use.
class QORExchangeModel {
public:
  QORExchangeModel() = default;
  QORExchangeModel(const QORExchangeModel&) = delete;
  QORExchangeModel& operator=(const QORExchangeModel&) = delete;

  /// A new element of kind T (a QORExchangeModelElement) with a fresh identifier; the handle holds
  /// the creation reference. A null handle when the allocation fails (no identifier is used).
  template <class T>
  QOR_var<T> Make() {
    T* element = new (std::nothrow) T;
    if (!element)
      return QOR_var<T>();
    if (int id = NewId())
      element->SetId(id);
    return QOR_var<T>::Adopt(element);
  }

  /// The next free identifier (from 1 upwards, skipping those given with AssignId), now in use;
  /// 0 when every positive identifier is taken (Make then leaves the element without one).
  int NewId();
  /// Gives element the identifier id: true when done; false, element unchanged, for a null
  /// element, an id below 1 or an id already in use in this model. The element's former
  /// identifier stays reserved.
  bool AssignId(QORExchangeModelElement* element, int id);
  /// True when id is in use in this model.
  bool IsUsed(int id) const { return _used.count(id) != 0; }
  /// Number of identifiers in use.
  int Count() const { return static_cast<int>(_used.size()); }

private:
  std::set<int> _used;
  int _next = 1;
};
