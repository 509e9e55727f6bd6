// A p-circle of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A circle in (u, v).
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePCircle : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePCircle)

public:
  /// Writes the centre (2 doubles) and the radius; S_OK.
  virtual HRESULT GetCircleData(double* centre, double* radius) = 0;
};

/// TIE of QORIExchangePCircle for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePCircle : public QORTieBase<QORIExchangePCircle, Impl> {
  using Base = QORTieBase<QORIExchangePCircle, Impl>;

public:
  explicit TIE_QORIExchangePCircle(int tieKind) : Base(tieKind) {}

  HRESULT GetCircleData(double* centre, double* radius) override {
    return this->Forward([&](Impl& impl) { return impl.GetCircleData(centre, radius); });
  }
};
