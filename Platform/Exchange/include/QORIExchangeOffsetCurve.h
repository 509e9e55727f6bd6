// An offset curve of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A curve offset from a basis curve.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeOffsetCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeOffsetCurve)

public:
  /// Sets basis to the basis curve and writes the offset distance, the offset direction (3 doubles)
  /// and the parameter limits (2 doubles); S_OK, or a failure code.
  virtual HRESULT GetOffsetCurveData(QORIExchangeCurve_var& basis, double& distance,
                                     double* direction, double* limits) = 0;
};

/// TIE of QORIExchangeOffsetCurve for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeOffsetCurve : public QORTieBase<QORIExchangeOffsetCurve, Impl> {
  using Base = QORTieBase<QORIExchangeOffsetCurve, Impl>;

public:
  explicit TIE_QORIExchangeOffsetCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetOffsetCurveData(QORIExchangeCurve_var& basis, double& distance, double* direction,
                             double* limits) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetOffsetCurveData(basis, distance, direction, limits); });
  }
};
