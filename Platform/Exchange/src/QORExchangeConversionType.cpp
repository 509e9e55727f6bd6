// Kind of conversion the running exchange performs.
#include "QORExchangeConversionType.h"

#include <mutex>

namespace {

// Holds the one conversion-type object of the process, with a mutex around its pointer.
// CreateInstance makes it or returns the existing one, GetInstance gives null when there is none,
// and DeleteInstance ends it, after which CreateInstance can start again with a new object.
struct Instance {
  std::mutex mutex;
  QORExchangeConversionType* object = nullptr;
};

Instance& TheInstance() {
  static Instance instance;
  return instance;
}

} // namespace

QORExchangeConversionType* QORExchangeConversionType::GetInstance() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  return instance.object;
}

QORExchangeConversionType* QORExchangeConversionType::CreateInstance() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  if (!instance.object)
    instance.object = new QORExchangeConversionType();
  return instance.object;
}

void QORExchangeConversionType::DeleteInstance() {
  QORExchangeConversionType* object = nullptr;
  {
    Instance& instance = TheInstance();
    std::lock_guard<std::mutex> lock(instance.mutex);
    object = instance.object;
    // Cleared under the lock, so of two simultaneous deletions only one gets the object and the
    // other deletes null.
    instance.object = nullptr;
  }
  delete object;
}
