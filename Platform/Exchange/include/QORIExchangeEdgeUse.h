// One use of an edge by a loop: the edge, its sense, its p-curve and extents.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangePCurve.h"
#include "QORTie.h"

/// An edge as a loop uses it.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeEdgeUse : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeEdgeUse)

public:
  /// The edge used; may be null.
  virtual QORIExchangeEdge_var GetEdge() = 0;
  /// 0 when the use follows the edge's sense, non-zero when it runs against it.
  virtual int GetOrientation() = 0;
  /// The p-curve of the use on the face's surface; null for a wire's edge use.
  virtual QORIExchangePCurve_var GetPCurve() = 0;
  /// Writes the parameters of the use's ends; S_OK, a failure code for null outputs.
  virtual HRESULT GetParamExtents(double* start, double* end) = 0;
  /// Writes the (u, v) of the use's ends (2 doubles each); S_OK, E_FAIL without a p-curve.
  virtual HRESULT GetEndPoints(double* start, double* end) = 0;
};

/// TIE of QORIExchangeEdgeUse for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeEdgeUse : public QORTieBase<QORIExchangeEdgeUse, Impl> {
  using Base = QORTieBase<QORIExchangeEdgeUse, Impl>;

public:
  explicit TIE_QORIExchangeEdgeUse(int tieKind) : Base(tieKind) {}

  QORIExchangeEdge_var GetEdge() override {
    return this->Forward([](Impl& impl) { return impl.GetEdge(); });
  }
  int GetOrientation() override {
    return this->Forward([](Impl& impl) { return impl.GetOrientation(); });
  }
  QORIExchangePCurve_var GetPCurve() override {
    return this->Forward([](Impl& impl) { return impl.GetPCurve(); });
  }
  HRESULT GetParamExtents(double* start, double* end) override {
    return this->Forward([&](Impl& impl) { return impl.GetParamExtents(start, end); });
  }
  HRESULT GetEndPoints(double* start, double* end) override {
    return this->Forward([&](Impl& impl) { return impl.GetEndPoints(start, end); });
  }
};
