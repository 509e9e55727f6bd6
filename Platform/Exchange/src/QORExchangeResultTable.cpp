// Result table of the exchange framework.
#include "QORExchangeResultTable.h"

namespace {

// The element behind a handle: the implementation behind a TIE, then the object an extension
// extends, so every interface handle of one element gives the same key.
const QORBaseUnknown* Identity(QORBaseUnknown* object) {
  QORBaseUnknown* impl = object->GetImpl();
  QORBaseUnknown* identity = impl ? impl : object;
  // Extensions are attached one level deep; the bound only guards against a broken chain.
  for (int depth = 0; depth < 16; ++depth) {
    QORBaseUnknown* attached = identity->GetAttachedObject();
    if (!attached)
      break;
    identity = attached;
  }
  return identity;
}

} // namespace

QORExchangeResultTable& QORExchangeResultTable::Get() {
  static QORExchangeResultTable table;
  return table;
}

HRESULT QORExchangeResultTable::Put(QORBaseUnknown* input, QORBaseUnknown* output, int status) {
  if (!input)
    return E_INVALIDARG;
  const QORBaseUnknown* key = Identity(input);
  QORExchangeResult row;
  row.input = input;
  row.output = output;
  row.status = status;
  QORExchangeResult replaced; // released after the lock
  Observer observer = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    observer = _observer;
    context = _observerContext;
    bool found = false;
    for (std::size_t i = 0; i < _keys.size() && !found; ++i)
      if (_keys[i] == key) {
        replaced = _rows[i];
        _rows[i] = std::move(row);
        found = true;
      }
    if (!found) {
      _keys.push_back(key);
      _rows.push_back(std::move(row));
    }
  }
  if (observer)
    observer(context, key, status);
  return S_OK;
}

void QORExchangeResultTable::SetObserver(Observer observer, void* context) {
  std::lock_guard<std::mutex> lock(_mutex);
  _observer = observer;
  _observerContext = observer ? context : nullptr;
}

HRESULT QORExchangeResultTable::Find(QORBaseUnknown* input, QORExchangeResult& row) const {
  if (!input)
    return S_FALSE;
  const QORBaseUnknown* key = Identity(input);
  std::lock_guard<std::mutex> lock(_mutex);
  for (std::size_t i = 0; i < _keys.size(); ++i)
    if (_keys[i] == key) {
      row = _rows[i];
      return S_OK;
    }
  return S_FALSE;
}

std::vector<QORExchangeResult> QORExchangeResultTable::GetRows() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rows;
}

int QORExchangeResultTable::Size() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(_rows.size());
}

void QORExchangeResultTable::RemoveAll() {
  std::vector<QORExchangeResult> old;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    old.swap(_rows);
    _keys.clear();
  }
  // Releasing may delete inputs and outputs; that happens outside the lock.
}

void QORExchangeResultTable::SetNbElem(int count) {
  std::lock_guard<std::mutex> lock(_mutex);
  _nbElem = count < 0 ? 0 : count;
}

int QORExchangeResultTable::GetNbElem() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _nbElem;
}

HRESULT PutResult(QORBaseUnknown* input, QORBaseUnknown* output, int status) {
  return QORExchangeResultTable::Get().Put(input, output, status);
}

int GetSpecialStatus(QORBaseUnknown* input) {
  QORExchangeResult row;
  if (QORExchangeResultTable::Get().Find(input, row) != S_OK)
    return QORExchangeStatusNone;
  return row.status;
}

void RemoveResults() { QORExchangeResultTable::Get().RemoveAll(); }

void SetNbElem(int count) { QORExchangeResultTable::Get().SetNbElem(count); }
