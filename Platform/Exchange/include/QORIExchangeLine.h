// A line of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A straight line.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeLine : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeLine)

public:
  /// Writes the origin and direction (3 doubles each): S_OK; S_FALSE or a failure code when the
  /// line cannot be described.
  virtual HRESULT GetLineData(double* origin, double* direction) = 0;
};

/// TIE of QORIExchangeLine for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeLine : public QORTieBase<QORIExchangeLine, Impl> {
  using Base = QORTieBase<QORIExchangeLine, Impl>;

public:
  explicit TIE_QORIExchangeLine(int tieKind) : Base(tieKind) {}

  HRESULT GetLineData(double* origin, double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetLineData(origin, direction); });
  }
};
