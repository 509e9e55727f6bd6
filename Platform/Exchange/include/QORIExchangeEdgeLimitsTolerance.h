// Tolerances at the ends of an edge.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The tolerances of an edge's start and end vertices. Callers preset each output to -1.0.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeEdgeLimitsTolerance : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeEdgeLimitsTolerance)

public:
  /// Writes the start tolerance; S_OK, or a failure code with tolerance untouched.
  virtual HRESULT GetStartTolerance(double& tolerance) = 0;
  /// Writes the end tolerance; S_OK, or a failure code with tolerance untouched.
  virtual HRESULT GetEndTolerance(double& tolerance) = 0;
};

/// TIE of QORIExchangeEdgeLimitsTolerance for implementation class Impl: each operation forwarded
/// as is.
template <class Impl>
class TIE_QORIExchangeEdgeLimitsTolerance
    : public QORTieBase<QORIExchangeEdgeLimitsTolerance, Impl> {
  using Base = QORTieBase<QORIExchangeEdgeLimitsTolerance, Impl>;

public:
  explicit TIE_QORIExchangeEdgeLimitsTolerance(int tieKind) : Base(tieKind) {}

  HRESULT GetStartTolerance(double& tolerance) override {
    return this->Forward([&](Impl& impl) { return impl.GetStartTolerance(tolerance); });
  }
  HRESULT GetEndTolerance(double& tolerance) override {
    return this->Forward([&](Impl& impl) { return impl.GetEndTolerance(tolerance); });
  }
};
