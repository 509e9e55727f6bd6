// A point of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A point (Cartesian, on a curve or on a surface).
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePoint : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePoint)

public:
  /// Writes the point (3 doubles); S_OK, a failure code for a null point.
  virtual HRESULT GetPointData(double* point) = 0;
};

/// TIE of QORIExchangePoint for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePoint : public QORTieBase<QORIExchangePoint, Impl> {
  using Base = QORTieBase<QORIExchangePoint, Impl>;

public:
  explicit TIE_QORIExchangePoint(int tieKind) : Base(tieKind) {}

  HRESULT GetPointData(double* point) override {
    return this->Forward([&](Impl& impl) { return impl.GetPointData(point); });
  }
};
