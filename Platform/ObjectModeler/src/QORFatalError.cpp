// Error for a failed internal condition.
#include "QORFatalError.h"

// Reports a failed condition by throwing a new error whose text is "AssertionFailed:" followed by
// the condition, with the caller's file and line.
QOR_IMPLEMENT_CLASS(QORFatalError, QORClassPlain, QORError, QORNullLateType, "System")
QOR_IMPLEMENT_ERROR(QORFatalError)

QORFatalError::QORFatalError(const char* condition) : QORError(0, "", "") {
  SetNLSDiagnostic((QORUnicodeString("AssertionFailed:") + condition).ConvertToChar());
}

void QORFatalError::Fail(const char* condition, const char* file, int line) {
  (new QORFatalError(condition))->Throw(file, line);
}
