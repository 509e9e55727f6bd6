// Root containers.
#include "QORHRXRootContainer.h"

#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORVRAXFile.h"

#include <cstring>
#include <ostream>

namespace {
// A null name selects the default container class.
bool IsContainerClass(const char* className) {
  return !className || std::strcmp(className, "QORGeoFactory") == 0;
}

[[noreturn]] void Fail(const char* text, int line) {
  (new QORError(0, "QORGeometricModeler", text))->Throw("QORHRXRootContainer", line);
}
} // namespace

// Creates empty containers only: a file name, another class name or a failed allocation gives
// null, where loading and saving throw instead.
QORGeoFactory* HRXCreateRootContainer(const char* fileName, const char* className,
                                      double tolerance) {
  if (fileName || !IsContainerClass(className))
    return nullptr;
  return new (std::nothrow) QORGeoFactory(tolerance);
}

QORGeoFactory* HRXLoadRootContainer(std::istream& in, const char* className, void* options) {
  if (!IsContainerClass(className) || options)
    Fail("VRAX file: unknown container class or options", __LINE__);
  return QORVRAXFile::Read(in);
}

void QORSaveHRXContainer(QORGeoFactory* container, std::ostream& out) {
  if (!container)
    Fail("VRAX file: no container to save", __LINE__);
  // The whole image is built in memory first, so a failure while encoding leaves the output stream
  // untouched.
  std::string image = QORVRAXFile::Encode(*container, 999);
  // Flushing is checked as well, since buffered output may fail only after write has accepted it.
  if (!out.write(image.data(), static_cast<std::streamsize>(image.size())) || !out.flush())
    Fail("VRAX file: the output stream failed", __LINE__);
}

void QORCloseHRXContainer(QORGeoFactory* container) {
  if (!container)
    return;
  container->RemoveAll();
  // Comes last because giving up the reference may destroy the container.
  container->Release();
}
