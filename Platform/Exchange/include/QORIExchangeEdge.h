// An edge of the exchange: its curve, vertices, limits, sense and length.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeVertex.h"
#include "QORTie.h"

/// An edge on a 3D curve between two vertices.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeEdge : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeEdge)

public:
  /// The edge's curve (made on demand); may be null.
  virtual QORIExchangeCurve_var GetCurve() = 0;
  /// The start vertex; may be null.
  virtual QORIExchangeVertex_var GetStartVertex() = 0;
  /// The end vertex; may be null.
  virtual QORIExchangeVertex_var GetEndVertex() = 0;
  /// Writes the edge's start and end parameters on its curve (2 doubles); S_OK, S_FALSE when the
  /// object is not an edge, a failure code for a null limits.
  virtual HRESULT GetLimitsOnCv(double* limits) = 0;
  /// 1 when the edge runs against its curve, 0 when with it, -1 while undetermined.
  virtual int IsParamReversed() = 0;
  /// Writes the edge's length; S_OK.
  virtual HRESULT GetGeometricProperties(double& length) = 0;
};

/// TIE of QORIExchangeEdge for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeEdge : public QORTieBase<QORIExchangeEdge, Impl> {
  using Base = QORTieBase<QORIExchangeEdge, Impl>;

public:
  explicit TIE_QORIExchangeEdge(int tieKind) : Base(tieKind) {}

  QORIExchangeCurve_var GetCurve() override {
    return this->Forward([](Impl& impl) { return impl.GetCurve(); });
  }
  QORIExchangeVertex_var GetStartVertex() override {
    return this->Forward([](Impl& impl) { return impl.GetStartVertex(); });
  }
  QORIExchangeVertex_var GetEndVertex() override {
    return this->Forward([](Impl& impl) { return impl.GetEndVertex(); });
  }
  HRESULT GetLimitsOnCv(double* limits) override {
    return this->Forward([&](Impl& impl) { return impl.GetLimitsOnCv(limits); });
  }
  int IsParamReversed() override {
    return this->Forward([](Impl& impl) { return impl.IsParamReversed(); });
  }
  HRESULT GetGeometricProperties(double& length) override {
    return this->Forward([&](Impl& impl) { return impl.GetGeometricProperties(length); });
  }
};
