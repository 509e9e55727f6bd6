// A vertex of the exchange: its point.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A vertex.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeVertex : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeVertex)

public:
  /// Writes the point (3 doubles): S_OK when written, else E_FAIL (null point, no point).
  virtual HRESULT GetPoint(double* point) = 0;
};

/// TIE of QORIExchangeVertex for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeVertex : public QORTieBase<QORIExchangeVertex, Impl> {
  using Base = QORTieBase<QORIExchangeVertex, Impl>;

public:
  explicit TIE_QORIExchangeVertex(int tieKind) : Base(tieKind) {}

  HRESULT GetPoint(double* point) override {
    return this->Forward([&](Impl& impl) { return impl.GetPoint(point); });
  }
};
