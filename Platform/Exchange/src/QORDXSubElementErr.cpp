// Errors of the sub-elements of the element being imported.
#include "QORDXSubElementErr.h"

namespace {

// Keeps one process-wide collection of sub-element errors, created by the first GetStaticObject,
// looked up without creation by FindStaticObject and removed by DeleteStaticObject. Two locks are
// involved: the mutex here guards only the pointer, while the _mutex of the object guards its
// error list. Callers get a raw pointer, so none may still use it once DeleteStaticObject runs.
struct Instance {
  std::mutex mutex;
  QORDXSubElementErr* object = nullptr;
};

Instance& TheInstance() {
  static Instance instance;
  return instance;
}

} // namespace

QORDXSubElementErr* QORDXSubElementErr::GetStaticObject() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  if (!instance.object)
    instance.object = new QORDXSubElementErr();
  return instance.object;
}

QORDXSubElementErr* QORDXSubElementErr::FindStaticObject() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  return instance.object;
}

void QORDXSubElementErr::DeleteStaticObject() {
  QORDXSubElementErr* object = nullptr;
  {
    Instance& instance = TheInstance();
    std::lock_guard<std::mutex> lock(instance.mutex);
    // Detached under the lock, so a later GetStaticObject builds a new object instead of returning
    // this one.
    object = instance.object;
    instance.object = nullptr;
  }
  // Deleted outside the lock: releasing the properties may run any destructor.
  delete object;
}

HRESULT QORDXSubElementErr::Add(QORBaseUnknown* property, const char* key, const char* catalog,
                                int level) {
  // A null property and an empty catalog are accepted; a null catalog is not.
  if (!key || !*key || !catalog)
    return E_INVALIDARG;
  QORDXSubElementError error;
  error.property = property;
  error.key = key;
  error.catalog = catalog;
  error.level = level;
  std::lock_guard<std::mutex> lock(_mutex);
  _errors.push_back(std::move(error));
  return S_OK;
}

std::vector<QORDXSubElementError> QORDXSubElementErr::GetErrors() const {
  std::lock_guard<std::mutex> lock(_mutex);
  // Returns a copy, so the caller can go through it while other threads call Add.
  return _errors;
}

int QORDXSubElementErr::Size() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(_errors.size());
}
