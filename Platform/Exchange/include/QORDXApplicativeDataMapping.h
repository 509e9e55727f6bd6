// Applicative-data mapping of the exchange framework: for an input element identifier, the
// modeler identifiers it became (two lists of integers).
#pragma once

#include "QORRawCollint.h"
#include "QORSystemTypes.h"

#include <map>
#include <mutex>

/// One mapping per process, made by CreateInstance and deleted by DeleteInstance; GetInstance
/// gives null until it is made. Every input identifier (any int, 0 included) may be stored once;
/// storing it again replaces its lists.
class QORDXApplicativeDataMapping {
public:
  /// Answers of LocateInputID.
  static constexpr int kAbsent = 0;
  static constexpr int kFound = 1;

  static QORDXApplicativeDataMapping* GetInstance();
  /// Makes the mapping when there is none; returns it.
  static QORDXApplicativeDataMapping* CreateInstance();
  static void DeleteInstance();

  /// Whether the table is complete (false unless set): callers then look an identifier up
  /// before storing it.
  bool GetCompleteTable() const;
  void SetCompleteTable(bool complete);

  /// Records copies of the two lists for inputId (a null list is stored empty); the caller keeps
  /// and frees its lists. S_OK.
  HRESULT StoreInputID(int inputId, const QORRawCollint* first, const QORRawCollint* second);
  /// kFound (positive) when inputId is stored, kAbsent (0) when not.
  int LocateInputID(int inputId) const;
  /// The same, and when found the stored lists are copied out: a list given is emptied and
  /// filled with the stored values; a null pointer receives a new list (the caller deletes it).
  /// When absent the lists are left as they are. A negative answer means failure, the lists
  /// left as they are: E_INVALIDARG when first and second are the same pointer variable,
  /// E_OUTOFMEMORY when a new list cannot be made.
  int LocateInputID(int inputId, QORRawCollint*& first, QORRawCollint*& second) const;
  /// Forgets inputId; S_OK, or S_FALSE when it was not stored.
  HRESULT RemoveInputID(int inputId);
  int Size() const;
  void Clear();

private:
  QORDXApplicativeDataMapping() = default;

  struct Lists {
    QORRawCollint first;
    QORRawCollint second;
  };

  mutable std::mutex _mutex;
  bool _complete = false;
  std::map<int, Lists> _table;
};
