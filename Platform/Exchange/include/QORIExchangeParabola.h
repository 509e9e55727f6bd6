// A parabola of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A parabola.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeParabola : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeParabola)

public:
  /// Writes the vertex, the normal and the axis vector (3 doubles each); S_OK, or a failure code.
  virtual HRESULT GetParabolaData(double* origin, double* normal, double* axis) = 0;
};

/// TIE of QORIExchangeParabola for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeParabola : public QORTieBase<QORIExchangeParabola, Impl> {
  using Base = QORTieBase<QORIExchangeParabola, Impl>;

public:
  explicit TIE_QORIExchangeParabola(int tieKind) : Base(tieKind) {}

  HRESULT GetParabolaData(double* origin, double* normal, double* axis) override {
    return this->Forward([&](Impl& impl) { return impl.GetParabolaData(origin, normal, axis); });
  }
};
