// The module's error.
#include "QORPartError.h"

// Registers QORPartError under QORResourceError and gives it a table with the single entry {0,
// nullptr}, which GetErrorTable hands out with a count of 1.
QOR_IMPLEMENT_CLASS(QORPartError, QORClassPlain, QORResourceError, QORNullLateType, "Dravonel")
QOR_IMPLEMENT_ERROR(QORPartError)

namespace {
const QORErrorDescriptor kPartErrorTable[] = {{0, nullptr}};
} // namespace

QORPartError::QORPartError() : QORResourceError(0) {}
QORPartError::QORPartError(const QORPartError& other) = default;
QORPartError::~QORPartError() = default;

const QORErrorDescriptor* QORPartError::GetErrorTable(int& count) const {
  count = 1;
  return kPartErrorTable;
}
