// Kind of conversion the running exchange performs, as the host states it.
#pragma once

#include <atomic>

/// One object per process, made by CreateInstance and deleted by DeleteInstance; GetInstance
/// gives null until then. WhatConversion answers the integer the host set (0 at creation);
/// groups are imported only with 0.
class QORExchangeConversionType {
public:
  static QORExchangeConversionType* GetInstance();
  /// Makes the object when there is none (with conversion 0); returns it.
  static QORExchangeConversionType* CreateInstance();
  static void DeleteInstance();

  int WhatConversion() const { return _conversion.load(); }
  void SetWhatConversion(int conversion) { _conversion.store(conversion); }

private:
  QORExchangeConversionType() = default;
  std::atomic<int> _conversion{0};
};
