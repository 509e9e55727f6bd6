// A cylinder of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A circular cylinder.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCylinder : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCylinder)

public:
  /// Writes a point of the axis and its direction (3 doubles each) and the radius; S_OK, or a
  /// failure code. face (may be null) limits the answer to that face where the surface depends on
  /// it.
  virtual HRESULT GetCylinderData(double* origin, double* axis, double* radius,
                                  QORBaseUnknown_var face) = 0;
  /// Writes the direction of parameter u = 0 (3 doubles); E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
};

/// TIE of QORIExchangeCylinder for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCylinder : public QORTieBase<QORIExchangeCylinder, Impl> {
  using Base = QORTieBase<QORIExchangeCylinder, Impl>;

public:
  explicit TIE_QORIExchangeCylinder(int tieKind) : Base(tieKind) {}

  HRESULT GetCylinderData(double* origin, double* axis, double* radius,
                          QORBaseUnknown_var face) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetCylinderData(origin, axis, radius, face); });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
};
