// A 3D curve given by a p-curve on a surface.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A curve defined by a p-curve.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeCurveFromPCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCurveFromPCurve)

public:
  /// Sets pcurve to the defining p-curve; S_OK, or a failure code.
  virtual HRESULT GetPCurve(QORIExchangePCurve_var& pcurve) = 0;
};

/// TIE of QORIExchangeCurveFromPCurve for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeCurveFromPCurve : public QORTieBase<QORIExchangeCurveFromPCurve, Impl> {
  using Base = QORTieBase<QORIExchangeCurveFromPCurve, Impl>;

public:
  explicit TIE_QORIExchangeCurveFromPCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetPCurve(QORIExchangePCurve_var& pcurve) override {
    return this->Forward([&](Impl& impl) { return impl.GetPCurve(pcurve); });
  }
};
