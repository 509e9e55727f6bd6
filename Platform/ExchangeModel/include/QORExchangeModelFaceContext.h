// The one-shot face context of the swept surface kinds (SetFaceContext).
#pragma once

#include "QORVar.h"

/// A face and mode recorded by SetFaceContext for the next data request, which consumes it. The
/// model's swept surfaces give the same data for every face, so the context is only kept.
class QORExchangeModelFaceContext {
public:
  void Set(const QORBaseUnknown_var& face, unsigned short mode) {
    _face = face;
    _mode = mode;
    _set = true;
  }
  /// Drops the context (a data request used it).
  void Consume() {
    _face = nullptr;
    _set = false;
  }
  bool IsSet() const { return _set; }
  unsigned short Mode() const { return _mode; }

private:
  bool _set = false;
  QORBaseUnknown_var _face;
  unsigned short _mode = 0;
};
