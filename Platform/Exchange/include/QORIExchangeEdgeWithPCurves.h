// An edge carrying its p-curves and their senses.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// An edge that hands out its p-curves directly. The two lists have the same length.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeEdgeWithPCurves : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeEdgeWithPCurves)

public:
  /// Replaces the contents of pcurves with the edge's p-curves; S_OK, or a failure code.
  virtual HRESULT GetPCurves(QORListValQORIExchangePCurve_var& pcurves) = 0;
  /// Replaces the contents of senses with one sense per p-curve (0 not reversed, 1 reversed); S_OK,
  /// or a failure code.
  virtual HRESULT GetPCurveSenses(QORListValint& senses) = 0;
};

/// TIE of QORIExchangeEdgeWithPCurves for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeEdgeWithPCurves : public QORTieBase<QORIExchangeEdgeWithPCurves, Impl> {
  using Base = QORTieBase<QORIExchangeEdgeWithPCurves, Impl>;

public:
  explicit TIE_QORIExchangeEdgeWithPCurves(int tieKind) : Base(tieKind) {}

  HRESULT GetPCurves(QORListValQORIExchangePCurve_var& pcurves) override {
    return this->Forward([&](Impl& impl) { return impl.GetPCurves(pcurves); });
  }
  HRESULT GetPCurveSenses(QORListValint& senses) override {
    return this->Forward([&](Impl& impl) { return impl.GetPCurveSenses(senses); });
  }
};
