// Platform error of a computation engine that could not go on.
#pragma once

#include "QORError.h"

class QORMotorError : public QORError {
  QOR_DECLARE_CLASS(QORMotorError)
  QOR_DECLARE_ERROR(QORMotorError, QORError)
public:
  explicit QORMotorError(unsigned int msgId = 0, const char* catalog = "", const char* nlsText = "")
      : QORError(msgId, catalog, nlsText) {}
};
