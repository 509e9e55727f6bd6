// A circle of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A circle.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCircle : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCircle)

public:
  /// Writes the centre and normal (3 doubles each) and the radius; S_OK.
  virtual HRESULT GetCircleData(double* centre, double* normal, double* radius) = 0;
  /// Writes the point (3 doubles) at each of count parameters; S_OK, a failure code for a negative
  /// count or null arrays.
  virtual HRESULT GetPointAtParam(int count, const double* params, double* points) = 0;
};

/// TIE of QORIExchangeCircle for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCircle : public QORTieBase<QORIExchangeCircle, Impl> {
  using Base = QORTieBase<QORIExchangeCircle, Impl>;

public:
  explicit TIE_QORIExchangeCircle(int tieKind) : Base(tieKind) {}

  HRESULT GetCircleData(double* centre, double* normal, double* radius) override {
    return this->Forward([&](Impl& impl) { return impl.GetCircleData(centre, normal, radius); });
  }
  HRESULT GetPointAtParam(int count, const double* params, double* points) override {
    return this->Forward([&](Impl& impl) { return impl.GetPointAtParam(count, params, points); });
  }
};
