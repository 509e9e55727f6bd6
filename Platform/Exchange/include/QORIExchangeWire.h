// A wire of the exchange: its edges and edge uses.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A wire of edges.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeWire : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeWire)

public:
  /// A new list of the wire's edges in order (the caller owns the list and deletes it), or null.
  virtual QORListValQORIExchangeEdge_var* GetListOfEdge() = 0;
  /// A new list of the wire's edge uses in order (the caller owns the list and deletes it), or
  /// null.
  virtual QORListValQORIExchangeEdgeUse_var* GetListOfEdgeUse() = 0;
};

/// TIE of QORIExchangeWire for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeWire : public QORTieBase<QORIExchangeWire, Impl> {
  using Base = QORTieBase<QORIExchangeWire, Impl>;

public:
  explicit TIE_QORIExchangeWire(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeEdge_var* GetListOfEdge() override {
    return this->Forward([](Impl& impl) { return impl.GetListOfEdge(); });
  }
  QORListValQORIExchangeEdgeUse_var* GetListOfEdgeUse() override {
    return this->Forward([](Impl& impl) { return impl.GetListOfEdgeUse(); });
  }
};
