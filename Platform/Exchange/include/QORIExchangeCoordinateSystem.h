// An axis system of the exchange: its three directions and origin.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// An axis system (user coordinate system).
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCoordinateSystem : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCoordinateSystem)

public:
  /// Writes the directions as the columns of axes (axes[0][0], axes[1][0], axes[2][0] is X, and so
  /// on) and the origin (3 doubles); an object that is not an axis system leaves both as given.
  virtual void GetElementOfUCS(double axes[3][3], double* origin) const = 0;
};

/// TIE of QORIExchangeCoordinateSystem for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeCoordinateSystem : public QORTieBase<QORIExchangeCoordinateSystem, Impl> {
  using Base = QORTieBase<QORIExchangeCoordinateSystem, Impl>;

public:
  explicit TIE_QORIExchangeCoordinateSystem(int tieKind) : Base(tieKind) {}

  void GetElementOfUCS(double axes[3][3], double* origin) const override {
    return const_cast<TIE_QORIExchangeCoordinateSystem*>(this)->Forward(
        [&](Impl& impl) { return impl.GetElementOfUCS(axes, origin); });
  }
};
