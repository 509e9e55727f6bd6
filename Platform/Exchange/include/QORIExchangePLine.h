// A p-line of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A straight line in (u, v).
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePLine : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePLine)

public:
  /// Writes a point and the direction (2 doubles each); S_OK.
  virtual HRESULT GetLineData(double* point, double* direction) = 0;
};

/// TIE of QORIExchangePLine for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePLine : public QORTieBase<QORIExchangePLine, Impl> {
  using Base = QORTieBase<QORIExchangePLine, Impl>;

public:
  explicit TIE_QORIExchangePLine(int tieKind) : Base(tieKind) {}

  HRESULT GetLineData(double* point, double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetLineData(point, direction); });
  }
};
