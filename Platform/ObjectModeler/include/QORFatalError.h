// Platform error for a failed internal condition: "AssertionFailed:<condition>".
#pragma once

#include "QORError.h"

class QORFatalError : public QORError {
  QOR_DECLARE_CLASS(QORFatalError)
  QOR_DECLARE_ERROR(QORFatalError, QORError)
public:
  /// The diagnostic text is "AssertionFailed:" followed by condition.
  explicit QORFatalError(const char* condition = "");
  /// Throws a new QORFatalError for condition from file and line.
  [[noreturn]] static void Fail(const char* condition, const char* file, int line);
};
