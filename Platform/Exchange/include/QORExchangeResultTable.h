// Result table of the exchange framework: the status recorded for each input element of an
// import, and the element count of the import.
#pragma once

#include "QORSystemTypes.h"
#include "QORVar.h"

#include <mutex>
#include <vector>

/// Element statuses the importers record (other integers, such as 0, -1 and -2, are recorded as
/// given).
enum QORExchangeElementStatus {
  QORExchangeStatusNone = 0,          ///< also the answer of GetSpecialStatus for an absent input
  QORExchangeStatusCreated = 1,       ///< created
  QORExchangeStatusDegenerate = 2,    ///< degenerate or failed
  QORExchangeStatusNotSupported = 3,  ///< not supported
  QORExchangeStatusNotSupported2 = 4, ///< not supported (second kind)
  QORExchangeStatusOutOfModel = 5,    ///< outside the model size
  QORExchangeStatusInvalid = 6        ///< invalid data
};

/// One row of the table.
struct QORExchangeResult {
  QORBaseUnknown_var input;  ///< the input as it was given (one reference)
  QORBaseUnknown_var output; ///< the output given, null when none (one reference)
  int status = QORExchangeStatusNone;
};

/// The process-wide table behind the free functions below. An input is one element however it
/// is reached: rows are keyed by the object behind the handle (a TIE's implementation, an
/// extension's extended object), so a status put through one interface handle is found through
/// any other. Each row keeps a reference on its input and output until RemoveResults, so a key
/// cannot be taken over by a new object at the same address.
class QORExchangeResultTable {
public:
  /// The table of the process.
  static QORExchangeResultTable& Get();

  /// Records status (and output) for input, replacing an earlier row of the same element but
  /// keeping its place. E_INVALIDARG (nothing recorded) for a null input.
  HRESULT Put(QORBaseUnknown* input, QORBaseUnknown* output, int status);
  /// The row of input: S_OK and the row, or S_FALSE (row untouched) when none or input is null.
  HRESULT Find(QORBaseUnknown* input, QORExchangeResult& row) const;
  /// Copies of the rows in the order their elements were first recorded.
  std::vector<QORExchangeResult> GetRows() const;
  int Size() const;
  /// Forgets every row and releases its handles.
  void RemoveAll();

  /// Told of every status recorded: the element behind the input (the object rows are keyed by)
  /// and the status. The import clears the table after each group of elements, so a caller that
  /// needs every status of a whole import (the host's ledger) watches the table instead.
  using Observer = void (*)(void* context, const QORBaseUnknown* element, int status);
  /// Installs observer with its context (null removes it); one observer at a time, called outside
  /// the table's lock after the row is recorded. It must not install another observer.
  void SetObserver(Observer observer, void* context);

  /// Element count of the current import (0 until set).
  void SetNbElem(int count);
  int GetNbElem() const;

private:
  QORExchangeResultTable() = default;

  mutable std::mutex _mutex;
  std::vector<QORExchangeResult> _rows;
  std::vector<const QORBaseUnknown*> _keys; // _keys[i] identifies _rows[i]
  Observer _observer = nullptr;
  void* _observerContext = nullptr;
  int _nbElem = 0;
};

/// Records the status of input with its output (null when there is none) in the framework's
/// result table. E_INVALIDARG for a null input.
HRESULT PutResult(QORBaseUnknown* input, QORBaseUnknown* output, int status);
/// The status recorded for input; QORExchangeStatusNone (0) when nothing was recorded for it or
/// input is null. (A recorded 0 reads the same; QORExchangeResultTable::Find tells them apart.)
int GetSpecialStatus(QORBaseUnknown* input);
/// Empties the result table (the per-group clean-up of an import).
void RemoveResults();
/// Records the element count of the import; a negative count is taken as 0.
void SetNbElem(int count);
