// Platform error and the catch side of the platform's try and catch.
#include "QORError.h"

#include <exception>

// Throws platform errors as reference-counted objects and turns a caught one back into a handle.
// Throw notes the place, calls the OnBeforeThrow hook and leaves through raise();
// QORCatchPlatformError accepts both the holder and the raw pointer form.
QOR_IMPLEMENT_CLASS(QORError, QORClassPlain, QORBaseUnknown, QORNullLateType, "System")

namespace {
const QORErrorDescriptor kNoMessages[] = {{0, nullptr}};
} // namespace

QORError::QORError(unsigned int msgId, const char* catalog, const char* nlsText)
    : _msgId(msgId), _catalog(catalog), _nlsText(nlsText) {}

// _thrownOnce is not copied, so the copy's first throw uses its own creation reference.
QORError::QORError(const QORError& other)
    : QORBaseUnknown(other), _msgId(other._msgId), _catalog(other._catalog),
      _nlsText(other._nlsText), _file(other._file), _line(other._line) {}

QORError::~QORError() = default;

void QORError::Throw(const char* file, int line, void*) {
  _file = file;
  _line = line;
  OnBeforeThrow();
  raise();
  std::terminate(); // an override of raise() that returns breaks the contract
}

// The first throw gives away the creation reference; each later one adds its own. A count of 1
// stays 1 on the first throw and becomes 2 on the second.
QORError* QORError::ReferenceForThrow() {
  if (_thrownOnce)
    AddRef();
  _thrownOnce = true;
  return this;
}

QORError* QORError::CloneSelf() const { return new QORError(*this); }

void QORError::raise() {
  ReferenceForThrow();
  throw ThrowSmartPtr<QORError>::Adopt(this);
}

// Whoever catches the raw pointer owns one reference.
void QORError::raise_ptr() {
  ReferenceForThrow();
  throw this;
}

const QORErrorDescriptor* QORError::GetErrorTable(int& count) const {
  count = 1;
  return kNoMessages;
}

void QORError::OnBeforeThrow() {}

QORUnicodeString QORError::GetNLSDiagnostic() const {
  if (!_nlsText.IsNull())
    return _nlsText;
  QORUnicodeString id;
  id.BuildFromNum(_msgId, "%u");
  // Without a text, the class name and number serve, such as "QORError 12".
  return QORUnicodeString(IsA()) + " " + id;
}

ThrowSmartPtr<QORError> QORCatchPlatformError() {
  // Rethrowing with no exception in flight would end the process.
  if (!std::current_exception())
    return ThrowSmartPtr<QORError>();
  try {
    // Rethrown only to sort it by type; other exceptions pass on to the caller.
    throw;
  } catch (ThrowSmartPtr<QORError>& holder) {
    return holder;
  } catch (QORError* error) {
    return ThrowSmartPtr<QORError>::Adopt(error);
  }
}
