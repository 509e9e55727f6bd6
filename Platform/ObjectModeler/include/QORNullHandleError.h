// Platform error raised when an operation is asked of a null interface handle.
#pragma once

#include "QORError.h"

class QORNullHandleError : public QORError {
  QOR_DECLARE_CLASS(QORNullHandleError)
  QOR_DECLARE_ERROR(QORNullHandleError, QORError)
public:
  /// interfaceName names the handle's interface in the diagnostic text.
  explicit QORNullHandleError(const char* interfaceName = "");
};
