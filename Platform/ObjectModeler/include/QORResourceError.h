// Platform error for a resource the operation could not have or use.
#pragma once

#include "QORError.h"

class QORResourceError : public QORError {
  QOR_DECLARE_CLASS(QORResourceError)
  QOR_DECLARE_ERROR(QORResourceError, QORError)
public:
  explicit QORResourceError(unsigned int msgId = 0, const char* catalog = "",
                            const char* nlsText = "")
      : QORError(msgId, catalog, nlsText) {}
};
