// Part-modelling exchange options.
#include "QORDXY7PLYXOptions.h"

#include <mutex>

namespace {

// Holds the single options object of the process behind a mutex. GetInstance only looks it up, so
// it gives null until CreateInstance has run and again after DeleteInstance, which ends the life
// of every pointer handed out before.
struct Instance {
  std::mutex mutex;
  QORDXY7PLYXOptions* options = nullptr;
};

Instance& TheInstance() {
  static Instance instance;
  return instance;
}

} // namespace

QORDXY7PLYXOptions* QORDXY7PLYXOptions::GetInstance(QORBaseUnknown*) {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  return instance.options;
}

QORDXY7PLYXOptions* QORDXY7PLYXOptions::CreateInstance() {
  Instance& instance = TheInstance();
  std::lock_guard<std::mutex> lock(instance.mutex);
  if (!instance.options)
    instance.options = new QORDXY7PLYXOptions();
  return instance.options;
}

void QORDXY7PLYXOptions::DeleteInstance() {
  QORDXY7PLYXOptions* options = nullptr;
  {
    Instance& instance = TheInstance();
    std::lock_guard<std::mutex> lock(instance.mutex);
    // Cleared before the delete, so no lookup can return an object that is being destroyed.
    options = instance.options;
    instance.options = nullptr;
  }
  delete options;
}
