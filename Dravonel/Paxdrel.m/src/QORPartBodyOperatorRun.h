#pragma once

#include "QORBody.h"
#include "QORError.h"
#include "QOROperator.h"
#include "QORVar.h"

namespace QORPartBodyOperatorRun {

/// Runs the operator made by factory (which may answer null) and takes its body; the operator is
/// removed whatever happens. A platform error raised on the way leaves no body; other errors pass
/// on.
template <class Operator, class Factory>
QORBody_var Run(Factory&& factory) {
  Operator* op = nullptr;
  QORBody_var body;
  try {
    op = factory();
    if (op && op->Run() == QORRunOk)
      body = op->GetResult();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    body = nullptr;
  }
  if (op)
    op->Remove();
  return body;
}

} // namespace QORPartBodyOperatorRun
