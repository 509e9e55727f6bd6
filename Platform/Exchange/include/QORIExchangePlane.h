// A plane of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A plane.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePlane : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePlane)

public:
  /// Writes the origin and the unit normal (3 doubles each); S_OK. face (may be null) limits the
  /// answer to that face where the surface depends on it.
  virtual HRESULT GetPlaneData(double* origin, double* normal, QORBaseUnknown_var face) = 0;
};

/// TIE of QORIExchangePlane for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePlane : public QORTieBase<QORIExchangePlane, Impl> {
  using Base = QORTieBase<QORIExchangePlane, Impl>;

public:
  explicit TIE_QORIExchangePlane(int tieKind) : Base(tieKind) {}

  HRESULT GetPlaneData(double* origin, double* normal, QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) { return impl.GetPlaneData(origin, normal, face); });
  }
};
