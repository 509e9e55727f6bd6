// The module's error: thrown where an operation of the module cannot go on.
#pragma once

#include "PaxdrelExport.h"
#include "QORResourceError.h"

/// Thrown as `(new QORPartError)->Throw(sourceFile, line)`; no message identifier or parameter.
class PAXDREL_EXPORT QORPartError : public QORResourceError {
  QOR_DECLARE_CLASS(QORPartError)
  QOR_DECLARE_ERROR(QORPartError, QORResourceError)
public:
  QORPartError();
  QORPartError(const QORPartError& other);
  ~QORPartError() override;
  /// One descriptor, empty (identifier 0, no message).
  const QORErrorDescriptor* GetErrorTable(int& count) const override;
};
